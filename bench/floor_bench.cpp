/*
 * Replays a captured first frame through the floor program and records its start time and peak
 * memory as the baseline for the module's.
 */
#include "floor_bench.h"

#include <stdexcept>
#include <string>

#include "process_stats.h"
#include "support/scratch_dir.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kBound = 10s;

}  // namespace

RunFigures FloorBench::RunOnce(std::string_view frame, bool dump) const {
  RunFigures figures;
  test::ScratchDir scratch;
  scratch.WriteFile("frame", frame);
  PtySession session;

  const Clock::time_point start = Clock::now();
  session.Start({program_.string(), (scratch / "frame").string()}, scratch.Path());
  const size_t size = frame.size();
  // Completeness is judged by byte count, not by screen content. That works because the floor
  // switches to raw mode before writing, so the terminal adds no carriage returns.
  Require(session.WaitFor([size](const PtySession& s) { return s.BytesReceived() >= size; }, kBound,
                          "the whole frame"),
          "first screen");
  SetFirstScreen(figures, session, start);
  if (dump) PrintFirstScreen("floor", session, start);

  if (const std::optional<long long> peak = PeakMemoryKiB(session.Pid())) {
    figures.Set(Figure::PeakMemoryKiB, static_cast<double>(*peak));
  }

  // The floor blocks in a read until a key comes, so its memory has to be read before this.
  session.Send("q");
  if (const int status = session.WaitExit(kBound); status != 0) {
    throw std::runtime_error("the floor ended with status " + std::to_string(status));
  }
  return figures;
}

}  // namespace xq::bench
