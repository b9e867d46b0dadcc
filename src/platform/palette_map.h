#pragma once
// How the PC text palette shows on a curses terminal: sixteen foregrounds on eight backgrounds
// as colour pairs where the terminal has the colours, bold for the bright half where it has only
// eight, and attributes alone where it has none.

#include <cstdint>

#include "platform/cell_grid.h"

namespace xq {

enum class PaletteDepth { Sixteen, Eight, None };

PaletteDepth PaletteDepthFor(int colours, int colourPairs);

// What curses is asked to draw a cell with.
struct CellLook {
  int16_t pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// A boxed cell (enclosed by the pixel layer's lines) is shown in reverse video.
CellLook LookFor(const Cell& cell, bool boxed, PaletteDepth depth);

// The curses colour number of a palette colour 0 to 15 (bright ones 8 higher on a 16-colour
// terminal, their dark forms on an 8-colour one).
int16_t CursesColourFor(int paletteColour, PaletteDepth depth);

}  // namespace xq
