/*
 * Measures one run of the symbol information screen, from its first complete display to the exit
 * after a mouse press. The constructor takes the expected names and the tablet's cell from the
 * same block the run gets, so the screen check and the mouse positions match the data. The order
 * in RunOnce matters: idling comes before any input, peak memory is read while the program lives,
 * and the press comes last because it ends the program.
 */
#include "symbol_information_bench.h"

#include <optional>
#include <regex>
#include <stdexcept>

#include "module_dir.h"
#include "system_calls.h"
#include "platform/terminal.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

constexpr int kSymbolInformation = 13;
// The module ends here: it has no sibling beside it to hand back to.
constexpr int kExitNoMainProgram = 10;
// How xterm-256color's terminfo leaves the alternate screen.
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
constexpr int kTitleRow = 1;
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 22;
constexpr int kActiveSymbolRow = 24;
constexpr int kButtonsRow = 25;

// The names as the screen shows them; names with escaped bytes are left out of the check.
std::vector<std::string> SymbolNames(const std::string& block) {
  // Matches lines such as symbolNames[4][0] = "ARROW" and captures the text between the quotes.
  // The group admits neither quotes nor backslashes, so an entry with an escape does not match at
  // all.
  const std::regex entry(R"re(^symbolNames\[[0-9]+\]\[0\] = "([^"\\]*)"\s*$)re", std::regex::multiline);
  std::vector<std::string> names;
  for (auto match = std::sregex_iterator(block.begin(), block.end(), entry); match != std::sregex_iterator();
       ++match) {
    if (!(*match)[1].str().empty()) names.push_back((*match)[1].str());
  }
  return names;
}

// Finds the name as a whole entry, with a blank, a bracket or the row's edge on both sides. For
// BOX in "BOXES  [BOX]" the hit at 0 fails on the E after it, and the search goes on to the hit at
// 8, which passes.
bool ShowsName(const std::string& row, const std::string& name) {
  for (size_t at = row.find(name); at != std::string::npos; at = row.find(name, at + 1)) {
    const char before = at == 0 ? ' ' : row[at - 1];
    const char after = at + name.size() < row.size() ? row[at + name.size()] : ' ';
    if ((before == ' ' || before == '[') && (after == ' ' || after == ']')) return true;
  }
  return false;
}

// The opening bracket of the marked symbol.
std::optional<ScreenCell> FindMark(const PtySession& session) {
  // Takes the first bracket in the list's rows, so nothing ahead of the mark there may show one.
  return FindCell(session, kFirstListRow, kLastListRow, [](const e2e::CellInfo& cell) { return cell.codePoint == U'['; });
}

}  // namespace

SymbolInformationBench::SymbolInformationBench(const std::filesystem::path& demoDir)
    : demo_(demoDir, kSymbolInformation) {
  const std::string& block = demo_.Block();
  symbolNames_ = SymbolNames(block);
  tablet_ = TabletCellOf(block);
}

// StartModule waits on this, so a frame still being drawn must fail: the three fixed texts and
// every expected name have to be there. The names may stand in any row of the list.
bool SymbolInformationBench::ShowsSymbolInformation(const PtySession& session) const {
  if (session.RowText(kTitleRow).find("SYMBOL  INFORMATION") == std::string::npos) return false;
  if (session.RowText(kActiveSymbolRow).find("Active symbol is") == std::string::npos) return false;
  if (session.RowText(kButtonsRow).find("BUTTON #2 to return") == std::string::npos) return false;
  std::vector<std::string> rows;
  for (int row = kFirstListRow; row <= kLastListRow; ++row) rows.push_back(session.RowText(row));
  for (const std::string& name : symbolNames_) {
    bool shown = false;
    for (const std::string& row : rows) shown = shown || ShowsName(row, name);
    if (!shown) return false;
  }
  return true;
}

RunFigures SymbolInformationBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  e2e::ModuleDir dir;
  demo_.LayOut(dir, options);
  PtySession session;
  StartModule(session, dir, [this](const PtySession& s) { return ShowsSymbolInformation(s); },
              "the symbol information screen", figures, dump);

  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));

  const ListMoves moves = MeasureListMoves(session, FindMark, tablet_, "symbol", figures);

  SetPeakMemory(figures, session);

  // The press hands back: the terminal is given back (the alternate screen left) at once, and
  // the program ends once the block is saved.
  const size_t beforePress = session.BytesReceived();
  const auto terminalGivenBack = [beforePress](const PtySession& s) {
    return s.Transcript().find(kLeaveAlternateScreen, beforePress) != std::string::npos;
  };
  const Response press =
      Answer(session, e2e::SgrMousePress(tablet_.row + 1, tablet_.column, e2e::MouseButton::Left),
             terminalGivenBack, "mouse press", AnswerEnd::AtCondition);
  figures.Set(Figure::MousePressMs, press.lastByteMs);
  // No input was sent since the press, so this response reaches back to it: its bytes include
  // those already in `press`, and its time runs from the press to the program's last byte.
  const Response handBack = EndOfAnswer(session, kExitNoMainProgram, "hand-back");
  figures.Set(Figure::MousePressBytes, static_cast<double>(handBack.bytes));
  figures.Set(Figure::HandBackMs, handBack.lastByteMs);

  if (dump) {
    PrintAnswer("xqset", "arrow move", moves.arrow);
    PrintAnswer("xqset", "mouse move", moves.mouse);
    PrintCalls("xqset", "counted arrows", moves.keyCalls);
    PrintCalls("xqset", "counted mouse moves", moves.mouseCalls);
    PrintAnswer("xqset", "mouse press", handBack);
  }
  return figures;
}

}  // namespace xq::bench
