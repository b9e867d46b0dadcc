// The terminal under stress: bytes from the files that would be controls, resizes while a
// screen waits, input the user could not see the effect of.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "fault_run.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

// What the user sees: every row's text and colours.
std::vector<std::string> Seen(const PtySession& session) {
  std::vector<std::string> seen;
  for (int row = 1; row <= session.Terminal().Rows(); ++row) {
    seen.push_back(session.RowText(row) + "|" + session.Terminal().ForegroundRow(row) + "|" +
                   session.Terminal().BackgroundRow(row));
  }
  return seen;
}

class OnEveryFunction : public testing::TestWithParam<FunctionScreen> {};

TEST_P(OnEveryFunction, AResizeBelowTheScreenAndBackRedrawsItExactly) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(GetParam()));
  ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
  const std::vector<std::string> before = Seen(run.session);
  run.session.Resize(20, 60);
  ASSERT_TRUE(run.session.WaitForTextAnywhere("80 x 25", 5s));
  run.session.Resize(25, 80);
  EXPECT_TRUE(run.session.WaitFor([&](const PtySession& s) { return Seen(s) == before; }, 5s, "the same screen"));
}

// The user could not see what they would do.
TEST_P(OnEveryFunction, KeysAndMouseReportsWhileTheTerminalIsTooSmallAreDropped) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(GetParam()));
  ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
  const std::vector<std::string> before = Seen(run.session);
  run.session.Resize(20, 60);
  ASSERT_TRUE(run.session.WaitForTextAnywhere("80 x 25", 5s));
  run.session.Key(e2e::NamedKey::Down, 2);
  run.session.Send("x1\r");
  run.session.MouseClick(3, 3, e2e::MouseButton::Left);
  ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
  run.session.Resize(25, 80);
  EXPECT_TRUE(run.session.WaitFor([&](const PtySession& s) { return Seen(s) == before; }, 5s, "the same screen"));
  // Had the input been kept, it would be at work now.
  ASSERT_TRUE(run.session.WaitForQuiet(200ms, 5s));
  EXPECT_EQ(Seen(run.session), before) << run.session.Picture();
  run.session.Kill(SIGTERM);
  EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
  EXPECT_TRUE(run.FilesUntouched());
}

INSTANTIATE_TEST_SUITE_P(Terminal, OnEveryFunction, testing::ValuesIn(FunctionScreens()),
                         [](const testing::TestParamInfo<FunctionScreen>& function) { return function.param.name; });

// Names that, sent as raw bytes, would set the title and clear the screen of an 8-bit terminal
// (0x9B to 0x9D are C1 controls there), or act as C0 controls on any terminal.
const char* const kHostileNames[] = {"\\xBC0;pwned\\xBD", "\\xBE2J", "\\x1B[2J", "\\x07\\x0E\\x9B"};

std::string BlockWithHostileNames() {
  std::string block = WithEntry(DemoFile("XQ.HND"), "functionCode", "13");
  for (int i = 0; i < 4; ++i) {
    block = WithEntry(block, "symbolNames[" + std::to_string(i + 1) + "][0]",
                      std::string("\"") + kHostileNames[i] + "\"");
  }
  return block;
}

TEST(HostileNames, ShowAsGlyphsOnAUtf8Terminal) {
  FaultRun run(BlockWithHostileNames());
  run.Start();
  ASSERT_TRUE(run.session.WaitForText(3, "\u255D0;pwned\u255C", 10s));
  EXPECT_TRUE(run.session.WaitForText(4, "\u255B2J", 1s));
  EXPECT_TRUE(run.session.WaitForText(5, "\u2190[2J", 1s));
  EXPECT_TRUE(run.session.WaitForText(6, "\u2022\u266B\u00A2", 1s));
  EXPECT_EQ(run.session.RowText(1).substr(31, 19), "SYMBOL  INFORMATION");  // nothing cleared it
}

}  // namespace
}  // namespace xq::faults

namespace xq::faults {
namespace {

// Mouse reports that cannot be decoded are dropped: none of them chooses, moves or leaves.
TEST(MalformedMouseReports, AreDropped) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(FunctionScreens()[0]));
  // An empty or zero position (SGR positions count from 1), and an X10 report below the grid's origin.
  for (const char* report : {"\033[<;;M", "\033[<0;;M", "\033[<0;0;0M", "\033[<2;;5M", "\033[M   "}) {
    run.session.Send(report);
  }
  // Still on the first screen, with the mark where it was: the next key moves it one down.
  run.session.Key(e2e::NamedKey::Down);
  EXPECT_TRUE(run.session.WaitForText(4, "[WINDOW]", 5s));
}

}  // namespace
}  // namespace xq::faults
