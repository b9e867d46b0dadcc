/*
 * Runs a program's output through a libvterm terminal and reads the resulting screen back as text,
 * colours and attributes. Feed hands bytes to the parser, which updates the screen that RowText,
 * Cell and Extras then query cell by cell; the whole-row and whole-screen views are built on those
 * queries. Answers the parser produces wait inside libvterm until TakeReplies drains them. Cursor
 * visibility arrives the other way, through a callback that writes straight into cursorVisible_.
 * Callers count rows and columns from 1 and libvterm from 0, so queries subtract one and Cursor
 * adds one.
 */
#include "terminal_screen.h"

#include <vterm.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace xq::e2e {

namespace {

// curses numbers colours red-first, the PC palette blue-first; the map is its own inverse.
constexpr std::array<int, 8> kCursesToPalette = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kUnnamedColour = -1;

// Lifts only the dark half: 4 becomes 12, while 12 stays 12, so a palette number never passes 15.
int Brightened(int palette, bool brighten) { return brighten && palette < 8 ? palette + 8 : palette; }

int PaletteFromColour(const VTermColor& colour, int defaultPalette, bool brighten) {
  // The default flags come first: a default colour also carries an RGB value.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return Brightened(defaultPalette, brighten);
  }
  // A true colour has no index to look up, so it ends here unnamed.
  if (!VTERM_COLOR_IS_INDEXED(&colour)) return kUnnamedColour;
  const int index = colour.indexed.idx;
  // Red is curses index 1: the map gives 4, or 12 when brightened.
  if (index < 8) return Brightened(kCursesToPalette[index], brighten);
  // Already bright, so brighten has nothing to add: index 9 maps as 1 does, to 4, and becomes 12.
  if (index < 16) return kCursesToPalette[index - 8] + 8;
  return kUnnamedColour;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (codePoint < 0x80) {
    out += byte(codePoint);
  } else if (codePoint < 0x800) {
    out += byte(0xC0 | (codePoint >> 6));
    out += byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    // U+2588 takes this branch and comes out as the three bytes E2 96 88.
    out += byte(0xE0 | (codePoint >> 12));
    out += byte(0x80 | ((codePoint >> 6) & 0x3F));
    out += byte(0x80 | (codePoint & 0x3F));
  } else {
    out += byte(0xF0 | (codePoint >> 18));
    out += byte(0x80 | ((codePoint >> 12) & 0x3F));
    out += byte(0x80 | ((codePoint >> 6) & 0x3F));
    out += byte(0x80 | (codePoint & 0x3F));
  }
}


// The user pointer is the address of cursorVisible_, given at construction. Returning 1 accepts
// the property; libvterm does not store one its callback turns down.
int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean != 0;
  return 1;
}

// libvterm keeps a pointer to this table, not a copy, so it has to outlive every terminal. Null
// entries are events nobody listens to.
constexpr VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = OnTermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

char PaletteDigit(int palette) {
  // Keeps the -1 of an unnamed colour from indexing in front of the string.
  if (palette < 0 || palette > 15) return '?';
  return "0123456789ABCDEF"[palette];
}

std::string Describe(const CellInfo& cell) {
  std::array<char, 16> codePoint{};
  std::snprintf(codePoint.data(), codePoint.size(), "U+%04X", static_cast<unsigned>(cell.codePoint));
  std::string text = codePoint.data();
  text += " fg " + std::to_string(cell.foreground) + " bg " + std::to_string(cell.background);
  if (cell.blink) text += " blink";
  if (cell.reverse) text += " reverse";
  if (cell.bold) text += " bold";
  return text;
}

TerminalScreen::TerminalScreen(int rows, int columns)
    : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  if (vterm_ == nullptr) throw std::runtime_error("vterm_new failed");
  // Without UTF-8 the bytes 0x80 to 0x9F of a glyph would act as C1 controls.
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // The address of a member is handed out here; copying is deleted, so it stays valid for as long
  // as the terminal does.
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, &cursorVisible_);
  // No alternate screen, so the last frame stays readable after the program has left it.
  vterm_screen_enable_altscreen(screen_, 0);
  // The screen needs a reset before its first use. It comes after the callbacks, so the cursor
  // state it sets is reported too.
  vterm_screen_reset(screen_, 1);
}

// Frees the screen and the state as well, which belong to the VTerm; screen_ must not be freed on
// its own.
TerminalScreen::~TerminalScreen() { vterm_free(vterm_); }

void TerminalScreen::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  // A sequence cut off at the end of one call is continued by the next, so output can be fed in
  // whatever pieces it arrives.
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

std::string TerminalScreen::TakeReplies() {
  std::string replies;
  std::array<char, 256> buffer{};
  for (;;) {
    // Reading removes what it returns, so longer answers come out in pieces of up to 256 bytes and
    // a second call gets only what is new.
    const size_t length = vterm_output_read(vterm_, buffer.data(), buffer.size());
    if (length == 0) return replies;
    replies.append(buffer.data(), length);
  }
}

void TerminalScreen::Resize(int rows, int columns) {
  vterm_set_size(vterm_, rows, columns);
  // The bounds checks and loops of the queries use these two, so they have to change together with
  // libvterm's own size.
  rows_ = rows;
  columns_ = columns;
}

std::string TerminalScreen::RowText(int row) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  for (int column = 1; column <= columns_; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    // A base character and its combining marks. The zero that ends them is absent when the array
    // is full, so the loop is bounded by the array too.
    for (uint32_t codePoint : cell.chars) {
      if (codePoint == 0) break;
      AppendUtf8(text, codePoint);
    }
    // The cell after a double-width glyph belongs to it.
    if (cell.width > 1) column += cell.width - 1;
  }
  return text;
}

// A position off the screen reads as a default CellInfo, the same as a blank in 7 on 0. Combining
// marks are left out: only the first code point is kept.
CellInfo TerminalScreen::Cell(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return CellInfo{};
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // Bold is reported even where it has also brightened the colour: with boldIsBright_ set, bold
  // red reads as foreground 12 and bold.
  const bool bold = cell.attrs.bold != 0;
  return CellInfo{
      .codePoint = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]),
      .foreground = PaletteFromColour(cell.fg, 7, bold && boldIsBright_),
      .background = PaletteFromColour(cell.bg, 0, false),
      .blink = cell.attrs.blink != 0,
      .reverse = cell.attrs.reverse != 0,
      .bold = bold,
  };
}

// Tells apart what Cell merges: a default foreground and an explicit palette 7 both read as 7
// there.
CellExtras TerminalScreen::Extras(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return CellExtras{};
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return CellExtras{
      .defaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg),
      .defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg),
      .underline = static_cast<int>(cell.attrs.underline),
      .italic = cell.attrs.italic != 0,
      .strike = cell.attrs.strike != 0,
      .font = static_cast<int>(cell.attrs.font),
      .doubleLine = cell.attrs.dwl != 0 || cell.attrs.dhl != 0,
      .width = cell.width,
  };
}

std::vector<std::string> TerminalScreen::Text() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= rows_; ++row) rows.push_back(RowText(row));
  return rows;
}

// Gives one digit a column, also for a row off the screen, which reads as all 7s here and all 0s
// in BackgroundRow, where RowText gives an empty string.
std::string TerminalScreen::ForegroundRow(int row) const {
  std::string digits;
  for (int column = 1; column <= columns_; ++column) digits += PaletteDigit(Cell(row, column).foreground);
  return digits;
}

std::string TerminalScreen::BackgroundRow(int row) const {
  std::string digits;
  for (int column = 1; column <= columns_; ++column) digits += PaletteDigit(Cell(row, column).background);
  return digits;
}

CursorPosition TerminalScreen::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return CursorPosition{position.row + 1, position.col + 1};
}

std::string TerminalScreen::Picture() const {
  const std::string rule = "    +" + std::string(static_cast<size_t>(columns_), '-') + "+\n";
  std::string picture = rule;
  for (int row = 1; row <= rows_; ++row) {
    std::string number = std::to_string(row);
    // Three places and a blank line up with the four blanks before the "+" of the rule, for row
    // numbers up to 999.
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    picture += number + " |" + RowText(row) + "|\n";
  }
  picture += rule;
  const CursorPosition cursor = Cursor();
  picture += "    cursor at row " + std::to_string(cursor.row) + ", column " + std::to_string(cursor.column) +
             (cursorVisible_ ? ", visible\n" : ", hidden\n");
  return picture;
}

}  // namespace xq::e2e
