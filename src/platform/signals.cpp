#include "platform/signals.h"

#include <fcntl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace xq {

namespace {

// Every signal whose default ends the process, but for the ones a fault in the process raises:
// they arrive from outside, so the run can stop where it is and give the terminal back.
constexpr std::array<int, 15> kTerminatingFixed = {
    SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT,
};
// Raised by a fault of the process itself, which cannot go on.
constexpr std::array<int, 7> kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS};

// What is read from the descriptor: the terminating ones (the real-time signals' numbers the C
// library decides at run time), job control and the resize. Blocked and read, they need no
// handler each (one call for all instead of one a signal) and can be lost in no window.
sigset_t SignalsFromOutside() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signo : kTerminatingFixed) sigaddset(&signals, signo);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) sigaddset(&signals, signo);
  for (const int signo : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&signals, signo);
  return signals;
}

// Mouse tracking off, cursor shown, normal cursor keys and keypad, plain colours, main screen.
constexpr char kResetSequence[] = "\033[?1003l\033[?1006;1000l\033[?25h\033[?1l\033>\033[0m\033[?1049l";

// What the fatal signals' handler puts back before the process dies: a handler can reach no
// object. The descriptor is read only once modes were saved from it.
struct FatalRestore {
  int terminalFd = 0;
  volatile sig_atomic_t modesSaved = 0;
  termios modes{};
  // The flags of standard input and output from before the run, while the run holds them
  // non-blocking.
  volatile sig_atomic_t flagsSaved = 0;
  int inputFlags = 0;
  int outputFlags = 0;
};
FatalRestore g_fatalRestore;

// Standard input's and output's flags as they were before the run, with added; safe in a handler.
void SetSavedFlags(const FatalRestore& restore, int added) {
  fcntl(STDIN_FILENO, F_SETFL, restore.inputFlags | added);
  fcntl(STDOUT_FILENO, F_SETFL, restore.outputFlags | added);
}

void OnFatal(int signo) {
  const FatalRestore& restore = g_fatalRestore;
  if (restore.modesSaved) tcsetattr(restore.terminalFd, TCSANOW, &restore.modes);
  // Still non-blocking: a terminal that takes nothing more cannot hold the end up.
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kResetSequence, sizeof kResetSequence - 1);
  if (restore.flagsSaved) SetSavedFlags(restore, 0);
  signal(signo, SIG_DFL);
  raise(signo);
}

// The parent of another process, from /proc; 0 when it cannot be read.
pid_t ParentOf(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::array<char, 512> buffer{};
  const ssize_t length = read(fd, buffer.data(), buffer.size() - 1);
  close(fd);
  if (length <= 0) return 0;
  // "pid (name) state ppid ...": the name may hold blanks and parentheses.
  const std::string_view stat(buffer.data(), static_cast<size_t>(length));
  const size_t close = stat.rfind(')');
  if (close == std::string_view::npos || close + 4 >= stat.size()) return 0;
  return static_cast<pid_t>(std::atoi(stat.data() + close + 4));
}

}  // namespace

TerminalSignals::TerminalSignals(int terminalFd) {
  g_fatalRestore.terminalFd = terminalFd;
  SaveModes();
  const sigset_t fromOutside = SignalsFromOutside();
  sigprocmask(SIG_BLOCK, &fromOutside, &previousMask_);
  // A signal blocked before the run stays blocked and unread, as it was.
  sigset_t watched = fromOutside;
  for (int signo = 1; signo < NSIG; ++signo) {
    if (sigismember(&previousMask_, signo) == 1) sigdelset(&watched, signo);
  }
  signalFd_ = signalfd(-1, &watched, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signalFd_ < 0) {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    g_fatalRestore.modesSaved = 0;
    throw std::system_error(error, std::generic_category(), "cannot watch for signals");
  }
  static_assert(kFatal.size() == kFatalSignals);
  for (size_t i = 0; i < kFatal.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = OnFatal;
    sigemptyset(&action.sa_mask);
    sigaction(kFatal[i], &action, &previousFatal_[i]);
  }
}

int TerminalSignals::Stop() {
  if (signalFd_ < 0) return 0;
  for (size_t i = 0; i < kFatal.size(); ++i) sigaction(kFatal[i], &previousFatal_[i], nullptr);
  HoldNonBlocking(false);
  g_fatalRestore.modesSaved = 0;
  // A terminating signal since the last look still ends the run; one that comes after the mask
  // is given back meets the dispositions from before the run.
  Collect();
  close(signalFd_);
  signalFd_ = -1;
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
  return TakeTerminationSignal();
}

void TerminalSignals::Collect() {
  std::array<signalfd_siginfo, 8> arrived;
  for (;;) {
    const ssize_t length = read(signalFd_, arrived.data(), sizeof arrived);
    // Nothing more (or the descriptor is gone).
    if (length <= 0) return;
    const size_t count = static_cast<size_t>(length) / sizeof(signalfd_siginfo);
    for (size_t i = 0; i < count; ++i) {
      const auto signo = static_cast<int>(arrived[i].ssi_signo);
      switch (signo) {
        case SIGTSTP:
          suspendRequested_ = true;
          break;
        case SIGCONT:
          continued_ = true;
          break;
        case SIGWINCH:
          resized_ = true;
          break;
        default:
          terminationSignal_ = signo;
      }
    }
    if (count < arrived.size()) return;
  }
}

const termios* TerminalSignals::SavedModes() const {
  return g_fatalRestore.modesSaved ? &g_fatalRestore.modes : nullptr;
}

void TerminalSignals::SaveModes() const {
  FatalRestore& restore = g_fatalRestore;
  // A fatal signal meanwhile must not put back modes half copied.
  restore.modesSaved = 0;
  termios modes{};
  if (tcgetattr(restore.terminalFd, &modes) != 0) return;
  restore.modes = modes;
  restore.modesSaved = 1;
}

void TerminalSignals::HoldNonBlocking(bool held) const {
  FatalRestore& restore = g_fatalRestore;
  if (!held) {
    if (!restore.flagsSaved) return;
    restore.flagsSaved = 0;
    SetSavedFlags(restore, 0);
    return;
  }
  if (!restore.flagsSaved) {
    // Both read before either is changed: they are often one description.
    const int input = fcntl(STDIN_FILENO, F_GETFL);
    const int output = fcntl(STDOUT_FILENO, F_GETFL);
    if (input < 0 || output < 0) return;
    restore.inputFlags = input;
    restore.outputFlags = output;
    restore.flagsSaved = 1;
  }
  // Set again each time the terminal is taken: the shell may have changed them meanwhile.
  SetSavedFlags(restore, O_NONBLOCK);
}

bool TerminalSignals::CanStop() {
  // A process group is orphaned, and the kernel will not stop it, when no member has a parent
  // in another group of the same session (a shell that could continue it). Its members are
  // looked for up the line of parents.
  const pid_t group = getpgrp();
  const pid_t session = getsid(0);
  pid_t parent = getppid();
  for (int generations = 0; generations < 64 && parent > 1; ++generations) {
    if (getpgid(parent) != group) return getsid(parent) == session;
    parent = ParentOf(parent);
  }
  return false;
}

void TerminalSignals::StopUntilContinued() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction before {};
  sigaction(SIGTSTP, &stop, &before);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);
  // Here once continued.
  sigprocmask(SIG_BLOCK, &suspend, nullptr);
  sigaction(SIGTSTP, &before, nullptr);
  // The SIGCONT that continued it waits to be read; it asks for nothing more.
  Collect();
  continued_ = false;
}

void RaiseDefault(int signo) {
  signal(signo, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signo);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signo);
  // Only a signal whose default is to go on gets here.
  _exit(128 + signo);
}

}  // namespace xq
