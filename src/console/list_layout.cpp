/*
 * Splits the screen width into list columns and equal gaps; a zero divisor raises ModuleError.
 */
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

// With gap 5 and width 20, column 2 starts at 10 + 20 + 1 = 31.
int ListHeadingColumn(int k, int gap, int columnWidth) { return gap * k + columnWidth * (k - 1) + 1; }

}  // namespace xq
