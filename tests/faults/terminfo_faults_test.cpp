// The terminal's entry damaged, a file that never answers in the place of one the start reads,
// and a terminal type that is no name: the module does without what it cannot use or refuses the terminal with a
// message, never crashes, and a signal ends it at every point.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "fault_run.h"
#include "support/scratch_dir.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

// A terminfo directory of the test's own, passed to the module as TERMINFO, which the library
// searches first.
struct OwnTerminfo {
  test::ScratchDir dir;
  std::string Variable() const { return "TERMINFO=" + dir.Path().string(); }
};

// xterm-256color, with one capability's pattern replaced where one is named, compiled by tic
// into the directory (as x/xterm-256color).
void CompileXterm(const OwnTerminfo& terminfo, std::string_view capability = {}, std::string_view pattern = {}) {
  const std::filesystem::path source = terminfo.dir / "xterm-256color.src";
  ASSERT_EQ(std::system(("infocmp -x -1 xterm-256color > " + source.string()).c_str()), 0);
  std::ifstream in(source);
  std::ostringstream changed;
  bool found = false;
  const std::string start = "\t" + std::string(capability) + "=";
  for (std::string line; std::getline(in, line);) {
    if (!capability.empty() && line.starts_with(start)) {
      line = start + std::string(pattern) + ",";
      found = true;
    }
    changed << line << '\n';
  }
  ASSERT_TRUE(found || capability.empty()) << capability;
  terminfo.dir.WriteFile("xterm-256color.src", changed.str());
  const std::string compile = "tic -x -o " + terminfo.dir.Path().string() + " " + source.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(compile.c_str()), 0);
}

// The run ends refusing the terminal with this message, before it switched to the alternate screen.
void ExpectRefusedBeforeTouching(FaultRun& run, std::string_view message) {
  EXPECT_EQ(run.session.WaitExit(10s), 3);
  EXPECT_NE(run.session.Transcript().find(message), std::string::npos) << run.session.Transcript();
  EXPECT_EQ(run.session.Transcript().find("\033[?1049h"), std::string::npos) << "the terminal was touched";
}

// Filled in with the module's numbers, a pattern that reads a text would read a number as its
// address. Each is as good as missing: the module runs without it, or, without a way to place
// the cursor, refuses the terminal before touching it.
TEST(DamagedEntry, APatternThatTakesATextIsAsGoodAsMissing) {
  const struct {
    const char* capability;
    const char* pattern;
  } cases[] = {
      {"cup", "\\E[%i%p1%d;%p2%sH"},
      {"hpa", "\\E[%i%p1%lG"},
      {"setaf", "\\E[%?%p1%{8}%<%t3%p1%s%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
      {"setab", "\\E[4%p1%:-3sm"},
      {"csr", "\\E[%i%p1%d;%p2%sr"},
      // One byte of the real pattern changed, %t to %s.
      {"XM", "\\E[?1006;1000%?%p1%{1}%=%sh%el%;"},
      {"sgr", "%?%p9%t\\E(0%e\\E(B%;\\E[0%?%p6%t;1%;%?%p4%t;5%s;m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capability);
    OwnTerminfo terminfo;
    CompileXterm(terminfo, c.capability, c.pattern);
    FaultRun run;
    if (std::string_view(c.capability) == "cup") {
      run.Start({terminfo.Variable()});
      ExpectRefusedBeforeTouching(run, "xqset: the terminal type \"xterm-256color\" cannot place the cursor");
    } else {
      ASSERT_TRUE(run.StartAt(FunctionScreens().front(), {terminfo.Variable()}));
      run.session.Kill(SIGTERM);
      EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
      EXPECT_TRUE(run.TerminalGivenBack());
    }
    EXPECT_TRUE(run.FilesUntouched());
  }
}

// The library keeps an entry whose own capabilities' names it cannot all read, and crashes
// looking one up: such an entry is refused before the terminal is touched. The damage is made in
// the compiled file (16-bit little-endian fields: the header's six, the standard part, then five
// for the extended part, whose names' offsets follow its booleans, numbers and strings' offsets):
// the first extended string's name pointed past the file.
TEST(DamagedEntry, WhoseOwnNamesCannotBeReadIsRefused) {
  OwnTerminfo terminfo;
  CompileXterm(terminfo);
  std::string bytes = terminfo.dir.ReadFile("x/xterm-256color");
  const auto field = [&bytes](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  const size_t numberWidth = field(0) == 01036 ? 4 : 2;
  const auto even = [](size_t at) { return at + at % 2; };
  const size_t extended = even(even(12 + field(2) + field(4)) + field(6) * numberWidth + field(8) * 2 + field(10));
  const size_t flags = field(extended), numbers = field(extended + 2), strings = field(extended + 4);
  ASSERT_GT(strings, 0u);
  const size_t names = even(extended + 10 + flags) + numbers * numberWidth + strings * 2;
  const size_t firstStringName = names + (flags + numbers) * 2;
  bytes[firstStringName] = '\xff';
  bytes[firstStringName + 1] = '\x7f';
  terminfo.dir.WriteFile("x/xterm-256color", bytes);
  FaultRun run;
  run.Start({terminfo.Variable()});
  ExpectRefusedBeforeTouching(run, "xqset: the terminfo entry of the terminal type \"xterm-256color\" is damaged");
  EXPECT_TRUE(run.FilesUntouched());
}

// Whether the process comes to wait in an open(2) (openat, 257 on x86-64) within the bound: it
// has not got past the file, and writes nothing meanwhile to wake a wait on its output.
bool ComesToWaitInOpen(pid_t pid, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  do {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    if (syscall >> number && number == "257") return true;
    std::this_thread::sleep_for(5ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// A FIFO where a file the start reads would be (the terminal's entry, the locale's character
// set): the library's open of it waits for a writer that never comes. A terminating signal still
// ends the run at once, with nothing changed.
TEST(FileThatNeverAnswers, ASignalEndsTheRunWithinASecond) {
  const struct {
    const char* variable;  // names the scratch directory
    const char* fifo;      // in it
  } cases[] = {
      {"TERMINFO", "x/xterm-256color"},
      {"HOME", ".terminfo/x/xterm-256color"},
      {"LOCPATH", "C.UTF-8/LC_CTYPE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    test::ScratchDir scratch;
    const std::filesystem::path fifo = scratch / c.fifo;
    std::filesystem::create_directories(fifo.parent_path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FaultRun run;
    run.Start({std::string(c.variable) + "=" + scratch.Path().string()});
    ASSERT_TRUE(ComesToWaitInOpen(run.session.Pid(), 5s));
    run.session.Kill(SIGTERM);
    EXPECT_EQ(run.session.WaitExit(1s), 128 + SIGTERM);
    EXPECT_EQ(run.session.Transcript(), "") << "the terminal was touched";
    EXPECT_TRUE(run.FilesUntouched());
  }
}

// The type comes from outside: repeated in the message, its bytes are shown, never sent.
TEST(TerminalType, ThatIsNoNameIsShownByteForByteInTheMessage) {
  FaultRun run;
  run.Start({"TERM=x\n\033[31m"});
  EXPECT_EQ(run.session.WaitExit(10s), 3);
  const std::string& said = run.session.Transcript();
  EXPECT_NE(said.find("xqset: the terminal type \"x\\x0A\\x1B[31m\" is unknown here"), std::string::npos) << said;
  EXPECT_EQ(said.find('\033'), std::string::npos) << said;
  EXPECT_TRUE(run.FilesUntouched());
}

}  // namespace
}  // namespace xq::faults
