#include "console/list_layout.h"

#include "module/module_error.h"
#include "platform/cell_grid.h"

namespace xq {

int ListColumnCount(int count, int rowsPerColumn) {
  if (rowsPerColumn == 0) throw ModuleError{kErrorDivisionByZero};
  return count / rowsPerColumn + (count % rowsPerColumn != 0 ? 1 : 0);
}

int ListColumnGap(int columnCount, int columnWidth) {
  if (columnCount == -1) throw ModuleError{kErrorDivisionByZero};
  return (kScreenColumns - columnCount * columnWidth) / (columnCount + 1);
}

int ListHeadingColumn(int k, int gap, int columnWidth) { return gap * k + columnWidth * (k - 1) + 1; }

int SymbolNumberColumn(int itemStart, int number) {
  if (number < 10) return itemStart + 10;
  if (number < 100) return itemStart + 9;
  return itemStart + 8;
}

int DbuNumberColumn(int itemStart, int item) { return item < 10 ? itemStart : itemStart - 1; }

std::string TwoCellItemNumber(int item) {
  if (item > 9) {
    const int lastTwo = item % 100;
    return {static_cast<char>('0' + lastTwo / 10), static_cast<char>('0' + lastTwo % 10)};
  }
  return {' ', static_cast<char>('0' + item)};
}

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

}  // namespace xq
