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
  int locked = 0;
  do {
    locked = ::flock(handle, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return true;
  const bool heldElsewhere = errno == EWOULDBLOCK;
  ::close(handle);
  return !heldElsewhere;
}

}  // namespace xq
