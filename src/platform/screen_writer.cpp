#include "platform/screen_writer.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace xq {

namespace {

constexpr int kCells = kScreenRows * kScreenColumns;
// Unchanged cells worth writing again rather than moving over them: a move costs 4 bytes or more.
constexpr int kMostCellsRewritten = 4;

size_t Index(int row0, int column0) { return static_cast<size_t>(row0 * kScreenColumns + column0); }

bool HasAttributes(const Pen& pen) { return pen.bold || pen.blink || pen.reverse; }

// The pen that most blank cells of the frame are drawn with, attributes aside, so that a clear
// leaves the most cells finished.
Pen CommonBlankPen(const Frame& frame) {
  std::vector<std::pair<Pen, int>> counts;
  for (const ShownCell& cell : frame) {
    if (cell.glyph != U' ' || HasAttributes(cell.pen)) continue;
    auto counted = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == cell.pen; });
    if (counted == counts.end()) {
      counts.emplace_back(cell.pen, 1);
    } else {
      ++counted->second;
    }
  }
  if (counts.empty()) return Pen{};
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

}  // namespace

void AppendUtf8(char32_t codePoint, std::string& out) {
  const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) {
    byte(codePoint);
  } else if (codePoint < 0x800) {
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
}

std::string ScreenWriter::Update(const Frame& frame, const CursorPlace& cursor) {
  std::string out;
  if (ClearIsCheaper(frame)) Clear(frame, out);
  for (int row0 = 0; row0 < kScreenRows; ++row0) {
    for (int column0 = 0; column0 < kScreenColumns; ++column0) {
      const ShownCell& wanted = frame[Index(row0, column0)];
      if (shown_[Index(row0, column0)] == wanted) continue;
      Put(Position{row0, column0}, wanted, out);
    }
  }
  if (cursor.visible) {
    MoveTo(Position{std::clamp(cursor.row, 1, kScreenRows) - 1, std::clamp(cursor.column, 1, kScreenColumns) - 1},
           out);
  }
  return out;
}

void ScreenWriter::Forget() {
  shown_.fill(std::nullopt);
  pen_.reset();
  lineDrawing_.reset();
  cursor_.reset();
}

std::string ScreenWriter::Release() {
  std::string out;
  if (lineDrawing_ == true) SetLineDrawing(false, out);
  if (pen_ == Pen{}) return out;
  pen_ = Pen{};
  return out + controls_.normal;
}

bool ScreenWriter::ClearIsCheaper(const Frame& frame) const {
  if (controls_.clearScreen.empty()) return false;
  int changed = 0;
  for (int i = 0; i < kCells; ++i) {
    if (shown_[static_cast<size_t>(i)] != frame[static_cast<size_t>(i)]) ++changed;
  }
  // A small change is never cheaper by clearing; this spares counting the rest.
  if (changed < kCells / 4) return false;
  const std::optional<ShownCell> erased = Erased(CommonBlankPen(frame));
  if (!erased) return false;
  const auto left = std::count_if(frame.begin(), frame.end(), [&](const ShownCell& cell) { return cell != *erased; });
  return left < changed;
}

void ScreenWriter::Clear(const Frame& frame, std::string& out) {
  const Pen blank = CommonBlankPen(frame);
  SetPen(blank, out);
  out += controls_.clearScreen;
  shown_.fill(Erased(blank));
  cursor_ = Position{0, 0};
}

std::optional<ShownCell> ScreenWriter::Erased(const Pen& pen) const {
  // Without erasing in the background colour, cleared cells are in the terminal's own colours,
  // which no cell of a coloured frame asks for.
  if (!controls_.eraseWithBackground && (pen.foreground >= 0 || pen.background >= 0)) return std::nullopt;
  return ShownCell{U' ', Pen{pen.foreground, pen.background, false, false, false}};
}

void ScreenWriter::Put(Position at, const ShownCell& cell, std::string& out) {
  const bool corner = at.row0 == kScreenRows - 1 && at.column0 == kScreenColumns - 1;
  const bool wouldScroll = corner && controls_.autoMargins && !controls_.waitsAtMargin;
  shown_[Index(at.row0, at.column0)] = cell;
  // A terminal that would scroll and cannot be kept from it does without its last cell.
  if (wouldScroll && (controls_.autoMarginsOff.empty() || controls_.autoMarginsOn.empty())) return;
  MoveTo(at, out);
  SetPen(cell.pen, out);
  SetLineDrawing(cell.lineDrawing, out);
  if (wouldScroll) out += controls_.autoMarginsOff;
  AppendGlyph(cell, out);
  if (wouldScroll) out += controls_.autoMarginsOn;
  // At the last column the cursor waits at the margin or wraps, depending on the terminal.
  if (at.column0 + 1 < kScreenColumns) {
    cursor_ = Position{at.row0, at.column0 + 1};
  } else {
    cursor_.reset();
  }
}

void ScreenWriter::MoveTo(Position target, std::string& out) {
  if (cursor_ == target) return;
  std::string move = controls_.moveTo(target.row0, target.column0);
  if (cursor_ && cursor_->row0 == target.row0) {
    if (controls_.moveToColumn) {
      std::string column = controls_.moveToColumn(target.column0);
      if (!column.empty() && column.size() < move.size()) move = std::move(column);
    }
    if (std::optional<std::string> again = RewriteUpTo(target); again && again->size() < move.size()) {
      move = std::move(*again);
    }
  }
  out += move;
  cursor_ = target;
}

// The glyphs between the cursor and the target once more, when they are in the current pen, so
// that writing them changes nothing but the cursor. Cells are drawn from left to right, so the
// ones passed over on the way to the target already show what the frame wants.
std::optional<std::string> ScreenWriter::RewriteUpTo(Position target) const {
  if (!cursor_ || !pen_ || target.column0 <= cursor_->column0) return std::nullopt;
  if (target.column0 - cursor_->column0 > kMostCellsRewritten) return std::nullopt;
  std::string glyphs;
  for (int column0 = cursor_->column0; column0 < target.column0; ++column0) {
    const std::optional<ShownCell>& shown = shown_[Index(target.row0, column0)];
    if (!shown || shown->pen != *pen_ || shown->lineDrawing != lineDrawing_.value_or(false)) return std::nullopt;
    AppendGlyph(*shown, glyphs);
  }
  return glyphs;
}

void ScreenWriter::SetPen(const Pen& pen, std::string& out) {
  if (pen_ == pen) return;
  // Attributes are turned off all together, colours with them.
  const bool dropsAttributes = !pen_ || (pen_->bold && !pen.bold) || (pen_->blink && !pen.blink) ||
                               (pen_->reverse && !pen.reverse);
  const Pen from = dropsAttributes ? Pen{} : *pen_;
  if (dropsAttributes) {
    out += controls_.normal;
    if (normalLeavesLineDrawing_) lineDrawing_ = false;
  }
  if (pen.bold && !from.bold) out += controls_.bold;
  if (pen.blink && !from.blink) out += controls_.blink;
  if (pen.reverse && !from.reverse) out += controls_.reverse;
  if (pen.foreground >= 0 && pen.foreground != from.foreground && controls_.foreground) {
    out += controls_.foreground(pen.foreground);
  }
  if (pen.background >= 0 && pen.background != from.background && controls_.background) {
    out += controls_.background(pen.background);
  }
  pen_ = pen;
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
  if (!cell.lineDrawing) {
    AppendUtf8(cell.glyph, out);
    return;
  }
  const char shown = cell.glyph < 128 ? controls_.lineDrawingCharacters[cell.glyph] : '\0';
  out += shown != '\0' ? shown : ' ';
}

}  // namespace xq
