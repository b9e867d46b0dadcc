#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

void WriteAll(const FileDescriptor& file, std::string_view text, const std::string& path, const Steps& steps) {
  const ssize_t written = steps.Run(ReplaceStep::Write, [&]() -> ssize_t {
    while (!text.empty()) {
      const ssize_t count = ::write(file.Get(), text.data(), text.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return -1;
      text.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
  });
  if (written < 0) ThrowSystemError("writing " + path);
}

// The rename is done; syncing the directory only makes it durable sooner, and a failure here
// cannot be undone, so it is not reported.
void SyncDirectoryOf(const std::string& path, const Steps& steps) {
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (directory.empty()) directory = ".";
  FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.IsOpen()) steps.Run(ReplaceStep::DirectoryFlush, [&] { return ::fsync(handle.Get()); });
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.IsOpen()) ThrowSystemError("opening " + path);
  std::string text;
  char buffer[65536];
  while (true) {
    const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count == 0) return text;
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError("reading " + path);
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes, const ReplaceSeam& seam) {
  const Steps steps(seam);
  struct stat old {};
  const bool oldExists = ::stat(path.c_str(), &old) == 0;
  // Beside the old file, so that the rename stays on one file system.
  TemporaryFile temporary(path + "." + std::to_string(::getpid()) + ".tmp");
  FileDescriptor file(steps.Run(ReplaceStep::Create, [&] {
    return ::open(temporary.Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  }));
  if (!file.IsOpen()) {
    temporary.MarkRenamed();  // nothing was created, and a file of that name is not ours
    ThrowSystemError("creating " + temporary.Path());
  }
  if (oldExists && ::fchmod(file.Get(), old.st_mode & 07777) != 0) {
    ThrowSystemError("setting the mode of " + temporary.Path());
  }
  WriteAll(file, bytes, temporary.Path(), steps);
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

}  // namespace xq
