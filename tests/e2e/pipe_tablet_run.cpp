// The tablet of xqset as the pseudo-terminal tests build it (xqset_pipe_tablet): the pen tablet
// of the test support, fed through the pipe whose read end XQ_PIPE_TABLET names (a descriptor the
// test left open for the run), its grabs written to the file XQ_PIPE_TABLET_GRABS names, "take"
// or "release" a line. Without XQ_PIPE_TABLET the mouse stands in.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/run_tablet.h"
#include "support/pipe_tablet.h"

namespace xq {

namespace {
// The device's side outlives the device, which lives until the run ends.
test::PipeTabletSide g_side;
}  // namespace

TabletChoice ChooseRunTablet(const HandoverBlock& block) {
  const char* fd = std::getenv("XQ_PIPE_TABLET");
  if (fd == nullptr) return {};
  g_side.description = test::PenTablet();
  if (const char* grabs = std::getenv("XQ_PIPE_TABLET_GRABS")) {
    const std::string path = grabs;
    g_side.onGrab = [path](bool take) { std::ofstream(path, std::ios::app) << (take ? "take\n" : "release\n"); };
  }
  return {std::make_unique<TabletDevice>(std::string("pipe ") + fd,
                                         std::make_unique<test::PipeTabletLink>(std::atoi(fd), g_side),
                                         RunTabletCountsPerInch(block)),
          {}};
}

}  // namespace xq
