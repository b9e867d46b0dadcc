/*
 * Supplies the two callbacks that draw a symbol list: one writes an item's name and number, the
 * other puts the marks around the current name or blanks them. The first is given its item and
 * columns as arguments. The second takes them from m.list, so the current item and its column must
 * be set before it runs.
 */
#include "symbols/symbol_list.h"

#include <algorithm>
#include <string>

#include "console/number_text.h"
#include "console/screen_text.h"
#include "module/table_element.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr int kSymbolNameColour = kLightGreen;
constexpr int kSymbolNumberColour = kWhite;
constexpr int kSymbolMarkColour = kYellow;
constexpr int kSymbolMarkMonochromeColour = kWhite;

// What of text fits from column to lastColumn.
std::string CutAt(const std::string& text, int column, int lastColumn) {
  // The last column counts, so 12 to 13 keeps two characters. A start past the end gives 0; a
  // negative length cast to size_t would be huge and keep the whole text.
  return text.substr(0, static_cast<size_t>(std::max(0, lastColumn - column + 1)));
}

// A name or number too long for its column is cut there rather than drawn into the next one.
bool DrawSymbolItem(Module& m, int item, int row, int itemStart, int lastColumn) {
  PutTextAt(m, CutAt(TableElement(m.block.symbolNames, item), itemStart, lastColumn), row, itemStart,
            kSymbolNameColour);
  const int number = TableElement(m.block.symbolNumbers, item);
  const int numberColumn = SymbolNumberColumn(itemStart, number);
  PutTextAt(m, CutAt(NumberText(number), numberColumn, lastColumn), row, numberColumn, kSymbolNumberColour);
  return true;
}

void DrawSymbolMarks(Module& m, int row) {
  const ListState& list = m.list;
  const int colour = m.block.displayType == "M" ? kSymbolMarkMonochromeColour : kSymbolMarkColour;
  m.console.SetColour(colour, kBlack);
  const bool erase = list.markerErase == 1;
  const std::string& name = TableElement(m.block.symbolNames, list.currentItem);
  m.console.Locate(row, list.currentItemColumn - 1);
  m.console.Print(erase ? " " : "[");
  m.console.Locate(row, list.currentItemColumn + static_cast<int>(name.size()));
  m.console.Print(erase ? " " : "]");
}

}  // namespace

ListItems SymbolListItems() { return ListItems{DrawSymbolItem, DrawSymbolMarks}; }

int SymbolNumberColumn(int itemStart, int number) {
  // Each further digit moves the start one column left: with itemStart 2, 7 starts at 12, 42 at 11
  // and 120 at 10.
  if (number < 10) return itemStart + 10;
  if (number < 100) return itemStart + 9;
  return itemStart + 8;
}

}  // namespace xq
