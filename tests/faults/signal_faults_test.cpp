// Signals on the first screen of every function: the run ends by the signal with the terminal
// given back (modes, cursor, mouse reports, normal screen) and neither file touched.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <string>
#include <tuple>

#include "fault_run.h"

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

}  // namespace
}  // namespace xq::faults
