#include "dbu/dbu_list.h"

#include <string>

#include "console/key_input.h"
#include "console/list_picker.h"
#include "console/number_text.h"
#include "console/option_selector.h"
#include "console/screen_text.h"
#include "dbu/check_dbu_line.h"
#include "dbu/dbu_file.h"
#include "dbu/dbu_list_items.h"
#include "dbu/definition_editor.h"
#include "dbu/leave_dbu_function.h"
#include "dbu/work_table.h"
#include "frame/startup.h"
#include "module/block_codes.h"
#include "platform/int16.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr int kTitleColour = kYellow;
constexpr int kPromptColour = kLightCyan;
constexpr int kValueColour = kLightGreen;

// With no DBU to mark, the picker has nothing to move over: only its leave inputs count.
void WaitForLeaving(Module& m) {
  while (true) {
    PollKey(m);
    if (m.keys.keyText == " " || m.keys.keyText == std::string(1, kCarriageReturn)) return;
    // Another key goes straight to the next key poll, without a look at the tablet.
    if (!m.keys.keyText.empty()) continue;
    // As in the picker: a tablet that makes no reading leaves the button as it was.
    m.block.buttonStatus = kButtonNone;
    PollTablet(m);
    if (m.block.buttonStatus == kButtonLeave) return;
  }
}

}  // namespace

Step DatabaseUnits(Module& m) {
  LoadDbuFile(m);
  return Step{ShowDbuList};
}

Step ShowDbuList(Module& m) {
  // The editor may have used the screen; the list is drawn on a clear one.
  ClearDriverScreen(m);
  m.driver.Call(m.block.entryBeginTextScreen, {1});
  PutTextAt(m, "USER  DEFINABLE  DATABASE  UNITS", 1, 24, kTitleColour);
  m.list.listHeading = "  #  DBU    Description  ";
  m.list.listColumnWidth = 26;
  m.list.listCount = m.dbu.dbuLineCount;
  m.list.listRowsPerColumn = 20;
  m.list.items = DbuListItems();
  // A line that cannot be shown ends the function through wayOut, and the selection prompt is
  // skipped.
  if (!ShowList(m)) {
    ReportDbuListError(m);
    return m.frame.running.wayOut;
  }
  m.driver.Call(m.block.entryEndTextScreen, {1});
  return Step{DbuSelectionPrompt};
}

void ShowCurrentDbu(Module& m) {
  m.console.SetForeground(kPromptColour);
  m.console.Print(" Current DBU is #");
  m.console.SetForeground(kValueColour);
  // Whatever the block brought: the number as the text holds it, not cut down to 16 bits.
  m.console.Print(NumberText(NumericValue(m.block.currentDbuText)) + " ");
}

Step DbuSelectionPrompt(Module& m) {
  ClearMessageRows(m);
  ShowCurrentDbu(m);
  ClearPromptRow(m);
  m.console.SetForeground(kPromptColour);
  m.console.Print(" BUTTON #1 to select,  BUTTON #2 to return to INFO menu ");
  if (m.dbu.dbuLineCount == 0) {
    WaitForLeaving(m);
    return Step{LeaveDbuFunction};
  }
  m.list.listTopRow = 2;
  PickItem(m);
  if (m.entry.entryCancelled == 1) return Step{LeaveDbuFunction};
  return Step{ChooseChangeOrRedefine};
}

Step ChooseChangeOrRedefine(Module& m) {
  // Taken now because ChooseOneOfTwo below puts its own answer into entryText.
  m.dbu.selectedDbu = ToInt16(static_cast<long long>(NumericValue(m.entry.entryText)));
  ClearMessageRows(m);
  m.console.SetColour(kPromptColour, kBlack);
  m.console.Locate(kPromptRow, 1);
  m.console.Print(" BUTTON #1 to            or            ,  BUTTON #2 for no change");
  m.console.SetForeground(kValueColour);
  m.console.Locate(kPromptRow, 17);
  m.console.Print("Change");
  m.console.Locate(kPromptRow, 31);
  m.console.Print("Redefine");

  ChooseOneOfTwo(m, "Change", 17, "Redefine", 31);
  m.console.SetColour(kPromptColour, kBlack);
  if (m.entry.entryCancelled == 1) return Step{DbuSelectionPrompt};

  // Placed after the cancel test, so a cancelled choice leaves the work table untouched.
  SaveAndClearWorkTable(m);
  if (NumericValue(m.entry.entryText) == 1) {
    m.frame.dbuSelectMode = 1;
    // The stored line is checked before its DBU becomes current, since the file can be edited by
    // hand.
    m.dbu.checkBuffer = m.block.dbuLines[m.dbu.selectedDbu];
    return Step{CheckDbuLine};
  }
  // dbuSelectMode is not set here; OpenDefinitionEditor sets it to 0.
  return Step{OpenDefinitionEditor};
}

}  // namespace xq
