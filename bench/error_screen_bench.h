#pragma once
// One run of the module on the DBU list with no XQ.DBU beside the block: the error message as
// its first screen, its cost while it waits, its memory, and any key up to the program's end.

#include <filesystem>

#include "figures.h"
#include "module_run.h"
#include "response.h"

namespace xq::bench {

class ErrorScreenBench {
 public:
  // Takes the demo data from demoDir, all but its XQ.DBU; its block asks for the database units.
  explicit ErrorScreenBench(const std::filesystem::path& demoDir);
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  DemoData demo_;
};

}  // namespace xq::bench
