/*
 * Shows the old definition beside nine entry fields and collects the new one. OpenDefinitionEditor
 * draws the screen, empties the fields and has them filled in order; EditorCommandPrompt then
 * loops, changing single fields until the user saves or cancels. EnterField stores what is typed:
 * fields 1 and 2 go to newDbuName and newDescription, fields 3 to 9 to elements 0 to 6 of
 * newDefinitionTexts. Saving leads to AssembleNewDefinition; cancelling and a refused DBU number
 * restore the work table and return to the list.
 */
#include "dbu/definition_editor.h"

#include <array>
#include <string_view>

#include "console/key_input.h"
#include "console/line_editor.h"
#include "console/number_text.h"
#include "console/screen_text.h"
#include "console/text_utils.h"
#include "dbu/check_dbu_line.h"
#include "dbu/dbu_list.h"
#include "dbu/dbu_list_items.h"
#include "dbu/new_definition.h"
#include "dbu/work_table.h"
#include "frame/startup.h"
#include "platform/int16.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr int kFrameColour = kLightMagenta;
constexpr int kLabelColour = kLightGrey;
constexpr int kExampleColour = kWhite;
constexpr int kKeyColour = kLightGreen;
constexpr int kPromptColour = kLightCyan;
constexpr int kOldValueColour = kLightCyan;
constexpr int kFieldColour = kWhite;
constexpr int kErrorColour = kLightRed;
constexpr int kValueColour = kLightGreen;
constexpr char kLowerHalfBlock = static_cast<char>(220);
constexpr char kLeftHalfBlock = static_cast<char>(221);
constexpr char kRightHalfBlock = static_cast<char>(222);
constexpr char kUpperHalfBlock = static_cast<char>(223);

// Field f stands in row 10 + f on both the old and the new side, so the nine fields fill rows 11
// to 19.
constexpr int kFirstFieldRow = 11;
constexpr int kFieldCount = 9;
constexpr int kOldValueColumn = 18;
constexpr int kRightLabelColumn = 40;
constexpr int kFieldColumn = 57;
constexpr size_t kOldDefinitionCells = 20;
constexpr int kPromptKeyColumn = 77;

constexpr std::array<std::string_view, kFieldCount> kLabels = {
    "1)  DBU NAME   :", "2)  Description:", "3)  1 DBU      =", "4)  definition :", "5)  definition :",
    "6)  definition :", "7)  definition :", "8)  definition :", "9)  definition :"};

struct ExampleText {
  int row, column, colour;
  std::string_view text;
};
constexpr ExampleText kExample[] = {
    {2, 1, kLightCyan, "      Example of defining the Data Base Unit :"},
    {3, 21, kLabelColour, "     1)  DBU NAME   : "}, {3, 43, kExampleColour, "Ft_In"}, {3, 48, kKeyColour, "<ENTER>"},
    {4, 21, kLabelColour, "     2)  Description: "}, {4, 43, kExampleColour, "2 tolerance"},
    {4, 54, kKeyColour, "<ENTER>"},
    {5, 21, kLabelColour, "     3)  1 DBU      = "}, {5, 43, kExampleColour, "1\""}, {5, 45, kKeyColour, "<ENTER>"},
    {6, 21, kLabelColour, "     4)  definition : "}, {6, 43, kExampleColour, ".01=.01\""},
    {6, 51, kKeyColour, "<ENTER>"},
    {7, 21, kLabelColour, "     5)  definition : "}, {7, 43, kExampleColour, "12=1'"}, {7, 48, kKeyColour, " <ENTER>"},
    {8, 21, kLabelColour, "     6)  definition : "}, {8, 43, kKeyColour, "<ESC>"},
};

void DrawFrame(Module& m) {
  PutTextAt(m, std::string(80, kLowerHalfBlock), 1, 1, kFrameColour);
  PutTextAt(m, std::string(80, kUpperHalfBlock), 9, 1, kFrameColour);
  for (int row = 2; row <= 8; ++row) {
    PutTextAt(m, std::string(1, kLeftHalfBlock), row, 1, kFrameColour);
    PutTextAt(m, std::string(1, kRightHalfBlock), row, 80, kFrameColour);
  }
}

void DrawLabels(Module& m, int column) {
  for (int i = 0; i < kFieldCount; ++i) PutTextAt(m, kLabels[i], kFirstFieldRow + i, column, kLabelColour);
}

// The old definition as the line holds it: the header's name and description, then up to six
// definitions. Row 13 stays empty: the file holds no value for field 3.
void DrawOldDefinition(Module& m, std::string_view line) {
  // A line without a comma is all header: substr with npos takes the whole line, and no
  // definitions are drawn.
  const size_t headerEnd = line.find(',');
  const std::string_view header = line.substr(0, headerEnd);
  const size_t slash = header.find('/');
  PutTextAt(m, header.substr(0, slash).substr(0, kDbuNameCells), kFirstFieldRow, kOldValueColumn, kOldValueColour);
  if (slash != std::string_view::npos) {
    PutTextAt(m, header.substr(slash + 1).substr(0, kDbuDescriptionCells), kFirstFieldRow + 1, kOldValueColumn,
              kOldValueColour);
  }
  // The rest keeps its leading "," so that the loop can treat the definitions alike: ",1=1x,12=1y"
  // puts 1=1x in row 14 and leaves ",12=1y" for row 15.
  std::string_view rest = headerEnd == std::string_view::npos ? std::string_view() : line.substr(headerEnd);
  for (int row = kFirstFieldRow + 3; row <= kFirstFieldRow + 8 && !rest.empty(); ++row) {
    rest.remove_prefix(1);  // the ","
    const size_t end = rest.find(',');
    PutTextAt(m, rest.substr(0, end).substr(0, kOldDefinitionCells), row, kOldValueColumn, kOldValueColour);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
}

void ComposeEditorScreen(Module& m) {
  m.driver.Call(m.block.entryBeginTextScreen, {1});
  for (const ExampleText& t : kExample) PutTextAt(m, t.text, t.row, t.column, t.colour);
  DrawFrame(m);
  PutTextAt(m, "Define your  DBU  and         at end or       to exit", 10, 1, kPromptColour);
  PutTextAt(m, "<ENTER>", 10, 23, kWhite);
  PutTextAt(m, "<ESC>", 10, 41, kWhite);
  DrawLabels(m, 1);
  PutTextAt(m, " OLD DEFINITIONS ", 21, 11, kBlack, kLightGrey);
  PutTextAt(m, " NEW DEFINITIONS ", 21, 50, kBlack, kLightGrey);
  DrawOldDefinition(m, m.block.dbuLines[m.dbu.selectedDbu]);
  DrawLabels(m, kRightLabelColumn);
  m.driver.Call(m.block.entryEndTextScreen, {1});
}

// Says that the number is refused, naming the translator's use only for numbers above
// kLastUserDbu, then undoes the work table change made before the editor was opened.
Step RefuseDbuNumber(Module& m) {
  const int dbu = m.dbu.selectedDbu;
  m.console.SetColour(kErrorColour, kBlack);
  ClearStatusRow(m);
  m.console.Print("DBU #");
  m.console.SetForeground(kValueColour);
  PrintNumber(m, dbu);
  m.console.SetForeground(kErrorColour);
  if (dbu > kLastUserDbu) m.console.Print(" is used by database translator and");
  m.console.Print(" may NOT be redefined");
  m.console.SetForeground(kPromptColour);
  ClearPromptRow(m);
  m.console.Print("DBU #'s 41 - 56 are user definable.   Hit any key ");
  WaitKey(m);
  RestoreWorkTable(m);
  return Step{ShowDbuList};
}

// Sequential entry ends at the first field left empty (field 3 excepted) or after field 9.
void EnterFieldsInSequence(Module& m) {
  for (int f = 1; f <= kFieldCount; ++f) {
    const std::string text = EnterField(m, f);
    // OpenDefinitionEditor sets singleFieldEdit to 0 beforehand, so a 1 here was set while the
    // field was being entered. Field 3 may stay empty; PlausibilityTest then lets the line pass
    // without a comparison.
    if (m.dbu.singleFieldEdit == 1 || (text.empty() && f != 3)) return;
  }
}

}  // namespace

Step OpenDefinitionEditor(Module& m) {
  ResetScreen(m);
  m.console.SetColour(kPromptColour, kBlack);
  // Makes CheckDbuLine take the path of a new definition; the value may still be 1 from a refused
  // "Change".
  m.frame.dbuSelectMode = 0;
  ComposeEditorScreen(m);
  // Cleared so that texts from an earlier visit cannot end up in the new line.
  for (std::string& text : m.block.newDefinitionTexts) text.clear();
  m.dbu.newDbuName.clear();
  m.dbu.newDescription.clear();
  m.dbu.singleFieldEdit = 0;
  // Tested after the screen is composed, so the old definition has been drawn by the time the
  // refusal appears.
  if (m.dbu.selectedDbu < kFirstUserDbu || m.dbu.selectedDbu > kLastUserDbu) return RefuseDbuNumber(m);
  EnterFieldsInSequence(m);
  return Step{EditorCommandPrompt};
}

std::string EnterField(Module& m, int f) {
  while (true) {
    m.console.SetForeground(kFieldColour);
    m.text.lineRow = ToInt16(kFirstFieldRow - 1 + f);
    m.text.lineColumn = kFieldColumn;
    ClearToEndOfRow(m);
    m.editor.fieldKind = f == 1 ? kFieldKindName : f == 2 ? kFieldKindDescription : kFieldKindGeneral;
    EditLine(m);
    const std::string& typed = m.text.workText;
    if (f == 1) return m.dbu.newDbuName = typed;
    if (f == 2) return m.dbu.newDescription = typed;
    // Field 4 is definition 1 and field 9 is definition 6; element 0 belongs to field 3.
    if (f > 3) return m.block.newDefinitionTexts[static_cast<size_t>(f - 3)] = typed;

    std::string& lengthOfOneDbu = m.block.newDefinitionTexts[0];
    lengthOfOneDbu = TrimBlanks(typed);
    const LengthOfOneDbu length = ReadLengthOfOneDbu(lengthOfOneDbu);
    // An unusable length goes round the loop: the row is cleared and field 3 is asked for again.
    if (length.kind == LengthOfOneDbu::Kind::Unusable) continue;
    // dbusPerUnit keeps its old value when the kind is not Usable; PlausibilityTest does not read
    // it while field 3 is empty.
    if (length.kind == LengthOfOneDbu::Kind::Usable) m.dbu.dbusPerUnit = length.dbusPerUnit;
    return lengthOfOneDbu;
  }
}

Step EditorCommandPrompt(Module& m) {
  while (true) {
    m.console.SetForeground(kFieldColour);
    // Reset on each round, since the branches below set it to 1 for a single field.
    m.dbu.singleFieldEdit = 0;
    ClearMessageRows(m);
    const std::pair<int, std::string_view> parts[] = {{kWhite, "Enter number "}, {kLightCyan, "to change, "},
                                                      {kWhite, "<ENTER> "},       {kLightCyan, "to save, or "},
                                                      {kWhite, "<ESC> "},         {kLightCyan, "to cancel new definitions "}};
    for (const auto& [colour, text] : parts) {
      m.console.SetForeground(colour);
      m.console.Print(text);
    }
    m.text.lineRow = kStatusRow;
    m.text.lineColumn = kPromptKeyColumn;
    ClearToEndOfRow(m);
    WaitKey(m);
    ClearMessageRows(m);
    const std::string& key = m.text.workText;
    if (key == std::string(1, kEscape)) {
      m.console.SetForeground(kPromptColour);
      m.console.Print("Canceling new definitions...");
      Pause(m);
      RestoreWorkTable(m);
      return Step{ShowDbuList};
    }
    if (key.empty()) {
      // An empty key text stands for <ENTER>. Trimming before the test means that a name of blanks
      // alone is refused as well.
      m.dbu.newDbuName = std::string(TrimBlanks(m.dbu.newDbuName));
      if (!m.dbu.newDbuName.empty()) {
        m.dbu.newDescription = std::string(TrimBlanks(m.dbu.newDescription));
        return Step{AssembleNewDefinition};
      }
      m.console.SetForeground(kErrorColour);
      ClearMessageRows(m);
      m.console.Print("DBU NAME must be specified");
      // The missing name is asked for at once, and the prompt then comes back, so saving takes
      // another <ENTER>.
      m.dbu.singleFieldEdit = 1;
      EnterField(m, 1);
      continue;
    }
    if (key[0] >= '1' && key[0] <= '9') {
      m.dbu.singleFieldEdit = 1;
      // The digit is turned into a number before the call, because key refers to workText, which
      // EnterField uses for the typed line.
      EnterField(m, key[0] - '0');
    }
    // Any other key: the prompt again.
  }
}

// Field 4 holds definition 1. Control returns to the prompt and not to the storing step, so the
// changed line is assembled and checked again when the user next saves.
Step ReenterDefinitionOne(Module& m) {
  m.dbu.singleFieldEdit = 1;
  EnterField(m, 4);
  return Step{EditorCommandPrompt};
}

}  // namespace xq
