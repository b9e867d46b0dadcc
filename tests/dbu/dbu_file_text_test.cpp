// The bytes of the DBU file as lines and back: line ends, the end-of-file mark, and what the
// block cannot hold surviving a rewrite byte for byte.

#include "dbu/dbu_file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_pieces.h"

namespace xq {
namespace {

using Lines = std::vector<std::string>;
using test::Applied;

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
      {"A\r\nB\nC\r", {"A", "B", "C"}},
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

// The file as the module reads it: the lines it uses, each cut to the block's limit.
DbuFileAsRead ReadInPieces(std::string_view bytes, std::size_t pieceSize) {
  DbuLineReader reader(kMaxDbuLines, kTextCapacity);
  std::size_t at = 0;
  while (at < bytes.size() && reader.Take(bytes.substr(at, pieceSize))) at += pieceSize;
  DbuFileAsRead read = reader.End();
  read.file.size = static_cast<off_t>(bytes.size());
  return read;
}

std::string LinesOf(int first, int last) {
  std::string bytes;
  for (int i = first; i <= last; ++i) bytes += "L" + std::to_string(i) + ",1=1\"\r\n";
  return bytes;
}

// However the bytes come in, the same lines and the same places of what the block leaves out;
// and nothing is read past the line that the module uses last.
TEST(DbuLineReader, FindsTheLinesUsedAndWhereTheRestLiesInPiecesOfAnySize) {
  const std::string longLine = "LONG," + std::string(300, 'x');
  struct Case {
    std::string bytes;
    std::size_t lines;
    std::size_t restStart;
  };
  const Case cases[] = {
      {LinesOf(1, 45), 45, LinesOf(1, 45).size()},
      {LinesOf(1, 70), 60, LinesOf(1, 60).size()},
      {"A\r\n" + longLine + "\r\nC\r\n\x1a" "after\r\n", 3, 3 + longLine.size() + 2 + 3},
      {std::string(254, 'y') + "\r\n", 1, 256},
      {std::string(255, 'y') + "\r\n", 1, 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    const DbuFileAsRead whole = ReadInPieces(c.bytes, c.bytes.size());
    EXPECT_EQ(whole.lines.size(), c.lines);
    EXPECT_EQ(whole.restStart, c.restStart);
    for (const std::size_t pieceSize : {1, 2, 7, 256}) {
      const DbuFileAsRead read = ReadInPieces(c.bytes, pieceSize);
      EXPECT_EQ(read.lines, whole.lines) << pieceSize;
      EXPECT_EQ(read.restStart, whole.restStart) << pieceSize;
      for (std::size_t i = 0; i < read.lines.size(); ++i) {
        EXPECT_LE(read.lines[i].size(), kTextCapacity);
        EXPECT_EQ(read.lineRests[i].start, whole.lineRests[i].start) << pieceSize;
        EXPECT_EQ(read.lineRests[i].length, whole.lineRests[i].length) << pieceSize;
      }
    }
  }
  DbuLineReader reader(kMaxDbuLines, kTextCapacity);
  EXPECT_FALSE(reader.Take(LinesOf(1, 60))) << "wants more after the 60th line";
}

// Unchanged, and with line 2 redefined (which loses the rest of its old text).
TEST(RenderDbuFile, KeepsWhatTheBlockDidNotTakeByteForByte) {
  const std::string longLine = "LONG," + std::string(300, 'x');
  const std::string afterMark = "\x1a" "AFTER-EOF garbage\r\n";
  const std::string tail = "after\nthe 60th\r\n\x1a" "and a mark";
  struct Case {
    const char* name;
    std::string bytes;
    std::string unchanged;
    std::string redefined;
  };
  const Case cases[] = {
      {"a long line", "A\r\n" + longLine + "\r\nC\n", "A\r\n" + longLine + "\r\nC\r\n", "A\r\nNEW\r\nC\r\n"},
      {"lines after the 60th", LinesOf(1, 60) + tail, LinesOf(1, 60) + tail,
       LinesOf(1, 1) + "NEW\r\n" + LinesOf(3, 60) + tail},
      {"the end-of-file mark and what follows", LinesOf(1, 3) + afterMark, LinesOf(1, 3) + afterMark,
       LinesOf(1, 1) + "NEW\r\n" + LinesOf(3, 3) + afterMark},
      {"the mark within a line", "A\r\nB" + afterMark, "A\r\nB\r\n" + afterMark, "A\r\nNEW\r\n" + afterMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DbuFileAsRead read = ReadInPieces(c.bytes, c.bytes.size());
    EXPECT_EQ(Applied(RenderDbuFile(read.lines, read), c.bytes), c.unchanged);
    Lines block = read.lines;
    block[1] = "NEW";
    EXPECT_EQ(Applied(RenderDbuFile(block, read), c.bytes), c.redefined);
  }
}

}  // namespace
}  // namespace xq
