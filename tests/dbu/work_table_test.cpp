#include "dbu/work_table.h"

#include <gtest/gtest.h>

#include <string>

#include "dbu/check_dbu_line.h"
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

// A backup that an earlier run left in the block may decode another DBU than the current one, and
// one whose definition has been stored since is stale: neither is put back.
TEST(WorkTable, OnlyWhatThisRunSetAsideIsPutBackAndOnlyUntilADefinitionIsStored) {
  Rig rig;
  rig.block.workTable[0] = {"IN16", "16", " 1"};
  rig.block.workTableBackup[0] = {"Ft_In", "D", " 2"};
  RestoreWorkTable(rig.m);
  EXPECT_EQ(rig.block.workTable[0][0], "IN16");

  SaveAndClearWorkTable(rig.m);
  rig.block.workTable[0][0] = "under test";
  RestoreWorkTable(rig.m);
  EXPECT_EQ(rig.block.workTable[0][0], "IN16");

  SaveAndClearWorkTable(rig.m);
  rig.block.workTable[0][0] = "stored";
  rig.m.dbu.selectedDbu = 45;
  StoreNewDefinition(rig.m);
  RestoreWorkTable(rig.m);
  EXPECT_EQ(rig.block.workTable[0][0], "stored");
}

}  // namespace
}  // namespace xq::test
