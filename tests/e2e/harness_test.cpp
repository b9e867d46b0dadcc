// The harness itself, against small shell scripts whose behaviour is known.

#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pty_session.h"
#include "support/scratch_dir.h"

namespace xq::e2e {

using test::ScratchDir;
namespace {

using std::chrono_literals::operator""ms;
using testing::HasSubstr;

// Generous: the waits end as soon as their condition holds.
constexpr std::chrono::milliseconds kBound = 10'000ms;

// An entry of envChanges written NAME=value sets that variable for the script, and a bare NAME
// removes it.
void StartScript(PtySession& session, const std::string& script, std::vector<std::string> envChanges = {},
                 const std::filesystem::path& cwd = {}) {
  session.Start({"/bin/sh", "-c", script}, cwd, std::move(envChanges));
}

TEST(PtySession, ReadsTextColoursAndAttributesBack) {
  // Red on blue, bright yellow on dark grey, bold brown, blinking reverse, a block glyph, bold
  // default; then the cursor hidden.
  const std::string script =
      R"(printf '\033[31;44mR\033[93;100mY\033[0;1;33mB\033[0;5;7mK\033[0m\342\226\210\033[1mW\033[0m)"
      R"(\n\033[?25l')";
  // Foregrounds that depend on the terminal type: bold adds 8 under xterm, so brown goes from 6 to
  // 14 and the default from 7 to 15, while xterm-256color keeps 6 and 7.
  struct Expected {
    const char* term;
    int boldBrownForeground;
    int boldDefaultForeground;
  };
  // Eight-colour terminals show bright foregrounds as bold.
  for (const Expected& expected : {Expected{"xterm-256color", 6, 7}, Expected{"xterm", 14, 15}}) {
    SCOPED_TRACE(expected.term);
    PtySession session;
    StartScript(session, script, {std::string("TERM=") + expected.term});
    ASSERT_EQ(session.WaitExit(kBound), 0);

    // The block glyph is three bytes of UTF-8 but fills one column, so six cells are written and
    // 74 blanks complete the 80.
    EXPECT_EQ(session.RowText(1), "RYBK\xe2\x96\x88W" + std::string(74, ' '));
    struct CellCase {
      int column;
      CellInfo cell;
    };
    // Colours are numbered with red as 4 and blue as 1, not in the order of the escape codes,
    // where red is 1 and blue 4; bright ones add 8, so code 93 reads back as 14. The reversed K
    // keeps 7 on 0 and carries a flag instead of swapped colours.
    const CellCase cases[] = {
        {1, {U'R', 4, 1, false, false, false}},
        {2, {U'Y', 14, 8, false, false, false}},
        {3, {U'B', expected.boldBrownForeground, 0, false, false, true}},
        {4, {U'K', 7, 0, true, true, false}},
        {5, {U'\u2588', 7, 0, false, false, false}},
        {6, {U'W', expected.boldDefaultForeground, 0, false, false, true}},
        {7, {U' ', 7, 0, false, false, false}},
    };
    for (const CellCase& c : cases) EXPECT_EQ(session.Cell(1, c.column), c.cell) << "column " << c.column;
    // One digit for each cell's background: blue under R, dark grey under Y, then black, also
    // under the reversed K.
    EXPECT_EQ(session.Terminal().BackgroundRow(1).substr(0, 8), "18000000");
    EXPECT_EQ(session.Cursor(), (CursorPosition{2, 1}));
    EXPECT_FALSE(session.CursorVisible());
  }
}

TEST(PtySession, TypedLineReachesTheProgramAndItsExitStatusComesBack) {
  PtySession session;
  StartScript(session, R"(printf 'name? '; read line; printf 'got[%s]\n' "$line"; exit 3)");
  ASSERT_TRUE(session.WaitForText(1, "name? ", kBound));

  session.Send("hello");
  // Waiting for the echo before Enter keeps these five letters out of the response measured after
  // the last send.
  ASSERT_TRUE(session.WaitForText(1, "name? hello", kBound));
  session.Key(NamedKey::Enter);
  ASSERT_TRUE(session.WaitForText(2, "got[hello]", kBound));
  EXPECT_EQ(session.WaitExit(kBound), 3);

  // The echoed line end and the answer, and nothing typed before the Enter.
  const ResponseTiming response = session.SinceLastSend();
  // That makes 14 bytes: 2 for the echoed line end, 10 for the answer and 2 for its own line end,
  // since the terminal driver turns each newline into CR LF.
  EXPECT_EQ(response.bytes, std::string("\r\ngot[hello]\r\n").size());
  EXPECT_GT(response.untilFirstByte.count(), 0);
  EXPECT_GE(response.untilLastByte, response.untilFirstByte);
  EXPECT_THAT(session.Transcript(), testing::EndsWith("name? hello\r\ngot[hello]\r\n"));
}

TEST(PtySession, KeysAndMouseReportsArriveByteForByte) {
  PtySession session;
  // Raw mode, so that the terminal driver passes every byte; ESC shown as E.
  StartScript(session, R"(stty raw -echo; printf 'ready:'; head -c 34 | tr '\033' E)");
  // The script prints this only after stty has run; keys sent sooner could be echoed or held back
  // by the driver's line editing.
  ASSERT_TRUE(session.WaitForText(1, "ready:", kBound));

  session.MousePress(4, 9, MouseButton::Left);
  session.Key(NamedKey::Up);
  session.MouseRelease(0, 0, MouseButton::Right);
  session.MouseMove(24, 79);
  // The four reports take 10, 3, 9 and 12 bytes, which is the 34 that head waits for. A lost byte
  // would leave the script running and fail the wait for its exit.
  EXPECT_TRUE(session.WaitForText(1, "ready:E[<0;10;5MEOAE[<2;1;1mE[<35;80;25M", kBound));
  EXPECT_EQ(session.WaitExit(kBound), 0);
}

TEST(PtySession, KilledProgramReportsItsSignal) {
  PtySession session;
  // exec puts cat in the shell's place under the same process id, so the signal reaches the
  // program itself and no shell is left to translate its end.
  StartScript(session, "echo ready; exec cat");
  ASSERT_TRUE(session.WaitForText(1, "ready", kBound));

  session.Kill(SIGTERM);
  EXPECT_EQ(session.WaitExit(kBound), 128 + SIGTERM);
}

TEST(PtySession, DestructorKillsAndReapsAProgramThatIgnoresSignals) {
  pid_t pid = -1;
  {
    PtySession session;
    // Ignored signals stay ignored across exec, so cat inherits the deafness and a polite request
    // cannot end it; SIGKILL cannot be ignored.
    StartScript(session, "trap '' TERM HUP INT; echo ready; exec cat");
    ASSERT_TRUE(session.WaitForText(1, "ready", kBound));
    pid = session.Pid();
  }
  // Reaped, not just killed: the process is gone.
  errno = 0;
  // Signal 0 delivers nothing and only asks whether the process exists. A killed but unreaped
  // child would still be found, so ESRCH shows that it was waited for.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(PtySession, FailedWaitShowsTheScreen) {
  PtySession session;
  StartScript(session, "echo visible-text; exec cat");
  ASSERT_TRUE(session.WaitForText(1, "visible-text", kBound));

  // The result is kept rather than asserted because failure is what is wanted; the short limit
  // matters, as this wait runs to its end.
  const testing::AssertionResult result = session.WaitForText(1, "absent", 50ms);
  EXPECT_FALSE(result);
  EXPECT_THAT(result.message(), HasSubstr("\"absent\" on row 1"));
  EXPECT_THAT(result.message(), HasSubstr("  1 |visible-text "));
}

// Sets a variable of the test process for one scope.
class ScopedVariable {
 public:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does. An
  // existing value is overwritten.
  ScopedVariable(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedVariable() { unsetenv(name_); }
  // A copy would unset the variable when it died, while the first object's scope was still open.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_ = nullptr;
};

TEST(PtySession, ProgramRunsInItsDirectoryWithTheTerminalsEnvironment) {
  std::filesystem::path scratchPath;
  {
    // Declared before the session, so it is destroyed after it: the program is gone before its
    // directory is removed.
    ScratchDir scratch;
    scratchPath = scratch.Path();
    // Set in the test process to show that the session withholds it: curses programs believe LINES
    // over the terminal's real size.
    const ScopedVariable lines("LINES", "30");
    const ScopedVariable removed("XQ_REMOVED", "still here");
    PtySession session;
    // The form ${NAME-unset} prints "unset" only for a variable that does not exist, so an empty
    // one would look different. The relative seen.txt lands in the scratch directory only if the
    // script was started there.
    StartScript(session,
                R"sh(printf '%s|%s|%s|%s|%s|%s\n' "$TERM" "$LANG" "${LINES-unset}" "${XQ_SET-unset}")sh"
                R"sh( "${XQ_REMOVED-unset}" "$(stty size)" > seen.txt)sh",
                {"XQ_SET=set", "XQ_REMOVED"}, scratch.Path());
    ASSERT_EQ(session.WaitExit(kBound), 0);
    EXPECT_EQ(scratch.ReadFile("seen.txt"), "xterm-256color|C.UTF-8|unset|set|unset|25 80\n");
  }
  EXPECT_FALSE(std::filesystem::exists(scratchPath));
}

}  // namespace
}  // namespace xq::e2e
