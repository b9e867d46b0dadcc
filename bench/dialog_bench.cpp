/*
 * Runs the installed dialog program in a pseudo-terminal and measures its menu and its message box
 * in the same figures as the module. Both runs give dialog an empty settings file in a scratch
 * directory, start the clock, and wait until the expected text stands on the screen. The menu run
 * then recognises a moved highlight by comparing how the cells of two items look, so it needs no
 * knowledge of dialog's colours. Idle cost is taken before any input is sent.
 */
#include "dialog_bench.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/scratch_dir.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

constexpr int kItems = 20;
// dialog's menu of 20 items with its frame and buttons needs 28 rows; on 25 it would scroll.
constexpr int kDialogRows = 28;
constexpr int kChosenItem = 5;
constexpr std::chrono::milliseconds kStartBound = 10s;

// The number is padded to two digits, which keeps every item text equally long and none the
// beginning of another: unpadded, "Item 1" would also match inside "Item 10". Text beyond 15
// characters would be cut off.
std::string Numbered(const char* prefix, int item) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%s%02d", prefix, item);
  return text.data();
}

std::string Tag(int item) { return Numbered("T", item); }
std::string ItemText(int item) { return Numbered("Item ", item); }

struct Place {
  int row = 0;
  int column = 0;
};

// Where the screen shows the text, matched cell by cell (the frame's glyphs are several bytes).
std::optional<Place> FindText(const PtySession& session, std::u32string_view text) {
  const int rows = session.Terminal().Rows();
  const int columns = session.Terminal().Columns();
  for (int row = 1; row <= rows; ++row) {
    // Rows and columns count from 1, and the last start tried is the one where the text still
    // fits: 7 characters on 80 columns start at 74 at the latest, since 74 + 7 - 1 = 80.
    for (int column = 1; column + static_cast<int>(text.size()) - 1 <= columns; ++column) {
      bool matches = true;
      for (size_t i = 0; i < text.size() && matches; ++i) {
        matches = session.Cell(row, column + static_cast<int>(i)).codePoint == text[i];
      }
      if (matches) return Place{row, column};
    }
  }
  return std::nullopt;
}

// Widens byte by byte, which is right for ASCII only; a multi-byte character would become several
// wrong code points.
std::u32string Wide(const std::string& ascii) { return std::u32string(ascii.begin(), ascii.end()); }

bool ShowsAllItems(const PtySession& session) {
  for (int item = 1; item <= kItems; ++item) {
    if (!FindText(session, Wide(ItemText(item)))) return false;
  }
  return true;
}

// How an item's text looks, highlighted or not.
e2e::CellInfo LookOf(const PtySession& session, const Place& place) {
  // The first cell stands for the whole item. Its character is blanked so that comparing two looks
  // compares only the rest of the cell, not the letters.
  e2e::CellInfo look = session.Cell(place.row, place.column);
  look.codePoint = U' ';
  return look;
}

Place RequireItem(const PtySession& session, int item) {
  const std::optional<Place> place = FindText(session, Wide(ItemText(item)));
  // The picture of the screen goes into the error, as a missing item is hard to explain without
  // it.
  if (!place) throw std::runtime_error("dialog does not show " + ItemText(item) + "\n" + session.Picture());
  return *place;
}

}  // namespace

std::optional<std::filesystem::path> FindDialog() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::istringstream directories(path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    // An empty PATH entry means the current directory to a shell; here it is passed over.
    if (directory.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(directory) / "dialog";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

RunFigures DialogBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  test::ScratchDir scratch;
  // No settings file of the user's changes what dialog draws.
  scratch.WriteFile("dialogrc", "");
  // The two zeros let dialog size the box itself; the number after them is how many items the menu
  // shows at once. The tag and text pairs must follow in this order.
  std::vector<std::string> argv = {program_.string(), "--menu", "Choose one", "0", "0", std::to_string(kItems)};
  for (int item = 1; item <= kItems; ++item) {
    argv.push_back(Tag(item));
    argv.push_back(ItemText(item));
  }
  PtySession session;
  // The size is set before the start, so that dialog finds all 28 rows when it lays out its menu.
  session.Resize(kDialogRows, e2e::kDefaultColumns);

  // The clock starts before the program does, so creating the process and loading it count towards
  // the first screen.
  const Clock::time_point start = Clock::now();
  session.Start(argv, scratch.Path(), {"DIALOGRC=" + (scratch / "dialogrc").string()});
  Require(session.WaitFor(ShowsAllItems, kStartBound, "all 20 items"), "first screen");
  SetFirstScreen(figures, session, start);
  if (dump) PrintFirstScreen("dialog", session, start);

  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));

  // The menu opens with item 1 highlighted, so items 1 and 2 supply a sample of each look. The
  // arrow is answered when the two have swapped looks; checking only one would accept a
  // half-finished redraw.
  const Place first = RequireItem(session, 1);
  const Place second = RequireItem(session, 2);
  const e2e::CellInfo highlighted = LookOf(session, first);
  const e2e::CellInfo plain = LookOf(session, second);
  const Response arrow = Answer(
      session, e2e::KeyBytes(e2e::NamedKey::Down),
      [&](const PtySession& s) { return LookOf(s, second) == highlighted && LookOf(s, first) == plain; },
      "arrow move");
  figures.Set(Figure::ArrowBytes, static_cast<double>(arrow.bytes));
  figures.Set(Figure::ArrowMs, arrow.lastByteMs);

  SetPeakMemory(figures, session);

  // dialog answers a press on an item by highlighting it; choosing it would take Enter or OK.
  const Place chosen = RequireItem(session, kChosenItem);
  // The arrow left the highlight on item 2, so that is the item that must turn plain here. Places
  // count from 1 and the mouse report from 0, hence the - 1 on both.
  const Response press = Answer(
      session, e2e::SgrMousePress(chosen.row - 1, chosen.column - 1, e2e::MouseButton::Left),
      [&](const PtySession& s) { return LookOf(s, chosen) == highlighted && LookOf(s, second) == plain; },
      "mouse press");
  figures.Set(Figure::MousePressBytes, static_cast<double>(press.bytes));
  figures.Set(Figure::MousePressMs, press.lastByteMs);

  if (dump) {
    PrintAnswer("dialog", "arrow move", arrow);
    PrintAnswer("dialog", "mouse press", press);
  }
  return figures;
}

RunFigures DialogMessageBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  test::ScratchDir scratch;
  scratch.WriteFile("dialogrc", "");
  PtySession session;
  const Clock::time_point start = Clock::now();
  session.Start({program_.string(), "--msgbox", "FILE  XQ.DBU  NOT FOUND    DOS Error # 53", "0", "0"},
                scratch.Path(), {"DIALOGRC=" + (scratch / "dialogrc").string()});
  // The button is drawn as well as the message before the screen counts as complete; sizes of 0
  // again leave the box to dialog.
  Require(session.WaitFor(
              [](const PtySession& s) { return FindText(s, U"XQ.DBU") && FindText(s, U"OK  >"); },
              kStartBound, "the message and its button"),
          "first screen");
  SetFirstScreen(figures, session, start);
  if (dump) PrintFirstScreen("dialog", session, start);

  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));
  SetPeakMemory(figures, session);

  // ENTER presses the OK button, which ends dialog with status 0; the time runs up to that end.
  session.Send("\r");
  const Response end = EndOfAnswer(session, 0, "ENTER");
  figures.Set(Figure::KeyToEndMs, end.lastByteMs);
  if (dump) PrintAnswer("dialog", "ENTER", end);
  return figures;
}

}  // namespace xq::bench
