#include "tablet_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace xq::e2e {

using test::TabletEvent;

TabletPipe::TabletPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  read_ = fds[0];
  write_ = fds[1];
  // Only the read end goes to the run.
  fcntl(read_, F_SETFD, 0);
}

TabletPipe::~TabletPipe() {
  Started();
  Unplug();
}

std::string TabletPipe::Variable() const { return "XQ_PIPE_TABLET=" + std::to_string(read_); }

void TabletPipe::Started() {
  if (read_ >= 0) close(read_);
  read_ = -1;
}

void TabletPipe::Write(const std::vector<TabletEvent>& events) const { test::WriteTabletEvents(write_, events); }

void TabletPipe::MoveTo(int x, int y) const {
  // The pen tablet's 254 units are 100 counts, the units of a count rounded up so that they read
  // as that count; its y counts up from its lower edge.
  const TabletDescription tablet = test::PenTablet();
  const auto units = [](int counts) { return (counts * 254 + 99) / 100; };
  Write({{EV_KEY, BTN_TOOL_PEN, 1},
         {EV_ABS, ABS_X, tablet.x.minimum + units(x)},
         {EV_ABS, ABS_Y, tablet.y.maximum - units(y)},
         {EV_SYN, SYN_REPORT, 0}});
}

void TabletPipe::Tap(int button) const {
  const uint16_t code = static_cast<uint16_t>(button);
  Write({{EV_KEY, code, 1}, {EV_SYN, SYN_REPORT, 0}});
  Write({{EV_KEY, code, 0}, {EV_SYN, SYN_REPORT, 0}});
}

void TabletPipe::Unplug() {
  if (write_ >= 0) close(write_);
  write_ = -1;
}

}  // namespace xq::e2e
