/*
 * Decides what becomes of a DBU line once it is decoded. The editor's fields go through
 * AssembleNewDefinition into checkBuffer, CheckDbuLine decodes that into workTable, and
 * dbuSelectMode chooses between selecting the DBU and storing its new line. Refusals and doubts
 * are put to the user on the message rows, and the answer decides the Step returned. Declining to
 * correct a refused line calls RestoreWorkTable, because workTable has been overwritten by then.
 */
#include "dbu/check_dbu_line.h"

#include <string>

#include "console/key_input.h"
#include "console/number_text.h"
#include "console/option_selector.h"
#include "console/screen_text.h"
#include "dbu/dbu_list.h"
#include "dbu/definition_check.h"
#include "dbu/definition_editor.h"
#include "dbu/leave_dbu_function.h"
#include "dbu/new_definition.h"
#include "dbu/work_table.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr int kErrorColour = kLightRed;
constexpr int kValueColour = kLightGreen;

Step RefuseChange(Module& m) {
  m.console.SetColour(kErrorColour, kBlack);
  ClearMessageRows(m);
  m.console.Print("Error in DBU #");
  m.console.SetForeground(kValueColour);
  PrintNumber(m, m.dbu.selectedDbu);
  m.console.SetForeground(kErrorColour);
  ClearPromptRow(m);
  m.console.Print("Redefine ?");
  m.console.SetForeground(kValueColour);
  m.console.Locate(kPromptRow, 20);
  m.console.Print("NO      YES");

  // These columns must match the text just printed: "NO" starts at 20, and six blanks later "YES"
  // starts at 28.
  ChooseOneOfTwo(m, "NO", 20, "YES", 28);
  m.console.SetColour(kErrorColour, kBlack);
  // Leaving with the space bar gives entryText " ", whose numeric value is 0, so it counts as
  // "NO".
  if (NumericValue(m.entry.entryText) == 2) return Step{OpenDefinitionEditor};
  RestoreWorkTable(m);
  return Step{DbuSelectionPrompt};
}

Step RefuseNewDefinition(Module& m) {
  m.console.SetColour(kErrorColour, kBlack);
  ClearMessageRows(m);
  // Zero means that no single definition can be named, so the message carries no number.
  if (m.dbu.errorDefinition == 0) {
    m.console.Print("No definition");
  } else {
    m.console.Print("ERROR, might be in definition #");
    PrintNumber(m, m.dbu.errorDefinition);
  }
  ClearPromptRow(m);
  m.console.Print("Do you want to change it ? (Y)es ");
  WaitKey(m);
  if (AnsweredYes(m)) {
    ClearMessageRows(m);
    return Step{EditorCommandPrompt};
  }
  RestoreWorkTable(m);
  return Step{ShowDbuList};
}

Step PlausibilityTest(Module& m) {
  if (m.block.newDefinitionTexts[0].empty()) return Step{StoreNewDefinition};
  const auto& definitionOne = m.block.workTable[1];
  // A doubtful ratio only raises a question: any answer but yes stores the line as it stands.
  if (IsPlausible(PlausibilityRatio(definitionOne[0], definitionOne[1], m.dbu.dbusPerUnit))) {
    return Step{StoreNewDefinition};
  }
  ClearMessageRows(m);
  m.console.Print("Please double check definition #1.  Change ? (Y)es ");
  WaitKey(m);
  if (!AnsweredYes(m)) return Step{StoreNewDefinition};
  ClearMessageRows(m);
  return Step{ReenterDefinitionOne};
}

}  // namespace

Step AssembleNewDefinition(Module& m) {
  m.block.workTable = WorkTable{};
  const AssembledLine assembled = AssembleDbuLine(m.dbu.newDbuName, m.dbu.newDescription, m.block.newDefinitionTexts);
  // A comma inside a definition is refused before decoding, and its definition number goes into
  // errorDefinition, where RefuseNewDefinition looks for it.
  if (assembled.definitionWithComma != 0) {
    m.dbu.errorDefinition = assembled.definitionWithComma;
    return RefuseNewDefinition(m);
  }
  m.dbu.assembledLine = assembled.line;
  m.dbu.checkBuffer = assembled.line;
  return Step{CheckDbuLine};
}

Step CheckDbuLine(Module& m) {
  const DbuDecoding decoded = DecodeDbuLine(m.dbu.checkBuffer);
  m.block.workTable = decoded.workTable;
  m.dbu.errorDefinition = decoded.errorDefinition;
  const bool change = m.frame.dbuSelectMode == 1;
  if (!decoded.Passed()) return change ? RefuseChange(m) : RefuseNewDefinition(m);
  if (!change) return PlausibilityTest(m);
  m.block.currentDbuText = NumberText(m.dbu.selectedDbu);
  return Step{LeaveDbuFunction};
}

// Reached only with a line that AssembleNewDefinition built, since assembledLine is what gets
// stored. Setting dbuTableChanged is what makes SaveDbuFile write the file later.
Step StoreNewDefinition(Module& m) {
  m.frame.dbuTableChanged = 1;
  m.block.dbuLines[m.dbu.selectedDbu] = m.dbu.assembledLine;
  m.block.currentDbuText = NumberText(m.dbu.selectedDbu);
  // The new decoding is the current DBU's now: the table set aside is no longer to be put back.
  m.dbu.workTableSaved = 0;
  return Step{ShowDbuList};
}

}  // namespace xq
