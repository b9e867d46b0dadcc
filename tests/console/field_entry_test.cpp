/*
 * Feeds scripted tablet, mouse and key events to the numeric entry field and checks its answer,
 * screen and driver calls. A test sets the request through Field, queues the user's events in
 * order and then calls EnterNumber, which works through the queue until the field ends. Travel
 * adds up in a pointer, and eight units make one cell of the digit bar, so pointer 26 is in cell
 * 3. Button 1 enters the current cell's digit; button 2, carriage return or space finishes.
 */
#include "console/field_entry.h"

#include <gtest/gtest.h>

#include "console/key_input.h"
#include "frame/startup.h"
#include "platform/driver_standin.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

constexpr int16_t kCountsPerUnit = 14;  // the divisor after start-up
// A character's index is its cell number, and cell n stands in column 29 + n, so C is cell 10 in
// column 39.
const std::string kDigitBar = "0123456789C";

// A module after start-up, the mouse resting on the tablet where the block left it (0, 0). Every
// event arrives only once the module waits, so each tablet report is read by a poll of its own.
struct FieldRig : Rig {
  explicit FieldRig(HandoverBlock start = StandInBlock()) : Rig(std::move(start)) {
    StartUp(m);
    TouchTablet();
    // Drops earlier recordings, so that an index such as calls[2] counts from the field's own
    // first call.
    driver.Clear();
  }
  void Field(std::string start, int16_t min, int16_t max, int16_t width) {
    m.entry.entryText = std::move(start);
    m.entry.numberMin = min;
    m.entry.numberMax = max;
    m.entry.numberWidth = width;
  }
  // Reports are absolute positions, so travel is added up here: Move(16) then Move(10) report 224
  // and 364 counts, which the field sees as 16 and 10 units of motion.
  void Move(int units, TabletButton button = TabletButton::None) {
    tabletX = static_cast<int16_t>(tabletX + units * kCountsPerUnit);
    script.Later().Tablet(tabletX, 0, button);
  }
  void Press(TabletButton button) { Move(0, button); }
  void Type(const std::string& key) { script.Later().Key(key); }
  void TypeEach(std::string_view keys) {
    for (char key : keys) Type(std::string(1, key));
  }

  std::vector<RecordingDriver::Recorded> PlainTexts() const { return driver.CallsTo(block.entryDrawPlainText); }
  bool NoPixelLit() const {
    for (int y = 0; y < kPixelHeight; ++y) {
      for (int x = 0; x < kPixelWidth; ++x) {
        if (grid.PixelLit(x, y)) return false;
      }
    }
    return true;
  }

  // The position last reported by the rig, separate from block.tabletX, which is back at 0 once
  // the field has used up the motion.
  int16_t tabletX = 0;
};

RecordingDriver::Recorded PlainText(const std::string& text, int column) {
  return DriverCall(StandInEntries::kDrawPlainText, {text, int16_t{25}, static_cast<int16_t>(column)});
}

// Button 2 tests the start value 0 against 1 to 4, and the refusal draws number and bar afresh,
// hence the two equal pairs of texts. Button 1 in cell 3 then replaces the single digit, and the
// next button 2 accepts it.
TEST(EnterNumber, AStartValueOutOfRangeStartsTheFieldAgainAndPointingAtThreeGivesThree) {
  FieldRig rig;
  rig.Field(" 0", 1, 4, 1);
  rig.Press(TabletButton::Two);  // 0 is below the range
  rig.Move(16);
  rig.Move(10);  // pointer 26: cell 3
  rig.Press(TabletButton::One);
  rig.Press(TabletButton::Two);
  EnterNumber(rig.m);

  EXPECT_EQ(rig.m.entry.entryText, "3 ");
  EXPECT_EQ(rig.m.entry.entryCancelled, 0);
  EXPECT_EQ(rig.m.entry.startCell, 0);
  EXPECT_EQ(rig.PlainTexts(), (std::vector{PlainText("0", 23), PlainText(kDigitBar, 29), PlainText("0", 23),
                                           PlainText(kDigitBar, 29), PlainText("3", 23)}));
  EXPECT_EQ(rig.Text(25, 23, 17), "3     " + kDigitBar);
  EXPECT_TRUE(rig.NoPixelLit());
  EXPECT_EQ(rig.block.tabletX, 0);
}

// Rejection puts the value back to the start value 2 but leaves the pointer at 58, so moving by -8
// reaches 50, and 50 / 8 is cell 6.
TEST(EnterNumber, ARejectedValueKeepsThePointerWhereItWas) {
  FieldRig rig;
  rig.Field(" 2", 1, 6, 1);
  for (int units : {16, 16, 16, 10}) rig.Move(units);  // pointer 58: cell 7
  rig.Press(TabletButton::One);
  rig.Press(TabletButton::Two);  // 7 is above the range
  rig.Move(-8);                  // from 58 to 50: cell 6, where a reset pointer would give cell 0
  rig.Press(TabletButton::One);
  rig.Press(TabletButton::Two);
  EnterNumber(rig.m);

  EXPECT_EQ(rig.m.entry.entryText, "6 ");
  EXPECT_EQ(rig.m.entry.startCell, 0);
  const auto texts = rig.PlainTexts();
  // The start value and the bar, the 7, the start value and the bar again, then the 6.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[2], PlainText("7", 23));
  EXPECT_EQ(texts[3], PlainText("2", 23));  // the start value again
}

// The field is filled with zeros to its width, and a new digit pushes out the leftmost: at width 2
// the keys 123 turn 00 into 01, 12 and 23, and 3 after a start of 5 turns 05 into 53.
TEST(EnterNumber, DigitsShiftInFromTheRightStartingFromTheStartValue) {
  struct Case {
    int16_t width;
    const char* start;
    const char* keys;
    const char* shown;
    const char* answer;
  };
  for (const Case& c : {Case{2, " 0", "10", "10", "10 "}, Case{2, " 0", "123", "23", "23 "},
                        Case{2, " 5", "3", "53", "53 "}, Case{2, " 5", "37", "37", "37 "},
                        Case{1, " 4", "98", "8", "8 "},
                        // with no digit entered the start value itself is tested and returned
                        Case{2, " 7", "", "07", "00000007 "}}) {
    FieldRig rig;
    rig.Field(c.start, 0, 99, c.width);
    rig.script.Keys(c.keys).Key("\r");
    EnterNumber(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, c.answer) << c.start << " " << c.keys;
    EXPECT_EQ(rig.m.entry.entryCancelled, 0);
    // The field ends in column 23 at either width, so width 2 begins in column 22.
    EXPECT_EQ(rig.Text(25, 24 - c.width, c.width), c.shown) << c.start << " " << c.keys;
  }
}

// Leaving discards the 12 already typed. In the button case four moves are needed because one
// report carries at most 16 units: typing 2 left the pointer at 17, and 17 + 64 is 81, in cell 10.
TEST(EnterNumber, TheCellMarkedCLeavesTheFieldWhateverWasTyped) {
  struct Case {
    const char* name;
    void (*leave)(FieldRig&);
  };
  for (const Case& c : {Case{"C typed", [](FieldRig& rig) { rig.Type("C"); }},
                        Case{"c typed", [](FieldRig& rig) { rig.Type("c"); }},
                        Case{"button 1 on C", [](FieldRig& rig) {
                               for (int i = 0; i < 4; ++i) rig.Move(16);  // from 17 past the end of the bar
                               rig.Press(TabletButton::One);
                             }}}) {
    FieldRig rig;
    rig.Field(" 3", 0, 99, 2);
    rig.TypeEach("12");
    c.leave(rig);
    EnterNumber(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, "C") << c.name;
    EXPECT_EQ(rig.m.entry.entryCancelled, 1) << c.name;
    EXPECT_EQ(rig.m.entry.startCell, 0) << c.name;
    EXPECT_EQ(rig.m.entry.choiceIndex, kCancelCell) << c.name;
    EXPECT_TRUE(rig.NoPixelLit()) << c.name;
  }
}

// Typing 5 enters it and sets the pointer to 8 * 5 + 1 = 41. The extra unit keeps a move of -1 in
// cell 5, where a pointer of 40 would drop to 39, in cell 4.
TEST(EnterNumber, ATypedKeyPutsThePointerJustInsideItsCell) {
  FieldRig rig;
  rig.Field(" 0", 0, 999, 3);
  rig.Type("5");  // pointer 41
  rig.Move(-1);   // 40: still cell 5
  rig.Press(TabletButton::One);
  rig.Move(8);    // 48: cell 6
  rig.Press(TabletButton::One);
  rig.Type("\r");
  EnterNumber(rig.m);
  EXPECT_EQ(rig.m.entry.entryText, "556 ");

  FieldRig leaving;
  leaving.Field(" 0", 0, 99, 2);
  leaving.Type("C");
  EnterNumber(leaving.m);
  EXPECT_EQ(leaving.m.entry.digitPointer, 81);
}

// Uses a plain Rig because FieldRig has already touched the tablet, and here the first mouse event
// must be that touch. For digit 3 the mouse visits columns 29 to 32, then button 1 enters the 3
// and button 2 finishes.
TEST(EnterNumber, TheMouseReachesEveryDigitCellOneCellAtATimeWhateverTheTablet) {
  for (const int16_t type : {int16_t{3}, int16_t{7}}) {
    for (int digit = 0; digit <= 9; ++digit) {
      HandoverBlock block = StandInBlock();
      block.tabletType = type;
      Rig rig(block);
      StartUp(rig.m);
      rig.m.entry.entryText = " 0";
      rig.m.entry.numberMin = 0;
      rig.m.entry.numberMax = 9;
      rig.m.entry.numberWidth = 1;
      // The first touch on the bar's cell 0 moves nothing; then one cell of travel a poll.
      for (int cell = 0; cell <= digit; ++cell) rig.script.Later().Mouse(25, 29 + cell);
      rig.script.Later().Mouse(25, 29 + digit, TabletButton::One);
      rig.script.Later().Mouse(25, 29 + digit, TabletButton::Two);
      EnterNumber(rig.m);
      EXPECT_EQ(rig.m.entry.entryText, std::to_string(digit) + " ") << "type " << type;
    }
  }
}

// The block's tabletX and tabletY are where the sibling left the tablet, not motion: the field
// starts on cell 0 whatever they hold, and a tablet type that makes no reading keeps them.
TEST(EnterNumber, StartsOnCellZeroWhateverPositionTheBlockBroughtIn) {
  for (const int16_t type : {int16_t{2}, int16_t{4}, int16_t{3}}) {
    HandoverBlock block = StandInBlock();
    block.tabletType = type;
    block.tabletX = 4480;
    block.tabletY = 1400;
    FieldRig rig(block);
    rig.Field(" 5", 0, 99, 2);
    // X enters the current cell's digit, as button 1 does: 05 becomes 50 only if the pointer is
    // still in cell 0.
    rig.Type("X");
    rig.Type("\r");
    EnterNumber(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, "50 ") << "type " << type;
    if (type == 3) continue;
    EXPECT_EQ(rig.block.tabletX, 4480) << "type " << type;
    EXPECT_EQ(rig.block.tabletY, 1400) << "type " << type;
  }
}

// Of the 40 units 16 count and the rest is dropped. Button 2 then accepts the start value without
// moving, so the pointer still shows where the travel ended.
TEST(EnterNumber, OneTabletMoveTravelsAtMostTwoCellsAndPausesOnce) {
  FieldRig rig;
  rig.Field(" 0", 0, 99, 1);
  rig.Move(40);
  rig.Press(TabletButton::Two);
  EnterNumber(rig.m);
  EXPECT_EQ(rig.m.entry.digitPointer, 16);
  EXPECT_EQ(rig.m.entry.choiceIndex, 2);
  EXPECT_EQ(rig.pauses.pauses, std::vector<long>{501});
  EXPECT_EQ(rig.block.tabletX, 0);
}

// An arrow is worth 8 units between 0 and 80. Presses past an end are not saved up: after 13
// rights the pointer is at 80, so 2 lefts give 64, cell 8. Even a press that cannot move costs a
// pause, and space on the C cell finishes without cancelling.
TEST(EnterNumber, TheArrowsMoveOneCellAndStopAtBothEndsOfTheBar) {
  struct Case {
    int lefts;
    int rights;
    int16_t pointer;
    int16_t cell;
  };
  for (const Case& c : {Case{1, 0, 0, 0}, Case{0, 1, 8, 1}, Case{0, 10, 80, 10}, Case{0, 13, 80, 10},
                        Case{2, 13, 64, 8}}) {
    FieldRig rig;
    rig.Field(" 0", 0, 99, 1);
    // All at once, so no tablet poll comes between the last arrow and the finishing space.
    for (int i = 0; i < c.rights; ++i) rig.script.Key(ExtendedKey(kScanRight));
    for (int i = 0; i < c.lefts; ++i) rig.script.Key(ExtendedKey(kScanLeft));
    rig.script.Key(" ");
    EnterNumber(rig.m);
    EXPECT_EQ(rig.m.entry.digitPointer, c.pointer) << c.lefts << " " << c.rights;
    EXPECT_EQ(rig.m.entry.choiceIndex, c.cell) << c.lefts << " " << c.rights;
    EXPECT_EQ(rig.pauses.pauses.size(), static_cast<size_t>(c.lefts + c.rights));
    EXPECT_EQ(rig.block.tabletX, 0);  // the arrow's motion is used up
    EXPECT_EQ(rig.m.entry.entryCancelled, 0);
  }
}

// Nothing follows the last Later, so the field's wait throws ScriptExhausted and leaves the box on
// the screen for inspection.
TEST(EnterNumber, TheCurrentCellIsBoxedWhileTheFieldWaits) {
  FieldRig rig;
  rig.Field(" 0", 0, 99, 1);
  rig.Type(ExtendedKey(kScanRight));
  rig.Type(ExtendedKey(kScanRight));
  rig.script.Later();  // the module waits here: the screen as the user sees it
  EXPECT_THROW(EnterNumber(rig.m), ScriptExhausted);
  for (int cell = 0; cell <= kCancelCell; ++cell) {
    EXPECT_EQ(rig.grid.Boxed(25, 29 + cell), cell == 2) << cell;
  }
  EXPECT_EQ(rig.Text(25, 29, 11), kDigitBar);
}

// firstNumericField is 0 once a field has run, and the second EnterNumber on the same module then
// adds no placing call.
TEST(EnterNumber, PlacesTheDriverCursorOnlyForTheFirstFieldOfTheRun) {
  FieldRig rig;
  rig.Field(" 1", 0, 9, 1);
  rig.Type("\r");
  EnterNumber(rig.m);
  rig.Field(" 1", 0, 9, 1);
  rig.Type("\r");
  EnterNumber(rig.m);
  const std::vector placed{DriverCall(rig.block.entryPlaceCursor, {int16_t{199}, int16_t{0}, int16_t{311}, int16_t{0}})};
  EXPECT_EQ(rig.driver.CallsTo(rig.block.entryPlaceCursor), placed);
  EXPECT_EQ(rig.m.frame.firstNumericField, 0);
  // before the first box is drawn
  EXPECT_EQ(rig.driver.calls[2].entry, rig.block.entryPlaceCursor);
}

RecordingDriver::Recorded Line(int x1, int y1, int x2, int y2) {
  auto n = [](int value) { return RecordingDriver::Value{static_cast<int16_t>(value)}; };
  return DriverCall(StandInEntries::kDrawLine, {n(x1), n(y1), n(x2), n(y2), n(130), n(0), n(0)});
}

// Cell 0 covers x 224 to 231 and y 192 to 199; the box adds one pixel at the left and the top.
// Drawing inverts pixels, so a corner drawn twice would go dark again. Each side therefore stops
// one pixel short of the next: 223 to 230, then 231 downwards.
TEST(ToggleDigitBox, BoxesOneCellAndASecondDrawingRemovesTheBox) {
  for (int cell : {0, 3, kCancelCell}) {
    FieldRig rig;
    ToggleDigitBox(rig.m, cell);
    const int x1 = 223 + 8 * cell;
    const int x2 = 231 + 8 * cell;
    EXPECT_EQ(rig.driver.calls, (std::vector{Line(x1, 191, x2 - 1, 191), Line(x2, 191, x2, 198),
                                             Line(x2, 199, x1 + 1, 199), Line(x1, 199, x1, 192)}))
        << cell;
    const int column = 29 + cell;
    EXPECT_TRUE(rig.grid.Boxed(25, column)) << cell;
    EXPECT_FALSE(rig.grid.Boxed(25, column - 1)) << cell;
    EXPECT_FALSE(rig.grid.Boxed(25, column + 1)) << cell;
    EXPECT_FALSE(rig.grid.Boxed(24, column)) << cell;
    ToggleDigitBox(rig.m, cell);
    EXPECT_TRUE(rig.NoPixelLit()) << cell;
  }
}

}  // namespace
}  // namespace xq::test
