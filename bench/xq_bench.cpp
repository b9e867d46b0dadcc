// xq_bench: runs the real module on the demo data's symbol information screen in a pseudo-terminal
// of 80 x 25, again and again, and prints the median and range of what the user waits for and
// what it costs: the first screen, the CPU while it waits for a key, the bytes and the latency of
// an arrow move, a mouse move and a mouse press, and its peak memory. When dialog is installed,
// its menu of 20 items is measured the same way in the same run, and the table gives the ratios.
//
//   xq_bench [--runs N] [--idle-seconds S] [--no-dialog] [--dump] [--module PATH]

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dialog_bench.h"
#include "figures.h"
#include "module_bench.h"
#include "response.h"

namespace {

using xq::bench::BenchOptions;

constexpr const char* kUsage =
    "usage: xq_bench [--runs N] [--idle-seconds S] [--no-dialog] [--dump] [--module PATH]\n"
    "  --runs N          runs of each program (default 20)\n"
    "  --idle-seconds S  how long each run waits for a key while its CPU time is taken (default 5)\n"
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
    const xq::bench::ModuleBench module(XQ_DEMO_DIR);
    std::optional<xq::bench::DialogBench> dialog;
    if (options.withDialog) {
      if (const auto program = xq::bench::FindDialog()) {
        dialog.emplace(*program);
      } else {
        std::cerr << "xq_bench: dialog is not installed (apt-get install dialog to compare); measuring xqset alone\n";
      }
    }
    xq::bench::Samples moduleSamples;
    std::optional<xq::bench::Samples> dialogSamples;
    if (dialog) dialogSamples.emplace();
    // The two take turns, so that what else the machine does falls on both alike.
    for (int run = 1; run <= options.runs; ++run) {
      std::cerr << "\rrun " << run << " of " << options.runs << std::flush;
      const bool dump = options.dump && run == 1;
      if (dump) std::cerr << "\n";
      moduleSamples.Add(module.RunOnce(options, dump));
      if (dialog) dialogSamples->Add(dialog->RunOnce(options, dump));
    }
    std::cerr << "\n";
    PrintMachine(std::cout);
    xq::bench::PrintTable(std::cout, moduleSamples, dialogSamples);
  } catch (const std::exception& failure) {
    std::cerr << "\nxq_bench: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
