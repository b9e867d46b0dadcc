#pragma once
// What every scenario of the module shares: the demo data with the block asking for one
// function, laid out for a run, and the start of the module up to its first complete screen.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures.h"
#include "module_dir.h"
#include "response.h"

namespace xq::bench {

// The function code of every scenario but symbol information: the INFO menu's choice decides.
inline constexpr int kNotSymbolInformation = 0;
// How a run that was left through the INFO menu ends: it has no sibling beside it to hand back to.
inline constexpr int kExitNoInfoMenu = 11;

class DemoData {
 public:
  // Takes the files of demoDir, the block asking for the function with this code and, when
  // given, the INFO menu's choice set to infoMenuChoice.
  DemoData(const std::filesystem::path& demoDir, int functionCode, std::optional<int> infoMenuChoice = std::nullopt);
  // The run gets no file of this name.
  void LeaveOut(std::string_view name);
  // The block as the run gets it.
  const std::string& Block() const { return block_; }
  // Writes the files into the run's working directory, and the build under test beside them.
  void LayOut(const e2e::ModuleDir& dir, const BenchOptions& options) const;

 private:
  std::string block_;
  std::vector<std::pair<std::string, std::string>> files_;
};

// The first integer entry `name` of a block.
std::optional<int> IntegerEntry(const std::string& block, const std::string& name);

// Starts the module (with envChanges, as PtySession::Start takes them) and waits until `shown`
// holds: sets the first screen's time and keeps what the module had written by then for the floor.
void StartModule(PtySession& session, const e2e::ModuleDir& dir,
                 const std::function<bool(const PtySession&)>& shown, std::string_view screen,
                 RunFigures& figures, bool dump, std::vector<std::string> envChanges = {});

// A cell of the screen: where a list's mark stands (1-based), or the tablet's cell (0-based).
struct ScreenCell {
  int row = 0;
  int column = 0;
  bool operator==(const ScreenCell&) const = default;
};

// The first cell in rows firstRow..lastRow, row by row, that `isMark` holds for.
template <typename IsMark>
std::optional<ScreenCell> FindCell(const PtySession& session, int firstRow, int lastRow, IsMark isMark) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= e2e::kDefaultColumns; ++column) {
      if (isMark(session.Cell(row, column))) return ScreenCell{row, column};
    }
  }
  return std::nullopt;
}

// The 0-based cell under the tablet position the block leaves (tabletX, tabletY).
ScreenCell TabletCellOf(const std::string& block);

// Where a list's mark stands, if anywhere.
using MarkFinder = std::function<std::optional<ScreenCell>(const PtySession&)>;

struct ListMoves {
  Response arrow;
  Response mouse;
  // The system calls of the counted keys and mouse reports, by name.
  std::string keyCalls;
  std::string mouseCalls;
};

// An arrow move down and a mouse move one row down on a list (the mouse first placed on
// `tablet`, where the block left the tablet): their bytes and times into figures; then arrows
// and mouse moves down and up again while the module's system calls are counted. `items` names
// the list's items for a failure's message.
ListMoves MeasureListMoves(PtySession& session, const MarkFinder& findMark, ScreenCell tablet, std::string_view items,
                      RunFigures& figures);

}  // namespace xq::bench
