#pragma once
// A file system of the test's own over a directory, seen only by this process and the programs
// it starts (a private mount namespace): a small tmpfs to fill up, or the directory itself made
// read-only. Permissions do not bind root, but a read-only mount and a full disk do. Needs the
// right to mount: root's, or a user namespace of the test's own where the system allows one;
// Available says whether it is there.

#include <filesystem>
#include <string>

namespace xq::test {

class PrivateMount {
 public:
  // Whether this process can have mounts of its own; the first call moves it into a private
  // mount namespace.
  static bool Available();

  // An empty tmpfs of `bytes` over directory.
  static PrivateMount Tmpfs(const std::filesystem::path& directory, long bytes);
  // The directory as it is, from now on read-only.
  static PrivateMount ReadOnly(const std::filesystem::path& directory);

  PrivateMount(PrivateMount&& other) noexcept : directory_(std::move(other.directory_)) { other.directory_.clear(); }
  PrivateMount& operator=(PrivateMount&&) = delete;
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;
  // Takes the mount away again, so the directory can be removed.
  ~PrivateMount();

  // No more writes from here on: what is there stays as it is.
  void MakeReadOnly() const;
  // Writes a file that takes the rest of the space (to the page).
  void FillUp() const;

 private:
  explicit PrivateMount(std::filesystem::path directory) : directory_(std::move(directory)) {}
  std::filesystem::path directory_;
};

}  // namespace xq::test
