#include "platform/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace xq {
namespace {

[[noreturn]] void ThrowSystemError(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  bool IsOpen() const { return descriptor_ >= 0; }
  int Get() const { return descriptor_; }

  // Closing can report a failed write, so the writer closes explicitly and checks.
  int Close() {
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    return result;
  }

 private:
  int descriptor_ = -1;
};

// Removes the temporary file on every way out unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!renamed_) ::unlink(path_.c_str());
  }

  const std::string& Path() const { return path_; }
  void MarkRenamed() { renamed_ = true; }

 private:
  std::string path_;
  bool renamed_ = false;
};

// A temporary file is named "<file>.<pid of its writer>.<random>.tmp" beside its file: nobody
// can plant anything under a name that is not known in advance, and a leftover tells whose it was.
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::string_view kNameAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kRandomLength = 10;
constexpr int kCreateAttempts = 100;

std::string RandomNamePart() {
  std::array<unsigned char, kRandomLength> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowSystemError("choosing a temporary name");
    filled += static_cast<size_t>(got);
  }
  std::string part;
  for (const unsigned char byte : bytes) part += kNameAlphabet[byte % kNameAlphabet.size()];
  return part;
}

std::string TemporaryPathFor(const std::string& path) {
  return path + "." + std::to_string(::getpid()) + "." + RandomNamePart() + std::string(kTemporaryEnd);
}

// The writer of a temporary file of fileName's, from the temporary's name; nothing when the
// name is not one of them.
std::optional<pid_t> WriterOfTemporary(std::string_view name, std::string_view fileName) {
  if (!name.starts_with(fileName) || !name.ends_with(kTemporaryEnd)) return std::nullopt;
  name.remove_prefix(fileName.size());
  name.remove_suffix(kTemporaryEnd.size());
  // What is left: ".<pid>.<random>".
  const size_t dot = name.find('.', 1);
  if (name.empty() || name.front() != '.' || dot == std::string_view::npos) return std::nullopt;
  const std::string_view random = name.substr(dot + 1);
  if (random.size() != kRandomLength || random.find_first_not_of(kNameAlphabet) != std::string_view::npos) {
    return std::nullopt;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + dot, pid);
  if (error != std::errc{} || end != name.data() + dot || pid <= 0) return std::nullopt;
  return pid;
}

// The mode a new file gets from open(2) with 0666.
mode_t DefaultFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file that path names once symbolic links are followed: a save replaces that one, in its
// own directory, and keeps the links. A dangling link names the file it would point to.
std::string LinkTarget(const std::string& path) {
  // As many links as the kernel follows in one lookup.
  constexpr int kMostLinks = 40;
  std::filesystem::path file(path);
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return file.string();
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(file, error);
    if (error) throw std::system_error(error, "reading the link " + file.string());
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  errno = ELOOP;
  ThrowSystemError("following the links of " + path);
}

// The directory that holds path; "." for a bare file name.
std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
  std::filesystem::path directory = path.parent_path();
  return directory.empty() ? std::filesystem::path(".") : directory;
}

// Whether the access(2) that just failed was refused for want of permission (or a read-only
// file system), rather than failing for a reason a write would not share.
bool RefusedByPermission() { return errno == EACCES || errno == EROFS || errno == EPERM; }

// Runs the seam around one step; the step returns what its system call did (0 or more for done).
class Steps {
 public:
  explicit Steps(const ReplaceSeam& seam) : seam_(seam) {}

  // The step's result, or -1 with errno set to the failure the seam asked for.
  template <typename Call>
  auto Run(ReplaceStep step, Call call) const -> decltype(call()) {
    if (seam_.before) {
      if (const int failure = seam_.before(step); failure != 0) {
        errno = failure;
        return -1;
      }
    }
    const auto result = call();
    if (result >= 0 && seam_.after) {
      const int savedErrno = errno;
      seam_.after(step);
      errno = savedErrno;
    }
    return result;
  }

 private:
  const ReplaceSeam& seam_;
};

// Writes all of text where the file stands; -1 with errno on failure.
ssize_t WriteAll(int file, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = ::write(file, text.data(), text.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return -1;
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

// Whether the kernel's copy refused these two files, rather than failing as a write would.
bool CopyRefused(int error) { return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Copies the range of source to where file stands: in the kernel, or read and written here where
// the kernel will not copy between the two. -1 with errno on failure; ESTALE when source is
// shorter than the range (it changed after it was read).
ssize_t CopyRange(int source, FileRange range, int file, const Steps& steps) {
  // At most this much a call, so that the count stays within ssize_t.
  constexpr std::uint64_t kMostAtOnce = 1 << 30;
  auto offset = static_cast<off_t>(range.start);
  std::uint64_t left = range.length;
  const ssize_t inKernel = steps.Run(ReplaceStep::Copy, [&]() -> ssize_t {
    while (left > 0) {
      const ssize_t count = ::copy_file_range(source, &offset, file, nullptr, std::min(left, kMostAtOnce), 0);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return -1;
      if (count == 0) {
        errno = ESTALE;
        return -1;
      }
      left -= static_cast<std::uint64_t>(count);
    }
    return 0;
  });
  if (inKernel == 0 || !CopyRefused(errno)) return inKernel;
  std::array<char, 64 * 1024> buffer{};
  while (left > 0) {
    const ssize_t count = ::pread(source, buffer.data(), std::min<std::uint64_t>(left, buffer.size()), offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return -1;
    if (count == 0) {
      errno = ESTALE;
      return -1;
    }
    if (WriteAll(file, {buffer.data(), static_cast<std::size_t>(count)}) < 0) return -1;
    offset += count;
    left -= static_cast<std::uint64_t>(count);
  }
  return 0;
}

// The rename is done; syncing the directory only makes it durable sooner, and a failure here
// cannot be undone, so it is not reported.
void SyncDirectoryOf(const std::string& path, const Steps& steps) {
  const std::filesystem::path directory = DirectoryOf(path);
  FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.IsOpen()) steps.Run(ReplaceStep::DirectoryFlush, [&] { return ::fsync(handle.Get()); });
}

// The regular file at path, opened for reading without ever blocking on a pipe or a device, and
// its status.
FileDescriptor OpenForReading(const std::string& path, struct stat& status) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.IsOpen()) ThrowSystemError("opening " + path);
  if (::fstat(file.Get(), &status) != 0) ThrowSystemError("reading " + path);
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    ThrowSystemError("reading " + path);
  }
  if (!S_ISREG(status.st_mode)) throw FileRefused(EINVAL, "not a regular file");
  return file;
}

FileIdentity IdentityOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

// Writes what write puts into a file created beside path (whose links are followed already) and
// renames it over path.
void ReplaceWith(const std::string& path, const Steps& steps,
                 const std::function<ssize_t(const FileDescriptor&)>& write) {
  struct stat old {};
  const bool oldExists = ::stat(path.c_str(), &old) == 0;
  // The rename would not ask: the user's protection of the file holds as it would for a write.
  if (oldExists && ::access(path.c_str(), W_OK) != 0 && RefusedByPermission()) ThrowSystemError("replacing " + path);
  // Beside the old file, so that the rename stays on one file system; created new, never
  // opened through whatever may stand under the name already.
  std::string temporaryPath;
  FileDescriptor file(steps.Run(ReplaceStep::Create, [&] {
    int created = -1;
    for (int attempt = 0; attempt < kCreateAttempts && created < 0; ++attempt) {
      temporaryPath = TemporaryPathFor(path);
      created = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (created < 0 && errno != EEXIST) break;
    }
    return created;
  }));
  if (!file.IsOpen()) ThrowSystemError("creating a temporary file beside " + path);
  TemporaryFile temporary(temporaryPath);
  // Held until the descriptor closes: while it is, the file is not a leftover.
  ::flock(file.Get(), LOCK_EX);
  if (::fchmod(file.Get(), oldExists ? old.st_mode & 07777 : DefaultFileMode()) != 0) {
    ThrowSystemError("setting the mode of " + temporary.Path());
  }
  if (steps.Run(ReplaceStep::Write, [&] { return write(file); }) != 0) ThrowSystemError("writing " + temporary.Path());
  if (steps.Run(ReplaceStep::Flush, [&] { return ::fsync(file.Get()); }) != 0) {
    ThrowSystemError("flushing " + temporary.Path());
  }
  if (file.Close() != 0) ThrowSystemError("closing " + temporary.Path());
  if (steps.Run(ReplaceStep::Rename, [&] { return ::rename(temporary.Path().c_str(), path.c_str()); }) != 0) {
    ThrowSystemError("replacing " + path);
  }
  temporary.MarkRenamed();
  SyncDirectoryOf(path, steps);
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t mostBytes) {
  struct stat status {};
  const FileDescriptor file = OpenForReading(path, status);
  const auto tooLarge = [mostBytes] {
    return FileRefused(EFBIG, "larger than " + std::to_string(mostBytes) + " bytes");
  };
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size > mostBytes) throw tooLarge();
  // Read straight into the text, with a byte to spare so that the read that meets the end needs
  // no more room; the file may still grow (or shrink) while it is read.
  std::string text(size + 1, '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == text.size()) text.resize(std::min(2 * text.size(), mostBytes + 1));
    const ssize_t count = ::read(file.Get(), text.data() + filled, text.size() - filled);
    if (count == 0) {
      text.resize(filled);
      return text;
    }
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError("reading " + path);
    }
    filled += static_cast<std::size_t>(count);
    if (filled > mostBytes) throw tooLarge();
  }
}

FileIdentity ReadFileFromStart(const std::string& path, const std::function<bool(std::string_view)>& take) {
  struct stat status {};
  const FileDescriptor file = OpenForReading(path, status);
  std::array<char, 16 * 1024> buffer{};
  auto left = static_cast<std::uint64_t>(status.st_size);
  while (left > 0) {
    const ssize_t count = ::read(file.Get(), buffer.data(), std::min<std::uint64_t>(left, buffer.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) ThrowSystemError("reading " + path);
    // Shorter than its size said: a replace will find it changed.
    if (count == 0) break;
    left -= static_cast<std::uint64_t>(count);
    if (!take({buffer.data(), static_cast<std::size_t>(count)})) break;
  }
  return IdentityOf(status);
}

void ReplaceFileAtomically(const std::string& linkOrFile, std::string_view bytes, const ReplaceSeam& seam) {
  ReplaceWith(LinkTarget(linkOrFile), Steps(seam),
              [bytes](const FileDescriptor& file) { return WriteAll(file.Get(), bytes); });
}

void ReplaceFileAtomically(const std::string& linkOrFile, std::span<const FilePiece> pieces,
                           const FileIdentity& wasRead, const ReplaceSeam& seam) {
  const Steps steps(seam);
  const std::string path = LinkTarget(linkOrFile);
  struct stat status {};
  const FileDescriptor old = OpenForReading(path, status);
  if (!SameFile(IdentityOf(status), wasRead)) {
    errno = ESTALE;
    ThrowSystemError(path + " is not the file that was read");
  }
  ReplaceWith(path, steps, [&](const FileDescriptor& file) -> ssize_t {
    for (const FilePiece& piece : pieces) {
      if (WriteAll(file.Get(), piece.bytes) != 0) return -1;
      if (piece.copied.length > 0 && CopyRange(old.Get(), piece.copied, file.Get(), steps) != 0) return -1;
    }
    return 0;
  });
}

void RemoveAbandonedTemporaries(const std::string& path) {
  std::filesystem::path file;
  try {
    file = LinkTarget(path);
  } catch (const std::system_error&) {
    return;
  }
  const std::filesystem::path directory = DirectoryOf(file);
  const std::string fileName = file.filename().string();
  std::error_code error;
  for (std::filesystem::directory_iterator entries(directory, error), end; !error && entries != end;
       entries.increment(error)) {
    const std::filesystem::directory_entry& entry = *entries;
    const std::string name = entry.path().filename().string();
    const std::optional<pid_t> writer = WriterOfTemporary(name, fileName);
    // A writer that is still there may be about to lock its file.
    if (!writer || ::kill(*writer, 0) == 0 || errno == EPERM) continue;
    const FileDescriptor leftover(
        ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!leftover.IsOpen() || ::fstat(leftover.Get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    // A writer of another process namespace holds its lock while it writes.
    if (::flock(leftover.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    ::unlink(entry.path().c_str());
  }
}

bool MayWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 || !RefusedByPermission();
}

bool MayReplace(const std::string& path) {
  return ::access(DirectoryOf(LinkTarget(path)).c_str(), W_OK | X_OK) == 0 || !RefusedByPermission();
}

}  // namespace xq
