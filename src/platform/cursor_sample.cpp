#include "platform/cursor_sample.h"

#include <algorithm>

namespace xq {

namespace {

// Code page 437.
constexpr uint8_t kHorizontalLine = 0xC4;
constexpr uint8_t kVerticalLine = 0xB3;
constexpr uint8_t kCrossLines = 0xC5;
constexpr uint8_t kUpperHalfBlock = 0xDF;
constexpr uint8_t kLowerHalfBlock = 0xDC;

constexpr int kTypeX = 1;
constexpr int kTypeFullScreen = 2;
constexpr int kColourOffset = 128;

// Unit k from the centre (0 the centre itself) lies outside a gap of g units across the middle.
bool Lit(int unit, int gap) { return 2 * unit + 1 > gap; }

class Cells {
 public:
  void Add(int row, int column, uint8_t glyph, DriverGlyph driverGlyph = DriverGlyph::None) {
    if (row < kSampleTopRow || row > kSampleBottomRow || column < 1 || column > kScreenColumns) return;
    cells_.push_back(SampleCell{row, column, glyph, driverGlyph});
  }
  std::vector<SampleCell> Take() { return std::move(cells_); }

 private:
  std::vector<SampleCell> cells_;
};

struct ArmGlyph {
  uint8_t glyph = kVerticalLine;
  DriverGlyph driverGlyph = DriverGlyph::None;
};

// Vertical units are half rows: the j-th cell above or below the centre holds units 2j - 1 (its
// half next to the centre) and 2j (its far half). A half lit is half a line, which joins the
// arm's line where a half block would stand out as a square.
ArmGlyph VerticalArmGlyph(bool nearLit, bool farLit, bool above) {
  if (nearLit && farLit) return {};
  const bool upperHalf = above ? farLit : nearLit;
  if (upperHalf) return {kUpperHalfBlock, DriverGlyph::LightUp};
  return {kLowerHalfBlock, DriverGlyph::LightDown};
}

void AddPlus(Cells& cells, int radius, int gap, int row, int column) {
  if (Lit(0, gap)) cells.Add(row, column, kCrossLines);
  for (int unit = 1; unit <= radius; ++unit) {
    if (!Lit(unit, gap)) continue;
    cells.Add(row, column - unit, kHorizontalLine);
    cells.Add(row, column + unit, kHorizontalLine);
  }
  for (int j = 1; 2 * j - 1 <= radius; ++j) {
    const bool nearLit = Lit(2 * j - 1, gap);
    const bool farLit = 2 * j <= radius && Lit(2 * j, gap);
    if (!nearLit && !farLit) continue;
    const ArmGlyph up = VerticalArmGlyph(nearLit, farLit, true);
    const ArmGlyph down = VerticalArmGlyph(nearLit, farLit, false);
    cells.Add(row - j, column, up.glyph, up.driverGlyph);
    cells.Add(row + j, column, down.glyph, down.driverGlyph);
  }
}

void AddX(Cells& cells, int radius, int gap, int row, int column) {
  if (Lit(0, gap)) cells.Add(row, column, 'X');
  for (int unit = 1; unit <= radius; ++unit) {
    if (!Lit(unit, gap)) continue;
    // Rounding up puts units 1 and 2 on the first row away, 3 and 4 on the second.
    const int rows = (unit + 1) / 2;
    cells.Add(row - rows, column - unit, '\\');
    cells.Add(row - rows, column + unit, '/');
    cells.Add(row + rows, column - unit, '/');
    cells.Add(row + rows, column + unit, '\\');
  }
}

void AddFullScreen(Cells& cells, int row, int column) {
  for (int c = 1; c <= kScreenColumns; ++c) cells.Add(row, c, c == column ? kCrossLines : kHorizontalLine);
  for (int r = kSampleTopRow; r <= kSampleBottomRow; ++r) {
    // The crossing is already in the list. A second entry would record the sample's own glyph as
    // the earlier content, and hiding would leave it on screen.
    if (r != row) cells.Add(r, column, kVerticalLine);
  }
}

}  // namespace

// A gap of at least 2 * reach + 1 leaves the plus and the X empty; Toggle still counts that as
// shown.
std::vector<SampleCell> CursorSampleCells(int radius, int gap, int type, int centreRow, int centreColumn) {
  Cells cells;
  // No arm reaches past the screen's width, whatever radius the driver was given.
  const int reach = std::clamp(radius, 0, kScreenColumns);
  switch (type) {
    case kTypeFullScreen:
      AddFullScreen(cells, centreRow, centreColumn);
      break;
    case kTypeX:
      AddX(cells, reach, gap, centreRow, centreColumn);
      break;
    default:
      AddPlus(cells, reach, gap, centreRow, centreColumn);
      break;
  }
  return cells.Take();
}

void CursorSampleLayer::Toggle(CellGrid& grid, int radius, int gap, int type, int colour, int pixelX, int pixelY) {
  if (shown_) {
    for (const Covered& cell : covered_) {
      if (grid.At(cell.row, cell.column) == cell.drawn) grid.Put(cell.row, cell.column, cell.before);
    }
    covered_.clear();
    shown_ = false;
    return;
  }
  const auto foreground = static_cast<uint8_t>((colour - kColourOffset) & 15);
  const int row = pixelY / kPixelsPerCell + 1;
  const int column = pixelX / kPixelsPerCell + 1;
  for (const SampleCell& cell : CursorSampleCells(radius, gap, type, row, column)) {
    const Cell before = grid.At(cell.row, cell.column);
    const Cell drawn{cell.glyph, foreground, before.background, cell.driverGlyph};
    covered_.push_back(Covered{cell.row, cell.column, before, drawn});
    grid.Put(cell.row, cell.column, drawn);
  }
  shown_ = true;
}

// Without this reset the next Toggle would take the restoring branch and draw nothing.
void CursorSampleLayer::Forget() {
  covered_.clear();
  shown_ = false;
}

}  // namespace xq
