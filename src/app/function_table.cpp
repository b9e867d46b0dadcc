#include "app/function_table.h"

#include "cursor/cursor_settings.h"
#include "symbols/symbol_information.h"

namespace xq {

FunctionSteps ModuleFunctions() {
  FunctionSteps steps;
  steps.symbolInformation = Step{SymbolInformation};
  steps.cursorSettings = Step{CursorSettings};
  return steps;
}

}  // namespace xq
