/*
 * Checks the rules that tie a cursor's gap to its radius, the colours used to show it, and the
 * refusal of changes that its type or radius does not allow. The largest gap is derived from the
 * radius, and both the clamping of a gap and the width of its entry field follow from that number.
 * The functions take plain values, so each table row stands alone.
 */
#include "cursor/cursor_limits.h"

#include <gtest/gtest.h>

#include "console/number_text.h"

namespace xq {
namespace {

// The largest gap is twice the radius less one, so radius 3 allows 5 and a gap of 19 drops to 5.
// For radius 30000 the result, 59999, does not fit int16_t and is held at 32767. Radius 0 gives
// -1, and the gap follows it below zero.
TEST(CursorLimits, GapFollowsTheRadius) {
  const struct {
    int16_t gap, radius, maxGap, gapAfter;
  } cases[] = {
      {19, 10, 19, 19},  // the widest gap of the widest cursor
      {19, 3, 5, 5},     // lowering the radius clamps the gap
      {3, 3, 5, 3},      // a gap that still fits stays
      {5, 3, 5, 5},      // exactly the largest
      {1, 1, 1, 1},
      {5, 10, 19, 5},    // raising the radius never widens the gap
      {9, 1, 1, 1},
      {3, 0, -1, -1},    // out of range as the siblings might leave it: the arithmetic still holds
      {3, 30000, 32767, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaxCursorGap(c.radius), c.maxGap) << "radius " << c.radius;
    EXPECT_EQ(GapForRadius(c.gap, c.radius), c.gapAfter) << "gap " << c.gap << " radius " << c.radius;
  }
}

TEST(CursorLimits, GapFieldWidthIsTheDigitsOfTheLargestGap) {
  // Radius 5 allows a gap of 9 and radius 6 one of 11, so the field grows to two digits between
  // them.
  const struct {
    int16_t radius, width;
  } cases[] = {{2, 1}, {5, 1}, {6, 2}, {10, 2}};
  for (const auto& c : cases) EXPECT_EQ(DigitCount(MaxCursorGap(c.radius)), c.width) << "radius " << c.radius;
  EXPECT_EQ(DigitCount(100), 3);
}

TEST(CursorLimits, OnlyOddGapsAreTaken) {
  for (int gap : {1, 3, 9, 19}) EXPECT_TRUE(IsOddGap(static_cast<int16_t>(gap))) << gap;
  for (int gap : {2, 4, 10, 18}) EXPECT_FALSE(IsOddGap(static_cast<int16_t>(gap))) << gap;
}

TEST(CursorLimits, WhiteIsShownInLightGreyButKeptAsStored) {
  // Stored 143 is the one row whose style changes: it is drawn as 135 and shown as 7, exactly like
  // a stored 135. In the other rows the style equals the stored value, and the shown number is 128
  // less.
  const struct {
    int16_t stored, sampleStyle, shownNumber;
  } cases[] = {{143, 135, 7}, {142, 142, 14}, {135, 135, 7}, {129, 129, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(SampleStyleColour(c.stored), c.sampleStyle) << c.stored;
    EXPECT_EQ(ShownColourNumber(static_cast<int16_t>(c.stored - kCursorColourOffset)), c.shownNumber) << c.stored;
  }
}

// A gap change needs a radius of at least 2, since radius 1 allows no gap but 1. A radius change
// depends on the type alone, so even radius 0 does not block it.
TEST(CursorLimits, RefusalsAndTheirMessages) {
  const struct {
    int16_t type, radius;
    CursorRefusal radiusRefusal, gapRefusal;
  } cases[] = {
      {kCursorTypePlus, 5, CursorRefusal::None, CursorRefusal::None},
      {kCursorTypeX, 2, CursorRefusal::None, CursorRefusal::None},
      {kCursorTypePlus, 1, CursorRefusal::None, CursorRefusal::RadiusTooSmallForGap},
      {kCursorTypeX, 0, CursorRefusal::None, CursorRefusal::RadiusTooSmallForGap},
      {kCursorTypeFullScreen, 5, CursorRefusal::NoRadiusOnFullScreen, CursorRefusal::NoGapOnFullScreen},
      // the type is tested before the radius
      {kCursorTypeFullScreen, 1, CursorRefusal::NoRadiusOnFullScreen, CursorRefusal::NoGapOnFullScreen},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RadiusChangeRefusal(c.type), c.radiusRefusal) << "type " << c.type << " radius " << c.radius;
    EXPECT_EQ(GapChangeRefusal(c.type, c.radius), c.gapRefusal) << "type " << c.type << " radius " << c.radius;
  }
  EXPECT_EQ(RefusalMessage(CursorRefusal::NoRadiusOnFullScreen), "No RADIUS on Cursor Type 3");
  EXPECT_EQ(RefusalMessage(CursorRefusal::NoGapOnFullScreen), "No GAP on Cursor Type 3");
  EXPECT_EQ(RefusalMessage(CursorRefusal::RadiusTooSmallForGap), "Radius too small for gap change");
  // None maps to an empty text, so the function has a result for every refusal value in the table.
  EXPECT_EQ(RefusalMessage(CursorRefusal::None), "");
}

}  // namespace
}  // namespace xq
