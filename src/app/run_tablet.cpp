#include "app/run_tablet.h"

#include <cstdlib>

namespace xq {

TabletChoice ChooseRunTablet(const HandoverBlock& block) {
  // secure_getenv: a program run with others' rights opens no device the user names.
  const char* setting = secure_getenv(kTabletVariable);
  return ChooseTablet(setting != nullptr ? setting : "", RunTabletCountsPerInch(block));
}

}  // namespace xq
