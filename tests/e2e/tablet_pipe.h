#pragma once
// The pipe that feeds the pen tablet of a run of xqset_pipe_tablet (ModuleDir::Build::PipeTablet):
// the run inherits its read end, named in the run's environment, and the test writes the pen's
// events into the other.
//
//   TabletPipe pen;
//   session.Start({dir.Module()}, dir.WorkDir(), {pen.Variable()});
//   pen.Started();
//   pen.MoveTo(1000, 2000);
//   pen.Tap(BTN_TOUCH);

#include <string>
#include <vector>

#include "support/pipe_tablet.h"

namespace xq::e2e {

class TabletPipe {
 public:
  TabletPipe();
  ~TabletPipe();
  TabletPipe(const TabletPipe&) = delete;
  TabletPipe& operator=(const TabletPipe&) = delete;

  // For the run's environment.
  std::string Variable() const;
  // The run has its own read end now: the test's is closed, so that closing the write end is the
  // device unplugged.
  void Started();

  void Write(const std::vector<test::TabletEvent>& events) const;
  // The pen in proximity at the tablet's counts (x from the left, y from the bottom).
  void MoveTo(int x, int y) const;
  // A button down and up again, in two frames.
  void Tap(int button) const;
  void Unplug();

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace xq::e2e
