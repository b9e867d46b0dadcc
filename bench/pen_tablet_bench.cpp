#include "pen_tablet_bench.h"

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
  const Response motion =
      Answer(session, [&pen] { pen.MoveTo(kMovedX, kRestY); }, ShowsCounts(kMovedX, kRestY), "pen motion");
  figures.Set(Figure::PenMotionBytes, static_cast<double>(motion.bytes));
  figures.Set(Figure::PenMotionMs, motion.lastByteMs);
  // The pen rests in reach of the tablet.
  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));

  // <CR> to the corners, <CR> again aborts the scaling.
  Answer(session, "\r", ShowsFirstCorner, "the first corner");
  session.Send("\r");
  EndOfAnswer(session, kExitNoInfoMenu, "leaving");
  if (dump) PrintAnswer("xqset", "pen motion", motion);
  return figures;
}

}  // namespace xq::bench
