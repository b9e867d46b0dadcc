#pragma once
// What the codes in the handover block's fields mean: which function was asked for, which kind
// of pointing device is there, and what its buttons report.

#include <cstdint>

namespace xq {

// functionCode: the main drawing program asks for symbol information.
inline constexpr int16_t kSymbolInformationCode = 13;

// infoSelection: the INFO menu's choice (anything else hands back at once).
inline constexpr int16_t kInfoDatabaseUnits = 1;
inline constexpr int16_t kInfoTabletScaling = 2;
inline constexpr int16_t kInfoCursorSettings = 3;

// tabletType: below kTabletNoReading a relative pointer is read; kTabletNoReading gives no
// fresh reading; kFastTablet is polled without a pause.
inline constexpr int16_t kTabletNoReading = 2;
inline constexpr int16_t kFastTablet = 7;

// Whether the tablet type is one that ReadTablet serves.
constexpr bool IsTabletRead(int16_t tabletType) {
  return tabletType == 3 || tabletType == 5 || tabletType == 6 || tabletType == kFastTablet;
}

// Whether a poll of this tablet type reads nothing: no device, or a type whose reading is
// whatever tabletX and tabletY already hold.
constexpr bool MakesNoReading(int16_t tabletType) {
  return tabletType >= kTabletNoReading && !IsTabletRead(tabletType);
}

// buttonStatus as the screens read it.
inline constexpr int16_t kButtonNone = 0;
inline constexpr int16_t kButtonSelect = 1;  // button 1
inline constexpr int16_t kButtonLeave = 2;   // button 2
// Any report above kButtonLeave becomes kButtonOther, and the next reading re-anchors.
inline constexpr int16_t kButtonOther = 7;

// The raw button codes of a relative pointer.
inline constexpr int16_t kPointerSelect = 3;
inline constexpr int16_t kPointerSelectAlt = 6;
inline constexpr int16_t kPointerLeave = 5;

}  // namespace xq
