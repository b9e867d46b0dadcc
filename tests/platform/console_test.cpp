/*
 * Prints into a CellGrid through a Console and checks the cells, their colours and where the
 * cursor ends up when text reaches the right edge or the last cell.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/grid_text.h"

namespace xq {
namespace {

using test::GridRowText;

TEST(ConsolePrint, GoesOnAtTheNextRowsStartAndStaysInTheLastCellOfTheScreen) {
  CellGrid grid;
  Console console(grid);
  console.SetColour(14, 1);
  console.Locate(3, 78);
  console.Print("ABCDE");
  EXPECT_EQ(GridRowText(grid, 3), std::string(77, ' ') + "ABC");
  EXPECT_EQ(GridRowText(grid, 4), "DE" + std::string(78, ' '));
  EXPECT_EQ(grid.At(4, 1), (Cell{'D', 14, 1}));
  EXPECT_EQ(console.Row(), 4);
  EXPECT_EQ(console.Column(), 3);

  // W takes column 79, then X, Y and Z each land in the last cell, so Z is the one left.
  console.Locate(kScreenRows, 79);
  console.Print("WXYZ");
  EXPECT_EQ(GridRowText(grid, kScreenRows), std::string(78, ' ') + "WZ");
  EXPECT_EQ(console.Row(), kScreenRows);
  EXPECT_EQ(console.Column(), kScreenColumns);

  // Filling a row exactly already moves the cursor to the next row.
  console.Locate(10, 1);
  console.Print(std::string(kScreenColumns, 'o'));
  EXPECT_EQ(GridRowText(grid, 10), std::string(kScreenColumns, 'o'));
  EXPECT_EQ(console.Row(), 11);
  EXPECT_EQ(console.Column(), 1);
}

}  // namespace
}  // namespace xq
