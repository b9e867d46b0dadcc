#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

namespace xq {
namespace {

std::string RowText(const CellGrid& grid, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += static_cast<char>(grid.At(row, column).glyph);
  return text;
}

TEST(ConsolePrint, GoesOnAtTheNextRowsStartAndStaysInTheLastCellOfTheScreen) {
  CellGrid grid;
  Console console(grid);
  console.SetColour(14, 1);
  console.Locate(3, 78);
  console.Print("ABCDE");
  EXPECT_EQ(RowText(grid, 3), std::string(77, ' ') + "ABC");
  EXPECT_EQ(RowText(grid, 4), "DE" + std::string(78, ' '));
  EXPECT_EQ(grid.At(4, 1), (Cell{'D', 14, 1}));
  EXPECT_EQ(console.Row(), 4);
  EXPECT_EQ(console.Column(), 3);

  console.Locate(kScreenRows, 79);
  console.Print("WXYZ");
  EXPECT_EQ(RowText(grid, kScreenRows), std::string(78, ' ') + "WZ");
  EXPECT_EQ(console.Row(), kScreenRows);
  EXPECT_EQ(console.Column(), kScreenColumns);

  console.Locate(10, 1);
  console.Print(std::string(kScreenColumns, 'o'));
  EXPECT_EQ(RowText(grid, 10), std::string(kScreenColumns, 'o'));
  EXPECT_EQ(console.Row(), 11);
  EXPECT_EQ(console.Column(), 1);
}

}  // namespace
}  // namespace xq
