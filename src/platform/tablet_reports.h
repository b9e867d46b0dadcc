#pragma once
// A digitizing tablet as the Linux input layer presents it, turned into the module's tablet
// reports: absolute counts from the device's edge (x from its minimum, y from its maximum, so y
// grows upwards), 1000 counts an inch (or as many as the module reads the tablet with), and the
// tablet's two buttons. Pure: it is given the device's events one by one, frames ended by
// SYN_REPORT as the kernel groups them, and what the device is (its ranges and codes).

#include <linux/input.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace xq {

// Counts an inch of the tablet the module reads with the default divisor; the coarse tablet type
// is read with half of them.
inline constexpr int kTabletCountsPerInch = 1000;

// One absolute axis as the device describes it; resolution in units a millimetre, 0 when the
// device does not say.
struct TabletAxis {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t resolution = 0;
};

using TabletKeys = std::bitset<KEY_CNT>;

struct TabletDescription {
  std::string name;
  // Whether it reports absolute X and Y at all; x and y hold their ranges when it does.
  bool absolute = false;
  TabletAxis x;
  TabletAxis y;
  // The key and button codes it has (tools included).
  TabletKeys keys;
};

// What the device holds right now: where the tool is and which keys are down.
struct TabletDeviceState {
  int32_t x = 0;
  int32_t y = 0;
  TabletKeys down;
};

// Why the device cannot serve as the tablet (no absolute X and Y, no pen or puck tool: a
// touchpad, a touchscreen, a mouse, a keyboard), or nothing when it can.
std::optional<std::string> WhyNotATablet(const TabletDescription& device);

// Where a value of an axis lies on the tablet, in counts from the axis's minimum (fromMaximum:
// from its maximum), at countsPerInch from the device's resolution, inside 0 to 32767. A device
// that reports no resolution is taken to count thousandths of an inch, with as many of them to a
// count as bring its whole range inside 16 bits.
int16_t TabletCounts(const TabletAxis& axis, int32_t value, bool fromMaximum, int countsPerInch);

class TabletReports {
 public:
  TabletReports(TabletDescription device, int countsPerInch, const TabletDeviceState& now);

  // Takes one event of the device. At the end of a frame that changed where the tool in
  // proximity is or which of its buttons are down, the reports go into reports: one a button
  // that went down (pressed set), or one of motion or release, each with the button held after
  // it (held: button one before button two). After a SYN_DROPPED the events up
  // to the next SYN_REPORT are dropped and the frame is deviceState(), the device's state as read
  // from it then.
  void Take(const input_event& event, const std::function<TabletDeviceState()>& deviceState,
            std::vector<InputEvent>& reports);

  // The device's state taken as it is, without reporting it: what happened while others had the
  // tablet is not the module's (a button held then is no press).
  void Adopt(const TabletDeviceState& now);

 private:
  enum class Tool { None, Pen, Puck };
  // The tablet's buttons down, one bit a TabletButton (One, Two, Other).
  using Buttons = unsigned;

  void EndFrame(std::vector<InputEvent>& reports);
  Tool ToolIn(const TabletKeys& down) const;
  Buttons ButtonsOf(Tool tool, const TabletKeys& down) const;

  TabletDescription device_;
  int countsPerInch_ = kTabletCountsPerInch;
  // The puck's first and second buttons among the device's codes (0 when it has none).
  int puckFirst_ = 0;
  int puckSecond_ = 0;
  // The device's state with the events of the frame so far.
  TabletDeviceState frame_;
  bool dropping_ = false;
  // What the last report said.
  bool inProximity_ = false;
  int16_t x_ = 0;
  int16_t y_ = 0;
  Buttons held_ = 0;
};

}  // namespace xq
