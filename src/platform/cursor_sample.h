#pragma once
// The drawing cursor's sample as the resident-driver stand-in shows it on a text screen. The
// driver's pixel layer shows only boxes, so the sample is drawn in cells: a radius unit is one
// cell across and half a row up and down, which keeps the units square on a common terminal.
// "+": arms of line glyphs, with half lines where an arm ends or starts in the middle of a row
// (half blocks where no more than code page 437 can be shown).
// "X": diagonals of "/" and "\", one cell a unit, two units a row. Full screen: a whole row and a
// whole column of the sample area. The gap blanks the units nearest the centre: gap g leaves
// g cells blank across the middle (and g half rows down the middle).

#include <cstdint>
#include <vector>

#include "platform/cell_grid.h"

namespace xq {

// The sample stays above the rows the settings screen writes on.
inline constexpr int kSampleTopRow = 1;
inline constexpr int kSampleBottomRow = 20;

struct SampleCell {
  int row = 0;
  int column = 0;
  uint8_t glyph = ' ';
  DriverGlyph driverGlyph = DriverGlyph::None;
};

// The cells of a sample centred on the cell at centreRow, centreColumn, clipped to the sample
// area; type 1 is the X, 2 the full-screen cross-hair, any other the "+".
std::vector<SampleCell> CursorSampleCells(int radius, int gap, int type, int centreRow, int centreColumn);

// The sample on the grid: the first Toggle draws it, the second puts back exactly what the cells
// showed before, text and colours. A cell that was drawn over meanwhile keeps the newer drawing.
class CursorSampleLayer {
 public:
  // colour is the driver's, with 128 added; pixelX, pixelY the centre in driver pixels.
  void Toggle(CellGrid& grid, int radius, int gap, int type, int colour, int pixelX, int pixelY);
  // The screen was cleared: there is nothing left to put back.
  void Forget();
  bool Shown() const { return shown_; }

 private:
  struct Covered {
    int row = 0;
    int column = 0;
    Cell before;
    Cell drawn;
  };
  std::vector<Covered> covered_;
  bool shown_ = false;
};

}  // namespace xq
