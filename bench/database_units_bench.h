#pragma once
// One run of the module on the demo data's DBU list (60 DBUs): its first screen, its cost while
// it waits, an arrow move and a mouse move of the mark, then a redefinition of DBU 45 stored and
// the way out, the file saved, up to the hand-back to the INFO menu.

#include <filesystem>
#include <string>

#include "figures.h"
#include "module_run.h"
#include "response.h"

namespace xq::bench {

class DatabaseUnitsBench {
 public:
  // Takes the demo data from demoDir; its block is made to ask for the database units.
  explicit DatabaseUnitsBench(const std::filesystem::path& demoDir);
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  DemoData demo_;
  // The cell the sibling left the tablet at, 0-based.
  ScreenCell tablet_;
};

}  // namespace xq::bench
