/*
 * Checks what happens before a function runs. StartUp binds the driver, resets the screen and
 * takes the tablet settings from the handover block; RunModule then starts the function that the
 * function code and the INFO selection ask for, or goes straight back. Marker functions that write
 * a word into workText show which one was started.
 */
#include "frame/startup.h"

#include <gtest/gtest.h>

#include "frame/run_loop.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

// Like the other markers, returns an empty step, so the run ends here without passing through a
// return path.
Step MarkSymbols(Module& m) {
  m.text.workText = "symbols";
  return Step{};
}
Step MarkUnits(Module& m) {
  m.text.workText = "units";
  return Step{};
}
Step MarkScaling(Module& m) {
  m.text.workText = "scaling";
  return Step{};
}
Step MarkCursor(Module& m) {
  m.text.workText = "cursor";
  return Step{};
}

// The order of the slots is fixed: symbols, units, scaling, cursor, then the step that leaves
// units after an error. That last one stays empty, as no marker fails.
const FunctionSteps kMarkingFunctions{Step{MarkSymbols}, Step{MarkUnits}, Step{MarkScaling}, Step{MarkCursor}, {}};

struct DispatchCase {
  int16_t functionCode;
  int16_t infoSelection;
  const char* started;  // empty: none, straight back
  Sibling sibling;
  RunFunction recorded;
};

class DispatchTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, StartsTheRequestedFunctionOrReturnsAtOnce) {
  const DispatchCase& c = GetParam();
  HandoverBlock block = StandInBlock();
  block.functionCode = c.functionCode;
  block.infoSelection = c.infoSelection;
  Rig rig(block, kMarkingFunctions);
  RunModule(rig.m);
  EXPECT_EQ(rig.m.text.workText, c.started);
  // A marker ends the run before a return path has set handBack, so the sibling can be checked
  // only when no function was started.
  if (*c.started == '\0') {
    EXPECT_EQ(rig.m.frame.handBack, c.sibling);
  }
  // Selection 1 alone isn't enough: with function code 13 the symbol function runs and the mode
  // stays 0.
  EXPECT_EQ(rig.m.frame.dbuSelectMode, c.infoSelection == 1 && c.functionCode != 13 ? 1 : 0);
  EXPECT_EQ(rig.m.frame.running.function, c.recorded);
}

// Code 13 wins over the selection, as the second row shows. Other codes such as 12 and 14 have no
// effect, and the selections 0, 4 and -1 start nothing and go to the INFO menu.
INSTANTIATE_TEST_SUITE_P(Table, DispatchTest,
                         testing::Values(
                             DispatchCase{13, 0, "symbols", Sibling::MainProgram, RunFunction::SymbolInformation},
                             DispatchCase{13, 1, "symbols", Sibling::MainProgram, RunFunction::SymbolInformation},
                             DispatchCase{0, 1, "units", Sibling::InfoMenu, RunFunction::DatabaseUnits},
                             DispatchCase{12, 2, "scaling", Sibling::InfoMenu, RunFunction::TabletScaling},
                             DispatchCase{0, 3, "cursor", Sibling::InfoMenu, RunFunction::CursorSettings},
                             DispatchCase{0, 0, "", Sibling::InfoMenu, RunFunction::None},
                             DispatchCase{0, 4, "", Sibling::InfoMenu, RunFunction::None},
                             DispatchCase{14, -1, "", Sibling::InfoMenu, RunFunction::None}));

TEST(StartUp, FunctionsNotBuiltGoStraightToTheirReturnPath) {
  HandoverBlock block = StandInBlock();
  block.functionCode = 13;
  // Without functions the rig has empty slots, and no key is scripted: going back must not bring
  // up a message.
  Rig symbols(block);
  EXPECT_EQ(RunModule(symbols.m), Sibling::MainProgram);
  block.functionCode = 0;
  block.infoSelection = 3;
  Rig cursor(block);
  EXPECT_EQ(RunModule(cursor.m), Sibling::InfoMenu);
}

TEST(StartUp, TabletTuningAndAnchorsComeFromTheBlock) {
  for (int16_t type = 0; type <= 7; ++type) {
    HandoverBlock block = StandInBlock();
    block.tabletType = type;
    block.tabletX = 1234;
    block.tabletY = -77;
    Rig rig(block);
    StartUp(rig.m);
    // Type 7 differs from the others in both values: it has no poll pause and half the divisor.
    EXPECT_EQ(rig.m.frame.pollPauseCount, type == 7 ? 0 : 3500) << "type " << type;
    EXPECT_EQ(rig.m.frame.tabletDivisor, type == 7 ? 7 : 14) << "type " << type;
    // The mouse standing in for the tablet: one cell of travel is 8 motion units for every type.
    EXPECT_EQ(rig.script.countsPerCell(), type == 7 ? 56 : 112) << "type " << type;
    EXPECT_EQ(rig.m.frame.anchorX, 1234);
    EXPECT_EQ(rig.m.frame.anchorY, -77);
    EXPECT_EQ(rig.m.frame.firstNumericField, 1);
    EXPECT_EQ(rig.m.frame.dbuTableChanged, 0);
  }
}

TEST(StartUp, BindsTheDriverAndResetsTheScreen) {
  HandoverBlock block = StandInBlock();
  // A segment above 32767 is negative in int16_t: -24576 has the same 16 bits as 40960, or hex
  // A000. It must reach the driver unchanged.
  block.driverSegment = -24576;
  Rig rig(block);
  // Leaves text, a moved cursor and line positions other than 1 behind, so that the checks below
  // can tell a reset from a state that was never changed.
  rig.console.Locate(10, 10);
  rig.console.Print("left over");
  rig.m.text.lineRow = 5;
  rig.m.text.lineColumn = 9;
  StartUp(rig.m);
  EXPECT_EQ(rig.driver.boundSegments, std::vector<int16_t>{-24576});
  // Fatal, since the next lines index the first two calls. Their order counts: the screen is
  // cleared before the text console is selected. Further calls may follow.
  ASSERT_GE(rig.driver.calls.size(), 2u);
  EXPECT_EQ(rig.driver.calls[0], DriverCall(kEntryClearScreen, {}));
  EXPECT_EQ(rig.driver.calls[1], DriverCall(kEntrySelectTextConsole, {int16_t{0}, int16_t{3}, int16_t{0}, int16_t{0}}));
  EXPECT_EQ(rig.Row(10), "");
  EXPECT_EQ(rig.console.Row(), 1);
  EXPECT_EQ(rig.console.Column(), 1);
  EXPECT_FALSE(rig.console.CursorVisible());
  EXPECT_EQ(rig.m.text.lineRow, 1);
  EXPECT_EQ(rig.m.text.lineColumn, 1);
}

}  // namespace
}  // namespace xq::test
