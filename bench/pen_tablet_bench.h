#pragma once
// One run of the module with a pen tablet fed through a pipe (the tests' build, whose tablet is
// that pipe) on tablet scaling's positioning guide: the bytes and the time from a pen motion
// written to the pipe to the new counts on the screen, and the CPU while the pen rests.

#include <filesystem>

#include "figures.h"
#include "module_run.h"
#include "response.h"

namespace xq::bench {

class PenTabletBench {
 public:
  // Takes the demo data from demoDir; its block is made to ask for tablet scaling.
  explicit PenTabletBench(const std::filesystem::path& demoDir);
  // Always the tests' build of xqset: options.module has no pipe tablet.
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  DemoData demo_;
};

}  // namespace xq::bench
