#pragma once
// What every scenario of the module shares: the demo data with the block asking for one
// function, laid out for a run, and the start of the module up to its first complete screen.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "figures.h"
#include "module_dir.h"
#include "response.h"

namespace xq::bench {

class DemoData {
 public:
  // Takes the files of demoDir, the block asking for the function with this code.
  DemoData(const std::filesystem::path& demoDir, int functionCode);
  // The demo block as it stands in demoDir.
  const std::string& Block() const { return block_; }
  // Writes the files into the run's working directory, and the build under test beside them.
  void LayOut(const e2e::ModuleDir& dir, const BenchOptions& options) const;

 private:
  std::string block_;
  std::vector<std::pair<std::string, std::string>> files_;
};

// The first integer entry `name` of a block.
std::optional<int> IntegerEntry(const std::string& block, const std::string& name);

// Starts the module and waits until `shown` holds: sets the first screen's time and keeps what
// the module had written by then for the floor.
void StartModule(PtySession& session, const e2e::ModuleDir& dir,
                 const std::function<bool(const PtySession&)>& shown, std::string_view screen,
                 RunFigures& figures, bool dump);

}  // namespace xq::bench
