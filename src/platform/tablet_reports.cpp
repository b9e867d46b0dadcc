/*
 * Gathers input events into frames and turns each frame that changed something into tablet
 * reports. Take writes axis and key values into frame_ until SYN_REPORT; EndFrame then works out
 * the tool, the scaled position and the held buttons, and compares them with the last ones kept in
 * x_, y_, held_ and inProximity_. After SYN_DROPPED the single events are ignored and the whole
 * state is fetched at the next SYN_REPORT. Adopt sets the same fields without reporting anything.
 */
#include "platform/tablet_reports.h"

#include <algorithm>
#include <array>
#include <utility>

namespace xq {

namespace {

constexpr int64_t kMostCounts = 32767;
constexpr int64_t kTenthsOfAMillimetreAnInch = 254;

constexpr std::array<int, 5> kPenTools = {BTN_TOOL_PEN, BTN_TOOL_RUBBER, BTN_TOOL_BRUSH, BTN_TOOL_PENCIL,
                                          BTN_TOOL_AIRBRUSH};
constexpr std::array<int, 2> kPuckTools = {BTN_TOOL_MOUSE, BTN_TOOL_LENS};

// The tools and the fingers of a touch surface: which of them is there, never a button.
bool IsToolCode(int code) {
  // Two ranges, because BTN_TOUCH and the stylus buttons have codes between them and must still
  // count as buttons.
  return (code >= BTN_TOOL_PEN && code <= BTN_TOOL_QUINTTAP) ||
         (code >= BTN_TOOL_DOUBLETAP && code <= BTN_TOOL_QUADTAP);
}

bool AnyOf(const TabletKeys& keys, const auto& codes) {
  return std::any_of(codes.begin(), codes.end(), [&keys](int code) { return keys.test(code); });
}

constexpr unsigned Bit(TabletButton button) { return 1u << static_cast<unsigned>(button); }

// The button a report says is held down: button one before button two.
TabletButton HeldOf(unsigned buttons) {
  if ((buttons & Bit(TabletButton::One)) != 0) return TabletButton::One;
  if ((buttons & Bit(TabletButton::Two)) != 0) return TabletButton::Two;
  return TabletButton::None;
}

}  // namespace

std::optional<std::string> WhyNotATablet(const TabletDescription& device) {
  if (!device.absolute) return "it reports no absolute X and Y";
  if (!device.keys.test(BTN_TOOL_PEN) && !AnyOf(device.keys, kPuckTools)) {
    return "it has no pen and no puck (a touchpad or a touchscreen?)";
  }
  return std::nullopt;
}

int16_t TabletCounts(const TabletAxis& axis, int32_t value, bool fromMaximum, int countsPerInch) {
  // The device's y grows downwards and the reports' y upwards, so y is measured from the maximum.
  // A value beyond the edge it is measured from counts as 0. The 64-bit type keeps the difference
  // of two 32-bit values from overflowing.
  const int64_t offset =
      std::max<int64_t>(0, fromMaximum ? int64_t{axis.maximum} - value : int64_t{value} - axis.minimum);
  int64_t counts = 0;
  if (axis.resolution > 0) {
    // The resolution is in units per millimetre. At 100 units and 1000 counts per inch, an offset
    // of 2540 gives 2540 * 1000 * 10 / (254 * 100) = 1000 counts, one inch.
    counts = offset * countsPerInch * 10 / (kTenthsOfAMillimetreAnInch * axis.resolution);
  } else {
    const int64_t range = int64_t{axis.maximum} - axis.minimum;
    // The division rounds up so that the far edge still fits: a range of 40000 needs at least 2
    // units a count and then ends at 20000 at most.
    const int64_t unitsACount =
        std::max<int64_t>(kTabletCountsPerInch / countsPerInch, (range + kMostCounts - 1) / kMostCounts);
    counts = offset / std::max<int64_t>(1, unitsACount);
  }
  return static_cast<int16_t>(std::min(counts, kMostCounts));
}

TabletReports::TabletReports(TabletDescription device, int countsPerInch, const TabletDeviceState& now)
    : device_(std::move(device)), countsPerInch_(countsPerInch) {
  // The puck's buttons in the order drivers give them: the mouse buttons, the numbered ones, then
  // the stylus ones some digitizers use for a puck.
  std::vector<int> puckButtons;
  const auto collect = [this, &puckButtons](int first, int last) {
    for (int code = first; code <= last; ++code) {
      if (device_.keys.test(code)) puckButtons.push_back(code);
    }
  };
  collect(BTN_LEFT, BTN_TASK);
  collect(BTN_0, BTN_9);
  collect(BTN_STYLUS, BTN_STYLUS2);
  // A puck with BTN_LEFT, BTN_RIGHT and BTN_0 gets left as button one and right as button two;
  // BTN_0 then counts as Other.
  if (!puckButtons.empty()) puckFirst_ = puckButtons[0];
  if (puckButtons.size() > 1) puckSecond_ = puckButtons[1];
  Adopt(now);
}

// A button already down goes into held_, so the next frame does not take it for a new press.
void TabletReports::Adopt(const TabletDeviceState& now) {
  frame_ = now;
  dropping_ = false;
  const Tool tool = ToolIn(now.down);
  inProximity_ = tool != Tool::None;
  x_ = TabletCounts(device_.x, now.x, false, countsPerInch_);
  y_ = TabletCounts(device_.y, now.y, true, countsPerInch_);
  held_ = ButtonsOf(tool, now.down);
}

void TabletReports::Take(const input_event& event, const std::function<TabletDeviceState()>& deviceState,
                         std::vector<InputEvent>& reports) {
  if (event.type == EV_SYN && event.code == SYN_DROPPED) {
    dropping_ = true;
    return;
  }
  if (event.type == EV_SYN && event.code == SYN_REPORT) {
    if (dropping_) {
      dropping_ = false;
      // Replaces the whole frame, since changes lost in the gap could leave a key down or a
      // position stale.
      frame_ = deviceState();
    }
    EndFrame(reports);
    return;
  }
  if (dropping_) return;
  if (event.type == EV_ABS && event.code == ABS_X) frame_.x = event.value;
  if (event.type == EV_ABS && event.code == ABS_Y) frame_.y = event.value;
  // A value of 2 is a key's repeat: still down.
  if (event.type == EV_KEY && event.code < KEY_CNT) frame_.down.set(event.code, event.value != 0);
}

void TabletReports::EndFrame(std::vector<InputEvent>& reports) {
  const Tool tool = ToolIn(frame_.down);
  if (tool == Tool::None) {
    // Leaving with a button down: the release is the last the tool reports.
    if (inProximity_ && held_ != 0) reports.push_back(InputEvent::Tablet(x_, y_));
    // Clearing both makes a tool that comes back report its first frame, even at the old position,
    // and a button it brings down count as pressed anew.
    inProximity_ = false;
    held_ = 0;
    return;
  }
  const int16_t x = TabletCounts(device_.x, frame_.x, false, countsPerInch_);
  const int16_t y = TabletCounts(device_.y, frame_.y, true, countsPerInch_);
  const Buttons held = ButtonsOf(tool, frame_.down);
  // Pressure and tilt change with every frame of a pen that rests: that is no new reading.
  if (inProximity_ && x == x_ && y == y_ && held == held_) return;
  // Each newly pressed button gets its own report. With One held and Two pressed, one report names
  // Two as pressed and One as held; a release or plain motion gives a single report with None.
  const Buttons wentDown = held & ~held_;
  bool reported = false;
  for (const TabletButton button : {TabletButton::One, TabletButton::Two, TabletButton::Other}) {
    if ((wentDown & Bit(button)) == 0) continue;
    reports.push_back(InputEvent::Tablet(x, y, button, HeldOf(held)));
    reported = true;
  }
  if (!reported) reports.push_back(InputEvent::Tablet(x, y, TabletButton::None, HeldOf(held)));
  inProximity_ = true;
  x_ = x;
  y_ = y;
  held_ = held;
}

TabletReports::Tool TabletReports::ToolIn(const TabletKeys& down) const {
  // A pen wins when both kinds of tool are marked as present.
  if (AnyOf(down, kPenTools)) return Tool::Pen;
  if (AnyOf(down, kPuckTools)) return Tool::Puck;
  return Tool::None;
}

TabletReports::Buttons TabletReports::ButtonsOf(Tool tool, const TabletKeys& down) const {
  if (tool == Tool::None) return 0;
  // For a pen the tip is button one and the lower stylus button is two. A puck uses the codes
  // found by the constructor, where 0 stands for no such button.
  const int first = tool == Tool::Pen ? BTN_TOUCH : puckFirst_;
  const int second = tool == Tool::Pen ? BTN_STYLUS : puckSecond_;
  Buttons held = 0;
  for (int code = 0; code < KEY_CNT; ++code) {
    // A puck touching the tablet is no button of it.
    if (!down.test(code) || IsToolCode(code) || (tool == Tool::Puck && code == BTN_TOUCH)) continue;
    if (code == first && first != 0) {
      held |= Bit(TabletButton::One);
    } else if (code == second && second != 0) {
      held |= Bit(TabletButton::Two);
    } else {
      // All other buttons share this one bit, so a second one pressed while the first is down
      // changes nothing in the result.
      held |= Bit(TabletButton::Other);
    }
  }
  return held;
}

}  // namespace xq
