#include "platform/signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// The fixed ones and the real-time signals, whose numbers the C library decides at run time.
std::vector<int> TerminatingSignals() {
  std::vector<int> signals(kTerminatingFixed.begin(), kTerminatingFixed.end());
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) signals.push_back(signo);
  return signals;
}

// Mouse tracking off, cursor shown, normal cursor keys and keypad, plain colours, main screen.
constexpr char kResetSequence[] = "\033[?1003l\033[?1006;1000l\033[?25h\033[?1l\033>\033[0m\033[?1049l";

// What the handlers need; they can reach nothing else.
volatile sig_atomic_t g_terminationSignal = 0;
volatile sig_atomic_t g_suspendRequested = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_resized = 0;
int g_wakeFd = -1;
int g_terminalFd = -1;
volatile sig_atomic_t g_modesSaved = 0;
termios g_savedModes{};
// What was there before, by signal number.
std::array<struct sigaction, NSIG> g_previous{};

void Wake() {
  if (g_wakeFd < 0) return;
  const char byte = 0;
  // A full pipe already wakes the wait.
  [[maybe_unused]] const ssize_t written = write(g_wakeFd, &byte, 1);
}

void OnTerminating(int signo) {
  const int savedErrno = errno;
  g_terminationSignal = signo;
  Wake();
  errno = savedErrno;
}

void OnSuspend(int) {
  const int savedErrno = errno;
  g_suspendRequested = 1;
  Wake();
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  g_continued = 1;
  Wake();
  errno = savedErrno;
}

void OnFatal(int signo) {
  if (g_modesSaved) tcsetattr(g_terminalFd, TCSANOW, &g_savedModes);
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kResetSequence, sizeof kResetSequence - 1);
  signal(signo, SIG_DFL);
  raise(signo);
}

void OnResize(int) {
  const int savedErrno = errno;
  g_resized = 1;
  Wake();
  errno = savedErrno;
}

// Without SA_RESTART the signal breaks the input wait; the wake pipe does that anyway, so a
// signal that comes often and ends nothing (a resize) restarts what it interrupts, and a file
// write never fails of it.
void Install(int signo, void (*handler)(int), struct sigaction* previous, int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signo, &action, previous);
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
  std::array<int, 2> fds{-1, -1};
  if (pipe2(fds.data(), O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
  }
  g_wakeFd = wakeWrite_;
  g_terminalFd = terminalFd;
  SaveModes();
  g_terminationSignal = 0;
  for (const int signo : TerminatingSignals()) Install(signo, OnTerminating, &g_previous[static_cast<size_t>(signo)]);
  for (const int signo : kFatal) Install(signo, OnFatal, &g_previous[static_cast<size_t>(signo)]);
  g_suspendRequested = 0;
  g_continued = 0;
  Install(SIGTSTP, OnSuspend, &g_previous[SIGTSTP]);
  Install(SIGCONT, OnContinue, &g_previous[SIGCONT]);
  g_resized = 0;
  Install(SIGWINCH, OnResize, &g_previous[SIGWINCH], SA_RESTART);
}

TerminalSignals::~TerminalSignals() {
  sigaction(SIGWINCH, &g_previous[SIGWINCH], nullptr);
  sigaction(SIGCONT, &g_previous[SIGCONT], nullptr);
  sigaction(SIGTSTP, &g_previous[SIGTSTP], nullptr);
  for (const int signo : kFatal) sigaction(signo, &g_previous[static_cast<size_t>(signo)], nullptr);
  for (const int signo : TerminatingSignals()) sigaction(signo, &g_previous[static_cast<size_t>(signo)], nullptr);
  g_modesSaved = false;
  g_wakeFd = -1;
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

void TerminalSignals::Acknowledge() const {
  std::array<char, 64> buffer{};
  while (wakeRead_ >= 0 && read(wakeRead_, buffer.data(), buffer.size()) > 0) {
  }
}

int TerminalSignals::TakeTerminationSignal() {
  const int signo = g_terminationSignal;
  g_terminationSignal = 0;
  return signo;
}

bool TerminalSignals::TakeSuspendRequest() {
  const bool requested = g_suspendRequested != 0;
  g_suspendRequested = 0;
  return requested;
}

bool TerminalSignals::TakeContinued() {
  const bool continued = g_continued != 0;
  g_continued = 0;
  return continued;
}

const termios* TerminalSignals::SavedModes() { return g_modesSaved ? &g_savedModes : nullptr; }

void TerminalSignals::SaveModes() const {
  // A fatal signal meanwhile must not put back modes half copied.
  g_modesSaved = false;
  termios modes{};
  if (tcgetattr(g_terminalFd, &modes) != 0) return;
  g_savedModes = modes;
  g_modesSaved = true;
}

bool TerminalSignals::TakeResized() {
  const bool resized = g_resized != 0;
  g_resized = 0;
  return resized;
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
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);
  // Here once continued.
  sigaction(SIGTSTP, &ours, nullptr);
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
