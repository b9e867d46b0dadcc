/*
 * Runs a choice among up to four words on the row in lineRow. ChooseOption prepares the pointer
 * range and the initials, then loops on PointerInputStep, to which it hands MoveOptionPointer and
 * MakeOptionCurrent as hooks. Both hooks redraw the old option as normal before marking the new
 * one, and keep choiceIndex and drawnOption equal. The option arrays count from 1, and they and
 * lineRow must be filled before the loop starts.
 */
#include "console/option_selector.h"

#include <algorithm>
#include <string>

#include "console/key_input.h"
#include "console/screen_text.h"
#include "module/block_codes.h"
#include "platform/int16.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr int kUnitsPerOption = 50;
constexpr int kMaxOptions = 4;

struct Colours {
  int16_t foreground = 0;
  int16_t background = 0;
};

Colours ColoursOf(OptionLook look) {
  switch (look) {
    case OptionLook::Normal:
      return {kLightGreen, kBlack};
    case OptionLook::Current:
      return {kBlack + kBlink, kLightGrey};
    case OptionLook::Chosen:
      return {kYellow, kBlack};
  }
  return {};
}

// The options the arrays can hold; the caller gives 2 to 4.
int OptionsPresent(const Module& m) { return std::clamp<int>(m.entry.optionCount, 1, kMaxOptions); }

void PutAt(Module& m, int column, const std::string& text) {
  m.console.Locate(m.text.lineRow, column);
  m.console.Print(text);
}

}  // namespace

void ChooseOption(Module& m) {
  EntryState& e = m.entry;
  const int count = OptionsPresent(m);
  // The last option gets its full 50 units: with two options the limit is 149, and 149 / 50 is
  // still 2, so the division in MoveOptionPointer cannot yield an option past the count.
  e.optionPointerMax = ToInt16(kUnitsPerOption * count + kUnitsPerOption - 1);
  for (int i = 1; i <= count; ++i) {
    const std::string& text = e.optionText[i];
    e.optionInitial[i] = text.empty() ? 0 : ToInt16(static_cast<unsigned char>(text[0]));
    // For an ASCII capital this is the small letter: "N" is 78 and "n" is 110.
    e.optionInitialOther[i] = ToInt16(e.optionInitial[i] + 32);
  }

  const PointerInputScope scope(m);
  e.optionPointer = kUnitsPerOption;
  e.entryCancelled = 0;
  e.drawnOption = 1;
  e.choiceIndex = 1;
  DrawOption(m, 1, OptionLook::Current);

  const PointerHooks hooks{MoveOptionPointer, MakeOptionCurrent};
  while (true) {
    m.block.buttonStatus = kButtonNone;
    PointerInputStep(m, PointerMember::OptionSelector, hooks);
    if (m.keys.keyText == " ") {
      e.entryCancelled = 1;
      m.block.buttonStatus = kButtonNone;
      break;
    }
    // Any text other than a blank or "X" goes round again, with the button status cleared first.
    if (m.keys.keyText != "X") continue;
    m.block.buttonStatus = kButtonNone;
    DrawOption(m, e.drawnOption, OptionLook::Chosen);
    break;
  }

  if (e.entryCancelled == 1) {
    e.entryText.assign(1, ' ');  // one blank; the plain assignment trips a false GCC 12 warning
    return;
  }
  // The count is held to 4, so one digit is enough: option 2 gives "2", without the leading blank
  // NumberText would add.
  e.entryText = std::string(1, static_cast<char>('0' + e.choiceIndex));
}

void DrawOption(Module& m, int option, OptionLook look) {
  const Colours colours = ColoursOf(look);
  m.text.textForeground = colours.foreground;
  m.text.textBackground = colours.background;
  const int column = m.entry.optionColumn[option];
  const std::string& text = m.entry.optionText[option];
  m.text.lineColumn = ToInt16(column);
  if (m.block.displayType == "C") {
    m.console.Locate(m.text.lineRow, column);
    m.console.SetColour(m.text.textForeground, m.text.textBackground);
    m.console.Print(text);
    return;
  }
  // Without colours the text stays as the caller printed it; only the brackets change.
  const bool marked = look != OptionLook::Normal;
  // The brackets take the columns just outside the text, so the caller must keep both free: "NO"
  // at column 20 uses 19 and 22.
  PutAt(m, column - 1, marked ? "[" : " ");
  PutAt(m, column + static_cast<int>(text.size()), marked ? "]" : " ");
}

void MoveOptionPointer(Module& m) {
  EntryState& e = m.entry;
  const int motion = m.block.tabletX;
  if (motion == 0) return;
  // The sum is clamped as an int before it is narrowed. From 50, a motion of 60 gives 110 and
  // option 2, while a motion of -30 stays at 50.
  e.optionPointer = ToInt16(std::clamp(e.optionPointer + motion, kUnitsPerOption, int{e.optionPointerMax}));
  const int option = e.optionPointer / kUnitsPerOption;
  // Cleared before the early return, so that motion within one option moves the pointer once and
  // is not added again.
  m.block.tabletX = 0;
  if (option == e.drawnOption) return;
  DrawOption(m, e.drawnOption, OptionLook::Normal);
  e.choiceIndex = ToInt16(option);
  e.drawnOption = ToInt16(option);
  DrawOption(m, option, OptionLook::Current);
}

void MakeOptionCurrent(Module& m, int option) {
  EntryState& e = m.entry;
  DrawOption(m, e.drawnOption, OptionLook::Normal);
  e.choiceIndex = ToInt16(option);
  e.drawnOption = ToInt16(option);
  DrawOption(m, option, OptionLook::Current);
}

void ChooseOneOfTwo(Module& m, std::string first, int firstColumn, std::string second, int secondColumn) {
  EntryState& e = m.entry;
  e.optionCount = 2;
  e.optionText[1] = std::move(first);
  e.optionText[2] = std::move(second);
  e.optionColumn[1] = ToInt16(firstColumn);
  e.optionColumn[2] = ToInt16(secondColumn);
  m.text.lineRow = kPromptRow;
  ChooseOption(m);
}

}  // namespace xq
