#include "platform/frame_fill.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/cp437.h"
#include "platform/narrow_glyphs.h"

namespace xq {

namespace {

// One loop for each kind of screen: the common one (no lines, UTF-8) then tests nothing else
// in each cell.
template <bool kAnyLines, bool kNarrow>
void Fill(const CellGrid& grid, PaletteDepth depth, const ScreenWriter& writer, Frame& frame) {
  const auto& cells = grid.Cells();
  // Cells mostly share the colours of the one before.
  int penKey = -1;
  // The cell as its eight bytes, the pen's part kept from one cell to the next.
  uint64_t shown = 0;
  for (size_t at = 0; at < cells.size(); ++at) {
    const Cell& cell = cells[at];
    bool boxed = false;
    if constexpr (kAnyLines) {
      boxed = grid.Boxed(static_cast<int>(at) / kScreenColumns + 1, static_cast<int>(at) % kScreenColumns + 1);
    }
    const int key = cell.foreground | cell.background << 8 | (boxed ? 1 << 16 : 0);
    if (key != penKey) {
      shown = std::bit_cast<uint64_t>(ShownCell{u' ', PenFor(cell, boxed, depth)});
      penKey = key;
    }
    const auto pcGlyph = static_cast<char16_t>(Cp437Glyph(cell.glyph));
    static_assert(offsetof(ShownCell, glyph) == 0);
    std::memcpy(&shown, &pcGlyph, sizeof pcGlyph);
    std::memcpy(static_cast<void*>(&frame[at]), &shown, sizeof shown);
    if constexpr (kNarrow) {
      NarrowGlyph glyph = NarrowGlyphFor(cell.glyph, true);
      if (glyph.lineDrawing && !writer.HasLineDrawing(glyph.glyph)) glyph = NarrowGlyphFor(cell.glyph, false);
      frame[at].glyph = static_cast<char16_t>(glyph.glyph);
      frame[at].lineDrawing = glyph.lineDrawing;
    }
  }
}

}  // namespace

void FillFrame(const CellGrid& grid, PaletteDepth depth, bool narrow, const ScreenWriter& writer, Frame& frame) {
  // Without lines no cell is boxed.
  const bool anyLines = grid.AnyPixelLit();
  if (anyLines) {
    narrow ? Fill<true, true>(grid, depth, writer, frame) : Fill<true, false>(grid, depth, writer, frame);
  } else {
    narrow ? Fill<false, true>(grid, depth, writer, frame) : Fill<false, false>(grid, depth, writer, frame);
  }
}

}  // namespace xq
