#include "symbols/symbol_list.h"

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

bool DrawSymbolItem(Module& m, int item, int row, int itemStart) {
  PutTextAt(m, TableElement(m.block.symbolNames, item), row, itemStart, kSymbolNameColour);
  const int number = TableElement(m.block.symbolNumbers, item);
  PutTextAt(m, NumberText(number), row, SymbolNumberColumn(itemStart, number), kSymbolNumberColour);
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
  if (number < 10) return itemStart + 10;
  if (number < 100) return itemStart + 9;
  return itemStart + 8;
}

}  // namespace xq
