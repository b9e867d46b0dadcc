/*
 * Checks that saving the work table fills the backup and blanks the table, and that restoring
 * copies the backup without using it up.
 */
#include "dbu/work_table.h"

#include <gtest/gtest.h>

#include <string>

#include "rig/rig.h"

namespace xq::test {
namespace {

TEST(WorkTable, SaveClearsAllCellsAndRestoreBringsThemBackUnchanged) {
  Rig rig;
  WorkTable original;
  for (int row = 0; row < 7; ++row) {
    // Each cell gets its own text, "31 x" for row 3, column 1, so swapped cells would show.
    for (int column = 0; column < 3; ++column) original[row][column] = std::to_string(row * 10 + column) + " x";
  }
  rig.block.workTable = original;
  SaveAndClearWorkTable(rig.m);
  for (const auto& row : rig.block.workTable) {
    for (const auto& cell : row) EXPECT_EQ(cell, "");
  }
  EXPECT_EQ(rig.block.workTableBackup, original);
  rig.block.workTable[3][1] = "changed";
  RestoreWorkTable(rig.m);
  EXPECT_EQ(rig.block.workTable, original);
  EXPECT_EQ(rig.block.workTableBackup, original);
}

}  // namespace
}  // namespace xq::test
