#include "private_mount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace xq::test {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

bool PrivateMount::Available() {
  static const bool available = [] {
    if (unshare(CLONE_NEWNS) != 0) return false;
    // Mounts made here must not reach the rest of the machine.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return available;
}

PrivateMount PrivateMount::Tmpfs(const std::filesystem::path& directory, long bytes) {
  if (!Available()) Fail("no private mount namespace");
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) Fail("mounting tmpfs on " + directory.string());
  return PrivateMount(directory);
}

PrivateMount PrivateMount::ReadOnly(const std::filesystem::path& directory) {
  if (!Available()) Fail("no private mount namespace");
  if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    Fail("binding " + directory.string());
  }
  PrivateMount bound(directory);
  bound.MakeReadOnly();
  return bound;
}

PrivateMount::~PrivateMount() {
  if (!directory_.empty()) umount2(directory_.c_str(), MNT_DETACH);
}

void PrivateMount::MakeReadOnly() const {
  if (mount(nullptr, directory_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    Fail("making " + directory_.string() + " read-only");
  }
}

void PrivateMount::FillUp() const {
  const std::string path = (directory_ / "filler").string();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("creating " + path);
  const std::vector<char> block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  // Whatever is left of a page.
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

}  // namespace xq::test
