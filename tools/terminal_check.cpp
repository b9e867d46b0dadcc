// A manual check of the terminal: all 256 glyphs, the palette with blink, a boxed cell, a list
// whose highlight moves with the arrows, and the last input events on the bottom rows.
// Keys: q quits, c shows or hides the cursor, b toggles the box, ! crashes (to see the restore).

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/cell_grid.h"
#include "platform/signals.h"
#include "platform/tty_terminal.h"

namespace {

using xq::Cell;
using xq::CellGrid;

constexpr int kListRow = 21;
constexpr int kListItems = 12;

// Writes one cell per byte, so each byte of the text is taken as a glyph number. There is no
// wrapping: the caller picks a column that leaves room for the text.
void Print(CellGrid& grid, int row, int column, const std::string& text, int foreground = 7, int background = 0) {
  for (size_t i = 0; i < text.size(); ++i) {
    grid.Put(row, column + static_cast<int>(i),
             Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)});
  }
}

void DrawGlyphs(CellGrid& grid) {
  Print(grid, 1, 1, "All 256 glyphs, 32 a row:");
  for (int byte = 0; byte < 256; ++byte) {
    // Rows and columns count from 1. Byte 65 lands on row 2 + 2 = 4, column 1 + 1 * 2 = 3; byte
    // 255 on row 9, column 63. The odd columns leave a gap between glyphs.
    const int row = 2 + byte / 32;
    const int column = 1 + (byte % 32) * 2;
    // The colour runs from 1 to 15 and skips 0, which would be the same as the background and hide
    // the glyph.
    grid.Put(row, column, Cell{static_cast<uint8_t>(byte), static_cast<uint8_t>(1 + byte % 15), 0});
  }
}

void DrawPalette(CellGrid& grid) {
  Print(grid, 11, 1, "Foregrounds 0-31 (16 and up blink) on backgrounds 0-7:");
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 32; ++foreground) {
      grid.Put(12 + background, 1 + foreground * 2,
               Cell{'X', static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)});
    }
  }
}

// Lines around the cell on all four sides, each corner lit once.
void ToggleBox(CellGrid& grid, int row, int column) {
  // Cells count from 1 but pixels from 0, hence the - 1.
  const int left = (column - 1) * xq::kPixelsPerCell;
  const int top = (row - 1) * xq::kPixelsPerCell;
  const int right = left + xq::kPixelsPerCell - 1;
  const int bottom = top + xq::kPixelsPerCell - 1;
  // The top and left lines lie one pixel outside the cell, in its neighbours, so the cell must not
  // be in the first row or column. The bottom and right lines use the cell's own last pixels. The
  // horizontal runs include the corners and the vertical ones leave them out, since a second
  // toggle would clear them.
  for (int x = left - 1; x <= right; ++x) {
    grid.TogglePixel(x, top - 1);
    grid.TogglePixel(x, bottom);
  }
  for (int y = top; y < bottom; ++y) {
    grid.TogglePixel(left - 1, y);
    grid.TogglePixel(right, y);
  }
}

void DrawListItem(CellGrid& grid, int item, bool highlighted) {
  // Padding to two characters keeps the slots even: item 9 starts at column 33, item 10 at column
  // 37.
  const std::string number = (item < 10 ? " " : "") + std::to_string(item);
  Print(grid, kListRow, 1 + (item - 1) * 4, number, highlighted ? 16 : 10, highlighted ? 7 : 0);
}

std::string Describe(const xq::InputEvent& event) {
  if (event.kind == xq::InputEvent::Kind::Tablet) {
    return "tablet " + std::to_string(event.x) + "," + std::to_string(event.y) + " pressed " +
           std::to_string(static_cast<int>(event.pressed));
  }
  std::string text = "key";
  // Without the cast, bytes above 127 could print as negative numbers. Left arrow shows as "key 0
  // 75".
  for (const char byte : event.key) text += " " + std::to_string(static_cast<unsigned char>(byte));
  return text;
}

int Run() {
  xq::TtyTerminal terminal;
  CellGrid grid;
  DrawGlyphs(grid);
  DrawPalette(grid);
  Print(grid, 10, 66, "boxed:");
  Print(grid, 10, 73, "A", 14, 1);
  ToggleBox(grid, 10, 73);
  for (int item = 1; item <= kListItems; ++item) DrawListItem(grid, item, item == 1);
  Print(grid, 22, 1, "Arrows move the highlight; q quits, c cursor, b box, ! crash.");
  grid.Put(25, 80, Cell{'#', 15, 4});
  // Must match the item drawn highlighted in the loop above.
  int highlighted = 1;
  bool cursorVisible = false;
  std::string history;
  for (;;) {
    terminal.Show(grid, 23, 1, cursorVisible);
    terminal.WaitForInput();
    xq::InputEvent event;
    // Takes every waiting event before the next Show, so a burst of input costs one redraw.
    while (terminal.NextEvent(event)) {
      history = Describe(event) + " | " + history;
      // Padding before the cut makes the text exactly one row wide, so it overwrites the whole
      // previous row and the history cannot grow.
      history = (history + std::string(xq::kScreenColumns, ' ')).substr(0, xq::kScreenColumns);
      Print(grid, 24, 1, history);
      if (event.kind != xq::InputEvent::Kind::Key) continue;
      const std::string& key = event.key;
      if (key == "q") return 0;
      if (key == "c") cursorVisible = !cursorVisible;
      if (key == "b") ToggleBox(grid, 10, 73);
      if (key == "!") std::raise(SIGSEGV);
      // Arrow keys arrive as a zero byte and a letter. The explicit length 2 is needed because a
      // plain literal would end at the zero.
      const int step = key == std::string("\0K", 2) ? -1 : key == std::string("\0M", 2) ? 1 : 0;
      // At either end of the list the highlight stays put rather than wrapping round.
      if (step == 0 || highlighted + step < 1 || highlighted + step > kListItems) continue;
      // The old item is redrawn plain while its number is still known.
      DrawListItem(grid, highlighted, false);
      highlighted += step;
      DrawListItem(grid, highlighted, true);
    }
  }
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const xq::Terminated& terminated) {
    // The terminal was closed on the way out of Run.
    xq::RaiseDefault(terminated.signal);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "terminal_check: %s\n", error.what());
    return 1;
  }
}
