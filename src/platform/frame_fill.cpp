#include "platform/frame_fill.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/cp437.h"
#include "platform/narrow_glyphs.h"

namespace xq {

void FillFrame(const CellGrid& grid, PaletteDepth depth, bool narrow, const ScreenWriter& writer, Frame& frame) {
  const auto& cells = grid.Cells();
  // Without lines no cell is boxed; and cells mostly share the colours of the one before.
  const bool anyLines = grid.AnyPixelLit();
  int penKey = -1;
  // The cell as its eight bytes, the pen's part kept from one cell to the next.
  uint64_t shown = 0;
  for (size_t at = 0; at < cells.size(); ++at) {
    const Cell& cell = cells[at];
    const bool boxed = anyLines && grid.Boxed(static_cast<int>(at) / kScreenColumns + 1,
                                              static_cast<int>(at) % kScreenColumns + 1);
    const int key = cell.foreground | cell.background << 8 | (boxed ? 1 << 16 : 0);
    if (key != penKey) {
      shown = std::bit_cast<uint64_t>(ShownCell{u' ', PenFor(cell, boxed, depth)});
      penKey = key;
    }
    const auto pcGlyph = static_cast<char16_t>(Cp437Glyph(cell.glyph));
    static_assert(offsetof(ShownCell, glyph) == 0);
    std::memcpy(&shown, &pcGlyph, sizeof pcGlyph);
    std::memcpy(static_cast<void*>(&frame[at]), &shown, sizeof shown);
    if (!narrow) continue;
    NarrowGlyph glyph = NarrowGlyphFor(cell.glyph, true);
    if (glyph.lineDrawing && !writer.HasLineDrawing(glyph.glyph)) glyph = NarrowGlyphFor(cell.glyph, false);
    frame[at].glyph = static_cast<char16_t>(glyph.glyph);
    frame[at].lineDrawing = glyph.lineDrawing;
  }
}

}  // namespace xq
