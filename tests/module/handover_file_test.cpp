/*
 * Tests the text form in which a HandoverBlock is stored. Parse fills a block and keeps the file's
 * lines, and Render writes those lines back with changed entries replaced and absent ones
 * appended. Many tests close the loop by parsing the rendered text into a fresh block and
 * comparing it with the first. A default HandoverFile holds no lines, so rendering it lists the
 * whole block. The later tests run Load and Save in a scratch directory, and the FailedSave
 * fixture checks what that directory holds after a save that fails.
 */
#include "module/handover_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "module/handover_fields.h"
#include "rig/rig.h"
#include "support/private_mount.h"

namespace xq {
namespace {

using test::FileNamesIn;
using test::ScratchDir;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// "workTable[2][1] = \"x\"" -> "workTable"
std::string BaseName(const std::string& line) {
  return line.substr(0, line.find_first_of("[ "));
}

// Hands the refusal back by value so that the caller can check its line and reason. When Parse
// accepts the text, the test is marked failed here and a default error comes back, so a loop over
// cases still goes on.
HandoverFileError ParseError(const std::string& text, HandoverBlock& block) {
  try {
    HandoverFile::Parse(text, block);
  } catch (const HandoverFileError& error) {
    return error;
  }
  ADD_FAILURE() << "accepted:\n" << text;
  return {};
}

TEST(HandoverFile, KeepsForeignLinesInPlaceAndRewritesOnlyChangedEntries) {
  const std::string original =
      "# written by the drawing program\r\n"
      "cursorParams[1] = 5\r\n"
      "cursorParams[2]=3\n"
      "drawingTable[0][0] = 17\n"
      "drawingTable[0][2] = 2\n"
      "drawingTable[3000][1] = -4\n"
      "siblingTable[3][7] = \"keep \\x01 me\"\n"
      "\n"
      "displayType = \"C\"   \n"
      "snapX = 0.50\n"
      "tabletX = 100\r\n"
      "# the end\n";
  HandoverBlock block;
  const HandoverFile file = HandoverFile::Parse(original, block);
  EXPECT_EQ(block.cursorParams[1], 5);
  EXPECT_EQ(block.cursorParams[2], 3);
  // infoSelection has its place in the file at drawingTable[0][2]. The other drawingTable entries
  // belong to no member of the block and only have to come back as text.
  EXPECT_EQ(block.infoSelection, 2);
  EXPECT_EQ(block.displayType, "C");
  EXPECT_EQ(block.snapX, 0.5f);
  EXPECT_EQ(block.tabletX, 100);

  // A rewritten entry takes the standard form: cursorParams[2]=3 gains blanks around the sign, and
  // displayType loses those at its end. snapX = 0.50 keeps its spelling, because its value is
  // still 0.5.
  block.cursorParams[2] = 7;
  block.infoSelection = 3;
  block.displayType = "M";
  block.tabletY = 9;  // not in the file
  const std::string rendered = file.Render(block);

  const std::string expectedHead =
      "# written by the drawing program\r\n"
      "cursorParams[1] = 5\r\n"
      "cursorParams[2] = 7\n"
      "drawingTable[0][0] = 17\n"
      "drawingTable[0][2] = 3\n"
      "drawingTable[3000][1] = -4\n"
      "siblingTable[3][7] = \"keep \\x01 me\"\n"
      "\n"
      "displayType = \"M\"\n"
      "snapX = 0.50\n"
      "tabletX = 100\r\n"
      "# the end\n";
  // Stops the test on a difference, since the substr below would throw if the render were shorter
  // than the head.
  ASSERT_EQ(rendered.substr(0, expectedHead.size()), expectedHead);
  const std::string tail = rendered.substr(expectedHead.size());
  EXPECT_EQ(tail.substr(0, 20), "cursorParams[0] = 0\n");
  EXPECT_NE(tail.find("\ntabletY = 9\n"), std::string::npos);
  // An entry that the file gave must not be appended again. drawingTable stands here without an
  // index, which rules out all of its elements.
  for (const char* present : {"cursorParams[1] ", "cursorParams[2] ", "drawingTable", "displayType",
                              "snapX", "tabletX"}) {
    EXPECT_EQ(tail.find(std::string("\n") + present), std::string::npos) << present;
  }

  HandoverBlock reread;
  const HandoverFile again = HandoverFile::Parse(rendered, reread);
  EXPECT_EQ(reread, block);
  EXPECT_EQ(again.Render(reread), rendered);
}

TEST(HandoverFile, AppendsAbsentEntriesInBlockOrderUnderTheBlocksNames) {
  // A stretch of successive lines with one base name, held as its first and last entry and their
  // number. A single field is its own first and last, so its count can stay at 1.
  struct Run {
    std::string first;
    std::string last;
    int count = 1;
  };
  // The file form the siblings read: every field, its table shape and its place.
  const std::vector<Run> expected = {
      {"cursorParams[0]", "cursorParams[4]", 5},
      {"drawingTable[0][2]", "drawingTable[0][2]", 1},
      {"symbolNumbers[0][0]", "symbolNumbers[120][0]", 121},
      {"workTable[0][0]", "workTable[6][2]", 21},
      {"symbolNames[0][0]", "symbolNames[120][0]", 121},
      {"gridStepTable[0]", "gridStepTable[21]", 22},
      {"tabletSetupCode", "tabletSetupCode"},
      {"entrySetCursorStyle", "entrySetCursorStyle"},
      {"entryToggleCursorSample", "entryToggleCursorSample"},
      {"menuLowerLeftX", "menuLowerLeftX"},
      {"menuUpperRightX", "menuUpperRightX"},
      {"menuLowerLeftY", "menuLowerLeftY"},
      {"menuUpperRightY", "menuUpperRightY"},
      {"drawLowerLeftX", "drawLowerLeftX"},
      {"drawLowerLeftValueX", "drawLowerLeftValueX"},
      {"drawLowerLeftY", "drawLowerLeftY"},
      {"drawLowerLeftValueY", "drawLowerLeftValueY"},
      {"menuScaleX", "menuScaleX"},
      {"menuScaleY", "menuScaleY"},
      {"drawScaleX", "drawScaleX"},
      {"drawScaleY", "drawScaleY"},
      {"smallNumbers[0]", "smallNumbers[9]", 10},
      {"cursorLimitA", "cursorLimitA"},
      {"resumeArgB", "resumeArgB"},
      {"cursorLimitB", "cursorLimitB"},
      {"sampleLimit", "sampleLimit"},
      {"symbolCount", "symbolCount"},
      {"functionCode", "functionCode"},
      {"entryPlaceCursor", "entryPlaceCursor"},
      {"pollGuardA", "pollGuardA"},
      {"pollGuardB", "pollGuardB"},
      {"snapX", "snapX"},
      {"snapY", "snapY"},
      {"pointX", "pointX"},
      {"pointY", "pointY"},
      {"displayType", "displayType"},
      {"currentDbuText", "currentDbuText"},
      {"gridIndex", "gridIndex"},
      {"drawUpperRightValueX", "drawUpperRightValueX"},
      {"drawUpperRightValueY", "drawUpperRightValueY"},
      {"buttonStatus", "buttonStatus"},
      {"activeSymbol", "activeSymbol"},
      {"entryDrawLine", "entryDrawLine"},
      {"entryReadPointer", "entryReadPointer"},
      {"tabletType", "tabletType"},
      {"entryResumeDrawing", "entryResumeDrawing"},
      {"entryReadTablet", "entryReadTablet"},
      {"tabletEventFlag", "tabletEventFlag"},
      {"mainResumeCode", "mainResumeCode"},
      {"entryBeginTextScreen", "entryBeginTextScreen"},
      {"entryDrawText", "entryDrawText"},
      {"entryEndTextScreen", "entryEndTextScreen"},
      {"driverSegment", "driverSegment"},
      {"resumeArgA", "resumeArgA"},
      {"entryDrawPlainText", "entryDrawPlainText"},
      {"scalingDeclined", "scalingDeclined"},
      {"tabletX", "tabletX"},
      {"tabletY", "tabletY"},
      {"workTableBackup[0][0]", "workTableBackup[6][2]", 21},
      {"newDefinitionTexts[0]", "newDefinitionTexts[6]", 7},
      {"dbuLines[0]", "dbuLines[60]", 61},
  };

  const std::vector<std::string> lines = SplitLines(HandoverFile().Render(HandoverBlock{}));
  std::vector<Run> runs;
  for (const std::string& line : lines) {
    const std::string name = line.substr(0, line.find(' '));
    // A table broken up by another field would give two runs and fail the size check. The 7 rows
    // of 3 cells in workTable end as one run from [0][0] to [6][2] with a count of 21.
    if (!runs.empty() && BaseName(runs.back().first) == BaseName(line)) {
      runs.back().last = name;
      ++runs.back().count;
    } else {
      runs.push_back({name, name, 1});
    }
  }
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(runs[i].first, expected[i].first);
    EXPECT_EQ(runs[i].last, expected[i].last);
    EXPECT_EQ(runs[i].count, expected[i].count) << expected[i].first;
  }
}

// Each case sets one member and looks for the line that must carry it. This catches two fields
// with swapped names, which a round trip alone would not notice.
TEST(HandoverFile, WritesEachFieldFromItsOwnMember) {
  struct Case {
    std::function<void(HandoverBlock&)> set;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[](HandoverBlock& b) { b.cursorParams[4] = 143; }, "cursorParams[4] = 143"},
      {[](HandoverBlock& b) { b.infoSelection = 2; }, "drawingTable[0][2] = 2"},
      {[](HandoverBlock& b) { b.symbolNumbers[120] = -7; }, "symbolNumbers[120][0] = -7"},
      {[](HandoverBlock& b) { b.workTable[6][1] = "ft"; }, "workTable[6][1] = \"ft\""},
      {[](HandoverBlock& b) { b.symbolNames[3] = "VALVE"; }, "symbolNames[3][0] = \"VALVE\""},
      {[](HandoverBlock& b) { b.gridStepTable[11] = 25; }, "gridStepTable[11] = 25"},
      {[](HandoverBlock& b) { b.menuUpperRightX = 2200; }, "menuUpperRightX = 2200"},
      {[](HandoverBlock& b) { b.menuLowerLeftY = 150; }, "menuLowerLeftY = 150"},
      {[](HandoverBlock& b) { b.drawLowerLeftValueY = -2.5f; }, "drawLowerLeftValueY = -2.5"},
      {[](HandoverBlock& b) { b.drawScaleX = 0.25f; }, "drawScaleX = 0.25"},
      {[](HandoverBlock& b) { b.smallNumbers[9] = 9; }, "smallNumbers[9] = 9"},
      {[](HandoverBlock& b) { b.pointY = 31; }, "pointY = 31"},
      {[](HandoverBlock& b) { b.currentDbuText = " 42"; }, "currentDbuText = \" 42\""},
      {[](HandoverBlock& b) { b.entryDrawText = 21; }, "entryDrawText = 21"},
      {[](HandoverBlock& b) { b.tabletY = -1; }, "tabletY = -1"},
      {[](HandoverBlock& b) { b.workTableBackup[0][2] = "#"; }, "workTableBackup[0][2] = \"#\""},
      {[](HandoverBlock& b) { b.newDefinitionTexts[6] = "x"; }, "newDefinitionTexts[6] = \"x\""},
      {[](HandoverBlock& b) { b.dbuLines[60] = "last"; }, "dbuLines[60] = \"last\""},
  };
  for (const Case& c : cases) {
    HandoverBlock block;
    c.set(block);
    const std::string rendered = HandoverFile().Render(block);
    // The newline put in front lets the first line of the render match too. The one after c.line
    // keeps tabletY = -1 from matching a longer number such as -10.
    EXPECT_NE(("\n" + rendered).find("\n" + c.line + "\n"), std::string::npos) << c.line;
    HandoverBlock reread;
    HandoverFile::Parse(rendered, reread);
    EXPECT_EQ(reread, block) << c.line;
  }
}

// Each element gets a value made from its running number n, so two elements exchanged on the way
// out or in are told apart.
TEST(HandoverFile, EveryElementRoundTripsWithItsOwnValue) {
  HandoverBlock block;
  int n = 0;
  for (const FieldElement& element : ModuleElements()) {
    ++n;
    switch (HandoverFields()[static_cast<std::size_t>(element.field)].kind) {
      case FieldKind::Int16:
        // Odd n counts up from the low end of the range and even n down from the high end: 1 gives
        // -32767, 2 gives 32765, 3 gives -32765.
        WriteElement(block, element, static_cast<int16_t>(n % 2 ? -32768 + n : 32767 - n));
        break;
      case FieldKind::Single:
        // Most sevenths have no exact single, so the written digits must be enough to restore the
        // rounded value.
        WriteElement(block, element, static_cast<float>(n) / 7.0f - 30.0f);
        break;
      case FieldKind::Text:
        WriteElement(block, element, "t" + std::to_string(n) + "\xC9\"");
        break;
    }
  }
  HandoverBlock reread;
  HandoverFile::Parse(HandoverFile().Render(block), reread);
  EXPECT_EQ(reread, block);
}

// In the mixed files here the appended lines follow the ending nearest to them: LF after "# b\n",
// CRLF after "# c\r\n". A file without any line ending gets LF.
TEST(HandoverFile, EndsAppendedLinesLikeTheFile) {
  struct Case {
    std::string file;
    std::string expectedStart;
  };
  const std::vector<Case> cases = {
      {"", "cursorParams[0] = 0\n"},
      {"tabletX = 1\n", "tabletX = 1\ncursorParams[0] = 0\n"},
      {"tabletX = 1\r\n# c\r\n", "tabletX = 1\r\n# c\r\ncursorParams[0] = 0\r\n"},
      {"# a\r\n# b\n# c\r\n", "# a\r\n# b\n# c\r\ncursorParams[0] = 0\r\n"},
      {"# a\r\n# b\n", "# a\r\n# b\ncursorParams[0] = 0\n"},
      // A last line without an ending gets one before the appended entries.
      {"tabletX = 1", "tabletX = 1\ncursorParams[0] = 0\n"},
      {"# a\r\n# b", "# a\r\n# b\r\ncursorParams[0] = 0\r\n"},
  };
  for (const Case& c : cases) {
    HandoverBlock block;
    const std::string rendered = HandoverFile::Parse(c.file, block).Render(block);
    EXPECT_EQ(rendered.substr(0, c.expectedStart.size()), c.expectedStart) << c.file;
  }
  HandoverBlock block;
  // A carriage return inside a text would be written as an escape, so one found in the render
  // could only belong to a line ending.
  EXPECT_EQ(HandoverFile::Parse("# only\n", block).Render(block).find("\r"), std::string::npos);
}

TEST(HandoverFile, RefusesBadLinesWithTheirNumberAndReason) {
  struct Case {
    std::string line;
    std::string reason;  // a part of the reason
  };
  const std::string tooLong = "\"" + std::string(256, 'a') + "\"";
  std::string tooLongDecoded = "\"";
  // Each escape takes four characters but decodes to one byte, so this text is 256 bytes long once
  // decoded, one above the limit. The limit counts decoded bytes: 255 bytes written as escapes are
  // accepted in TextsWithEscapesAndHighBytesRoundTrip.
  for (int i = 0; i < 256; ++i) tooLongDecoded += "\\x41";
  tooLongDecoded += "\"";
  // Several cases step just past the end of a table. workTable has rows 0 to 6 and columns 0 to 2,
  // so [7][0] and [0][3] are both refused.
  const std::vector<Case> cases = {
      {"tabletY 5", "missing '='"},
      {"tabletY", "missing '='"},
      {"= 5", "bad name"},
      {" tabletY = 5", "bad name"},
      {"9lives = 5", "bad name"},
      {"tablet-Y = 5", "bad name"},
      {"tabletY =", "missing value"},
      {"tabletY =   ", "missing value"},
      {"cursorParams[01] = 1", "bad index"},
      {"cursorParams[] = 1", "bad index"},
      {"cursorParams[1 = 1", "bad index"},
      {"cursorParams[-1] = 1", "bad index"},
      {"tabletY = 32768", "value out of range for 16-bit field tabletY"},
      {"tabletY = -32769", "value out of range for 16-bit field tabletY"},
      {"tabletY = 99999999999999999999999", "value out of range for 16-bit field tabletY"},
      {"tabletY = 1.5", "bad value for 16-bit field tabletY"},
      {"tabletY = +1", "bad value for 16-bit field tabletY"},
      {"tabletY = 1 2", "bad value for 16-bit field tabletY"},
      {"tabletY = \"1\"", "bad value for 16-bit field tabletY"},
      {"cursorParams[1] = 0x10", "bad value for 16-bit field cursorParams[1]"},
      {"snapX = 1e39", "value out of range for single field snapX"},
      {"snapX = -1e39", "value out of range for single field snapX"},
      {"snapX = 1e-50", "value out of range for single field snapX"},
      {"snapX = inf", "bad value for single field snapX"},
      {"snapX = nan", "bad value for single field snapX"},
      {"snapX = 1,5", "bad value for single field snapX"},
      {"snapX = 1e", "bad value for single field snapX"},
      {"snapX = .", "bad value for single field snapX"},
      {"displayType = C", "bad value for text field displayType"},
      {"displayType = \"C", "unterminated text"},
      {"displayType = \"C\\\"", "unterminated text"},
      {"displayType = \"\\q\"", "bad escape"},
      {"displayType = \"\\x4\"", "bad escape"},
      {"displayType = \"\\xG0\"", "bad escape"},
      {"displayType = \"a\" b", "after the closing quote"},
      {"displayType = \"a\tb\"", "not escaped"},
      {"displayType = \"a\xC9\"", "not escaped"},
      {"displayType = " + tooLong, "longer than 255 bytes for field displayType"},
      {"displayType = " + tooLongDecoded, "longer than 255 bytes for field displayType"},
      {"symbolNames[121][0] = \"x\"", "index outside table symbolNames[121][0]"},
      {"symbolNames[0][1] = \"x\"", "index outside table"},
      {"symbolNumbers[4000000000][0] = 1", "index outside table"},
      {"workTable[7][0] = \"x\"", "index outside table"},
      {"workTable[0][3] = \"x\"", "index outside table"},
      {"cursorParams[5] = 1", "index outside table"},
      {"gridStepTable[22] = 1", "index outside table"},
      {"dbuLines[61] = \"x\"", "index outside table"},
      {"drawingTable[3001][0] = 1", "index outside table"},
      {"drawingTable[0][3] = 1", "index outside table"},
      {"cursorParams[1][0] = 1", "wrong number of indexes for cursorParams"},
      {"workTable[0] = \"x\"", "wrong number of indexes for workTable"},
      {"tabletY[0] = 1", "wrong number of indexes for tabletY"},
      {"symbolNames = \"x\"", "wrong number of indexes for symbolNames"},
      // The siblings' lines are kept, but they must still be lines.
      {"drawingTable[5][1] = 1.5", "bad value for 16-bit field drawingTable[5][1]"},
      {"drawingTable[5][1] = 40000", "value out of range"},
      {"siblingText = \"abc", "unterminated text"},
      {"siblingValue = abc", "bad value for siblingValue"},
      {"siblingValue = 1.5.2", "bad value for siblingValue"},
      {"siblingValue", "missing '='"},
      // Line 2 already gave it.
      {"tabletX = 2", "tabletX given twice (first on line 2)"},
      {"tabletX=1", "given twice"},
  };
  for (const Case& c : cases) {
    HandoverBlock block;
    block.tabletX = 42;
    block.displayType = "unchanged";
    // The bad line stands third, with good entries on both sides, so the number must count the
    // comment line and must not be that of the last line.
    const HandoverFileError error =
        ParseError("# comment\ntabletX = 1\n" + c.line + "\ntabletY = 2\n", block);
    EXPECT_EQ(error.line, 3) << c.line;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos)
        << c.line << "\n  reason: " << error.reason;
    // A refused block leaves the one the caller holds as it was.
    EXPECT_EQ(block.tabletX, 42) << c.line;
    EXPECT_EQ(block.displayType, "unchanged") << c.line;
  }
}

TEST(HandoverFile, AcceptsTheLinesItPromisesToRead) {
  HandoverBlock block;
  // Entries of unknown name are free of the limits on known fields: siblingValue may exceed the
  // range of a single, and siblingText may be longer than 255 bytes. Leading zeros are allowed in
  // a value (007), though not in an index ([01]).
  HandoverFile::Parse(
      "tabletX=-32768\n"
      "tabletY =\t32767 \t\n"
      "   \t\n"
      "#tabletType = 99\n"
      "cursorParams[1] = -0\r\n"
      "cursorParams[2] = 007\n"
      "snapX = -.5e1\n"
      "snapY = 3\n"
      "drawScaleX = 1.4e-45\n"
      "displayType = \"\\xc9\\xC9\"\n"
      "siblingValue = -1.25e+300\n"
      "siblingText = \"" + std::string(300, 'x') + "\"\n"
      "drawingTable[3000][2] = 5\n",
      block);
  EXPECT_EQ(block.tabletX, -32768);
  EXPECT_EQ(block.tabletY, 32767);
  EXPECT_EQ(block.tabletType, 0);
  EXPECT_EQ(block.cursorParams[1], 0);
  EXPECT_EQ(block.cursorParams[2], 7);
  // The text -.5e1 is -0.5 times 10. The digit before the point may be missing, though a point
  // alone is refused.
  EXPECT_EQ(block.snapX, -5.0f);
  EXPECT_EQ(block.snapY, 3.0f);
  // 1.4e-45 rounds to the smallest single above 0 and is accepted, while 1e-50 would round to 0
  // and is refused as out of range.
  EXPECT_EQ(block.drawScaleX, std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(block.displayType, "\xC9\xC9");
  // drawingTable[3000][2] shares only its column with infoSelection, so its 5 must not arrive
  // there.
  EXPECT_EQ(block.infoSelection, 0);
}

TEST(HandoverFile, TextsWithEscapesAndHighBytesRoundTrip) {
  struct Case {
    std::string text;
    std::string written;
  };
  // Control and high bytes are written as \x and two upper-case digits. The text with a zero byte
  // needs its explicit length of 2, as a string made from the bare literal would end at the zero.
  // The plain x after \x00 shows that an escape ends after two digits.
  const std::vector<Case> cases = {
      {"", "\"\""},
      {"plain ~ text!", "\"plain ~ text!\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b\\", "\"a\\\\b\\\\\""},
      {"\x01\x1f\x7f", "\"\\x01\\x1F\\x7F\""},
      {"\x80\xB0\xDB\xFF", "\"\\x80\\xB0\\xDB\\xFF\""},
      {std::string("\0x", 2), "\"\\x00x\""},
      {"line\r\nend", "\"line\\x0D\\x0Aend\""},
      {std::string(255, '\xFF'), ""},  // the longest text; its form is checked by reading it back
  };
  for (const Case& c : cases) {
    HandoverBlock block;
    block.displayType = c.text;
    const std::string rendered = HandoverFile().Render(block);
    if (!c.written.empty()) {
      EXPECT_NE(rendered.find("\ndisplayType = " + c.written + "\n"), std::string::npos)
          << c.written;
    }
    HandoverBlock reread;
    HandoverFile::Parse(rendered, reread);
    EXPECT_EQ(reread.displayType, c.text) << c.written;
  }
}

TEST(HandoverFile, SinglesRoundTripExactly) {
  struct Case {
    float value = 0;
    std::string written;  // empty: only the round trip is checked
  };
  // The written form has just enough digits to give the same single again: 0.1f becomes 0.1, and
  // one third becomes 0.33333334.
  const std::vector<Case> cases = {
      {0.1f, "0.1"},
      {-0.0f, "-0"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {1e10f, "1e+10"},
      {FLT_MAX, "3.4028235e+38"},
      {-FLT_MAX, ""},
      {FLT_MIN, ""},
      {std::numeric_limits<float>::denorm_min(), ""},
      {-123.456f, "-123.456"},
      {std::nextafter(1.0f, 2.0f), ""},
  };
  for (const Case& c : cases) {
    HandoverBlock block;
    block.menuScaleY = c.value;
    const std::string rendered = HandoverFile().Render(block);
    if (!c.written.empty()) {
      EXPECT_NE(rendered.find("\nmenuScaleY = " + c.written + "\n"), std::string::npos)
          << c.written;
    }
    HandoverBlock reread;
    HandoverFile::Parse(rendered, reread);
    // Compares bits, because with == a -0 that came back as 0 would pass.
    EXPECT_EQ(std::bit_cast<uint32_t>(reread.menuScaleY), std::bit_cast<uint32_t>(c.value))
        << c.value;
  }

  // 0 and -0 compare equal, but the sign is a change worth writing.
  HandoverBlock block;
  const HandoverFile file = HandoverFile::Parse("snapX = 0\n", block);
  block.snapX = -0.0f;
  EXPECT_EQ(file.Render(block).substr(0, 11), "snapX = -0\n");
}

// Either value would give a line that Parse refuses: inf is a bad value, and 256 bytes are one
// more than a text may hold. Render throws instead of returning such a text.
TEST(HandoverFile, RefusesToWriteWhatCannotBeReadBack) {
  HandoverBlock notFinite;
  notFinite.drawScaleY = std::numeric_limits<float>::infinity();
  EXPECT_THROW(HandoverFile().Render(notFinite), std::invalid_argument);
  HandoverBlock tooLong;
  tooLong.dbuLines[7] = std::string(256, 'x');
  EXPECT_THROW(HandoverFile().Render(tooLong), std::invalid_argument);
}

TEST(HandoverFile, SaveThenLoadGivesTheBlockAndTheLinesBack) {
  const ScratchDir scratch;
  const std::string path = (scratch.Path() / "XQ.HND").string();
  scratch.WriteFile("XQ.HND", "# from the INFO menu\r\ndrawingTable[0][2] = 3\r\nsiblingValue = 8\r\n");
  HandoverBlock block;
  const HandoverFile file = HandoverFile::Load(path, block);
  EXPECT_EQ(block.infoSelection, 3);
  block.cursorParams[1] = 4;
  file.Save(path, block);

  // Save must put down exactly what Render returns, CRLF endings and the sibling's line included.
  EXPECT_EQ(scratch.ReadFile("XQ.HND"), file.Render(block));
  EXPECT_EQ(FileNamesIn(scratch.Path()), std::vector<std::string>{"XQ.HND"});
  HandoverBlock reread;
  HandoverFile::Load(path, reread);
  EXPECT_EQ(reread, block);
}

TEST(HandoverFile, LoadRefusesAFileItCannotRead) {
  const ScratchDir scratch;
  HandoverBlock block;
  // The second name is the scratch directory itself, which exists but cannot be read as a file.
  for (const std::string name : {"missing", "."}) {
    try {
      HandoverFile::Load((scratch.Path() / name).string(), block);
      ADD_FAILURE() << "loaded " << name;
    } catch (const HandoverFileError& error) {
      // No line is at fault here, so the number is 0; the lines of a text count from 1.
      EXPECT_EQ(error.line, 0);
      EXPECT_FALSE(error.reason.empty());
    }
  }
  // The wording is fixed only for the missing file. A load that succeeds needs no failure here,
  // since the loop above has already reported it.
  try {
    HandoverFile::Load((scratch.Path() / "missing").string(), block);
  } catch (const HandoverFileError& error) {
    EXPECT_EQ(error.reason, std::generic_category().message(ENOENT));
  }
}

// Turns the outcome of a save into a number: 0 when it succeeds, otherwise the code of the
// system_error. Another kind of exception passes through to the caller.
int SaveErrno(const HandoverFile& file, const std::string& path, const HandoverBlock& block) {
  try {
    file.Save(path, block);
  } catch (const std::system_error& error) {
    return error.code().value();
  }
  return 0;
}

TEST(HandoverFile, SaveIntoAMissingDirectoryReportsItsErrno) {
  const ScratchDir scratch;
  HandoverBlock block;
  EXPECT_EQ(SaveErrno(HandoverFile(), (scratch.Path() / "gone" / "XQ.HND").string(), block),
            ENOENT);
}

// The old file stays whole and no temporary is left behind when a save fails.
class FailedSave : public ::testing::Test {
 protected:
  // The changed tabletX makes the text to be saved differ from kOld, so a save that did reach the
  // file would be noticed.
  void SetUp() override {
    scratch_.WriteFile("XQ.HND", kOld);
    file_ = HandoverFile::Parse(kOld, block_);
    block_.tabletX = 5;
  }

  void ExpectOldFileWhole() const {
    EXPECT_EQ(scratch_.ReadFile("XQ.HND"), kOld);
    EXPECT_EQ(FileNamesIn(scratch_.Path()), std::vector<std::string>{"XQ.HND"});
  }

  std::string Path() const { return (scratch_.Path() / "XQ.HND").string(); }

  static constexpr const char* kOld = "tabletX = 1\n";
  ScratchDir scratch_;
  HandoverBlock block_;
  HandoverFile file_;
};

// Takes the owner's write permission from a directory for as long as it lives.
class ReadOnlyDirectory {
 public:
  // Without write permission on the directory no name in it can be made, replaced or removed,
  // whatever the permissions of the files themselves.
  explicit ReadOnlyDirectory(std::filesystem::path directory) : directory_(std::move(directory)) {
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }
  // A copy's destructor would give the permission back while the first object still counted on its
  // absence.
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
  // Adds the permission instead of restoring a saved mode, so the directory is expected to have
  // had it before.
  ~ReadOnlyDirectory() {
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }

 private:
  std::filesystem::path directory_;
};

// The save's errno in a child process that runs as nobody, whom the permissions of root's
// directories bind.
int SaveErrnoAsNobody(const HandoverFile& file, const std::string& path, const HandoverBlock& block) {
  // The child has its own identity and its own copy of the arguments, so giving up root there
  // leaves the parent as it was.
  const pid_t child = fork();
  if (child == 0) {
    constexpr id_t kNobody = 65534;
    // The groups and the group id go first, because after setuid the process lacks the right to
    // change them. Status 255 marks a failure of this step, apart from the errno values the tests
    // expect.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(255);
    // _exit ends the child without running destructors or exit handlers, so nothing the parent
    // still uses is torn down, and the child does not go on with the other tests.
    _exit(SaveErrno(file, path, block));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status; -1 matches no errno, so the test fails.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Permissions do not bind root, as whom CI runs; a read-only mount of the directory binds
// everyone, and where root may not mount, the save is made as nobody.
TEST_F(FailedSave, InADirectoryThatIsNotWritable) {
  if (geteuid() != 0) {
    int error = 0;
    {
      const ReadOnlyDirectory readOnly(scratch_.Path());
      error = SaveErrno(file_, Path(), block_);
    }
    EXPECT_EQ(error, EACCES);
  } else if (test::PrivateMount::Available()) {
    const test::PrivateMount readOnly = test::PrivateMount::ReadOnly(scratch_.Path());
    // The read-only mount is refused with its own code, EROFS, where missing permissions give
    // EACCES.
    EXPECT_EQ(SaveErrno(file_, Path(), block_), EROFS);
  } else {
    EXPECT_EQ(SaveErrnoAsNobody(file_, Path(), block_), EACCES);
  }
  ExpectOldFileWhole();
}

// A file size limit makes the write fail half way, for root as well.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct sigaction ignore {};
    // Passing the limit raises SIGXFSZ, which by default ends the process; when it is ignored, the
    // write fails with EFBIG instead. This comes before the limit is lowered, so no write meets
    // the limit with the default action in force.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    rlimit limit = saved_;
    // Only the soft limit changes. Had the hard one been lowered too, a process without privileges
    // could not raise it again in the destructor.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // Lifts the limit while the signal is still ignored, and only then brings the old action back.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
  }

 private:
  rlimit saved_{};
  struct sigaction savedAction_ {};
};

TEST_F(FailedSave, WhenTheWriteFailsHalfWay) {
  int error = 0;
  {
    // The text to be saved lists the whole block in over 400 lines, so 100 bytes cut it off early.
    // The scope ends before the check, because the limit binds the whole process and could also
    // stop a failure message on its way to a log file.
    const FileSizeLimit limit(100);
    error = SaveErrno(file_, Path(), block_);
  }
  EXPECT_EQ(error, EFBIG);
  ExpectOldFileWhole();
}

}  // namespace
}  // namespace xq
