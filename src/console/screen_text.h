#pragma once
// The lowest layer of the screens: blanking the message rows and the rest of a row through the
// console, and drawing texts at a row and column through the resident driver.

#include <string>
#include <string_view>

#include "module/module.h"
#include "platform/pc_colours.h"

namespace xq {

inline constexpr int kStatusRow = kScreenRows - 1;
inline constexpr int kPromptRow = kScreenRows;

void ClearStatusRow(Module& m);
void ClearPromptRow(Module& m);
void ClearMessageRows(Module& m);
void ClearToEndOfRow(Module& m);
void PutText(Module& m);
void PutPlainText(Module& m);

// Sets workText, the position and the colours, then PutText.
void PutTextAt(Module& m, std::string_view text, int row, int column, int foreground, int background = kBlack);

// Console printing of a number: its console text followed by one blank.
void PrintNumber(Module& m, int value);

}  // namespace xq
