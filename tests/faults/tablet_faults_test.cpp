// A chosen tablet that cannot serve (missing, refused, no input device, none found, unplugged
// during the run) ends nothing and burns no CPU: the mouse goes on standing in and the user is
// told why on leaving. And the tablet is the module's only while it runs: let go for a stop, a
// signal's end and before a sibling starts, taken again after the stop.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fault_run.h"
#include "support/scratch_dir.h"
#include "tablet_pipe.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

const FunctionScreen& TabletScalingOffer() { return FunctionScreens()[2]; }

// Waiting for the user costs nothing: at most a tick in half a second that nothing happens in.
testing::AssertionResult RestsWithoutCpu(PtySession& session) {
  if (testing::AssertionResult quiet = session.WaitForQuiet(50ms, 5s); !quiet) return quiet;
  const std::optional<long long> before = CpuTicks(session.Pid());
  if (testing::AssertionResult quiet = session.WaitForQuiet(500ms, 5s); !quiet) return quiet;
  const std::optional<long long> after = CpuTicks(session.Pid());
  if (!before || !after) return testing::AssertionFailure() << "cannot read the module's CPU time";
  const long long used = *after - *before;
  if (used > 1) return testing::AssertionFailure() << used << " ticks of CPU used while waiting";
  return testing::AssertionSuccess();
}

// The mouse stands in: its right button declines the scaling, and the run hands back as ever.
testing::AssertionResult DeclinedWithTheMouse(FaultRun& run) {
  run.session.MouseClick(24, 50, e2e::MouseButton::Right);
  const int status = run.session.WaitExit(10s);
  if (status != 11) return testing::AssertionFailure() << "exit status " << status;
  return run.TerminalGivenBack();
}

struct ChosenTablet {
  const char* name;  // part of the test's name
  // XQ_TABLET's value, the working directory given ("{work}" in it stands for it).
  std::string setting;
  // What the user is told on leaving.
  std::string told;
};
void PrintTo(const ChosenTablet& tablet, std::ostream* out) { *out << tablet.name; }

const std::string kStoodIn = "; the mouse stood in for the tablet";

const ChosenTablet kChosenTablets[] = {
    {"Missing", "{work}/event9", "xqset: XQ_TABLET={work}/event9: there is no such device" + kStoodIn},
    {"Refused", "{work}/event0",
     "xqset: XQ_TABLET={work}/event0: permission refused: the members of the group \"input\" may read the input "
     "devices (sudo adduser $USER input, then log in again)" + kStoodIn},
    {"NotAnInputDevice", "/dev/null", "xqset: XQ_TABLET=/dev/null is not an input device" + kStoodIn},
    {"NoneFoundByAuto", "auto",
     "xqset: XQ_TABLET=auto: no tablet among the input devices (/dev/input/event*)" + kStoodIn},
};

std::string Filled(std::string text, const std::filesystem::path& work) {
  for (size_t at = text.find("{work}"); at != std::string::npos; at = text.find("{work}")) {
    text.replace(at, 6, work.string());
  }
  return text;
}

class UnservingTablet : public testing::TestWithParam<ChosenTablet> {};

TEST_P(UnservingTablet, LeavesTheMouseStandingInAndIsToldOnLeaving) {
  const ChosenTablet& tablet = GetParam();
  if (tablet.setting == "auto" && std::filesystem::exists("/dev/input")) {
    GTEST_SKIP() << "this machine has input devices: which tablet auto finds is its own";
  }
  FaultRun run(WithEntry(WithEntry(DemoFile("XQ.HND"), "functionCode", "0"), "drawingTable[0][2]", "2"));
  run.dir.WriteBlock(run.block);
  // Unreadable even to its owner; the run is its owner's, since root may read anything.
  run.dir.WriteWorkFile("event0", "");
  std::vector<std::string> argv = run.dir.RunAsOwnerOfTheFiles();
  ASSERT_EQ(chmod((run.dir.WorkDir() / "event0").c_str(), 0), 0);
  argv.push_back(run.dir.Module());
  run.session.Start(argv, run.dir.WorkDir(), {"XQ_TABLET=" + Filled(tablet.setting, run.dir.WorkDir())});
  ASSERT_TRUE(run.session.WaitForText(TabletScalingOffer().row, TabletScalingOffer().text, 10s));
  EXPECT_TRUE(RestsWithoutCpu(run.session));
  EXPECT_TRUE(DeclinedWithTheMouse(run));
  EXPECT_NE(run.session.Transcript().find(Filled(tablet.told, run.dir.WorkDir()) + "\r\n"), std::string::npos)
      << run.session.Transcript().substr(run.session.Transcript().rfind("\033[?1049l"));
}

INSTANTIATE_TEST_SUITE_P(Tablet, UnservingTablet, testing::ValuesIn(kChosenTablets),
                         [](const testing::TestParamInfo<ChosenTablet>& c) { return c.param.name; });

// For what shows in no output (a grab, a stop): the session's waits wake on output only.
testing::AssertionResult Eventually(PtySession& session, const std::function<bool()>& holds, std::string_view what) {
  for (const auto deadline = e2e::Clock::now() + 5s; e2e::Clock::now() < deadline;) {
    if (session.WaitFor([&](const PtySession&) { return holds(); }, 10ms)) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "waited 5 s for " << what << "\n" << session.Picture();
}

// The pipe tablet's run, its grabs written to a file of the test's.
struct PipeTabletRun {
  PipeTabletRun() : run(DemoFile("XQ.HND"), DemoFile("XQ.DBU"), ModuleDir::Build::PipeTablet) {}
  testing::AssertionResult Start() {
    testing::AssertionResult started =
        run.StartAt(TabletScalingOffer(), {pipeVariable, "XQ_PIPE_TABLET_GRABS=" + Grabs()});
    pen.Started();
    return started;
  }
  std::string Grabs() const { return (grabs / "grabs").string(); }
  std::string GrabsSoFar() const { return grabs.Exists("grabs") ? grabs.ReadFile("grabs") : std::string(); }
  testing::AssertionResult GrabsAre(const std::string& expected) {
    return Eventually(run.session, [&] { return GrabsSoFar() == expected; }, "the grabs: " + expected);
  }

  test::ScratchDir grabs;
  FaultRun run;
  e2e::TabletPipe pen;
  const std::string pipeVariable = pen.Variable();
};

TEST(UnpluggedTablet, LeavesTheMouseStandingInAndIsToldOnLeaving) {
  PipeTabletRun tablet;
  ASSERT_TRUE(tablet.Start());
  tablet.pen.MoveTo(1000, 1000);
  ASSERT_TRUE(tablet.run.session.WaitForQuiet(100ms, 5s));
  tablet.pen.Unplug();
  // A descriptor that hung up would wake every wait at once, were it not closed.
  EXPECT_TRUE(RestsWithoutCpu(tablet.run.session));
  EXPECT_TRUE(DeclinedWithTheMouse(tablet.run));
  const std::string told = "xqset: the tablet pipe " + tablet.pipeVariable.substr(tablet.pipeVariable.find('=') + 1) +
                           " (\"pipe pen tablet\") went away during the run (No such device); the mouse stood in "
                           "for it from then on\r\n";
  EXPECT_NE(tablet.run.session.Transcript().find(told), std::string::npos) << tablet.run.session.Transcript();
  EXPECT_EQ(tablet.GrabsSoFar(), "take\n");  // nothing to let go once it is gone
}

// As a shell's job: the stop lets the tablet go and fg takes it again; before the sibling starts
// it is let go once more (the sibling finds it so).
TEST(TabletGrab, LetGoForAStopTakenAgainAfterAndLetGoBeforeTheSiblingStarts) {
  const test::ScratchDir pidDir;
  PipeTabletRun tablet;
  FaultRun& run = tablet.run;
  run.dir.AddSibling("XQINFO.EXE", "cat " + tablet.Grabs() + " > sibling\n");
  run.launcher = {JOB_SHELL_PATH, (pidDir / "pid").string()};
  ASSERT_TRUE(tablet.Start());
  EXPECT_TRUE(tablet.GrabsAre("take\n"));
  const pid_t job = std::stoi(pidDir.ReadFile("pid"));

  kill(job, SIGTSTP);
  ASSERT_TRUE(Eventually(run.session, [&] { return ProcessState(job) == 'T'; }, "the job stopped"));
  EXPECT_TRUE(tablet.GrabsAre("take\nrelease\n"));
  kill(job, SIGCONT);
  EXPECT_TRUE(tablet.GrabsAre("take\nrelease\ntake\n"));

  // The pen is read again: its side button declines the scaling.
  tablet.pen.MoveTo(1000, 1000);
  tablet.pen.Tap(BTN_STYLUS);
  EXPECT_EQ(run.session.WaitExit(10s), 0);
  EXPECT_EQ(run.dir.ReadWorkFile("sibling"), "take\nrelease\ntake\nrelease\n");
  EXPECT_NE(run.dir.Block().find("scalingDeclined = 1"), std::string::npos);
}

TEST(TabletGrab, LetGoWhenASignalEndsTheRun) {
  PipeTabletRun tablet;
  ASSERT_TRUE(tablet.Start());
  EXPECT_TRUE(tablet.GrabsAre("take\n"));
  tablet.run.session.Kill(SIGTERM);
  EXPECT_EQ(tablet.run.session.WaitExit(10s), 128 + SIGTERM);
  EXPECT_EQ(tablet.GrabsSoFar(), "take\nrelease\n");
  EXPECT_TRUE(tablet.run.TerminalGivenBack());
}

}  // namespace
}  // namespace xq::faults
