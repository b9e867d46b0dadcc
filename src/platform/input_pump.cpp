#include "platform/input_pump.h"

#include <utility>

#include "platform/int16.h"

namespace xq {

namespace {
// Reports held behind an unread press; past this many the newest replaces the last one held.
constexpr size_t kMostHeldReports = 32;
// Keys typed ahead that wait for the screens (a PC keyboard held 15); more are dropped.
constexpr size_t kTypeAhead = 256;
}  // namespace

void InputPump::Accept(const InputEvent& event) {
  // Whatever arrived may be taken in the next pass, so that pass must not wait.
  activity_ = true;
  if (event.kind == InputEvent::Kind::Key) {
    if (keys_.size() < kTypeAhead) keys_.push_back(event.key);
    return;
  }
  if (unreadPress_ == 0) {
    Apply(event);
    return;
  }
  // Motion after motion only moves on: keep the newest, so the held reports stay few.
  const bool motionAfterMotion = event.pressed == TabletButton::None && !heldReports_.empty() &&
                                 heldReports_.back().pressed == TabletButton::None;
  if (motionAfterMotion || heldReports_.size() == kMostHeldReports) {
    heldReports_.back() = event;
  } else {
    heldReports_.push_back(event);
  }
}

void InputPump::Apply(const InputEvent& report) {
  tabletX_ = report.x;
  tabletY_ = report.y;
  held_ = report.held;
  reportPending_ = true;
  if (report.pressed != TabletButton::None) {
    unreadPress_ = static_cast<int16_t>(report.pressed);
    keysBeforePress_ = keys_.size();
  }
}

void InputPump::ApplyHeldReports() {
  while (unreadPress_ == 0 && !heldReports_.empty()) {
    Apply(heldReports_.front());
    heldReports_.pop_front();
  }
}

void InputPump::Drain() {
  InputEvent event;
  while (terminal_.NextEvent(event)) Accept(event);
}

std::optional<std::string> InputPump::TakeKey() {
  if (keys_.empty()) Drain();
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  activity_ = true;
  if (unreadPress_ != 0) {
    if (keysBeforePress_ > 0) {
      --keysBeforePress_;
    } else {
      // A key typed after the press is taken while nobody read the press (a click while a
      // message waits for a key): the press is over once a report without its button came
      // after it; a button still held down reads as pressed where the newest report is.
      const int16_t press = std::exchange(unreadPress_, int16_t{0});
      ApplyHeldReports();
      if (unreadPress_ == 0 && static_cast<int16_t>(held_) == press) unreadPress_ = press;
    }
  }
  return key;
}

bool InputPump::TakeTabletReport(int16_t& x, int16_t& y, int16_t& status) {
  if (!reportPending_) Drain();
  x = tabletX_;
  y = tabletY_;
  if (!reportPending_) return false;
  status = unreadPress_;
  reportPending_ = false;
  tabletReported_ = true;
  unreadPress_ = 0;
  ApplyHeldReports();
  activity_ = true;
  return true;
}

void InputPump::TakePointerMotion(int16_t& dx, int16_t& dy, int16_t& status) {
  int16_t x = 0;
  int16_t y = 0;
  int16_t reported = 0;
  const bool fresh = TakeTabletReport(x, y, reported);
  // Before the first report, and at it, the pointer only learns where the mouse is: no motion.
  if (!pointerAnchored_) {
    pointerAnchorX_ = x;
    pointerAnchorY_ = y;
    pointerAnchored_ = fresh;
  }
  const int unitsX = (x - pointerAnchorX_) / countsPerPointerUnit_;
  const int unitsY = (y - pointerAnchorY_) / countsPerPointerUnit_;
  // Keep the remainder in the anchor so slow motion is not lost.
  pointerAnchorX_ = ToInt16(pointerAnchorX_ + unitsX * countsPerPointerUnit_);
  pointerAnchorY_ = ToInt16(pointerAnchorY_ + unitsY * countsPerPointerUnit_);
  dx = ToInt16(unitsX);
  dy = ToInt16(unitsY);
  status = 0;
  if (fresh && reported == 1) status = 3;
  if (fresh && reported == 2) status = 5;
}

void InputPump::WaitIfIdle() {
  // A tablet report left unread (no pointing device) does not count: waiting for more input is right.
  if (activity_ || !keys_.empty()) {
    activity_ = false;
    return;
  }
  Present();
  terminal_.WaitForInput();
  Drain();
}

void InputPump::Present() {
  const bool same = shownVersion_ == grid_.Version() && shownCursorRow_ == console_.Row() &&
                    shownCursorColumn_ == console_.Column() && shownCursorVisible_ == console_.CursorVisible();
  if (same) return;
  terminal_.Show(grid_, console_.Row(), console_.Column(), console_.CursorVisible());
  shownVersion_ = grid_.Version();
  shownCursorRow_ = console_.Row();
  shownCursorColumn_ = console_.Column();
  shownCursorVisible_ = console_.CursorVisible();
}

}  // namespace xq
