/*
 * Holds the steps that the scenarios share: preparing the demo data, starting the module up to its
 * first screen, and measuring how the mark moves in a list. DemoData reads the files once and
 * keeps them in memory with the block already changed, so LayOut can write the same bytes for
 * every run. StartModule comes next and must see the first screen before MeasureListMoves sends
 * any input. The measured figures go into the caller's RunFigures, while the answers themselves
 * are returned for printing.
 */
#include "module_run.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

#include "platform/terminal.h"
#include "system_calls.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

constexpr const char* kBlockName = "XQ.HND";
constexpr std::chrono::milliseconds kStartBound = 10s;
// Long enough for the module to have answered a move that was not measured.
constexpr std::chrono::milliseconds kSettle = 50ms;
constexpr std::chrono::milliseconds kSettleBound = 10s;
// An even number, so that moves down and up in turns end on the row where they began.
constexpr int kCountedMoves = 10;

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

DemoData::DemoData(const std::filesystem::path& demoDir, int functionCode, std::optional<int> infoMenuChoice)
    : block_(e2e::WithEntry(ReadWhole(demoDir / kBlockName), "functionCode", std::to_string(functionCode))) {
  // Changes the block a second time, and only if a choice was given; otherwise the entry keeps the
  // demo data's value.
  if (infoMenuChoice) block_ = e2e::WithEntry(block_, "drawingTable[0][2]", std::to_string(*infoMenuChoice));
  for (const auto& entry : std::filesystem::directory_iterator(demoDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    // The block file gets the changed text instead of what is on disk. Subdirectories were skipped
    // above.
    files_.emplace_back(name, name == kBlockName ? block_ : ReadWhole(entry));
  }
}

void DemoData::LeaveOut(std::string_view name) {
  // Compares the full name; a name that is not among the files changes nothing.
  std::erase_if(files_, [name](const auto& file) { return file.first == name; });
}

void DemoData::LayOut(const e2e::ModuleDir& dir, const BenchOptions& options) const {
  for (const auto& [name, bytes] : files_) dir.WriteWorkFile(name, bytes);
  // Without a module path in the options, the program in the directory stays as it is. With one,
  // overwriting has to be allowed, as the copy would otherwise throw on a file that exists.
  if (!options.module.empty()) {
    std::filesystem::copy_file(options.module, dir.Module(), std::filesystem::copy_options::overwrite_existing);
  }
}

std::optional<int> IntegerEntry(const std::string& block, const std::string& name) {
  // The name enters the pattern unescaped, so it must hold no characters special to a regex, such
  // as brackets. A line "tabletX = -12" gives -12; a number too large for int makes stoi throw.
  const std::regex entry("^" + name + " = (-?[0-9]+)", std::regex::multiline);
  std::smatch match;
  if (!std::regex_search(block, match, entry)) return std::nullopt;
  return std::stoi(match[1].str());
}

void StartModule(PtySession& session, const e2e::ModuleDir& dir,
                 const std::function<bool(const PtySession&)>& shown, std::string_view screen,
                 RunFigures& figures, bool dump, std::vector<std::string> envChanges) {
  // Started before the process is, so that its creation and loading belong to the first screen's
  // time.
  const Clock::time_point start = Clock::now();
  session.Start({dir.Module()}, dir.WorkDir(), std::move(envChanges));
  Require(session.WaitFor(shown, kStartBound, screen), "first screen");
  SetFirstScreen(figures, session, start);
  // Taken before any key is sent, so it holds the output of the first screen without answers to
  // input.
  figures.firstFrame = session.Transcript();
  if (dump) PrintFirstScreen("xqset", session, start);
}

ScreenCell TabletCellOf(const std::string& block) {
  const int tabletX = IntegerEntry(block, "tabletX").value_or(0);
  const int tabletY = IntegerEntry(block, "tabletY").value_or(0);
  // Tablet counts grow upwards and rows downwards, so y is turned round: 0 is the last row,
  // kScreenRows - 1, and each full cell of counts moves one row up. The division drops the
  // remainder, and a missing entry counts as 0.
  return {kScreenRows - 1 - tabletY / kDefaultTabletCountsPerCell, tabletX / kDefaultTabletCountsPerCell};
}

ListMoves MeasureListMoves(PtySession& session, const MarkFinder& findMark, ScreenCell tablet, std::string_view items,
                      RunFigures& figures) {
  const auto requireMark = [&](std::string_view step) {
    const std::optional<ScreenCell> mark = findMark(session);
    if (!mark) throw std::runtime_error(std::string(step) + ": no " + std::string(items) + " is marked\n" + session.Picture());
    return *mark;
  };
  const auto markAt = [&findMark](ScreenCell wanted) {
    // The predicate refers to the caller's findMark and must not outlive this call; the wanted
    // cell is copied.
    return [&findMark, wanted](const PtySession& s) { return findMark(s) == wanted; };
  };

  // The list needs room below the mark: from row r the arrow leads to r + 1, the measured mouse
  // move one row on, and the counted moves one row further and back.
  const ScreenCell first = requireMark("arrow move");
  const Response arrow =
      Answer(session, e2e::KeyBytes(e2e::NamedKey::Down), markAt({first.row + 1, first.column}), "arrow move");
  figures.Set(Figure::ArrowBytes, static_cast<double>(arrow.bytes));
  figures.Set(Figure::ArrowMs, arrow.lastByteMs);

  // The first report only tells where the mouse is; motion counts from there.
  session.MouseMove(tablet.row, tablet.column);
  Require(session.WaitForQuiet(kSettle, kSettleBound), "mouse placed");
  // Looked up again after the arrow and the placing report, so the wanted row starts from where
  // the mark really is.
  const ScreenCell placed = requireMark("mouse move");
  const Response move = Answer(session, e2e::SgrMouseMove(tablet.row + 1, tablet.column),
                               markAt({placed.row + 1, placed.column}), "mouse move");
  figures.Set(Figure::MouseMoveBytes, static_cast<double>(move.bytes));
  figures.Set(Figure::MouseMoveMs, move.lastByteMs);

  // Down and up in turns, each move answered before the next.
  const ScreenCell mark = requireMark("counted moves");
  std::vector<Input> keys;
  std::vector<Input> reports;
  for (int counted = 0; counted < kCountedMoves; ++counted) {
    // Move 0 goes down to mark.row + 1, move 1 back up to mark.row, and so on. The mouse stands at
    // tablet.row + 1 after the measured move, so its reports alternate between tablet.row + 2 and
    // tablet.row + 1.
    const int down = counted % 2 == 0 ? 1 : 0;
    const ScreenCell wanted{mark.row + down, mark.column};
    keys.push_back({std::string(e2e::KeyBytes(down == 1 ? e2e::NamedKey::Down : e2e::NamedKey::Up)), markAt(wanted)});
    reports.push_back({e2e::SgrMouseMove(tablet.row + 1 + down, tablet.column), markAt(wanted)});
  }
  const CallsPerInput keyCalls = SystemCallsPerInput(session, keys, "counted arrows");
  figures.Set(Figure::SystemCallsPerKey, keyCalls.perInput);
  // Uses the same wanted cells as the arrows, which works because the ten arrows have brought the
  // mark back to its starting row.
  const CallsPerInput mouseCalls = SystemCallsPerInput(session, reports, "counted mouse moves");
  figures.Set(Figure::SystemCallsPerMouseReport, mouseCalls.perInput);
  return {arrow, move, keyCalls.byName, mouseCalls.byName};
}

}  // namespace xq::bench
