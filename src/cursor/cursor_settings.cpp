#include "cursor/cursor_settings.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/field_entry.h"
#include "console/number_text.h"
#include "console/screen_text.h"
#include "console/text_utils.h"
#include "cursor/cursor_limits.h"
#include "frame/return_paths.h"
#include "frame/startup.h"
#include "platform/int16.h"

namespace xq {

namespace {

constexpr int kValueRow = 21;
constexpr int kRequestRow = 22;
constexpr int kButtonRow = 24;
constexpr int kFieldRow = 25;
constexpr int kClearedWidth = 40;

// The sample's fixed place and size for the driver, and its first limit on this screen.
constexpr int kSampleX = 160;
constexpr int kSampleY = 75;
constexpr int kSampleExtent = 5000;
constexpr int kSampleLimitA = 150;

// The colour readout's number, and where the numbers of the colour row stand, by colour number.
constexpr int kReadoutColumn = 12;
constexpr int kColourColumns[] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 23, 26, 29, 32, 35};

int16_t& Radius(Module& m) { return m.block.cursorParams[kCursorRadiusElement]; }
int16_t& Gap(Module& m) { return m.block.cursorParams[kCursorGapElement]; }
int16_t& Type(Module& m) { return m.block.cursorParams[kCursorTypeElement]; }
int16_t& Colour(Module& m) { return m.block.cursorParams[kCursorColourElement]; }

// Blanks the first 40 columns of a row through the driver and leaves the driver-text position at
// its start, so the next text drawn goes there.
void ClearRow(Module& m, int row) {
  m.text.lineText.assign(kClearedWidth, ' ');
  m.text.lineRow = ToInt16(row);
  m.text.lineColumn = 1;
  PutPlainText(m);
  m.text.lineColumn = 1;
}

void ClearRowAndDraw(Module& m, int row, std::string text) {
  ClearRow(m, row);
  m.text.lineText = std::move(text);
  PutPlainText(m);
}

void ToggleSample(Module& m) {
  m.driver.Call(m.block.entryToggleCursorSample, {kSampleX, kSampleY, kSampleExtent, kSampleExtent});
}

// Runs the numeric field; the accepted value, or nothing when the user picked "C".
std::optional<int16_t> EnterValue(Module& m, int startValue, int lowest, int highest, int width) {
  m.entry.entryText = NumberText(startValue);
  m.entry.numberMin = ToInt16(lowest);
  m.entry.numberMax = ToInt16(highest);
  m.entry.numberWidth = ToInt16(width);
  EnterNumber(m);
  if (m.entry.entryCancelled == 1) return std::nullopt;
  return static_cast<int16_t>(NumericValue(m.entry.entryText));
}

// The refusal's message on the request row for the length of a pause, then the menu again.
Step Refuse(Module& m, CursorRefusal refusal) {
  ClearRow(m, kValueRow);
  ClearRowAndDraw(m, kRequestRow, std::string(RefusalMessage(refusal)));
  Pause(m);
  return Step{CursorMenu};
}

void PrintInColour(Module& m, std::string_view text, int row, int column, int colour) {
  m.console.Locate(row, column);
  m.console.SetColour(colour, 0);
  m.console.Print(text);
}

// Colour 15 is drawn in 7 for the length of the sample step only: white is put back when the step
// ends, also when a driver call fails, so the block never keeps the grey.
class WhiteShownAsGrey {
 public:
  explicit WhiteShownAsGrey(int16_t& colour) : colour_(colour), stored_(colour) {
    colour_ = SampleStyleColour(stored_);
    replaced_ = colour_ != stored_;
  }
  ~WhiteShownAsGrey() {
    if (replaced_) colour_ = stored_;
  }
  WhiteShownAsGrey(const WhiteShownAsGrey&) = delete;
  WhiteShownAsGrey& operator=(const WhiteShownAsGrey&) = delete;

 private:
  int16_t& colour_;
  int16_t stored_;
  bool replaced_ = false;
};

}  // namespace

Step CursorSettings(Module& m) {
  ClearDriverScreen(m);
  return Step{ShowCursorSample};
}

Step ShowCursorSample(Module& m) {
  HandoverBlock& b = m.block;
  const WhiteShownAsGrey sampleColour(Colour(m));
  m.driver.Call(b.entrySetCursorStyle, {Ref{Radius(m)}, Ref{Gap(m)}, Ref{Type(m)}, Ref{Colour(m)}, kSampleLimitA, 0,
                                        Ref{b.sampleLimit}, 0});
  ToggleSample(m);
  return Step{CursorMenu};
}

Step CursorMenu(Module& m) {
  ClearRow(m, kFieldRow);
  ClearRow(m, kValueRow);
  ClearRowAndDraw(m, kRequestRow, "Change?   1>Radius 2>Gap 3>Type 4>Color");
  ClearRowAndDraw(m, kButtonRow, "Btn1 - select      C - INFO menu");
  ClearRowAndDraw(m, kFieldRow, "Btn2 - change");
  const std::optional<int16_t> choice = EnterValue(m, 0, 1, 4, 1);
  ClearRow(m, kButtonRow);
  ClearRow(m, kFieldRow);
  if (!choice) return Step{LeaveCursorSettings};
  switch (*choice) {
    case 1:
      return Step{ChangeCursorRadius};
    case 2:
      return Step{ChangeCursorGap};
    case 3:
      return Step{ChangeCursorType};
    default:
      return Step{ChangeCursorColour};
  }
}

Step ChangeCursorRadius(Module& m) {
  if (const CursorRefusal refusal = RadiusChangeRefusal(Type(m)); refusal != CursorRefusal::None) {
    return Refuse(m, refusal);
  }
  ClearRowAndDraw(m, kValueRow, "Radius =" + NumberText(Radius(m)));
  ClearRowAndDraw(m, kRequestRow, "Select new radius (1 to 10) ");
  // The field starts below its minimum, so only a new value or a cancel leaves it.
  const std::optional<int16_t> radius = EnterValue(m, 0, kMinCursorRadius, kMaxCursorRadius, 2);
  ClearRow(m, kFieldRow);
  if (!radius || *radius == Radius(m)) return Step{CursorMenu};
  Radius(m) = *radius;
  Gap(m) = GapForRadius(Gap(m), Radius(m));
  return Step{ApplyCursorChange};
}

Step ChangeCursorGap(Module& m) {
  if (const CursorRefusal refusal = GapChangeRefusal(Type(m), Radius(m)); refusal != CursorRefusal::None) {
    if (refusal == CursorRefusal::RadiusTooSmallForGap) ClearRow(m, kFieldRow);
    return Refuse(m, refusal);
  }
  const int16_t maxGap = MaxCursorGap(Radius(m));
  ClearRowAndDraw(m, kValueRow, "Gap =" + NumberText(Gap(m)));
  ClearRowAndDraw(m, kRequestRow, "Select new gap ( Odd #, 1 to" + NumberText(maxGap) + " ) ");
  const std::optional<int16_t> gap = EnterValue(m, 0, kMinCursorGap, maxGap, DigitCount(maxGap));
  if (!gap || *gap == Gap(m)) return Step{CursorMenu};
  if (!IsOddGap(*gap)) return Step{ChangeCursorGap};
  Gap(m) = *gap;
  return Step{ApplyCursorChange};
}

Step ChangeCursorType(Module& m) {
  const int shownType = Type(m) + 1;
  ClearRowAndDraw(m, kValueRow, "Type =" + NumberText(shownType) + "    Select new type (1-3)");
  ClearRowAndDraw(m, kRequestRow, "(1) +     (2) X     (3) full screen ");
  const std::optional<int16_t> type = EnterValue(m, shownType, 1, kCursorTypeCount, 1);
  if (!type || *type == shownType) return Step{CursorMenu};
  Type(m) = ToInt16(*type - 1);
  return Step{ApplyCursorChange};
}

Step ChangeCursorColour(Module& m) {
  const int colour = Colour(m) - kCursorColourOffset;
  ClearRowAndDraw(m, kValueRow, "  Color is           Select new color");
  PrintInColour(m, NumberText(colour), kValueRow, kReadoutColumn, ShownColourNumber(ToInt16(colour)));
  ClearRow(m, kRequestRow);
  for (int16_t n = kMinCursorColour; n <= kMaxCursorColour; ++n) {
    PrintInColour(m, NumberText(n), kRequestRow, kColourColumns[n], ShownColourNumber(n));
  }
  const std::optional<int16_t> chosen = EnterValue(m, colour, kMinCursorColour, kMaxCursorColour, 2);
  if (!chosen) return Step{CursorMenu};
  // Stored even when unchanged, so the sample is drawn again.
  Colour(m) = ToInt16(*chosen + kCursorColourOffset);
  return Step{ApplyCursorChange};
}

Step ApplyCursorChange(Module& m) {
  ToggleSample(m);
  return Step{ShowCursorSample};
}

Step LeaveCursorSettings(Module& m) {
  HandoverBlock& b = m.block;
  m.driver.Call(b.entrySetCursorStyle, {Ref{Radius(m)}, Ref{Gap(m)}, Ref{Type(m)}, Ref{Colour(m)},
                                        Ref{b.cursorLimitA}, 0, Ref{b.cursorLimitB}, 0});
  m.driver.Call(b.entryPlaceCursor, {Ref{b.cursorLimitA}, 0, Ref{b.cursorLimitB}, 0});
  ResetScreen(m);
  return Step{ReturnToInfoMenu};
}

}  // namespace xq
