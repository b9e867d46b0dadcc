#pragma once
// One run of the module on tablet scaling's positioning guide: the offer as its first screen,
// "YES", then the guide's live reading: the bytes and the time from a mouse motion report to the
// new X value on the screen, the CPU while the mouse rests and under 200 reports a second, and
// the system calls per report.

#include <filesystem>

#include "figures.h"
#include "module_run.h"
#include "response.h"

namespace xq::bench {

class PositioningGuideBench {
 public:
  // Takes the demo data from demoDir; its block is made to ask for tablet scaling.
  explicit PositioningGuideBench(const std::filesystem::path& demoDir);
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  DemoData demo_;
};

}  // namespace xq::bench
