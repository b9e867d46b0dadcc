// The real terminal in a real pseudo-terminal: a child process runs it, the test reads the
// bytes it writes, types into it, signals it and reads the terminal modes it leaves behind.
// The child writes plain markers (and a token per input event) straight to the terminal, so the
// test can tell which output belongs to which step.

#include "platform/tty_terminal.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input_source.h"
#include "platform/signals.h"
#include "pty_session.h"

namespace xq {
namespace {

using namespace std::chrono_literals;

void Mark(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

// Runs body in a child process on a new pseudo-terminal; its result is the exit status. The
// child's locale is a UTF-8 one unless lang says otherwise ("" for none at all).
void StartChild(e2e::PtySession& child, std::function<int()> body, int rows = kScreenRows,
                int columns = kScreenColumns, const std::string& type = "xterm-256color",
                const std::string& lang = "C.UTF-8") {
  child.Resize(rows, columns);
  child.StartFunction(std::move(body), {"TERM=" + type, lang.empty() ? "LANG" : "LANG=" + lang, "ESCDELAY"});
}

void PutText(CellGrid& grid, int row, int column, std::string_view text, int foreground = 7, int background = 0) {
  for (size_t i = 0; i < text.size(); ++i) {
    grid.Put(row, column + static_cast<int>(i),
             Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)});
  }
}

std::string Token(const InputEvent& event) {
  char text[64];
  if (event.kind == InputEvent::Kind::Tablet) {
    std::snprintf(text, sizeof text, "[T%d,%d,%d]", event.x, event.y, static_cast<int>(event.pressed));
    return text;
  }
  std::string token = "[K";
  for (const char byte : event.key) {
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned char>(byte));
    token += text;
  }
  return token + "]";
}

// Writes a token for every event until the key q; a Terminated ends the run by its signal.
int EchoEvents(TtyTerminal& terminal) {
  try {
    for (;;) {
      terminal.WaitForInput();
      InputEvent event;
      while (terminal.NextEvent(event)) {
        Mark(Token(event));
        if (event.kind == InputEvent::Kind::Key && event.key == "q") return 0;
      }
    }
  } catch (const Terminated& terminated) {
    terminal.Close();
    RaiseDefault(terminated.signal);
  }
}

// Without a UTF-8 locale the terminal may take bytes from 0x80 up for controls: lines come from
// its line-drawing set, the rest as ASCII stand-ins.
TEST(TtyTerminalTest, OnATerminalThatIsNotInUtf8OnlyBytesBelow0x80AreDrawn) {
  for (const char* type : {"xterm-256color", "vt100"}) {
    e2e::PtySession child;
    StartChild(
        child,
        [] {
          TtyTerminal terminal;
          CellGrid grid;
          // A double box corner and line (the set has single ones), a C1 control's byte in a name
          // (0x9B, the cent sign) and a letter.
          PutText(grid, 1, 1, "\xc9\xcd\x9b\x82"
                              "A");
          terminal.Show(grid, 1, 1, false);
          return 0;
        },
        kScreenRows, kScreenColumns, type, "");
    EXPECT_EQ(child.WaitExit(5s), 0) << type;
    const std::string& said = child.Transcript();
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), 0)
        << type;
    EXPECT_EQ(child.RowText(1).substr(0, 9), "\u250C\u2500ceA") << type;
  }
}

TEST(TtyTerminalTest, DrawsGlyphsNeverRawBytesAndLaterOnlyWhatChanged) {
  e2e::PtySession child;
  StartChild(child, [] {
    TtyTerminal terminal;
    CellGrid grid;
    // Smiley, the editor's bar, a full block, the arrow that is ESC and the bullet that is BEL.
    PutText(grid, 1, 1, "\x01\x16\xdb\x1b\x07");
    PutText(grid, 5, 10, " 3", 16, 7);
    PutText(grid, 5, 30, " 7", 10, 0);
    terminal.Show(grid, 1, 1, false);
    Mark("<first>");
    // An arrow key in a list: the highlight moves from one item to another.
    PutText(grid, 5, 10, " 3", 10, 0);
    PutText(grid, 5, 30, " 7", 16, 7);
    terminal.Show(grid, 1, 1, false);
    Mark("<second>");
    terminal.Show(grid, 1, 1, false);
    Mark("<third>");
    return 0;
  });
  const auto first = child.WaitForOutput("<first>");
  const auto second = child.WaitForOutput("<second>");
  const auto third = child.WaitForOutput("<third>");
  ASSERT_TRUE(first && second && third) << child.Transcript();
  const std::string whole = child.Transcript().substr(0, *first);
  EXPECT_NE(whole.find("\u263A\u25AC\u2588\u2190\u2022"), std::string::npos);
  for (const char control : {'\x01', '\x16', '\x07'}) EXPECT_EQ(whole.find(control), std::string::npos);

  const std::string change = child.Transcript().substr(*first + 7, *second - *first - 7);
  // A redraw of the rows alone would take hundreds of bytes.
  EXPECT_LT(change.size(), 80u) << change;
  EXPECT_NE(change.find(" 3"), std::string::npos);
  EXPECT_NE(change.find(" 7"), std::string::npos);
  EXPECT_EQ(*third, *second + 8) << "showing an unchanged grid wrote something";
  EXPECT_EQ(child.WaitExit(5s), 0);
}

TEST(TtyTerminalTest, KeysAndMouseReportsBecomeEvents) {
  e2e::PtySession child;
  StartChild(child, [] {
    TtyTerminal terminal;
    CellGrid grid;
    terminal.Show(grid, 1, 1, false);
    Mark("<ready>");
    return EchoEvents(terminal);
  });
  ASSERT_TRUE(child.WaitForOutput("<ready>")) << child.Transcript();
  // Motion without a button is asked for after the button reports, whose request would undo it.
  const size_t buttons = child.Transcript().find("\x1b[?1006;1000h");
  const size_t motion = child.Transcript().find("\x1b[?1003h");
  ASSERT_NE(motion, std::string::npos);
  EXPECT_LT(buttons, motion);
  const size_t start = child.Transcript().size();
  // CSI and SS3 arrows, Home and End as xterm sends them in tmux, keypad Enter, Enter,
  // Backspace both ways, an unknown sequence between two letters, a typed é.
  child.Send("\x1b[A\x1bOB\x1b[1~\x1b[4~\x1bOM\r\x7f\x08" "a\x1b[200~b\xc3\xa9");
  ASSERT_TRUE(child.WaitForOutput("[K82]", start)) << child.Transcript();
  child.Send("\x1b");
  ASSERT_TRUE(child.WaitForOutput("[K1b]", start)) << child.Transcript();
  // Left press at column 10, row 5 (1-based), a drag, its release, a right press, motion.
  child.Send("\x1b[<0;10;5M");
  child.Send("\x1b[<32;12;6M");
  child.Send("\x1b[<0;12;6m");
  child.Send("\x1b[<2;1;1M");
  child.Send("\x1b[<35;80;25M");
  child.Send("q");
  const auto end = child.WaitForOutput("[K71]", start);
  ASSERT_TRUE(end) << child.Transcript();
  EXPECT_EQ(child.Transcript().substr(start, *end + 5 - start),
            "[K0048][K0050][K0047][K004f][K0d][K0d][K08][K08][K61][K62][K82][K1b]"
            "[T1064,2296,1][T1288,2184,0][T1288,2184,0][T56,2744,2][T8904,56,0][K71]");
  EXPECT_EQ(child.WaitExit(5s), 0);
}

TEST(TtyTerminalTest, TerminatingSignalsEndTheRunWithTheTerminalRestored) {
  const struct {
    int signo;
    int rows;
    int columns;
  } cases[] = {
      {SIGTERM, 25, 80},
      {SIGINT, 25, 80},
      {SIGHUP, 25, 80},
      // Waiting for a larger terminal is no place to get stuck either.
      {SIGTERM, 20, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "signal " << c.signo << " at " << c.columns << " x " << c.rows);
    e2e::PtySession child;
    StartChild(
        child,
        [] {
          TtyTerminal terminal;
          Mark("<ready>");
          try {
            terminal.Show(CellGrid{}, 1, 1, false);
          } catch (const Terminated& terminated) {
            terminal.Close();
            RaiseDefault(terminated.signal);
          }
          return EchoEvents(terminal);
        },
        c.rows, c.columns);
    ASSERT_TRUE(child.WaitForOutput("<ready>")) << child.Transcript();
    EXPECT_TRUE(child.InputModesRaw());
    kill(child.Pid(), c.signo);
    EXPECT_EQ(child.WaitExit(5s), 128 + c.signo);
    EXPECT_TRUE(child.InputModesCooked());
    const std::string& output = child.Transcript();
    // The terminal is taken over with the first frame, the mouse switched on after it; the
    // signal may come before either, and what was never sent needs no undoing.
    if (const size_t on = output.rfind("\x1b[?1003h"); on != std::string::npos) {
      EXPECT_NE(output.find("\x1b[?1003l", on), std::string::npos);
    }
    if (const size_t hidden = output.rfind("\x1b[?25l"); hidden != std::string::npos) {
      EXPECT_NE(output.find("\x1b[?25h", hidden), std::string::npos);
      EXPECT_NE(output.find("\x1b[?1049l", hidden), std::string::npos);
    }
  }
}

// A run that never waits, its input read again and again, still sees a signal and ends by it.
TEST(TtyTerminalTest, ASignalEndsARunThatNeverWaits) {
  const int signo = SIGRTMIN + 3;
  e2e::PtySession child;
  StartChild(child, []() -> int {
    TtyTerminal terminal;
    try {
      terminal.Show(CellGrid{}, 1, 1, false);
      Mark("<ready>");
      for (;;) {
        InputEvent event;
        while (terminal.NextEvent(event)) Mark(Token(event));
      }
    } catch (const Terminated& terminated) {
      terminal.Close();
      RaiseDefault(terminated.signal);
    }
  });
  ASSERT_TRUE(child.WaitForOutput("<ready>")) << child.Transcript();
  child.Send("k");
  ASSERT_TRUE(child.WaitForOutput("[K6b]")) << child.Transcript();
  kill(child.Pid(), signo);
  EXPECT_EQ(child.WaitExit(5s), 128 + signo);
  EXPECT_TRUE(child.InputModesCooked());
  const std::string& output = child.Transcript();
  EXPECT_NE(output.find("\x1b[?1003l", output.rfind("\x1b[?1003h")), std::string::npos);
  EXPECT_NE(output.find("\x1b[?1049l", output.rfind("\x1b[?25l")), std::string::npos);
}

// Another device beside the terminal: each byte on a pipe is a press of button 1 at x = the byte.
class PipeSource final : public InputSource {
 public:
  explicit PipeSource(int fd) : fd_(fd) {}
  int WaitFd() const override { return fd_; }
  void ReadReady(std::vector<InputEvent>& events) override {
    char byte = 0;
    if (read(fd_, &byte, 1) == 1) events.push_back(InputEvent::Tablet(byte, 0, TabletButton::One));
  }
  void Release() override { Mark("<released>"); }
  void Take() override { Mark("<taken>"); }

 private:
  int fd_;
};

TEST(TtyTerminalTest, TheWaitWatchesAnotherSourceBesideTheTerminal) {
  int device[2];
  ASSERT_EQ(pipe(device), 0);
  e2e::PtySession child;
  StartChild(child, [&device] {
    // The source outlives the terminal, which lets go of it when it is given back.
    PipeSource source(device[0]);
    TtyTerminal terminal;
    terminal.Watch(source);
    terminal.Show(CellGrid{}, 1, 1, false);
    Mark("<ready>");
    return EchoEvents(terminal);
  });
  close(device[0]);
  ASSERT_TRUE(child.WaitForOutput("<ready>")) << child.Transcript();
  ASSERT_EQ(write(device[1], "A", 1), 1);
  ASSERT_TRUE(child.WaitForOutput("[T65,0,1]")) << child.Transcript();
  child.Send("k");
  ASSERT_TRUE(child.WaitForOutput("[K6b]")) << child.Transcript();
  ASSERT_EQ(write(device[1], "B", 1), 1);
  ASSERT_TRUE(child.WaitForOutput("[T66,0,1]")) << child.Transcript();
  child.Send("q");
  EXPECT_EQ(child.WaitExit(5s), 0);
  // Let go of when the terminal is given back.
  EXPECT_NE(child.Transcript().find("<released>"), std::string::npos) << child.Transcript();
  close(device[1]);
}

// The signals the run reads are blocked meanwhile; what comes next (the sibling is started from
// this process) inherits the mask from before the run, and a signal blocked before it stays
// blocked and pending, neither read nor ending the run.
TEST(TtyTerminalTest, TheSignalMaskFromBeforeTheRunIsGivenBack) {
  e2e::PtySession child;
  StartChild(child, [] {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGRTMIN + 1);
    sigaddset(&blocked, SIGUSR2);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    sigset_t before;
    sigprocmask(SIG_BLOCK, nullptr, &before);
    {
      TtyTerminal terminal;
      terminal.Show(CellGrid{}, 1, 1, false);
      Mark("<ready>");
      if (EchoEvents(terminal) != 0) return 1;
    }
    sigset_t after;
    sigprocmask(SIG_BLOCK, nullptr, &after);
    for (int signo = 1; signo < NSIG; ++signo) {
      if (sigismember(&before, signo) != sigismember(&after, signo)) return 2;
    }
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGRTMIN + 1) == 1 && sigismember(&pending, SIGUSR2) == 1 ? 0 : 3;
  });
  ASSERT_TRUE(child.WaitForOutput("<ready>")) << child.Transcript();
  kill(child.Pid(), SIGRTMIN + 1);
  kill(child.Pid(), SIGUSR2);
  child.Send("q");
  EXPECT_EQ(child.WaitExit(5s), 0) << child.Transcript();
  EXPECT_TRUE(child.InputModesCooked());
}

// Stopped by someone else and continued, the terminal is taken again (drawn whole), and the
// modes given back at the end are still the ones from before the run.
TEST(TtyTerminalTest, AfterAStopByOthersTheModesGivenBackAreStillTheShells) {
  e2e::PtySession child;
  StartChild(child, [] {
    TtyTerminal terminal;
    terminal.Show(CellGrid{}, 1, 1, false);
    Mark("<ready>");
    return EchoEvents(terminal);
  });
  ASSERT_TRUE(child.WaitForOutput("<ready>")) << child.Transcript();
  kill(child.Pid(), SIGSTOP);
  kill(child.Pid(), SIGCONT);
  const size_t continued = child.Transcript().size();
  // The whole screen again, from a clear one.
  ASSERT_TRUE(child.WaitForOutput("\x1b[2J", continued)) << child.Transcript();
  child.Send("q");
  EXPECT_EQ(child.WaitExit(5s), 0);
  EXPECT_TRUE(child.InputModesCooked());
}

TEST(TtyTerminalTest, FatalSignalsRestoreTheTerminalBeforeTheProcessDies) {
  for (const int signo : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(testing::Message() << "signal " << signo);
    e2e::PtySession child;
    StartChild(child, [signo] {
      TtyTerminal terminal;
      terminal.Show(CellGrid{}, 1, 1, false);
      Mark("<ready>");
      terminal.WaitForInput();
      std::raise(signo);
      return 0;
    });
    ASSERT_TRUE(child.WaitForOutput("<ready>")) << child.Transcript();
    EXPECT_TRUE(child.InputModesRaw());
    child.Send("x");
    EXPECT_EQ(child.WaitExit(5s), 128 + signo);
    EXPECT_TRUE(child.InputModesCooked());
    EXPECT_NE(child.Transcript().find("\x1b[?1003l\x1b[?1006;1000l\x1b[?25h"), std::string::npos);
  }
}

TEST(TtyTerminalTest, ASmallTerminalGetsAMessageAndTheInputMeanwhileIsDropped) {
  e2e::PtySession child;
  StartChild(
      child,
      [] {
        TtyTerminal terminal;
        CellGrid grid;
        PutText(grid, 1, 1, "grid shown");
        terminal.Show(grid, 1, 1, false);
        Mark("<shown>");
        return EchoEvents(terminal);
      },
      20, 60);
  ASSERT_TRUE(child.WaitForOutput("This program needs a terminal of at least 80 x 25; it is now")) << child.Transcript();
  ASSERT_TRUE(child.WaitForOutput("60 x 20.")) << child.Transcript();
  child.Send("k");
  child.Resize(22, 70);
  ASSERT_TRUE(child.WaitForOutput("70 x 22.")) << child.Transcript();
  EXPECT_EQ(child.Transcript().find("[K6b]"), std::string::npos);
  child.Resize(25, 80);
  const auto shown = child.WaitForOutput("<shown>");
  ASSERT_TRUE(shown) << child.Transcript();
  EXPECT_NE(child.Transcript().rfind("grid shown", *shown), std::string::npos);
  child.Send("j");
  EXPECT_TRUE(child.WaitForOutput("[K6a]", *shown)) << child.Transcript();
  EXPECT_EQ(child.Transcript().find("[K6b]"), std::string::npos);
  child.Send("q");
  EXPECT_EQ(child.WaitExit(5s), 0);
}

TEST(TtyTerminalTest, AnUnknownTerminalTypeIsReportedAndTheTerminalLeftAlone) {
  e2e::PtySession child;
  StartChild(
      child,
      [] {
        try {
          TtyTerminal terminal;
        } catch (const std::runtime_error& error) {
          Mark(error.what());
          return 3;
        }
        return 0;
      },
      kScreenRows, kScreenColumns, "no-such-terminal");
  EXPECT_EQ(child.WaitExit(5s), 3);
  EXPECT_NE(child.Transcript().find("\"no-such-terminal\""), std::string::npos) << child.Transcript();
  EXPECT_EQ(child.Transcript().find('\x1b'), std::string::npos) << child.Transcript();
  EXPECT_TRUE(child.InputModesCooked());
}

}  // namespace
}  // namespace xq
