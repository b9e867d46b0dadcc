#pragma once
// The bytes that bring a terminal from what it shows to the next frame of the 25 x 80 grid. It
// remembers every cell it drew, the pen and the cursor, so that a frame costs only the cells
// that changed: the fewest moves, no attribute resets between cells that share them, and one
// clear instead of cell after cell when most of the screen goes blank.

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/cell_grid.h"
#include "platform/palette_map.h"

namespace xq {

// The attributes as the bits of a set, for TerminalControls::attributeSets.
inline constexpr size_t kBoldAttribute = 1;
inline constexpr size_t kBlinkAttribute = 2;
inline constexpr size_t kReverseAttribute = 4;

// The terminal's control sequences, as its terminfo entry gives them: the cursor address filled
// in when asked for, the others once for every value the writer uses. An empty string or
// function is a control the terminal lacks. Rows and columns count from 0.
struct TerminalControls {
  std::function<std::string(int row0, int column0)> moveTo;
  std::array<std::string, kScreenColumns> columnMoves;
  // The colours the terminal has, by its number.
  std::array<std::string, 16> foregrounds;
  std::array<std::string, 16> backgrounds;
  // By the set of attributes: the one control that sets exactly these (and the terminal's own
  // colours), where the entry has it.
  std::array<std::string, 8> attributeSets;
  std::string clearScreen;  // also homes the cursor
  std::string normal;       // all attributes and colours off
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string autoMarginsOff;
  std::string autoMarginsOn;
  // Erasing fills with the pen's background.
  bool eraseWithBackground = false;
  // Writing the last column wraps the cursor to the next row at once, unless writing that
  // column leaves the cursor waiting at the margin.
  bool autoMargins = false;
  bool waitsAtMargin = false;
  // The line-drawing set (empty strings when the terminal has none): switching to it and back,
  // and by VT100 name ('q', 'l', ...) the character that shows the glyph there (0 for none).
  std::string lineDrawingOn;
  std::string lineDrawingOff;
  std::array<char, 128> lineDrawingCharacters{};
  // Sent once at the start: some terminals must be told that they are to have the set.
  std::string lineDrawingEnable;
};

// Four bytes, compared as one number, and made without being filled in: a frame is 2,000 of
// them, each written before it is read, and two frames are compared at every update.
// The pen and the set are packed into 16 bits ("the look"), colours from -1 to 62.
class ShownCell {
 public:
  // Not filled in: a frame's cells are all written before any is read.
  ShownCell() = default;
  // Every glyph of the screen's character set is in the Basic Multilingual Plane.
  constexpr ShownCell(char16_t glyph, const Pen& pen, bool lineDrawing = false)
      : glyph_(glyph),
        look_(static_cast<uint16_t>((pen.foreground + 1) | (pen.background + 1) << 6 | (pen.bold ? kBold : 0) |
                                    (pen.blink ? kBlink : 0) | (pen.reverse ? kReverse : 0) |
                                    (lineDrawing ? kLineDrawing : 0))) {}

  char16_t glyph() const { return glyph_; }
  Pen pen() const {
    return Pen{static_cast<int8_t>((look_ & 63) - 1), static_cast<int8_t>((look_ >> 6 & 63) - 1), (look_ & kBold) != 0,
               (look_ & kBlink) != 0, (look_ & kReverse) != 0};
  }
  // The glyph is the VT100 name of one in the terminal's line-drawing set.
  bool lineDrawing() const { return (look_ & kLineDrawing) != 0; }
  // The pen and the set as one number: equal for cells drawn alike.
  uint16_t look() const { return look_; }
  // Blank and without attributes: a clear in the pen's colours leaves it (unless it is drawn
  // from the line-drawing set, whose blank may differ).
  bool PlainBlank() const { return glyph_ == u' ' && (look_ & (kBold | kBlink | kReverse)) == 0; }
  // In the same pen, from the line-drawing set where lineDrawing.
  ShownCell WithGlyph(char16_t glyph, bool lineDrawing = false) const {
    ShownCell cell = *this;
    cell.glyph_ = glyph;
    if (lineDrawing) cell.look_ |= kLineDrawing;
    return cell;
  }
  bool operator==(const ShownCell& other) const {
    return std::bit_cast<uint32_t>(*this) == std::bit_cast<uint32_t>(other);
  }
  // What the terminal shows of the two is the same: a plain blank shows its background only.
  bool LooksLike(const ShownCell& other) const {
    constexpr uint16_t kAllButForeground = static_cast<uint16_t>(~63u);
    return *this == other || (PlainBlank() && other.PlainBlank() &&
                              (look_ & kAllButForeground) == (other.look_ & kAllButForeground));
  }

 private:
  static constexpr uint16_t kBold = 1 << 12;
  static constexpr uint16_t kBlink = 1 << 13;
  static constexpr uint16_t kReverse = 1 << 14;
  static constexpr uint16_t kLineDrawing = 1 << 15;

  char16_t glyph_;
  uint16_t look_;
};

static_assert(sizeof(ShownCell) == 4 && std::is_trivially_default_constructible_v<ShownCell> &&
              std::has_unique_object_representations_v<ShownCell>);

using Frame = std::array<ShownCell, kScreenRows * kScreenColumns>;

// Rows and columns count from 1.
struct CursorPlace {
  int row = 1;
  int column = 1;
  bool visible = false;
};

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalControls controls);

  // The frame the next update draws, to be filled in place, every cell of it. The writer keeps
  // two: once drawn, the one filled is what the terminal shows, without a copy, and the other
  // (made on the first fill after the first frame) is the next to fill.
  Frame& FrameToFill();
  // Whether a frame was ever filled, so that there is something to draw.
  bool HasFrame() const { return filled_ || shown_ != nullptr; }
  // What it sends with, for what else is drawn on the terminal (the size message, the leaving).
  const TerminalControls& Controls() const { return controls_; }

  // The bytes that show the frame filled last, with the cursor left at its place when it is
  // visible; drawn again from nothing after Forget.
  std::string Update(const CursorPlace& cursor);
  // The same for a frame of the caller's own, copied in.
  std::string Update(const Frame& frame, const CursorPlace& cursor);

  // What the terminal shows is no longer known (it was resized, or something else drew on it):
  // the next update clears it and draws everything.
  void Forget();

  // The bytes that turn the pen back to normal, before something else writes to the terminal.
  std::string Release();

  // Whether the terminal's line-drawing set has the glyph of this VT100 name.
  bool HasLineDrawing(char32_t name) const { return name < 128 && controls_.lineDrawingCharacters[name] != '\0'; }

 private:
  struct Position {
    int row0 = 0;
    int column0 = 0;
    bool operator==(const Position&) const = default;
  };

  // The pen to clear the screen in when a clear and the cells left after it cost less than
  // writing the changed cells; nothing when they do not.
  std::optional<Pen> ClearingPen(const Frame& frame) const;
  void Clear(const Pen& blank, std::string& out);
  std::optional<ShownCell> Erased(const Pen& pen) const;
  void MoveTo(Position target, const Frame& frame, std::string& out);
  bool RewriteUpTo(Position target, const Frame& frame, std::string& glyphs) const;
  void SetPen(const Pen& pen, std::string& out);
  // The controls that go from the pen `from` (where start left the terminal) to `to`, after start.
  std::string PenChange(std::string start, const Pen& from, const Pen& to) const;
  void SetLineDrawing(bool on, std::string& out);
  void AppendGlyph(const ShownCell& cell, std::string& out) const;
  // The next cell of a run: ASCII in the pen and outside the set of the one before, with the
  // cursor after it, and not the bottom right cell (see Put). Written as it is.
  bool ContinuesRun(Position at, const ShownCell& cell) const;
  // The cell's own part of that: ASCII in the pen, not the bottom right cell.
  bool FitsRun(Position at, const ShownCell& cell) const;
  void MoveCursorPast(Position at);
  // The frame's cell there, from wherever the cursor is.
  void Put(Position at, const Frame& frame, std::string& out);

  TerminalControls controls_;
  // Made for overwriting: every cell is filled before it is read.
  std::unique_ptr<Frame> filling_;
  // Whether filling_ was handed out since the last update: the frame to draw.
  bool filled_ = false;
  // The frame drawn last; what each cell shows where known_ (not compared after a clear).
  std::unique_ptr<Frame> shown_;
  bool known_ = false;
  // Unknown until the first update sets it.
  std::optional<Pen> pen_;
  // The look of a cell drawn in pen_ outside the line-drawing set.
  uint16_t penLook_ = 0;
  std::optional<bool> lineDrawing_;
  std::optional<Position> cursor_;
};

// A code point as UTF-8, the terminal's character set.
void AppendUtf8(char32_t codePoint, std::string& out);

}  // namespace xq
