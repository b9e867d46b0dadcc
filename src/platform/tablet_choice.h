#pragma once
// Which tablet the module reads, from the user's setting (XQ_TABLET): none (the mouse stands in),
// a Linux input device by its path (/dev/input/eventN or a /dev/input/by-id/ link), or "auto",
// the first input device that is a pen or puck tablet. Devices are opened and read with libevdev,
// never waited for: a device that cannot serve leaves the mouse standing in, with the reason to
// tell the user.

#include <memory>
#include <string>
#include <string_view>

#include "platform/tablet_device.h"

namespace xq {

// The environment variable that chooses the tablet.
inline constexpr const char* kTabletVariable = "XQ_TABLET";

struct TabletChoice {
  // Nothing when the mouse stands in.
  std::unique_ptr<TabletDevice> device;
  // Why the chosen tablet is not there, for the user; empty when none was chosen or it is there.
  std::string trouble;
};

TabletChoice ChooseTablet(std::string_view setting, int countsPerInch);

}  // namespace xq
