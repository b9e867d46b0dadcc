/*
 * Runs the symbol picker from a prepared handover block and checks the screen it composes and the
 * block it leaves behind. SymbolBlock fills the block, SymbolRig passes it with the module's
 * function table to the run loop, and the function code in the block leads the loop to the picker.
 * Input is queued in the rig's script before the run starts. A script that ends in a choice or a
 * leave lets the run return a sibling, while an empty one stops the run at the first wait with the
 * screen still in place.
 */
#include "symbols/symbol_information.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/function_table.h"
#include "console/key_input.h"
#include "frame/run_loop.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

// The names and numbers follow from the index, so a test can tell from a row on the screen which
// item it shows. The active symbol is 3, which differs from item 1 where the mark starts, so the
// two cannot be mistaken for each other.
HandoverBlock SymbolBlock(int16_t count = 45) {
  HandoverBlock block = StandInBlock();
  block.functionCode = 13;
  block.symbolCount = count;
  block.activeSymbol = 3;
  // The list starts at index 1. Slot 0 is not filled here; the last test gives it a name and makes
  // it the active symbol.
  for (int i = 1; i <= count; ++i) {
    block.symbolNames[i] = "SYM" + std::to_string(i);
    block.symbolNumbers[i] = static_cast<int16_t>(i * 3);
  }
  block.gridIndex = 0;
  block.gridStepTable[0] = 10;
  block.gridStepTable[11] = 10;
  // With a step of 10 these points snap to 30 and -30. Rounding to the nearest step would give 40
  // and -40, and rounding down would give -40 for Y, so the pair pins truncation toward zero.
  block.pointX = 37;
  block.pointY = -37;
  return block;
}

struct SymbolRig : Rig {
  explicit SymbolRig(HandoverBlock start = SymbolBlock()) : Rig(std::move(start), ModuleFunctions()) {}
  Sibling Run() { return RunModule(m); }
  // Runs until the picker waits, for a look at the composed screen.
  void RunUntilWaiting() { EXPECT_THROW(RunModule(m), ScriptExhausted); }
};

// The 45 symbols fill three columns of 20 rows starting at row 3, so item 41 opens the third
// column and item 45 stands in row 7. The brackets are the mark and sit on item 1, although symbol
// 3 is the active one.
TEST(SymbolInformation, ComposesTitleListStatusAndPromptRows) {
  SymbolRig rig;
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Text(1, 32, 19), "SYMBOL  INFORMATION");
  EXPECT_EQ(rig.At(1, 32).foreground, 14);
  EXPECT_EQ(rig.Text(2, 11, 13), " NAME       #");
  EXPECT_EQ(rig.Text(2, 57, 13), " NAME       #");
  EXPECT_EQ(rig.Text(3, 11, 13), "[SYM1]      3");
  EXPECT_EQ(rig.Text(7, 57, 13), " SYM45    135");
  EXPECT_EQ(rig.Row(24), " Active symbol is SYM3");
  EXPECT_EQ(rig.At(24, 2).foreground, 11);
  // Column 19 is where the name begins after " Active symbol is ", so label and name are checked
  // for their separate colours.
  EXPECT_EQ(rig.At(24, 19).foreground, 14);
  EXPECT_EQ(rig.Row(25), " BUTTON #1 to change active symbol,  BUTTON #2 to return");
  EXPECT_EQ(rig.At(25, 2).foreground, 15);
  const auto begin = rig.driver.CallsTo(rig.block.entryBeginTextScreen);
  const auto end = rig.driver.CallsTo(rig.block.entryEndTextScreen);
  ASSERT_EQ(begin.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(begin[0].args, std::vector<RecordingDriver::Value>{int16_t{1}});
  EXPECT_EQ(end[0].args, std::vector<RecordingDriver::Value>{int16_t{1}});
}

// The block's tabletX and tabletY are where the sibling left the tablet, not motion: the mark
// starts on item 1 whatever they hold, and a tablet type that makes no reading keeps them.
TEST(SymbolInformation, TheMarkStartsOnItemOneWhateverPositionTheBlockBroughtIn) {
  struct Case {
    const char* name;
    int16_t tabletType;
    bool keyFirst;  // an arrow typed ahead, so the first pass reads no tablet
    std::vector<std::string> keys;
    const char* chosen;
  };
  const std::string right = ExtendedKey(kScanRight);
  const Case cases[] = {
      {"no device, a pass without a key first", 2, false, {"x"}, "1"},
      {"no device, an arrow first", 2, true, {right, "x"}, "21"},
      {"values as the reading, a pass without a key first", 4, false, {"x"}, "1"},
      {"values as the reading, an arrow first", 4, true, {right, "x"}, "21"},
      {"a reading tablet, an arrow first", 3, true, {right, "x"}, "21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandoverBlock block = SymbolBlock();
    block.tabletType = c.tabletType;
    block.tabletX = 4000;
    block.tabletY = -2500;
    SymbolRig rig(block);
    // A step without a key lets the first pass find no key waiting, which is the path on which a
    // tablet may be read.
    if (!c.keyFirst) rig.script.Later();
    for (const std::string& key : c.keys) rig.script.Key(key).Later();
    EXPECT_EQ(rig.Run(), Sibling::MainProgram);
    // The entry text holds the number of the chosen item: "1" when the mark has not moved, "21"
    // after one step right, since a column holds 20 items.
    EXPECT_EQ(rig.m.entry.entryText, c.chosen);
    // Type 3 takes real readings, which may replace the position in the block, so the check is
    // limited to the other types.
    if (c.tabletType != 3) {
      EXPECT_EQ(rig.block.tabletX, 4000);
      EXPECT_EQ(rig.block.tabletY, -2500);
    }
  }
}

TEST(SymbolInformation, ChoosingSetsTheActiveSymbolAndReturnsToTheMainProgram) {
  struct Case {
    std::vector<std::string> keys;
    int16_t active;
  };
  const std::string down = ExtendedKey(kScanDown);
  const std::string right = ExtendedKey(kScanRight);
  // Six steps down lead from 1 to 7, two steps right from 1 through 21 to 41, and one right with
  // two down to 23. Both "X" and "x" choose.
  for (const Case& c : {Case{{down, down, down, down, down, down, "X"}, 7}, Case{{right, right, "x"}, 41},
                        Case{{"X"}, 1}, Case{{right, down, down, "x"}, 23}}) {
    SymbolRig rig;
    for (const auto& key : c.keys) rig.script.Key(key);
    EXPECT_EQ(rig.Run(), Sibling::MainProgram);
    EXPECT_EQ(rig.block.activeSymbol, c.active);
    EXPECT_EQ(rig.block.mainResumeCode, 4);
    EXPECT_EQ(rig.block.snapX, 30);
    EXPECT_EQ(rig.block.snapY, -30);
    // An empty script shows that the run consumed the choosing key and did not return before it.
    EXPECT_TRUE(rig.script.Empty());
  }
}

TEST(SymbolInformation, LeavingKeepsTheActiveSymbolAndStillResumesDrawing) {
  for (const char* leave : {" ", "\r"}) {
    SymbolRig rig;
    // The step down puts the mark on item 2 before leaving, so an active symbol that is still 3
    // proves that moving the mark alone stores nothing.
    rig.script.Key(ExtendedKey(kScanDown)).Key(leave);
    EXPECT_EQ(rig.Run(), Sibling::MainProgram);
    EXPECT_EQ(rig.block.activeSymbol, 3);
    EXPECT_EQ(rig.block.mainResumeCode, 4);
    EXPECT_EQ(rig.driver.CallsTo(rig.block.entryResumeDrawing).size(), 1u);
  }
  SymbolRig rig;
  rig.script.Mouse(12, 40, TabletButton::Two);
  EXPECT_EQ(rig.Run(), Sibling::MainProgram);
  EXPECT_EQ(rig.block.activeSymbol, 3);
}

TEST(SymbolInformation, TheMouseMovesTheMarkAndButtonOneChooses) {
  HandoverBlock block = SymbolBlock();
  block.tabletX = TabletXForCell(40);
  block.tabletY = TabletYForCell(12);
  SymbolRig rig(block);
  // The first touch, anywhere, moves nothing; then seven cells right (56 units: the second
  // column) and three rows down.
  rig.script.Mouse(5, 5).Later().Mouse(8, 5 + 7).Later().Mouse(8, 5 + 7, TabletButton::One);
  EXPECT_EQ(rig.Run(), Sibling::MainProgram);
  // Item 1 plus one column of 20 plus three rows gives 24. The press comes at the position already
  // reached, so it chooses without moving the mark again.
  EXPECT_EQ(rig.block.activeSymbol, 24);
}

TEST(SymbolInformation, CountsOutsideTheTablesAreALayerOverflowNotAWildRead) {
  struct Case {
    int16_t count;
    int16_t active;
  };
  // The counts 0, 121 and -5 are refused, and so are the active symbols 121 and -1 beside a good
  // count. An active symbol of 0 is not among them: the last test shows it as a valid entry.
  for (const Case& c : {Case{0, 1}, Case{121, 1}, Case{-5, 1}, Case{45, 121}, Case{45, -1}}) {
    HandoverBlock block = SymbolBlock();
    block.symbolCount = c.count;
    block.activeSymbol = c.active;
    SymbolRig rig(block);
    rig.script.Key("k");
    EXPECT_EQ(rig.Run(), Sibling::MainProgram);
    EXPECT_EQ(rig.pauses.pauses.size(), 1u) << c.count << "/" << c.active;  // one message
    EXPECT_EQ(rig.block.activeSymbol, c.active);
    EXPECT_EQ(rig.block.mainResumeCode, 4);
  }
}

TEST(SymbolInformation, TheActiveSymbolsNameStartsRightAfterItsLabel) {
  // Twenty symbols just fill one column, which moves the heading to column 34 instead of the 11
  // and 57 seen with three columns.
  HandoverBlock block = SymbolBlock(20);
  block.activeSymbol = 0;
  block.symbolNames[0] = "NONE";
  SymbolRig rig(block);
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(24), " Active symbol is NONE");
  EXPECT_EQ(rig.Text(2, 34, 13), " NAME       #");  // one column in the middle
}

}  // namespace
}  // namespace xq::test
