#pragma once
// What the module needs of a terminal: show the cell grid, hand over input events without
// waiting, and wait for the next one without using the CPU. The real terminal (TtyTerminal) and
// the test rig's scripted terminal implement it.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/cell_grid.h"
#include "platform/int16.h"

namespace xq {

// Motion units one cell of mouse travel gives, whatever divisor the tablet is read with: a cell
// of the digit bar and a row of a list take one cell of travel each (an option or a list column
// takes 50 units).
inline constexpr int kMotionUnitsPerCell = 8;
// Tablet counts per cell of mouse travel, on both axes, at the default divisor of 14. A tablet
// read with another divisor reports coarser or finer counts: the module says so when it starts.
inline constexpr int kDefaultTabletCountsPerCell = kMotionUnitsPerCell * 14;

// Buttons as the tablet reports them.
enum class TabletButton : int16_t { None = 0, One = 1, Two = 2, Other = 3 };

struct InputEvent {
  enum class Kind { Key, Tablet };
  Kind kind = Kind::Key;
  // A key text: one character, or code 0 and the scan code of an extended key.
  std::string key;
  // A tablet report: the absolute position in tablet counts (y growing upwards), the button that
  // went down with this report (None for motion and for releases) and the one held down after it.
  int16_t x = 0;
  int16_t y = 0;
  TabletButton pressed = TabletButton::None;
  TabletButton held = TabletButton::None;

  static InputEvent Key(std::string text) {
    return InputEvent{Kind::Key, std::move(text), 0, 0, TabletButton::None, TabletButton::None};
  }
  // A press holds its button down until a report says otherwise.
  static InputEvent Tablet(int16_t x, int16_t y, TabletButton pressed = TabletButton::None) {
    return Tablet(x, y, pressed, pressed);
  }
  static InputEvent Tablet(int16_t x, int16_t y, TabletButton pressed, TabletButton held) {
    return InputEvent{Kind::Tablet, {}, x, y, pressed, held};
  }
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Brings the real screen up to date with the grid (and the console cursor).
  virtual void Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible) = 0;
  // Takes the next input event that has already arrived; false when there is none.
  virtual bool NextEvent(InputEvent& event) = 0;
  // Blocks until input may be there. Throws Terminated when a terminating signal arrives.
  virtual void WaitForInput() = 0;
  // Waits for the duration; input that arrives meanwhile stays queued. A terminal that can be
  // signalled ends the wait at once with Terminated when a terminating signal arrives.
  virtual void Rest(std::chrono::microseconds duration) { std::this_thread::sleep_for(duration); }
  // The tablet counts a cell of mouse travel gives from now on (kDefaultTabletCountsPerCell until told).
  virtual void UseTabletCountsPerCell(int counts) = 0;
};

// A terminating signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT, ...) arrived: the run ends without
// writing anything.
struct Terminated {
  int signal = 0;
};

}  // namespace xq

namespace xq {

// Where the mouse at a 0-based cell stands on the tablet: the middle of the cell, y upwards.
inline int16_t TabletXForCell(int column0, int countsPerCell = kDefaultTabletCountsPerCell) {
  return ToInt16(column0 * countsPerCell + countsPerCell / 2);
}
inline int16_t TabletYForCell(int row0, int countsPerCell = kDefaultTabletCountsPerCell) {
  return ToInt16((kScreenRows - 1 - row0) * countsPerCell + countsPerCell / 2);
}

}  // namespace xq
