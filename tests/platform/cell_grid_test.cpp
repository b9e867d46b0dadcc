/*
 * Tests how CellGrid::PutRun clips a run to the screen and when it counts a change. Each clipping
 * case draws on a fresh grid, compares a whole row and checks that the version moves only if
 * something was drawn.
 */
#include "platform/cell_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "support/grid_text.h"

namespace xq {
namespace {

using test::GridRowText;

TEST(CellGridPutRun, KeepsWhatFallsInsideTheRowAndDropsTheRest) {
  struct Case {
    int row, column;
    std::string text;
    int firstColumn;  // where the kept bytes start; 0 when nothing is drawn
    std::string kept;
  };
  // Columns count from 1 to 80. With "ABCDE" at -1, A and B fall on columns -1 and 0, so C is the
  // first byte kept.
  const Case cases[] = {
      {3, 10, "ABC", 10, "ABC"},
      {3, 78, "ABCDE", 78, "ABC"},
      {3, 80, "AB", 80, "A"},
      {3, 81, "AB", 0, ""},
      {3, -1, "ABCDE", 1, "CDE"},
      {3, 0, "A", 0, ""},
      {0, 10, "ABC", 0, ""},
      {26, 10, "ABC", 0, ""},
  };
  for (const Case& c : cases) {
    CellGrid grid;
    const uint64_t before = grid.Version();
    grid.PutRun(c.row, c.column, c.text, 14, 1);
    const std::string blank(kScreenColumns, ' ');
    std::string expected = blank;
    if (c.firstColumn > 0) expected.replace(c.firstColumn - 1, c.kept.size(), c.kept);
    // For a row off the screen, row 1 is looked at instead and must still be blank.
    const int row = c.row >= 1 && c.row <= kScreenRows ? c.row : 1;
    EXPECT_EQ(GridRowText(grid, row), expected) << c.row << "," << c.column;
    EXPECT_EQ(grid.Version() != before, !c.kept.empty()) << c.row << "," << c.column;
    if (c.firstColumn > 0) {
      EXPECT_EQ(grid.At(row, c.firstColumn), (Cell{static_cast<uint8_t>(c.kept[0]), 14, 1}));
    }
  }
}

TEST(CellGridPutRun, DrawingTheSameRunAgainChangesNothing) {
  CellGrid grid;
  grid.PutRun(5, 1, "SAME", 7, 0);
  const uint64_t drawn = grid.Version();
  grid.PutRun(5, 1, "SAME", 7, 0);
  EXPECT_EQ(grid.Version(), drawn);
  // Only a number after the text differs, and that too counts as a change.
  grid.PutRun(5, 1, "SAME", 15, 0);
  EXPECT_GT(grid.Version(), drawn);
}

}  // namespace
}  // namespace xq
