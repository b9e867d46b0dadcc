/*
 * Takes the module through one whole visit to the DBU list and collects the figures on the way.
 * The constructor prepares the demo data and the tablet cell once; RunOnce lays them out in a
 * fresh directory and starts a fresh session, so repeated runs share no files. Its steps build on
 * each other: each key is sent only after the screen has shown the answer to the one before.
 */
#include "database_units_bench.h"

#include <optional>
#include <stdexcept>

#include "module_dir.h"
#include "platform/terminal.h"
#include "system_calls.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

constexpr int kDatabaseUnits = 1;
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 22;
constexpr int kMarkBackground = 7;

// Title, last list row and bottom prompt must all be there, so a half-drawn list does not count as
// the first screen.
bool ShowsTheList(const PtySession& s) {
  return s.RowText(1).find("USER  DEFINABLE  DATABASE  UNITS") != std::string::npos &&
         s.RowText(kLastListRow).find("60  TR_M") != std::string::npos &&
         s.RowText(25).find("BUTTON #2 to return to INFO menu") != std::string::npos;
}

// The marked number's first cell: light grey behind it.
std::optional<ScreenCell> FindMark(const PtySession& session) {
  return FindCell(session, kFirstListRow, kLastListRow,
                  [](const e2e::CellInfo& cell) { return cell.background == kMarkBackground; });
}

// Row and text are captured by value, because the returned predicate is used after this call has
// ended.
auto RowShows(int row, std::string text) {
  return [row, text](const PtySession& s) { return s.RowText(row).find(text) != std::string::npos; };
}

}  // namespace

DatabaseUnitsBench::DatabaseUnitsBench(const std::filesystem::path& demoDir)
    : demo_(demoDir, kNotSymbolInformation, kDatabaseUnits) {
  tablet_ = TabletCellOf(demo_.Block());
}

RunFigures DatabaseUnitsBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  e2e::ModuleDir dir;
  demo_.LayOut(dir, options);
  PtySession session;
  StartModule(session, dir, ShowsTheList, "the DBU list", figures, dump);

  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));

  const ListMoves moves = MeasureListMoves(session, FindMark, tablet_, "DBU", figures);

  // DBU 45 from DBU 3: two columns right, two rows down; then "Redefine" and the fields.
  const std::string right(e2e::KeyBytes(e2e::NamedKey::Right));
  const std::string down(e2e::KeyBytes(e2e::NamedKey::Down));
  // The list fills rows 3 to 22, 20 DBUs a column, so two columns right add 40 and two rows down
  // add 2: 3 + 40 + 2 = 45.
  Answer(session, right + right + down + down + "x", RowShows(25, "BUTTON #2 for no change"), "DBU 45 picked");
  Answer(session, "R", RowShows(21, "NEW DEFINITIONS"), "editor");
  Answer(session, "MM\r", RowShows(12, "2)  Description:"), "name");
  Answer(session, "\x1b", RowShows(24, "to cancel new definitions"), "prompt");
  Answer(session, "4", RowShows(14, "4)  definition :"), "field 4");
  Answer(session, "1=1mm\r", RowShows(24, "to cancel new definitions"), "definition typed");
  const Response stored = Answer(session, "\r", RowShows(24, " Current DBU is # 45"), "stored");
  figures.Set(Figure::StoreMs, stored.lastByteMs);

  // Taken while the module still waits for a key; the next key ends it.
  SetPeakMemory(figures, session);

  session.Send(" ");
  const Response leave = EndOfAnswer(session, kExitNoInfoMenu, "saved and handed back");
  figures.Set(Figure::SaveAndHandBackMs, leave.lastByteMs);
  // The line ends on both sides make this match one complete line, so a longer name or definition
  // does not pass. A run whose file lacks the new DBU throws instead of yielding figures.
  if (dir.ReadWorkFile("XQ.DBU").find("\r\nMM,1=1mm\r\n") == std::string::npos) {
    throw std::runtime_error("saved and handed back: XQ.DBU does not hold the new DBU 45");
  }

  if (dump) {
    PrintAnswer("xqset", "arrow move", moves.arrow);
    PrintAnswer("xqset", "mouse move", moves.mouse);
    PrintCalls("xqset", "counted arrows", moves.keyCalls);
    PrintCalls("xqset", "counted mouse moves", moves.mouseCalls);
    PrintAnswer("xqset", "stored", stored);
  }
  return figures;
}

}  // namespace xq::bench
