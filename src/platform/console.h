#pragma once
// The text console: a cursor with a current foreground and background colour, printing at the
// cursor without a line end. It writes into the same cell grid as the resident driver.

#include <string_view>

#include "platform/cell_grid.h"

namespace xq {

class Console {
 public:
  explicit Console(CellGrid& grid) : grid_(grid) {}

  void Locate(int row, int column);
  int Row() const { return row_; }
  int Column() const { return column_; }

  // Foregrounds 0 to 31 (16 and above blink), backgrounds 0 to 7.
  void SetColour(int foreground, int background);
  void SetForeground(int foreground);
  void SetBackground(int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  // Writes the bytes at the cursor and moves it on; past column 80 the text goes on at column 1
  // of the next row. The screen never scrolls: at the bottom-right cell the cursor stays there.
  void Print(std::string_view bytes);

  void HideCursor() { cursorVisible_ = false; }
  bool CursorVisible() const { return cursorVisible_; }

 private:
  CellGrid& grid_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool cursorVisible_ = true;
};

}  // namespace xq
