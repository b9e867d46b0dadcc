#include "platform/palette_map.h"

#include <array>

namespace xq {

namespace {

// The PC orders its colours blue, green, red from the low bit; curses red, green, blue.
constexpr std::array<int16_t, 8> kCursesForPalette = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBright = 8;
constexpr int kBlink = 16;
constexpr int kLightGrey = 7;

}  // namespace

PaletteDepth PaletteDepthFor(int colours, int colourPairs) {
  // Pair 0 is fixed, so 16 x 8 pairs need 129.
  if (colours >= 16 && colourPairs >= 16 * 8 + 1) return PaletteDepth::Sixteen;
  // 8 x 8 pairs fit in 64 when pair 0 is made light grey on black.
  if (colours >= 8 && colourPairs >= 8 * 8) return PaletteDepth::Eight;
  return PaletteDepth::None;
}

CellLook LookFor(const Cell& cell, bool boxed, PaletteDepth depth) {
  const int foreground = cell.foreground & 15;
  const int background = cell.background & 7;
  CellLook look;
  look.blink = (cell.foreground & kBlink) != 0;
  look.reverse = boxed;
  switch (depth) {
    case PaletteDepth::Sixteen:
      look.pair = static_cast<int16_t>(1 + foreground * 8 + background);
      break;
    case PaletteDepth::Eight:
      look.pair = static_cast<int16_t>(((foreground & 7) ^ kLightGrey) * 8 + background);
      look.bold = (foreground & kBright) != 0;
      break;
    case PaletteDepth::None:
      look.bold = (foreground & kBright) != 0;
      // A coloured background stands out as reverse video; a boxed one turns back.
      look.reverse = (background != 0) != boxed;
      break;
  }
  return look;
}

int16_t CursesColourFor(int paletteColour, PaletteDepth depth) {
  const int16_t dark = kCursesForPalette[paletteColour & 7];
  if (depth == PaletteDepth::Sixteen && (paletteColour & kBright) != 0) return static_cast<int16_t>(dark + 8);
  return dark;
}

}  // namespace xq
