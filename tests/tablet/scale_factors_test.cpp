/*
 * Tests the arithmetic behind tablet scaling without a rig or a screen: which pairs of corners
 * form an area, whether a corner falls inside the menu, which drawing values are accepted, and how
 * the scale factors are computed. Tables of cases feed the area, menu and drawing scale checks,
 * and plain tests cover the rest. The factors are compared exactly, so a change in precision or in
 * the order of the arithmetic can make them fail.
 */
#include "tablet/scale_factors.h"

#include <gtest/gtest.h>

#include <limits>

namespace xq::test {
namespace {

// One pair of corners carries both verdicts, since the menu and drawing rules part ways when the
// corners are swapped.
struct AreaCase {
  TabletPoint lowerLeft, upperRight;
  bool validMenu, validDrawing;
};

class AreaTest : public testing::TestWithParam<AreaCase> {};

TEST_P(AreaTest, MenuNeedsUpperRightStrictlyRightAndAboveDrawingOnlyNoSharedLine) {
  const AreaCase& c = GetParam();
  EXPECT_EQ(IsValidMenuArea(c.lowerLeft, c.upperRight), c.validMenu);
  EXPECT_EQ(IsValidDrawingArea(c.lowerLeft, c.upperRight), c.validDrawing);
}

// Corners (200, 200) and (100, 100) make no menu but do make a drawing area, because there the two
// X and the two Y only have to differ. The last row spans 65535 counts, more than a signed 16-bit
// difference can hold.
INSTANTIATE_TEST_SUITE_P(Table, AreaTest,
                         testing::Values(AreaCase{{100, 100}, {101, 101}, true, true},    // 1 x 1
                                         AreaCase{{100, 100}, {100, 200}, false, false},  // same X
                                         AreaCase{{100, 100}, {200, 100}, false, false},  // same Y
                                         AreaCase{{100, 100}, {100, 100}, false, false},
                                         AreaCase{{200, 200}, {100, 100}, false, true},   // the wrong way round
                                         AreaCase{{100, 200}, {200, 100}, false, true},
                                         AreaCase{{-300, -5}, {-200, 7}, true, true},     // signed
                                         AreaCase{{-32768, -32768}, {32767, 32767}, true, true}));

struct InsideCase {
  TabletPoint corner;
  bool inside;
};

class InsideMenuTest : public testing::TestWithParam<InsideCase> {};

// The menu here runs from -100 to 500 in X and from 1000 to 2000 in Y. So -99 and 499 are inside
// while -100 and 500 are not, and a corner on the border may serve as a drawing corner.
TEST_P(InsideMenuTest, OnlyStrictlyInsideOnBothAxesCounts) {
  const TabletPoint menuLowerLeft{-100, 1000}, menuUpperRight{500, 2000};
  EXPECT_EQ(IsInsideMenu(GetParam().corner, menuLowerLeft, menuUpperRight), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Table, InsideMenuTest,
                         testing::Values(InsideCase{{0, 1500}, true}, InsideCase{{-99, 1001}, true},
                                         InsideCase{{499, 1999}, true},
                                         InsideCase{{-100, 1500}, false},  // on the left border
                                         InsideCase{{500, 1500}, false},   // on the right border
                                         InsideCase{{0, 1000}, false},     // on the bottom border
                                         InsideCase{{0, 2000}, false},     // on the top border
                                         InsideCase{{-101, 1500}, false}, InsideCase{{0, 2001}, false},
                                         InsideCase{{600, 900}, false}));

// Near 30000 neighbouring single precision values lie about 0.002 apart, so 30000.0001 would
// become exactly 30000 and pass. The range check therefore has to take its argument as a double.
TEST(DrawingValue, BoundsAreInclusiveToTheLastFraction) {
  EXPECT_TRUE(IsDrawingValueInRange(-30000));
  EXPECT_TRUE(IsDrawingValueInRange(30000));
  EXPECT_TRUE(IsDrawingValueInRange(0));  // what "-" alone reads as
  EXPECT_FALSE(IsDrawingValueInRange(-30001));
  EXPECT_FALSE(IsDrawingValueInRange(30001));
  // Double precision: a hair beyond a bound is beyond it, even where single precision rounds it in.
  EXPECT_FALSE(IsDrawingValueInRange(30000.0001));
  EXPECT_FALSE(IsDrawingValueInRange(-30000.0001));
}

// Corners one count apart divide by 1, which leaves the bare numerators: 57 units across and 181
// units up.
TEST(MenuScale, AOneByOneAreaGivesTheUnitsThemselves) {
  const MenuScale scale = MenuScaleFactors({100, 100}, {101, 101});
  EXPECT_EQ(scale.x, 57.0f);
  EXPECT_EQ(scale.y, 181.0f);
}

TEST(MenuScale, IsTakenInSinglePrecisionOverTheWholeDifference) {
  // The differences are 1176 - 56 = 1120 and 2744 - 168 = 2576. The expected values are the same
  // single precision divisions, which makes exact equality a fair test.
  const MenuScale scale = MenuScaleFactors({56, 168}, {1176, 2744});
  EXPECT_EQ(scale.x, 57.0f / 1120.0f);
  EXPECT_EQ(scale.y, 181.0f / 2576.0f);
  // Corners 40000 counts apart: 16 bits would wrap the difference to -25536.
  EXPECT_GT(MenuScaleFactors({-20000, -20000}, {20000, 20000}).x, 0.0f);
}

struct DrawScaleCase {
  float lowerLeftValue, upperRightValue;
  int16_t lowerLeftCount, upperRightCount;
  float scale;
};

class DrawScaleTest : public testing::TestWithParam<DrawScaleCase> {};

// The sign is part of the result: a drawing area may run right to left or top to bottom, and then
// the factor has to be negative to map counts to values.
TEST_P(DrawScaleTest, IsTheValueDifferenceOverTheCountDifferenceSignKept) {
  const DrawScaleCase& c = GetParam();
  EXPECT_EQ(DrawScaleFactor(c.lowerLeftValue, c.upperRightValue, c.lowerLeftCount, c.upperRightCount), c.scale);
}

// Worked rows: 60000 units over 6000 counts give 10, and -60000 units over 40000 counts give -1.5.
// The latter also needs a count difference wider than 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawScaleTest,
    testing::Values(DrawScaleCase{0, 1000, 1000, 2000, 1.0f}, DrawScaleCase{-30000, 30000, 0, 6000, 10.0f},
                    DrawScaleCase{0, 1000, 2000, 1000, -1.0f},   // upper right left of lower left
                    DrawScaleCase{1000, 0, 1000, 2000, -1.0f},   // values the other way round
                    DrawScaleCase{0, 1, 0, 3, 1.0f / 3.0f},      // single precision
                    DrawScaleCase{30000, -30000, -20000, 20000, -1.5f}));

}  // namespace
}  // namespace xq::test
