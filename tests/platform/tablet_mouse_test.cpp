/*
 * Checks how curses mouse states at a screen cell become tablet events. Each case feeds a fresh
 * TabletMouse a run of Translate calls, which append to one event vector, and compares the whole
 * vector through Reports, so a missing, extra or misordered event fails. The first test covers
 * positions, the second which button an event carries.
 */
#include "platform/tablet_mouse.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/tablet_reports_seen.h"

namespace xq {
namespace {

using test::Report;
using test::Reports;

constexpr auto kNone = TabletButton::None;
constexpr auto kOne = TabletButton::One;
constexpr auto kTwo = TabletButton::Two;

TEST(TabletMouseTest, PositionIsTheMiddleOfTheCellWithYUpwards) {
  // The default counts a cell, and the coarser ones of a tablet read with half the divisor.
  for (const int16_t counts : {int16_t{112}, int16_t{56}}) {
    TabletMouse mouse;
    // The default pass skips this call, so it checks what a newly built mouse uses by itself.
    if (counts != kDefaultTabletCountsPerCell) mouse.UseCountsPerCell(counts);
    std::vector<InputEvent> events;
    mouse.Translate(0, 24, REPORT_MOUSE_POSITION, events);
    mouse.Translate(79, 0, REPORT_MOUSE_POSITION, events);
    mouse.Translate(9, 4, REPORT_MOUSE_POSITION, events);
    // A terminal larger than the grid reports cells outside it.
    mouse.Translate(120, 40, REPORT_MOUSE_POSITION, events);
    // Half a cell moves the position from the cell's edge to its middle. With 112 counts, column 9
    // and row 4 (from 0) give x = 9 * 112 + 56 = 1064 and y = (24 - 4) * 112 + 56 = 2296. Cell
    // 120, 40 is held to column 79 and row 24, so its y is just the half.
    const int16_t half = counts / 2;
    EXPECT_EQ(Reports(events), (std::vector<Report>{
                                   {half, half, kNone},
                                   {int16_t(79 * counts + half), int16_t(24 * counts + half), kNone},
                                   {int16_t(9 * counts + half), int16_t(20 * counts + half), kNone},
                                   {int16_t(79 * counts + half), half, kNone},
                               }))
        << counts << " counts a cell";
  }
}

TEST(TabletMouseTest, ButtonsGoDownOnceUntilReleased) {
  const int16_t x = TabletXForCell(3);
  const int16_t y = TabletYForCell(2);
  const struct {
    const char* what;
    std::vector<mmask_t> states;
    std::vector<Report> reports;
  } cases[] = {
      {"left press, motion, release",
       {BUTTON1_PRESSED, REPORT_MOUSE_POSITION, BUTTON1_RELEASED},
       {{x, y, kOne}, {x, y, kNone}, {x, y, kNone}}},
      {"a drag reported as a press again",
       {BUTTON1_PRESSED, BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_PRESSED},
       {{x, y, kOne}, {x, y, kNone}, {x, y, kNone}, {x, y, kOne}}},
      {"a click read at once is a press and a release",
       {BUTTON1_CLICKED, BUTTON1_PRESSED},
       {{x, y, kOne}, {x, y, kNone}, {x, y, kOne}}},
      {"right and middle are button two", {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON2_CLICKED},
       {{x, y, kTwo}, {x, y, kNone}, {x, y, kTwo}, {x, y, kNone}}},
      {"right held while left goes down", {BUTTON3_PRESSED, BUTTON1_PRESSED, BUTTON3_PRESSED},
       {{x, y, kTwo}, {x, y, kOne}, {x, y, kNone}}},
      {"the wheel is no tablet report", {BUTTON4_PRESSED, BUTTON5_PRESSED}, {}},
  };
  for (const auto& c : cases) {
    // What is held carries over from one Translate call to the next, so a mouse shared between
    // cases would swallow a later case's first press.
    TabletMouse mouse;
    std::vector<InputEvent> events;
    for (const mmask_t state : c.states) mouse.Translate(3, 2, state, events);
    EXPECT_EQ(Reports(events), c.reports) << c.what;
  }
}

}  // namespace
}  // namespace xq
