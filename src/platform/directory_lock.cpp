#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace xq {

bool LockDirectoryForTheRun(const std::string& directory) {
  // Left open on purpose: the lock lives as long as the descriptor.
  const int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return true;
  // Not blocking, so never interrupted.
  if (::flock(handle, LOCK_EX | LOCK_NB) == 0) return true;
  const bool heldElsewhere = errno == EWOULDBLOCK;
  ::close(handle);
  return !heldElsewhere;
}

}  // namespace xq
