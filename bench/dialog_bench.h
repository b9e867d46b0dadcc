#pragma once
// One run of dialog's menu of 20 items, measured as the module is: its first screen, its cost
// while it waits, an arrow move, a mouse press that chooses an item, its memory.

#include <filesystem>
#include <optional>
#include <string>

#include "figures.h"
#include "response.h"

namespace xq::bench {

// The dialog program on PATH, when it is installed.
std::optional<std::filesystem::path> FindDialog();

class DialogBench {
 public:
  explicit DialogBench(std::filesystem::path program) : program_(std::move(program)) {}
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  std::filesystem::path program_;
};

}  // namespace xq::bench
