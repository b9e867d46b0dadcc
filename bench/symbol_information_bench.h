#pragma once
// One run of the module on the demo data's symbol information screen: its first screen, its
// cost while it waits, an arrow move, a mouse move, the mouse press that chooses, its memory.

#include <filesystem>
#include <string>
#include <vector>

#include "figures.h"
#include "module_run.h"
#include "response.h"

namespace xq::bench {

class SymbolInformationBench {
 public:
  // Takes the demo data from demoDir and asks for symbol information in its block.
  explicit SymbolInformationBench(const std::filesystem::path& demoDir);
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  bool ShowsSymbolInformation(const PtySession& session) const;

  DemoData demo_;
  std::vector<std::string> symbolNames_;
  // The cell the sibling left the tablet at, 0-based.
  ScreenCell tablet_;
};

}  // namespace xq::bench
