#pragma once
// How the PC text palette shows on a terminal: sixteen foregrounds on eight backgrounds where the
// terminal has sixteen colours, bold for the bright half where it has only eight, and attributes
// alone where it has none.

#include <cstdint>

#include "platform/cell_grid.h"

namespace xq {

enum class PaletteDepth { Sixteen, Eight, None };

PaletteDepth PaletteDepthFor(int colours);

// How the terminal is set to draw a cell: its colour numbers (-1 where it has no colours) and
// attributes, as the renderer sends them.
struct Pen {
  int8_t foreground = -1;
  int8_t background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

// A boxed cell (enclosed by the pixel layer's lines) is shown in reverse video.
Pen PenFor(const Cell& cell, bool boxed, PaletteDepth depth);

// The terminal's colour number of a palette colour 0 to 15 (bright ones 8 higher on a 16-colour
// terminal, their dark forms on an 8-colour one).
int8_t CursesColourFor(int paletteColour, PaletteDepth depth);

}  // namespace xq
