/*
 * Gives the general list its DBU look through two callbacks, one that draws an item and one that
 * marks it. The mark repaints just the two cells that hold the number's digits, so name and
 * description stay as drawn. DbuListEntryOf does the parsing without touching the screen; an empty
 * result from it makes the item callback report failure, which leads to ReportDbuListError.
 */
#include "dbu/dbu_list_items.h"

#include "console/key_input.h"
#include "console/number_text.h"
#include "console/screen_text.h"
#include "dbu/work_table.h"
#include "module/table_element.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr int kDbuNumberColour = kLightGreen;
constexpr int kDbuNameColour = kWhite;
constexpr int kDbuDescriptionColour = kLightCyan;
constexpr int kMarkedNumberForeground = kBlack + kBlink;
constexpr int kMarkedNumberBackground = kLightGrey;
constexpr int kListErrorColour = kLightRed;

// False when the line cannot be shown; its number is drawn by then. Name and description are cut
// to fit the column already.
bool DrawDbuItem(Module& m, int item, int row, int itemStart, int /*lastColumn*/) {
  // Drawn before the line is parsed, so that a refused line can be recognised by its number.
  PutTextAt(m, NumberText(item), row, DbuNumberColumn(itemStart, item), kDbuNumberColour);
  const std::optional<DbuListEntry> entry = DbuListEntryOf(TableElement(m.block.dbuLines, item));
  if (!entry) return false;
  PutTextAt(m, entry->name, row, itemStart + 4, kDbuNameColour);
  PutTextAt(m, entry->description, row, itemStart + 11, kDbuDescriptionColour);
  return true;
}

// The mark repaints the item number: blinking black on light grey, or as the list drew it.
void DrawDbuMark(Module& m, int row) {
  const ListState& list = m.list;
  const bool erase = list.markerErase == 1;
  m.text.textForeground = erase ? kDbuNumberColour : kMarkedNumberForeground;
  m.text.textBackground = erase ? kBlack : kMarkedNumberBackground;
  m.console.SetColour(m.text.textForeground, m.text.textBackground);
  m.console.Locate(row, list.currentItemColumn);
  m.console.Print(TwoCellItemNumber(list.currentItem));
}

}  // namespace

ListItems DbuListItems() { return ListItems{DrawDbuItem, DrawDbuMark}; }

// For example, "Ft_In/2 tolerance,12=1'" gives the name "Ft_In" and the description "2 tolerance".
// A "/" after the first comma plays no part, as the search covers only the text before it.
std::optional<DbuListEntry> DbuListEntryOf(std::string_view line) {
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view shown = line.substr(0, comma);
  DbuListEntry entry;
  if (const size_t slash = shown.find('/'); slash != std::string_view::npos) {
    entry.name = shown.substr(0, slash).substr(0, kDbuNameCells);
    entry.description = shown.substr(slash + 1).substr(0, kDbuDescriptionCells);
  } else {
    entry.name = shown.substr(0, kDbuNameCells);
    entry.description = " ";
  }
  if (entry.name.empty()) return std::nullopt;
  return entry;
}

// NumberText puts a blank before the digits: " 7" starts at itemStart and " 12" one cell earlier,
// so the 7 and the 2 both land in itemStart + 1.
int DbuNumberColumn(int itemStart, int item) { return item < 10 ? itemStart : itemStart - 1; }

std::string TwoCellItemNumber(int item) {
  if (item > 9) {
    // Item 57 gives '5' and '7'; the remainder keeps the result at two cells for numbers above 99.
    const int lastTwo = item % 100;
    return {static_cast<char>('0' + lastTwo / 10), static_cast<char>('0' + lastTwo % 10)};
  }
  return {' ', static_cast<char>('0' + item)};
}

void ReportDbuListError(Module& m) {
  ClearMessageRows(m);
  m.console.SetForeground(kListErrorColour);
  m.console.Locate(kStatusRow, 1);
  m.console.Print("Error in XQ.DBU...     Any key back to INFO menu");
  WaitKey(m);
  RestoreWorkTable(m);
}

}  // namespace xq
