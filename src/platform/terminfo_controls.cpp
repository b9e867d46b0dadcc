#define NCURSES_WIDECHAR 1
#include "platform/terminfo_controls.h"

#include <curses.h>

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace xq {

namespace {

void AppendNumber(int number, std::string& out) {
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  if (error == std::errc{}) out.append(digits, end);
}

// The column moves, scroll regions, colours and mouse reports of the ANSI terminals (xterm and
// its 256-colour kin, tmux, screen, the console, rxvt) written out directly: a first frame asks for dozens,
// and tiparm, which reads the whole pattern each time, was a twentieth of the start.
using DirectFill = void (*)(int first, int second, std::string& out);
struct DirectPattern {
  std::string_view pattern;
  DirectFill fill;
};
// A colour of up to 256 in the form of 256-colour xterms: 8 and 16 colours have short forms.
template <char kNormal, int kBright>
void XtermColour(int colour, int, std::string& out) {
  out += "\033[";
  if (colour < 8) {
    out += kNormal;
    AppendNumber(colour, out);
  } else if (colour < 16) {
    AppendNumber(kBright, out);
    AppendNumber(colour - 8, out);
  } else {
    out += kNormal == '3' ? "38;5;" : "48;5;";
    AppendNumber(colour, out);
  }
  out += 'm';
}
// A colour by its number after the pattern's own start.
template <const char* kStart>
void Colour(int colour, int, std::string& out) {
  out += kStart;
  AppendNumber(colour, out);
  out += 'm';
}
constexpr char kForeground8[] = "\033[3";
constexpr char kBackground8[] = "\033[4";
constexpr char kForeground256[] = "\033[38;5;";
constexpr char kBackground256[] = "\033[48;5;";
// The mouse's button reports of xterm's entries: on for 1, off otherwise.
template <const char* kPrefix>
void MouseReports(int on, int, std::string& out) {
  out += kPrefix;
  out += on == 1 ? 'h' : 'l';
}
constexpr char kSgrButtonReports[] = "\033[?1006;1000";
constexpr char kButtonReports[] = "\033[?1000";
constexpr std::array<DirectPattern, 9> kDirectPatterns = {{
    {"\033[%i%p1%dG", [](int column0, int, std::string& out) {
       out += "\033[";
       AppendNumber(column0 + 1, out);
       out += 'G';
     }},
    {"\033[%i%p1%d;%p2%dr", [](int top0, int bottom0, std::string& out) {
       out += "\033[";
       AppendNumber(top0 + 1, out);
       out += ';';
       AppendNumber(bottom0 + 1, out);
       out += 'r';
     }},
    {"\033[3%p1%dm", Colour<kForeground8>},
    {"\033[4%p1%dm", Colour<kBackground8>},
    {"\033[38;5;%p1%dm", Colour<kForeground256>},
    {"\033[48;5;%p1%dm", Colour<kBackground256>},
    {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", XtermColour<'3', 9>},
    {"\033[?1006;1000%?%p1%{1}%=%th%el%;", MouseReports<kSgrButtonReports>},
    {"\033[?1000%?%p1%{1}%=%th%el%;", MouseReports<kButtonReports>},
}};
// The 256-colour xterm background has the same shape with 4, 10 and 48.
constexpr DirectPattern kXtermBackground{"\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
                                         XtermColour<'4', 10>};

DirectFill DirectFillOfPlain(std::string_view pattern) {
  for (const DirectPattern& direct : kDirectPatterns) {
    if (direct.pattern == pattern) return direct.fill;
  }
  return kXtermBackground.pattern == pattern ? kXtermBackground.fill : nullptr;
}

// Delays are taken out of what is filled in, so a pattern with them is filled in as one without.
DirectFill DirectFillOf(std::string_view pattern) {
  if (pattern.find("$<") == std::string_view::npos) return DirectFillOfPlain(pattern);
  return DirectFillOfPlain(WithoutDelays(std::string(pattern)));
}

std::string FilledDirectly(DirectFill fill, int first, int second) {
  std::string out;
  fill(first, second, out);
  return out;
}

// tiparm formats without a terminal loaded; curses keeps the result only until the next call.
std::string Filled(const std::string& pattern, int first, int second = 0) {
  const char* text = tiparm(pattern.c_str(), first, second);
  return text == nullptr ? std::string() : WithoutDelays(text);
}

// Static variables (%PA to %PZ) carry over from one filling to the next, so the result depends
// on more than the parameters.
bool KeepsState(std::string_view pattern) {
  for (size_t at = pattern.find('%'); at != std::string_view::npos && at + 2 < pattern.size();
       at = pattern.find('%', at + 2)) {
    if ((pattern[at + 1] == 'P' || pattern[at + 1] == 'g') && pattern[at + 2] >= 'A' && pattern[at + 2] <= 'Z') {
      return true;
    }
  }
  return false;
}

// A parametrised capability filled in: directly where it is an ANSI terminal's, by tiparm
// otherwise.
std::function<std::string(int, int)> Filler(std::string pattern) {
  if (const DirectFill fill = DirectFillOf(pattern)) {
    return [fill](int first, int second) { return FilledDirectly(fill, first, second); };
  }
  return [pattern = std::move(pattern)](int first, int second) { return Filled(pattern, first, second); };
}

// The same, each set of values filled once, for the cursor address of a terminal that is not
// ANSI: a frame places the cursor a hundred times, and tiparm reads the whole pattern every time.
// (The writer keeps the column moves and colours itself.)
std::function<std::string(int, int)> Remembered(std::string pattern) {
  if (KeepsState(pattern) || DirectFillOf(pattern) != nullptr) return Filler(std::move(pattern));
  auto known = std::make_shared<std::map<std::pair<int, int>, std::string>>();
  return [filled = Filler(pattern), known](int first, int second) {
    const auto [at, added] = known->try_emplace({first, second});
    if (added) at->second = filled(first, second);
    return at->second;
  };
}

// The cursor addressing of ANSI terminals (xterm, tmux, screen, the console, vt100 and the
// like) written out directly: a first frame places the cursor a hundred times, each place
// different, and tiparm was a tenth of the start.
constexpr std::string_view kAnsiCursorAddress = "\033[%i%p1%d;%p2%dH";

bool IsAnsiCursorAddress(std::string_view pattern) {
  if (pattern.find("$<") == std::string_view::npos) return pattern == kAnsiCursorAddress;
  return WithoutDelays(std::string(pattern)) == kAnsiCursorAddress;
}

std::string AnsiCursorAddress(int row0, int column0) {
  std::string address;
  AppendAnsiCursorAddress(row0, column0, address);
  return address;
}

// The cursor address, or nothing when the terminal cannot place it.
std::function<std::string(int, int)> MoveToOf(std::string pattern) {
  if (IsAnsiCursorAddress(pattern)) return AnsiCursorAddress;
  if (pattern.empty()) return {};
  return Remembered(std::move(pattern));
}

// A capability of one parameter, or nothing when the terminal lacks it.
std::function<std::string(int)> WithOne(std::string pattern) {
  if (pattern.empty()) return {};
  if (const DirectFill fill = DirectFillOf(pattern)) {
    return [fill](int value) { return FilledDirectly(fill, value, 0); };
  }
  return [pattern = std::move(pattern)](int value) { return Filled(pattern, value); };
}

}  // namespace

std::string FilledIn(const std::string& pattern, int first, int second) {
  if (pattern.empty()) return {};
  if (const DirectFill fill = DirectFillOf(pattern)) return FilledDirectly(fill, first, second);
  return Filled(pattern, first, second);
}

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
  if (entry.String("setaf").empty() || entry.String("setab").empty()) return PaletteDepth::None;
  return PaletteDepthFor(entry.Number("colors"));
}

TerminalControls ControlsOf(const TerminfoEntry& entry, PaletteDepth depth) {
  const auto plain = [&entry](const char* name) { return WithoutDelays(entry.String(name)); };
  const std::string cup = entry.String("cup");
  std::string column = entry.String("hpa");
  std::string foreground = entry.String("setaf");
  std::string background = entry.String("setab");
  const bool repeatable = !KeepsState(column) && !KeepsState(foreground) && !KeepsState(background);
  const bool colours = depth != PaletteDepth::None;
  // Each control made in its place.
  TerminalControls controls{
      .moveTo = MoveToOf(cup),
      .ansiCursorAddress = IsAnsiCursorAddress(cup),
      .moveToColumn = WithOne(std::move(column)),
      .foreground = colours ? WithOne(std::move(foreground)) : nullptr,
      .background = colours ? WithOne(std::move(background)) : nullptr,
      .repeatable = repeatable,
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
      .lineDrawingEnable = {},  // below, with the set's characters
  };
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
