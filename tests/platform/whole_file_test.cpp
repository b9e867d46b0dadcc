#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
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

}  // namespace
}  // namespace xq::test
