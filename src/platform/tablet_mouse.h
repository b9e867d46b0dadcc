#pragma once
// The mouse as the digitizing tablet: each curses mouse event becomes tablet reports at the middle
// of its cell (y growing upwards), with the button that went down. curses reports a held button
// inconsistently (a drag may come as a fresh press, a press and release read together as one
// click), so the buttons' state is kept here.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/terminal.h"

namespace xq {

class TabletMouse {
 public:
  // One curses mouse event: a 0-based cell (clamped to the grid) and its button state bits.
  void Translate(int column0, int row0, uint32_t buttonState, std::vector<InputEvent>& reports);
  // The counts a cell gives: an absolute tablet, so the same cell always gives the same counts.
  void UseCountsPerCell(int counts) { countsPerCell_ = counts; }

 private:
  int countsPerCell_ = kDefaultTabletCountsPerCell;
  // curses' buttons 1 (left), 2 (middle) and 3 (right).
  std::array<bool, 3> down_{};
};

}  // namespace xq
