#pragma once
// A scenario: one screen of the module, measured run after run beside the floor (a program that
// only writes the module's first frame of the same run) and, where there is one, dialog's like.
//
// To add one: a class that runs the module once on its screen and returns the figures (see
// symbol_information_bench.h; module_run.h lays out the demo data and takes the first screen),
// any new figures with their rows in figures.h and figures.cpp, and an entry in Scenarios().

#include <functional>
#include <string>
#include <vector>

#include "figures.h"
#include "response.h"

namespace xq::bench {

using RunOnce = std::function<RunFigures(const BenchOptions& options, bool dump)>;

struct Scenario {
  // Named with --scenario, and the heading of its table.
  std::string name;
  // Must leave the first frame in the figures, for the floor.
  RunOnce module;
  // Empty when dialog has nothing like it (or is not installed).
  RunOnce dialog;
};

// Every scenario, dialog's side only when it is installed and wanted.
std::vector<Scenario> Scenarios(const BenchOptions& options);

}  // namespace xq::bench
