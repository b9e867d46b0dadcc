#include "pen_tablet_bench.h"

#include <iostream>

#include "guide_screen.h"
#include "module_dir.h"
#include "tablet_pipe.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

// Where the pen rests, and where it moves to: a hundredth of an inch to the right.
constexpr int kRestX = 5000;
constexpr int kRestY = 3000;
constexpr int kMovedX = kRestX + 10;

std::function<bool(const PtySession&)> ShowsCounts(int x, int y) {
  return [x, y](const PtySession& s) { return ShowsGuideReading(s, x, y); };
}

}  // namespace

PenTabletBench::PenTabletBench(const std::filesystem::path& demoDir)
    : demo_(demoDir, kNotSymbolInformation, kTabletScaling) {}

RunFigures PenTabletBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  e2e::ModuleDir dir(e2e::ModuleDir::Build::PipeTablet);
  BenchOptions tests = options;
  tests.module.clear();
  demo_.LayOut(dir, tests);

  e2e::TabletPipe pen;
  PtySession session;
  StartModule(
      session, dir,
      ShowsScalingOffer, "the offer to scale the tablet", figures, dump, {pen.Variable()});
  pen.Started();
  Answer(session, "y", ShowsGuide, "the guide");
  pen.MoveTo(kRestX, kRestY);
  Require(session.WaitFor(ShowsCounts(kRestX, kRestY), 5s, "the pen's counts"), "pen placed");
  Require(session.WaitForQuiet(30ms, 5s), "pen placed");

  // From the write to the pipe to the last byte of the new counts.
  const size_t before = session.BytesReceived();
  const Clock::time_point written = Clock::now();
  pen.MoveTo(kMovedX, kRestY);
  Require(session.WaitFor(ShowsCounts(kMovedX, kRestY), 5s, "the pen's new counts"), "pen motion");
  Require(session.WaitForQuiet(30ms, 5s), "pen motion");
  const size_t bytes = session.BytesReceived() - before;
  const double motionMs = Milliseconds(session.LastByteTime() - written);
  figures.Set(Figure::PenMotionBytes, static_cast<double>(bytes));
  figures.Set(Figure::PenMotionMs, motionMs);
  // The pen rests in reach of the tablet.
  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));

  // <CR> to the corners, <CR> again aborts the scaling.
  Answer(session, "\r", ShowsFirstCorner, "the first corner");
  session.Send("\r");
  EndOfAnswer(session, kExitNoInfoMenu, "leaving");
  if (dump) {
    std::cout << "xqset, pen motion: " << bytes << " bytes, the last after " << motionMs << " ms\n  "
              << session.Transcript().substr(before, bytes) << "\n";
  }
  return figures;
}

}  // namespace xq::bench
