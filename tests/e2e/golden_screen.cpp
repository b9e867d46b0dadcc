/*
 * Renders a terminal screen as lines of text and compares it with named sections loaded from a
 * file. The constructor splits the file into sections, Check renders the live screen once output
 * has gone quiet and compares or records it, and Finish closes the run. Comparison is plain string
 * equality, so the loader has to rebuild exactly the text that the renderer produces. Finish
 * belongs after the last Check: it writes what the checks recorded, or looks for sections that no
 * check asked for.
 */
#include "golden_screen.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace xq::e2e {

namespace {

using namespace std::chrono_literals;

// A frame goes out in one burst; this much silence means the program is waiting for input.
constexpr std::chrono::milliseconds kQuiet{150};
// Upper limit on the wait for that silence; a program that keeps writing makes Check return the
// failed wait instead of a comparison.
constexpr std::chrono::milliseconds kQuietBound{10'000};
// How long a screen that is not the expected one yet may take to become it.
constexpr std::chrono::milliseconds kLateBound{3'000};
// The thirteenth differing line is replaced by a note and ends the list.
constexpr size_t kDifferencesShown = 12;

// The default flag wins over the palette number, so a default colour stays distinct from the same
// colour set explicitly.
char ColourDigit(int palette, bool isDefault) { return isDefault ? '-' : PaletteDigit(palette); }

// The sum stays within 0 to 15 and so indexes the sixteen digits: bold with underline is 1 + 8,
// shown as 9, and all four give F. Every underline style counts as 8.
char AttributeDigit(const CellInfo& cell, const CellExtras& extras) {
  const int sum = (cell.bold ? 1 : 0) + (cell.blink ? 2 : 0) + (cell.reverse ? 4 : 0) + (extras.underline != 0 ? 8 : 0);
  return sum == 0 ? '.' : "0123456789ABCDEF"[sum];
}

// A blank shows its background only, unless reverse video or a line under or through it paints
// the foreground too.
bool ShowsForeground(const CellInfo& cell, const CellExtras& extras) {
  return cell.codePoint != U' ' || cell.reverse || extras.underline != 0 || extras.strike;
}

// The attributes no digit shows, as words; empty when the cell has none.
std::string OtherAttributes(const CellExtras& extras) {
  std::string words;
  const auto add = [&](const std::string& word) { words += (words.empty() ? "" : " ") + word; };
  // Style 1 is fully told by the attribute digit, so only higher styles need words.
  if (extras.underline > 1) add("underline " + std::to_string(extras.underline));
  if (extras.italic) add("italic");
  if (extras.strike) add("strike");
  if (extras.font != 0) add("font " + std::to_string(extras.font));
  if (extras.doubleLine) add("double line");
  if (extras.width != 1) add("width " + std::to_string(extras.width));
  return words;
}

// Padding to two characters puts the bar at index 3 for rows up to 99 (" 5 |", "12 |"); IsCellRow
// depends on that position.
std::string Numbered(int row, const std::string& cells) {
  std::string number = std::to_string(row);
  if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
  return number + " |" + cells + "|\n";
}

// Runs of cells in a row with the same other attributes, a line each ("row 3 columns 5-9:
// italic"), or " none".
std::string OtherAttributeRuns(const TerminalScreen& screen) {
  std::string runs;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen.Columns();) {
      const std::string words = OtherAttributes(screen.Extras(row, column));
      int last = column;
      while (last < screen.Columns() && OtherAttributes(screen.Extras(row, last + 1)) == words) ++last;
      if (!words.empty()) {
        runs += "row " + std::to_string(row) + " columns " + std::to_string(column) + "-" + std::to_string(last) +
                ": " + words + "\n";
      }
      // The loop header has no increment; this moves on to the next run. With italics in columns
      // 5-9, the runs start at 1, 5 and 10, and only the middle one yields a line.
      column = last + 1;
    }
  }
  return runs.empty() ? " none\n" : "\n" + runs;
}

// A final newline adds no empty line at the end, and a carriage return would stay part of its
// line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsCellRow(const std::string& line) { return line.size() > 3 && line[2] == ' ' && line[3] == '|'; }

// The differing lines, each under the part of the section it belongs to, with a mark under
// the first differing cell.
std::string Differences(std::string_view expected, std::string_view actual) {
  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(actual);
  std::string out;
  std::string part;
  size_t shown = 0;
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    // The shorter text is treated as having empty lines, so missing or surplus lines show up as
    // differences.
    const std::string& w = i < want.size() ? want[i] : std::string();
    const std::string& g = i < got.size() ? got[i] : std::string();
    // Must come before the equality test, since a heading that matches still names the part for
    // the rows below it.
    if (!IsCellRow(w)) part = w;
    if (w == g) continue;
    if (++shown > kDifferencesShown) {
      out += "(more differences follow)\n";
      break;
    }
    size_t at = 0;
    while (at < w.size() && at < g.size() && w[at] == g[at]) ++at;
    // "  expected " is eleven characters, the two spaces plus the 9 here. For " 5 |AB|" against "
    // 5 |AC|", at is 5 and the mark lands under the B.
    out += "in \"" + part + "\":\n  expected " + w + "\n  actual   " + g + "\n  " + std::string(9 + at, ' ') + "^\n";
  }
  return out;
}

// One screen in the golden files' form, headed by its name.
std::string GoldenSection(std::string_view name, const TerminalScreen& screen) {
  std::string section = "== " + std::string(name) + " ==\n";
  if (screen.CursorVisible()) {
    const CursorPosition cursor = screen.Cursor();
    section +=
        "cursor visible at row " + std::to_string(cursor.row) + " column " + std::to_string(cursor.column) + "\n";
  } else {
    section += "cursor hidden\n";
  }
  std::string text = "text\n";
  std::string foreground = "foreground: palette 0-F, - the terminal's default, ? another colour, blank where none shows\n";
  std::string background = "background: palette 0-F, - the terminal's default, ? another colour\n";
  std::string attributes = "attributes: bold 1 + blink 2 + reverse 4 + underline 8, . none\n";
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::string fg;
    std::string bg;
    std::string attr;
    for (int column = 1; column <= screen.Columns(); ++column) {
      const CellInfo cell = screen.Cell(row, column);
      const CellExtras extras = screen.Extras(row, column);
      // The blank keeps later cells in their columns.
      fg += ShowsForeground(cell, extras) ? ColourDigit(cell.foreground, extras.defaultForeground) : ' ';
      bg += ColourDigit(cell.background, extras.defaultBackground);
      attr += AttributeDigit(cell, extras);
    }
    text += Numbered(row, screen.RowText(row));
    foreground += Numbered(row, fg);
    background += Numbered(row, bg);
    attributes += Numbered(row, attr);
  }
  // No line of a section may be empty or begin with '#', because the constructor drops such lines
  // and the comparison would then never match.
  return section + text + foreground + background + attributes + "other attributes:" + OtherAttributeRuns(screen);
}

bool Updating() {
  const char* update = std::getenv("XQ_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

}  // namespace

// A file that cannot be opened only sets a flag, so an updating run can still create it; otherwise
// Check and Finish report it.
GoldenFile::GoldenFile(std::filesystem::path path, std::string description)
    : path_(std::move(path)), description_(std::move(description)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    missing_ = true;
    return;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::string* section = nullptr;
  for (const std::string& line : Lines(bytes)) {
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with("== ") && line.ends_with(" ==")) {
      // "== first frame ==" has 17 characters, leaving 11 for the name. The pointer stays valid as
      // sections are added, since std::map does not move its elements.
      section = &expected_[line.substr(3, line.size() - 6)];
    }
    // The heading line is kept too, because GoldenSection's text starts with it.
    if (section != nullptr) *section += line + "\n";
  }
}

testing::AssertionResult GoldenFile::Check(std::string_view name, PtySession& session) {
  if (auto quiet = session.WaitForQuiet(kQuiet, kQuietBound); !quiet) return quiet;
  // Noted before any comparison, so a screen that differs is not also reported by Finish as never
  // reached.
  checked_.emplace_back(name);
  if (Updating()) {
    recorded_ += "\n" + GoldenSection(name, session.Terminal());
    return testing::AssertionSuccess();
  }
  if (missing_) {
    return testing::AssertionFailure() << "no golden file " << path_ << "; XQ_UPDATE_GOLDEN=1 writes it";
  }
  const auto expected = expected_.find(name);
  if (expected == expected_.end()) {
    return testing::AssertionFailure() << path_ << " has no screen \"" << name << "\"; XQ_UPDATE_GOLDEN=1 rewrites it";
  }
  const auto matches = [&](const PtySession& s) { return GoldenSection(name, s.Terminal()) == expected->second; };
  if (!matches(session)) {
    // A loaded machine may have paused the program between two parts of its answer.
    (void)session.WaitFor(matches, kLateBound);
    // The match may have been a passing state in the middle of output, so the screen must settle
    // again before it is rendered for the verdict. The result of the wait above is ignored because
    // the comparison below gives a fuller message.
    if (auto quiet = session.WaitForQuiet(kQuiet, kQuietBound); !quiet) return quiet;
  }
  const std::string actual = GoldenSection(name, session.Terminal());
  if (actual == expected->second) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the screen \"" << name << "\" differs from " << path_ << ":\n"
                                     << Differences(expected->second, actual) << session.Picture();
}

testing::AssertionResult GoldenFile::Finish() {
  if (Updating()) {
    std::filesystem::create_directories(path_.parent_path());
    // The old file is replaced only here, so an updating run that stops before Finish leaves it as
    // it was.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << "# Golden screens: " << description_ << ".\n"
        << "# Compared cell by cell by tests/e2e/golden_screen_test.cpp; XQ_UPDATE_GOLDEN=1 rewrites this file.\n"
        << recorded_;
    // A failed open also surfaces here, since the stream is then already in a failed state.
    if (!out.flush()) return testing::AssertionFailure() << "cannot write " << path_;
    return testing::AssertionSuccess();
  }
  if (missing_) return testing::AssertionFailure() << "no golden file " << path_ << "; XQ_UPDATE_GOLDEN=1 writes it";
  // Catches a run that skips a step although each screen it did check matched.
  for (const auto& [name, section] : expected_) {
    if (std::find(checked_.begin(), checked_.end(), name) == checked_.end()) {
      return testing::AssertionFailure() << "the screen \"" << name << "\" of " << path_ << " was never reached";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace xq::e2e
