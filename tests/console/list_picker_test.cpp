/*
 * Tests the picker that shows symbols or DBUs in columns of up to 20 items and lets the user move
 * a mark among them. ShowList lays out the columns and sets the starting position; PickItem then
 * marks the current item, follows arrows and tablet motion and leaves the choice in entryText.
 * ShowList has to run first, since the picking builds on the column tables in ListState. The mark
 * follows pickX and pickY, which count 50 units to a column and 8 to a row, with larger y higher
 * on the screen.
 */
#include "console/list_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/key_input.h"
#include "dbu/dbu_list_items.h"
#include "rig/rig.h"
#include "symbols/symbol_list.h"

namespace xq::test {
namespace {

// 13 characters, the full column width, with the # in the last place.
const std::string kSymbolHeading = " NAME       #";
// 25 characters in a column 26 wide, so neighbouring headings keep a blank between them even when
// the gap is 0.
const std::string kDbuHeading = "  #  DBU    Description  ";
const std::string kLeft = ExtendedKey(kScanLeft);
const std::string kRight = ExtendedKey(kScanRight);
const std::string kUp = ExtendedKey(kScanUp);
const std::string kDown = ExtendedKey(kScanDown);

// A list screen's rig: the tablet resting at (1000, 1000), so that a poll without a new report
// gives no motion.
struct ListRig : Rig {
  // The list tests do not run StartUp, so the divisor and the anchor that PollTablet works from
  // are set here.
  ListRig(ListItems items, int count, const std::string& heading, int16_t width) {
    m.list.items = items;
    m.list.listHeading = heading;
    m.list.listColumnWidth = width;
    m.list.listCount = static_cast<int16_t>(count);
    m.list.listRowsPerColumn = 20;
    m.list.listTopRow = 2;
    m.frame.tabletDivisor = 14;
    m.frame.anchorX = 1000;
    m.frame.anchorY = 1000;
    TouchTablet(1000, 1000);
  }
  // The keys are queued back to back, with no wait between them.
  void Press(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) script.Key(key);
  }
};

// Symbols SYM1, SYM2, ... numbered as their item.
struct SymbolListRig : ListRig {
  explicit SymbolListRig(int count) : ListRig(SymbolListItems(), count, kSymbolHeading, 13) {
    block.symbolCount = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) {
      block.symbolNames[i] = "SYM" + std::to_string(i);
      block.symbolNumbers[i] = static_cast<int16_t>(i);
    }
  }
  // The items that carry the "[" and "]" marks.
  std::vector<int> MarkedItems() const {
    std::vector<int> marked;
    for (int i = 1; i <= m.list.listCount; ++i) {
      // Finds the item's cell from the tables that ShowList filled: item 45 is in column 3, whose
      // first item is 41, so its row is 3 + 45 - 41 = 7.
      const int k = (i - 1) / 20 + 1;
      const int row = 3 + i - m.list.columnFirst[k];
      const int start = m.list.columnItemStart[k];
      // The opening mark stands one cell left of the item start, the closing one directly behind
      // the name.
      const bool open = At(row, start - 1).glyph == '[';
      const bool close = At(row, start + static_cast<int>(block.symbolNames[i].size())).glyph == ']';
      EXPECT_EQ(open, close) << "item " << i;
      if (open) marked.push_back(i);
    }
    return marked;
  }
};

// DBU lines "U1/unit 1,...", "U2/unit 2,...", ...
struct DbuListRig : ListRig {
  explicit DbuListRig(int count) : ListRig(DbuListItems(), count, kDbuHeading, 26) {
    // The name runs up to the slash and the description up to the comma, so item 7 shows as U7 and
    // unit 7.
    for (int i = 1; i <= count; ++i) block.dbuLines[i] = "U" + std::to_string(i) + "/unit " + std::to_string(i) + ",m,1";
  }
};

// Row 2 as the headings at these columns make it.
std::string HeadingRow(const std::string& heading, const std::vector<int>& columns) {
  std::string row(80, ' ');
  for (int column : columns) row.replace(column - 1, heading.size(), heading);
  // Cuts the trailing blanks, as Row does. For a blank row find_last_not_of gives npos, and npos +
  // 1 is 0, so the whole text is erased.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(ShowList, LaysTheColumnsOutAcrossTheScreen) {
  struct Case {
    bool symbols;
    int count;
    int16_t columns;
    int16_t gap;
    std::vector<int> headings;
    int16_t pickXMax;
  };
  // The free cells are shared evenly between the margins and the spaces between columns, rounded
  // down. For 45 symbols that is (80 - 3 * 13) / 4 = 10, so the headings start at 11, then at 11 +
  // 13 + 10 = 34, then at 57. pickXMax is 50 * (columns + 1) - 1, the last unit of the last
  // column, as the first column covers 50 to 99.
  const Case cases[] = {
      {true, 20, 1, 33, {34}, 99},
      {true, 21, 2, 18, {19, 50}, 149},
      {true, 45, 3, 10, {11, 34, 57}, 199},
      {true, 61, 4, 5, {6, 24, 42, 60}, 249},
      {true, 100, 5, 2, {3, 18, 33, 48, 63}, 299},
      {true, 120, 6, 0, {1, 14, 27, 40, 53, 66}, 349},
      {false, 5, 1, 27, {28}, 99},
      {false, 21, 2, 9, {10, 45}, 149},
      {false, 60, 3, 0, {1, 27, 53}, 199},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.symbols ? "symbols " : "DBUs ") + std::to_string(c.count));
    std::unique_ptr<ListRig> rig;
    if (c.symbols) {
      rig = std::make_unique<SymbolListRig>(c.count);
    } else {
      rig = std::make_unique<DbuListRig>(c.count);
    }
    EXPECT_TRUE(ShowList(rig->m));
    const ListState& list = rig->m.list;
    EXPECT_EQ(list.columnCount, c.columns);
    EXPECT_EQ(list.columnGap, c.gap);
    EXPECT_EQ(list.pickXMax, c.pickXMax);
    const std::string& heading = c.symbols ? kSymbolHeading : kDbuHeading;
    EXPECT_EQ(rig->Row(2), HeadingRow(heading, c.headings));
    const int hash = static_cast<int>(heading.find('#'));
    EXPECT_EQ(rig->At(2, c.headings.back() + hash), (Cell{'#', 11, 0}));
    for (int k = 1; k <= c.columns; ++k) {
      const int first = 20 * (k - 1) + 1;
      const int last = std::min(20 * k, c.count);
      EXPECT_EQ(list.columnFirst[k], first) << k;
      EXPECT_EQ(list.columnLast[k], last) << k;
      // Both headings begin with a blank, and the items start one cell to the right of it. In a
      // symbol list that blank cell takes the opening mark.
      EXPECT_EQ(list.columnItemStart[k], c.headings[k - 1] + 1) << k;
      // The column's first and last items, at the item start (symbols) or 4 cells on (DBU names).
      const int nameColumn = list.columnItemStart[k] + (c.symbols ? 0 : 4);
      const std::string prefix = c.symbols ? "SYM" : "U";
      EXPECT_EQ(rig->Text(3, nameColumn, 6).substr(0, prefix.size() + std::to_string(first).size()),
                prefix + std::to_string(first));
      EXPECT_EQ(rig->Text(3 + last - first, nameColumn, 6).substr(0, prefix.size() + std::to_string(last).size()),
                prefix + std::to_string(last));
    }
    // The row below the longest column is empty: row 8 for 5 items, row 23 from 20 items on.
    EXPECT_EQ(rig->Row(3 + std::min(c.count, 20)), "");
  }
}

TEST(ShowList, FortyFiveSymbolsFillTwoColumnsAndFiveRowsOfTheThird) {
  SymbolListRig rig(45);
  ShowList(rig.m);
  EXPECT_EQ(rig.Row(2), "           NAME       #           NAME       #           NAME       #");
  EXPECT_EQ(rig.Row(3), "           SYM1       1           SYM21     21           SYM41     41");
  EXPECT_EQ(rig.Row(7), "           SYM5       5           SYM25     25           SYM45     45");
  // Column 3 ends with item 45 in row 7, so this row has two columns.
  EXPECT_EQ(rig.Row(8), "           SYM6       6           SYM26     26");
  EXPECT_EQ(rig.Row(22), "           SYM20     20           SYM40     40");
  EXPECT_EQ(rig.Row(23), "");
  EXPECT_EQ(rig.At(3, 12).foreground, 10);  // names
  EXPECT_EQ(rig.At(3, 23).foreground, 15);  // numbers
}

TEST(ShowList, SymbolNumbersEndUnderTheHeadingsHash) {
  struct Case {
    int16_t number;
    std::string cells;  // item start + 8 to + 11
  };
  const Case cases[] = {{5, "   5"}, {0, "   0"}, {-7, "  -7"}, {42, "  42"}, {123, " 123"}, {999, " 999"}};
  SymbolListRig rig(6);
  for (int i = 0; i < 6; ++i) {
    rig.block.symbolNames[i + 1] = "AB";
    rig.block.symbolNumbers[i + 1] = cases[i].number;
  }
  ShowList(rig.m);
  // One column of 13 leaves a gap of (80 - 13) / 2, rounded down to 33. The heading then starts at
  // 34, the items at 35, and the # is in column 46.
  const int start = 35;
  EXPECT_EQ(rig.Text(2, start + 11, 1), "#");
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rig.Text(3 + i, start, 12), "AB      " + cases[i].cells) << cases[i].number;
  }
}

TEST(ShowList, DbuNumbersShareTheirLastColumnWhateverTheirWidth) {
  DbuListRig rig(12);
  // The name ends at the slash, so the 2 belongs to the description. With the items starting in
  // column 29, the number takes 29 and 30, the name starts in 33 and the description in 40.
  rig.block.dbuLines[12] = "Ft_In/2 tolerance,ft,in";
  ShowList(rig.m);
  EXPECT_EQ(rig.Row(2), std::string(27, ' ') + "  #  DBU    Description");
  EXPECT_EQ(rig.Row(9), std::string(29, ' ') + "7  U7     unit 7");
  EXPECT_EQ(rig.Row(14), std::string(27, ' ') + " 12  Ft_In  2 tolerance");
  EXPECT_EQ(rig.At(14, 30), (Cell{'2', 10, 0}));
  EXPECT_EQ(rig.At(14, 33), (Cell{'F', 15, 0}));
  EXPECT_EQ(rig.At(14, 40), (Cell{'2', 11, 0}));
}

TEST(ShowList, StopsAtAnItemThatCannotBeShown) {
  // The first line has no comma, the second an empty name.
  for (const std::string bad : {"NoComma", "/nameless,x"}) {
    SCOPED_TRACE(bad);
    DbuListRig rig(5);
    rig.block.dbuLines[3] = bad;
    EXPECT_FALSE(ShowList(rig.m));
    // Drawing stopped at the bad item, after its number.
    EXPECT_EQ(rig.Row(5), std::string(29, ' ') + "3");
    EXPECT_EQ(rig.Row(6), "");
    // The picker has not been placed on an item, as the drawing broke off before that.
    EXPECT_EQ(rig.m.list.rememberedItem, 0);
  }
}

TEST(ShowList, TheFirstListOfARunPutsThePickerOnItemOne) {
  DbuListRig rig(5);
  ShowList(rig.m);
  const ListState& list = rig.m.list;
  EXPECT_EQ(list.rememberedItem, 1);
  EXPECT_EQ(list.currentColumn, 1);
  EXPECT_EQ(list.currentFirst, 1);
  EXPECT_EQ(list.currentLast, 5);
  EXPECT_EQ(list.currentItemColumn, 29);
  // 50 is the left end of column 1. The top row has pickY 8 * 5 + 3 = 43 here, and a row further
  // down takes 8 off.
  EXPECT_EQ(list.pickX, 50);
  EXPECT_EQ(list.pickYMax, 43);
  EXPECT_EQ(list.pickY, 43);
}

TEST(ShowList, ALaterListKeepsThePickerAndPickItemStartsOnTheItemChosenLast) {
  SymbolListRig rig(45);
  ShowList(rig.m);
  rig.Press(kDown, 11);
  rig.Press("x");
  PickItem(rig.m);
  ASSERT_EQ(rig.m.entry.entryText, "12");
  const ListState before = rig.m.list;

  // Wipes the old mark as well, so MarkedItems below finds just the mark drawn after the second
  // ShowList.
  rig.grid.Clear();
  ShowList(rig.m);
  EXPECT_EQ(rig.m.list.rememberedItem, 12);
  EXPECT_EQ(rig.m.list.pickY, before.pickY);
  EXPECT_EQ(rig.m.list.currentColumn, before.currentColumn);

  rig.Press(kDown);
  rig.Press("x");
  PickItem(rig.m);
  EXPECT_EQ(rig.m.entry.entryText, "13");
  EXPECT_EQ(rig.MarkedItems(), std::vector<int>{13});
}

TEST(PickItem, ArrowsMoveTheMarkByRowsAndColumns) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, int>> presses;
    int chosen;
  };
  // Cases that press up or down against an edge go back one row afterwards: had the position run
  // on below item 20, the final up would lead to 20 and not to 19. Right from item 35 would lead
  // to 55, which does not exist, so the mark takes 45, the last item of that column.
  const Case cases[] = {
      {"down", {{kDown, 3}}, 4},
      {"right from 15", {{kDown, 14}, {kRight, 1}}, 35},
      {"right from 35 onto the short column's last item", {{kDown, 14}, {kRight, 2}}, 45},
      {"right then left keeps the row", {{kDown, 3}, {kRight, 2}, {kLeft, 1}}, 24},
      {"left in the first column", {{kLeft, 1}}, 1},
      {"right in the last column", {{kRight, 3}}, 41},
      {"up on the top row", {{kUp, 1}, {kDown, 1}}, 2},
      {"down on the bottom row of a full column", {{kDown, 19}, {kDown, 1}, {kUp, 1}}, 19},
      {"down on the last item of a short column", {{kRight, 2}, {kDown, 4}, {kDown, 1}, {kUp, 1}}, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SymbolListRig rig(45);
    ShowList(rig.m);
    for (const auto& [key, times] : c.presses) rig.Press(key, times);
    rig.Press("x");
    PickItem(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, std::to_string(c.chosen));
    EXPECT_EQ(rig.m.entry.entryCancelled, 0);
    EXPECT_EQ(rig.m.list.rememberedItem, c.chosen);
    EXPECT_EQ(rig.MarkedItems(), std::vector<int>{c.chosen});
  }
}

// Names and numbers that meet the mark or the next column: a 9-character name beside a 3-digit
// number (the mark's "]" falls on the number), a 13-character name (its "]" falls on the next
// column's first cell), the lowest number and a 4-digit one, in the 3- and 6-column layouts.
struct CrowdedCase {
  std::string name;
  int16_t number;
  std::string row3In3Columns;  // cells 12 to 33, column 1's share of row 3
  std::string row3In6Columns;  // cells 2 to 14: column 1's share, then its neighbour's heading cell
};
const CrowdedCase kCrowded[] = {
    {"ABCDEFGHI", 123, "ABCDEFGH 123", "ABCDEFGH 123 "},
    {"ABCDEFGHIJKLM", 5, "ABCDEFGHIJ 5M", "ABCDEFGHIJ 5 "},
    {"NEGATIVE10", -32768, "NEGATIVE10-32768", "NEGATIVE10-3 "},
    {"ABCDEFGHI", 1234, "ABCDEFGH 1234", "ABCDEFGH 123 "},
};

// Pads the expected cells with blanks; resize would also cut a text longer than the length.
std::string Trailing(std::string text, size_t length) {
  text.resize(length, ' ');
  return text;
}

TEST(ShowList, NamesAndNumbersAreCutWhereTheNextColumnStarts) {
  for (const CrowdedCase& c : kCrowded) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.number));
    for (int count : {45, 120}) {
      SymbolListRig rig(count);
      rig.block.symbolNames[1] = c.name;
      rig.block.symbolNumbers[1] = c.number;
      ShowList(rig.m);
      if (count == 45) {
        EXPECT_EQ(rig.Text(3, 12, 22), Trailing(c.row3In3Columns, 22));
      } else {
        EXPECT_EQ(rig.Text(3, 2, 13), c.row3In6Columns);
        // Column 2's items start directly behind the 13 cells checked above and must not be
        // touched by column 1's text.
        EXPECT_EQ(rig.Text(3, 15, 5), "SYM21");
      }
    }
  }
}

// The same on the screen: a blank's foreground does not show.
bool LooksAlike(const Cell& a, const Cell& b) {
  if (a.glyph != b.glyph || a.background != b.background) return false;
  return a.glyph == ' ' || a.foreground == b.foreground;
}

TEST(PickItem, AfterAnySweepOfTheMarkTheListIsAsItWasDrawn) {
  for (const CrowdedCase& c : kCrowded) {
    for (int count : {45, 120}) {
      SCOPED_TRACE(c.name + " " + std::to_string(c.number) + " in " + std::to_string(count));
      SymbolListRig rig(count);
      rig.block.symbolNames[1] = c.name;
      rig.block.symbolNumbers[1] = c.number;
      rig.block.symbolNames[21] = "S29";
      rig.block.symbolNames[22] = c.name;  // and the same beside column 3
      rig.block.symbolNumbers[22] = c.number;
      ShowList(rig.m);
      // PickItem has not run yet, so the current item is set by hand to get item 1 marked in the
      // reference screen.
      rig.m.list.currentItem = 1;
      MarkCurrentItem(rig.m);
      // A copy of the whole screen with the mark on item 1, where the sweep ends as well.
      const CellGrid before = rig.grid;
      const int columns = rig.m.list.columnCount;
      rig.Press(kRight, columns - 1);
      rig.Press(kLeft, columns - 1);
      // Goes down and up columns 1 to 3. Surplus keys stop at the edges: in the column of 5 items,
      // 19 downs end on item 45 and 19 ups bring the mark back to 41.
      for (int column = 1; column <= 3; ++column) {
        rig.Press(kDown, 19);
        rig.Press(kUp, 19);
        rig.Press(kRight);
      }
      // With 6 columns the loop ends in column 4, so three steps lead back to column 1. With 3
      // columns it ends in column 3, and the third step has no effect.
      rig.Press(kLeft, 3);
      rig.Press("x");
      PickItem(rig.m);
      ASSERT_EQ(rig.m.entry.entryText, "1");
      for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
          EXPECT_TRUE(LooksAlike(rig.At(row, column), before.At(row, column))) << "row " << row << ", column " << column;
        }
      }
    }
  }
}

TEST(PickItem, AColumnHoldingOneItemTakesTheMarkFromAnyRow) {
  SymbolListRig rig(21);
  ShowList(rig.m);
  rig.Press(kDown, 9);
  rig.Press(kRight);
  rig.Press("x");
  PickItem(rig.m);
  EXPECT_EQ(rig.m.entry.entryText, "21");
  // Row 10 of the first column stands at 163 - 9 * 8 = 91. pickY is moved up to the single row of
  // column 2, so a later arrow starts from where the mark really is.
  EXPECT_EQ(rig.m.list.pickY, 8 * 20 + 3);  // the row of item 21
}

TEST(PickItem, TabletMotionMovesTheMarkEightUnitsARowAndFiftyAColumn) {
  SymbolListRig rig(45);
  ShowList(rig.m);
  // 112 counts are 8 units: pickY goes from 163 to 155, and pickY / 8 falls from 20 to 19, one row
  // down. The 56 counts back up give 159, still 19, and the next 56 give 163 and so 20 again.
  rig.script.Tablet(1000, 888).Later();  // 8 units down: item 2
  rig.script.Tablet(1000, 944).Later();  // 4 up: still item 2
  EXPECT_THROW(PickItem(rig.m), ScriptExhausted);
  EXPECT_EQ(rig.MarkedItems(), std::vector<int>{2});
  // Reports made while the picker waits.
  rig.script.Later().Tablet(1000, 1000).Later();  // 4 more: item 1
  // WaitForChoice is called directly, so the picking goes on from the state that PickItem left
  // when the script ran out.
  EXPECT_THROW(WaitForChoice(rig.m), ScriptExhausted);
  EXPECT_EQ(rig.MarkedItems(), std::vector<int>{1});
  // 50 units right and 8 down, with button 1: the motion counts before the choice.
  rig.script.Later().Tablet(1700, 888, TabletButton::One);
  // 700 counts to the right are 50 units and 112 down are 8, so the button finds the mark in
  // column 2, row 2, which is item 22.
  WaitForChoice(rig.m);
  EXPECT_EQ(rig.m.list.currentItem, 22);
  EXPECT_EQ(rig.MarkedItems(), std::vector<int>{22});
  EXPECT_EQ(rig.m.entry.entryCancelled, 0);
  EXPECT_EQ(rig.block.buttonStatus, 0);
}

TEST(PickItem, ChoosesWithButtonOneOrXAndLeavesWithButtonTwoSpaceOrEnter) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    TabletButton button;
    std::string entryText;
    int16_t cancelled;
    int16_t remembered;
  };
  const std::string kF1 = ExtendedKey(59);
  const Case cases[] = {
      {"button 1", {}, TabletButton::One, "12", 0, 12},
      {"X", {"X"}, TabletButton::None, "12", 0, 12},
      {"x", {"x"}, TabletButton::None, "12", 0, 12},
      {"button 2", {}, TabletButton::Two, " ", 1, 5},
      {"space", {" "}, TabletButton::None, " ", 1, 5},
      {"Enter", {"\r"}, TabletButton::None, " ", 1, 5},
      {"Escape, letters and function keys are ignored", {"\x1b", "a", "Q", kF1, "\t", "x"}, TabletButton::None,
       "12", 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SymbolListRig rig(45);
    ShowList(rig.m);
    rig.Press(kDown, 4);
    rig.Press("x");
    PickItem(rig.m);  // item 5 is the one chosen last
    // The second PickItem starts on item 5, so 7 downs lead to item 12 whichever way it then ends.
    rig.Press(kDown, 7);
    for (const std::string& key : c.keys) rig.Press(key);
    // Reported from the resting place, so the button adds no motion.
    if (c.button != TabletButton::None) rig.script.Tablet(1000, 1000, c.button);
    PickItem(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, c.entryText);
    EXPECT_EQ(rig.m.entry.entryCancelled, c.cancelled);
    // Leaving without a choice keeps the earlier 5, although the mark stays on item 12.
    EXPECT_EQ(rig.m.list.rememberedItem, c.remembered);
    EXPECT_EQ(rig.MarkedItems(), std::vector<int>{12});
  }
}

TEST(PickItem, TheSymbolMarkIsYellowOrWhiteOnAMonochromeDisplay) {
  for (const std::string display : {"C", "M"}) {
    SymbolListRig rig(3);
    rig.block.displayType = display;
    rig.block.symbolNames[1] = "LONGNAME";
    ShowList(rig.m);
    rig.Press(kDown);
    EXPECT_THROW(PickItem(rig.m), ScriptExhausted);
    const int colour = display == "M" ? 15 : 14;
    // The name fills columns 35 to 42, so its marks belong in 34 and 43.
    EXPECT_EQ(rig.Text(3, 34, 10), " LONGNAME ");  // unmarked: both marks blanked
    EXPECT_EQ(rig.Text(4, 34, 6), "[SYM2]");
    EXPECT_EQ(rig.At(4, 34), (Cell{'[', static_cast<uint8_t>(colour), 0}));
    EXPECT_EQ(rig.At(4, 39), (Cell{']', static_cast<uint8_t>(colour), 0}));
  }
}

TEST(PickItem, TheDbuMarkRepaintsTheItemNumberBlinkingOnGrey) {
  DbuListRig rig(60);
  ShowList(rig.m);
  EXPECT_THROW(PickItem(rig.m), ScriptExhausted);
  EXPECT_EQ(rig.At(3, 2), (Cell{' ', 16, 7}));
  EXPECT_EQ(rig.At(3, 3), (Cell{'1', 16, 7}));
  EXPECT_EQ(rig.At(3, 1).background, 0);  // the mark covers two cells only

  rig.Press(kRight);
  // Right leads from item 1 to 21 and 11 downs to item 32, in row 3 + 11 = 14 of the column whose
  // items start at 28.
  rig.Press(kDown, 11);
  EXPECT_THROW(WaitForChoice(rig.m), ScriptExhausted);
  // The number the mark has left is repainted in its own colours in both cells, including the
  // blank before a single digit.
  EXPECT_EQ(rig.At(3, 2), (Cell{' ', 10, 0}));
  EXPECT_EQ(rig.At(3, 3), (Cell{'1', 10, 0}));
  EXPECT_EQ(rig.At(3, 28), (Cell{'2', 10, 0}));
  EXPECT_EQ(rig.At(3, 29), (Cell{'1', 10, 0}));
  EXPECT_EQ(rig.At(14, 28), (Cell{'3', 16, 7}));
  EXPECT_EQ(rig.At(14, 29), (Cell{'2', 16, 7}));
  EXPECT_EQ(rig.m.list.currentItem, 32);
}

}  // namespace
}  // namespace xq::test
