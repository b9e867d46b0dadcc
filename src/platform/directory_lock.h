#pragma once
// One run at a time in a directory. The siblings hand control on one at a time, so a second run
// beside one still going is a mistake, and whichever saved last would undo the other's changes.

#include <string>

namespace xq {

// Locks the directory for as long as this process lives (flock on the directory itself: its
// inode stays while the files in it are replaced by rename, where a lock on XQ.HND or XQ.DBU
// would stay behind on the old file at the first save and let a third run in). The lock goes with
// the process however it ends, signals included, and is not handed to a program it execs. False
// when another process holds it; a directory that cannot be locked at all (one the user may not
// read, a file system without locks) is run in without a lock.
bool LockDirectoryForTheRun(const std::string& directory);

}  // namespace xq
