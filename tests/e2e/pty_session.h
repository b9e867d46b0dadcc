#pragma once
// One program run in a pseudo-terminal of 25 x 80 whose terminal is a libvterm screen: tests
// type keys and mouse reports into it, wait for what it shows, and read the screen back.
//
// Every wait has a bound and pumps the program's output while it waits; a wait that runs out
// says so with a picture of the screen. The destructor kills and reaps a program still running.
//
//   ScratchDir scratch;
//   scratch.WriteFile("XQ.HND", block);
//   PtySession session;
//   session.Start({XQSET_PATH}, scratch.Path());
//   ASSERT_TRUE(session.WaitForText(1, "expected title", 5s));
//   session.Key(NamedKey::Down);
//   session.MouseClick(4, 9, MouseButton::Left);
//   EXPECT_EQ(session.WaitExit(5s), 10);

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "input_bytes.h"
#include "terminal_screen.h"

namespace xq::e2e {

using Clock = std::chrono::steady_clock;

// The program's answer to the last Send: how many bytes it wrote since, and how long after the
// Send the first and the last of them arrived (zero when none did).
struct ResponseTiming {
  size_t bytes = 0;
  Clock::duration untilFirstByte{};
  Clock::duration untilLastByte{};
};

class PtySession {
 public:
  PtySession();
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts argv[0] (looked up on PATH when it has no slash) in cwd (the current directory when
  // empty) with TERM=xterm-256color, LANG=C.UTF-8 and no LINES, COLUMNS, LC_ALL or LC_CTYPE.
  // envChanges are applied after that: "NAME=value" sets a variable, a bare "NAME" removes it.
  void Start(std::vector<std::string> argv, std::filesystem::path cwd = {},
             std::vector<std::string> envChanges = {});
  // Runs body in a forked child on the terminal instead of a program, with the environment a
  // program would get; what body returns is the exit status. For tests of the terminal layer.
  void StartFunction(std::function<int()> body, std::vector<std::string> envChanges = {});
  pid_t Pid() const { return pid_; }
  bool Running() const { return pid_ > 0 && !exitStatus_.has_value(); }

  // Input. Mouse cells count from 0.
  void Send(std::string_view bytes);
  // Input the program is about to get another way (a tablet's pipe): its answer is timed from
  // now, as a Send's is.
  void MarkSend();
  void Key(NamedKey key, int times = 1);
  void MousePress(int row0, int column0, MouseButton button);
  void MouseRelease(int row0, int column0, MouseButton button);
  // Press and release in one write, as a quick click arrives.
  void MouseClick(int row0, int column0, MouseButton button);
  void MouseMove(int row0, int column0);
  // Resizes the terminal; the program gets SIGWINCH.
  void Resize(int rows, int columns);

  // Waits. The results convert to bool and carry the screen picture when they fail.
  [[nodiscard]] testing::AssertionResult WaitFor(std::function<bool(const PtySession&)> holds,
                                                 std::chrono::milliseconds bound,
                                                 std::string_view what = "the condition");
  // Row `row` (from 1) contains `text`.
  [[nodiscard]] testing::AssertionResult WaitForText(int row, std::string_view text, std::chrono::milliseconds bound);
  [[nodiscard]] testing::AssertionResult WaitForTextAnywhere(std::string_view text, std::chrono::milliseconds bound);
  // The program's output from byte `from` on contains `text`: where it starts, or nothing when
  // the bound passes or the output closes first.
  std::optional<size_t> WaitForOutput(std::string_view text, size_t from = 0,
                                      std::chrono::milliseconds bound = std::chrono::milliseconds(5000));
  // No output for `quiet`, counted from the later of this call and the last byte received.
  [[nodiscard]] testing::AssertionResult WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds bound);
  // Takes the program's output and answers its queries until `until`, whatever it writes.
  void PumpUntil(Clock::time_point until);
  // The exit status, or 128 + the signal that ended the program. When the bound passes first,
  // the test fails with the screen picture and the result is -1.
  int WaitExit(std::chrono::milliseconds bound);
  void Kill(int signal);

  // The screen. Rows and columns count from 1.
  std::string RowText(int row) const { return screen_.RowText(row); }
  CellInfo Cell(int row, int column) const { return screen_.Cell(row, column); }
  std::vector<std::string> Screen() const { return screen_.Text(); }
  CursorPosition Cursor() const { return screen_.Cursor(); }
  bool CursorVisible() const { return screen_.CursorVisible(); }
  const TerminalScreen& Terminal() const { return screen_; }
  // The screen, the cursor and the state of the program, for failure messages.
  std::string Picture() const;

  // The program's output so far: all of it, byte for byte, and when its last byte arrived.
  const std::string& Transcript() const { return transcript_; }
  size_t BytesReceived() const { return transcript_.size(); }
  Clock::time_point LastByteTime() const { return lastByteTime_; }
  ResponseTiming SinceLastSend() const;
  // The terminal modes the program left on its side of the pty: echo and canonical input on
  // mean it gave the terminal back. False when they cannot be read.
  bool InputModesCooked() const;
  // Echo and canonical input both off, as a full-screen program sets them.
  bool InputModesRaw() const;

 private:
  void Launch(const std::vector<std::string>& environment, const std::function<void()>& child);
  void Pump(Clock::duration timeout);
  // Reads what the program wrote and queues the terminal's answers; ReadAndAnswer sends them.
  void ReadAvailable();
  void ReadAndAnswer();
  bool FlushToChild(std::chrono::milliseconds bound);
  bool TryReap();

  TerminalScreen screen_{kDefaultRows, kDefaultColumns};
  int master_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
  bool outputClosed_ = false;
  std::string toChild_;
  std::string transcript_;
  Clock::time_point lastByteTime_{};
  Clock::time_point sentAt_{};
  size_t bytesAtSend_ = 0;
  Clock::time_point firstByteAfterSend_{};
};

}  // namespace xq::e2e
