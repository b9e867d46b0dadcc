/*
 * Runs the floor program on what the module wrote in its own run, so the module's run has to come
 * first and its figures are the input here. The first frame, and the answer to a mouse report if
 * there was a stream, go into scratch files whose paths are the program's arguments. Progress is
 * judged by the number of bytes received, not by what the screen shows.
 */
#include "floor_bench.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "system_calls.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kBound = 10s;
constexpr int kCountedReports = 10;

void MeasureMouseStream(PtySession& session, const MouseStream& stream, RunFigures& figures) {
  figures.Set(Figure::MouseStreamCpuPercent, CpuPercentUnderMouseStream(session, stream.reports));
  // Answers still arriving from the stream must be in before the byte count is taken as the base,
  // or they would pass for answers to the counted reports.
  Require(session.WaitForQuiet(50ms, kBound), "after the mouse stream");
  std::vector<Input> inputs;
  const size_t base = session.BytesReceived();
  for (int report = 0; report < kCountedReports; ++report) {
    // Each report waits for a running total: from a base of 5000 and answers of 40 bytes, the
    // first is answered at 5040 and the tenth at 5400.
    const size_t answered = base + static_cast<size_t>(report + 1) * stream.answer.size();
    inputs.push_back({stream.reports[report % 2],
                      [answered](const PtySession& s) { return s.BytesReceived() >= answered; }});
  }
  figures.Set(Figure::SystemCallsPerMouseReport, SystemCallsPerInput(session, inputs, "floor's reports").perInput);
}

}  // namespace

RunFigures FloorBench::RunOnce(const RunFigures& module, bool dump) const {
  RunFigures figures;
  test::ScratchDir scratch;
  scratch.WriteFile("frame", module.firstFrame);
  std::vector<std::string> argv = {program_.string(), (scratch / "frame").string()};
  if (module.mouseStream) {
    scratch.WriteFile("answer", module.mouseStream->answer);
    argv.push_back((scratch / "answer").string());
  }
  PtySession session;

  const Clock::time_point start = Clock::now();
  session.Start(argv, scratch.Path());
  const size_t size = module.firstFrame.size();
  Require(session.WaitFor([size](const PtySession& s) { return s.BytesReceived() >= size; }, kBound,
                          "the whole frame"),
          "first screen");
  SetFirstScreen(figures, session, start);
  if (dump) PrintFirstScreen("floor", session, start);

  SetPeakMemory(figures, session);

  if (module.mouseStream) MeasureMouseStream(session, *module.mouseStream, figures);

  // The floor ends at a "q" and returns a non-zero status if one of its writes failed; such a run
  // throws and yields no figures.
  session.Send("q");
  if (const int status = session.WaitExit(kBound); status != 0) {
    throw std::runtime_error("the floor ended with status " + std::to_string(status));
  }
  return figures;
}

}  // namespace xq::bench
