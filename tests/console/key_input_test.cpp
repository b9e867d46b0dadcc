/*
 * Checks the input layer from single keys up to the step that the digit bar, the option selector
 * and the list picker share. WaitKey and PollKey take keys from the script. PollTablet turns
 * driver readings into motion units in the handover block, for most tablet types as the distance
 * from an anchor that moves along with the readings. PointerInputStep joins the two: it reduces a
 * key or button to a text in keyText and passes motion and direct choices to its member through
 * PointerHooks. MemberLog takes the member's place, so a test can see which hook ran and with
 * what.
 */
#include "console/key_input.h"

#include <gtest/gtest.h>

#include "frame/return_paths.h"
#include "frame/startup.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

TEST(WaitKey, EchoesTheKeyAtTheCursorAndSkipsCtrlNAndCtrlR) {
  Rig rig;
  rig.console.Locate(25, 10);
  rig.script.Key("\x0e").Key("\x12").Later().Key("y");
  WaitKey(rig.m);
  EXPECT_EQ(rig.m.text.workText, "y");
  // The nine blanks show that the dropped keys left nothing on the screen; an echoed Ctrl-N would
  // have pushed the y further right.
  EXPECT_EQ(rig.Row(25), std::string(9, ' ') + "y");
  EXPECT_EQ(rig.console.Column(), 11);
}

// An empty workText stands for Enter. It cannot mean that no key came, since WaitKey does not
// return without one.
TEST(WaitKey, CarriageReturnGivesTheEmptyTextUnechoed) {
  Rig rig;
  rig.console.Locate(25, 10);
  rig.script.Key("\r");
  WaitKey(rig.m);
  EXPECT_EQ(rig.m.text.workText, "");
  EXPECT_EQ(rig.Row(25), "");
}

// An extended key is a zero followed by its scan code. Both take a cell, so the cursor moves on by
// two.
TEST(WaitKey, AnExtendedKeyIsEchoedAsItsTwoCharactersAndReturnedWhole) {
  Rig rig;
  rig.console.Locate(25, 10);
  rig.script.Key(ExtendedKey(kScanUp));
  WaitKey(rig.m);
  EXPECT_EQ(rig.m.text.workText, ExtendedKey(kScanUp));
  EXPECT_EQ(rig.At(25, 10).glyph, 0);
  EXPECT_EQ(rig.At(25, 11).glyph, kScanUp);
  EXPECT_EQ(rig.console.Column(), 12);
}

TEST(WaitKey, WaitsOnTheTerminalWithoutSpinningWhenNothingCame) {
  Rig rig;
  // Two rounds with nothing to read come before the key, so WaitKey has to wait instead of
  // returning an empty text.
  rig.script.Later().Later().Key("a");
  WaitKey(rig.m);
  EXPECT_EQ(rig.m.text.workText, "a");
  EXPECT_GE(rig.script.shows(), 1);  // the screen is brought up to date before waiting
}

TEST(PollKey, NeverWaitsForAPendingKeyAndDropsCtrlNAndCtrlR) {
  Rig rig;
  rig.script.Key("\x0e").Key("\x12").Key("a");
  PollKey(rig.m);
  EXPECT_EQ(rig.m.keys.keyText, "a");
  PollKey(rig.m);
  EXPECT_EQ(rig.m.keys.keyText, "");
  // With nothing queued behind the dropped Ctrl-R, the poll gives the empty text and does not wait
  // for a replacement.
  rig.script.Key("\x12");
  PollKey(rig.m);
  EXPECT_EQ(rig.m.keys.keyText, "");
}

// A rig after start-up, the mouse resting on the tablet where the block left it.
struct TabletRig : Rig {
  // The block is complete before StartUp runs on it. The touch then uses up the first report,
  // which gives no motion, so a later Report is measured from (1000, 1000).
  explicit TabletRig(int16_t type, int16_t declined = 0) : Rig(Block(type, declined)) {
    StartUp(m);
    TouchTablet();
  }
  static HandoverBlock Block(int16_t type, int16_t declined) {
    HandoverBlock block = StandInBlock();
    block.tabletType = type;
    block.scalingDeclined = declined;
    block.tabletX = 1000;
    block.tabletY = 1000;
    return block;
  }
  // Goes straight into the pump, past the script, so the next poll reads it.
  void Report(int16_t x, int16_t y, TabletButton button = TabletButton::None) {
    pump.Accept(InputEvent::Tablet(x, y, button));
  }
};

// Types 3 and 5 divide by 14: 20 counts are 1.43 and give 1, 6 counts are 0.43 and give 0, and 112
// counts give 8. Type 7 has a finer scale, on which the same 20 counts give 3.
TEST(PollTablet, TurnsReadingsIntoRoundedMotionUnits) {
  struct Case {
    int16_t type;
    int16_t x;
    int16_t y;
    int16_t motionX;
    int16_t motionY;
  };
  for (const Case& c : {Case{3, 1014, 1000, 1, 0}, Case{3, 1006, 994, 0, 0}, Case{3, 1020, 980, 1, -1},
                        Case{5, 1112, 888, 8, -8}, Case{7, 1020, 1007, 3, 1}, Case{6, 1021, 1000, 2, 0}}) {
    TabletRig rig(c.type);
    rig.Report(c.x, c.y);
    PollTablet(rig.m);
    EXPECT_EQ(rig.block.tabletX, c.motionX) << c.type << " " << c.x;
    EXPECT_EQ(rig.block.tabletY, c.motionY) << c.type << " " << c.y;
    // The anchor follows the raw reading even when the motion rounds to 0, so the 6 counts of the
    // second case are not carried into the next poll.
    EXPECT_EQ(rig.m.frame.anchorX, c.x);
    EXPECT_EQ(rig.m.frame.anchorY, c.y);
  }
}

TEST(PollTablet, TheFirstReportMovesNothingAndACellAlwaysGivesTheSameCounts) {
  // Two runs that the sibling left at different places; the mouse rests on the same cells.
  for (const int16_t leftAt : {int16_t{1000}, int16_t{-3000}}) {
    HandoverBlock block = TabletRig::Block(3, 1);
    block.tabletX = leftAt;
    block.tabletY = leftAt;
    Rig rig(block);
    StartUp(rig.m);
    PollTablet(rig.m);  // before any report the tablet stands where the block left it
    EXPECT_EQ(rig.block.tabletX, 0) << leftAt;
    // The two leftAt values are 4000 counts apart, yet neither run sees a jump, because the first
    // report just sets the anchor. Tablet cells count from 0, so screen column 40 is
    // TabletXForCell(39).
    rig.script.Mouse(10, 40);
    PollTablet(rig.m);
    EXPECT_EQ(rig.block.tabletX, 0) << leftAt;
    EXPECT_EQ(rig.block.tabletY, 0) << leftAt;
    EXPECT_EQ(rig.m.frame.anchorX, TabletXForCell(39)) << leftAt;
    rig.script.Mouse(9, 41);
    PollTablet(rig.m);
    EXPECT_EQ(rig.block.tabletX, 8) << leftAt;
    // One row up gives a positive 8: tablet y grows upwards, while screen rows are numbered
    // downwards.
    EXPECT_EQ(rig.block.tabletY, 8) << leftAt;
    ReturnToInfoMenu(rig.m);  // the final read reports where the mouse is
    // The block now holds the raw position again, not the motion of 8 from the last poll.
    EXPECT_EQ(rig.block.tabletX, TabletXForCell(40)) << leftAt;
    EXPECT_EQ(rig.block.tabletY, TabletYForCell(8)) << leftAt;
  }
}

TEST(PollTablet, DifferencesWrapAroundIn16Bits) {
  TabletRig rig(3);
  // The full difference is -64000, which without the 16-bit wrap would give -4571 units.
  rig.m.frame.anchorX = 32000;
  rig.Report(-32000, 1000);
  PollTablet(rig.m);
  EXPECT_EQ(rig.block.tabletX, 110);  // -32000 - 32000 wraps to 1536; 1536 / 14 = 109.7
}

// A report with a button above 2 leaves the raw reading in the block instead of a motion and asks
// for a new anchor. The next reading, 5000, becomes that anchor, so the jump from 1500 yields 0,
// and the step to 5014 then yields 14 / 14 = 1.
TEST(PollTablet, AReportAboveTwoGivesSevenAndTheNextReadingNoMotion) {
  TabletRig rig(3);
  rig.Report(1500, 1000, TabletButton::Other);
  PollTablet(rig.m);
  EXPECT_EQ(rig.block.buttonStatus, 7);
  EXPECT_EQ(rig.block.tabletX, 1500);  // the raw reading
  EXPECT_EQ(rig.m.keys.reanchorPending, 1);
  rig.block.buttonStatus = 0;
  rig.Report(5000, 3000);
  PollTablet(rig.m);
  EXPECT_EQ(rig.block.tabletX, 0);
  EXPECT_EQ(rig.block.tabletY, 0);
  EXPECT_EQ(rig.m.keys.reanchorPending, 0);
  rig.Report(5014, 3000);
  PollTablet(rig.m);
  EXPECT_EQ(rig.block.tabletX, 1);
}

TEST(PollTablet, ButtonsOfTheTabletArriveWithTheirMotion) {
  TabletRig rig(3);
  rig.Report(1028, 1000, TabletButton::One);
  PollTablet(rig.m);
  EXPECT_EQ(rig.block.buttonStatus, 1);
  EXPECT_EQ(rig.block.tabletX, 2);
  rig.block.buttonStatus = 0;
  // The same position as before, which shows that a button arrives without motion too.
  rig.Report(1028, 1000, TabletButton::Two);
  PollTablet(rig.m);
  EXPECT_EQ(rig.block.buttonStatus, 2);
}

TEST(PollTablet, PausesAfterEachReadOnlyWhileScalingIsDeclined) {
  TabletRig declined(3, 1);
  PollTablet(declined.m);
  EXPECT_EQ(declined.pauses.pauses, std::vector<long>{3500});
  TabletRig fast(7, 1);
  PollTablet(fast.m);
  // No pause at all and a single pause of length 0 are both accepted, as neither costs time.
  EXPECT_TRUE(fast.pauses.pauses.empty() || fast.pauses.pauses == std::vector<long>{0});
  // The same type as the first rig, so the missing pause comes from scalingDeclined being 0.
  TabletRig scaled(3, 0);
  PollTablet(scaled.m);
  EXPECT_TRUE(scaled.pauses.pauses.empty());
}

// The values set beforehand differ from what the report would give, so a read or a conversion
// would show. The report stays unused.
TEST(PollTablet, TypeTwoTouchesNothingButTheEventFlag) {
  TabletRig rig(2);
  rig.block.tabletEventFlag = 1;
  rig.block.tabletX = 5;
  rig.block.buttonStatus = 1;
  rig.Report(3000, 3000, TabletButton::One);
  PollTablet(rig.m);
  EXPECT_EQ(rig.block.tabletEventFlag, 0);
  EXPECT_EQ(rig.block.tabletX, 5);
  EXPECT_EQ(rig.block.buttonStatus, 1);
  EXPECT_TRUE(rig.driver.CallsTo(rig.block.entryReadTablet).empty());
}

// The position is put into the block by hand and converted in place: 1028 - 1000 = 28, and 28 / 14
// = 2. The raw 1028 lives on as the new anchor.
TEST(PollTablet, TypeFourMakesNoReadAndUsesTheValuesAlreadyThere) {
  TabletRig rig(4);
  rig.block.tabletX = 1028;
  rig.block.tabletY = 1000;
  PollTablet(rig.m);
  EXPECT_TRUE(rig.driver.CallsTo(rig.block.entryReadTablet).empty());
  EXPECT_EQ(rig.block.tabletX, 2);
  EXPECT_EQ(rig.m.frame.anchorX, 1028);
}

// Type 0 takes the driver's first two values as finished motion, so 16 and -8 pass through without
// anchor or divisor. Codes 3 and 6 become button 1 and code 5 button 2; codes 4 and 9 give button
// 0 but still set the event flag.
TEST(PollTablet, APointerReportsMotionItselfAndTranslatesItsButtonCodes) {
  struct Case {
    int16_t code;
    int16_t button;
    int16_t flag;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{3, 1, 1}, Case{6, 1, 1}, Case{5, 2, 1}, Case{4, 0, 1}, Case{9, 0, 1}}) {
    // A driver that reports the pointer code of the case.
    struct PointerDriver : ResidentDriver {
      int16_t code = 0;
      void Bind(int16_t) override {}
      // Overriding one Call hides the base class's other overloads, hence the using declaration
      // below.
      void Call(int16_t, std::span<DriverArg> args) override {
        args[0].SetNumber(16);
        args[1].SetNumber(-8);
        args[2].SetNumber(code);
      }
      using ResidentDriver::Call;
    } driver;
    driver.code = c.code;
    Rig rig;
    // A second module on the rig's block, because the rig's own module is bound to another driver.
    Module m(rig.block, Services{rig.console, driver, rig.pump, rig.pauses});
    rig.block.tabletType = 0;
    PollTablet(m);
    EXPECT_EQ(rig.block.buttonStatus, c.button) << c.code;
    EXPECT_EQ(rig.block.tabletEventFlag, c.flag) << c.code;
    EXPECT_EQ(rig.block.tabletX, 16);
    EXPECT_EQ(rig.block.tabletY, -8);
  }
}

TEST(PollTablet, TheStandInPointerGivesEightUnitsACell) {
  TabletRig rig(1);
  rig.script.Mouse(10, 10);
  PollTablet(rig.m);  // anchors
  rig.script.Mouse(9, 13, TabletButton::One);
  PollTablet(rig.m);
  // Three columns to the right and one row up, at 8 units each.
  EXPECT_EQ(rig.block.tabletX, 24);
  EXPECT_EQ(rig.block.tabletY, 8);
  EXPECT_EQ(rig.block.buttonStatus, 1);
}

// Records what the pointer input step asked of its member.
struct MemberLog {
  // The hooks are functions without an object, so the log is static. It outlives a test, and a
  // test that checks it has to clear it first.
  static inline std::vector<std::string> log;
  static void Motion(Module& m) {
    log.push_back("motion " + std::to_string(m.block.tabletX) + "," + std::to_string(m.block.tabletY));
    // Uses the motion up, as the digit bar does, so that it is not applied a second time.
    m.block.tabletX = 0;
    m.block.tabletY = 0;
  }
  static void Current(Module&, int k) { log.push_back("current " + std::to_string(k)); }
};
constexpr PointerHooks kLogHooks{MemberLog::Motion, MemberLog::Current};

struct StepCase {
  PointerMember member;
  std::string key;
  std::string result;
  std::vector<std::string> log;
};

class PointerStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(PointerStepTest, MapsTheKeysOfEachMember) {
  const StepCase& c = GetParam();
  Rig rig;
  // Options count from 1, so index 0 stays empty. The two arrays hold the initials in both cases:
  // N or n chooses option 1, Y or y option 2.
  rig.m.entry.optionCount = 2;
  rig.m.entry.optionInitial = {0, 'N', 'Y', 0, 0};
  rig.m.entry.optionInitialOther = {0, 'n', 'y', 0, 0};
  // This rig has not been through StartUp, so the divisor that PollTablet works with is set by
  // hand.
  rig.m.frame.tabletDivisor = 14;
  MemberLog::log.clear();
  rig.script.Key(c.key).Key("\x01");  // a key no member takes: a dropped key must poll again
  PointerInputStep(rig.m, c.member, kLogHooks);
  EXPECT_EQ(rig.m.keys.keyText, c.result);
  EXPECT_EQ(MemberLog::log, c.log);
}

const std::string kLeft = ExtendedKey(kScanLeft);
const std::string kRight = ExtendedKey(kScanRight);
const std::string kUp = ExtendedKey(kScanUp);
const std::string kDown = ExtendedKey(kScanDown);
using P = PointerMember;

// Enter chooses (X) in the option selector but finishes (a blank) in the digit bar and the list
// picker. Arrows become motion: 8 units for a digit cell or a list row, 50 for an option or a list
// column, with up positive. A digit, C or an option's initial goes to Current and then counts as
// X. An empty result with motion 0,0 marks a key that the member drops, after which the tablet is
// polled.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerStepTest,
    testing::Values(StepCase{P::DigitBar, "x", "X", {}}, StepCase{P::OptionSelector, "X", "X", {}},
                    StepCase{P::ListPicker, "x", "X", {}}, StepCase{P::DigitBar, " ", " ", {}},
                    StepCase{P::DigitBar, "\r", " ", {}}, StepCase{P::OptionSelector, "\r", "X", {}},
                    StepCase{P::ListPicker, "\r", " ", {}}, StepCase{P::DigitBar, kLeft, kLeft, {"motion -8,0"}},
                    StepCase{P::DigitBar, kRight, kRight, {"motion 8,0"}},
                    StepCase{P::OptionSelector, kLeft, kLeft, {"motion -50,0"}},
                    StepCase{P::ListPicker, kRight, kRight, {"motion 50,0"}},
                    StepCase{P::ListPicker, kUp, kUp, {"motion 0,8"}},
                    StepCase{P::ListPicker, kDown, kDown, {"motion 0,-8"}},
                    StepCase{P::DigitBar, kUp, "", {"motion 0,0"}},
                    StepCase{P::OptionSelector, kDown, "", {"motion 0,0"}},
                    StepCase{P::DigitBar, "7", "X", {"current 7"}}, StepCase{P::DigitBar, "c", "X", {"current 10"}},
                    StepCase{P::DigitBar, "C", "X", {"current 10"}}, StepCase{P::DigitBar, "y", "", {"motion 0,0"}},
                    StepCase{P::OptionSelector, "y", "X", {"current 2"}},
                    StepCase{P::OptionSelector, "N", "X", {"current 1"}},
                    StepCase{P::OptionSelector, "7", "", {"motion 0,0"}},
                    StepCase{P::ListPicker, "7", "", {"motion 0,0"}},
                    StepCase{P::ListPicker, "\x1b", "", {"motion 0,0"}}));

TEST(PointerInputStep, TheDigitBarKeepsTheGuardValuesAcrossThePoll) {
  // A driver that changes the guards while it reads, as the real one may.
  struct GuardTouchingDriver : ResidentDriver {
    HandoverBlock* block = nullptr;
    void Bind(int16_t) override {}
    void Call(int16_t, std::span<DriverArg> args) override {
      block->pollGuardA = 111;
      block->pollGuardB = 222;
      args[2].SetNumber(0);
    }
    using ResidentDriver::Call;
  } driver;
  // Each rig owns its block, so the driver is pointed at the new one before the step. The digit
  // bar puts 5 and 6 back after the read, while the other two members leave the driver's 111 and
  // 222 in place.
  for (PointerMember member : {P::DigitBar, P::OptionSelector, P::ListPicker}) {
    Rig rig;
    driver.block = &rig.block;
    Module m(rig.block, Services{rig.console, driver, rig.pump, rig.pauses});
    m.frame.tabletDivisor = 14;
    rig.block.pollGuardA = 5;
    rig.block.pollGuardB = 6;
    PointerInputStep(m, member, kLogHooks);
    const bool kept = member == P::DigitBar;
    EXPECT_EQ(rig.block.pollGuardA, kept ? 5 : 111);
    EXPECT_EQ(rig.block.pollGuardB, kept ? 6 : 222);
  }
}

TEST(PointerInputStep, TabletButtonsSelectAndFinishAfterTheMotionIsApplied) {
  TabletRig rig(3);
  MemberLog::log.clear();
  rig.Report(1028, 1000, TabletButton::One);
  PointerInputStep(rig.m, P::ListPicker, kLogHooks);
  EXPECT_EQ(rig.m.keys.keyText, "X");
  // The hook receives the 28 / 14 = 2 units although the same step ends in a choice, so the choice
  // applies to the place the motion led to.
  EXPECT_EQ(MemberLog::log, std::vector<std::string>{"motion 2,0"});
  rig.block.buttonStatus = 0;
  rig.Report(1028, 1000, TabletButton::Two);
  PointerInputStep(rig.m, P::DigitBar, kLogHooks);
  EXPECT_EQ(rig.m.keys.keyText, " ");
  rig.block.buttonStatus = 0;
  // No new report and a cleared status, so the step yields neither a choice nor a finish.
  PointerInputStep(rig.m, P::DigitBar, kLogHooks);
  EXPECT_EQ(rig.m.keys.keyText, "");
}

}  // namespace
}  // namespace xq::test
