#pragma once
// The figures one run of a program yields, the samples of many runs, and the table that puts
// the module beside the floor and dialog.

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace xq::bench {

// A new figure gets its row (label, decimals, targets) in figures.cpp.
enum class Figure {
  FirstScreenMs,
  FirstScreenCpuMs,
  IdleCpuPercent,
  ArrowBytes,
  ArrowMs,
  MouseMoveBytes,
  MouseMoveMs,
  MousePressBytes,
  MousePressMs,
  HandBackMs,
  PeakMemoryKiB,
  NewRadiusBytes,
  NewRadiusMs,
  NewRadiusScreenClears,
  StoreMs,
  SaveAndHandBackMs,
  GuideMotionBytes,
  GuideMotionMs,
  PenMotionBytes,
  PenMotionMs,
  SystemCallsPerKey,
  SystemCallsPerMouseReport,
  MouseStreamCpuPercent,
  KeyToEndMs,
};
inline constexpr size_t kFigureCount = 24;

// Mouse reports given to the module at a steady rate, taking turns, and what it wrote for one
// of them: the floor is given the same reports and writes that answer for each.
struct MouseStream {
  std::array<std::string, 2> reports;
  std::string answer;
};

// One run's figures; a program that has no such step leaves it empty.
class RunFigures {
 public:
  void Set(Figure figure, double value) { values_[Index(figure)] = value; }
  std::optional<double> Get(Figure figure) const { return values_[Index(figure)]; }

  // What the module had written when its first screen was complete: the floor writes it again.
  std::string firstFrame;
  // Only in a scenario that streams mouse reports.
  std::optional<MouseStream> mouseStream;

 private:
  static size_t Index(Figure figure) { return static_cast<size_t>(figure); }
  std::array<std::optional<double>, kFigureCount> values_{};
};

struct Summary {
  double median = 0;
  double min = 0;
  double max = 0;
};

// The figures of repeated runs of one program.
class Samples {
 public:
  void Add(const RunFigures& run);
  std::optional<Summary> Summarise(Figure figure) const;
  size_t Runs() const { return runs_; }

 private:
  std::array<std::vector<double>, kFigureCount> values_{};
  size_t runs_ = 0;
};

// The runs of one scenario: the module's, the floor's and, where it has a counterpart, dialog's.
struct ScenarioSamples {
  Samples module;
  Samples floor;
  std::optional<Samples> dialog;
};

// One row a figure the module yielded: its median with the range, the floor's, dialog's, the
// module's ratio to each, and the targets with the verdict.
void PrintTable(std::ostream& out, const ScenarioSamples& samples);

}  // namespace xq::bench
