/*
 * Checks the cursor sample that CursorSampleLayer draws into a CellGrid on one Toggle and takes
 * away on the next. The layer remembers between the two calls what the cells showed and whether
 * the sample is up, so most tests here are about the order of Toggle, Put, Clear and Forget on one
 * grid. The shapes themselves are compared as text pictures, or as the plain cell list from
 * CursorSampleCells.
 */
#include "platform/cursor_sample.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_writer.h"

namespace xq {
namespace {

// The screen's own pixel for the sample's centre: the cell at row 10, column 21.
constexpr int kCentreX = 160;
// A cell is 8 pixels each way: 75 / 8 is 9, hence row 10, and 160 / 8 is 20, hence column 21.
constexpr int kCentreY = 75;
constexpr int kColour = 128 + 14;

// Rows `first` to `last`, columns `left` to `right` as text, blanks kept: as a terminal with every
// glyph shows them, or as the code page 437 bytes alone show them.
std::string Picture(const CellGrid& grid, int first, int last, int left, int right, bool bytesOnly = false) {
  std::string picture;
  for (int row = first; row <= last; ++row) {
    for (int column = left; column <= right; ++column) {
      const Cell& cell = grid.At(row, column);
      AppendUtf8(bytesOnly ? Cp437Glyph(cell.glyph) : UnicodeGlyph(cell), picture);
    }
    picture += "\n";
  }
  return picture;
}

// The grid and layer are new on each call, so the toggle draws rather than takes away and two
// results differ only by their style.
std::string Sample(int radius, int gap, int type) {
  CellGrid grid;
  CursorSampleLayer sample;
  sample.Toggle(grid, radius, gap, type, kColour, kCentreX, kCentreY);
  return Picture(grid, 1, kSampleBottomRow, 1, kScreenColumns);
}

// Whole cells, colours included, over the full screen; Picture would miss a change of colour
// alone.
std::vector<Cell> Cells(const CellGrid& grid) {
  std::vector<Cell> cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) cells.push_back(grid.At(row, column));
  }
  return cells;
}

// The radius counts whole cells across but half rows up and down. Radius 3 with gap 1 thus gives
// columns 18 to 20 and 22 to 24, while the upright arm fills row 9 and the lower half of row 8: 6
// + 4 = 10 cells. The diagonals of type 1 step one column and half a row at a time, 3 cells on
// each of 4 arms.
TEST(CursorSample, DrawsEachTypeAroundTheCentreCell) {
  const struct {
    int radius, gap, type;
    int first, last, left, right;
    std::string picture;
    size_t cells;  // all drawn, so none outside the picture
  } cases[] = {
      // an arm that ends half way down a row ends in half a line, which joins the arm
      {3, 1, 0, 7, 13, 17, 25,
       "         \n"
       "    ╷    \n"
       "    │    \n"
       " ─── ─── \n"
       "    │    \n"
       "    ╵    \n"
       "         \n",
       10},
      // a gap of 3 blanks three cells across and three half rows down the middle
      {4, 3, 0, 7, 13, 16, 26,
       "           \n"
       "     │     \n"
       "     ╵     \n"
       " ───   ─── \n"
       "     ╷     \n"
       "     │     \n"
       "           \n",
       10},
      {5, 3, 0, 6, 14, 15, 27,
       "             \n"
       "      ╷      \n"
       "      │      \n"
       "      ╵      \n"
       " ────   ──── \n"
       "      ╷      \n"
       "      │      \n"
       "      ╵      \n"
       "             \n",
       14},
      {3, 1, 1, 7, 13, 17, 25,
       "         \n"
       " \\     / \n"
       "  \\\\ //  \n"
       "         \n"
       "  // \\\\  \n"
       " /     \\ \n"
       "         \n",
       12},
  };
  for (const auto& c : cases) {
    CellGrid grid;
    CursorSampleLayer sample;
    sample.Toggle(grid, c.radius, c.gap, c.type, kColour, kCentreX, kCentreY);
    EXPECT_EQ(Picture(grid, c.first, c.last, c.left, c.right), c.picture)
        << "radius " << c.radius << " gap " << c.gap << " type " << c.type;
    EXPECT_EQ(CursorSampleCells(c.radius, c.gap, c.type, 10, 21).size(), c.cells)
        << "nothing drawn outside the picture";
  }
}

// Where only code page 437 can be shown (a terminal not in UTF-8), the half lines stand as half
// blocks: the lit half of the cell.
TEST(CursorSample, TheHalfLinesStandAsHalfBlocksInCodePage437) {
  CellGrid grid;
  CursorSampleLayer sample;
  sample.Toggle(grid, 5, 3, 0, kColour, kCentreX, kCentreY);
  EXPECT_EQ(Picture(grid, 7, 13, 21, 21, true), "▄\n│\n▀\n \n▄\n│\n▀\n");
  EXPECT_EQ(Picture(grid, 7, 13, 21, 21), "╷\n│\n╵\n \n╷\n│\n╵\n");
}

TEST(CursorSample, FullScreenIsAWholeRowAndAWholeColumnOfTheSampleArea) {
  CellGrid grid;
  CursorSampleLayer sample;
  sample.Toggle(grid, 5, 3, 2, kColour, kCentreX, kCentreY);
  std::string row10;
  for (int column = 1; column <= kScreenColumns; ++column) AppendUtf8(column == 21 ? U'┼' : U'─', row10);
  EXPECT_EQ(Picture(grid, 10, 10, 1, kScreenColumns), row10 + "\n");
  std::string column21;
  for (int row = 1; row <= kSampleBottomRow; ++row) column21 += row == 10 ? "┼\n" : "│\n";
  EXPECT_EQ(Picture(grid, 1, kSampleBottomRow, 21, 21), column21);
  EXPECT_EQ(grid.At(21, 21).glyph, ' ') << "the menu rows stay clear";
  EXPECT_EQ(grid.At(1, 21).foreground, 14);
}

// Gaps go up in twos, as each step blanks one more place on both sides of the centre. Following
// the pictures above, gap 19 still leaves the outermost place of radius 10, so no picture comes
// out empty. A style that looked like another would shrink the set below 10.
TEST(CursorSample, EveryRadiusAndEveryGapLooksDifferent) {
  for (int type : {0, 1}) {
    std::set<std::string> byRadius;
    for (int radius = 1; radius <= 10; ++radius) byRadius.insert(Sample(radius, 1, type));
    EXPECT_EQ(byRadius.size(), 10u) << "type " << type;
    std::set<std::string> byGap;
    for (int gap = 1; gap <= 19; gap += 2) byGap.insert(Sample(10, gap, type));
    EXPECT_EQ(byGap.size(), 10u) << "type " << type;
  }
}

TEST(CursorSample, SecondToggleRestoresWhatTheCellsShowed) {
  for (int type : {0, 1, 2}) {
    CellGrid grid;
    // Letters and colours vary from cell to cell, so a cell restored from the wrong place shows.
    // At radius 10 the sample reaches beyond rows 8 to 12 and covers blank cells as well.
    for (int row = 8; row <= 12; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        grid.Put(row, column, Cell{static_cast<uint8_t>('A' + column % 26), static_cast<uint8_t>(column % 16),
                                   static_cast<uint8_t>(row % 8)});
      }
    }
    const std::vector<Cell> before = Cells(grid);
    CursorSampleLayer sample;
    sample.Toggle(grid, 10, 1, type, kColour, kCentreX, kCentreY);
    EXPECT_TRUE(sample.Shown());
    EXPECT_NE(Cells(grid), before);
    EXPECT_EQ(grid.At(10, 22).background, 10 % 8) << "drawn over the cell's own background";
    sample.Toggle(grid, 10, 1, type, kColour, kCentreX, kCentreY);
    EXPECT_FALSE(sample.Shown());
    EXPECT_EQ(Cells(grid), before) << "type " << type;
  }
}

// Taking the sample away must not put old contents over something newer: the cell at column 22
// keeps its N, while its untouched neighbour at 23 goes back to blank.
TEST(CursorSample, ACellDrawnOverMeanwhileKeepsTheNewerDrawing) {
  CellGrid grid;
  CursorSampleLayer sample;
  sample.Toggle(grid, 3, 1, 0, kColour, kCentreX, kCentreY);
  const Cell newer{'N', 12, 0};
  grid.Put(10, 22, newer);
  sample.Toggle(grid, 3, 1, 0, kColour, kCentreX, kCentreY);
  EXPECT_EQ(grid.At(10, 22), newer);
  EXPECT_EQ(grid.At(10, 23), Cell{});
}

TEST(CursorSample, AfterForgettingTheNextToggleDrawsAgain) {
  CellGrid grid;
  CursorSampleLayer sample;
  sample.Toggle(grid, 3, 1, 0, kColour, kCentreX, kCentreY);
  grid.Clear();
  // Without this the layer would still count the sample as shown, and the next toggle would take
  // it away instead of drawing it on the cleared grid.
  sample.Forget();
  sample.Toggle(grid, 3, 1, 0, kColour, kCentreX, kCentreY);
  EXPECT_EQ(grid.At(10, 22).glyph, 0xC4);
}

TEST(CursorSample, StaysInsideTheSampleAreaWhateverTheStyle) {
  const struct {
    int radius, gap, type, x, y;
  } cases[] = {{10, 1, 0, 8, 8}, {10, 1, 1, 632, 152}, {30000, -5, 1, kCentreX, kCentreY},
               {-3, 1, 0, kCentreX, kCentreY}, {5, 1, 2, -100, 500}};
  // Centres in the corners, such as 632, 152 for row 20 and column 80, a centre off the screen,
  // and radii and gaps that are huge or negative. An empty list passes too; only a cell outside
  // the area fails.
  for (const auto& c : cases) {
    for (const SampleCell& cell : CursorSampleCells(c.radius, c.gap, c.type, c.y / 8 + 1, c.x / 8 + 1)) {
      EXPECT_TRUE(cell.row >= kSampleTopRow && cell.row <= kSampleBottomRow && cell.column >= 1 &&
                  cell.column <= kScreenColumns)
          << cell.row << "," << cell.column;
    }
  }
}

}  // namespace
}  // namespace xq
