#define NCURSES_WIDECHAR 1
#include "platform/tablet_mouse.h"

#include <curses.h>

#include <algorithm>

namespace xq {

namespace {

static_assert(sizeof(mmask_t) <= sizeof(uint32_t), "mouse masks must fit the translator's argument");

struct ButtonBits {
  mmask_t pressed;
  mmask_t released;
  mmask_t clicked;  // single, double or triple
  TabletButton tablet;
};

// The middle button counts as the right one: the tablet has two.
const std::array<ButtonBits, 3> kButtons = {{
    {BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED,
     TabletButton::One},
    {BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED,
     TabletButton::Two},
    {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED,
     TabletButton::Two},
}};

}  // namespace

void TabletMouse::Translate(int column0, int row0, uint32_t buttonState, std::vector<InputEvent>& reports) {
  const int16_t x = TabletXForCell(std::clamp(column0, 0, kScreenColumns - 1), countsPerCell_);
  const int16_t y = TabletYForCell(std::clamp(row0, 0, kScreenRows - 1), countsPerCell_);
  const mmask_t state = buttonState;
  bool reported = false;
  for (size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonBits& bits = kButtons[i];
    if ((state & bits.clicked) != 0) {
      reports.push_back(InputEvent::Tablet(x, y, bits.tablet));
      reports.push_back(InputEvent::Tablet(x, y));
      down_[i] = false;
      reported = true;
    }
    if ((state & bits.pressed) != 0) {
      // A press of a button already down is a drag.
      reports.push_back(InputEvent::Tablet(x, y, down_[i] ? TabletButton::None : bits.tablet));
      down_[i] = true;
      reported = true;
    }
    if ((state & bits.released) != 0) {
      reports.push_back(InputEvent::Tablet(x, y));
      down_[i] = false;
      reported = true;
    }
  }
  // The tablet has no wheel, so wheel steps report nothing; plain motion reports the position.
  if (!reported && (state & REPORT_MOUSE_POSITION) != 0) reports.push_back(InputEvent::Tablet(x, y));
}

}  // namespace xq
