/*
 * Plays the tablet scaling dialog against a rig with scripted keys and tablet reports, then checks
 * the handover block, the screen, the driver calls and the pauses. A test queues its input in the
 * order the dialog will ask for it and only then calls Run, which plays it to the end. Text that
 * the dialog erases again is caught by a hook that runs during the pauses. The abort tests fill
 * the block with marker values first, to show which fields were never reached.
 */
#include "tablet/tablet_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/function_table.h"
#include "frame/return_paths.h"
#include "frame/run_loop.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

// The hook and PausesOf tell pauses apart by length alone, so these two values must differ and
// must equal what the dialog asks for.
constexpr long kFlashPause = 96000;
constexpr long kCornerPause = 15000;

// scalingDeclined starts at 1, so the 0 expected after an accepted offer must have been written by
// the dialog.
HandoverBlock ScalingBlock(int16_t tabletType = 3) {
  HandoverBlock block = StandInBlock();
  block.infoSelection = 2;
  block.tabletType = tabletType;
  block.scalingDeclined = 1;
  block.buttonStatus = 9;
  return block;
}

struct ScalingRig : Rig {
  // The hook keeps a pointer to this rig, so the rig must stay where it was built; the script
  // helpers return a reference, not a copy, for chaining.
  explicit ScalingRig(HandoverBlock start = ScalingBlock()) : Rig(std::move(start), ModuleFunctions()) {
    // What the flash shows while it pauses, since it is erased afterwards.
    pauses.during = [this](long passes) {
      if (passes == kFlashPause) flashes.push_back(Text(17, 30, 13));
    };
  }
  // "YES" to the offer and <CR> at the guide.
  ScalingRig& Accept() {
    script.Key("y").Later().Key("\r").Later();
    return *this;
  }
  // A press of button 1 at a tablet position; the release comes with the next wait.
  ScalingRig& Corner(int16_t x, int16_t y) {
    script.Tablet(x, y, TabletButton::One).Later().Tablet(x, y).Later();
    return *this;
  }
  ScalingRig& Value(std::string typed) {
    script.Keys(typed).Key("\r").Later();
    return *this;
  }
  // An abort ends in the same step as a finished scaling, so the tests tell them apart by the
  // block and the screen.
  void Run() { EXPECT_EQ(TabletScaling(m).run, Step{ReturnToInfoMenu}.run); }
  long PausesOf(long passes) const { return std::count(pauses.pauses.begin(), pauses.pauses.end(), passes); }
  std::vector<std::string> flashes;
};

struct SetupCase {
  int16_t tabletType;
  int16_t entry;  // 0: no set-up call
};

class ScalingSetupTest : public testing::TestWithParam<SetupCase> {};

TEST_P(ScalingSetupTest, IsCalledByTabletTypeWithTheSetUpCodeSetFirst) {
  const SetupCase& c = GetParam();
  ScalingRig rig{ScalingBlock(c.tabletType)};
  // Declining at once shows that the set-up call and its code do not depend on the offer being
  // accepted.
  rig.script.Key("n");
  rig.Run();
  // Both entries are looked at, so a type with entry 0 fails if either one is called.
  const bool called = !rig.driver.CallsTo(kEntryScalingSetup).empty() || !rig.driver.CallsTo(kEntryScalingSetupAlt).empty();
  EXPECT_EQ(called, c.entry != 0);
  if (c.entry != 0) {
    // The set-up has to be the very first driver call, and without arguments.
    EXPECT_EQ(rig.driver.calls.front(), DriverCall(c.entry, {}));
    EXPECT_EQ(rig.block.tabletSetupCode, 131);
  } else {
    EXPECT_EQ(rig.block.tabletSetupCode, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ScalingSetupTest,
                         testing::Values(SetupCase{3, kEntryScalingSetup}, SetupCase{5, kEntryScalingSetup},
                                         SetupCase{6, kEntryScalingSetup}, SetupCase{7, kEntryScalingSetupAlt},
                                         SetupCase{0, 0}, SetupCase{2, 0}, SetupCase{4, 0}));

TEST(TabletScaling, DecliningOrLeavingTheOfferChangesNothingButTheFlags) {
  for (const std::string answer : {"n", "\r", " "}) {
    ScalingRig rig;
    // Set against the block's usual 1, so that the 1 expected below proves a write.
    rig.block.scalingDeclined = 0;
    const HandoverBlock before = rig.block;
    rig.script.Key(answer);
    rig.Run();
    EXPECT_EQ(rig.Row(25), "Do you want to scale your tablet ?   NO    YES") << answer;
    EXPECT_EQ(rig.At(25, 1).foreground, 11);
    // The block from before the run with the expected flags changed. The last three fields are
    // copied from the result, so the comparison says nothing about them.
    HandoverBlock expected = before;
    expected.scalingDeclined = 1;
    expected.tabletEventFlag = 1;
    expected.tabletSetupCode = 131;
    expected.buttonStatus = rig.block.buttonStatus;  // the offer's own polls
    expected.tabletX = rig.block.tabletX;
    expected.tabletY = rig.block.tabletY;
    EXPECT_EQ(rig.block, expected) << answer;
    EXPECT_TRUE(rig.driver.CallsTo(rig.block.entryBeginTextScreen).empty()) << "no guide";
  }
}

// The menu area along the top of the screen's tablet, the drawing area below it.
const int16_t kMenuLeft = TabletXForCell(10), kMenuRight = TabletXForCell(40);
// Tablet Y grows upwards, 112 to a row, so row 8 has the smaller value: top minus bottom is 6 *
// 112 = 672.
const int16_t kMenuBottom = TabletYForCell(8), kMenuTop = TabletYForCell(2);

TEST(TabletScaling, AWholeScalingLeavesCornersValuesAndScaleFactors) {
  ScalingRig rig;
  rig.Accept();
  rig.Corner(kMenuLeft, kMenuBottom).Corner(kMenuLeft, kMenuTop);  // equal X: invalid
  // Both corners are pressed again because a refused menu area starts over from its lower left
  // corner. A refused upper right corner of the drawing area, further down, is asked for again
  // alone.
  rig.Corner(kMenuLeft, kMenuBottom).Corner(kMenuRight, kMenuTop);
  rig.Corner(TabletXForCell(20), TabletYForCell(5));               // inside the menu
  rig.Corner(kMenuLeft, TabletYForCell(5));                        // on its left border: accepted
  // 30001 is past the limit and asked for again, -30000 is the limit itself and becomes X, and a
  // lone minus sign counts as 0 for Y.
  rig.Value("30001").Value("-30000").Value("-");
  rig.Corner(kMenuLeft, TabletYForCell(20));                       // same X as the lower left
  rig.Corner(TabletXForCell(70), TabletYForCell(20));
  rig.Value("-30001").Value("1200").Value("-600");
  rig.Run();

  const HandoverBlock& b = rig.block;
  EXPECT_EQ(b.scalingDeclined, 0);
  EXPECT_EQ(b.tabletEventFlag, 1);
  EXPECT_EQ((std::vector<int16_t>{b.menuLowerLeftX, b.menuLowerLeftY, b.menuUpperRightX, b.menuUpperRightY}),
            (std::vector<int16_t>{kMenuLeft, kMenuBottom, kMenuRight, kMenuTop}));
  // The divisor is the tablet distance between the corners: columns 10 to 40 give 30 * 112 = 3360.
  EXPECT_EQ(b.menuScaleX, 57.0f / (30 * 112));
  EXPECT_EQ(b.menuScaleY, 181.0f / (6 * 112));
  EXPECT_EQ(b.drawLowerLeftX, kMenuLeft);
  EXPECT_EQ(b.drawLowerLeftY, TabletYForCell(5));
  EXPECT_EQ(b.drawLowerLeftValueX, -30000.0f);
  EXPECT_EQ(b.drawLowerLeftValueY, 0.0f);
  EXPECT_EQ(b.drawUpperRightValueX, 1200.0f);
  EXPECT_EQ(b.drawUpperRightValueY, -600.0f);
  // The value range over the tablet distance: 1200 - (-30000) = 31200 over columns 10 to 70, 60 *
  // 112 = 6720, about 4.64.
  EXPECT_EQ(b.drawScaleX, 31200.0f / (60 * 112));
  // The "upper right" corner was pressed at row 20, below row 5, so the distance is -15 * 112 =
  // -1680. With -600 - 0 above it the factor comes out positive, about 0.357.
  EXPECT_EQ(b.drawScaleY, -600.0f / (-15 * 112));
  EXPECT_EQ(rig.flashes, (std::vector<std::string>{"INVALID AREA ", "INSIDE MENU  ", "INVALID AREA "}));
  // Eight presses, one pause each: five accepted, the menu's lower left corner twice among them,
  // and three refused.
  EXPECT_EQ(rig.PausesOf(kCornerPause), 4 + 2 + 2);  // every accepted corner and each refused one
  EXPECT_EQ(rig.Text(17, 30, 13), std::string(13, ' '));

  // The padding differs by prompt so that the note begins in column 46 each time: 37 characters
  // and 8 blanks here, 38 and 7 on row 4.
  EXPECT_EQ(rig.Row(2), std::string("Select lower left corner of MENU area").append(8, ' ') + "Location Accepted");
  EXPECT_EQ(rig.Row(4), std::string("Select upper right corner of MENU area").append(7, ' ') + "Location Accepted");
  EXPECT_EQ(rig.Row(6), std::string("Select lower left corner of drawing area").append(5, ' ') + "Location Accepted");
  EXPECT_EQ(rig.Row(8), "  Enter X value (-30K to +30K) -30000");
  EXPECT_EQ(rig.Row(9), "  Enter Y value (-30K to +30K) -");
  EXPECT_EQ(rig.Row(11), std::string("Select upper right corner of drawing area").append(4, ' ') + "Location Accepted");
  EXPECT_EQ(rig.Row(13), "  Enter X value (-30K to +30K) 1200");
  EXPECT_EQ(rig.Row(14), "  Enter Y value (-30K to +30K) -600");
  // Offset 28 is column 29, as columns count from 1.
  EXPECT_EQ(rig.Row(25).substr(28), "<CR> to abort scaling");
  EXPECT_EQ(rig.At(25, 29).foreground, 11);
  EXPECT_EQ(rig.At(2, 1).foreground, 15);
  EXPECT_EQ(rig.At(2, 46).foreground, 10);
}

// Values no run of the dialog writes, to tell what an abort left alone.
HandoverBlock MarkedScalingBlock(int16_t tabletType = 3) {
  HandoverBlock block = ScalingBlock(tabletType);
  for (int16_t* count : {&block.menuLowerLeftX, &block.menuLowerLeftY, &block.menuUpperRightX, &block.menuUpperRightY,
                         &block.drawLowerLeftX, &block.drawLowerLeftY}) {
    *count = -99;
  }
  for (float* value : {&block.menuScaleX, &block.menuScaleY, &block.drawScaleX, &block.drawScaleY,
                       &block.drawLowerLeftValueX, &block.drawLowerLeftValueY, &block.drawUpperRightValueX,
                       &block.drawUpperRightValueY}) {
    *value = -99;
  }
  return block;
}

TEST(TabletScaling, AnAbortLeavesWhatThePassedStatesWroteAndTheLastReadingOfItsCorner) {
  {  // <CR> at the menu's upper-right corner, after the tablet moved there
    ScalingRig rig{MarkedScalingBlock()};
    rig.Accept().Corner(kMenuLeft, kMenuBottom);
    // A move without a button: the reading reaches the block although the corner is never
    // accepted.
    rig.script.Tablet(500, 600).Later().Key("\r");
    rig.Run();
    EXPECT_EQ(rig.block.tabletEventFlag, 1);
    EXPECT_EQ(rig.block.scalingDeclined, 0);
    EXPECT_EQ(rig.block.menuLowerLeftX, kMenuLeft);
    EXPECT_EQ(rig.block.menuUpperRightX, 500);
    EXPECT_EQ(rig.block.menuUpperRightY, 600);
    EXPECT_EQ(rig.block.menuScaleX, -99);
    EXPECT_EQ(rig.block.drawLowerLeftX, -99);
  }
  {  // Escape in the lower-left corner's Y value
    ScalingRig rig{MarkedScalingBlock()};
    rig.Accept().Corner(kMenuLeft, kMenuBottom).Corner(kMenuRight, kMenuTop).Corner(100, 100).Value("250");
    // The 5 is typed but not entered, so the Y value must keep its marker.
    rig.script.Key("5").Key("\x1b");
    rig.Run();
    EXPECT_EQ(rig.block.tabletEventFlag, 1);
    EXPECT_EQ(rig.block.menuScaleX, 57.0f / (30 * 112));
    EXPECT_EQ(rig.block.drawLowerLeftX, 100);
    EXPECT_EQ(rig.block.drawLowerLeftValueX, 250);
    EXPECT_EQ(rig.block.drawLowerLeftValueY, -99);
    EXPECT_EQ(rig.Row(9), "  Enter Y value (-30K to +30K)");  // the field blanked
    EXPECT_EQ(rig.block.drawScaleX, -99);
  }
  {  // Escape in the upper-right corner's Y value: no drawing scale yet
    ScalingRig rig{MarkedScalingBlock()};
    rig.Accept().Corner(kMenuLeft, kMenuBottom).Corner(kMenuRight, kMenuTop).Corner(100, 100).Value("0").Value("0");
    // X is stored as soon as it is entered, while both drawing scale factors wait for Y.
    rig.Corner(5000, 2000).Value("10");
    rig.script.Key("\x1b");
    rig.Run();
    EXPECT_EQ(rig.block.drawUpperRightValueX, 10);
    EXPECT_EQ(rig.block.drawUpperRightValueY, -99);
    EXPECT_EQ(rig.block.drawScaleX, -99);
    EXPECT_EQ(rig.block.drawScaleY, -99);
  }
  {  // A tablet type that is never read accepts no corner: only <CR> leaves
    ScalingRig rig{MarkedScalingBlock(4)};
    rig.Accept().Corner(kMenuLeft, kMenuBottom).Corner(kMenuRight, kMenuTop);
    rig.script.Key("\r");
    rig.Run();
    EXPECT_EQ(rig.PausesOf(kCornerPause), 0);
    EXPECT_EQ(rig.block.menuUpperRightX, -99);
    EXPECT_EQ(rig.block.tabletEventFlag, 1);
  }
}

// The guide reads the tablet too, a press of button 1 included: that press, still held when <CR>
// ends the guide, is not one made for the first corner.
TEST(TabletScaling, AButtonHeldWhenTheGuideEndsDoesNotTakeTheFirstCorner) {
  ScalingRig rig;
  // No release is scripted between this press and <CR>, so the button is still down when the first
  // corner is asked for.
  rig.script.Key("y").Later().Tablet(500, 700, TabletButton::One).Later().Key("\r").Later();
  rig.Corner(900, 1100);
  rig.script.Key("\r");
  rig.Run();
  EXPECT_EQ(rig.m.scaling.readingX, 900);
  EXPECT_EQ(rig.block.menuLowerLeftX, 900);
  EXPECT_EQ(rig.block.menuLowerLeftY, 1100);
  EXPECT_EQ(rig.Row(2), "Select lower left corner of MENU area        Location Accepted");
  // No note here means only one corner was taken. Had the held press counted, the one at 900, 1100
  // would have answered this second prompt.
  EXPECT_EQ(rig.Row(4), "Select upper right corner of MENU area");
}

TEST(TabletScaling, AFlashIsBlinkingLightRedAtRowSeventeen) {
  ScalingRig rig;
  // Equal X makes the area invalid, which brings the one flash; <CR> then aborts.
  rig.Accept().Corner(100, 100).Corner(100, 200).script.Key("\r");
  std::vector<Cell> shown;
  // Replaces the hook set by the constructor, so rig.flashes stays empty in this test.
  rig.pauses.during = [&](long passes) {
    if (passes == kFlashPause) shown.push_back(rig.At(17, 30));
  };
  rig.Run();
  // Stops the test here on a wrong count, since shown[0] must exist below.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].glyph, 'I');
  // 12 is light red and 16 more makes it blink.
  EXPECT_EQ(shown[0].foreground, 28);
}

}  // namespace
}  // namespace xq::test
