#pragma once
// Files read and written whole: the handover block and the DBU file are small, and a save must
// never leave half a file behind.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace xq {

// The largest file read whole: a sibling's block is about 12 KB, the DBU file less.
inline constexpr std::size_t kMostWholeFileBytes = 1024 * 1024;

// A file that is not read: not a regular file (a pipe or a device would block or never end), or
// larger than any file of the module. The errno says which, for the module's error numbers.
class FileRefused : public std::system_error {
 public:
  FileRefused(int errnoValue, std::string reason)
      : std::system_error(errnoValue, std::generic_category(), reason), reason_(std::move(reason)) {}
  // What the user is told, "not a regular file" or "larger than ... bytes".
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// The bytes of the file, which must be a regular one of at most mostBytes; never blocks on a
// pipe or a device. Throws FileRefused for one that is not, std::system_error with the errno of
// any other failure.
std::string ReadWholeFile(const std::string& path, std::size_t mostBytes = kMostWholeFileBytes);

// The steps of a replace, in their order.
enum class ReplaceStep { Create, Write, Flush, Rename, DirectoryFlush };

// A test seam into a replace. before is asked before each step: an errno makes the step fail
// with it, as a full disk (ENOSPC) or a read-only one (EROFS) would; 0 lets the step run. after
// is told of each step that is done (a test may stop the process there).
struct ReplaceSeam {
  std::function<int(ReplaceStep)> before;
  std::function<void(ReplaceStep)> after;
};

// Replaces the file at path with bytes atomically: a temporary file beside it is written,
// flushed and renamed over it, so the old file stays whole unless the new one is complete, and
// no temporary file is left when a step fails. The new file keeps the old one's permissions.
// When path is a symbolic link, the file it points to is replaced, in its own directory, and
// the link stays.
// Throws std::system_error with the errno of the failure; once the rename is done, a failed
// flush of the directory is not one (the new file is in place and there is nothing to undo).
void ReplaceFileAtomically(const std::string& path, std::string_view bytes, const ReplaceSeam& seam = {});

// Removes the temporary files that saves of path left when they were cut off (their writer is
// gone). Anything else beside path, and a failure to remove, is left alone.
void RemoveAbandonedTemporaries(const std::string& path);

// Whether this user may write the file at path: false when it is read-only to them or lies on a
// read-only file system; true when it does not exist.
bool MayWrite(const std::string& path);

// Whether this user may replace the file at path: a replace creates a file beside it (beside
// the file a link points to) and renames it, so that directory must be writable to them.
bool MayReplace(const std::string& path);

}  // namespace xq
