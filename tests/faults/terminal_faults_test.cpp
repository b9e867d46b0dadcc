// The terminal under stress: bytes from the files that would be controls, resizes while a
// screen waits, input the user could not see the effect of.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string_view>
#include <tuple>
#include <algorithm>
#include <string>
#include <vector>

#include "fault_run.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

// The function's first screen, then the terminal too small for it, with the screen it showed.
class OnEveryFunction : public testing::TestWithParam<FunctionScreen> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.StartAt(GetParam()));
    ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
    before = Seen(run.session);
    run.session.Resize(20, 60);
    ASSERT_TRUE(run.session.WaitForTextAnywhere("80 x 25", 5s));
  }
  FaultRun run;
  std::vector<std::string> before;
};

TEST_P(OnEveryFunction, AResizeBelowTheScreenAndBackRedrawsItExactly) {
  run.session.Resize(25, 80);
  EXPECT_TRUE(run.session.WaitFor([&](const PtySession& s) { return Seen(s) == before; }, 5s, "the same screen"));
}

// The user could not see what they would do.
TEST_P(OnEveryFunction, KeysAndMouseReportsWhileTheTerminalIsTooSmallAreDropped) {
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

// Texts that, sent as raw bytes, would set the title and clear the screen of an 8-bit terminal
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

// The DBU list shows each line's description.
std::string DbuWithHostileDescriptions() {
  std::string dbu = DemoFile("XQ.DBU");
  dbu.replace(0, dbu.find(','), "IN/\xBC" "0;pwned\xBD");
  return dbu;
}

// No code point from 0x80 to 0x9F: a UTF-8 terminal would take it for a C1 control.
bool FreeOfC1Controls(std::string_view bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) return false;
  }
  return true;
}

size_t BytesFrom0x80(std::string_view bytes) {
  return static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }));
}

struct HostileText {
  const char* name;
  std::string block;
  std::string dbu;
  // Each row's text as a UTF-8 terminal shows it, and as an 8-bit one does.
  std::vector<std::tuple<int, std::string, std::string>> rows;
};

void PrintTo(const HostileText& text, std::ostream* out) { *out << text.name; }

std::vector<HostileText> HostileTexts() {
  return {
      {"SymbolNames",
       BlockWithHostileNames(),
       DemoFile("XQ.DBU"),
       {{3, "\u255D0;pwned\u255C", "\u25180;pwned\u2518"},
        {4, "\u255B2J", "\u25182J"},
        {5, "\u2190[2J", "<[2J"},
        {6, "\u2022\u266B\u00A2", "\u00B7*c"},
        {1, "SYMBOL  INFORMATION", "SYMBOL  INFORMATION"}}},
      {"DbuDescriptions",
       WithEntry(WithEntry(DemoFile("XQ.HND"), "functionCode", "0"), "drawingTable[0][2]", "1"),
       DbuWithHostileDescriptions(),
       {{3, "\u255D0;pwned\u255C", "\u25180;pwned\u2518"},
        {1, "USER  DEFINABLE  DATABASE  UNITS", "USER  DEFINABLE  DATABASE  UNITS"}}},
  };
}

class HostileBytes : public testing::TestWithParam<std::tuple<HostileText, bool>> {};

TEST_P(HostileBytes, AreDrawnAsGlyphsAndNeverSentAsControls) {
  const auto& [text, utf8] = GetParam();
  FaultRun run(text.block, text.dbu);
  // Without a UTF-8 locale the terminal is taken for an 8-bit one.
  run.Start({utf8 ? "LANG=C.UTF-8" : "LANG=C"});
  for (const auto& [row, shownUtf8, shownNarrow] : text.rows) {
    EXPECT_TRUE(run.session.WaitForText(row, utf8 ? shownUtf8 : shownNarrow, 10s));
  }
  const std::string& said = run.session.Transcript();
  if (utf8) {
    EXPECT_TRUE(FreeOfC1Controls(said));
  } else {
    EXPECT_EQ(BytesFrom0x80(said), 0u);
  }
  EXPECT_EQ(said.find("\033]"), std::string::npos) << "a title was set";
  run.session.Kill(SIGTERM);
  EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Terminal, HostileBytes, testing::Combine(testing::ValuesIn(HostileTexts()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<HostileText, bool>>& c) {
                           return std::string(std::get<0>(c.param).name) + (std::get<1>(c.param) ? "_Utf8" : "_8Bit");
                         });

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


// Nor are they typed into a field, any part of them.
TEST(MalformedMouseReports, AreNotTypedIntoAField) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(FunctionScreens()[1]));
  // DBU 45, "Redefine": the editor waits in the name field.
  run.session.Key(e2e::NamedKey::Right, 2);
  run.session.Key(e2e::NamedKey::Down, 4);
  run.session.Send("x");
  ASSERT_TRUE(run.session.WaitForText(25, "BUTTON #2 for no change", 5s));
  run.session.Send("R");
  ASSERT_TRUE(run.session.WaitForText(21, "NEW DEFINITIONS", 5s));
  for (const char* report :
       {"\033[<0;-5;-5M", "\033[<0;3.5;1M", "\033[<+1;+1;+1M", "\033[< 1;1;1M", "\033[<0;1;1;1M"}) {
    run.session.Send(report);
  }
  run.session.Send("AB");
  ASSERT_TRUE(run.session.WaitForText(11, "AB", 5s));
  EXPECT_EQ(run.session.RowText(11).substr(56, 2), "AB") << run.session.Picture();
}

// The cursor settings' menu with the full-screen cross-hair, whose radius is refused with a
// message for the length of a pause.
std::string FullScreenCursorBlock() {
  std::string block = WithEntry(WithEntry(DemoFile("XQ.HND"), "functionCode", "0"), "drawingTable[0][2]", "3");
  return WithEntry(block, "cursorParams[3]", "2");
}

// Input that arrives while the terminal is too small is dropped whenever the module reads it:
// during a pause, or in the same read as the resize. "4" and Enter would open the colour's field.
TEST(InputWhileTooSmall, IsDroppedDuringAPauseAndWithTheResize) {
  for (const bool inAPause : {true, false}) {
    SCOPED_TRACE(inAPause ? "during a pause" : "with the resize");
    FaultRun run(FullScreenCursorBlock());
    ASSERT_TRUE(run.StartAt(FunctionScreens()[3]));
    if (inAPause) {
      run.session.Send("1\r");
      ASSERT_TRUE(run.session.WaitForText(22, "No RADIUS on Cursor Type 3", 5s));
    }
    run.session.Resize(20, 60);
    run.session.Send("4\r");
    ASSERT_TRUE(run.session.WaitForTextAnywhere("80 x 25", 5s));
    run.session.Resize(25, 80);
    ASSERT_TRUE(run.session.WaitForText(22, "Change?   1>Radius 2>Gap", 5s));
    ASSERT_TRUE(run.session.WaitForQuiet(300ms, 5s));
    EXPECT_EQ(run.session.RowText(21).find("Select new color"), std::string::npos) << run.session.Picture();
    run.session.Kill(SIGTERM);
    EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
  }
}

// Bytes typed that the module has not read yet, from its terminal's side.
int UnreadInput(pid_t pid) {
  const int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  int unread = -1;
  if (fd >= 0) ioctl(fd, FIONREAD, &unread);
  if (fd >= 0) close(fd);
  return unread;
}

// A paste of 5 MB on a first screen: keys beyond the type-ahead are dropped and memory stays
// flat; the screen answers the next key.
TEST(LongPaste, KeepsMemoryFlatAndTheScreenAnswering) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(FunctionScreens()[0]));
  ASSERT_TRUE(run.session.WaitForQuiet(100ms, 5s));
  const pid_t pid = run.session.Pid();
  const long long before = MemoryKiB(pid, "VmHWM").value_or(-1);
  // Letters the list drops.
  const std::string piece(64 * 1024, 'a');
  for (int i = 0; i < 80; ++i) run.session.Send(piece);
  // All of it read, and the module asleep in its wait: the keys it kept are taken too.
  ASSERT_TRUE(Eventually([pid] { return UnreadInput(pid) == 0 && ProcessState(pid) == 'S'; }, 20s));
  run.session.Key(e2e::NamedKey::Down);
  EXPECT_TRUE(run.session.WaitForText(4, "[WINDOW]", 10s));
  const long long after = MemoryKiB(pid, "VmHWM").value_or(-1);
  RecordProperty("VmHWMBeforeKb", std::to_string(before));
  RecordProperty("VmHWMAfterKb", std::to_string(after));
  if (kMemoryMeasured) {
    EXPECT_LT(after - before, 1024) << before << " kB before the paste, " << after << " kB after";
  }
  run.session.Kill(SIGTERM);
  EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
}

}  // namespace
}  // namespace xq::faults
