#pragma once
// A row of the cell grid as the text its glyphs make, for tests to compare with.

#include <string>

#include "platform/cell_grid.h"

namespace xq::test {

inline std::string GridRowText(const CellGrid& grid, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += static_cast<char>(grid.At(row, column).glyph);
  return text;
}

}  // namespace xq::test
