// Signals on the first screen of every function: the run ends by the signal with the terminal
// given back (modes, cursor, mouse reports, normal screen) and neither file touched.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <tuple>

#include "fault_run.h"
#include "support/scratch_dir.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

// Every signal whose default ends the process, sent from outside while the screen waits.
const int kEndingSignals[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGPIPE,  SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,   SIGSEGV,  SIGBUS,
                              SIGFPE,    SIGABRT, SIGILL,  SIGTRAP, SIGSYS,  SIGRTMIN, SIGRTMAX};

class EndingSignal : public testing::TestWithParam<std::tuple<FunctionScreen, int>> {
 protected:
  void SetUp() override {
    // A core file would be left in the working directory.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
  }
};

TEST_P(EndingSignal, GivesTheTerminalBackAndTouchesNoFile) {
  const auto& [function, signal] = GetParam();
  FaultRun run;
  ASSERT_TRUE(run.StartAt(function));
  run.session.Kill(signal);
  EXPECT_EQ(run.session.WaitExit(10s), 128 + signal);
  EXPECT_TRUE(run.TerminalGivenBack());
  EXPECT_TRUE(run.FilesUntouched());
}

std::string SignalName(int signal) {
  if (signal == SIGRTMIN) return "SIGRTMIN";
  if (signal == SIGRTMAX) return "SIGRTMAX";
  return std::string("SIG") + sigabbrev_np(signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         testing::Combine(testing::ValuesIn(FunctionScreens()), testing::ValuesIn(kEndingSignals)),
                         [](const testing::TestParamInfo<std::tuple<FunctionScreen, int>>& c) {
                           return std::string(std::get<0>(c.param).name) + "_" + SignalName(std::get<1>(c.param));
                         });

// The screen that the bytes alone draw on a blank terminal.
std::vector<std::string> DrawnBy(std::string_view bytes) {
  e2e::TerminalScreen screen(e2e::kDefaultRows, e2e::kDefaultColumns);
  screen.Feed(bytes);
  return Seen(screen);
}

class Suspended : public testing::TestWithParam<FunctionScreen> {};

// As a shell's foreground job: SIGTSTP gives the terminal back and stops; SIGCONT takes it again
// and draws the whole screen.
TEST_P(Suspended, GivesTheTerminalBackAndDrawsItAllAgainWhenContinued) {
  const test::ScratchDir pidDir;
  FaultRun run;
  run.launcher = {JOB_SHELL_PATH, (pidDir / "pid").string()};
  ASSERT_TRUE(run.StartAt(GetParam()));
  ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
  const std::vector<std::string> before = Seen(run.session);
  const pid_t job = std::stoi(pidDir.ReadFile("pid"));

  kill(job, SIGTSTP);
  ASSERT_TRUE(run.session.WaitFor([&](const PtySession&) { return ProcessState(job) == 'T'; }, 5s, "the job stopped"));
  ASSERT_TRUE(run.session.WaitForQuiet(50ms, 5s));
  EXPECT_TRUE(run.TerminalGivenBack());

  // A terminal's screen is cleared when the program takes it again: all of it must be drawn.
  const size_t continuedAt = run.session.BytesReceived();
  kill(job, SIGCONT);
  EXPECT_TRUE(run.session.WaitFor(
      [&](const PtySession& s) { return DrawnBy(std::string_view(s.Transcript()).substr(continuedAt)) == before; }, 5s,
      "the whole screen drawn again"));
  EXPECT_TRUE(run.session.WaitFor([](const PtySession& s) { return !s.InputModesCooked(); }, 5s, "raw modes"));
  EXPECT_NE(run.session.Transcript().find("\033[?1003h", continuedAt), std::string::npos) << "mouse reports on again";

  kill(job, SIGTERM);
  EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
  EXPECT_TRUE(run.TerminalGivenBack());
  EXPECT_TRUE(run.FilesUntouched());
}

// Where the process cannot stop (its process group is orphaned, as in a pane started without a
// shell, or in this harness), SIGTSTP changes nothing.
TEST_P(Suspended, CannotStopAnOrphanAndLeavesTheScreenAsItWas) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(GetParam()));
  ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
  const std::vector<std::string> before = Seen(run.session);
  const size_t written = run.session.BytesReceived();
  run.session.Kill(SIGTSTP);
  ASSERT_TRUE(run.session.WaitForQuiet(200ms, 5s));
  EXPECT_EQ(Seen(run.session), before);
  EXPECT_EQ(run.session.BytesReceived(), written);
  run.session.Kill(SIGCONT);
  ASSERT_TRUE(run.session.WaitForQuiet(200ms, 5s));
  EXPECT_EQ(Seen(run.session), before);
  run.session.Kill(SIGTERM);
  EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Signals, Suspended, testing::ValuesIn(FunctionScreens()),
                         [](const testing::TestParamInfo<FunctionScreen>& function) { return function.param.name; });

// The process has ended; it stays to be reaped.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The terminal stops reading, as a stalled remote session does: the module's frame fills the
// pseudo-terminal and its write cannot go on. A terminating signal still ends the run at once,
// the terminal's modes given back.
TEST(StalledTerminal, ATerminatingSignalEndsTheRunWithinASecond) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(SignalName(signal));
    FaultRun run;
    ASSERT_TRUE(run.StartAt(FunctionScreens()[0]));
    ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
    // The module's side of the terminal, opened beside it and written full.
    const std::string side = "/proc/" + std::to_string(run.session.Pid()) + "/fd/1";
    const int terminal = open(side.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    const std::string filler(4096, ' ');
    for (size_t size : {filler.size(), size_t{1}}) {
      while (write(terminal, filler.data(), size) > 0) {
      }
      ASSERT_EQ(errno, EAGAIN);
    }
    // A key whose frame cannot go out, read by the module once its terminal holds no input.
    run.session.Key(e2e::NamedKey::Down);
    ASSERT_TRUE(Eventually(
        [terminal] {
          int unread = -1;
          return ioctl(terminal, FIONREAD, &unread) == 0 && unread == 0;
        },
        5s));
    run.session.Kill(signal);
    const pid_t pid = run.session.Pid();
    EXPECT_TRUE(Eventually([pid] { return Ended(pid); }, 1s));
    close(terminal);
    EXPECT_EQ(run.session.WaitExit(10s), 128 + signal);
    EXPECT_TRUE(run.session.InputModesCooked());
    EXPECT_TRUE(run.FilesUntouched());
  }
}

}  // namespace
}  // namespace xq::faults
