#pragma once
// Files read and written whole: the handover block and the DBU file are small, and a save must
// never leave half a file behind.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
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

// Which file was read, and as it was: a later replace copies from it only while the file at its
// path is still this one, unchanged since.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};

// Bytes of a file, from an offset.
struct FileRange {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
};

// Reads the file at path from its start, up to the size it has when opened, handing the bytes to
// take piece by piece until take returns false: a file is read only as far as it is used. Refused
// and failing as ReadWholeFile; returns which file it was.
FileIdentity ReadFileFromStart(const std::string& path, const std::function<bool(std::string_view)>& take);

// The steps of a replace, in their order.
enum class ReplaceStep { Create, Write, Copy, Flush, Rename, DirectoryFlush };

// A test seam into a replace. before is asked before each step: an errno makes the step fail
// with it, as a full disk (ENOSPC) or a read-only one (EROFS) would; 0 lets the step run. after
// is told of each step that is done (a test may stop the process there). Copy is a part of Write,
// once for each range copied from the old file: an errno there is what the kernel's copy said,
// so one that refuses to copy between these files (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP) makes the
// replace copy the bytes itself.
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
// A file that the user may not write (read-only to them, or on a read-only file system) is not
// replaced: EACCES or EROFS, before anything is written.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes, const ReplaceSeam& seam = {});

// A part of a new file: bytes of its own, then a range of the file it replaces.
struct FilePiece {
  std::string bytes;
  FileRange copied;
};

// ReplaceFileAtomically with the pieces in their order, the ranges copied from the old file,
// which must still be the one that was read; otherwise nothing is written and the replace fails
// with ENOENT (it is gone), EISDIR (a directory stands there) or ESTALE (another file, or this
// one changed).
void ReplaceFileAtomically(const std::string& path, std::span<const FilePiece> pieces, const FileIdentity& wasRead,
                           const ReplaceSeam& seam = {});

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
