#pragma once
// The symbol list's items: each symbol's name and number, and the "[" "]" mark around the
// current symbol's name.

#include "module/module.h"

namespace xq {

ListItems SymbolListItems();

// Where a symbol number starts, so that numbers up to 999 end under the heading's "#".
int SymbolNumberColumn(int itemStart, int number);

}  // namespace xq
