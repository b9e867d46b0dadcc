/*
 * Moves the work table to its backup, leaving empty texts, and copies it back.
 */
#include "dbu/work_table.h"

#include <utility>

namespace xq {

void SaveAndClearWorkTable(Module& m) { m.block.workTableBackup = std::exchange(m.block.workTable, WorkTable{}); }

void RestoreWorkTable(Module& m) { m.block.workTable = m.block.workTableBackup; }

}  // namespace xq
