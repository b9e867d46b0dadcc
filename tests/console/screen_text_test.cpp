/*
 * Checks which cells the row clearing and text output routines change, where they leave the cursor
 * and what reaches the driver. Inputs travel through fields of rig.m.text, such as lineRow and
 * lineColumn, which have to be set before the call. The clearing tests first fill the screen, so
 * that a cell cleared by mistake shows up as well as one left over.
 */
#include "console/screen_text.h"

#include <gtest/gtest.h>

#include "module/module_error.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

void FillScreen(Rig& rig) {
  // Background 3 differs from the 0 that clearing leaves, so a blanked cell can be told from an
  // untouched one by colour too.
  rig.console.SetColour(14, 3);
  for (int row = 1; row <= 25; ++row) {
    rig.console.Locate(row, 1);
    rig.console.Print(std::string(row == 25 ? 79 : 80, 'x'));
  }
  // The last cell goes straight into the grid, so the fill does not depend on what the console
  // does after printing in the bottom right corner.
  rig.grid.Put(25, 80, Cell{'x', 14, 3});
}

TEST(ScreenText, ClearMessageRowsBlanksColumnsOneTo79OfBothRowsAndLeavesTheCursorOnRow24) {
  Rig rig;
  FillScreen(rig);
  ClearMessageRows(rig.m);
  for (int row : {24, 25}) {
    EXPECT_EQ(rig.Row(row), std::string(79, ' ') + "x") << row;
    EXPECT_EQ(rig.At(row, 1).background, 0);
    EXPECT_EQ(rig.At(row, 79).background, 0);
    EXPECT_EQ(rig.At(row, 80).background, 3);
  }
  EXPECT_EQ(rig.Row(23), std::string(80, 'x'));
  EXPECT_EQ(rig.console.Row(), 24);
  EXPECT_EQ(rig.console.Column(), 1);
  EXPECT_EQ(rig.console.Background(), 0);
  EXPECT_EQ(rig.console.Foreground(), 14);
}

TEST(ScreenText, ClearPromptRowLeavesTheCursorOnRow25) {
  Rig rig;
  FillScreen(rig);
  ClearPromptRow(rig.m);
  EXPECT_EQ(rig.Row(24), std::string(80, 'x'));
  EXPECT_EQ(rig.Row(25), std::string(79, ' ') + "x");
  EXPECT_EQ(rig.console.Row(), 25);
  EXPECT_EQ(rig.console.Column(), 1);
}

TEST(ScreenText, ClearToEndOfRowStopsAtColumn79) {
  struct Case {
    int16_t column;
    int blanks;
  };
  // The blanks number 80 minus the column: from 57 they cover 57 to 79, which is 23 cells. Column
  // 80 lies past the last cleared one, so the row stays full.
  for (const Case& c : {Case{57, 23}, Case{1, 79}, Case{79, 1}, Case{80, 0}}) {
    Rig rig;
    FillScreen(rig);
    rig.m.text.lineRow = 7;
    rig.m.text.lineColumn = c.column;
    ClearToEndOfRow(rig.m);
    EXPECT_EQ(rig.Row(7), std::string(c.column - 1, 'x') + std::string(c.blanks, ' ') + "x") << c.column;
    EXPECT_EQ(rig.console.Row(), 7);
    EXPECT_EQ(rig.console.Column(), c.column);
    EXPECT_EQ(rig.console.Foreground(), 14);
    EXPECT_EQ(rig.console.Background(), 0);
  }
}

TEST(ScreenText, PutPlainTextLeavesOneBlankColumnBetweenTexts) {
  Rig rig;
  rig.m.text.lineRow = 25;
  rig.m.text.lineColumn = 11;
  rig.m.text.lineText = "12345";
  PutPlainText(rig.m);
  // The column advances by the text length plus one: 11 + 5 + 1 = 17, then 17 + 2 + 1 = 20.
  EXPECT_EQ(rig.m.text.lineColumn, 17);
  rig.m.text.lineText = "AB";
  PutPlainText(rig.m);
  EXPECT_EQ(rig.m.text.lineColumn, 20);
  EXPECT_EQ(rig.Row(25), std::string(10, ' ') + "12345 AB");
  // The driver gets column 17, where AB starts, and not the already advanced 20.
  EXPECT_EQ(rig.driver.calls.back(),
            DriverCall(rig.block.entryDrawPlainText, {std::string("AB"), int16_t{25}, int16_t{17}}));
}

TEST(ScreenText, PutTextDrawsInItsColoursThroughTheDriver) {
  Rig rig;
  rig.m.text.workText = "SYMBOL";
  rig.m.text.textRow = 1;
  // Columns 76 to 80 hold five characters, so the sixth letter of SYMBOL has no cell.
  rig.m.text.textColumn = 76;
  rig.m.text.textBackground = 2;
  rig.m.text.textForeground = 14;
  PutText(rig.m);
  EXPECT_EQ(rig.driver.calls.back(), DriverCall(rig.block.entryDrawText, {std::string("SYMBOL"), int16_t{1},
                                                                            int16_t{76}, int16_t{2}, int16_t{14},
                                                                            int16_t{1}}));
  EXPECT_EQ(rig.Row(1), std::string(75, ' ') + "SYMBO");  // clipped at the edge, never wrapped
  EXPECT_EQ(rig.Row(2), "");
  EXPECT_EQ(rig.At(1, 76).foreground, 14);
  EXPECT_EQ(rig.At(1, 76).background, 2);
}

TEST(ScreenText, AnEntryTheDriverDoesNotServeIsADeviceFault) {
  Rig rig;
  rig.block.entryDrawText = 99;
  try {
    PutText(rig.m);
    // FAIL returns from the test, so the handler below is reached just when PutText throws.
    FAIL() << "no failure";
  } catch (...) {
    EXPECT_EQ(ErrorNumberFor(std::current_exception()), std::optional<int16_t>{25});
  }
}

}  // namespace
}  // namespace xq::test
