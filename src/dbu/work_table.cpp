#include "dbu/work_table.h"

#include <utility>

namespace xq {

void SaveAndClearWorkTable(Module& m) {
  m.block.workTableBackup = std::exchange(m.block.workTable, WorkTable{});
  m.dbu.workTableSaved = 1;
}

// The backup the block brought in belongs to an earlier run, and may decode another DBU than the
// current one.
void RestoreWorkTable(Module& m) {
  if (m.dbu.workTableSaved != 1) return;
  m.block.workTable = m.block.workTableBackup;
  m.dbu.workTableSaved = 0;
}

}  // namespace xq
