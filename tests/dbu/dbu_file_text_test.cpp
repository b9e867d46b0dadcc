// The bytes of the DBU file as lines and back: line ends, the end-of-file mark, and what the
// block cannot hold surviving a rewrite.

#include "dbu/dbu_file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xq {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitDbuFile, TakesCrLfAndLfAndStopsAtTheEndOfFileMark) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"A,1=1\"\r\nB,1=1'\r\n", {"A,1=1\"", "B,1=1'"}},
      {"A,1=1\"\nB,1=1'\n", {"A,1=1\"", "B,1=1'"}},
      {"A\r\nB\nC", {"A", "B", "C"}},
      {"A\r\n\r\nC\r\n", {"A", "", "C"}},
      {"A\r\nB\r\n\x1a", {"A", "B"}},
      {"A\r\nB\x1a" "C\r\nD\r\n", {"A", "B"}},
      {"\x1a" "A\r\n", {}},
      {"A\rB\r\n", {"A\rB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SplitDbuFile(c.bytes), c.lines);
  }
}

TEST(RenderDbuFile, EndsEveryLineWithCrLfAndKeepsWhatTheBlockDidNotTake) {
  const std::string longLine = "LONG," + std::string(300, 'x');
  const Lines asRead = {"A,1=1\"", longLine, "C,1=1'", "D,1=1m"};
  // The block took the first three, the long one cut, and A was redefined.
  const Lines block = {"A2,2=1\"", BlockTextOf(longLine), "C,1=1'"};
  EXPECT_EQ(BlockTextOf(longLine).size(), 255u);
  EXPECT_EQ(RenderDbuFile(block, asRead), "A2,2=1\"\r\n" + longLine + "\r\nC,1=1'\r\nD,1=1m\r\n");
  EXPECT_EQ(RenderDbuFile({}, {}), "");
  EXPECT_EQ(RenderDbuFile(Lines{"A,1=1\""}, {}), "A,1=1\"\r\n");
}

}  // namespace
}  // namespace xq
