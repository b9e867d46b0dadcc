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
  const auto foreground = static_cast<uint8_t>(foreground_);
  const auto background = static_cast<uint8_t>(background_);
  while (!bytes.empty()) {
    // Up to the last column the bytes go on along the row, as one run.
    if (column_ < kScreenColumns) {
      const size_t run = std::min(bytes.size(), static_cast<size_t>(kScreenColumns - column_));
      grid_.PutRun(row_, column_, bytes.substr(0, run), foreground, background);
      column_ += static_cast<int>(run);
      bytes.remove_prefix(run);
      continue;
    }
    // The last column's byte moves printing to the next row's start; on the last row the
    // cursor stays, and what follows overwrites that cell.
    grid_.Put(row_, column_, Cell{static_cast<uint8_t>(bytes.front()), foreground, background});
    bytes.remove_prefix(1);
    if (row_ < kScreenRows) {
      column_ = 1;
      ++row_;
    }
  }
}

}  // namespace xq
