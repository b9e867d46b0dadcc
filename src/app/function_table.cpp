#include "app/function_table.h"

#include "symbols/symbol_information.h"

namespace xq {

FunctionSteps ModuleFunctions() {
  FunctionSteps steps;
  steps.symbolInformation = Step{SymbolInformation};
  return steps;
}

}  // namespace xq
