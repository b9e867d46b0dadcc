#include "platform/frame_fill.h"

#include <cstddef>

#include "platform/narrow_glyphs.h"

namespace xq {

namespace {

// One loop for each kind of screen: the common one (no lines, UTF-8) then tests nothing else
// in each cell.
template <bool kAnyLines, bool kNarrow>
void Fill(const CellGrid& grid, PaletteDepth depth, const ScreenWriter& writer, Frame& frame) {
  const auto& cells = grid.Cells();
  // Cells mostly share the colours of the one before: the pen is made again only when they change.
  int penKey = -1;
  ShownCell blank(u' ', Pen{});
  // A narrow glyph is looked up again only when the byte changes: most cells are blank.
  int narrowByte = -1;
  NarrowGlyph narrow;
  for (size_t at = 0; at < cells.size(); ++at) {
    const Cell& cell = cells[at];
    bool boxed = false;
    if constexpr (kAnyLines) {
      boxed = grid.Boxed(static_cast<int>(at) / kScreenColumns + 1, static_cast<int>(at) % kScreenColumns + 1);
    }
    const int key = cell.foreground | cell.background << 8 | (boxed ? 1 << 16 : 0);
    if (key != penKey) {
      blank = ShownCell(u' ', PenFor(cell, boxed, depth));
      penKey = key;
    }
    if constexpr (kNarrow) {
      if (cell.glyph != narrowByte) {
        narrow = NarrowGlyphFor(cell.glyph, true);
        if (narrow.lineDrawing && !writer.HasLineDrawing(narrow.glyph)) narrow = NarrowGlyphFor(cell.glyph, false);
        narrowByte = cell.glyph;
      }
      frame[at] = blank.WithGlyph(static_cast<char16_t>(narrow.glyph), narrow.lineDrawing);
    } else {
      frame[at] = blank.WithGlyph(static_cast<char16_t>(UnicodeGlyph(cell)));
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
