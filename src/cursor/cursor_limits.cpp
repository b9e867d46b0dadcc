/*
 * Rules for which cursor radius, gap, type and colour go together, computed from the arguments
 * alone with no stored state. The gap limit follows from the radius, and the refusal functions
 * return a reason that RefusalMessage turns into text.
 */
#include "cursor/cursor_limits.h"

#include <algorithm>
#include <limits>

#include "platform/pc_colours.h"

namespace xq {

// Worked out in int so that doubling cannot overflow: radius 3 gives 5, radius 20000 gives 39999,
// cut to 32767.
int16_t MaxCursorGap(int16_t radius) {
  const int gap = 2 * static_cast<int>(radius) - 1;
  return static_cast<int16_t>(std::clamp<int>(gap, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

// Going down to radius 3 turns a gap of 19 into 5.
int16_t GapForRadius(int16_t gap, int16_t radius) { return std::min(gap, MaxCursorGap(radius)); }

// Compared with 0 because a negative odd number leaves -1.
bool IsOddGap(int16_t gap) { return gap % 2 != 0; }

int16_t SampleStyleColour(int16_t storedColour) {
  constexpr int white = kCursorColourOffset + kWhite;
  constexpr int lightGrey = kCursorColourOffset + kLightGrey;
  return storedColour == white ? int16_t{lightGrey} : storedColour;
}

int16_t ShownColourNumber(int16_t colourNumber) {
  return colourNumber == kWhite ? int16_t{kLightGrey} : colourNumber;
}

CursorRefusal RadiusChangeRefusal(int16_t type) {
  return type == kCursorTypeFullScreen ? CursorRefusal::NoRadiusOnFullScreen : CursorRefusal::None;
}

// At radius 1 the largest gap is 1, also the smallest, so there is nothing to choose.
CursorRefusal GapChangeRefusal(int16_t type, int16_t radius) {
  if (type == kCursorTypeFullScreen) return CursorRefusal::NoGapOnFullScreen;
  // Below radius 1 (a value the siblings should never leave) no gap could ever be accepted either.
  if (radius <= kMinCursorRadius) return CursorRefusal::RadiusTooSmallForGap;
  return CursorRefusal::None;
}

// The views refer to string literals and stay valid after the call.
std::string_view RefusalMessage(CursorRefusal refusal) {
  switch (refusal) {
    case CursorRefusal::None:
      return "";
    case CursorRefusal::NoRadiusOnFullScreen:
      return "No RADIUS on Cursor Type 3";
    case CursorRefusal::NoGapOnFullScreen:
      return "No GAP on Cursor Type 3";
    case CursorRefusal::RadiusTooSmallForGap:
      return "Radius too small for gap change";
  }
  return "";
}

}  // namespace xq
