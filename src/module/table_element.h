#pragma once
// An element of one of the block's tables by an index that came from data: an index outside the
// table is the module's failure 9, never a read past the end.

#include <cstddef>

#include "module/module_error.h"

namespace xq {

template <typename Table>
auto& TableElement(Table& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) throw ModuleError{kErrorIndexOutsideTable};
  return table[static_cast<std::size_t>(index)];
}

}  // namespace xq
