#include "console/list_picker.h"

#include <algorithm>
#include <string>

#include "console/key_input.h"
#include "console/list_layout.h"
#include "console/screen_text.h"
#include "module/block_codes.h"
#include "module/module_error.h"
#include "platform/cell_grid.h"
#include "platform/int16.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr int kHeadingColour = kLightCyan;
// Pick positions: 50 units a column, 8 units an item row.
constexpr int kPickUnitsPerColumn = 50;
constexpr int kPickUnitsPerRow = 8;

// Column 1 always starts with item 1, so its last item is also its item count.
int ItemsInFirstColumn(const ListState& list) { return list.columnLast[1] - list.columnFirst[1] + 1; }

int ColumnOfItem(const ListState& list, int item) {
  const int k = (item - 1) / list.listRowsPerColumn + 1;
  if (k < 1 || k > kListMaxColumns) throw ModuleError{kErrorIndexOutsideTable};
  return k;
}

// Items of column k use the screen up to the cell before the next column's heading.
int LastColumnOf(const ListState& list, int k) {
  return k < list.columnCount ? list.columnItemStart[k + 1] - 2 : kScreenColumns;
}

bool DrawItem(Module& m, int k, int item) {
  ListState& list = m.list;
  const int row = kListFirstItemRow + item - list.columnFirst[k];
  return list.items.drawItem(m, item, row, list.columnItemStart[k], LastColumnOf(list, k));
}

// The mark may have covered cells of the current item or of one beside it: the items of its row
// are drawn again, left to right as ShowList draws them, so that only the mark moves.
void RedrawRowOfCurrentItem(Module& m) {
  const ListState& list = m.list;
  const int offset = list.currentItem - list.currentFirst;
  for (int k = 1; k <= list.columnCount && k <= kListMaxColumns; ++k) {
    const int item = list.columnFirst[k] + offset;
    if (item <= list.columnLast[k]) DrawItem(m, k, item);
  }
}

void DrawHeading(Module& m, int column) {
  PutTextAt(m, m.list.listHeading, kListHeadingRow, column, kHeadingColour);
}

// A run shows one list whose item count does not change, so the picker starts on item 1 once
// and later lists come back with the mark where the user left it.
void InitialisePicker(ListState& list) {
  list.rememberedItem = 1;
  list.pickXMax = ToInt16(kPickUnitsPerColumn * list.columnCount + kPickUnitsPerColumn - 1);
  list.currentColumn = 1;
  list.currentFirst = list.columnFirst[1];
  list.currentLast = list.columnLast[1];
  list.currentItemColumn = list.columnItemStart[1];
  list.pickYMax = ToInt16(kPickUnitsPerRow * ItemsInFirstColumn(list) + 3);
  list.pickX = kPickUnitsPerColumn;
  list.pickY = list.pickYMax;
}

}  // namespace

bool ShowList(Module& m) {
  ListState& list = m.list;
  list.columnCount = ToInt16(ListColumnCount(list.listCount, list.listRowsPerColumn));
  list.columnGap = ToInt16(ListColumnGap(list.columnCount, list.listColumnWidth));
  if (list.listCount >= 1) {
    DrawHeading(m, list.columnGap + 1);
    list.columnFirst[1] = 1;
    list.columnLast[1] = list.listCount;
    list.columnItemStart[1] = ToInt16(list.columnGap + 2);
  }
  for (int k = 2; k <= kListMaxColumns && list.listRowsPerColumn * (k - 1) < list.listCount; ++k) {
    const int heading = ListHeadingColumn(k, list.columnGap, list.listColumnWidth);
    DrawHeading(m, heading);
    list.columnFirst[k] = ToInt16(list.columnFirst[k - 1] + list.listRowsPerColumn);
    list.columnLast[k] = list.listCount;
    list.columnItemStart[k] = ToInt16(heading + 1);
    list.columnLast[k - 1] = ToInt16(list.columnFirst[k] - 1);
  }
  for (int item = 1; item <= list.listCount; ++item) {
    if (!DrawItem(m, ColumnOfItem(list, item), item)) return false;
  }
  if (list.rememberedItem > 0) return true;
  InitialisePicker(list);
  return true;
}

void PickItem(Module& m) {
  ListState& list = m.list;
  {
    const PointerInputScope scope(m);
    m.entry.entryCancelled = 0;
    list.currentItem = list.rememberedItem;
    MarkCurrentItem(m);
    WaitForChoice(m);
  }
  if (m.entry.entryCancelled == 1) {
    m.entry.entryText.assign(1, ' ');  // not `= " "`: g++ 12 warns falsely about overlap there
    return;
  }
  m.entry.entryText = std::to_string(list.currentItem);
  list.rememberedItem = list.currentItem;
  // The chosen item stays marked while the caller goes on.
  MarkCurrentItem(m);
}

void WaitForChoice(Module& m) {
  while (true) {
    m.block.buttonStatus = kButtonNone;
    ReadChoice(m);
    if (m.keys.keyText == " ") {
      m.entry.entryCancelled = 1;
      m.block.buttonStatus = kButtonNone;
      return;
    }
    if (m.keys.keyText == "X") {
      m.block.buttonStatus = kButtonNone;
      return;
    }
  }
}

void ReadChoice(Module& m) { PointerInputStep(m, PointerMember::ListPicker, PointerHooks{ApplyMotion}); }

void ApplyMotion(Module& m) {
  ListState& list = m.list;
  if (m.block.tabletX == 0 && m.block.tabletY == 0) return;
  MovePickPosition(m);
  const int target = ItemsInFirstColumn(list) * list.currentColumn - list.pickY / kPickUnitsPerRow + 1;
  if (target == list.currentItem) return;
  UnmarkCurrentItem(m);
  list.currentItem = ToInt16(target);
  // Below the last item of a short column, drawing pulls the mark back onto that item.
  MarkCurrentItem(m);
}

void MovePickPosition(Module& m) {
  ListState& list = m.list;
  // Summed in full width: a raw reading handed on as motion must not wrap the position around.
  if (m.block.tabletX != 0) {
    list.pickX = ToInt16(std::clamp(list.pickX + m.block.tabletX, kPickUnitsPerColumn, int{list.pickXMax}));
    const int column = list.pickX / kPickUnitsPerColumn;
    if (column != list.currentColumn) {
      list.currentColumn = ToInt16(column);
      ChangeColumn(m);
    }
  }
  if (m.block.tabletY != 0) {
    list.pickY = ToInt16(std::clamp(list.pickY + m.block.tabletY, kPickUnitsPerRow, int{list.pickYMax}));
  }
  m.block.tabletX = 0;
  m.block.tabletY = 0;
}

void ChangeColumn(Module& m) {
  ListState& list = m.list;
  UnmarkCurrentItem(m);
  // The same row in the new column.
  list.currentItem =
      ToInt16(ItemsInFirstColumn(list) * (list.currentColumn - 1) + (list.currentItem - list.currentFirst) + 1);
  const int k = list.currentColumn;
  if (k < 1 || k > kListMaxColumns) throw ModuleError{kErrorIndexOutsideTable};
  list.currentFirst = list.columnFirst[k];
  list.currentLast = list.columnLast[k];
  list.currentItemColumn = list.columnItemStart[k];
  MarkCurrentItem(m);
}

void MarkCurrentItem(Module& m) {
  m.list.markerErase = 0;
  DrawCurrentItem(m);
}

void UnmarkCurrentItem(Module& m) {
  m.list.markerErase = 1;
  DrawCurrentItem(m);
  RedrawRowOfCurrentItem(m);
}

void DrawCurrentItem(Module& m) {
  ListState& list = m.list;
  const int rowsOfFirstColumn = ItemsInFirstColumn(list);
  if (list.currentItem < list.currentFirst) {
    list.currentItem = list.currentFirst;
    list.pickY = ToInt16(kPickUnitsPerRow * rowsOfFirstColumn + 3);
  }
  if (list.currentItem > list.currentLast) {
    list.currentItem = list.currentLast;
    list.pickY = ToInt16(kPickUnitsPerRow * rowsOfFirstColumn - kPickUnitsPerRow * (list.currentLast - list.currentFirst) + 3);
  }
  list.items.drawMark(m, list.listTopRow - list.currentFirst + list.currentItem + 1);
}

}  // namespace xq
