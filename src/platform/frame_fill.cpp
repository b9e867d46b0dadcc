#include "platform/frame_fill.h"

#include "platform/cp437.h"
#include "platform/narrow_glyphs.h"

namespace xq {

void FillFrame(const CellGrid& grid, PaletteDepth depth, bool narrow, const ScreenWriter& writer, Frame& frame) {
  const auto& cells = grid.Cells();
  // Without lines no cell is boxed; and cells mostly share the colours of the one before.
  const bool anyLines = grid.AnyPixelLit();
  int penKey = -1;
  Pen pen;
  for (size_t at = 0; at < cells.size(); ++at) {
    const Cell& cell = cells[at];
    const bool boxed = anyLines && grid.Boxed(static_cast<int>(at) / kScreenColumns + 1,
                                              static_cast<int>(at) % kScreenColumns + 1);
    const int key = cell.foreground | cell.background << 8 | (boxed ? 1 << 16 : 0);
    if (key != penKey) {
      pen = PenFor(cell, boxed, depth);
      penKey = key;
    }
    ShownCell& shown = frame[at];
    shown = ShownCell{static_cast<char16_t>(Cp437Glyph(cell.glyph)), pen};
    if (!narrow) continue;
    NarrowGlyph glyph = NarrowGlyphFor(cell.glyph, true);
    if (glyph.lineDrawing && !writer.HasLineDrawing(glyph.glyph)) glyph = NarrowGlyphFor(cell.glyph, false);
    shown.glyph = static_cast<char16_t>(glyph.glyph);
    shown.lineDrawing = glyph.lineDrawing;
  }
}

}  // namespace xq
