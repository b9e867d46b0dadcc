#include "console/screen_text.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/number_text.h"
#include "platform/int16.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

// Enough blanks for any part of a row, printed without making a text of them each time.
constexpr std::array<char, kScreenColumns> kBlankRow = [] {
  std::array<char, kScreenColumns> blanks{};
  blanks.fill(' ');
  return blanks;
}();

std::string_view Blanks(int count) { return {kBlankRow.data(), static_cast<size_t>(count)}; }

// Column 80 is never blanked: it keeps whatever it held.
void BlankRow(Module& m, int row) {
  m.console.SetBackground(kBlack);
  m.console.Locate(row, 1);
  m.console.Print(Blanks(kScreenColumns - 1));
  m.console.Locate(row, 1);
}

}  // namespace

void ClearStatusRow(Module& m) { BlankRow(m, kStatusRow); }
void ClearPromptRow(Module& m) { BlankRow(m, kPromptRow); }

void ClearMessageRows(Module& m) {
  ClearPromptRow(m);
  ClearStatusRow(m);
}

void ClearToEndOfRow(Module& m) {
  m.console.SetBackground(kBlack);
  m.console.Locate(m.text.lineRow, m.text.lineColumn);
  const int firstColumn = std::clamp<int>(m.text.lineColumn, 1, kScreenColumns);
  m.console.Print(Blanks(kScreenColumns - firstColumn));
  m.console.Locate(m.text.lineRow, m.text.lineColumn);
}

void PutText(Module& m) {
  // The arguments are built here rather than copied from a list: a screen is drawn with a call a text.
  DriverArg args[] = {m.text.workText,           Ref{m.text.textRow},        Ref{m.text.textColumn},
                      Ref{m.text.textBackground}, Ref{m.text.textForeground}, 1};
  m.driver.Call(m.block.entryDrawText, args);
}

void PutTextAt(Module& m, std::string_view text, int row, int column, int foreground, int background) {
  m.text.workText.assign(text);
  m.text.textRow = ToInt16(row);
  m.text.textColumn = ToInt16(column);
  m.text.textBackground = ToInt16(background);
  m.text.textForeground = ToInt16(foreground);
  PutText(m);
}

void PutPlainText(Module& m) {
  m.driver.Call(m.block.entryDrawPlainText, {m.text.lineText, Ref{m.text.lineRow}, Ref{m.text.lineColumn}});
  m.text.lineColumn = ToInt16(m.text.lineColumn + m.text.lineText.size() + 1);
}

void PrintNumber(Module& m, int value) { m.console.Print(NumberText(value) + " "); }

}  // namespace xq
