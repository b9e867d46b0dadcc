#include "platform/input_pump.h"

#include <cmath>

#include "platform/int16.h"

namespace xq {

namespace {
// Tablet counts per pointer motion unit: 8 units a cell, as the tablet gives at its divisor.
constexpr int kCountsPerPointerUnit = kTabletCountsPerCell / 8;
}  // namespace

void InputPump::Accept(const InputEvent& event) {
  // Whatever arrived may be taken in the next pass, so that pass must not wait.
  activity_ = true;
  if (event.kind == InputEvent::Kind::Key) {
    keys_.push_back(event.key);
    return;
  }
  if (followMouse_ && !mouseOffset_) mouseOffset_.emplace(tabletX_ - event.x, tabletY_ - event.y);
  const auto [offsetX, offsetY] = mouseOffset_.value_or(std::pair{0, 0});
  tabletX_ = ToInt16(event.x + offsetX);
  tabletY_ = ToInt16(event.y + offsetY);
  reportPending_ = true;
  // A press stays pending until it is read, whatever motion follows it.
  if (event.pressed != TabletButton::None) pendingStatus_ = static_cast<int16_t>(event.pressed);
}

void InputPump::Drain() {
  InputEvent event;
  while (terminal_.NextEvent(event)) {
    Accept(event);
    // A press is delivered with the position it was made at; later motion waits for the next read.
    if (event.kind == InputEvent::Kind::Tablet && event.pressed != TabletButton::None) break;
  }
}

std::optional<std::string> InputPump::TakeKey() {
  if (keys_.empty()) Drain();
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  activity_ = true;
  return key;
}

bool InputPump::TakeTabletReport(int16_t& x, int16_t& y, int16_t& status) {
  if (!reportPending_) Drain();
  x = tabletX_;
  y = tabletY_;
  if (!reportPending_) return false;
  status = pendingStatus_;
  reportPending_ = false;
  pendingStatus_ = 0;
  activity_ = true;
  return true;
}

void InputPump::TakePointerMotion(int16_t& dx, int16_t& dy, int16_t& status) {
  int16_t x = 0;
  int16_t y = 0;
  int16_t reported = 0;
  const bool fresh = TakeTabletReport(x, y, reported);
  if (!pointerAnchored_) {
    pointerAnchorX_ = x;
    pointerAnchorY_ = y;
    pointerAnchored_ = true;
  }
  const int unitsX = (x - pointerAnchorX_) / kCountsPerPointerUnit;
  const int unitsY = (y - pointerAnchorY_) / kCountsPerPointerUnit;
  // Keep the remainder in the anchor so slow motion is not lost.
  pointerAnchorX_ = ToInt16(pointerAnchorX_ + unitsX * kCountsPerPointerUnit);
  pointerAnchorY_ = ToInt16(pointerAnchorY_ + unitsY * kCountsPerPointerUnit);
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
