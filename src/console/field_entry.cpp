#include "console/field_entry.h"

#include <algorithm>
#include <string>

#include "console/key_input.h"
#include "console/number_text.h"
#include "console/screen_text.h"
#include "module/block_codes.h"
#include "platform/int16.h"

namespace xq {

namespace {

constexpr int kFieldRow = kPromptRow;
// The field ends at column 23, whatever its width.
constexpr int kFieldEndColumn = 23;
constexpr int kDigitBarColumn = 29;
const std::string kDigitBar = "0123456789C";
// Shifting starts from the start value with enough zeros in front for any width.
const std::string kZeroPadding = "0000000";

constexpr int kUnitsPerCell = 8;
constexpr int kPointerMax = kCancelCell * kUnitsPerCell;
constexpr int kMaxMotionPerMove = 2 * kUnitsPerCell;
constexpr long kMovePausePasses = 501;

// Pixel corners of cell 0's box: the facing edges of the cell to its left and above, and its
// own right and bottom edges, so the terminal shows the boxed cell in reverse video.
constexpr int kBoxLeft = 223;
constexpr int kBoxRight = 231;
constexpr int kBoxTop = 191;
constexpr int kBoxBottom = 199;
constexpr int kExclusiveOrColour = 130;

void ShowField(Module& m) {
  const auto width = static_cast<size_t>(std::max<int>(m.entry.numberWidth, 0));
  const std::string& digits = m.entry.digitString;
  m.text.lineText = digits.substr(digits.size() - std::min(width, digits.size()));
  m.text.lineRow = kFieldRow;
  m.text.lineColumn = ToInt16(kFieldEndColumn + 1 - m.entry.numberWidth);
  PutPlainText(m);
}

void ShowDigitBar(Module& m) {
  m.text.lineText = kDigitBar;
  m.text.lineRow = kFieldRow;
  m.text.lineColumn = kDigitBarColumn;
  PutPlainText(m);
}

void AppendDigit(Module& m, int digit) {
  std::string& digits = m.entry.digitString;
  digits += static_cast<char>('0' + digit);
  const auto width = static_cast<size_t>(std::max<int>(m.entry.numberWidth, 0));
  if (digits.size() > width) digits.erase(0, digits.size() - width);
}

// The bottom edge and the right edge of the digit bar's boxes, for the driver's cursor.
void PlaceCursorOncePerRun(Module& m) {
  if (m.frame.firstNumericField != 1) return;
  m.frame.firstNumericField = 0;
  m.driver.Call(m.block.entryPlaceCursor, {199, 0, 311, 0});
}

// Runs the field until the user accepts or leaves; true when the user left.
bool RunEntryLoop(Module& m) {
  const PointerHooks hooks{MoveDigitPointer, MakeDigitCurrent};
  while (true) {
    m.block.buttonStatus = kButtonNone;
    PointerInputStep(m, PointerMember::DigitBar, hooks);
    if (m.keys.keyText == " ") {
      ToggleDigitBox(m, m.entry.choiceIndex);
      m.block.buttonStatus = kButtonNone;
      return false;
    }
    if (m.keys.keyText != "X") continue;
    if (m.entry.choiceIndex == kCancelCell) {
      ToggleDigitBox(m, m.entry.choiceIndex);
      m.block.buttonStatus = kButtonNone;
      return true;
    }
    AppendDigit(m, m.entry.choiceIndex);
    ShowField(m);
  }
}

}  // namespace

void EnterNumber(Module& m) {
  EntryState& e = m.entry;
  const PointerInputScope scope(m);
  while (true) {
    e.entryCancelled = 0;
    // A new entry starts at cell 0; after a rejected value the pointer stays where it was.
    if (e.startCell < 1) {
      e.startCell = 0;
      e.digitPointer = 0;
    }
    e.digitString = kZeroPadding + (e.entryText.empty() ? std::string() : e.entryText.substr(1));
    ShowField(m);
    ShowDigitBar(m);
    e.choiceIndex = e.startCell;
    PlaceCursorOncePerRun(m);
    ToggleDigitBox(m, e.choiceIndex);

    e.entryCancelled = RunEntryLoop(m) ? 1 : 0;
    if (e.entryCancelled == 1) {
      e.entryText = "C";
      e.startCell = 0;
      return;
    }
    const double value = NumericValue(e.digitString);
    if (value < e.numberMin || value > e.numberMax) {
      e.startCell = e.choiceIndex;
      continue;
    }
    e.entryText = e.digitString + " ";
    e.startCell = 0;
    return;
  }
}

void ToggleDigitBox(Module& m, int cell) {
  const int x1 = kBoxLeft + kUnitsPerCell * cell;
  const int x2 = kBoxRight + kUnitsPerCell * cell;
  const int y1 = kBoxTop;
  const int y2 = kBoxBottom;
  const int16_t entry = m.block.entryDrawLine;
  // Each edge stops one pixel short of the next corner, so every pixel is drawn exactly once
  // and a second drawing restores the screen.
  m.driver.Call(entry, {x1, y1, x2 - 1, y1, kExclusiveOrColour, 0, 0});
  m.driver.Call(entry, {x2, y1, x2, y2 - 1, kExclusiveOrColour, 0, 0});
  m.driver.Call(entry, {x2, y2, x1 + 1, y2, kExclusiveOrColour, 0, 0});
  m.driver.Call(entry, {x1, y2, x1, y1 + 1, kExclusiveOrColour, 0, 0});
}

void MoveDigitPointer(Module& m) {
  EntryState& e = m.entry;
  const int motion = m.block.tabletX;
  if (motion == 0) return;
  const int limited = std::clamp(motion, -kMaxMotionPerMove, kMaxMotionPerMove);
  e.digitPointer = ToInt16(std::clamp(e.digitPointer + limited, 0, kPointerMax));
  m.pauser.Pause(kMovePausePasses);
  m.block.tabletX = 0;
  const int cell = e.digitPointer / kUnitsPerCell;
  if (cell == e.choiceIndex) return;
  ToggleDigitBox(m, e.choiceIndex);
  e.choiceIndex = ToInt16(cell);
  ToggleDigitBox(m, e.choiceIndex);
}

void MakeDigitCurrent(Module& m, int cell) {
  EntryState& e = m.entry;
  ToggleDigitBox(m, e.choiceIndex);
  e.choiceIndex = ToInt16(cell);
  ToggleDigitBox(m, e.choiceIndex);
  e.digitPointer = ToInt16(kUnitsPerCell * cell + 1);
}

}  // namespace xq
