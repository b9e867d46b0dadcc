#pragma once
// Signals while the terminal is in use. The ones that come from outside are blocked and read from
// one descriptor, which the input wait watches beside the terminal: the terminating ones (every
// signal whose default ends the process: SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, the
// real-time ones, ...) let the run restore the terminal itself and then die of the signal;
// SIGTSTP and SIGCONT are noted, for the terminal to give itself back and take itself again; a
// resize is noted too. The fatal ones, which a fault of the process raises (SIGSEGV, SIGBUS,
// SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS), put the terminal modes back with async-signal-safe
// calls before the default action.

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstddef>
#include <utility>

namespace xq {

class TerminalSignals {
 public:
  // Saves the modes of the terminal on terminalFd, installs the handlers of the fatal signals and
  // blocks the others to read them from WakeFd. Throws std::system_error when they cannot be read.
  explicit TerminalSignals(int terminalFd);
  ~TerminalSignals() { Stop(); }
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable when a signal arrived; poll it beside the input and then Collect.
  int WakeFd() const { return signalFd_; }
  // Notes the signals that arrived, for the Take functions below.
  void Collect();

  // The terminating signal that arrived and was not taken yet, or 0; taking it clears it.
  int TakeTerminationSignal() { return std::exchange(terminationSignal_, 0); }
  bool TerminationArrived() const { return terminationSignal_ != 0; }

  // Job control. SIGTSTP only asks to stop: the run gives the terminal back first and then
  // stops itself; SIGCONT says the terminal must be taken again. Taking either clears it.
  bool TakeSuspendRequest() { return std::exchange(suspendRequested_, false); }
  bool TakeContinued() { return std::exchange(continued_, false); }
  // Whether the terminal was resized since this was last taken.
  bool TakeResized() { return std::exchange(resized_, false); }
  // The terminal's modes as saved, which a fatal signal puts back too; nothing when they could
  // not be read. SaveModes reads them again (the shell may have changed them during a stop).
  const termios* SavedModes() const;
  void SaveModes() const;
  // The terminal's descriptors non-blocking while the run holds the terminal, or as they were
  // before the run; a fatal signal puts them back too.
  void HoldNonBlocking(bool held) const;
  // Whether the process can be stopped at all: not when its process group is orphaned (no shell
  // that could continue it), where the kernel drops the stop.
  static bool CanStop();
  // Stops the process as SIGTSTP would; returns once it is continued.
  void StopUntilContinued();

  // Puts back the handlers and the signal mask that were there before (a program started next
  // inherits the mask); returns the terminating signal that arrived and was not taken, or 0.
  // Doing it again does nothing.
  int Stop();

 private:
  static constexpr size_t kFatalSignals = 7;

  int signalFd_ = -1;
  sigset_t previousMask_{};
  // The fatal signals' handlers from before.
  std::array<struct sigaction, kFatalSignals> previousFatal_{};
  int terminationSignal_ = 0;
  bool suspendRequested_ = false;
  bool continued_ = false;
  bool resized_ = false;
};

// Ends the process by the signal's default action, as if no handler had been installed.
[[noreturn]] void RaiseDefault(int signo);

}  // namespace xq
