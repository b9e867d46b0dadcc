#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace xq::bench {

namespace {

struct FigureRow {
  Figure figure;
  const char* label;
  int decimals;
  const char* target;
  // The module meets its target: against its own median, or against the ratio to dialog when
  // the target is a ratio (a negative limit).
  double limit;
};

constexpr double kRatioLimit = -1.0;

const std::array<FigureRow, kFigureCount> kRows = {{
    {Figure::FirstScreenMs, "first complete screen, ms", 2, "ratio <= 1.0", kRatioLimit},
    {Figure::IdleCpuPercent, "CPU while waiting, % of a core", 2, "<= 0.05", 0.05},
    {Figure::ArrowBytes, "bytes per arrow move", 0, "<= 60", 60},
    {Figure::ArrowMs, "arrow key -> screen, ms", 2, "<= 1", 1},
    {Figure::MouseMoveBytes, "bytes per mouse move", 0, "", 0},
    {Figure::MouseMoveMs, "mouse move -> screen, ms", 2, "", 0},
    {Figure::MousePressBytes, "bytes per mouse press", 0, "", 0},
    {Figure::MousePressMs, "mouse press -> screen, ms", 2, "<= 1", 1},
    {Figure::HandBackMs, "mouse press -> program ended, ms", 2, "", 0},
    {Figure::PeakMemoryKiB, "peak memory (VmHWM), KiB", 0, "", 0},
}};

std::string Number(double value, int decimals) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return text.data();
}

std::string Cell(const std::optional<Summary>& summary, int decimals) {
  if (!summary) return "-";
  return Number(summary->median, decimals) + " (" + Number(summary->min, decimals) + "-" +
         Number(summary->max, decimals) + ")";
}

std::optional<double> Ratio(const std::optional<Summary>& module, const std::optional<Summary>& dialog) {
  if (!module || !dialog || dialog->median <= 0) return std::nullopt;
  return module->median / dialog->median;
}

std::string Verdict(const FigureRow& row, const std::optional<Summary>& module, std::optional<double> ratio) {
  if (row.target[0] == '\0' || !module) return "";
  if (row.limit == kRatioLimit) {
    if (!ratio) return "";
    return *ratio <= 1.0 ? "met" : "MISSED";
  }
  return module->median <= row.limit ? "met" : "MISSED";
}

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

void Samples::Add(const RunFigures& run) {
  ++runs_;
  for (size_t i = 0; i < kFigureCount; ++i) {
    if (const std::optional<double> value = run.Get(static_cast<Figure>(i))) values_[i].push_back(*value);
  }
}

std::optional<Summary> Samples::Summarise(Figure figure) const {
  std::vector<double> sorted = values_[static_cast<size_t>(figure)];
  if (sorted.empty()) return std::nullopt;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  const double median = sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return Summary{median, sorted.front(), sorted.back()};
}

void PrintTable(std::ostream& out, const Samples& module, const std::optional<Samples>& dialog) {
  constexpr size_t kLabelWidth = 34;
  constexpr size_t kCellWidth = 24;
  constexpr size_t kRatioWidth = 7;
  constexpr size_t kTargetWidth = 14;
  out << Padded("median (min-max) of " + std::to_string(module.Runs()) + " runs", kLabelWidth)
      << Padded("xqset", kCellWidth) << Padded("dialog", kCellWidth) << Padded("ratio", kRatioWidth)
      << Padded("target", kTargetWidth) << '\n';
  for (const FigureRow& row : kRows) {
    const std::optional<Summary> ours = module.Summarise(row.figure);
    const std::optional<Summary> theirs = dialog ? dialog->Summarise(row.figure) : std::nullopt;
    const std::optional<double> ratio = Ratio(ours, theirs);
    out << Padded(row.label, kLabelWidth) << Padded(Cell(ours, row.decimals), kCellWidth)
        << Padded(Cell(theirs, row.decimals), kCellWidth)
        << Padded(ratio ? Number(*ratio, *ratio < 0.1 ? 3 : 2) : "-", kRatioWidth)
        << Padded(row.target, kTargetWidth) << Verdict(row, ours, ratio) << '\n';
  }
}

}  // namespace xq::bench
