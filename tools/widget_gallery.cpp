// A manual test of the entry widgets on the real terminal: the digit bar, the option selector,
// the line editor and the symbol and DBU lists, each run as the module runs it, with what it
// left in the module's variables shown on row 24 afterwards. It builds its own block in memory,
// so it needs no files. `--mono` gives a display without colours (bracketed options).
// Keys in the menu: 1 to 5 start a widget, q quits.

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/terminal_module.h"
#include "console/field_entry.h"
#include "console/key_input.h"
#include "console/line_editor.h"
#include "console/list_picker.h"
#include "console/option_selector.h"
#include "console/screen_text.h"
#include "dbu/dbu_list_items.h"
#include "frame/startup.h"
#include "module/module_error.h"
#include "platform/driver_standin.h"
#include "platform/pc_colours.h"
#include "symbols/symbol_list.h"

namespace {

constexpr int kExitNoTerminal = 3;
constexpr int kSymbols = 45;
constexpr int kDbuLines = 60;
constexpr int kResultRow = xq::kStatusRow;
constexpr int kOptionRow = xq::kPromptRow;
constexpr int kTitleColour = xq::kYellow;
constexpr int kInfoColour = xq::kWhite;
constexpr int kHintColour = xq::kLightCyan;
constexpr int kOptionColour = xq::kLightGreen;  // the option selector's normal look
constexpr int kFirstOptionColumn = 30;
constexpr int kFieldColumn = 15;
constexpr std::string_view kListHint = "arrows or mouse move, X or button 1 chooses, space/Enter/button 2 leaves";

xq::HandoverBlock GalleryBlock(bool mono) {
  xq::HandoverBlock block;
  xq::UseStandInEntries(block);
  block.tabletType = 3;  // read through ReadTablet
  block.displayType = mono ? "M" : "C";
  block.gridStepTable.fill(1);
  for (int i = 0; i < 10; ++i) block.smallNumbers[i] = static_cast<int16_t>(i);

  // Names of several lengths and numbers of one to three digits, so the marks and the number
  // column are tried at every width.
  const std::vector<std::string> words = {"DOOR", "WINDOW", "VALVE", "PUMP", "STAIRS", "WC", "SINK", "TABLE",
                                          "LAMP", "BED",    "DESK",  "TAP",  "CHAIR",  "OVEN", "FAN"};
  block.symbolCount = kSymbols;
  for (int i = 1; i <= kSymbols; ++i) {
    const std::string& word = words[static_cast<size_t>(i - 1) % words.size()];
    block.symbolNames[i] = i <= 15 ? word : word + std::to_string((i - 1) / 15 + 1);
    block.symbolNumbers[i] = static_cast<int16_t>(i <= 9 ? i : i * 22);
  }
  const std::vector<std::string> units = {"IN", "FT", "YD", "MM", "CM", "M"};
  for (int i = 1; i <= kDbuLines; ++i) {
    const std::string& unit = units[static_cast<size_t>(i - 1) % units.size()];
    block.dbuLines[i] = unit + std::to_string(i) + "/unit number " + std::to_string(i) + ",1=1";
  }
  return block;
}

void PrintAt(xq::Module& m, int row, int column, std::string_view text, int foreground = kInfoColour) {
  m.console.SetColour(foreground, 0);
  m.console.Locate(row, column);
  m.console.Print(text);
}

void WaitForAnyKey(xq::Module& m) {
  do {
    xq::PollKey(m);
  } while (m.keys.keyText.empty());
}

void ShowResult(xq::Module& m, const std::string& result) {
  xq::ClearStatusRow(m);
  PrintAt(m, kResultRow, 1, result + "  (any key)");
  WaitForAnyKey(m);
}

void ShowEntryResult(xq::Module& m) {
  ShowResult(m, "entryText='" + m.entry.entryText + "' entryCancelled=" + std::to_string(m.entry.entryCancelled));
}

// A fresh screen for the next widget, and the tablet taken from where the mouse is now, so that
// the mouse's travel in the menu does not reach the widget as one jump.
void NewScreen(xq::Module& m, std::string_view title, std::string_view hint) {
  xq::ResetScreen(m);
  PrintAt(m, 1, 1, title, kTitleColour);
  PrintAt(m, 2, 1, hint, kHintColour);
  m.keys.reanchorPending = 1;
}

void TryDigitBar(xq::Module& m) {
  NewScreen(m, "1 digit bar: start 5, range 1 to 10, width 2",
            "digit keys, Left/Right or mouse, button 1 takes, C cancels, Enter/button 2 ends");
  m.entry.entryText = " 5";
  m.entry.numberMin = 1;
  m.entry.numberMax = 10;
  m.entry.numberWidth = 2;
  xq::EnterNumber(m);
  ShowEntryResult(m);
}

void ChooseAmong(xq::Module& m, std::string_view question, const std::vector<std::string>& options) {
  xq::ClearPromptRow(m);
  PrintAt(m, kOptionRow, 1, question, kHintColour);
  m.entry.optionCount = static_cast<int16_t>(options.size());
  m.text.lineRow = kOptionRow;
  int column = kFirstOptionColumn;
  for (size_t i = 0; i < options.size(); ++i) {
    m.entry.optionText[i + 1] = options[i];
    m.entry.optionColumn[i + 1] = static_cast<int16_t>(column);
    PrintAt(m, kOptionRow, column, options[i], kOptionColour);
    column += static_cast<int>(options[i].size()) + 2;
  }
  xq::ChooseOption(m);
  ShowEntryResult(m);
}

void TryOptionSelector(xq::Module& m) {
  NewScreen(m, "2 option selector: NO/YES, then four options",
            "Left/Right or mouse, Enter/button 1/an initial chooses, space/button 2 leaves");
  ChooseAmong(m, "Keep the new values?", {"NO", "YES"});
  ChooseAmong(m, "Units:", {"INCHES", "FEET", "METRES", "YARDS"});
}

struct FieldTrial {
  std::string_view label;
  int16_t fieldKind = 0;
  int16_t numericField = 0;
};

void TryLineEditor(xq::Module& m) {
  NewScreen(m, "3 line editor: four fields", "type, Backspace, Enter accepts (not when empty), Escape blanks the field");
  const FieldTrial fields[] = {{"name", xq::kFieldKindName, 0},
                                {"description", xq::kFieldKindDescription, 0},
                                {"general", xq::kFieldKindGeneral, 0},
                                {"numeric", xq::kFieldKindGeneral, 1}};
  int row = 5;
  for (const FieldTrial& field : fields) {
    PrintAt(m, row, 1, std::string(field.label) + ":", kHintColour);
    m.console.Locate(row, kFieldColumn);
    m.editor.fieldKind = field.fieldKind;
    m.editor.numericField = field.numericField;
    xq::EditLine(m);
    m.editor.numericField = 0;
    PrintAt(m, row + 1, kFieldColumn, "workText='" + m.text.workText + "'", xq::kLightGrey);
    row += 3;
  }
  ShowResult(m, "the four fields are done");
}

// Each list starts as a new run would: the picker on item 1 and laid out for this list.
void StartList(xq::Module& m, xq::ListItems items, std::string heading, int16_t width, int16_t count) {
  m.list = xq::ListState{};
  m.list.items = items;
  m.list.listHeading = std::move(heading);
  m.list.listColumnWidth = width;
  m.list.listCount = count;
  m.list.listRowsPerColumn = 20;
  m.list.listTopRow = 2;
}

void TrySymbolList(xq::Module& m) {
  NewScreen(m, "4 symbol list", "");
  PrintAt(m, kOptionRow, 1, kListHint, kHintColour);
  StartList(m, xq::SymbolListItems(), " NAME       #", 13, kSymbols);
  xq::ShowList(m);
  xq::PickItem(m);
  ShowEntryResult(m);
  xq::ClearStatusRow(m);
  PrintAt(m, kResultRow, 1, "again: the mark should stand on the item chosen before", kHintColour);
  xq::PickItem(m);
  ShowEntryResult(m);
}

void TryDbuList(xq::Module& m) {
  NewScreen(m, "5 DBU list", "");
  PrintAt(m, kOptionRow, 1, kListHint, kHintColour);
  m.block.infoSelection = 1;
  StartList(m, xq::DbuListItems(), "  #  DBU    Description  ", 26, kDbuLines);
  if (!xq::ShowList(m)) {
    xq::ReportDbuListError(m);
    return;
  }
  xq::PickItem(m);
  ShowEntryResult(m);
}

void ShowMenu(xq::Module& m) {
  xq::ResetScreen(m);
  PrintAt(m, 2, 10, "Widget gallery", kTitleColour);
  const char* lines[] = {"1  digit bar", "2  option selector", "3  line editor", "4  symbol list", "5  DBU list",
                         "q  quit"};
  int row = 4;
  for (const char* line : lines) PrintAt(m, row++, 10, line);
  PrintAt(m, 11, 10, m.block.displayType == "C" ? "colour display" : "monochrome display", xq::kLightGrey);
}

void RunMenu(xq::Module& m) {
  while (true) {
    ShowMenu(m);
    WaitForAnyKey(m);
    const std::string key = m.keys.keyText;
    if (key == "q" || key == "Q") return;
    try {
      if (key == "1") TryDigitBar(m);
      if (key == "2") TryOptionSelector(m);
      if (key == "3") TryLineEditor(m);
      if (key == "4") TrySymbolList(m);
      if (key == "5") TryDbuList(m);
    } catch (const xq::ModuleError& error) {
      ShowResult(m, "ModuleError " + std::to_string(error.number));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool mono = argc > 1 && std::string_view(argv[1]) == "--mono";
  xq::HandoverBlock block = GalleryBlock(mono);
  try {
    xq::TerminalModule run(block);
    run.Run([](xq::Module& module) {
      xq::StartUp(module);  // the step it returns is for a module run; the gallery has its own menu
      RunMenu(module);
      return 0;
    });
  } catch (const std::exception& failure) {
    std::cerr << "widget_gallery: " << failure.what() << '\n';
    return kExitNoTerminal;
  }
  return 0;
}
