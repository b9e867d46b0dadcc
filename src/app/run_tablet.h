#pragma once
// The tablet of a run: the one XQ_TABLET chooses, or none, the mouse standing in.
//
// The pseudo-terminal tests' own build of xqset links its definition of ChooseRunTablet in place
// of run_tablet.cpp's (tests/e2e/pipe_tablet_run.cpp: a tablet fed through a pipe), so that file
// holds nothing else.

#include "module/block_codes.h"
#include "module/handover_block.h"
#include "platform/tablet_choice.h"

namespace xq {

TabletChoice ChooseRunTablet(const HandoverBlock& block);

// The coarse tablet type is read with half the divisor: its tablet gives half the counts an inch.
inline int RunTabletCountsPerInch(const HandoverBlock& block) {
  return block.tabletType == kFastTablet ? kTabletCountsPerInch / 2 : kTabletCountsPerInch;
}

}  // namespace xq
