// xq_bench: runs the real module on the demo data's screens in a pseudo-terminal of 80 x 25,
// again and again, and prints the median and range of what the user waits for and what it
// costs: the first screen, the CPU while it waits for a key and under a stream of mouse reports,
// the bytes, the latency and the system calls of the answers to keys and the mouse, and its
// peak memory. Beside it in the same run: the floor, a static program that only writes the
// module's first frame of that run (and answers each read with one write), and, where it has a
// counterpart and is installed, dialog; the table gives the module's ratio to each.
//
//   xq_bench [--runs N] [--idle-seconds S] [--scenario NAME] [--no-dialog] [--dump] [--module PATH]

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "figures.h"
#include "floor_bench.h"
#include "response.h"
#include "scenario.h"

namespace {

using xq::bench::BenchOptions;

constexpr const char* kUsage =
    "usage: xq_bench [--runs N] [--idle-seconds S] [--scenario NAME] [--no-dialog] [--dump] [--module PATH]\n"
    "  --runs N          runs of each program (default 20)\n"
    "  --idle-seconds S  how long each run waits for a key while its CPU time is taken (default 5)\n"
    "  --scenario NAME   measure this scenario only (default all)\n"
    "  --no-dialog       measure the module only\n"
    "  --dump            print the bytes of each answer of the first run\n"
    "  --module PATH     measure this build of xqset instead of the one beside the benchmark\n";

int PositiveNumber(std::string_view option, const char* text) {
  char* end = nullptr;
  const long value = text == nullptr ? 0 : std::strtol(text, &end, 10);
  if (text == nullptr || *end != '\0' || value < 1 || value > 10'000) {
    throw std::invalid_argument(std::string(option) + " needs a whole number from 1 to 10000");
  }
  return static_cast<int>(value);
}

BenchOptions ParseOptions(int argc, char** argv) {
  BenchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (option == "--runs") {
      options.runs = PositiveNumber(option, value);
      ++i;
    } else if (option == "--idle-seconds") {
      options.idle = std::chrono::seconds(PositiveNumber(option, value));
      ++i;
    } else if (option == "--scenario" && value != nullptr) {
      options.scenario = value;
      ++i;
    } else if (option == "--no-dialog") {
      options.withDialog = false;
    } else if (option == "--module" && value != nullptr) {
      options.module = value;
      ++i;
    } else if (option == "--dump") {
      options.dump = true;
    } else {
      throw std::invalid_argument("unknown option " + std::string(option));
    }
  }
  return options;
}

std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return "unknown CPU";
}

// On a terminal one line rewritten in place; into a file or a pipe, one line a run.
class Progress {
 public:
  Progress() : inPlace_(isatty(STDERR_FILENO) == 1) {}
  void Run(const std::string& scenario, int run, int runs) const {
    std::cerr << (inPlace_ ? "\r" : "") << scenario << ": run " << run << " of " << runs << (inPlace_ ? "" : "\n")
              << std::flush;
  }
  void Done() const {
    if (inPlace_) std::cerr << '\n';
  }

 private:
  bool inPlace_;
};

xq::bench::ScenarioSamples Measure(const xq::bench::Scenario& scenario, const xq::bench::FloorBench& floor,
                                   const BenchOptions& options, const Progress& progress) {
  xq::bench::ScenarioSamples samples;
  if (scenario.dialog) samples.dialog.emplace();
  // The programs take turns, so that what else the machine does falls on all alike.
  for (int run = 1; run <= options.runs; ++run) {
    progress.Run(scenario.name, run, options.runs);
    const bool dump = options.dump && run == 1;
    if (dump) std::cerr << "\n";
    const xq::bench::RunFigures module = scenario.module(options, dump);
    samples.module.Add(module);
    // A scenario that did not take the first screen has nothing for the floor to write.
    if (!module.firstFrame.empty()) samples.floor.Add(floor.RunOnce(module, dump));
    if (scenario.dialog) samples.dialog->Add(scenario.dialog(options, dump));
  }
  progress.Done();
  return samples;
}

void PrintMachine(std::ostream& out) {
  utsname system{};
  uname(&system);
  out << "machine: " << sysconf(_SC_NPROCESSORS_ONLN) << " CPUs, " << CpuModel() << ", " << system.sysname << ' '
      << system.release << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  BenchOptions options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::invalid_argument& bad) {
    std::cerr << "xq_bench: " << bad.what() << "\n" << kUsage;
    return 2;
  }

  try {
    std::vector<xq::bench::Scenario> scenarios = xq::bench::Scenarios(options);
    std::string names;
    for (const xq::bench::Scenario& scenario : scenarios) names += (names.empty() ? "" : ", ") + scenario.name;
    std::erase_if(scenarios, [&options](const xq::bench::Scenario& scenario) {
      return !options.scenario.empty() && scenario.name != options.scenario;
    });
    if (scenarios.empty()) throw std::invalid_argument("no scenario is named " + options.scenario + " (there are: " + names + ")");
    const xq::bench::FloorBench floor(XQ_FLOOR_PATH);
    const Progress progress;
    std::vector<xq::bench::ScenarioSamples> results;
    for (const xq::bench::Scenario& scenario : scenarios) results.push_back(Measure(scenario, floor, options, progress));
    PrintMachine(std::cout);
    for (size_t i = 0; i < scenarios.size(); ++i) {
      std::cout << "\n" << scenarios[i].name << "\n";
      xq::bench::PrintTable(std::cout, results[i]);
    }
  } catch (const std::exception& failure) {
    std::cerr << "\nxq_bench: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
