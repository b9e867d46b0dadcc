#include "platform/screen_writer.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace xq {

namespace {

constexpr int kCells = kScreenRows * kScreenColumns;
// Unchanged cells worth writing again rather than moving over them: a move costs 4 bytes or more.
constexpr int kMostCellsRewritten = 4;
// Room for a screen drawn from nothing: a full screen of text in a few colours.
constexpr size_t kFirstFrameBytes = 4096;

size_t Index(int row0, int column0) { return static_cast<size_t>(row0 * kScreenColumns + column0); }

// The bottom right cell, whose writing may scroll the screen.
bool IsLastCell(int row0, int column0) { return row0 == kScreenRows - 1 && column0 == kScreenColumns - 1; }

// The blank cells of a frame drawn with one pen: all of them, and those a clear in that pen
// leaves finished (those not taken from the line-drawing set).
struct BlankCells {
  Pen pen;
  int cells = 0;
  int erased = 0;
};

// Each blank cell counted with those equal to it: a pen without attributes is its two colours,
// and the line-drawing set is kept apart only to tell what a clear leaves.
struct SameBlanks {
  ShownCell blank;
  int cells = 0;
};

// Where cells equal to blank are counted. Not inlined: in the loop over the cells the compiler
// would otherwise keep the vector's bookkeeping up to date at every cell.
[[gnu::noinline]] int& CountOf(const ShownCell& blank, std::vector<SameBlanks>& counts) {
  auto counted =
      std::find_if(counts.begin(), counts.end(), [&](const SameBlanks& entry) { return entry.blank == blank; });
  return counted != counts.end() ? counted->cells : counts.emplace_back(SameBlanks{blank}).cells;
}

// The pen that most blank cells of the frame are drawn with, attributes aside, so that a clear
// leaves the most cells finished; of pens drawn as often, the one met first.
BlankCells CommonBlankPen(const Frame& frame) {
  std::vector<SameBlanks> counts;
  // Blank cells come in runs, often of the same blank between texts: the last one counted,
  // where, and how many like it were met since it was looked up.
  ShownCell lastBlank;
  int* last = nullptr;
  int met = 0;
  for (const ShownCell& cell : frame) {
    if (last != nullptr && cell == lastBlank) {
      ++met;
      continue;
    }
    if (!cell.PlainBlank()) continue;
    if (last != nullptr) *last += met;
    last = &CountOf(cell, counts);
    lastBlank = cell;
    met = 1;
  }
  if (last != nullptr) *last += met;
  // Then by pen, in the order first met.
  std::vector<BlankCells> byPen;
  for (const SameBlanks& same : counts) {
    const Pen pen = same.blank.pen();
    auto counted = std::find_if(byPen.begin(), byPen.end(), [&](const BlankCells& entry) { return entry.pen == pen; });
    if (counted == byPen.end()) counted = byPen.insert(byPen.end(), BlankCells{pen});
    counted->cells += same.cells;
    if (!same.blank.lineDrawing()) counted->erased += same.cells;
  }
  if (byPen.empty()) return BlankCells{};
  return *std::max_element(byPen.begin(), byPen.end(),
                           [](const BlankCells& a, const BlankCells& b) { return a.cells < b.cells; });
}

// A select graphic rendition of ECMA-48 and nothing else: ESC [, numbers and semicolons, m.
bool IsPlainSgr(std::string_view control) {
  return control.size() >= 3 && control.starts_with("\033[") && control.back() == 'm' &&
         control.find_first_not_of("0123456789;", 2) == control.size() - 1;
}

// Appends control, joined to an SGR that change ends with where both are SGRs: a terminal that
// takes them one by one takes their parameters in one ("\033[5m\033[30m" is "\033[5;30m").
void AppendJoined(std::string_view control, std::string& change) {
  const size_t last = change.rfind("\033[");
  if (!IsPlainSgr(control) || last == std::string::npos || !IsPlainSgr(std::string_view(change).substr(last))) {
    change += control;
    return;
  }
  change.pop_back();
  // No parameter is the parameter 0.
  if (change.size() == last + 2) change += '0';
  change += ';';
  const std::string_view more = control.substr(2, control.size() - 3);
  change += more.empty() ? "0" : more;
  change += 'm';
}

}  // namespace

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
    return;
  }
  char bytes[4];
  size_t size = 0;
  const auto byte = [&](char32_t value) { bytes[size++] = static_cast<char>(value); };
  if (codePoint < 0x800) {
    byte(0xC0 | (codePoint >> 6));
    byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | (codePoint >> 12));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xF0 | (codePoint >> 18));
    byte(0x80 | ((codePoint >> 12) & 0x3F));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
  out.append(bytes, size);
}

ScreenWriter::ScreenWriter(TerminalControls controls) : controls_(std::move(controls)) {}

Frame& ScreenWriter::FrameToFill() {
  if (!filling_) filling_ = std::make_unique_for_overwrite<Frame>();
  filled_ = true;
  return *filling_;
}

std::string ScreenWriter::Update(const Frame& frame, const CursorPlace& cursor) {
  FrameToFill() = frame;
  return Update(cursor);
}

std::string ScreenWriter::Update(const CursorPlace& cursor) {
  if (!HasFrame()) return {};
  const Frame& frame = filled_ ? *filling_ : *shown_;
  std::string out;
  // A screen drawn from nothing takes a few kilobytes: room for them at once rather than the
  // string doubling its room again and again, each time a copy.
  if (!known_) out.reserve(kFirstFrameBytes);
  // After a clear each cell shows the same: what it erases to.
  std::optional<ShownCell> erased;
  if (const std::optional<Pen> blank = ClearingPen(frame)) {
    Clear(*blank, out);
    erased = Erased(*blank);
  }
  const auto unchanged = [&](size_t at) {
    return erased ? frame[at].LooksLike(*erased) : known_ && (*shown_)[at].LooksLike(frame[at]);
  };
  for (int row0 = 0; row0 < kScreenRows; ++row0) {
    for (int column0 = 0; column0 < kScreenColumns; ++column0) {
      const size_t at = Index(row0, column0);
      if (unchanged(at)) continue;
      const Position here{row0, column0};
      if (!ContinuesRun(here, frame[at])) {
        Put(here, frame, out);
        continue;
      }
      // The changed cells from here on that continue the run too, appended together: as the
      // cursor moves along with them, only the cells' own part of the test is made again.
      char run[kScreenColumns];
      size_t runLength = 0;
      for (int next = column0; next < kScreenColumns; ++next) {
        const size_t nextAt = Index(row0, next);
        if (next != column0 && (unchanged(nextAt) || !FitsRun(Position{row0, next}, frame[nextAt]))) break;
        run[runLength++] = static_cast<char>(frame[nextAt].glyph());
      }
      out.append(run, runLength);
      column0 += static_cast<int>(runLength) - 1;
      MoveCursorPast(Position{row0, column0});
    }
  }
  if (cursor.visible) {
    MoveTo(Position{std::clamp(cursor.row, 1, kScreenRows) - 1, std::clamp(cursor.column, 1, kScreenColumns) - 1},
           frame, out);
  }
  // Even a bottom right cell left out is taken as drawn: no later frame would do better.
  if (filled_) {
    std::swap(filling_, shown_);
    filled_ = false;
  }
  known_ = true;
  return out;
}

void ScreenWriter::Forget() {
  known_ = false;
  pen_.reset();
  lineDrawing_.reset();
  cursor_.reset();
}

std::string ScreenWriter::Release() {
  std::string out;
  if (lineDrawing_ == true) SetLineDrawing(false, out);
  if (pen_ == Pen{}) return out;
  pen_ = Pen{};
  penLook_ = ShownCell(u' ', Pen{}).look();
  return out + controls_.normal;
}

std::optional<Pen> ScreenWriter::ClearingPen(const Frame& frame) const {
  if (controls_.clearScreen.empty()) return std::nullopt;
  int changed = kCells;
  if (known_) {
    changed = 0;
    for (size_t i = 0; i < frame.size(); ++i) changed += (*shown_)[i].LooksLike(frame[i]) ? 0 : 1;
  }
  // A small change is never cheaper by clearing; this spares counting the rest.
  if (changed < kCells / 4) return std::nullopt;
  const BlankCells blank = CommonBlankPen(frame);
  if (!Erased(blank.pen)) return std::nullopt;
  // The cells left to write after the clear.
  const int left = kCells - blank.erased;
  if (left >= changed) return std::nullopt;
  return blank.pen;
}

void ScreenWriter::Clear(const Pen& blank, std::string& out) {
  SetPen(blank, out);
  out += controls_.clearScreen;
  cursor_ = Position{0, 0};
}

std::optional<ShownCell> ScreenWriter::Erased(const Pen& pen) const {
  // Without erasing in the background colour, cleared cells are in the terminal's own colours,
  // which no cell of a coloured frame asks for.
  if (!controls_.eraseWithBackground && (pen.foreground >= 0 || pen.background >= 0)) return std::nullopt;
  return ShownCell(u' ', Pen{pen.foreground, pen.background, false, false, false});
}

bool ScreenWriter::FitsRun(Position at, const ShownCell& cell) const {
  return !IsLastCell(at.row0, at.column0) && cell.look() == penLook_ && cell.glyph() < 0x80;
}

bool ScreenWriter::ContinuesRun(Position at, const ShownCell& cell) const {
  return cursor_ == at && pen_ && (controls_.lineDrawingOn.empty() || lineDrawing_ == false) && FitsRun(at, cell);
}

void ScreenWriter::MoveCursorPast(Position at) {
  // At the last column the cursor waits at the margin or wraps, depending on the terminal.
  if (at.column0 + 1 < kScreenColumns) {
    cursor_ = Position{at.row0, at.column0 + 1};
  } else {
    cursor_.reset();
  }
}

void ScreenWriter::Put(Position at, const Frame& frame, std::string& out) {
  const ShownCell& cell = frame[Index(at.row0, at.column0)];
  const bool wouldScroll = IsLastCell(at.row0, at.column0) && controls_.autoMargins && !controls_.waitsAtMargin;
  // A terminal that would scroll and cannot be kept from it does without its last cell.
  if (wouldScroll && (controls_.autoMarginsOff.empty() || controls_.autoMarginsOn.empty())) return;
  MoveTo(at, frame, out);
  SetPen(cell.pen(), out);
  SetLineDrawing(cell.lineDrawing(), out);
  if (wouldScroll) out += controls_.autoMarginsOff;
  AppendGlyph(cell, out);
  if (wouldScroll) out += controls_.autoMarginsOn;
  MoveCursorPast(at);
}

void ScreenWriter::MoveTo(Position target, const Frame& frame, std::string& out) {
  if (cursor_ == target) return;
  // The shortest way there: the cursor address, or on the same row the column move or the cells
  // between written again; of ways as short, the first.
  const std::string address = controls_.moveTo(target.row0, target.column0);
  size_t shortest = address.size();
  const std::string* column = nullptr;
  std::string again;
  bool rewrite = false;
  if (cursor_ && cursor_->row0 == target.row0) {
    const std::string& filled = controls_.columnMoves[static_cast<size_t>(target.column0)];
    if (!filled.empty() && filled.size() < shortest) {
      column = &filled;
      shortest = filled.size();
    }
    rewrite = RewriteUpTo(target, frame, again) && again.size() < shortest;
  }
  if (rewrite) {
    out += again;
  } else if (column != nullptr) {
    out += *column;
  } else {
    out += address;
  }
  cursor_ = target;
}

// The glyphs between the cursor and the target once more, when they are in the current pen, so
// that writing them changes nothing but the cursor. Cells are drawn from left to right, so the
// ones passed over on the way to the target already show what the frame wants.
bool ScreenWriter::RewriteUpTo(Position target, const Frame& frame, std::string& glyphs) const {
  if (!cursor_ || !pen_ || target.column0 <= cursor_->column0) return false;
  if (target.column0 - cursor_->column0 > kMostCellsRewritten) return false;
  const uint16_t current = lineDrawing_.value_or(false) ? ShownCell(u' ', *pen_, true).look() : penLook_;
  for (int column0 = cursor_->column0; column0 < target.column0; ++column0) {
    const ShownCell& shown = frame[Index(target.row0, column0)];
    if (shown.look() != current) return false;
    AppendGlyph(shown, glyphs);
  }
  return true;
}

void ScreenWriter::SetPen(const Pen& pen, std::string& out) {
  if (pen_ == pen) return;
  const bool dropsAttributes = !pen_ || (pen_->bold && !pen.bold) || (pen_->blink && !pen.blink) ||
                               (pen_->reverse && !pen.reverse);
  std::string change;
  std::string_view start;
  if (!dropsAttributes) {
    change = PenChange({}, *pen_, pen);
  } else {
    // Attributes are turned off all together, colours with them: by the normal pen and then each
    // attribute wanted, or by the entry's one control for the set where that is shorter.
    change = PenChange(controls_.normal, Pen{}, pen);
    start = controls_.normal;
    const size_t set = (pen.bold ? kBoldAttribute : 0) | (pen.blink ? kBlinkAttribute : 0) |
                       (pen.reverse ? kReverseAttribute : 0);
    const std::string& together = controls_.attributeSets[set];
    if (!together.empty()) {
      std::string joined = PenChange(together, Pen{-1, -1, pen.bold, pen.blink, pen.reverse}, pen);
      if (joined.size() < change.size()) {
        change = std::move(joined);
        start = together;
      }
    }
  }
  // Some terminals' normal pen takes the line-drawing set away too.
  if (!controls_.lineDrawingOff.empty() && start.find(controls_.lineDrawingOff) != std::string_view::npos) {
    lineDrawing_ = false;
  }
  out += change;
  pen_ = pen;
  penLook_ = ShownCell(u' ', pen).look();
}

std::string ScreenWriter::PenChange(std::string start, const Pen& from, const Pen& to) const {
  std::string change = std::move(start);
  if (to.bold && !from.bold) AppendJoined(controls_.bold, change);
  if (to.blink && !from.blink) AppendJoined(controls_.blink, change);
  if (to.reverse && !from.reverse) AppendJoined(controls_.reverse, change);
  if (to.foreground >= 0 && to.foreground != from.foreground) {
    AppendJoined(controls_.foregrounds[static_cast<size_t>(to.foreground)], change);
  }
  if (to.background >= 0 && to.background != from.background) {
    AppendJoined(controls_.backgrounds[static_cast<size_t>(to.background)], change);
  }
  return change;
}

void ScreenWriter::SetLineDrawing(bool on, std::string& out) {
  // A terminal without the set is never asked for it, nor out of it.
  if (controls_.lineDrawingOn.empty() || lineDrawing_ == on) return;
  // Unknown is taken for off: a glyph outside the set is only ever drawn after the set was left.
  if (!on && !lineDrawing_) {
    lineDrawing_ = false;
    return;
  }
  out += on ? controls_.lineDrawingOn : controls_.lineDrawingOff;
  lineDrawing_ = on;
}

void ScreenWriter::AppendGlyph(const ShownCell& cell, std::string& out) const {
  if (!cell.lineDrawing()) {
    AppendUtf8(cell.glyph(), out);
    return;
  }
  const char shown = cell.glyph() < 128 ? controls_.lineDrawingCharacters[cell.glyph()] : '\0';
  out += shown != '\0' ? shown : ' ';
}

}  // namespace xq
