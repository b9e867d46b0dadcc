#include "dbu/work_table.h"

namespace xq {

void SaveAndClearWorkTable(Module& m) {
  for (int column = 0; column < kWorkTableColumns; ++column) {
    for (int row = 0; row < kWorkTableRows; ++row) {
      m.block.workTableBackup[row][column] = m.block.workTable[row][column];
      m.block.workTable[row][column].clear();
    }
  }
}

void RestoreWorkTable(Module& m) { m.block.workTable = m.block.workTableBackup; }

}  // namespace xq
