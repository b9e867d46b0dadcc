// Whole journeys through symbol information on the real terminal: the keys, the mouse, leaving,
// a block the screen cannot show, and the terminal given back on every way out.

#include <gtest/gtest.h>
#include <signal.h>

#include "module_dir.h"
#include "pty_session.h"

namespace xq::e2e {
namespace {

using namespace std::chrono_literals;

// Runs the module in a pseudo-terminal on a block written beforehand, drives it with keys, mouse
// reports and signals, and checks the screen, the exit status and the block left behind.
// SymbolBlock makes the block text, ModuleDir holds it for the program, and PtySession carries the
// input and the screen. The order matters: the block is written before the program starts, input
// waits until a known text is shown, and the block is read back only after WaitExit. Cells are
// read by rows and columns from 1, while mouse positions count from 0.
std::string SymbolBlock(int count = 45, int active = 7) {
  std::string lines = "functionCode = 13\nsymbolCount = " + std::to_string(count) +
                      "\nactiveSymbol = " + std::to_string(active) +
                      "\npointX = 1234\npointY = -567\n"
                      "tabletX = 4536\ntabletY = 1400\n";
  // All 45 entries are written whatever count says, so SymbolBlock(121) changes only the number
  // the module reads. Symbol i carries the number 7 * i, so PART45 shows 315.
  for (int i = 1; i <= 45; ++i) {
    lines += "symbolNames[" + std::to_string(i) + "][0] = \"PART" + std::to_string(i) + "\"\n";
    lines += "symbolNumbers[" + std::to_string(i) + "][0] = " + std::to_string(i * 7) + "\n";
  }
  return StandInBlockText(lines);
}

// The newlines on both sides make this a whole-line match: "activeSymbol = 4" is not found in
// "activeSymbol = 43".
bool Has(const std::string& block, const std::string& line) { return block.find("\n" + line + "\n") != std::string::npos; }

// session is declared after dir and so destroyed first: a program still running is killed and
// reaped before its directory object goes.
struct SymbolJourney : testing::Test {
  ModuleDir dir;
  PtySession session;
  // A failed ASSERT here returns only from Start, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  void Start(const std::string& block = SymbolBlock()) {
    dir.WriteBlock(block);
    session.Start({dir.Module()}, dir.WorkDir());
    ASSERT_TRUE(session.WaitForText(25, "BUTTON #2 to return", 10s));
  }
};

// NO_COLOR set asks for no colours: the forms of a terminal without them, the bright texts (the
// title, the names, the mark) in bold. Set but empty, it asks for nothing.
TEST(SymbolColours, NoColourGivesTheFormsOfATerminalWithoutColours) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "NO_COLOR=1" : "NO_COLOR=");
    ModuleDir dir;
    dir.WriteBlock(SymbolBlock());
    PtySession session;
    session.Start({dir.Module()}, dir.WorkDir(), {refused ? "NO_COLOR=1" : "NO_COLOR="});
    ASSERT_TRUE(session.WaitForText(25, "BUTTON #2 to return", 10s));
    const TerminalScreen& screen = session.Terminal();
    // substr counts from 0 and screen columns from 1, so offset 10 is column 11, where the mark's
    // bracket stands.
    EXPECT_EQ(screen.RowText(3).substr(10, 13), "[PART1]     7");
    EXPECT_EQ(screen.Cell(1, 32).bold, refused);
    EXPECT_EQ(screen.Cell(3, 11).bold, refused);
    // A cell counts as coloured when either its foreground or its background is not the default.
    // The comparison below works both ways: no such cell with NO_COLOR=1, at least one with it
    // empty.
    int coloured = 0;
    for (int row = 1; row <= screen.Rows(); ++row) {
      for (int column = 1; column <= screen.Columns(); ++column) {
        const CellExtras extras = screen.Extras(row, column);
        coloured += extras.defaultForeground && extras.defaultBackground ? 0 : 1;
      }
    }
    EXPECT_EQ(coloured == 0, refused) << coloured << " cells in colour";
  }
}

TEST_F(SymbolJourney, ShowsFortyFiveSymbolsInThreeColumnsWithTheMarkOnTheFirst) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(session.RowText(1).substr(31, 19), "SYMBOL  INFORMATION");
  EXPECT_EQ(session.Cell(1, 32).foreground, 14);
  for (int column : {11, 34, 57}) EXPECT_EQ(session.RowText(2).substr(column - 1, 13), " NAME       #");
  EXPECT_EQ(session.RowText(3).substr(10, 13), "[PART1]     7");
  // A column holds 20 symbols from row 3 down, so PART45 is the fifth of the third column: row 3 +
  // 4 = 7.
  EXPECT_EQ(session.RowText(7).substr(56, 13), " PART45   315");
  EXPECT_EQ(session.RowText(24).substr(0, 23), " Active symbol is PART7");
  EXPECT_EQ(session.Cell(24, 19).foreground, 14);
  EXPECT_EQ(session.Cell(3, 11).foreground, 14);  // the mark
  EXPECT_FALSE(session.CursorVisible());
  session.Key(NamedKey::Escape);
  session.Key(NamedKey::Enter);
  EXPECT_EQ(session.WaitExit(10s), 10);
}

TEST_F(SymbolJourney, ArrowsMoveTheMarkAndXChooses) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Two rows down and two columns of 20 to the right lead from symbol 1 to 1 + 2 + 40 = 43, in row
  // 5.
  session.Key(NamedKey::Down, 2);
  session.Key(NamedKey::Right, 2);
  ASSERT_TRUE(session.WaitForText(5, "[PART43]", 5s));
  EXPECT_EQ(session.RowText(3).substr(10, 7), " PART1 ");  // the old mark is gone
  session.Send("x");
  EXPECT_EQ(session.WaitExit(10s), 10);
  const std::string block = dir.Block();
  EXPECT_TRUE(Has(block, "activeSymbol = 43"));
  // The block's point 1234, -567 comes back in tens cut towards zero; rounding to the nearest ten
  // would give -570 for Y.
  EXPECT_TRUE(Has(block, "snapX = 1230"));
  EXPECT_TRUE(Has(block, "snapY = -560"));
  EXPECT_TRUE(Has(block, "mainResumeCode = 4"));
  EXPECT_TRUE(session.InputModesCooked());
}

TEST_F(SymbolJourney, TheMouseMovesTheMarkAndTheLeftButtonChooses) {
  ASSERT_NO_FATAL_FAILURE(Start());
  session.MouseMove(9, 9);  // the first touch moves nothing
  // The pause lets the first report be taken by itself, so that the next move is measured from it.
  ASSERT_TRUE(session.WaitForQuiet(200ms, 5s));
  EXPECT_EQ(session.RowText(3).substr(10, 7), "[PART1]");
  // Seven cells right is the second column (8 units a cell, 50 a column); a cell down is a row.
  session.MouseMove(9 + 3, 9 + 7);
  // Three rows down and one column right of symbol 1 is 1 + 3 + 20 = 24, in row 3 + 3 = 6.
  ASSERT_TRUE(session.WaitForText(6, "[PART24]", 5s));
  session.MouseMove(9 + 4, 9 + 7);
  ASSERT_TRUE(session.WaitForText(7, "[PART25]", 5s));
  EXPECT_EQ(session.RowText(6).find('['), std::string::npos);  // no mark left behind
  // The click is on the cell the mouse already rests on, so it chooses without moving the mark.
  session.MouseClick(9 + 4, 9 + 7, MouseButton::Left);
  EXPECT_EQ(session.WaitExit(10s), 10);
  EXPECT_TRUE(Has(dir.Block(), "activeSymbol = 25"));
}

TEST(SymbolJourneys, TheMouseIsAnAbsoluteTabletTheSameCellGivesTheSameCountsInEveryRun) {
  // Runs the sibling left at different places; the mouse rests on a cell, Enter leaves, and the
  // final tablet read reports where the mouse is.
  struct Run {
    const char* leftAt;
    int row0, column0;
  };
  std::vector<std::pair<int, int>> counts;
  for (const Run& run : {Run{"tabletX = 100\ntabletY = 2000\n", 9, 9}, Run{"tabletX = 8000\ntabletY = 50\n", 9, 9},
                         Run{"tabletX = 4536\ntabletY = 1400\n", 10, 10}}) {
    ModuleDir dir;
    PtySession session;
    std::string block = SymbolBlock();
    // The 30 is the length of both lines with their newlines. The text must stand in the block
    // exactly so: if find misses it, replace throws.
    block.replace(block.find("tabletX = 4536\ntabletY = 1400\n"), 30, run.leftAt);
    dir.WriteBlock(block + "scalingDeclined = 1\n");
    session.Start({dir.Module()}, dir.WorkDir());
    ASSERT_TRUE(session.WaitForText(25, "BUTTON #2 to return", 10s));
    session.MouseMove(run.row0, run.column0);
    ASSERT_TRUE(session.WaitForQuiet(200ms, 5s));
    EXPECT_EQ(session.RowText(3).substr(10, 7), "[PART1]") << "the first report moves no mark";
    session.Key(NamedKey::Enter);
    EXPECT_EQ(session.WaitExit(10s), 10);
    const std::string left = dir.Block();
    // The 11 skips the newline and "tabletX = "; stoi then stops at the end of the line.
    counts.emplace_back(std::stoi(left.substr(left.find("\ntabletX = ") + 11)),
                        std::stoi(left.substr(left.find("\ntabletY = ") + 11)));
  }
  // A cell is 112 counts wide and reports its middle. Y counts up from the bottom row, so row 9
  // gives 24 - 9 = 15, and the cell is at 1064, 1736.
  EXPECT_EQ(counts[0], (std::pair{9 * 112 + 56, 15 * 112 + 56}));
  EXPECT_EQ(counts[1], counts[0]);
  EXPECT_EQ(counts[2], (std::pair{counts[0].first + 112, counts[0].second - 112}));
}

TEST_F(SymbolJourney, TheRightButtonLeavesWithTheActiveSymbolUnchanged) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The mark now stands off the first symbol, yet activeSymbol must still be 7 afterwards.
  session.Key(NamedKey::Down);
  session.MouseClick(20, 20, MouseButton::Right);
  EXPECT_EQ(session.WaitExit(10s), 10);
  const std::string block = dir.Block();
  EXPECT_TRUE(Has(block, "activeSymbol = 7"));
  EXPECT_TRUE(Has(block, "mainResumeCode = 4"));
  EXPECT_TRUE(Has(block, "snapX = 1230"));
}

TEST_F(SymbolJourney, ASymbolCountOutsideTheTableIsALayerOverflowAndStillHandsBack) {
  dir.AddRecordingSibling("XQ3.EXE");
  // The fixture's Start is not used because it waits for the return prompt, and this count brings
  // up the error instead.
  dir.WriteBlock(SymbolBlock(121));
  session.Start({dir.Module()}, dir.WorkDir());
  ASSERT_TRUE(session.WaitForText(24, "LAYER OVERFLOW", 10s));
  ASSERT_TRUE(session.WaitForText(25, "DOS Error # 9     Hit any key", 5s));
  EXPECT_EQ(session.Cell(24, 1).foreground, 12);
  session.Send("k");
  // With XQ3.EXE there to be started the run ends in 0; journeys that leave without a sibling end
  // in 10.
  EXPECT_EQ(session.WaitExit(10s), 0);
  EXPECT_EQ(dir.StartedSibling(), "started XQ3.EXE\n");
  EXPECT_TRUE(Has(dir.Block(), "mainResumeCode = 4"));
}

// A button held down while the error waits for its key is still down at the final read.
TEST_F(SymbolJourney, AButtonStillHeldAtTheEndReadsAsPressedWhereTheMouseIs) {
  dir.WriteBlock(SymbolBlock(121) + "scalingDeclined = 1\n");
  session.Start({dir.Module()}, dir.WorkDir());
  ASSERT_TRUE(session.WaitForText(25, "DOS Error # 9     Hit any key", 10s));
  session.MouseMove(9, 9);
  session.MousePress(10, 12, MouseButton::Left);
  ASSERT_TRUE(session.WaitForQuiet(100ms, 5s));
  session.Send("k");
  EXPECT_EQ(session.WaitExit(10s), 10);
  const std::string block = dir.Block();
  EXPECT_TRUE(Has(block, "buttonStatus = 1")) << block;
  // Column 12 gives 12 * 112 + 56 = 1400, which tells the press's cell from the earlier move to
  // column 9 (1064) and from the block's own 4536.
  EXPECT_TRUE(Has(block, "tabletX = " + std::to_string(12 * 112 + 56))) << block;
}

TEST_F(SymbolJourney, ATerminatingSignalGivesTheTerminalBackAndWritesNothing) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    // Each signal ends its program, so every round has its own directory and session in place of
    // the fixture's.
    ModuleDir run;
    PtySession s;
    const std::string block = SymbolBlock();
    run.WriteBlock(block);
    s.Start({run.Module()}, run.WorkDir());
    ASSERT_TRUE(s.WaitForText(25, "BUTTON #2 to return", 10s));
    s.Resize(20, 60);  // too small: the module shows its message while it waits
    ASSERT_TRUE(s.WaitForTextAnywhere("80 x 25", 5s));
    s.Kill(signal);
    // SIGTERM, for example, is 15 and gives 143.
    EXPECT_EQ(s.WaitExit(10s), 128 + signal);
    EXPECT_TRUE(s.InputModesCooked()) << signal;
    const std::string& said = s.Transcript();
    EXPECT_NE(said.rfind("\x1b[?25h"), std::string::npos) << "cursor shown again";
    EXPECT_NE(said.rfind("\x1b[?1049l"), std::string::npos) << "normal screen again";
    // The whole text is compared, so even a single changed entry would fail.
    EXPECT_EQ(run.Block(), block);
  }
}

}  // namespace
}  // namespace xq::e2e
