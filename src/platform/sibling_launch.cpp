/*
 * Finds the running executable's directory through /proc and replaces this process with a program
 * given by path.
 */
#include "platform/sibling_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace xq {

std::filesystem::path OwnDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : self.parent_path();
}

std::string ExecSibling(const std::filesystem::path& sibling) {
  const std::string path = sibling.string();
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
  // execv returns only on failure, with the reason in errno.
  return std::strerror(errno);
}

}  // namespace xq
