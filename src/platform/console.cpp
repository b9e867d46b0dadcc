#include "platform/console.h"

#include <algorithm>

namespace xq {

void Console::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void Console::SetColour(int foreground, int background) {
  SetForeground(foreground);
  SetBackground(background);
}

void Console::SetForeground(int foreground) { foreground_ = foreground & 31; }
void Console::SetBackground(int background) { background_ = background & 7; }

void Console::Print(std::string_view bytes) {
  for (char byte : bytes) {
    grid_.Put(row_, column_,
              Cell{static_cast<uint8_t>(byte), static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)});
    if (column_ < kScreenColumns) {
      ++column_;
    } else if (row_ < kScreenRows) {
      column_ = 1;
      ++row_;
    }
  }
}

}  // namespace xq
