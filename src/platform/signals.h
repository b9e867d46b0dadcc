#pragma once
// Signals while the terminal is in use. The terminating ones (every signal whose default ends the
// process and that comes from outside: SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, the
// real-time ones, ...) only set a flag and wake the input wait, so the run can restore the
// terminal itself and then die of the signal. The fatal ones (SIGSEGV, SIGBUS, SIGFPE, SIGABRT,
// SIGILL, SIGTRAP, SIGSYS) put the terminal modes back with async-signal-safe calls before the
// default action. SIGTSTP and SIGCONT are noted, for the terminal to give itself back and take
// itself again. A resize is noted and wakes the input wait too.

#include <termios.h>

namespace xq {

class TerminalSignals {
 public:
  // Saves the modes of the terminal on terminalFd and installs the handlers.
  explicit TerminalSignals(int terminalFd);
  // Puts back the dispositions that were there before.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable when a signal arrived since the last Acknowledge; poll it beside the input.
  int WakeFd() const { return wakeRead_; }
  void Acknowledge() const;

  // The terminating signal that arrived and was not taken yet, or 0; taking it clears it.
  static int TakeTerminationSignal();

  // Job control. SIGTSTP only asks to stop: the run gives the terminal back first and then
  // stops itself; SIGCONT says the terminal must be taken again. Taking either clears it.
  static bool TakeSuspendRequest();
  static bool TakeContinued();
  // Whether the terminal was resized since this was last taken.
  static bool TakeResized();
  // The terminal's modes as saved, which a fatal signal puts back too; nothing when they could
  // not be read. SaveModes reads them again (the shell may have changed them during a stop).
  static const termios* SavedModes();
  void SaveModes() const;
  // Whether the process can be stopped at all: not when its process group is orphaned (no shell
  // that could continue it), where the kernel drops the stop.
  static bool CanStop();
  // Stops the process as SIGTSTP would; returns once it is continued.
  static void StopUntilContinued();

 private:
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

// Ends the process by the signal's default action, as if no handler had been installed.
[[noreturn]] void RaiseDefault(int signo);

}  // namespace xq
