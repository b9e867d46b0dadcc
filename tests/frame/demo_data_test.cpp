// The demo's sample files in demo/: the handover block must read without complaint and hold a
// drawing the functions can show, and every line of the DBU file must decode and pass the DBU
// checks of the module's decoder, so that "Change" works on any DBU the demo lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/number_text.h"
#include "console/text_utils.h"
#include "dbu/definition_check.h"
#include "module/handover_block.h"
#include "module/handover_file.h"
#include "platform/driver_standin.h"

namespace xq {
namespace {

constexpr std::size_t kDbuLines = 60;
// Splits at the commas into a header and two definitions: the name is Ft_In, the description "2
// tolerance", and the definitions are .01=.01" and 12=1'.
constexpr std::string_view kExampleLine = "Ft_In/2 tolerance,.01=.01\",12=1'";

// Climbs from this source file through tests/frame and tests to the project root, then goes down
// into demo/. The three parent_path() calls match the file's present depth, so moving it to
// another directory level needs a change here.
std::filesystem::path DemoFile(std::string_view name) {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "demo" /
         name;
}

std::string ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps the CR and LF bytes as they are. Text mode on Windows would turn CR LF into
  // LF, and the line-end tests would judge the wrong bytes.
  std::ifstream file(path, std::ios::binary);
  // EXPECT, because gtest's fatal ASSERT macros can't be used in a function that returns a value.
  // After a failed open the result is an empty string.
  EXPECT_TRUE(file) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The DBU file's lines without their CR LF endings.
std::vector<std::string> DbuLines() {
  const std::string text = ReadBytes(DemoFile("XQ.DBU"));
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each pass takes the text up to the next CR LF and steps over those two bytes. An empty file
  // gives no lines, and a tail without CR LF is reported and left out.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line has no CR LF: " << text.substr(start);
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(DemoDbuFile, HasSixtyLinesEndedByCrLf) {
  const std::vector<std::string> lines = DbuLines();
  EXPECT_EQ(lines.size(), kDbuLines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // DbuLines splits at the CR LF pair, so a lone CR or LF stays inside a line and is found here.
    // DBUs are numbered from 1, hence i + 1.
    EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "stray end in DBU " << i + 1;
  }
}

// As the definition editor writes a line: the module can then show and rewrite every one.
TEST(DemoDbuFile, EveryLineKeepsTheEditorsLimits) {
  const std::vector<std::string> lines = DbuLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("DBU " + std::to_string(i + 1) + ": " + line);
    for (const char c : line) EXPECT_TRUE(c >= 32 && c <= 126) << "byte " << int(c);

    std::vector<std::string> parts;
    std::istringstream stream(line);
    for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
    // Fatal, as the code below needs the header. The upper limit of 7 parts is the header and 6
    // definitions.
    ASSERT_GE(parts.size(), 2u);
    EXPECT_LE(parts.size(), 7u) << "more than 6 definitions";

    const std::string& header = parts.front();
    const std::size_t slash = header.find('/');
    // Without a '/' the position is npos and substr takes the whole header as the name. Otherwise
    // the first '/' divides, and a later one belongs to the description.
    const std::string name = header.substr(0, slash);
    EXPECT_GE(name.size(), 1u);
    EXPECT_LE(name.size(), 6u);
    EXPECT_EQ(TrimBlanks(name), name) << "blanks around the name";
    if (slash != std::string::npos) {
      const std::string description = header.substr(slash + 1);
      EXPECT_GE(description.size(), 1u) << "a '/' without a description";
      EXPECT_LE(description.size(), 14u);
    }
    for (std::size_t d = 1; d < parts.size(); ++d) {
      EXPECT_GE(parts[d].size(), 1u) << "empty definition " << d;
      EXPECT_LE(parts[d].size(), 20u) << "definition " << d;
      EXPECT_NE(parts[d].front(), ' ') << "definition " << d;
    }
  }
}

TEST(DemoDbuFile, EveryLinePassesTheChecks) {
  const std::vector<std::string> lines = DbuLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(DecodeDbuLine(lines[i]).Passed()) << "DBU " << i + 1 << ": " << lines[i];
  }
}

TEST(DemoDbuFile, ShowsTheWorkedExampleAndEveryKindOfUnit) {
  const std::vector<std::string> lines = DbuLines();
  ASSERT_EQ(lines.size(), kDbuLines);
  // Index 40 is DBU 41, the one that XQ.HND names as current.
  EXPECT_EQ(lines[40], kExampleLine);

  std::vector<std::string> units;
  bool fraction = false;
  for (const std::string& line : lines) {
    const DbuDecoding decoded = DecodeDbuLine(line);
    // A DBU without fractions of an inch has "D" in row 0, column 1; one line with another entry
    // there is enough.
    fraction = fraction || decoded.workTable[0][1] != "D";
    // Units stand in column 2 from row 1 on, while row 0 has the number of rows there. Trimming
    // lets a padded unit equal the bare one searched for below.
    for (std::size_t row = 1; row < decoded.workTable.size(); ++row) {
      units.emplace_back(TrimBlanks(decoded.workTable[row][2]));
    }
  }
  EXPECT_TRUE(fraction) << "no fractions of an inch";
  for (const std::string unit : {"\"", "'", "mm", "cm", "m"}) {
    EXPECT_NE(std::find(units.begin(), units.end(), unit), units.end()) << "no unit " << unit;
  }
}

// Parses XQ.HND afresh for each test into block_, keeping the raw text for the line-end check and
// the HandoverFile for writing back.
class DemoBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = ReadBytes(DemoFile("XQ.HND"));
    try {
      file_ = HandoverFile::Parse(text_, block_);
    } catch (const HandoverFileError& error) {
      // A fatal failure in SetUp makes gtest skip the test body, so no test compares a half-filled
      // block.
      FAIL() << "XQ.HND:" << error.line << ": " << error.reason;
    }
  }

  std::string text_;
  HandoverBlock block_;
  HandoverFile file_;
};

TEST_F(DemoBlock, HoldsAColourDrawingWithAScaledMouseTablet) {
  EXPECT_EQ(block_.displayType, "C");
  EXPECT_EQ(block_.tabletType, 3);
  EXPECT_EQ(block_.scalingDeclined, 0);
  EXPECT_EQ(block_.currentDbuText, " 41");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(block_.smallNumbers[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(text_.find('\r'), std::string::npos) << "the block's lines end in LF";
}

TEST_F(DemoBlock, SymbolsFillThreeListColumnsWithShortNamesAndMixedNumbers) {
  ASSERT_EQ(block_.symbolCount, 45);
  EXPECT_EQ(block_.activeSymbol, 7);
  bool digits[4] = {};
  for (int i = 0; i < kSymbolRows; ++i) {
    const std::string& name = block_.symbolNames[static_cast<std::size_t>(i)];
    const int16_t number = block_.symbolNumbers[static_cast<std::size_t>(i)];
    SCOPED_TRACE("symbol " + std::to_string(i) + " " + name);
    // Symbols count from 1: row 0 and the rows past symbolCount must have empty names.
    if (i == 0 || i > block_.symbolCount) {
      EXPECT_EQ(name, "");
      continue;
    }
    // Must hold before digits is indexed: 0 to 999 gives 1 to 3 digits, which fits the four
    // elements and leaves element 0 unused.
    ASSERT_TRUE(number >= 0 && number <= 999);
    const std::size_t numberDigits = std::to_string(number).size();
    digits[numberDigits] = true;
    // The number is drawn over the end of the name's 13-cell column, one blank before it.
    EXPECT_GE(name.size(), 1u);
    // A longer number leaves less room: number 7 allows a name of 10 characters, number 123 one of
    // 8.
    EXPECT_LE(name.size(), 11 - numberDigits) << "the number hides the end of the name";
  }
  EXPECT_TRUE(digits[1] && digits[2] && digits[3]) << "numbers of 1, 2 and 3 digits";
}

TEST_F(DemoBlock, GridAndCursorAreWithinTheirLimits) {
  // The return to the main program divides by a step from this table, and 0 would bring up the
  // division by zero message.
  for (const int16_t step : block_.gridStepTable) EXPECT_NE(step, 0);
  EXPECT_EQ(block_.gridIndex, 3);
  EXPECT_EQ(block_.pointX, 1234);
  EXPECT_EQ(block_.pointY, -567);

  const int16_t radius = block_.cursorParams[1];
  const int16_t gap = block_.cursorParams[2];
  EXPECT_EQ(radius, 5);
  EXPECT_EQ(gap, 3);
  // The gap must be odd and at most twice the radius less one: radius 5 allows up to 9, so 3 fits.
  EXPECT_TRUE(gap % 2 == 1 && gap <= 2 * radius - 1);
  EXPECT_EQ(block_.cursorParams[3], 0);
  EXPECT_EQ(block_.cursorParams[4], 14 + 128);
}

TEST_F(DemoBlock, CarriesTheStandInDriversEntryNumbers) {
  HandoverBlock expected;
  UseStandInEntries(expected);
  using B = HandoverBlock;
  // Pointers to members let one loop compare the same field in both blocks and name the one that
  // differs. An entry left out of this list is not compared.
  const std::pair<std::string_view, int16_t B::*> entries[] = {
      {"entryBeginTextScreen", &B::entryBeginTextScreen},
      {"entryEndTextScreen", &B::entryEndTextScreen},
      {"entryDrawText", &B::entryDrawText},
      {"entryDrawPlainText", &B::entryDrawPlainText},
      {"entryDrawLine", &B::entryDrawLine},
      {"entryReadTablet", &B::entryReadTablet},
      {"entryReadPointer", &B::entryReadPointer},
      {"entrySetCursorStyle", &B::entrySetCursorStyle},
      {"entryToggleCursorSample", &B::entryToggleCursorSample},
      {"entryPlaceCursor", &B::entryPlaceCursor},
      {"entryResumeDrawing", &B::entryResumeDrawing},
  };
  for (const auto& [name, entry] : entries) EXPECT_EQ(block_.*entry, expected.*entry) << name;
  EXPECT_NE(block_.driverSegment, 0);
}

TEST_F(DemoBlock, WorkTableIsTheCurrentDbuDecoded) {
  const std::vector<std::string> lines = DbuLines();
  const auto current = static_cast<std::size_t>(NumericValue(block_.currentDbuText));
  // Checked before current - 1 serves as an index, since DBU numbers start at 1 and the vector at
  // 0.
  ASSERT_TRUE(current >= 1 && current <= lines.size());
  const DbuDecoding decoded = DecodeDbuLine(lines[current - 1]);
  EXPECT_TRUE(decoded.Passed());
  // The block carries its table already decoded, so a changed definition in the current DBU's line
  // needs the matching change in XQ.HND.
  EXPECT_EQ(block_.workTable, decoded.workTable);
}

TEST_F(DemoBlock, SiblingLinesAndCommentsSurviveAWrite) {
  HandoverBlock changed = block_;
  changed.functionCode = 13;
  // Render works from the file parsed in SetUp, which is how the siblings' lines and the comment
  // get into the new text beside the changed functionCode.
  const std::string written = file_.Render(changed);
  for (const std::string_view line :
       {"drawingTable[0][0] = 5\n", "drawingTable[1][0] = 12\n", "layerName = \"WALLS\"\n",
        "# The siblings' own entries.\n", "functionCode = 13\n"}) {
    EXPECT_NE(written.find(line), std::string::npos) << line;
  }
  // Starts from a fresh block, so the values compared below come from the written text and not
  // from an earlier parse.
  HandoverBlock reread;
  HandoverFile::Parse(written, reread);
  EXPECT_EQ(reread, changed);
}

}  // namespace
}  // namespace xq
