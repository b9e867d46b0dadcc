// The DBU list and selection screen, "Change" and the ways out of the function.

#include "dbu/dbu_list.h"

#include <gtest/gtest.h>

#include "dbu/dbu_rig.h"
#include "module/block_codes.h"

namespace xq::test {
namespace {

TEST(DbuList, ShowsSixtyDbusInThreeColumnsWithTheCurrentDbu) {
  DbuRig rig;
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(1), "                       USER  DEFINABLE  DATABASE  UNITS");
  EXPECT_EQ(rig.At(1, 24).foreground, 14);
  EXPECT_EQ(rig.Row(2), "  #  DBU    Description     #  DBU    Description     #  DBU    Description");
  // Items run down each column, 20 to a column from row 3 to row 22, so item 21 stands beside item
  // 1.
  EXPECT_EQ(rig.Row(3), "  1  U1     unit 1         21  U21    unit 21        41  U41    unit 41");
  EXPECT_EQ(rig.Row(22), " 20  U20    unit 20        40  U40    unit 40        60  U60    unit 60");
  EXPECT_EQ(rig.At(3, 6).foreground, 15);
  EXPECT_EQ(rig.At(3, 13).foreground, 11);
  EXPECT_EQ(rig.At(3, 3).foreground, 16) << "the mark blinks on item 1";
  EXPECT_EQ(rig.At(3, 3).background, 7);
  EXPECT_EQ(rig.Row(24), " Current DBU is # 7");
  EXPECT_EQ(rig.At(24, 2).foreground, 11);
  EXPECT_EQ(rig.At(24, 19).foreground, 10);
  EXPECT_EQ(rig.Row(25), " BUTTON #1 to select,  BUTTON #2 to return to INFO menu");
}

TEST(DbuList, ChangeOnAPassingLineMakesItCurrentAndLeavesWithTheFileUntouched) {
  DbuRig rig;
  const std::string before = rig.File();
  rig.Pick(45).script.Key(kEnter);  // "Change" is the first option
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.block.currentDbuText, " 45");
  // The whole table is compared, so a row left over from the earlier definition would fail the
  // test too.
  WorkTable expected;
  expected[0] = {"U45", "D", " 1"};
  expected[1] = {"45", "1", "\""};
  EXPECT_EQ(rig.block.workTable, expected);
  EXPECT_EQ(rig.File(), before);
  EXPECT_EQ(rig.Row(25), "WAIT");
}

TEST(DbuList, ButtonTwoAtTheSelectorGoesBackToThePickerWithNothingChanged) {
  DbuRig rig;
  const WorkTable before = rig.block.workTable;
  // Item 3 is drawn on row 5, two rows below item 1, and that is where the mark is looked for at
  // the end.
  rig.Pick(3).script.Key(" ").Later();  // space: no option
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(25), " BUTTON #1 to select,  BUTTON #2 to return to INFO menu");
  EXPECT_EQ(rig.block.workTable, before);
  EXPECT_EQ(rig.At(5, 3).foreground, 16) << "the mark stays on the chosen item";
}

// The vector counts from 0, so index 44 is DBU 45. The line still has a name and a comma, so the
// list can show it; only the definition behind the comma fails, and that comes to light when
// "Change" reads it.
std::vector<std::string> WithBadDbu45() {
  std::vector<std::string> lines = PlainDbuLines(60);
  lines[44] = "BAD/no equals,1 1\"";
  return lines;
}

TEST(DbuList, ChangeOnAFailingLineOffersToRedefineIt) {
  DbuRig rig(WithBadDbu45());
  rig.Pick(45).script.Key("C").Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(24), "Error in DBU # 45");
  EXPECT_EQ(rig.At(24, 1).foreground, 12);
  // Column 16 is the first digit of 45: the number has its own colour within the message.
  EXPECT_EQ(rig.At(24, 16).foreground, 10);
  EXPECT_EQ(rig.Text(25, 1, 10), "Redefine ?");
  EXPECT_EQ(rig.At(25, 1).foreground, 12);
  // "NO" has to stand at the very start of the option text, with "YES" somewhere after it.
  EXPECT_EQ(rig.Text(25, 20, 11).find("NO"), 0u);
  EXPECT_NE(rig.Text(25, 20, 11).find("YES"), std::string::npos);
}

// Both the letter N and the space, which chooses no option, count as a refusal. Comparing the work
// table with its state before the run shows that the failed "Change" leaves no half-read
// definition behind.
TEST(DbuList, NoToRedefineGoesBackToThePickerWithTheFormerWorkTable) {
  for (const std::string& no : {std::string("N"), std::string(" ")}) {
    DbuRig rig(WithBadDbu45());
    const WorkTable before = rig.block.workTable;
    rig.Pick(45).script.Key("C").Key(no).Later();
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.block.workTable, before);
    EXPECT_EQ(rig.Row(25), " BUTTON #1 to select,  BUTTON #2 to return to INFO menu");
  }
}

TEST(DbuList, YesToRedefineOpensTheEditorForTheSameDbu) {
  DbuRig rig(WithBadDbu45());
  rig.Pick(45).script.Key("C").Key("Y").Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Text(21, 50, 17), " NEW DEFINITIONS ");
  // The editor starts from the failing line: its name is already in the field although its
  // definition could not be read.
  EXPECT_EQ(rig.Text(11, 18, 3), "BAD");
}

TEST(DbuList, LeavingWritesNothingWhenNothingWasRedefined) {
  // At the picker Enter leaves just as the space does, as long as no item has been picked.
  for (const std::string& leave : {std::string(" "), kEnter}) {
    DbuRig rig;
    const std::string before = rig.File();
    rig.script.Key(leave);
    EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
    EXPECT_EQ(rig.File(), before);
    EXPECT_EQ(rig.Row(24), " Current DBU is # 7");
    EXPECT_EQ(rig.Row(25), "WAIT");
    // The one directory entry is XQ.DBU itself, so leaving has not put a temporary file beside it
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir.Path()), {}), 1);
  }
}

TEST(DbuList, AnEmptyFileShowsNoItemAndOnlyLeaves) {
  DbuRig rig(std::vector<std::string>{});
  // With no items, the letter and the down arrow have nothing to act on and must neither end the
  // run nor fail; the space then leaves.
  rig.script.Key("X").Key(ExtendedKey(kScanDown)).Key(" ");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.Row(1), "                       USER  DEFINABLE  DATABASE  UNITS");
  EXPECT_EQ(rig.Row(2), "");
  EXPECT_EQ(rig.File(), "");
}

// A button reading the block brought in is not a press on this screen: the tablet that makes no
// reading never clears it.
TEST(DbuList, AnEmptyFileWaitsForTheUserEvenWithAStaleButtonInTheBlock) {
  // No key is scripted, so if the button value set here were taken for a press, the function would
  // leave instead of waiting at the prompt.
  HandoverBlock start = DbuBlock();
  start.tabletType = kTabletNoReading;
  start.buttonStatus = kButtonLeave;
  DbuRig rig(std::vector<std::string>{}, start);
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(25), " BUTTON #1 to select,  BUTTON #2 to return to INFO menu");
}

// Index 4 is DBU 5. Its text starts with the slash, so it has no name and gives no list entry.
// Drawing stops there, after the item's number is already on the screen, and the key that answers
// the message ends the function without a picker.
TEST(DbuList, ALineTheListCannotShowEndsTheFunction) {
  std::vector<std::string> lines = PlainDbuLines(10);
  lines[4] = "/no name,1=1\"";
  HandoverBlock start = DbuBlock();
  // This row marks the old backup: if the error path restored a backup that this run had not saved
  // itself, "OLD" would turn up in the work table.
  start.workTableBackup[0] = {"OLD", "D", " 1"};
  {
    DbuRig rig(lines, start);
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.Row(24), "Error in XQ.DBU...     Any key back to INFO menu");
    EXPECT_EQ(rig.At(24, 1).foreground, 12);
    EXPECT_EQ(rig.Text(7, 29, 2), " 5") << "the bad item's number is drawn";
  }
  DbuRig rig(lines, start);
  rig.script.Key("q");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.block.workTable, start.workTable) << "the backup the block brought in is not this run's";
}

// The number the text holds, not a 16- or 32-bit remainder of it.
TEST(DbuList, TheCurrentDbuIsShownAsTheNumberItsTextHolds) {
  // Kept to 16 bits, -70000 would come out as -4464, and 99999999999 kept to 32 bits as
  // 1215752191. A minus sign takes the place of the space after "#", a fraction stays, and text
  // without a number shows as 0.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{" 99999999999", " Current DBU is # 99999999999"}, {" 43", " Current DBU is # 43"},
               {"-70000", " Current DBU is #-70000"},             {" 7.5", " Current DBU is # 7.5"},
               {"none", " Current DBU is # 0"},                   {"", " Current DBU is # 0"}};
  for (const auto& c : cases) {
    HandoverBlock start = DbuBlock();
    start.currentDbuText = c.text;
    DbuRig rig(PlainDbuLines(60), start);
    rig.script.Key(" ");
    EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
    EXPECT_EQ(rig.Row(24), c.shown) << "on leaving, for " << c.text;
    // Showing the number must not rewrite the text: "none" is displayed as 0 but stays "none" in
    // the block.
    EXPECT_EQ(rig.block.currentDbuText, c.text);
  }
}

TEST(DbuList, AMissingFileIsNamedAndNotCreated) {
  {
    DbuRig rig;
    std::filesystem::remove(rig.dir / "XQ.DBU");
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.Row(24), "FILE  XQ.DBU  NOT FOUND");
    EXPECT_EQ(rig.Row(25), "DOS Error # 53     Hit any key");
  }
  // The second run answers the error with a key. The function then goes on to the menu with the
  // usual DBU line back on row 24.
  DbuRig rig;
  std::filesystem::remove(rig.dir / "XQ.DBU");
  rig.script.Key("q");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.Row(24), " Current DBU is # 7");
  EXPECT_FALSE(rig.dir.Exists("XQ.DBU"));
  // A load that fails leaves this flag at 1, so the 0 here shows that handling the error has reset
  // it.
  EXPECT_EQ(rig.m.frame.dbuFileOpening, 0);
}

}  // namespace
}  // namespace xq::test
