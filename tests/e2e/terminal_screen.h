#pragma once
// The terminal that end-to-end tests look at: a libvterm screen fed with the program's output,
// read back as text, PC palette colours and attributes. Rows and columns count from 1.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace xq::e2e {

inline constexpr int kDefaultRows = 25;
inline constexpr int kDefaultColumns = 80;

// One cell as the user sees it. Colours are PC palette numbers (0 to 15); -1 for a colour the
// palette cannot name (a 256-colour index above 15 or a true colour).
struct CellInfo {
  char32_t codePoint = U' ';
  int foreground = 7;
  int background = 0;
  bool blink = false;
  bool reverse = false;
  bool bold = false;
  bool operator==(const CellInfo&) const = default;
};
// A palette number as one hex digit, '?' where it is none of the 16.
char PaletteDigit(int palette);
// Readable in test failures: U+2588 fg 7 bg 0 blink.
std::string Describe(const CellInfo& cell);
// For GoogleTest's messages.
inline void PrintTo(const CellInfo& cell, std::ostream* out) { *out << Describe(cell); }

// What a cell shows beyond CellInfo, for comparing whole screens: whether each colour is the
// terminal's own default rather than a palette colour, and the rarer attributes.
struct CellExtras {
  bool defaultForeground = false;
  bool defaultBackground = false;
  int underline = 0;  // 1 single, 2 double, 3 curly
  bool italic = false;
  bool strike = false;
  int font = 0;            // 0 the primary font, up to 9 alternates
  bool doubleLine = false;  // on a double-width or double-height line
  int width = 1;           // 2 for a double-width glyph
};

struct CursorPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CursorPosition&) const = default;
};
inline void PrintTo(const CursorPosition& cursor, std::ostream* out) {
  *out << "row " << cursor.row << ", column " << cursor.column;
}

class TerminalScreen {
 public:
  TerminalScreen(int rows, int columns);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // On a terminal with only eight colours, programs show bright foregrounds as bold; the
  // colour read back then includes the bold.
  void SetBoldIsBright(bool boldIsBright) { boldIsBright_ = boldIsBright; }

  // Takes bytes the program wrote.
  void Feed(std::string_view bytes);
  // What the terminal answers the program (reports it was asked for), to write back to it.
  std::string TakeReplies();
  void Resize(int rows, int columns);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // A row's cells as UTF-8, every column of it; cells never written read as blanks. Rows
  // outside the screen read as an empty string.
  std::string RowText(int row) const;
  CellInfo Cell(int row, int column) const;
  CellExtras Extras(int row, int column) const;
  std::vector<std::string> Text() const;
  // Palette numbers of a row as one hex digit a cell ('?' where the palette has no number).
  std::string ForegroundRow(int row) const;
  std::string BackgroundRow(int row) const;
  CursorPosition Cursor() const;
  bool CursorVisible() const { return cursorVisible_; }

  // The screen framed and numbered, with the cursor, for failure messages.
  std::string Picture() const;

 private:
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
  bool boldIsBright_ = false;
  bool cursorVisible_ = true;
};

}  // namespace xq::e2e
