#pragma once
// The arithmetic of tablet scaling, apart from its screens: which digitized corners are
// accepted, which typed drawing values are in range, and the four scale factors.

#include <cstdint>

namespace xq {

// A tablet position in counts, as the driver reports it (y growing upwards).
struct TabletPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// The menu area's upper-right corner must lie strictly right of and above its lower-left one.
bool IsValidMenuArea(TabletPoint lowerLeft, TabletPoint upperRight);

// Strictly inside the menu area on both axes; a corner on the border is outside.
bool IsInsideMenu(TabletPoint corner, TabletPoint menuLowerLeft, TabletPoint menuUpperRight);

// The drawing area's corners may lie either way round, but not on one vertical or one horizontal
// line: the drawing scale would divide by zero.
bool IsValidDrawingArea(TabletPoint lowerLeft, TabletPoint upperRight);

// Drawing values run from -30000 to +30000, compared in double precision.
inline constexpr double kDrawingValueLimit = 30000;
bool IsDrawingValueInRange(double value);

// The menu area counts as 57 units wide and 181 high.
inline constexpr float kMenuWidthUnits = 57;
inline constexpr float kMenuHeightUnits = 181;

struct MenuScale {
  float x = 0;
  float y = 0;
};
// Only for a valid menu area.
MenuScale MenuScaleFactors(TabletPoint lowerLeft, TabletPoint upperRight);

// Drawing units per tablet count on one axis: the difference of the values in single precision
// over the difference of the counts. Only for corners that are not on one line of that axis.
float DrawScaleFactor(float lowerLeftValue, float upperRightValue, int16_t lowerLeftCount, int16_t upperRightCount);

}  // namespace xq
