#pragma once
// One run of dialog, measured as the module is: its menu of 20 items (its first screen, its cost
// while it waits, an arrow move, a mouse press that chooses an item, its memory), and its
// message box.

#include <filesystem>
#include <optional>
#include <string>

#include "figures.h"
#include "response.h"

namespace xq::bench {

// The dialog program on PATH, when it is installed.
std::optional<std::filesystem::path> FindDialog();

// dialog's menu of 20 items.
class DialogBench {
 public:
  explicit DialogBench(std::filesystem::path program) : program_(std::move(program)) {}
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  std::filesystem::path program_;
};

// dialog's message box with the module's error message, as the error screen's counterpart: its
// first screen, its cost while it waits, its memory, and ENTER up to its end.
class DialogMessageBench {
 public:
  explicit DialogMessageBench(std::filesystem::path program) : program_(std::move(program)) {}
  RunFigures RunOnce(const BenchOptions& options, bool dump) const;

 private:
  std::filesystem::path program_;
};

}  // namespace xq::bench
