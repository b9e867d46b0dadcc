#include "app/run_tablet.h"

#include <cstdlib>

namespace xq {

TabletChoice ChooseRunTablet(const HandoverBlock& block) {
  const char* setting = std::getenv(kTabletVariable);
  return ChooseTablet(setting != nullptr ? setting : "", RunTabletCountsPerInch(block));
}

}  // namespace xq
