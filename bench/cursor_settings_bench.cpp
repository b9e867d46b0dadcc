/*
 * Drives the module's cursor settings screen through one change of radius and measures what that
 * change costs in bytes, time and screen erasing. The constructor reads the starting radius from
 * the demo block, so a run can tell when the first sample is complete. A run then goes through the
 * prompts in order; the measured answer is the one to the Enter that applies the radius, and the
 * leaving key comes after it.
 */
#include "cursor_settings_bench.h"

#include <stdexcept>
#include <string>

#include "module_dir.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

// The INFO menu's choice in the demo block, 3, is cursor settings.
constexpr int kSampleRow = 10;
constexpr int kSampleColumn = 21;
constexpr int kRequestRow = 22;
constexpr int kFieldRow = 25;
constexpr int kNewRadius = 8;
// The erase-display sequence a full redraw starts with.
constexpr std::string_view kEraseDisplay = "\x1b[2J";

bool AtMenu(const PtySession& s) {
  return s.RowText(kRequestRow).find("Change?   1>Radius 2>Gap 3>Type 4>Color") != std::string::npos &&
         s.RowText(kFieldRow).find("0123456789C") != std::string::npos;
}

// The "+" sample's right arm reaches `radius` cells from the centre, and not one further.
bool ShowsRadius(const PtySession& s, int radius) {
  // For radius 8 this asks for a line glyph in column 29 and a blank in column 30 of the sample's
  // row.
  return s.Cell(kSampleRow, kSampleColumn + radius).codePoint == U'─' &&
         s.Cell(kSampleRow, kSampleColumn + radius + 1).codePoint == U' ';
}

}  // namespace

CursorSettingsBench::CursorSettingsBench(const std::filesystem::path& demoDir)
    : demo_(demoDir, kNotSymbolInformation) {
  radius_ = IntegerEntry(demo_.Block(), "cursorParams\\[1\\]").value_or(0);
  gap_ = IntegerEntry(demo_.Block(), "cursorParams\\[2\\]").value_or(0);
  // A sample already at radius 8 would satisfy the wait for the new one before the module had
  // answered. The gap may be at most 14, since 2 * 8 - 1 = 15 is refused. A missing type entry
  // reads as -1 and is refused as well.
  if (IntegerEntry(demo_.Block(), "cursorParams\\[3\\]").value_or(-1) != 0 || radius_ == kNewRadius ||
      gap_ >= 2 * kNewRadius - 1) {
    throw std::runtime_error("cursor settings: the demo block's cursor must be a \"+\" of another radius than " +
                             std::to_string(kNewRadius));
  }
}

RunFigures CursorSettingsBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  e2e::ModuleDir dir;
  demo_.LayOut(dir, options);
  PtySession session;
  const int radius = radius_;
  StartModule(session, dir, [radius](const PtySession& s) { return AtMenu(s) && ShowsRadius(s, radius); },
              "the cursor settings menu with its sample", figures, dump);

  Answer(session, "1", [](const PtySession& s) { return s.RowText(kFieldRow).find("1") != std::string::npos; },
         "radius chosen");
  Answer(session, "\r", [](const PtySession& s) { return s.RowText(kRequestRow).find("Select new radius") == 0; },
         "radius request");
  // The field is padded with a zero, so the typed 8 is awaited as 08.
  Answer(session, std::to_string(kNewRadius),
         [](const PtySession& s) { return s.RowText(kFieldRow).substr(21, 2) == "0" + std::to_string(kNewRadius); },
         "new radius typed");
  const Response applied = Answer(
      session, "\r", [](const PtySession& s) { return AtMenu(s) && ShowsRadius(s, kNewRadius); }, "new radius applied");
  figures.Set(Figure::NewRadiusBytes, static_cast<double>(applied.bytes));
  figures.Set(Figure::NewRadiusMs, applied.lastByteMs);
  // A flag, not a count: 0 without an erase sequence in the answer, 1 however many it holds.
  figures.Set(Figure::NewRadiusScreenClears, applied.written.find(kEraseDisplay) == std::string::npos ? 0 : 1);

  session.Send("C");
  EndOfAnswer(session, kExitNoInfoMenu, "leaving");
  if (dump) PrintAnswer("xqset", "new radius", applied);
  return figures;
}

}  // namespace xq::bench
