#include "platform/terminfo_controls.h"

#include <curses.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace xq {

namespace {

// Whether the pattern prints a parameter as a text (%s, also with printf's flags and width) or
// takes a text's length (%l).
bool TakesString(std::string_view pattern) {
  for (size_t at = pattern.find('%'); at != std::string_view::npos && at + 1 < pattern.size();
       at = pattern.find('%', at + 1)) {
    size_t next = at + 1;
    if (pattern[next] == '%') {
      ++at;
      continue;
    }
    if (pattern[next] == 'l') return true;
    if (pattern[next] == ':') ++next;
    next = pattern.find_first_not_of("-+# 0123456789.", next);
    if (next != std::string_view::npos && pattern[next] == 's') return true;
  }
  return false;
}

// tiparm reads as many parameters as the pattern names, up to nine: nine are always passed.
using Parameters = std::array<int, 9>;

std::string Filled(const std::string& pattern, const Parameters& p) {
  if (pattern.empty() || TakesString(pattern)) return {};
  const char* text = tiparm(pattern.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  return text == nullptr ? std::string() : WithoutDelays(text);
}

// The cursor address, or nothing when the terminal cannot place it.
std::function<std::string(int, int)> MoveToOf(std::string pattern) {
  if (Filled(pattern, {}).empty()) return {};
  return [pattern = std::move(pattern)](int row0, int column0) { return Filled(pattern, {row0, column0}); };
}

template <size_t N>
void FillEach(const std::string& pattern, size_t values, std::array<std::string, N>& filled) {
  for (size_t value = 0; value < values && value < N; ++value) filled[value] = FilledIn(pattern, static_cast<int>(value));
}

}  // namespace

std::string FilledIn(const std::string& pattern, int first, int second) { return Filled(pattern, {first, second}); }

std::string WithoutDelays(std::string text) {
  // Most strings have none: they go back as they came.
  size_t at = text.find("$<");
  if (at == std::string::npos) return text;
  std::string out;
  size_t kept = 0;
  for (; at != std::string::npos; at = text.find("$<", at + 1)) {
    const size_t end = text.find('>', at + 2);
    if (end == std::string::npos) break;
    if (text.find_first_not_of("0123456789.*/", at + 2) >= end) {
      out.append(text, kept, at - kept);
      kept = end + 1;
      at = end;
    }
  }
  out.append(text, kept);
  return out;
}

PaletteDepth PaletteDepthOf(const TerminfoEntry& entry) {
  // The writer sets colours by number, so both colour settings must be there.
  if (FilledIn(entry.String("setaf"), 0).empty() || FilledIn(entry.String("setab"), 0).empty()) {
    return PaletteDepth::None;
  }
  return PaletteDepthFor(entry.Number("colors"));
}

TerminalControls ControlsOf(const TerminfoEntry& entry, PaletteDepth depth) {
  const auto plain = [&entry](const char* name) { return WithoutDelays(entry.String(name)); };
  TerminalControls controls{
      .moveTo = MoveToOf(entry.String("cup")),
      .columnMoves = {},
      .foregrounds = {},
      .backgrounds = {},
      .attributeSets = {},
      .clearScreen = plain("clear"),
      .normal = plain("sgr0"),
      .bold = plain("bold"),
      .blink = plain("blink"),
      .reverse = plain("rev"),
      .autoMarginsOff = plain("rmam"),
      .autoMarginsOn = plain("smam"),
      .eraseWithBackground = entry.Flag("bce"),
      .autoMargins = entry.Flag("am"),
      .waitsAtMargin = entry.Flag("xenl"),
      .lineDrawingOn = plain("smacs"),
      .lineDrawingOff = plain("rmacs"),
      .lineDrawingCharacters = {},  // below, with the set's switches
      .lineDrawingEnable = {},
  };
  FillEach(entry.String("hpa"), kScreenColumns, controls.columnMoves);
  const size_t colours = depth == PaletteDepth::Sixteen ? 16 : depth == PaletteDepth::Eight ? 8 : 0;
  FillEach(entry.String("setaf"), colours, controls.foregrounds);
  FillEach(entry.String("setab"), colours, controls.backgrounds);
  // sgr's parameters: standout, underline, reverse, blink, dim, bold, invisible, protected and
  // the line-drawing set.
  const std::string sgr = entry.String("sgr");
  for (size_t set = 0; set < controls.attributeSets.size(); ++set) {
    const int bold = (set & kBoldAttribute) != 0 ? 1 : 0;
    const int blink = (set & kBlinkAttribute) != 0 ? 1 : 0;
    const int reverse = (set & kReverseAttribute) != 0 ? 1 : 0;
    controls.attributeSets[set] = Filled(sgr, {0, 0, reverse, blink, 0, bold, 0, 0, 0});
  }
  // acsc pairs each VT100 line-drawing name with the character that shows it on this terminal.
  const std::string pairs = entry.String("acsc");
  if (pairs.empty() || controls.lineDrawingOn.empty() || controls.lineDrawingOff.empty()) {
    controls.lineDrawingOn.clear();
    controls.lineDrawingOff.clear();
    return controls;
  }
  controls.lineDrawingEnable = plain("enacs");
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto name = static_cast<unsigned char>(pairs[i]);
    const auto shown = static_cast<unsigned char>(pairs[i + 1]);
    // A byte from 0x80 up may be a control on a terminal that is not in UTF-8.
    if (name < controls.lineDrawingCharacters.size() && shown >= 0x20 && shown < 0x7F) {
      controls.lineDrawingCharacters[name] = static_cast<char>(shown);
    }
  }
  return controls;
}

}  // namespace xq
