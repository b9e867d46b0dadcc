#pragma once
// The 25 x 80 text screen that console printing and the resident driver share, with the
// driver's exclusive-or pixel layer of 640 x 200 (8 x 8 pixels a cell) laid over it.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace xq {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kPixelsPerCell = 8;
inline constexpr int kPixelWidth = kScreenColumns * kPixelsPerCell;
inline constexpr int kPixelHeight = kScreenRows * kPixelsPerCell;

// Glyphs the driver draws that code page 437 has no byte for, named as Unicode names them: half
// a line, from the middle of the cell down or up. A cell that shows one keeps a code page 437
// stand-in as its glyph, for a terminal that shows no more than that.
enum class DriverGlyph : uint8_t { None, LightDown, LightUp };

// Colours are numbers of the PC text palette; a foreground of 16 or more blinks.
struct Cell {
  uint8_t glyph = ' ';  // code page 437
  uint8_t foreground = 7;
  uint8_t background = 0;
  DriverGlyph driverGlyph = DriverGlyph::None;
  bool operator==(const Cell&) const = default;
};

// What a cell shows where every glyph can be shown: its driver glyph, or its byte's. Inline:
// every cell of every frame asks.
inline char32_t UnicodeGlyph(const Cell& cell) {
  switch (cell.driverGlyph) {
    case DriverGlyph::None:
      break;
    case DriverGlyph::LightDown:
      return U'\u2577';
    case DriverGlyph::LightUp:
      return U'\u2575';
  }
  return Cp437Glyph(cell.glyph);
}

class CellGrid {
 public:
  CellGrid() { Clear(); }

  // Rows and columns count from 1, as on the screen. Positions outside the grid are ignored.
  // Inline: console printing puts its texts cell by cell.
  void Put(int row, int column, Cell cell) {
    if (!Contains(row, column)) return;
    Cell& target = cells_[(row - 1) * kScreenColumns + (column - 1)];
    if (target == cell) return;
    target = cell;
    ++version_;
  }
  // A text's bytes from row and column on, in one colour; the cells outside the grid are
  // dropped. Driver texts are drawn this way, a run at a time rather than cell by cell.
  void PutRun(int row, int column, std::string_view glyphs, uint8_t foreground, uint8_t background);
  const Cell& At(int row, int column) const;
  // Row by row from the top left.
  const std::array<Cell, kScreenRows * kScreenColumns>& Cells() const { return cells_; }
  static bool Contains(int row, int column) {
    return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
  }

  // Blank cells in light grey on black, and no lit pixels.
  void Clear();

  // Pixels count from 0, x to the right and y downwards.
  void TogglePixel(int x, int y);
  bool PixelLit(int x, int y) const;
  bool AnyPixelLit() const { return litPixels_ > 0; }
  // A cell enclosed on all four sides by lit lines: its own right and bottom pixel edges and the
  // facing edges of the cells to its left and above. Such a cell is shown in reverse video.
  bool Boxed(int row, int column) const;

  // Grows with every change, so a renderer can tell cheaply whether anything is left to show.
  uint64_t Version() const { return version_; }

 private:
  std::array<Cell, kScreenRows * kScreenColumns> cells_;
  // Made when the first pixel is lit: most screens draw no lines.
  std::vector<bool> pixels_;
  // Without lit pixels no cell is boxed, whether the layer was ever made or not.
  int litPixels_ = 0;
  uint64_t version_ = 0;
};

}  // namespace xq
