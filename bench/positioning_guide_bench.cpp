/*
 * Takes the module once from the offer to scale the tablet, through the guide, to an aborted
 * scaling, and turns the guide's answers to mouse reports into figures. Each step relies on the
 * cell where the one before left the mouse. It is placed at column 40 and measured moving to 41;
 * the stream then takes turns between 40 and 41 and ends on 41, so the counted reports start at 40
 * again with a new reading.
 */
#include "positioning_guide_bench.h"

#include <string>
#include <vector>

#include "guide_screen.h"
#include "module_dir.h"
#include "platform/terminal.h"
#include "system_calls.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

// Where the mouse rests and moves, 0-based.
constexpr int kMouseRow0 = 12;
constexpr int kMouseColumn0 = 40;
constexpr int kCountedReports = 10;

// The column comes before the row here, the reverse of SgrMouseMove. The guide shows tablet
// counts, so the cell is converted before it is compared.
bool ShowsReading(const PtySession& s, int column0, int row0) {
  return ShowsGuideReading(s, TabletXForCell(column0), TabletYForCell(row0));
}

}  // namespace

PositioningGuideBench::PositioningGuideBench(const std::filesystem::path& demoDir)
    : demo_(demoDir, kNotSymbolInformation, kTabletScaling) {}

RunFigures PositioningGuideBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  e2e::ModuleDir dir;
  demo_.LayOut(dir, options);

  PtySession session;
  StartModule(
      session, dir,
      ShowsScalingOffer, "the offer to scale the tablet", figures, dump);
  Answer(session, "y", ShowsGuide, "the guide");
  // The first report shows where the mouse is; the motion after it is what is measured.
  Answer(session, e2e::SgrMouseMove(kMouseRow0, kMouseColumn0),
         [](const PtySession& s) { return ShowsReading(s, kMouseColumn0, kMouseRow0); }, "mouse placed");
  // Only the column changes, so Y keeps its value and the new X alone ends the wait.
  const Response move =
      Answer(session, e2e::SgrMouseMove(kMouseRow0, kMouseColumn0 + 1),
             [](const PtySession& s) { return ShowsReading(s, kMouseColumn0 + 1, kMouseRow0); }, "guide motion");
  figures.Set(Figure::GuideMotionBytes, static_cast<double>(move.bytes));
  figures.Set(Figure::GuideMotionMs, move.lastByteMs);
  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));

  // The mouse back and forth between the two cells, each report a new reading.
  const MouseStream stream{
      {e2e::SgrMouseMove(kMouseRow0, kMouseColumn0), e2e::SgrMouseMove(kMouseRow0, kMouseColumn0 + 1)}, move.written};
  figures.Set(Figure::MouseStreamCpuPercent, CpuPercentUnderMouseStream(session, stream.reports));
  const auto showsColumn = [](int column0) {
    return [column0](const PtySession& s) { return ShowsReading(s, column0, kMouseRow0); };
  };
  // The stream sends without checking any answer. Its last report is number 599, an odd one and so
  // column 41; output still on its way would otherwise fall into the counted reports.
  Require(session.WaitFor(showsColumn(kMouseColumn0 + 1), 5s, "the last report's reading"), "the mouse stream");
  figures.mouseStream = stream;
  std::vector<Input> inputs;
  for (int report = 0; report < kCountedReports; ++report) {
    // Each report is paired with the reading it must bring: even ones go to column 40, odd ones to
    // 41.
    inputs.push_back({stream.reports[report % 2], showsColumn(kMouseColumn0 + report % 2)});
  }
  const CallsPerInput calls = SystemCallsPerInput(session, inputs, "counted reports");
  figures.Set(Figure::SystemCallsPerMouseReport, calls.perInput);

  // <CR> to the corners, <CR> again aborts the scaling.
  Answer(session, "\r", ShowsFirstCorner, "the first corner");
  session.Send("\r");
  // The Response is dropped: what counts here is that the program ends with the expected status,
  // as anything else throws.
  EndOfAnswer(session, kExitNoInfoMenu, "leaving");
  if (dump) {
    PrintAnswer("xqset", "guide motion", move);
    PrintCalls("xqset", "counted mouse reports", calls.byName);
  }
  return figures;
}

}  // namespace xq::bench
