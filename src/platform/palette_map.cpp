#include "platform/palette_map.h"

#include <array>

#include "platform/pc_colours.h"

namespace xq {

namespace {

// The PC orders its colours blue, green, red from the low bit; terminals red, green, blue.
constexpr std::array<int8_t, 8> kCursesForPalette = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

PaletteDepth PaletteDepthFor(int colours) {
  if (colours >= 16) return PaletteDepth::Sixteen;
  if (colours >= 8) return PaletteDepth::Eight;
  return PaletteDepth::None;
}

Pen PenFor(const Cell& cell, bool boxed, PaletteDepth depth) {
  const int foreground = cell.foreground & 15;
  const int background = cell.background & 7;
  Pen pen;
  pen.blink = (cell.foreground & kBlink) != 0;
  pen.reverse = boxed;
  if (depth == PaletteDepth::None) {
    pen.bold = (foreground & kBright) != 0;
    // A coloured background stands out as reverse video; a boxed one turns back.
    pen.reverse = (background != 0) != boxed;
    return pen;
  }
  pen.foreground = CursesColourFor(foreground, depth);
  pen.background = CursesColourFor(background, depth);
  pen.bold = depth == PaletteDepth::Eight && (foreground & kBright) != 0;
  return pen;
}

int8_t CursesColourFor(int paletteColour, PaletteDepth depth) {
  const int8_t dark = kCursesForPalette[paletteColour & 7];
  if (depth == PaletteDepth::Sixteen && (paletteColour & kBright) != 0) return static_cast<int8_t>(dark + 8);
  return dark;
}

}  // namespace xq
