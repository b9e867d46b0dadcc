#pragma once
// The limits of the drawing cursor's four parameters and the rules that tie them together, as
// plain functions of their values, so the settings screen only asks and the rules can be tested
// alone.

#include <cstdint>
#include <string_view>

namespace xq {

// Elements of the block's cursorParams.
inline constexpr int kCursorRadiusElement = 1;
inline constexpr int kCursorGapElement = 2;
inline constexpr int kCursorTypeElement = 3;
inline constexpr int kCursorColourElement = 4;

inline constexpr int16_t kMinCursorRadius = 1;
inline constexpr int16_t kMaxCursorRadius = 10;
inline constexpr int16_t kMinCursorGap = 1;
// Stored 0 to 2, shown and entered as 1 to 3.
inline constexpr int16_t kCursorTypePlus = 0;
inline constexpr int16_t kCursorTypeX = 1;
inline constexpr int16_t kCursorTypeFullScreen = 2;
inline constexpr int16_t kCursorTypeCount = 3;
// Colour numbers 1 to 15, stored with 128 added.
inline constexpr int16_t kMinCursorColour = 1;
inline constexpr int16_t kMaxCursorColour = 15;
inline constexpr int16_t kCursorColourOffset = 128;

// The largest gap a radius allows, 2 x radius - 1 (always odd), kept within 16 bits for a radius
// the siblings left far out of range.
int16_t MaxCursorGap(int16_t radius);

// The gap once the radius has changed: unchanged while it still fits, else the largest that does.
int16_t GapForRadius(int16_t gap, int16_t radius);

// Only odd gaps are taken; an even one sends the user back to the gap request.
bool IsOddGap(int16_t gap);

// White (colour 15) is not shown on this screen: the sample, the readout and the colour row show
// it in light grey (7), while 15 stays stored and is handed on unchanged when the screen is left.
int16_t SampleStyleColour(int16_t storedColour);
int16_t ShownColourNumber(int16_t colourNumber);

// Why a parameter cannot be changed with the style as it stands.
enum class CursorRefusal { None, NoRadiusOnFullScreen, NoGapOnFullScreen, RadiusTooSmallForGap };

CursorRefusal RadiusChangeRefusal(int16_t type);
// The type is tested first: a full-screen cursor of radius 1 gets the type's message.
CursorRefusal GapChangeRefusal(int16_t type, int16_t radius);
// The message shown for a refusal, on the request row.
std::string_view RefusalMessage(CursorRefusal refusal);

}  // namespace xq
