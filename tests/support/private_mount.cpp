#include "private_mount.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace xq::test {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// Without the right to mount here (a user, or root in a container that may not), a user
// namespace of the process's own gives it that right over its own mounts. The ids stay what
// they were: all of them mapped to themselves where the process may map them (root), its own
// otherwise, so files keep their owners and a program the test starts runs with no more rights
// than before.
bool EnterUserAndMountNamespaces() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (WriteProcFile("/proc/self/uid_map", "0 0 4294967295") && WriteProcFile("/proc/self/gid_map", "0 0 4294967295")) {
    return true;
  }
  WriteProcFile("/proc/self/setgroups", "deny");
  if (!WriteProcFile("/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1") ||
      !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1")) {
    return false;
  }
  // The namespace's owner holds every right in it, overriding file permissions too; a user keeps
  // only the right to mount, so that permissions bind it as before.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  std::array<__user_cap_data_struct, 2> rights{};
  rights[CAP_SYS_ADMIN / 32].effective = rights[CAP_SYS_ADMIN / 32].permitted = 1u << (CAP_SYS_ADMIN % 32);
  return syscall(SYS_capset, &header, rights.data()) == 0;
}

}  // namespace

bool PrivateMount::Available() {
  static const bool available = [] {
    if (unshare(CLONE_NEWNS) != 0 && !EnterUserAndMountNamespaces()) return false;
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
