/*
 * Checks the guide for placing a drawing on the tablet, first by the order of its driver calls and
 * then by the coordinates it shows while the tablet moves. PositioningGuide is called directly on
 * the rig's module state, without the run loop. It returns on <CR>, so both scripts end with that
 * key.
 */
#include "tablet/positioning_guide.h"

#include <gtest/gtest.h>

#include "rig/rig.h"

namespace xq::test {
namespace {

TEST(PositioningGuide, ComposesTheScreenInOrderBetweenBeginAndEnd) {
  Rig rig;
  rig.script.Key("\r");
  PositioningGuide(rig.m);
  const auto& calls = rig.driver.calls;
  // This has to stop the test when calls are missing, because the lines below index up to
  // calls[16].
  ASSERT_GE(calls.size(), 17u);
  EXPECT_EQ(calls[0], DriverCall(rig.block.entryBeginTextScreen, {int16_t{1}}));
  EXPECT_EQ(calls[1], DriverCall(rig.block.entryDrawText,
                                 {std::string("To properly position your drawing on the tablet, follow these steps:"),
                                  int16_t{4}, int16_t{1}, int16_t{0}, int16_t{15}, int16_t{1}}));
  EXPECT_EQ(calls[14], DriverCall(rig.block.entryDrawText, {std::string("X ="), int16_t{1}, int16_t{31}, int16_t{0},
                                                            int16_t{15}, int16_t{1}}));
  EXPECT_EQ(calls[15], DriverCall(rig.block.entryDrawText, {std::string("Y ="), int16_t{1}, int16_t{42}, int16_t{0},
                                                            int16_t{15}, int16_t{1}}));
  EXPECT_EQ(calls[16], DriverCall(rig.block.entryEndTextScreen, {int16_t{1}}));
  EXPECT_EQ(rig.Row(25), "6. Carefully secure the drawing to the tablet and press <CR> to continue.....");
  EXPECT_EQ(rig.Row(12), "   From this point on, if you chose a horizontal line then observe the Y-value");
  EXPECT_EQ(rig.At(7, 1).foreground, 15);
}

TEST(PositioningGuide, FollowsTheTabletAndBlanksAFieldThatLosesDigits) {
  // The numbers are written from column 34 and column 45, with a minus sign taking the place of
  // the leading blank. Going from 12345 to 5 has to clear four old digits, and going from 30000 to
  // -9 has to clear the rest of the Y field.
  Rig rig;
  rig.block.tabletType = 4;  // the guide reads whatever the type
  rig.script.Tablet(12345, 678).Later();
  rig.script.Tablet(5, 30000).Later();
  rig.script.Key("q").Later();  // any other key changes nothing
  rig.script.Tablet(-1234, -9).Later();
  rig.script.Tablet(-5, -10).Later();
  rig.script.Key("\r");
  std::vector<std::string> shown;
  // Records the coordinate row whenever it differs from the last one recorded. Repeated displays
  // of the same values collapse into one entry, so the "q" adds none and four readings give four
  // strings.
  rig.script.onShow = [&] {
    const std::string values = rig.Text(1, 31, 22);
    if (shown.empty() || shown.back() != values) shown.push_back(values);
  };
  PositioningGuide(rig.m);
  EXPECT_EQ(shown, (std::vector<std::string>{"X = 12345  Y = 678    ",
                                             "X = 5      Y = 30000  ",
                                             "X =-1234   Y =-9      ",
                                             "X =-5      Y =-10     "}));
  EXPECT_EQ(rig.m.scaling.lastKey, 0);  // the <CR> is consumed
  EXPECT_EQ(rig.At(1, 34).foreground, 11);
  EXPECT_EQ(rig.At(1, 49).foreground, 0);  // the blank after the Y value
  // The guide also has to leave the console's foreground at 0, not at the colour of the last
  // value.
  EXPECT_EQ(rig.console.Foreground(), 0);
}

}  // namespace
}  // namespace xq::test
