#pragma once
// The colours of the PC text palette by name. 8 to 15 are the bright forms of 0 to 7; a
// foreground plus kBlink blinks.

namespace xq {

enum PcColour : int {
  kBlack = 0,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};
inline constexpr int kBright = 8;
inline constexpr int kBlink = 16;

}  // namespace xq
