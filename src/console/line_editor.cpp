/*
 * Runs a text field at the console cursor. EditLine handles Enter, Escape and Backspace itself and
 * appends other keys that Refuses lets through. The text grows in fieldText while workText holds
 * the latest key, and workText receives the result only at the end. The mark is an ordinary
 * printed character, so each edit redraws it and puts the cursor back on it. fieldKind arrives as
 * the kind, serves as the length limit meanwhile and ends as general, so callers set it before
 * each name or description field.
 */
#include "console/line_editor.h"

#include "console/key_input.h"
#include "console/screen_text.h"
#include "platform/int16.h"

namespace xq {

namespace {

// While the editor runs, fieldKind holds the most characters a field may already hold and still
// take one more.
constexpr int16_t kNameLimit = 5;
constexpr int16_t kDescriptionLimit = 13;
constexpr int16_t kGeneralLimit = 19;

int16_t LimitOf(const EditorState& editor) {
  if (editor.fieldKind == kFieldKindName || editor.numericField == 1) return kNameLimit;
  if (editor.fieldKind == kFieldKindDescription) return kDescriptionLimit;
  return kGeneralLimit;
}

bool Refuses(const EditorState& editor, unsigned char code) {
  const bool digitOrMinus = (code >= '0' && code <= '9') || code == '-';
  if (editor.numericField == 1 && !digitOrMinus) return true;
  // With limit 5 a sixth character is taken at size 5 and a seventh refused at size 6.
  if (static_cast<int>(editor.fieldText.size()) > editor.fieldKind) return true;
  if (editor.fieldKind == kNameLimit && code == '/') return true;
  // Control keys, extended keys (code 0) and anything outside printable ASCII.
  if (code < 32 || code > 126) return true;
  // A comma would end the field early in a DBU line.
  return code == ',';
}

void PrintMark(Module& m) {
  m.console.SetForeground(kFieldMarkColour);
  m.console.Print(std::string_view(&kFieldMark, 1));
}

void WaitForKey(Module& m) {
  do {
    PollKey(m);
  } while (m.keys.keyText.empty());
  m.text.workText = m.keys.keyText;
}

}  // namespace

void StepBack(Module& m) {
  m.text.textRow = ToInt16(m.console.Row());
  m.text.textColumn = ToInt16(m.console.Column() - 1);
  m.console.Locate(m.text.textRow, m.text.textColumn);
}

void EditLine(Module& m) {
  EditorState& editor = m.editor;
  m.console.SetColour(kTypedTextColour, kBlack);
  editor.fieldText.clear();
  PrintMark(m);
  m.console.SetForeground(kTypedTextColour);
  StepBack(m);
  editor.fieldKind = LimitOf(editor);

  while (true) {
    WaitForKey(m);
    const auto code = static_cast<unsigned char>(m.text.workText[0]);
    if (code == kCarriageReturn) {
      m.text.workText = editor.fieldText;
      // Enter on an empty field is ignored, so an empty result can only mean Escape.
      if (m.text.workText.empty()) continue;
      m.console.Print(" ");
      break;
    }
    if (code == kEscape) {
      m.text.workText.clear();
      m.text.lineRow = ToInt16(m.console.Row());
      // The cursor stands on the mark, just past the text: after three characters from column 10
      // it is at 13, and 13 - 3 finds the start.
      m.text.lineColumn = ToInt16(m.console.Column() - static_cast<int>(editor.fieldText.size()));
      ClearToEndOfRow(m);
      break;
    }
    if (code == kBackspace) {
      if (editor.fieldText.empty()) continue;
      editor.fieldText.pop_back();
      StepBack(m);
      PrintMark(m);
      m.console.Print(" ");
      m.console.SetForeground(kTypedTextColour);
      // Mark and blank moved the cursor two columns, so it returns to the position StepBack saved.
      m.console.Locate(m.text.textRow, m.text.textColumn);
      continue;
    }
    if (Refuses(editor, code)) continue;
    m.console.Print(std::string_view(m.text.workText.data(), 1));
    PrintMark(m);
    m.console.SetForeground(kTypedTextColour);
    editor.fieldText += m.text.workText[0];
    StepBack(m);
  }
  editor.fieldKind = kFieldKindGeneral;
}

}  // namespace xq
