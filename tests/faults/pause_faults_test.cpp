// A pause of the real terminal ends at once when a terminating signal arrives, however long it
// was to last; the run then ends by the signal with the terminal given back.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

#include "fault_run.h"
#include "platform/cell_grid.h"
#include "platform/signals.h"
#include "platform/tty_terminal.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

void Mark(std::string_view text) { [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text.data(), text.size()); }

TEST(Pause, EndsAtOnceOnATerminatingSignal) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    PtySession session;
    session.StartFunction([] {
      TtyTerminal terminal;
      try {
        terminal.Show(CellGrid(), 1, 1, false);
        Mark("<resting>");
        terminal.Rest(std::chrono::hours(1));
        Mark("<rested>");
        return 0;
      } catch (const Terminated& terminated) {
        terminal.Close();
        RaiseDefault(terminated.signal);
      }
    });
    ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.Transcript().find("<resting>") != std::string::npos; },
                                5s, "the rest"));
    session.Kill(signal);
    EXPECT_EQ(session.WaitExit(5s), 128 + signal);
    EXPECT_EQ(session.Transcript().find("<rested>"), std::string::npos);
    EXPECT_TRUE(session.InputModesCooked());
  }
}

}  // namespace
}  // namespace xq::faults
