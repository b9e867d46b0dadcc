/*
 * Draws the alignment steps once, then loops: poll the keyboard, read the tablet and reprint X and
 * Y in place, until a carriage return comes. The latest reading, its printed widths and the last
 * key are kept in m.scaling, so each pass can compare itself with the one before. The keyboard
 * poll can be called from other waiting loops too, and shares lastKey with them.
 */
#include "tablet/positioning_guide.h"

#include <array>
#include <string_view>

#include "console/key_input.h"
#include "console/number_text.h"
#include "console/screen_text.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

struct GuideText {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<GuideText, 15> kGuideTexts{{
    {4, 1, "To properly position your drawing on the tablet, follow these steps:"},
    {7, 1, "1. Center the drawing on the tablet."},
    {9, 1, "2. Select a line in the drawing which closely parallels either the X-axis"},
    {10, 1, "   (horizontal line) or the Y-axis (vertical line)."},
    {12, 1, "   From this point on, if you chose a horizontal line then observe the Y-value"},
    {13, 1, "   at the top of the screen; for a vertical line, observe the X-value."},
    {15, 1, "3. Place the digitizing cursor on one end of the line which you have just"},
    {16, 1, "   selected and note the value at the top of the screen."},
    {18, 1, "4. Place the cursor on the other end of the line and again note the value."},
    {20, 1, "5. Repeat steps 3 & 4, adjusting the drawing as necessary, until the value"},
    {21, 1, "   observed at each end of the line is approximately the same."},
    {23, 1, "   NOTE:  A difference in values of 10 or less will still ensure accuracy."},
    {25, 1, "6. Carefully secure the drawing to the tablet and press <CR> to continue....."},
    {1, 31, "X ="},
    {1, 42, "Y ="},
}};

constexpr int kValueRow = 1;
constexpr int kXValueColumn = 34;
constexpr int kYValueColumn = 45;
// A sign or blank, five digits and the trailing blank.
constexpr std::string_view kValueErase = "       ";

void EraseIfNarrower(Module& m, int column, int previousWidth, int width) {
  // Going from 1250 to 87, widths 4 and 2, blanks the field; going from 87 to 1250 does not, as
  // the new digits cover the old.
  if (previousWidth <= width) return;
  m.console.Locate(kValueRow, column);
  // Seven blanks from column 34 reach column 40, clear of the "Y =" label at 42.
  m.console.Print(kValueErase);
}

void PrintReading(Module& m, int column, int16_t reading) {
  m.console.Locate(kValueRow, column);
  PrintNumber(m, reading);
}

}  // namespace

bool CarriageReturnTaken(Module& m) {
  ScalingState& s = m.scaling;
  PollKey(m);
  // With no new key, lastKey keeps its value, so a carriage return already held there is still
  // taken. The cast keeps codes above 127 from turning negative.
  if (!m.keys.keyText.empty()) s.lastKey = static_cast<unsigned char>(m.keys.keyText[0]);
  if (s.lastKey != kCarriageReturn) return false;
  // Left in place, the code would end the next wait on its first pass with no key pressed.
  s.lastKey = 0;
  return true;
}

void PositioningGuide(Module& m) {
  HandoverBlock& b = m.block;
  ScalingState& s = m.scaling;
  m.driver.Call(b.entryBeginTextScreen, {1});
  for (const GuideText& line : kGuideTexts) PutTextAt(m, line.text, line.row, line.column, kWhite);
  m.driver.Call(b.entryEndTextScreen, {1});

  // Zero widths keep the first pass from erasing, as there is no earlier reading to cover.
  s.guideWidthX = 0;
  s.guideWidthY = 0;
  while (true) {
    // Polled ahead of the tablet, so a carriage return ends the guide without another reading.
    if (CarriageReturnTaken(m)) return;
    // Read whatever the tablet type: the guide is shown only to scale a tablet.
    m.driver.Call(b.entryReadTablet, {Ref{s.readingX}, Ref{s.readingY}, Ref{b.buttonStatus}});
    // A reading that shows fewer digits than the one before has its field blanked first, so no
    // stale digit stays behind; a negative reading prints as many cells as a positive one.
    const auto widthX = static_cast<int16_t>(DigitCount(s.readingX));
    const auto widthY = static_cast<int16_t>(DigitCount(s.readingY));
    EraseIfNarrower(m, kXValueColumn, s.guideWidthX, widthX);
    EraseIfNarrower(m, kYValueColumn, s.guideWidthY, widthY);
    m.console.SetForeground(kLightCyan);
    PrintReading(m, kXValueColumn, s.readingX);
    PrintReading(m, kYValueColumn, s.readingY);
    m.console.SetForeground(kBlack);
    m.console.Print(" ");
    // Stored only after the erase has compared the new widths with the old ones.
    s.guideWidthX = widthX;
    s.guideWidthY = widthY;
  }
}

}  // namespace xq
