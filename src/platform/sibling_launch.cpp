/*
 * Looks up the directory the sibling programs are in and replaces the process with one of them; a
 * failed lookup gives an empty path, which counts as relative, so ExecSibling refuses it too.
 */
#include "platform/sibling_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace xq {

std::filesystem::path OwnDirectory() {
  std::error_code error;
  // With the error_code overload a failed read gives an empty path instead of throwing.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

SiblingDirectory FindSiblingDirectory() {
  // secure_getenv: a program run with others' rights takes no directory of programs from the
  // caller's environment.
  const char* setting = secure_getenv(kSiblingsSetting);
  if (setting == nullptr || *setting == '\0') return {OwnDirectory(), {}};
  const std::filesystem::path named(setting);
  if (named.is_relative()) return {{}, setting};
  return {named, {}};
}

std::string ExecSibling(const std::filesystem::path& sibling) {
  if (sibling.is_relative()) return "the directory of the programs is not known";
  const std::string path = sibling.string();
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  // Returns only on failure, so errno needs no check first.
  execv(path.c_str(), argv);
  return std::strerror(errno);
}

}  // namespace xq
