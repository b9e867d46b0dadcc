#pragma once
// The decoded current DBU in the block's work table, set aside while the DBU function works on
// it and put back when it gives up. Only what this run set aside is put back, once.

#include "module/module.h"

namespace xq {

void SaveAndClearWorkTable(Module& m);
void RestoreWorkTable(Module& m);

}  // namespace xq
