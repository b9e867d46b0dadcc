#pragma once
// The one pump that drains the terminal's input: keys go into a queue, tablet reports into the
// tablet's state, so that neither key reading nor tablet reading throws away the other's events.
// It also decides when a polling loop may block: a pass that found neither a key nor a new
// tablet report waits on the terminal instead of spinning.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/cell_grid.h"
#include "platform/console.h"
#include "platform/terminal.h"

namespace xq {

class InputPump {
 public:
  InputPump(Terminal& terminal, const CellGrid& grid, const Console& console)
      : terminal_(terminal), grid_(grid), console_(console) {}

  // The next key text, or nothing when no key is waiting. Never blocks.
  std::optional<std::string> TakeKey();

  // The tablet's current absolute position; true and the report's status (0 none, 1 button 1,
  // 2 button 2, 3 another report) when a report came since the previous read.
  bool TakeTabletReport(int16_t& x, int16_t& y, int16_t& status);

  // Motion since the previous pointer read in motion units (8 a cell, y growing upwards) and the
  // button that came with it (0 none, 3 button 1, 5 button 2).
  void TakePointerMotion(int16_t& dx, int16_t& dy, int16_t& status);

  // Called once per polling pass that found no key. When nothing at all was taken since the
  // previous call, shows the screen and blocks until input arrives.
  void WaitIfIdle();

  // Brings the terminal up to date with the grid when anything changed since the last time.
  void Present();

  // Where the tablet stands until the first report: where the sibling left it, so that reads
  // before the mouse has moved measure no motion.
  void StartTabletAt(int16_t x, int16_t y) {
    tabletX_ = x;
    tabletY_ = y;
  }

  // The same, for a mouse standing in for the tablet: the mouse's first report takes the tablet
  // up where it stands, and later reports move it by the mouse's own travel. Without this the
  // first touch of the mouse would arrive as one jump from wherever the sibling left the tablet.
  void FollowMouseFrom(int16_t x, int16_t y) {
    StartTabletAt(x, y);
    followMouse_ = true;
  }

  // Feeds an event as if it had come from the terminal (the pump's own drain uses it too).
  void Accept(const InputEvent& event);

 private:
  void Drain();

  Terminal& terminal_;
  const CellGrid& grid_;
  const Console& console_;

  std::deque<std::string> keys_;
  int16_t tabletX_ = 0;
  int16_t tabletY_ = 0;
  int16_t pendingStatus_ = 0;
  bool reportPending_ = false;
  int16_t pointerAnchorX_ = 0;
  int16_t pointerAnchorY_ = 0;
  bool pointerAnchored_ = false;
  bool activity_ = true;
  bool followMouse_ = false;
  std::optional<std::pair<int, int>> mouseOffset_;  // tablet position minus mouse position

  std::optional<uint64_t> shownVersion_;
  int shownCursorRow_ = 0;
  int shownCursorColumn_ = 0;
  bool shownCursorVisible_ = false;
};

}  // namespace xq
