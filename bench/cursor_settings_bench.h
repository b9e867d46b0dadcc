#pragma once
// One run of the module on the demo data's cursor settings screen: its first screen, and the
// answer to the key that applies a new radius, up to the screen showing the new sample.

#include <filesystem>

#include "figures.h"
#include "module_run.h"
#include "response.h"

namespace xq::bench {

class CursorSettingsBench {
 public:
  // Takes the demo data from demoDir; its block asks for cursor settings.
  explicit CursorSettingsBench(const std::filesystem::path& demoDir);
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  DemoData demo_;
  int radius_ = 0;
  int gap_ = 0;
};

}  // namespace xq::bench
