/*
 * Tests reading a file whole, reading it from the start until a callback has enough, and replacing
 * it with given bytes or with pieces that mix new text and ranges of the old file. For the
 * piecewise replace, the fixture first reads the old file and keeps the identity it got; the
 * replace is handed that identity and must refuse once the path no longer matches it. A seam
 * passed along makes the copy step fail with a chosen errno.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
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
  // The length is given because the text holds a NUL, where a plain C string would end after "a";
  // the six bytes are a, NUL, b, CR, LF and 0xff.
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
    // One byte below the true length is the largest limit that must refuse; since st_size is 0,
    // only the bytes met while reading can reveal it.
    ReadWholeFile(path, expected.size() - 1);
    FAIL() << "no failure";
  } catch (const FileRefused& refusal) {
    EXPECT_EQ(refusal.code().value(), EFBIG);
  }
}

// The old file's bytes "0123456789", read; the new one written as "<" + 2..6 + ">" + 7..9.
struct PiecesReplace : testing::Test {
  void SetUp() override { WriteAndRead(); }
  // The old file as new, dated long ago, so that any write to it changes its time.
  void WriteAndRead() {
    // An earlier case may have left a directory at this path.
    std::filesystem::remove_all(path);
    dir.WriteFile("XQ.DBU", "0123456789");
    const struct timespec longAgo[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
    read = ReadFileFromStart(path, [](std::string_view) { return true; });
  }
  void Replace(const ReplaceSeam& seam = {}) const {
    // A piece is text followed by a range of the old file, as offset and length: {2, 5} is 23456
    // and {7, 3} is 789, giving <23456>789.
    const FilePiece pieces[] = {{"<", {2, 5}}, {">", {7, 3}}};
    ReplaceFileAtomically(path, pieces, read, seam);
  }
  size_t FilesInDir() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
  }
  ScratchDir dir;
  const std::string path = dir / "XQ.DBU";
  FileIdentity read;
};

TEST_F(PiecesReplace, CopiesTheRangesFromTheOldFileInTheKernelOrWhereItRefusesByReadingThem) {
  // 0 lets the copy go ahead; the other values stand for a refusal, after which the result must be
  // the same.
  for (const int refusal : {0, EXDEV, EINVAL, ENOSYS, EOPNOTSUPP}) {
    SCOPED_TRACE(refusal);
    WriteAndRead();
    Replace({[refusal](ReplaceStep step) { return step == ReplaceStep::Copy ? refusal : 0; }, {}});
    EXPECT_EQ(dir.ReadFile("XQ.DBU"), "<23456>789");
    EXPECT_EQ(FilesInDir(), 1u);
  }
}

// Nothing is written over a file that is not the one read, nor when the copy fails.
TEST_F(PiecesReplace, RefusesAFileThatIsNoLongerTheOneReadAndKeepsTheOldOneWhenTheCopyFails) {
  struct Case {
    const char* name;
    std::function<void()> change;
    int error;
  };
  // The in-place rewrite opens without truncating, so the size stays 10 and the file's times have
  // to give it away; the replaced one has equal bytes and size but is another file.
  const Case cases[] = {
      {"grown", [&] { std::ofstream(path, std::ios::app) << "more"; }, ESTALE},
      {"rewritten in place", [&] { std::ofstream(path, std::ios::in | std::ios::out) << "x"; }, ESTALE},
      {"replaced", [&] { dir.WriteFile("other", "0123456789"); std::filesystem::rename(dir / "other", path); },
       ESTALE},
      {"removed", [&] { std::filesystem::remove(path); }, ENOENT},
      {"a directory now", [&] { std::filesystem::remove(path); std::filesystem::create_directory(path); }, EISDIR},
      {"unchanged, but the copy fails", [] {}, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAndRead();
    c.change();
    const bool stillAFile = std::filesystem::is_regular_file(path);
    const std::string before = stillAFile ? dir.ReadFile("XQ.DBU") : "";
    try {
      // The copy is set to fail in each case, so ESTALE, ENOENT or EISDIR comes out only if the
      // mismatch is found before copying.
      Replace({[](ReplaceStep step) { return step == ReplaceStep::Copy ? EIO : 0; }, {}});
      ADD_FAILURE() << "replaced";
    } catch (const std::system_error& failure) {
      EXPECT_EQ(failure.code().value(), c.error);
    }
    if (stillAFile) {
      EXPECT_EQ(dir.ReadFile("XQ.DBU"), before);
    }
    EXPECT_EQ(FilesInDir(), stillAFile || std::filesystem::is_directory(path) ? 1u : 0u);
  }
}

TEST(WholeFile, ReadingFromTheStartStopsWhereTheReaderHasWhatItWants) {
  ScratchDir dir;
  dir.WriteFile("big", std::string(1024 * 1024, 'b'));
  std::size_t handed = 0;
  const FileIdentity read = ReadFileFromStart(dir / "big", [&](std::string_view bytes) {
    handed += bytes.size();
    return false;
  });
  EXPECT_GT(handed, 0u);
  // The first false ends the reading: at most 64 KiB of the 1 MiB reach the callback, yet the
  // identity still gives the whole file's size.
  EXPECT_LE(handed, 64u * 1024);
  EXPECT_EQ(read.size, 1024 * 1024);
}

}  // namespace
}  // namespace xq::test
