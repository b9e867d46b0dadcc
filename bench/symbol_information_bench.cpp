#include "symbol_information_bench.h"

#include <optional>
#include <regex>
#include <stdexcept>

#include "module_dir.h"
#include "process_stats.h"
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
// Long enough for the module to have answered a move that was not measured.
constexpr std::chrono::milliseconds kSettle = 50ms;
constexpr std::chrono::milliseconds kSettleBound = 10s;

// The names as the screen shows them; names with escaped bytes are left out of the check.
std::vector<std::string> SymbolNames(const std::string& block) {
  const std::regex entry(R"re(^symbolNames\[[0-9]+\]\[0\] = "([^"\\]*)"\s*$)re", std::regex::multiline);
  std::vector<std::string> names;
  for (auto match = std::sregex_iterator(block.begin(), block.end(), entry); match != std::sregex_iterator();
       ++match) {
    if (!(*match)[1].str().empty()) names.push_back((*match)[1].str());
  }
  return names;
}

bool ShowsName(const std::string& row, const std::string& name) {
  for (size_t at = row.find(name); at != std::string::npos; at = row.find(name, at + 1)) {
    const char before = at == 0 ? ' ' : row[at - 1];
    const char after = at + name.size() < row.size() ? row[at + name.size()] : ' ';
    if ((before == ' ' || before == '[') && (after == ' ' || after == ']')) return true;
  }
  return false;
}

struct Mark {
  int row = 0;
  int column = 0;
  bool operator==(const Mark&) const = default;
};

// The opening bracket of the marked symbol.
std::optional<Mark> FindMark(const PtySession& session) {
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    for (int column = 1; column <= e2e::kDefaultColumns; ++column) {
      if (session.Cell(row, column).codePoint == U'[') return Mark{row, column};
    }
  }
  return std::nullopt;
}

Mark RequireMark(const PtySession& session, std::string_view step) {
  const std::optional<Mark> mark = FindMark(session);
  if (!mark) throw std::runtime_error(std::string(step) + ": no symbol is marked\n" + session.Picture());
  return *mark;
}

auto MarkAt(Mark wanted) {
  return [wanted](const PtySession& session) { return FindMark(session) == wanted; };
}

}  // namespace

SymbolInformationBench::SymbolInformationBench(const std::filesystem::path& demoDir)
    : demo_(demoDir, kSymbolInformation) {
  const std::string& block = demo_.Block();
  symbolNames_ = SymbolNames(block);
  const int tabletX = IntegerEntry(block, "tabletX").value_or(0);
  const int tabletY = IntegerEntry(block, "tabletY").value_or(0);
  tabletColumn0_ = tabletX / kDefaultTabletCountsPerCell;
  tabletRow0_ = kScreenRows - 1 - tabletY / kDefaultTabletCountsPerCell;
}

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

  const Mark first = RequireMark(session, "arrow move");
  const Response arrow =
      Answer(session, e2e::KeyBytes(e2e::NamedKey::Down), MarkAt({first.row + 1, first.column}), "arrow move");
  figures.Set(Figure::ArrowBytes, static_cast<double>(arrow.bytes));
  figures.Set(Figure::ArrowMs, arrow.lastByteMs);

  // The first report only tells where the mouse is; motion counts from there.
  session.MouseMove(tabletRow0_, tabletColumn0_);
  Require(session.WaitForQuiet(kSettle, kSettleBound), "mouse placed");
  const Mark placed = RequireMark(session, "mouse move");
  const Response move = Answer(session, e2e::SgrMouseMove(tabletRow0_ + 1, tabletColumn0_),
                               MarkAt({placed.row + 1, placed.column}), "mouse move");
  figures.Set(Figure::MouseMoveBytes, static_cast<double>(move.bytes));
  figures.Set(Figure::MouseMoveMs, move.lastByteMs);

  if (const std::optional<long long> peak = PeakMemoryKiB(session.Pid())) {
    figures.Set(Figure::PeakMemoryKiB, static_cast<double>(*peak));
  }

  // The press hands back: the terminal is given back (the alternate screen left) at once, and
  // the program ends once the block is saved.
  const size_t beforePress = session.BytesReceived();
  const auto terminalGivenBack = [beforePress](const PtySession& s) {
    return s.Transcript().find(kLeaveAlternateScreen, beforePress) != std::string::npos;
  };
  const Response press =
      Answer(session, e2e::SgrMousePress(tabletRow0_ + 1, tabletColumn0_, e2e::MouseButton::Left),
             terminalGivenBack, "mouse press", AnswerEnd::AtCondition);
  figures.Set(Figure::MousePressMs, press.lastByteMs);
  const Response handBack = EndOfAnswer(session, kExitNoMainProgram, "hand-back");
  figures.Set(Figure::MousePressBytes, static_cast<double>(handBack.bytes));
  figures.Set(Figure::HandBackMs, handBack.lastByteMs);

  if (dump) {
    PrintAnswer("xqset", "arrow move", arrow);
    PrintAnswer("xqset", "mouse move", move);
    PrintAnswer("xqset", "mouse press", handBack);
  }
  return figures;
}

}  // namespace xq::bench
