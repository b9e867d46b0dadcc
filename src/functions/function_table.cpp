/*
 * Supplies the function table with its default values, assigning no step.
 */
#include "functions/function_table.h"

namespace xq {

FunctionSteps ModuleFunctions() {
  FunctionSteps steps;
  return steps;
}

}  // namespace xq
