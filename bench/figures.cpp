/*
 * Turns the figures of single runs into a text table with targets and verdicts. Samples gathers
 * one list of values per figure, run by run, and Summarise reduces a list to median, minimum and
 * maximum. PrintTable walks the fixed rows below, compares the module's medians with those of the
 * floor and dialog, and aligns the cells as plain text. A missing figure stays an empty optional
 * all the way and ends as "-" or as a comparison that is not judged.
 */
#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace xq::bench {

namespace {

// What the module must reach: its own median at most `value`, its ratio to the floor's or to
// dialog's median at most `toFloor` or `toDialog`. A ratio whose other side is missing is not
// judged.
struct Targets {
  std::optional<double> value;
  std::optional<double> toFloor;
  std::optional<double> toDialog;
};

struct FigureRow {
  Figure figure;
  const char* label;
  int decimals;
  Targets targets;
};

// The order here is the order of the printed table. Limits stand as own value, ratio to the floor,
// ratio to dialog: the first screen may take at most 1.3 times the floor's median and 0.6 times
// dialog's. Empty braces mean the figure is shown without a verdict.
const std::array<FigureRow, kFigureCount> kRows = {{
    {Figure::FirstScreenMs, "first complete screen, ms", 2, {std::nullopt, 1.3, 0.6}},
    {Figure::FirstScreenCpuMs, "  of it on the CPU, ms", 2, {}},
    {Figure::IdleCpuPercent, "CPU while waiting, % of a core", 2, {0.05, std::nullopt, std::nullopt}},
    {Figure::ArrowBytes, "bytes per arrow move", 0, {60, std::nullopt, std::nullopt}},
    {Figure::ArrowMs, "arrow key -> screen, ms", 2, {1, std::nullopt, std::nullopt}},
    {Figure::MouseMoveBytes, "bytes per mouse move", 0, {}},
    {Figure::MouseMoveMs, "mouse move -> screen, ms", 2, {}},
    {Figure::MousePressBytes, "bytes per mouse press", 0, {}},
    {Figure::MousePressMs, "mouse press -> screen, ms", 2, {1, std::nullopt, std::nullopt}},
    {Figure::HandBackMs, "mouse press -> program ended, ms", 2, {}},
    {Figure::PeakMemoryKiB, "peak memory (VmHWM), KiB", 0, {std::nullopt, std::nullopt, 1.0}},
    {Figure::NewRadiusBytes, "bytes for a new radius", 0, {}},
    {Figure::NewRadiusMs, "new radius key -> new sample, ms", 2, {1, std::nullopt, std::nullopt}},
    {Figure::NewRadiusScreenClears, "screen clears for a new radius", 0, {0, std::nullopt, std::nullopt}},
    {Figure::StoreMs, "ENTER storing a DBU -> list again, ms", 2, {}},
    {Figure::SaveAndHandBackMs, "leaving key -> file saved, ended, ms", 2, {}},
    {Figure::GuideMotionBytes, "bytes per mouse motion report", 0, {24, std::nullopt, std::nullopt}},
    {Figure::GuideMotionMs, "mouse motion -> new reading, ms", 2, {1, std::nullopt, std::nullopt}},
    {Figure::PenMotionBytes, "bytes per pen motion", 0, {}},
    {Figure::PenMotionMs, "pen motion into the pipe -> new reading, ms", 2, {1, std::nullopt, std::nullopt}},
    {Figure::SystemCallsPerKey, "system calls per key", 1, {3, std::nullopt, std::nullopt}},
    {Figure::SystemCallsPerMouseReport, "system calls per mouse report", 1, {3, std::nullopt, std::nullopt}},
    {Figure::MouseStreamCpuPercent, "CPU under 200 mouse reports/s, % of a core", 2, {}},
    {Figure::KeyToEndMs, "any key -> program ended, ms", 2, {}},
}};

std::string Number(double value, int decimals) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return text.data();
}

// Small ratios keep a third decimal, so that they do not all read 0.00.
std::string RatioText(std::optional<double> ratio) {
  if (!ratio) return "-";
  // A ratio of 0.046 reads 0.046 and not 0.05, while 0.25 keeps two decimals.
  return Number(*ratio, *ratio < 0.1 ? 3 : 2);
}

std::string Cell(const std::optional<Summary>& summary, int decimals) {
  if (!summary) return "-";
  // With two decimals this reads, for example, "1.25 (1.10-1.90)".
  return Number(summary->median, decimals) + " (" + Number(summary->min, decimals) + "-" +
         Number(summary->max, decimals) + ")";
}

std::optional<double> Ratio(const std::optional<Summary>& ours, const std::optional<Summary>& theirs) {
  // A median of zero gives no ratio, which avoids a division by zero and leaves the target
  // unjudged.
  if (!ours || !theirs || theirs->median <= 0) return std::nullopt;
  return ours->median / theirs->median;
}

std::string TargetText(const Targets& targets) {
  std::string text;
  // Limits that are set are joined by commas, so 1.3 and 0.6 become "/floor <= 1.3, /dialog <=
  // 0.6". The %g format drops trailing zeros: 60 stays "60".
  const auto add = [&text](const char* what, std::optional<double> limit) {
    if (!limit) return;
    if (!text.empty()) text += ", ";
    text += what;
    std::array<char, 32> number{};
    std::snprintf(number.data(), number.size(), "%g", *limit);
    text += std::string("<= ") + number.data();
  };
  add("", targets.value);
  add("/floor ", targets.toFloor);
  add("/dialog ", targets.toDialog);
  return text;
}

std::string Verdict(const Targets& targets, const std::optional<Summary>& ours, std::optional<double> toFloor,
                    std::optional<double> toDialog) {
  if (!ours) return "";
  // Kept apart from met, because a row where nothing could be compared must stay blank and not
  // read as met.
  bool judged = false;
  bool met = true;
  const auto judge = [&](std::optional<double> figure, std::optional<double> limit) {
    if (!figure || !limit) return;
    judged = true;
    // One limit exceeded is enough to miss, whatever the later ones say; a figure equal to its
    // limit still meets it.
    met = met && *figure <= *limit;
  };
  judge(ours->median, targets.value);
  judge(toFloor, targets.toFloor);
  judge(toDialog, targets.toDialog);
  if (!judged) return "";
  return met ? "met" : "MISSED";
}

}  // namespace

void Samples::Add(const RunFigures& run) {
  // Counts the run even if it lacks some figures, so a figure may have fewer samples than Runs()
  // tells. The cast below needs the enumerators of Figure to run from 0 to kFigureCount - 1
  // without gaps.
  ++runs_;
  for (size_t i = 0; i < kFigureCount; ++i) {
    if (const std::optional<double> value = run.Get(static_cast<Figure>(i))) values_[i].push_back(*value);
  }
}

std::optional<Summary> Samples::Summarise(Figure figure) const {
  // Sorts a copy, since this method is const and the samples stay in the order of the runs.
  std::vector<double> sorted = values_[static_cast<size_t>(figure)];
  if (sorted.empty()) return std::nullopt;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  // An even count takes the mean of the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3. The list is
  // not empty here, so an even count is at least 2 and middle - 1 exists.
  const double median = sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return Summary{median, sorted.front(), sorted.back()};
}

void PrintTable(std::ostream& out, const ScenarioSamples& samples) {
  using Line = std::vector<std::string>;
  // The heading's cell count sets the number of columns for the width pass, so every line added
  // below needs the same eight cells, in this order. The verdict's column has an empty heading.
  std::vector<Line> lines = {{"median (min-max) of " + std::to_string(samples.module.Runs()) + " runs", "xqset",
                              "floor", "dialog", "/floor", "/dialog", "target", ""}};
  for (const FigureRow& row : kRows) {
    const std::optional<Summary> ours = samples.module.Summarise(row.figure);
    // The module decides which rows appear; a figure that only the floor or dialog has is left
    // out.
    if (!ours) continue;
    const std::optional<Summary> floor = samples.floor.Summarise(row.figure);
    const std::optional<Summary> dialog = samples.dialog ? samples.dialog->Summarise(row.figure) : std::nullopt;
    const std::optional<double> toFloor = Ratio(ours, floor);
    const std::optional<double> toDialog = Ratio(ours, dialog);
    lines.push_back({row.label, Cell(ours, row.decimals), Cell(floor, row.decimals), Cell(dialog, row.decimals),
                     RatioText(toFloor), RatioText(toDialog), TargetText(row.targets),
                     Verdict(row.targets, ours, toFloor, toDialog)});
  }
  // A scenario that dialog has nothing like shows no columns of it.
  if (!samples.dialog) {
    constexpr size_t kDialogColumn = 3;
    constexpr size_t kToDialogColumn = 5;
    for (Line& line : lines) {
      // The right-hand column goes first: erasing column 3 before it would shift the ratio from 5
      // to 4, and the wrong cell would be removed.
      line.erase(line.begin() + kToDialogColumn);
      line.erase(line.begin() + kDialogColumn);
    }
  }
  // Each column as wide as its widest cell, two blanks apart.
  std::vector<size_t> widths(lines.front().size(), 0);
  for (const Line& line : lines) {
    for (size_t column = 0; column < line.size(); ++column) widths[column] = std::max(widths[column], line[column].size());
  }
  for (const Line& line : lines) {
    std::string text;
    for (size_t column = 0; column < line.size(); ++column) {
      text += line[column];
      // Fills up to the column's width plus two: in a column 6 wide, a cell of 4 characters gets 4
      // blanks. The last cell needs no filling.
      if (column + 1 < line.size()) text.append(widths[column] + 2 - line[column].size(), ' ');
    }
    // Empty targets and verdicts leave filling behind at the end of the line, which is cut here.
    // For a line of nothing but blanks npos + 1 wraps to 0, and the whole line is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << '\n';
  }
}

}  // namespace xq::bench
