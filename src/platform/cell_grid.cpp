/*
 * Keeps text cells and a pixel layer in flat arrays, the layer made at the first toggle. Clearing
 * or toggling a pixel inside the layer raises the version; a text run does so once, and only if
 * some cell differs. The count of lit pixels follows the toggles and lets the box test stop early.
 */
#include "platform/cell_grid.h"

namespace xq {

namespace {
// Checks nothing, so callers do first: row 2, column 1 gives 80.
int CellIndex(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
}  // namespace

void CellGrid::PutRun(int row, int column, std::string_view glyphs, uint8_t foreground, uint8_t background) {
  if (row < 1 || row > kScreenRows || column > kScreenColumns) return;
  if (column < 1) {
    // From column -1, "ABCD" loses two bytes and "CD" starts at column 1.
    const size_t outside = static_cast<size_t>(1 - column);
    if (outside >= glyphs.size()) return;
    glyphs.remove_prefix(outside);
    column = 1;
  }
  glyphs = glyphs.substr(0, static_cast<size_t>(kScreenColumns - column + 1));
  Cell* target = &cells_[CellIndex(row, column)];
  bool changed = false;
  for (const char byte : glyphs) {
    const Cell cell{static_cast<uint8_t>(byte), foreground, background};
    if (*target != cell) {
      *target = cell;
      changed = true;
    }
    ++target;
  }
  if (changed) ++version_;
}

const Cell& CellGrid::At(int row, int column) const {
  static const Cell outside{};
  if (!Contains(row, column)) return outside;
  return cells_[CellIndex(row, column)];
}

void CellGrid::Clear() {
  cells_.fill(Cell{});
  pixels_.assign(pixels_.size(), false);  // nothing while no pixel was ever lit
  litPixels_ = 0;
  ++version_;
}

void CellGrid::TogglePixel(int x, int y) {
  if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return;
  if (pixels_.empty()) pixels_.assign(kPixelWidth * kPixelHeight, false);
  // A vector<bool> element is a proxy, so the assignment below reaches the layer; a plain bool
  // would be a copy.
  auto pixel = pixels_[y * kPixelWidth + x];
  pixel = !pixel;
  litPixels_ += pixel ? 1 : -1;
  ++version_;
}

bool CellGrid::PixelLit(int x, int y) const {
  if (pixels_.empty() || x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return false;
  return pixels_[y * kPixelWidth + x];
}

bool CellGrid::Boxed(int row, int column) const {
  if (litPixels_ == 0 || !Contains(row, column)) return false;
  const int left = (column - 1) * kPixelsPerCell;
  const int top = (row - 1) * kPixelsPerCell;
  const int right = left + kPixelsPerCell - 1;
  const int bottom = top + kPixelsPerCell - 1;
  for (int i = 0; i < kPixelsPerCell; ++i) {
    // Cell 2,2 spans pixels 8 to 15 and needs its neighbours' edges at 7. In row 1 or column 1
    // that edge is -1, never lit, so no such cell is boxed.
    if (!PixelLit(right, top + i) || !PixelLit(left + i, bottom) || !PixelLit(left - 1, top + i) ||
        !PixelLit(left + i, top - 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace xq
