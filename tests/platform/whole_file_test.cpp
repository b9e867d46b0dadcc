#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "support/scratch_dir.h"

namespace xq::test {
namespace {

TEST(WholeFile, ReplaceThenReadGivesEveryByteBackAndLeavesNothingBeside) {
  ScratchDir dir;
  const std::string path = dir / "XQ.DBU";
  dir.WriteFile("XQ.DBU", "old");
  ::chmod(path.c_str(), 0640);
  const std::string bytes("a\0b\r\n\xff", 6);

  ReplaceFileAtomically(path, bytes);

  EXPECT_EQ(ReadWholeFile(path), bytes);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(WholeFile, AMissingFileOrDirectoryIsASystemErrorWithItsErrno) {
  ScratchDir dir;
  try {
    ReadWholeFile(dir / "absent");
    FAIL() << "no failure";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ENOENT);
  }
  try {
    ReplaceFileAtomically(dir / "absent" / "XQ.DBU", "x");
    FAIL() << "no failure";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ENOENT);
  }
}

// A regular file may hold more than its size said when it was opened (one that grows while it is
// read; the kernel's own files say 0): it is read to its end, and refused once past the limit.
TEST(WholeFile, AFileLongerThanItsSizeSaysIsReadToItsEndWithinTheLimit) {
  const std::string path = "/proc/self/cmdline";
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  ASSERT_TRUE(S_ISREG(status.st_mode));
  ASSERT_EQ(status.st_size, 0);
  std::ifstream in(path, std::ios::binary);
  const std::string expected(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(expected.size(), 2u);

  EXPECT_EQ(ReadWholeFile(path), expected);
  EXPECT_EQ(ReadWholeFile(path, expected.size()), expected);
  try {
    ReadWholeFile(path, expected.size() - 1);
    FAIL() << "no failure";
  } catch (const FileRefused& refusal) {
    EXPECT_EQ(refusal.code().value(), EFBIG);
  }
}

}  // namespace
}  // namespace xq::test
