/*
 * Checks how one line of the DBU file turns into a list entry, and what happens when a line gives
 * none. The first test runs the text split alone over a table of lines. The second puts a line
 * without a comma among good ones so that drawing the list fails, then follows the error report
 * through its message, its key wait and the return of the saved work table.
 */
#include "dbu/dbu_list_items.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/list_picker.h"
#include "dbu/work_table.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

TEST(DbuListEntryOf, SplitsTheTextBeforeTheFirstCommaIntoNameAndDescription) {
  struct Case {
    std::string line;
    std::optional<DbuListEntry> entry;
  };
  // The name is cut to 6 characters and the description to 14, so "Furlongs" gives "Furlon" and "a
  // long way to go" ends at the space after "to". Without a slash the description is one space,
  // but a slash with nothing behind it gives an empty one. Only a slash before the first comma
  // counts.
  const Case cases[] = {
      {"Ft_In/2 tolerance,ft,in", DbuListEntry{"Ft_In", "2 tolerance"}},
      {"Metres,m", DbuListEntry{"Metres", " "}},
      {"Kilometres,km", DbuListEntry{"Kilome", " "}},
      {"Furlongs/a long way to go,f", DbuListEntry{"Furlon", "a long way to "}},
      {"A/b/c,x", DbuListEntry{"A", "b/c"}},
      {"A/,x", DbuListEntry{"A", ""}},
      {"Yd,x/y", DbuListEntry{"Yd", " "}},
      {"NoComma/here", std::nullopt},
      {"/nameless,x", std::nullopt},
      {",x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DbuListEntryOf(c.line), c.entry) << c.line;
}

TEST(ReportDbuListError, SaysSoWaitsForAKeyAndRestoresTheWorkTable) {
  Rig rig;
  rig.m.list.items = DbuListItems();
  rig.m.list.listHeading = "  #  DBU    Description  ";
  rig.m.list.listColumnWidth = 26;
  rig.m.list.listCount = 5;
  rig.m.list.listRowsPerColumn = 20;
  for (int i = 1; i <= 5; ++i) rig.block.dbuLines[i] = "U" + std::to_string(i) + ",m,1";
  rig.block.dbuLines[3] = "NoComma";
  rig.block.workTable[2][1] = "saved";
  // The save has to come before the change below, since the report puts back what was saved here.
  SaveAndClearWorkTable(rig.m);
  rig.block.workTable[2][1] = "changed";
  rig.console.Locate(25, 1);
  rig.console.Print("old prompt");
  rig.console.SetForeground(7);
  rig.script.Key("\r");
  ASSERT_FALSE(ShowList(rig.m));

  ReportDbuListError(rig.m);

  EXPECT_EQ(rig.Row(24), "Error in XQ.DBU...     Any key back to INFO menu");
  EXPECT_EQ(rig.At(24, 1).foreground, 12);
  EXPECT_EQ(rig.Row(25), "");
  EXPECT_TRUE(rig.script.Empty());  // the key was waited for
  EXPECT_EQ(rig.block.workTable[2][1], "saved");
}

}  // namespace
}  // namespace xq::test
