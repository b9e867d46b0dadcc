#pragma once
// The one pump that drains the terminal's input: keys go into a queue, tablet reports into the
// tablet's state, so that neither key reading nor tablet reading throws away the other's events.
// It also decides when a polling loop may block: a pass that found neither a key nor a new
// tablet report waits on the terminal instead of spinning.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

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

  // Waits on the terminal without taking its input (see Terminal::Rest).
  void Rest(std::chrono::microseconds duration) { terminal_.Rest(duration); }

  // Where the tablet stands until the mouse first reports: where the sibling left it. From the
  // first report on it stands where the mouse is, a cell always giving the same counts.
  void StartTabletAt(int16_t x, int16_t y) {
    tabletX_ = x;
    tabletY_ = y;
  }

  // The tablet's counts a cell from the divisor the module reads it with: one cell of mouse
  // travel is then kMotionUnitsPerCell motion units for every tablet.
  void UseTabletDivisor(int divisor) {
    countsPerPointerUnit_ = divisor;
    terminal_.UseTabletCountsPerCell(kMotionUnitsPerCell * divisor);
  }

  // Whether a read has taken a tablet report yet; the poll that takes the first one starts
  // measuring motion there, so the first touch moves nothing.
  bool TabletHasReported() const { return tabletReported_; }

  // Feeds an event as if it had come from the terminal (the pump's own drain uses it too).
  void Accept(const InputEvent& event);

 private:
  void Drain();
  void Apply(const InputEvent& report);
  void ApplyHeldReports();

  Terminal& terminal_;
  const CellGrid& grid_;
  const Console& console_;

  std::deque<std::string> keys_;
  int16_t tabletX_ = 0;
  int16_t tabletY_ = 0;
  bool reportPending_ = false;
  bool tabletReported_ = false;
  // The button the newest report applied holds down.
  TabletButton held_ = TabletButton::None;
  // A press not read yet, and the keys that were queued before it. The reports after it wait in
  // heldReports_, so that the read takes the press where it was made.
  int16_t unreadPress_ = 0;
  size_t keysBeforePress_ = 0;
  std::deque<InputEvent> heldReports_;
  // Tablet counts per pointer motion unit: a cell of mouse travel is kMotionUnitsPerCell units.
  int countsPerPointerUnit_ = kDefaultTabletCountsPerCell / kMotionUnitsPerCell;
  int16_t pointerAnchorX_ = 0;
  int16_t pointerAnchorY_ = 0;
  bool pointerAnchored_ = false;
  bool activity_ = true;

  std::optional<uint64_t> shownVersion_;
  int shownCursorRow_ = 0;
  int shownCursorColumn_ = 0;
  bool shownCursorVisible_ = false;
};

}  // namespace xq
