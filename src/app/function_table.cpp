/*
 * Builds the table of five first steps that main hands to TerminalModule, each wrapping one
 * function; a member not assigned here keeps its default from FunctionSteps.
 */
#include "app/function_table.h"

#include "cursor/cursor_settings.h"
#include "dbu/dbu_list.h"
#include "dbu/leave_dbu_function.h"
#include "symbols/symbol_information.h"
#include "tablet/tablet_scaling.h"

namespace xq {

FunctionSteps ModuleFunctions() {
  FunctionSteps steps;
  steps.symbolInformation = Step{SymbolInformation};
  steps.databaseUnits = Step{DatabaseUnits};
  steps.leaveDbuFunction = Step{LeaveDbuFunction};
  steps.tabletScaling = Step{TabletScaling};
  steps.cursorSettings = Step{CursorSettings};
  return steps;
}

}  // namespace xq
