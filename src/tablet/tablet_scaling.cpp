#include "tablet/tablet_scaling.h"

#include <string_view>

#include "console/line_editor.h"
#include "console/number_text.h"
#include "console/option_selector.h"
#include "console/screen_text.h"
#include "frame/return_paths.h"
#include "frame/startup.h"
#include "module/block_codes.h"
#include "platform/pc_colours.h"
#include "tablet/positioning_guide.h"
#include "tablet/scale_factors.h"

namespace xq {

namespace {

constexpr int16_t kTabletSetupCode = 131;
// Set after each reading the dialog has used: a status still 255 at the next pass means no report.
constexpr int16_t kReadingUsed = 255;
constexpr long kCornerAcceptedPause = 15000;
constexpr long kFlashPause = 3 * 32000;

constexpr int kQuestionColour = kLightCyan;
constexpr int kPromptColour = kWhite;
constexpr int kAcceptedColour = kLightGreen;
constexpr int kFlashColour = kLightRed + kBlink;
constexpr int kFlashRow = 17;
constexpr int kFlashColumn = 30;
constexpr int kAcceptedColumn = 46;
constexpr int kValueColumn = 32;

void PrintAt(Module& m, int row, int column, std::string_view text) {
  m.console.Locate(row, column);
  m.console.Print(text);
}

// The offer on the prompt row; true when the user chose "YES".
bool OfferScaling(Module& m) {
  HandoverBlock& b = m.block;
  if (b.tabletType == kFastTablet) {
    b.tabletSetupCode = kTabletSetupCode;
    m.driver.Call(kEntryScalingSetupAlt, {});
  } else if (IsTabletRead(b.tabletType)) {
    b.tabletSetupCode = kTabletSetupCode;
    m.driver.Call(kEntryScalingSetup, {});
  }
  ClearMessageRows(m);
  ClearPromptRow(m);
  m.console.SetForeground(kQuestionColour);
  m.console.Print("Do you want to scale your tablet ?   N0    YES");

  ChooseOneOfTwo(m, "NO", 38, "YES", 44);
  m.console.SetColour(kQuestionColour, kBlack);
  return m.entry.entryCancelled == 0 && NumericValue(m.entry.entryText) != 1;
}

void FlashMessage(Module& m) {
  m.console.SetForeground(kFlashColour);
  PrintAt(m, kFlashRow, kFlashColumn, m.scaling.flashText);
  m.pauser.Pause(kFlashPause);
  PrintAt(m, kFlashRow, kFlashColumn, std::string(13, ' '));
  m.console.SetForeground(kPromptColour);
}

void Flash(Module& m, std::string_view text) {
  m.scaling.flashText = text;
  FlashMessage(m);
}

// On the row of the prompt just answered, where the console cursor still stands.
void ShowLocationAccepted(Module& m) {
  m.console.SetForeground(kAcceptedColour);
  PrintAt(m, m.console.Row(), kAcceptedColumn, "Location Accepted");
  m.console.SetForeground(kPromptColour);
}

// Takes tablet readings into the corner until one comes with button 1; false when <CR> aborts.
// Every reading lands in the corner, so an aborted corner holds the last one taken.
bool DigitizeCorner(Module& m, int16_t& cornerX, int16_t& cornerY) {
  HandoverBlock& b = m.block;
  ScalingState& s = m.scaling;
  // A corner is taken by a press made for it: the reading the guide (or anything before this
  // corner) left in buttonStatus, a button held down there included, has been used.
  b.buttonStatus = kReadingUsed;
  s.cornerWaiting = 1;
  while (s.cornerWaiting == 1) {
    if (CarriageReturnTaken(m)) return false;
    if (IsTabletRead(b.tabletType)) {
      m.driver.Call(b.entryReadTablet, {Ref{s.readingX}, Ref{s.readingY}, Ref{b.buttonStatus}});
    }
    if (b.buttonStatus == kReadingUsed) continue;
    cornerX = s.readingX;
    cornerY = s.readingY;
    if (b.buttonStatus == kButtonSelect) {
      m.pauser.Pause(kCornerAcceptedPause);
      s.cornerWaiting = 0;
    }
    b.buttonStatus = kReadingUsed;
  }
  return true;
}

// A drawing value for a corner on row `row`; false when the user leaves the field with Escape.
bool EnterCornerValue(Module& m, int row, char axis, float& value) {
  const std::string prompt = std::string("Enter ") + axis + " value (-30K to +30K) ";
  while (true) {
    PrintAt(m, row, 3, prompt);
    m.editor.numericField = 1;
    EditLine(m);
    m.editor.numericField = 0;
    if (m.text.workText.empty()) return false;
    const double typed = NumericValue(m.text.workText);
    if (IsDrawingValueInRange(typed)) {
      value = static_cast<float>(typed);
      return true;
    }
    PrintAt(m, row, kValueColumn, "      ");
  }
}

// Both menu corners, again on a fresh screen until they make a valid area; false when aborted.
bool DigitizeMenuArea(Module& m) {
  HandoverBlock& b = m.block;
  while (true) {
    m.console.SetForeground(kQuestionColour);
    ResetScreen(m);
    PrintAt(m, kPromptRow, 29, "<CR> to abort scaling");
    m.console.SetForeground(kPromptColour);
    PrintAt(m, 2, 1, "Select lower left corner of MENU area");
    if (!DigitizeCorner(m, b.menuLowerLeftX, b.menuLowerLeftY)) return false;
    ShowLocationAccepted(m);
    PrintAt(m, 4, 1, "Select upper right corner of MENU area");
    if (!DigitizeCorner(m, b.menuUpperRightX, b.menuUpperRightY)) return false;
    if (IsValidMenuArea({b.menuLowerLeftX, b.menuLowerLeftY}, {b.menuUpperRightX, b.menuUpperRightY})) break;
    Flash(m, "INVALID AREA");
  }
  ShowLocationAccepted(m);
  const MenuScale scale = MenuScaleFactors({b.menuLowerLeftX, b.menuLowerLeftY}, {b.menuUpperRightX, b.menuUpperRightY});
  b.menuScaleX = scale.x;
  b.menuScaleY = scale.y;
  return true;
}

bool InsideMenu(const HandoverBlock& b, int16_t x, int16_t y) {
  return IsInsideMenu({x, y}, {b.menuLowerLeftX, b.menuLowerLeftY}, {b.menuUpperRightX, b.menuUpperRightY});
}

bool DigitizeDrawingLowerLeft(Module& m) {
  HandoverBlock& b = m.block;
  while (true) {
    PrintAt(m, 6, 1, "Select lower left corner of drawing area");
    if (!DigitizeCorner(m, b.drawLowerLeftX, b.drawLowerLeftY)) return false;
    if (!InsideMenu(b, b.drawLowerLeftX, b.drawLowerLeftY)) break;
    Flash(m, "INSIDE MENU");
  }
  ShowLocationAccepted(m);
  return true;
}

// Besides lying outside the menu, the upper-right corner must not share the lower-left corner's
// X or Y count: the drawing scale would divide by zero.
bool DigitizeDrawingUpperRight(Module& m) {
  HandoverBlock& b = m.block;
  ScalingState& s = m.scaling;
  while (true) {
    PrintAt(m, 11, 1, "Select upper right corner of drawing area");
    if (!DigitizeCorner(m, s.drawUpperRightX, s.drawUpperRightY)) return false;
    if (InsideMenu(b, s.drawUpperRightX, s.drawUpperRightY)) {
      Flash(m, "INSIDE MENU");
    } else if (!IsValidDrawingArea({b.drawLowerLeftX, b.drawLowerLeftY}, {s.drawUpperRightX, s.drawUpperRightY})) {
      Flash(m, "INVALID AREA");
    } else {
      break;
    }
  }
  ShowLocationAccepted(m);
  return true;
}

void RunScaling(Module& m) {
  HandoverBlock& b = m.block;
  ScalingState& s = m.scaling;
  if (!OfferScaling(m)) {
    b.scalingDeclined = 1;
    return;
  }
  b.scalingDeclined = 0;
  PositioningGuide(m);
  if (!DigitizeMenuArea(m)) return;
  if (!DigitizeDrawingLowerLeft(m)) return;
  if (!EnterCornerValue(m, 8, 'X', b.drawLowerLeftValueX)) return;
  if (!EnterCornerValue(m, 9, 'Y', b.drawLowerLeftValueY)) return;
  if (!DigitizeDrawingUpperRight(m)) return;
  if (!EnterCornerValue(m, 13, 'X', b.drawUpperRightValueX)) return;
  if (!EnterCornerValue(m, 14, 'Y', b.drawUpperRightValueY)) return;
  b.drawScaleX = DrawScaleFactor(b.drawLowerLeftValueX, b.drawUpperRightValueX, b.drawLowerLeftX, s.drawUpperRightX);
  b.drawScaleY = DrawScaleFactor(b.drawLowerLeftValueY, b.drawUpperRightValueY, b.drawLowerLeftY, s.drawUpperRightY);
}

}  // namespace

Step TabletScaling(Module& m) {
  RunScaling(m);
  m.block.tabletEventFlag = 1;
  return Step{ReturnToInfoMenu};
}

}  // namespace xq
