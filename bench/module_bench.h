#pragma once
// One run of the module on the demo data's symbol information screen: its first screen, its
// cost while it waits, an arrow move, a mouse move, the mouse press that chooses, its memory.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "figures.h"
#include "response.h"

namespace xq::bench {

class ModuleBench {
 public:
  // Takes the demo data from demoDir and asks for symbol information in its block.
  explicit ModuleBench(const std::filesystem::path& demoDir);
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  bool ShowsSymbolInformation(const PtySession& session) const;

  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<std::string> symbolNames_;
  // The cell the sibling left the tablet at, 0-based.
  int tabletRow0_ = 0;
  int tabletColumn0_ = 0;
};

}  // namespace xq::bench
