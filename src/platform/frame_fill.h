#pragma once
// What each cell of the grid looks like on the terminal: its glyph in the terminal's character
// set and its pen in the terminal's palette.

#include "platform/cell_grid.h"
#include "platform/palette_map.h"
#include "platform/screen_writer.h"

namespace xq {

// Into the frame the writer hands out, in place. A narrow terminal (not UTF-8) gets only bytes
// below 0x80, from the writer's line-drawing set where it has the glyph.
void FillFrame(const CellGrid& grid, PaletteDepth depth, bool narrow, const ScreenWriter& writer, Frame& frame);

}  // namespace xq
