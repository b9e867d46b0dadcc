/*
 * Checks how a failure becomes a message and then a way back. HandleError turns an error number
 * into a text on row 24 and a prompt on row 25, waits for a key and returns the step that leaves
 * the running function. RunModule brings exceptions thrown by a function to the same handler and
 * carries on with the returned step. The rig supplies the console, scripted keys and recorded
 * pauses, so each test must script its keys before the call that waits for them.
 */
#include "frame/error_handler.h"

#include <gtest/gtest.h>

#include "frame/return_paths.h"
#include "frame/run_loop.h"
#include "frame/startup.h"
#include "module/module_error.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

// Expected screen for one error number. promptRow ends in a blank because the echoed key is
// appended right behind it.
struct MessageCase {
  int16_t number;
  bool dbuFileOpening;
  const char* statusRow;
  const char* promptRow;
};

class ErrorMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ErrorMessageTest, ShowsNameAndNumberInLightRedAndWaitsForAKey) {
  const MessageCase& c = GetParam();
  Rig rig;
  rig.m.frame.dbuFileOpening = c.dbuFileOpening ? 1 : 0;
  rig.console.Locate(24, 1);
  // Fills the whole row so that the test sees how far the handler blanks it: columns 1 to 79 are
  // overwritten and the z in column 80 stays. SYNTAX ERROR has 12 characters, so 67 blanks follow
  // it.
  rig.console.Print(std::string(80, 'z'));
  rig.script.Key("q");
  HandleError(rig.m, c.number);
  EXPECT_EQ(rig.Row(24), std::string(c.statusRow) + std::string(79 - std::string(c.statusRow).size(), ' ') + "z");
  EXPECT_EQ(rig.Row(25), std::string(c.promptRow) + "q");
  EXPECT_EQ(rig.At(25, 1).foreground, 12);
  EXPECT_EQ(rig.At(25, 1).background, 0);
  EXPECT_EQ(rig.At(24, 1).foreground, 12);
  // One message makes exactly one pause, which is why the run loop tests can count messages by
  // counting pauses.
  EXPECT_EQ(rig.pauses.pauses, std::vector<long>{120004});
  EXPECT_EQ(rig.m.frame.dbuFileOpening, 0);
  EXPECT_TRUE(rig.script.Empty());
}

// Error 53 stands here twice, as the opening flag changes its text. Error 5 has no text of its
// own: row 24 is blanked and the prompt still shows the number.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorMessageTest,
    testing::Values(MessageCase{2, false, "SYNTAX ERROR", "DOS Error # 2     Hit any key "},
                    MessageCase{6, false, "OUT OF BOUNDS", "DOS Error # 6     Hit any key "},
                    MessageCase{7, false, "MEMORY OVERFLOW", "DOS Error # 7     Hit any key "},
                    MessageCase{9, false, "LAYER OVERFLOW", "DOS Error # 9     Hit any key "},
                    MessageCase{11, false, "DIVISION BY ZERO", "DOS Error # 11     Hit any key "},
                    MessageCase{25, false, "INTERFACE FAULT", "DOS Error # 25     Hit any key "},
                    MessageCase{27, false, "PRINTER NOT READY", "DOS Error # 27     Hit any key "},
                    MessageCase{52, false, "BAD FILE NAME", "DOS Error # 52     Hit any key "},
                    MessageCase{53, false, "FILE NOT FOUND", "DOS Error # 53     Hit any key "},
                    MessageCase{53, true, "FILE  XQ.DBU  NOT FOUND", "DOS Error # 53     Hit any key "},
                    MessageCase{57, false, "DEVICE I/O ERROR", "DOS Error # 57     Hit any key "},
                    MessageCase{70, false, "DISK IS WRITE PROTECTED", "DOS Error # 70     Hit any key "},
                    MessageCase{71, false, "DISK IS NOT READY", "DOS Error # 71     Hit any key "},
                    MessageCase{5, false, "", "DOS Error # 5     Hit any key "}));

TEST(ErrorHandler, OnlyTheFileNotFoundMessageClearsTheOpeningFlag) {
  Rig rig;
  rig.m.frame.dbuFileOpening = 1;
  rig.script.Key("k");
  HandleError(rig.m, 70);
  // Error 70 leaves the flag set, so an error 53 after it would still name XQ.DBU.
  EXPECT_EQ(rig.m.frame.dbuFileOpening, 1);
}

TEST(ErrorHandler, CarriageReturnAcknowledgesWithoutEcho) {
  Rig rig;
  rig.script.Key("\r");
  HandleError(rig.m, 9);
  // Nothing follows the prompt, and its trailing blank doesn't appear in the row as read back.
  EXPECT_EQ(rig.Row(25), "DOS Error # 9     Hit any key");
}

// Fills the last slot of FunctionSteps, the step for leaving the units function after an error.
// Its address is what the test below compares.
Step LeaveUnits(Module& m) {
  m.text.workText = "left units";
  return Step{ReturnToInfoMenu};
}

TEST(ErrorHandler, ContinuesOnTheReturnPathOfTheRunningFunction) {
  struct Case {
    int16_t functionCode;
    int16_t infoSelection;
    Step (*expected)(Module&);
  };
  // Function code 13 goes to the main program whatever the selection is. Otherwise selection 1
  // gets the units function's own leaving step, and 2 and 3 go straight to the INFO menu.
  for (const Case& c : {Case{13, 1, ReturnToMainProgram}, Case{0, 1, LeaveUnits}, Case{0, 2, ReturnToInfoMenu},
                        Case{0, 3, ReturnToInfoMenu}, Case{13, 3, ReturnToMainProgram}}) {
    HandoverBlock block = StandInBlock();
    block.functionCode = c.functionCode;
    block.infoSelection = c.infoSelection;
    Rig rig(block, FunctionSteps{{}, {}, {}, {}, Step{LeaveUnits}});
    // HandleError picks the way back from this record. It is made by hand here because the test
    // doesn't go through RunModule.
    RecordRunningFunction(rig.m);
    rig.script.Key(" ");
    EXPECT_EQ(HandleError(rig.m, 25).run, c.expected) << c.functionCode << "/" << c.infoSelection;
  }
}

Step FailWithOverflow(Module&) { throw ModuleError{kErrorOverflow}; }
// A system_error has no module error number; the handler must map the read-only file system code
// EROFS to the write protection text.
Step FailWithSystemError(Module&) { throw std::system_error(EROFS, std::generic_category()); }

TEST(RunLoop, AFailureInAFunctionReachesTheHandlerAndThenTheReturnPath) {
  HandoverBlock block = StandInBlock();
  // Selection 3 starts the fourth slot of FunctionSteps and selection 2, further down, the third.
  block.infoSelection = 3;
  Rig rig(block, FunctionSteps{{}, {}, {}, Step{FailWithOverflow}, {}});
  rig.script.Key("a");
  EXPECT_EQ(RunModule(rig.m), Sibling::InfoMenu);
  EXPECT_EQ(rig.Row(24).substr(0, 13), "OUT OF BOUNDS");

  block.infoSelection = 2;
  Rig system(block, FunctionSteps{{}, {}, Step{FailWithSystemError}, {}, {}});
  system.script.Key("a");
  EXPECT_EQ(RunModule(system.m), Sibling::InfoMenu);
  EXPECT_EQ(system.Row(24).substr(0, 23), "DISK IS WRITE PROTECTED");
}

TEST(RunLoop, AGridThatCannotWorkIsReportedOnceAndTheReturnGoesThroughUnsnapped) {
  HandoverBlock block = StandInBlock();
  block.functionCode = 13;
  block.gridIndex = 2;
  // X takes its step from the grid index itself, Y from 11 places further on: index 2 means
  // elements 2 and 13. X therefore stays at 123, while Y becomes 123 / 10 = 12, times 10 = 120.
  block.gridStepTable[2] = 0;    // X: division by zero
  block.gridStepTable[13] = 10;  // Y works
  block.pointX = 123;
  block.pointY = 123;
  Rig rig(block);
  rig.script.Key("a");
  EXPECT_EQ(RunModule(rig.m), Sibling::MainProgram);
  EXPECT_EQ(rig.pauses.pauses.size(), 1u);  // one message, then the return went through
  EXPECT_EQ(rig.block.snapX, 123);
  EXPECT_EQ(rig.block.snapY, 120);
  EXPECT_EQ(rig.block.mainResumeCode, 4);
  EXPECT_TRUE(rig.script.Empty());

  // Each axis has eleven steps, 0 to 10, so index 11 fits neither. One message covers both axes
  // and both coordinates stay unsnapped.
  block.gridIndex = 11;
  Rig outside(block);
  outside.script.Key("a");
  EXPECT_EQ(RunModule(outside.m), Sibling::MainProgram);
  EXPECT_EQ(outside.pauses.pauses.size(), 1u);
  EXPECT_TRUE(outside.script.Empty());
  EXPECT_EQ(outside.block.snapX, 123);
  EXPECT_EQ(outside.block.snapY, 123);
}

}  // namespace
}  // namespace xq::test
