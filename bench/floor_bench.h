#pragma once
// One run of the floor: the first frame the module wrote, written again by a static program
// that does nothing else (bench/floor.cpp): its first screen and its memory. It waits in one
// blocking read, so its CPU while waiting is not worth the wait. When the module's run streamed
// mouse reports, the floor gets the same, answers each with the module's answer, and yields
// its CPU under them and its system calls per report.

#include <filesystem>

#include "figures.h"
#include "response.h"

namespace xq::bench {

class FloorBench {
 public:
  explicit FloorBench(std::filesystem::path program) : program_(std::move(program)) {}
  RunFigures RunOnce(const RunFigures& module, bool dump) const;

 private:
  std::filesystem::path program_;
};

}  // namespace xq::bench
