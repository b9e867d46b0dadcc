/*
 * Checks the two ways a run leaves the module, ReturnToMainProgram and ReturnToInfoMenu, by what
 * they leave in the handover block and which driver calls they make. The narrow tests fill entries
 * of a Rig's block, call a path directly and read the same block back. The wider ones go through
 * RunModule with scripted keys and mouse reports, so that error messages, waits for a key and the
 * choice of sibling take part. There the script and the failing driver entries must be in place
 * first, since RunModule goes through to the sibling in one call.
 */
#include "frame/return_paths.h"

#include <gtest/gtest.h>

#include <set>

#include "app/function_table.h"
#include "frame/run_loop.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

// One value and one step, used for both axes. The quotient is cut toward zero before it is
// multiplied back: 137 / 25 gives 5 and so 125, -137 gives -125, and -1 with step 10 gives 0.
struct SnapCase {
  int16_t point;
  int16_t step;
  float snapped;
};

class GridSnapTest : public testing::TestWithParam<SnapCase> {};

TEST_P(GridSnapTest, TruncatesTowardZeroToAMultipleOfTheStep) {
  const SnapCase& c = GetParam();
  Rig rig;
  rig.block.gridIndex = 4;
  rig.block.gridStepTable[4] = c.step;       // X
  rig.block.gridStepTable[11 + 4] = c.step;  // Y
  rig.block.pointX = c.point;
  rig.block.pointY = c.point;
  ReturnToMainProgram(rig.m);
  EXPECT_EQ(rig.block.snapX, c.snapped);
  EXPECT_EQ(rig.block.snapY, c.snapped);
}

// The sign of the step cancels out: 137 / -25 is -5, and -5 times -25 is 125 again. For -32768
// with step -1 the quotient is 32768, one more than int16_t holds, so the arithmetic has to be
// wider than the entries.
INSTANTIATE_TEST_SUITE_P(Table, GridSnapTest,
                         testing::Values(SnapCase{137, 25, 125}, SnapCase{-137, 25, -125}, SnapCase{-1, 10, 0},
                                         SnapCase{30, 10, 30}, SnapCase{137, -25, 125}, SnapCase{-32768, -1, -32768},
                                         SnapCase{32767, 1000, 32000}));

TEST(ReturnToMainProgram, UsesTheStepsOfEachAxisAtTheGridIndex) {
  Rig rig;
  // The Y step lies eleven places after the X step, at 21 for index 10. Unequal steps and points
  // make mixed-up axes visible: 50 / 7 gives 7 and so 49, 250 / 100 gives 2 and so 200.
  rig.block.gridIndex = 10;
  rig.block.gridStepTable[10] = 7;
  rig.block.gridStepTable[21] = 100;
  rig.block.pointX = 50;
  rig.block.pointY = 250;
  ReturnToMainProgram(rig.m);
  EXPECT_EQ(rig.block.snapX, 49);
  EXPECT_EQ(rig.block.snapY, 200);
}

TEST(ReturnToMainProgram, CallsTheDriverInOrderAndSetsTheResumeCode) {
  Rig rig;
  rig.block.resumeArgA = 11;
  rig.block.sampleLimit = 22;
  rig.block.resumeArgB = 33;
  rig.block.buttonStatus = 2;
  rig.block.scalingDeclined = 0;
  rig.m.text.lineRow = 9;
  EXPECT_EQ(ReturnToMainProgram(rig.m).run, nullptr);
  const std::vector<RecordingDriver::Recorded> expected{
      DriverCall(kEntryClearScreen, {}),
      DriverCall(rig.block.entryResumeDrawing, {int16_t{2}, int16_t{11}, int16_t{0}, int16_t{0}, int16_t{22},
                                                int16_t{33}, int16_t{0}})};
  EXPECT_EQ(rig.driver.calls, expected);
  EXPECT_EQ(rig.block.buttonStatus, 0);
  EXPECT_EQ(rig.block.mainResumeCode, 4);
  EXPECT_EQ(rig.m.text.lineRow, 1);
  EXPECT_EQ(rig.m.frame.handBack, Sibling::MainProgram);
}

struct FinalReadCase {
  int16_t scalingDeclined;
  int16_t tabletType;
  bool read;
};

class FinalReadTest : public testing::TestWithParam<FinalReadCase> {};

TEST_P(FinalReadTest, ReadsTheTabletOnlyWhenScalingWasDeclinedOnAReadingTablet) {
  const FinalReadCase& c = GetParam();
  for (Step (*path)(Module&) : {ReturnToMainProgram, ReturnToInfoMenu}) {
    Rig rig;
    rig.block.scalingDeclined = c.scalingDeclined;
    rig.block.tabletType = c.tabletType;
    rig.block.tabletX = 3;  // motion units of the last poll
    rig.block.buttonStatus = 1;
    rig.script.Mouse(25, 1, TabletButton::Two);
    path(rig.m);
    EXPECT_EQ(rig.driver.CallsTo(rig.block.entryReadTablet).size(), c.read ? 1u : 0u);
    if (c.read) {
      EXPECT_EQ(rig.block.tabletX, TabletXForCell(0));  // a raw reading again
      // The button comes from the scripted report, and the reset to 0 on the way to the main
      // program must not overwrite it.
      EXPECT_EQ(rig.block.buttonStatus, 2);
    } else {
      EXPECT_EQ(rig.block.tabletX, 3);
      // Without a read the paths differ: the way to the main program clears the button, the way to
      // the INFO menu leaves the 1 set above.
      EXPECT_EQ(rig.block.buttonStatus, path == ReturnToMainProgram ? 0 : 1);
    }
  }
}

// Type 4 lies between types that are read but is not read itself, so a plain range test on the
// type would fail here.
INSTANTIATE_TEST_SUITE_P(Table, FinalReadTest,
                         testing::Values(FinalReadCase{1, 3, true}, FinalReadCase{1, 5, true}, FinalReadCase{1, 6, true},
                                         FinalReadCase{1, 7, true}, FinalReadCase{1, 4, false},
                                         FinalReadCase{1, 2, false}, FinalReadCase{1, 0, false},
                                         FinalReadCase{0, 3, false}, FinalReadCase{0, 7, false}));

TEST(ReturnToMainProgram, TheFinalReadGivesTheNewestReportsButton) {
  struct Report {
    int row, column;
    TabletButton pressed, held;
  };
  const struct {
    const char* what;
    std::vector<Report> reports;
    int16_t buttonStatus;
    int column;
  } cases[] = {
      {"a click, then a move: the press nobody read is over",
       {{5, 5, TabletButton::One, TabletButton::One}, {5, 5, TabletButton::None, TabletButton::None},
        {6, 7, TabletButton::None, TabletButton::None}},
       0, 7},
      {"a move, then a press still held",
       {{4, 4, TabletButton::None, TabletButton::None}, {5, 5, TabletButton::One, TabletButton::One}},
       1, 5},
      {"a press, then a drag with the button held",
       {{5, 5, TabletButton::One, TabletButton::One}, {6, 7, TabletButton::None, TabletButton::One}},
       1, 7},
  };
  // Too many symbols: the error waits for a key. The reports come while it waits, then the key,
  // in separate reads and all in one.
  for (const auto& c : cases) {
    // Later() puts what follows into a separate read. The outcome must not depend on how the
    // reports were split up, so each case runs both ways.
    for (bool together : {false, true}) {
      HandoverBlock block = StandInBlock();
      block.functionCode = 13;
      block.symbolCount = 500;
      block.scalingDeclined = 1;
      Rig rig(block, ModuleFunctions());
      for (const Report& report : c.reports) {
        if (!together) rig.script.Later();
        rig.script.Mouse(report.row, report.column, report.pressed, report.held);
      }
      if (!together) rig.script.Later();
      rig.script.Key("k");
      EXPECT_EQ(RunModule(rig.m), Sibling::MainProgram);
      EXPECT_EQ(rig.block.buttonStatus, c.buttonStatus) << c.what << (together ? ", in one read" : "");
      EXPECT_EQ(rig.block.tabletX, TabletXForCell(c.column - 1)) << c.what << (together ? ", in one read" : "");
    }
  }
}

// Each driver entry a return path calls made to fail, alone, together and with grid steps of 0:
// every step that fails is shown once and then left out, so the run reaches its sibling after
// one key a message.
TEST(ReturnPaths, AStepThatFailedOnceIsLeftOutWhenThePathRunsAgain) {
  struct Case {
    const char* name;
    bool toMainProgram;
    std::set<int16_t> failing;
    bool zeroGrid;
    // ClearScreen counts twice on the way to the main program, and zero steps count twice, once
    // for each axis; all three entries with zero steps thus make 2 + 1 + 1 + 2 = 6. The way to the
    // INFO menu neither snaps nor resumes drawing and clears the screen at start-up alone, which
    // leaves 2.
    int messages;
  };
  const int16_t clear = kEntryClearScreen;
  const int16_t resume = StandInEntries::kResumeDrawing;
  const int16_t read = StandInEntries::kReadTablet;
  const Case cases[] = {
      {"nothing fails", true, {}, false, 0},
      {"ResumeDrawing", true, {resume}, false, 1},
      {"the final ReadTablet", true, {read}, false, 1},
      {"ClearScreen, at start-up and on the way back", true, {clear}, false, 2},
      {"all three", true, {clear, resume, read}, false, 4},
      {"grid steps of 0", true, {}, true, 2},
      {"ResumeDrawing and grid steps of 0", true, {resume}, true, 3},
      {"the final ReadTablet and grid steps of 0", true, {read}, true, 3},
      {"all three and grid steps of 0", true, {clear, resume, read}, true, 6},
      {"to the INFO menu: the final ReadTablet", false, {read}, false, 1},
      {"to the INFO menu: ClearScreen at start-up", false, {clear}, false, 1},
      {"to the INFO menu: all three and grid steps of 0", false, {clear, resume, read}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandoverBlock block = StandInBlock();
    block.functionCode = c.toMainProgram ? 13 : 0;
    block.infoSelection = 2;  // tablet scaling, not built here: straight to the way back
    block.scalingDeclined = 1;
    block.pointX = 57;
    block.gridIndex = 3;
    if (c.zeroGrid) block.gridStepTable.fill(0);
    Rig rig(block);
    rig.driver.failing = c.failing;
    // Exactly as many keys as messages expected: the pause count and the empty script afterwards
    // then catch a message shown again as well as one left out.
    for (int key = 0; key < c.messages; ++key) rig.script.Key("k");
    Sibling sibling{};
    ASSERT_NO_THROW(sibling = RunModule(rig.m)) << "trapped";
    EXPECT_EQ(sibling, c.toMainProgram ? Sibling::MainProgram : Sibling::InfoMenu);
    EXPECT_EQ(rig.pauses.pauses.size(), static_cast<size_t>(c.messages));
    EXPECT_TRUE(rig.script.Empty());
    if (c.toMainProgram) {
      EXPECT_EQ(rig.block.mainResumeCode, 4);  // the block is written as the return leaves it
      // 57 is pointX itself, expected with zero steps too, so a snap that was left out has to pass
      // the point on unrounded.
      EXPECT_EQ(rig.block.snapX, 57);
    }
  }
}

// Blocks whose entries the driver does not serve: each message is shown once, then the run
// reaches its sibling.
TEST(ReturnPaths, BlocksWithEntriesTheDriverDoesNotServeStillReachTheSibling) {
  HandoverBlock twoLines;  // "functionCode = 13" and "symbolCount = 1", nothing else
  twoLines.functionCode = 13;
  twoLines.symbolCount = 1;
  HandoverBlock noReadTablet = StandInBlock();
  noReadTablet.infoSelection = 2;
  noReadTablet.entryReadTablet = 0;
  noReadTablet.scalingDeclined = 1;
  HandoverBlock noResume = StandInBlock();
  noResume.functionCode = 13;
  noResume.entryResumeDrawing = 99;
  struct Case {
    const char* name;
    HandoverBlock block;
    FunctionSteps functions;
    int messages;
    Sibling sibling;
  };
  const Case cases[] = {
      {"two lines: 25 in the screen, 11 twice in the snap, 25 in ResumeDrawing", twoLines, ModuleFunctions(), 4,
       Sibling::MainProgram},
      {"ReadTablet 0 on the way to the INFO menu", noReadTablet, {}, 1, Sibling::InfoMenu},
      {"ResumeDrawing 99 on the way to the main program", noResume, {}, 1, Sibling::MainProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.block, c.functions);
    for (int key = 0; key < c.messages; ++key) rig.script.Key("k");
    EXPECT_EQ(RunModule(rig.m), c.sibling);
    EXPECT_EQ(rig.pauses.pauses.size(), static_cast<size_t>(c.messages));
    EXPECT_TRUE(rig.script.Empty());
  }
}

// The count reads as 3 despite its leading blank, so rows 1 to 3 are looked at and row 4 keeps its
// sign. A cell becomes a single blank only if a lone # is left once the blanks around it are
// ignored. Column 0 is not touched.
TEST(ReturnToInfoMenu, ClearsTheNumberSignsOfTheCountedRowsOnly) {
  Rig rig;
  WorkTable& table = rig.block.workTable;
  table[0][2] = " 3";
  table[1][2] = "#";
  table[2][2] = " # ";
  table[3][2] = "##";
  table[4][2] = "#";
  table[1][0] = "#";
  ReturnToInfoMenu(rig.m);
  EXPECT_EQ(table[1][2], " ");
  EXPECT_EQ(table[2][2], " ");
  EXPECT_EQ(table[3][2], "##");
  EXPECT_EQ(table[4][2], "#");
  EXPECT_EQ(table[1][0], "#");
  EXPECT_EQ(rig.m.frame.handBack, Sibling::InfoMenu);
}

TEST(ReturnToInfoMenu, CountsAreRoundedAndNeverReachPastRowSix) {
  struct Case {
    const char* count;
    int clearedRows;
  };
  // An empty, unreadable or negative count gives 0, and 1E9 gives 1, so the exponent is not
  // applied. 99999 lies beyond int16_t and must be held to 6 rather than wrap to a negative
  // number.
  for (const Case& c : {Case{"2.6", 3}, Case{"", 0}, Case{"-4", 0}, Case{"1E9", 1}, Case{"99999", 6},
                        Case{"  6", 6}, Case{"x3", 0}}) {
    Rig rig;
    rig.block.workTable[0][2] = c.count;
    for (int row = 1; row <= 6; ++row) rig.block.workTable[row][2] = "#";
    ReturnToInfoMenu(rig.m);
    for (int row = 1; row <= 6; ++row) {
      EXPECT_EQ(rig.block.workTable[row][2], row <= c.clearedRows ? " " : "#") << c.count << " row " << row;
    }
  }
}

TEST(ReturnToInfoMenu, EmptyAndBlankEntriesAreLeftExactlyAsTheyWere) {
  Rig rig;
  rig.block.workTable[0][2] = "3";
  rig.block.workTable[1][2] = "";
  rig.block.workTable[2][2] = "   ";
  rig.block.workTable[3][2] = "# x";
  ReturnToInfoMenu(rig.m);
  EXPECT_EQ(rig.block.workTable[1][2], "");
  EXPECT_EQ(rig.block.workTable[2][2], "   ");
  EXPECT_EQ(rig.block.workTable[3][2], "# x");
}

}  // namespace
}  // namespace xq::test
