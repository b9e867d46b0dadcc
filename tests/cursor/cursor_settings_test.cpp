/*
 * Runs the cursor settings against a scripted user and a recording driver, either as a whole
 * through RunModule or one state at a time. The states share the style stored in the block's
 * cursorParams: the menu leads to a request, and a changed value leads through ApplyCursorChange
 * and ShowCursorSample back to the menu. The driver toggles the sample in whatever style it was
 * last given, so the order of its calls matters as much as their arguments. Some tests check those
 * calls, others the screen that results.
 */
#include "cursor/cursor_settings.h"

#include <gtest/gtest.h>

#include "frame/return_paths.h"
#include "frame/run_loop.h"
#include "platform/cursor_sample.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

using Value = RecordingDriver::Value;

// Values as the block stores them. The type counts from 0, so 2 is the type shown as 3, and the
// colour is the shown number plus 128, so 142 is colour 14. The defaults are the style most tests
// start from.
struct Style {
  int16_t radius = 5, gap = 3, type = 0, colour = 142;
};

// sampleLimit and cursorLimitB differ so that the calls tell the two uses apart: 311 limits the
// cursor while the settings run, 639 applies when they are left.
HandoverBlock CursorBlock(Style style = {}) {
  HandoverBlock block = StandInBlock();
  block.infoSelection = 3;
  block.cursorParams = {0, style.radius, style.gap, style.type, style.colour};
  block.sampleLimit = 311;
  block.cursorLimitA = 199;
  block.cursorLimitB = 639;
  return block;
}

FunctionSteps CursorFunctions() {
  FunctionSteps steps;
  steps.cursorSettings = Step{CursorSettings};
  return steps;
}

struct CursorRig : Rig {
  explicit CursorRig(Style style = {}) : Rig(CursorBlock(style), CursorFunctions()) {
    // What start-up sets, for the states run on their own.
    m.frame.tabletDivisor = 14;
    m.frame.pollPauseCount = 3500;
  }
  Sibling Run() { return RunModule(m); }
  // The script running out while the module waits for input is the expected end here; the screen
  // stays as the user would see it at that moment.
  void RunUntilWaiting() { EXPECT_THROW(RunModule(m), ScriptExhausted); }
  // Reads the block again on each call, so it shows what has been stored, not what the rig was
  // started with.
  Style Params() const {
    return {block.cursorParams[1], block.cursorParams[2], block.cursorParams[3], block.cursorParams[4]};
  }
  // The calls that show, change and place the cursor, in order.
  std::vector<RecordingDriver::Recorded> CursorCalls() const {
    std::vector<RecordingDriver::Recorded> calls;
    for (const auto& call : driver.calls) {
      if (call.entry == block.entrySetCursorStyle || call.entry == block.entryToggleCursorSample ||
          call.entry == block.entryPlaceCursor) {
        calls.push_back(call);
      }
    }
    return calls;
  }
  // Takes the style to expect as an argument, since the sample's colour can differ from the stored
  // one: white is shown as 135 but kept as 143.
  RecordingDriver::Recorded SampleStyle(Style s) const {
    return DriverCall(block.entrySetCursorStyle, {s.radius, s.gap, s.type, s.colour, int16_t{150}, int16_t{0},
                                                  int16_t{311}, int16_t{0}});
  }
  // The same call draws and removes the sample. It names no style, so the one set last decides
  // which pixels change.
  RecordingDriver::Recorded Toggle() const {
    return DriverCall(block.entryToggleCursorSample, {int16_t{160}, int16_t{75}, int16_t{5000}, int16_t{5000}});
  }
  RecordingDriver::Recorded ExitStyle(Style s) const {
    return DriverCall(block.entrySetCursorStyle, {s.radius, s.gap, s.type, s.colour, int16_t{199}, int16_t{0},
                                                  int16_t{639}, int16_t{0}});
  }
  RecordingDriver::Recorded PlaceCursor(int16_t limitA, int16_t limitB) const {
    return DriverCall(block.entryPlaceCursor, {limitA, int16_t{0}, limitB, int16_t{0}});
  }
};

bool operator==(const Style& a, const Style& b) {
  return a.radius == b.radius && a.gap == b.gap && a.type == b.type && a.colour == b.colour;
}
// GoogleTest finds this by argument lookup and prints the fields when a comparison fails, instead
// of the raw bytes.
void PrintTo(const Style& s, std::ostream* out) {
  *out << "{radius " << s.radius << ", gap " << s.gap << ", type " << s.type << ", colour " << s.colour << "}";
}

TEST(CursorSettings, ShowsTheSampleThenTheMenu) {
  CursorRig rig;
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(21), "");
  EXPECT_EQ(rig.Row(22), "Change?   1>Radius 2>Gap 3>Type 4>Color");
  EXPECT_EQ(rig.Row(24), "Btn1 - select      C - INFO menu");
  EXPECT_EQ(rig.Text(25, 1, 39), "Btn2 - change         0     0123456789C");
  // The style is set before the sample is drawn, and the field places the cursor once per run.
  EXPECT_EQ(rig.CursorCalls(), (std::vector{rig.SampleStyle({5, 3, 0, 142}), rig.Toggle(),
                                            rig.PlaceCursor(199, 311)}));
  EXPECT_EQ(rig.driver.calls.front(), DriverCall(kEntryClearScreen, {})) << "the driver screen is cleared first";
}

// Each state is a step; what it hands on to after the user's answer.
TEST(CursorSettings, StatesLeadWhereTheirAnswersSay) {
  using StepFunction = Step (*)(Module&);
  // Rules behind the table: the largest gap is 2 * radius - 1, so lowering the radius to 3 cuts a
  // gap of 19 to 5, and radius 1 leaves no other gap to choose. The field refuses values out of
  // range itself, but an even gap passes it and makes the state return itself. Digits shift in
  // after the old colour, so 03 turns 14 into 40 and then 03, while a lone 3 would give 43.
  const struct {
    const char* what;
    Style start;
    StepFunction state;
    // The carriage returns are part of the answer; an empty string means that the state has to
    // finish without asking.
    const char* keys;
    StepFunction next;
    Style after;
  } cases[] = {
      {"menu radius", {}, CursorMenu, "1\r", ChangeCursorRadius, {}},
      {"menu gap", {}, CursorMenu, "2\r", ChangeCursorGap, {}},
      {"menu type", {}, CursorMenu, "3\r", ChangeCursorType, {}},
      {"menu colour", {}, CursorMenu, "4\r", ChangeCursorColour, {}},
      {"menu cancel", {}, CursorMenu, "C", LeaveCursorSettings, {}},
      {"menu retries 0 and 5", {}, CursorMenu, "\r5\r2\r", ChangeCursorGap, {}},
      {"radius cancel", {}, ChangeCursorRadius, "C", CursorMenu, {}},
      {"radius unchanged", {}, ChangeCursorRadius, "5\r", CursorMenu, {}},
      {"radius needs a value", {}, ChangeCursorRadius, "\r7\r", ApplyCursorChange,
       {7, 3, 0, 142}},
      {"radius 11 refused by the field", {}, ChangeCursorRadius, "11\r8\r", ApplyCursorChange, {8, 3, 0, 142}},
      {"radius lowered clamps the gap", {10, 19, 0, 142}, ChangeCursorRadius, "3\r", ApplyCursorChange,
       {3, 5, 0, 142}},
      {"radius lowered, gap fits", {10, 5, 0, 142}, ChangeCursorRadius, "3\r", ApplyCursorChange, {3, 5, 0, 142}},
      {"radius raised keeps the gap", {2, 3, 1, 142}, ChangeCursorRadius, "10\r", ApplyCursorChange,
       {10, 3, 1, 142}},
      {"radius refused on type 3", {5, 3, 2, 142}, ChangeCursorRadius, "", CursorMenu, {5, 3, 2, 142}},
      {"gap cancel", {}, ChangeCursorGap, "C", CursorMenu, {}},
      {"gap unchanged", {}, ChangeCursorGap, "3\r", CursorMenu, {}},
      {"gap even repeats", {}, ChangeCursorGap, "4\r", ChangeCursorGap, {}},
      {"gap above the largest refused by the field", {4, 3, 0, 142}, ChangeCursorGap, "\r9\r7\r", ApplyCursorChange,
       {4, 7, 0, 142}},
      {"gap refused on type 3", {1, 1, 2, 142}, ChangeCursorGap, "", CursorMenu, {1, 1, 2, 142}},
      {"gap refused on radius 1", {1, 1, 0, 142}, ChangeCursorGap, "", CursorMenu, {1, 1, 0, 142}},
      {"type cancel", {}, ChangeCursorType, "C", CursorMenu, {}},
      {"type unchanged at once", {}, ChangeCursorType, "\r", CursorMenu, {}},
      {"type to full screen", {}, ChangeCursorType, "3\r", ApplyCursorChange, {5, 3, 2, 142}},
      {"type 3 back to X", {5, 3, 2, 142}, ChangeCursorType, "2\r", ApplyCursorChange, {5, 3, 1, 142}},
      {"colour cancel", {}, ChangeCursorColour, "C", CursorMenu, {}},
      {"colour unchanged still applies", {}, ChangeCursorColour, "\r", ApplyCursorChange, {}},
      {"colour 3, shifted in after the 14", {}, ChangeCursorColour, "03\r", ApplyCursorChange, {5, 3, 0, 131}},
      {"colour 16 refused by the field", {}, ChangeCursorColour, "16\r15\r", ApplyCursorChange, {5, 3, 0, 143}},
      {"colour on type 3", {5, 3, 2, 142}, ChangeCursorColour, "09\r", ApplyCursorChange, {5, 3, 2, 137}},
      {"apply", {}, ApplyCursorChange, "", ShowCursorSample, {}},
      {"sample", {}, ShowCursorSample, "", CursorMenu, {}},
  };
  for (const auto& c : cases) {
    CursorRig rig(c.start);
    rig.script.Keys(c.keys);
    // Calls the state directly, without the run loop, so the returned step is examined but not
    // carried out.
    const Step next = c.state(rig.m);
    EXPECT_EQ(next.run, c.next) << c.what;
    EXPECT_EQ(rig.Params(), c.after) << c.what;
    // Leftover keys would mean that the state returned before asking as often as the case expects.
    EXPECT_TRUE(rig.script.Empty()) << c.what;
  }
}

// A refusal asks for nothing and pauses once. The case with radius 1 and type 2 meets both reasons
// for refusing a gap, and expects the message about the type, so that check comes first.
TEST(CursorSettings, RefusalsShowTheirMessageForAPause) {
  const struct {
    Style start;
    Step (*state)(Module&);
    const char* message;
  } cases[] = {
      {{5, 3, 2, 142}, ChangeCursorRadius, "No RADIUS on Cursor Type 3"},
      {{5, 3, 2, 142}, ChangeCursorGap, "No GAP on Cursor Type 3"},
      {{1, 1, 2, 142}, ChangeCursorGap, "No GAP on Cursor Type 3"},
      {{1, 1, 0, 142}, ChangeCursorGap, "Radius too small for gap change"},
  };
  for (const auto& c : cases) {
    CursorRig rig(c.start);
    // Leftover text from an earlier line, which must not appear in the message.
    rig.m.text.lineText = "stale";
    c.state(rig.m);
    EXPECT_EQ(rig.Row(22), c.message);
    EXPECT_EQ(rig.Row(21), "");
    EXPECT_EQ(rig.pauses.pauses.size(), 1u) << c.message;
    EXPECT_TRUE(rig.CursorCalls().empty()) << "the sample is left alone";
  }
}

// What each parameter's request shows, and the field it runs: its width and start value.
TEST(CursorSettings, RequestsAndTheirFields) {
  // Radius and gap start at 0, which is out of range, so the user has to enter a value; type and
  // colour start at the current one. The gap's width follows its limit: radius 5 allows 9 and
  // takes one digit, radius 6 allows 11 and takes two.
  const struct {
    Style start;
    Step (*state)(Module&);
    const char* row21;
    const char* row22;
    int16_t width, max;
    const char* field;  // row 25 from column 21, up to the digit bar
  } cases[] = {
      {{5, 3, 0, 142}, ChangeCursorRadius, "Radius = 5", "Select new radius (1 to 10)", 2, 10, "  00"},
      {{5, 3, 0, 142}, ChangeCursorGap, "Gap = 3", "Select new gap ( Odd #, 1 to 9 )", 1, 9, "   0"},
      {{6, 3, 0, 142}, ChangeCursorGap, "Gap = 3", "Select new gap ( Odd #, 1 to 11 )", 2, 11, "  00"},
      {{10, 19, 1, 142}, ChangeCursorGap, "Gap = 19", "Select new gap ( Odd #, 1 to 19 )", 2, 19, "  00"},
      {{5, 3, 1, 142}, ChangeCursorType, "Type = 2    Select new type (1-3)", "(1) +     (2) X     (3) full screen",
       1, 3, "   2"},
      {{5, 3, 0, 142}, ChangeCursorColour, "  Color is  14       Select new color",
       "  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", 2, 15, "  14"},
      {{5, 3, 0, 129}, ChangeCursorColour, "  Color is  1        Select new color",
       "  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", 2, 15, "  01"},
  };
  for (const auto& c : cases) {
    CursorRig rig(c.start);
    // With no keys scripted the field throws at its first wait, after the request has been drawn.
    EXPECT_THROW(c.state(rig.m), ScriptExhausted);
    EXPECT_EQ(rig.Row(21), c.row21);
    EXPECT_EQ(rig.Row(22), c.row22);
    EXPECT_EQ(rig.m.entry.numberWidth, c.width) << c.row22;
    EXPECT_EQ(rig.m.entry.numberMax, c.max) << c.row22;
    EXPECT_EQ(rig.Text(25, 20, 4), c.field) << c.row22;
  }
}

TEST(CursorSettings, ColourRowShowsEachNumberInItsColour) {
  CursorRig rig;
  EXPECT_THROW(ChangeCursorColour(rig.m), ScriptExhausted);
  EXPECT_EQ(rig.At(21, 13).foreground, 14) << "the readout in the current colour";
  // Number n begins in column 2 * n + 1 up to 10. From 11 on a number takes three columns with its
  // blank, so the later positions are listed.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(rig.At(22, 2 * n + 1).foreground, n) << n;
  const int wide[] = {23, 26, 29, 32};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.At(22, wide[i] + 1).foreground, 11 + i) << 11 + i;
}

// White is colour 15, stored as 143. The sample, the readout and the colour row show it as 7,
// light grey, but the block and the style handed over on leaving keep 143.
TEST(CursorSettings, WhiteIsShownInLightGreyAndHandedOnAsWhite) {
  CursorRig rig({5, 3, 0, 143});
  rig.script.Keys("4\r").Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.CursorCalls().front(), rig.SampleStyle({5, 3, 0, 135})) << "the sample";
  EXPECT_EQ(rig.Text(21, 12, 3), " 15");
  EXPECT_EQ(rig.At(21, 13).foreground, 7) << "the readout";
  EXPECT_EQ(rig.Text(22, 35, 3), " 15");
  EXPECT_EQ(rig.At(22, 36).foreground, 7) << "the colour row";
  EXPECT_EQ(rig.Params().colour, 143) << "kept as stored";

  CursorRig leaving({5, 3, 0, 143});
  leaving.script.Keys("C");
  EXPECT_EQ(leaving.Run(), Sibling::InfoMenu);
  // The last cursor call places the cursor, so the exit style is the one before it.
  EXPECT_EQ(leaving.CursorCalls().end()[-2], leaving.ExitStyle({5, 3, 0, 143})) << "handed on unchanged";
}

// A driver that fails while the sample is shown in light grey must not leave light grey stored.
TEST(CursorSettings, WhiteStaysStoredWhenTheSampleFails) {
  // Either of the two calls that show the sample can fail, and the stored colour must be 143 after
  // both; putting it back only on success would leave 135 in the block.
  for (const bool styleFails : {true, false}) {
    CursorRig rig({5, 3, 0, 143});
    rig.driver.failing = {styleFails ? rig.block.entrySetCursorStyle : rig.block.entryToggleCursorSample};
    rig.script.Key("k");  // the error message's key
    EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
    EXPECT_EQ(rig.Params().colour, 143) << (styleFails ? "SetCursorStyle" : "ToggleCursorSample") << " failed";
  }
}

// Each change toggles first, while the driver still has the old style, then sets the new style and
// toggles again. Setting the style first would toggle the new shape over the old one and leave
// remains of both. The cursor is placed at the first field and again on leaving, not at the fields
// between.
TEST(CursorSettings, ApplyRemovesTheSampleWithTheOldStyleThenDrawsTheNew) {
  CursorRig rig;
  rig.script.Keys("1\r8\r" "3\r2\r" "C");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.Params(), (Style{8, 3, 1, 142}));
  EXPECT_EQ(rig.CursorCalls(), (std::vector{
                                   rig.SampleStyle({5, 3, 0, 142}), rig.Toggle(), rig.PlaceCursor(199, 311),
                                   rig.Toggle(), rig.SampleStyle({8, 3, 0, 142}), rig.Toggle(),  // radius 8
                                   rig.Toggle(), rig.SampleStyle({8, 3, 1, 142}), rig.Toggle(),  // the X
                                   rig.ExitStyle({8, 3, 1, 142}), rig.PlaceCursor(199, 639),
                               }));
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(rig.Row(row), "") << "the screen is reset, row " << row;
}

// Three unchanged answers and a cancelled one lead back to the menu without a redraw, so the
// single toggle is the one that first showed the sample.
TEST(CursorSettings, UnchangedValuesLeaveTheSampleAlone) {
  CursorRig rig;
  rig.script.Keys("1\r5\r" "2\r3\r" "3\r\r" "2\rC" "C");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.driver.CallsTo(rig.block.entryToggleCursorSample).size(), 1u);
  EXPECT_EQ(rig.Params(), Style{});
}

// Through the stand-in: after any run of changes the sample area shows the last style's sample
// and nothing else.
TEST(CursorSettings, TheSampleAreaShowsOnlyTheLastStyle) {
  CursorRig rig;
  // The order matters: type 3 has no radius, so type 1 is chosen again before the radius drops to
  // 3, which cuts the gap from 19 to 5. Colour 15 comes in between so that a sample shown in light
  // grey also has to be removed completely.
  rig.script.Keys("1\r10\r" "2\r19\r" "3\r2\r" "3\r3\r" "4\r15\r" "3\r1\r" "1\r3\r" "4\r03\r").Later();
  rig.RunUntilWaiting();
  ASSERT_EQ(rig.Params(), (Style{3, 5, 0, 131})) << "the gap clamped when the radius dropped";
  // One row and one column more than needed, because screen positions count from 1.
  std::vector<std::vector<Cell>> expected(kSampleBottomRow + 1, std::vector<Cell>(kScreenColumns + 1));
  // Row 10, column 21 is the character cell containing pixel (160, 75), where the sample is
  // toggled.
  for (const SampleCell& cell : CursorSampleCells(3, 5, 0, 10, 21)) {
    expected[cell.row][cell.column] = Cell{cell.glyph, 3, 0, cell.driverGlyph};
  }
  for (int row = 1; row <= kSampleBottomRow; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Blank cells are compared too, so a remnant of any earlier style in these rows fails the
      // test.
      EXPECT_EQ(rig.At(row, column), expected[row][column]) << "row " << row << ", column " << column;
    }
  }
}

}  // namespace
}  // namespace xq::test
