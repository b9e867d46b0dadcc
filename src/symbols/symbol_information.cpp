/*
 * Refuses symbol values outside the tables, draws the numbered list with the active symbol's name
 * on the status row, and stores the user's pick as the new active symbol. All drawing falls
 * between the driver's begin and end text screen calls, and the pick comes after them. ShowList
 * works from the m.list fields, so these are filled first.
 */
#include "symbols/symbol_information.h"

#include "console/list_picker.h"
#include "console/number_text.h"
#include "console/screen_text.h"
#include "frame/return_paths.h"
#include "module/module_error.h"
#include "platform/int16.h"
#include "platform/pc_colours.h"
#include "symbols/symbol_list.h"

namespace xq {

namespace {
constexpr int kMaxSymbols = 120;
}  // namespace

Step SymbolInformation(Module& m) {
  HandoverBlock& b = m.block;
  // The main drawing program supplies these; values outside the tables are refused, not read.
  if (b.symbolCount < 1 || b.symbolCount > kMaxSymbols || b.activeSymbol < 0 || b.activeSymbol > kMaxSymbols) {
    throw ModuleError{kErrorIndexOutsideTable};
  }
  m.driver.Call(b.entryBeginTextScreen, {1});
  m.console.SetColour(kBlack, kBlack);
  PutTextAt(m, "SYMBOL  INFORMATION", 1, 32, kYellow);

  m.list.items = SymbolListItems();
  m.list.listHeading = " NAME       #";
  m.list.listColumnWidth = 13;
  m.list.listCount = b.symbolCount;
  m.list.listRowsPerColumn = 20;
  ShowList(m);

  PutTextAt(m, " Active symbol is ", kStatusRow, 1, kLightCyan);
  PutTextAt(m, b.symbolNames[b.activeSymbol], kStatusRow, 19, kYellow);
  PutTextAt(m, " BUTTON #1 to change active symbol,  BUTTON #2 to return", kPromptRow, 1, kWhite);
  m.driver.Call(b.entryEndTextScreen, {1});

  m.list.listTopRow = 2;
  PickItem(m);
  // A cancelled pick leaves activeSymbol as it came in; otherwise the entry text is parsed, so
  // "12" makes symbol 12 active.
  if (m.entry.entryCancelled == 0) b.activeSymbol = ToInt16(static_cast<long long>(NumericValue(m.entry.entryText)));
  return Step{ReturnToMainProgram};
}

}  // namespace xq
