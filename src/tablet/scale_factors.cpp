/*
 * Decides which corners and typed values are acceptable and turns accepted corners into scale
 * factors. The functions keep no state, so their order rests with the caller: the area checks come
 * before the scales, which only assert their precondition and then divide by the count difference.
 * Builds with NDEBUG drop those asserts.
 */
#include "tablet/scale_factors.h"

#include <cassert>

namespace xq {

namespace {

// Count differences are taken whole: two 16-bit counts far apart (-20000 and +20000) would wrap
// in 16 bits and turn the scale's sign.
float CountDifference(int16_t from, int16_t to) { return static_cast<float>(int{to} - int{from}); }

}  // namespace

bool IsValidMenuArea(TabletPoint lowerLeft, TabletPoint upperRight) {
  return upperRight.x > lowerLeft.x && upperRight.y > lowerLeft.y;
}

bool IsInsideMenu(TabletPoint corner, TabletPoint menuLowerLeft, TabletPoint menuUpperRight) {
  return menuLowerLeft.x < corner.x && corner.x < menuUpperRight.x && menuLowerLeft.y < corner.y &&
         corner.y < menuUpperRight.y;
}

bool IsValidDrawingArea(TabletPoint lowerLeft, TabletPoint upperRight) {
  return upperRight.x != lowerLeft.x && upperRight.y != lowerLeft.y;
}

// NaN compares false and is refused, while exactly 30000 or -30000 passes.
bool IsDrawingValueInRange(double value) { return value >= -kDrawingValueLimit && value <= kDrawingValueLimit; }

MenuScale MenuScaleFactors(TabletPoint lowerLeft, TabletPoint upperRight) {
  assert(IsValidMenuArea(lowerLeft, upperRight) && "menu scale of an invalid area");
  return MenuScale{kMenuWidthUnits / CountDifference(lowerLeft.x, upperRight.x),
                   kMenuHeightUnits / CountDifference(lowerLeft.y, upperRight.y)};
}

float DrawScaleFactor(float lowerLeftValue, float upperRightValue, int16_t lowerLeftCount, int16_t upperRightCount) {
  assert(lowerLeftCount != upperRightCount && "drawing scale over corners on one line");
  // Values 0 to 100 over counts 2000 to 12000 give 0.01 per count; over counts 12000 to 2000 they
  // give -0.01, so the sign carries a reversed axis.
  return (upperRightValue - lowerLeftValue) / CountDifference(lowerLeftCount, upperRightCount);
}

}  // namespace xq
