#include "platform/frame_fill.h"

#include "platform/cp437.h"
#include "platform/narrow_glyphs.h"

namespace xq {

void FillFrame(const CellGrid& grid, PaletteDepth depth, bool narrow, const ScreenWriter& writer, Frame& frame) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = grid.At(row, column);
      ShownCell& shown = frame[static_cast<size_t>((row - 1) * kScreenColumns + (column - 1))];
      shown = ShownCell{Cp437Glyph(cell.glyph), PenFor(cell, grid.Boxed(row, column), depth)};
      if (!narrow) continue;
      NarrowGlyph glyph = NarrowGlyphFor(cell.glyph, true);
      if (glyph.lineDrawing && !writer.HasLineDrawing(glyph.glyph)) glyph = NarrowGlyphFor(cell.glyph, false);
      shown.glyph = glyph.glyph;
      shown.lineDrawing = glyph.lineDrawing;
    }
  }
}

}  // namespace xq
