#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
// This glibc's header forgets the C linkage block.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace xq::e2e {

namespace {

// Writes to the program normally go through at once; a program that stops reading its input
// for this long is stuck.
constexpr std::chrono::milliseconds kWriteBound{5000};
// Reads per pump, so that a program that never stops writing cannot keep a wait from its bound.
constexpr int kReadsPerPump = 64;

std::string VariableName(std::string_view entry) { return std::string(entry.substr(0, entry.find('='))); }

void ApplyEnvChange(std::vector<std::string>& environment, std::string_view change) {
  const std::string name = VariableName(change);
  std::erase_if(environment, [&](const std::string& entry) { return VariableName(entry) == name; });
  if (change.find('=') != std::string_view::npos) environment.emplace_back(change);
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& envChanges) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  // LINES and COLUMNS would override the terminal's size; LC_ALL and LC_CTYPE would override
  // LANG, and the terminal speaks UTF-8.
  for (const char* name : {"LINES", "COLUMNS", "LC_ALL", "LC_CTYPE"}) ApplyEnvChange(environment, name);
  ApplyEnvChange(environment, "TERM=xterm-256color");
  ApplyEnvChange(environment, "LANG=C.UTF-8");
  for (const std::string& change : envChanges) ApplyEnvChange(environment, change);
  return environment;
}

std::string TermOf(const std::vector<std::string>& environment) {
  for (const std::string& entry : environment) {
    if (VariableName(entry) == "TERM") return entry.substr(entry.find('=') + 1);
  }
  return {};
}

// Terminals of 16 colours or more get bright colours as colours; the rest get them as bold.
bool BoldIsBright(std::string_view term) {
  for (std::string_view many : {"256color", "16color", "direct"}) {
    if (term.find(many) != std::string_view::npos) return false;
  }
  return true;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the forked child: only calls that are safe between fork and exec.
// The test runner may have left signals ignored or blocked; the program starts as from a shell.
void ResetSignals() {
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH}) {
    ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void ExecChild(char* const* argv, char* const* envp, const char* cwd) {
  ResetSignals();
  if (cwd[0] != '\0' && chdir(cwd) != 0) {
    const char message[] = "pty session: cannot enter the working directory\n";
    [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
  }
  execvpe(argv[0], argv, envp);
  const char message[] = "pty session: cannot start the program\n";
  [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(127);
}

// In the forked child, for a function instead of a program: the test binary's whole runtime is
// there, so the environment is set as a program's would be and body simply runs.
[[noreturn]] void RunInChild(const std::function<int()>& body, std::vector<std::string>& environment) {
  ResetSignals();
  clearenv();
  for (std::string& entry : environment) putenv(entry.data());
  // A crash on purpose leaves no core file behind.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  int status = 99;
  try {
    status = body();
  } catch (...) {
  }
  _exit(status);
}

int StatusFromWait(int status) {
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

int PollTimeout(Clock::duration timeout) {
  if (timeout <= Clock::duration::zero()) return 0;
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  return static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, 60'000));
}

std::string Milliseconds(std::chrono::milliseconds duration) { return std::to_string(duration.count()) + " ms"; }

}  // namespace

PtySession::PtySession() = default;

PtySession::~PtySession() {
  if (Running()) {
    // The whole process group, so that helpers the program started do not outlive it.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
}

void PtySession::Start(std::vector<std::string> argv, std::filesystem::path cwd,
                       std::vector<std::string> envChanges) {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  std::vector<std::string> environment = ChildEnvironment(envChanges);
  // Made before the fork: between fork and exec the child only makes calls that are safe there.
  std::vector<char*> argvPointers = PointersTo(argv);
  std::vector<char*> envPointers = PointersTo(environment);
  const std::string directory = cwd.string();
  Launch(environment, [&] { ExecChild(argvPointers.data(), envPointers.data(), directory.c_str()); });
}

void PtySession::StartFunction(std::function<int()> body, std::vector<std::string> envChanges) {
  std::vector<std::string> environment = ChildEnvironment(envChanges);
  Launch(environment, [&] { RunInChild(body, environment); });
}

void PtySession::Launch(const std::vector<std::string>& environment, const std::function<void()>& child) {
  if (pid_ > 0) throw std::logic_error("a pty session runs one program");
  screen_.SetBoldIsBright(BoldIsBright(TermOf(environment)));

  winsize size{};
  size.ws_row = static_cast<unsigned short>(screen_.Rows());
  size.ws_col = static_cast<unsigned short>(screen_.Columns());
  int master = -1;
  std::fflush(nullptr);  // or the child would write the parent's buffered output again
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "forkpty");
  if (pid == 0) {
    child();
    _exit(127);
  }

  pid_ = pid;
  master_ = master;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Lets a wait wake the moment the program ends, without polling for it.
  pidfd_ = pidfd_open(pid_, 0);
  if (pidfd_ >= 0) fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
  sentAt_ = Clock::now();
}

void PtySession::MarkSend() {
  sentAt_ = Clock::now();
  bytesAtSend_ = transcript_.size();
  firstByteAfterSend_ = {};
}

void PtySession::Send(std::string_view bytes) {
  MarkSend();
  toChild_.append(bytes);
  if (!FlushToChild(kWriteBound)) {
    ADD_FAILURE() << "the program took no input for " << Milliseconds(kWriteBound) << "\n" << Picture();
  }
}

void PtySession::Key(NamedKey key, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += KeyBytes(key);
  Send(bytes);
}

void PtySession::MousePress(int row0, int column0, MouseButton button) { Send(SgrMousePress(row0, column0, button)); }

void PtySession::MouseRelease(int row0, int column0, MouseButton button) {
  Send(SgrMouseRelease(row0, column0, button));
}

void PtySession::MouseClick(int row0, int column0, MouseButton button) {
  Send(SgrMousePress(row0, column0, button) + SgrMouseRelease(row0, column0, button));
}

void PtySession::MouseMove(int row0, int column0) { Send(SgrMouseMove(row0, column0)); }


void PtySession::Resize(int rows, int columns) {
  screen_.Resize(rows, columns);
  if (master_ < 0) return;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

testing::AssertionResult PtySession::WaitFor(std::function<bool(const PtySession&)> holds,
                                             std::chrono::milliseconds bound, std::string_view what) {
  const Clock::time_point deadline = Clock::now() + bound;
  for (;;) {
    if (holds(*this)) return testing::AssertionSuccess();
    // Once the output has closed the screen cannot change any more.
    if (outputClosed_) break;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) break;
    Pump(deadline - now);
  }
  return testing::AssertionFailure() << "waited " << Milliseconds(bound) << " for " << what << "\n" << Picture();
}

testing::AssertionResult PtySession::WaitForText(int row, std::string_view text, std::chrono::milliseconds bound) {
  const std::string what = "\"" + std::string(text) + "\" on row " + std::to_string(row);
  return WaitFor(
      [&](const PtySession& session) { return session.RowText(row).find(text) != std::string::npos; }, bound, what);
}

testing::AssertionResult PtySession::WaitForTextAnywhere(std::string_view text, std::chrono::milliseconds bound) {
  const std::string what = "\"" + std::string(text) + "\" on the screen";
  return WaitFor(
      [&](const PtySession& session) {
        for (int row = 1; row <= session.Terminal().Rows(); ++row) {
          if (session.RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      bound, what);
}

std::optional<size_t> PtySession::WaitForOutput(std::string_view text, size_t from, std::chrono::milliseconds bound) {
  size_t at = std::string::npos;
  const auto found = [&](const PtySession& session) {
    at = session.Transcript().find(text, from);
    return at != std::string::npos;
  };
  if (!WaitFor(found, bound)) return std::nullopt;
  return at;
}

testing::AssertionResult PtySession::WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds bound) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + bound;
  for (;;) {
    if (outputClosed_) return testing::AssertionSuccess();
    const Clock::time_point quietUntil = std::max(start, lastByteTime_) + quiet;
    const Clock::time_point now = Clock::now();
    if (now >= quietUntil) return testing::AssertionSuccess();
    if (now >= deadline) break;
    Pump(std::min(quietUntil, deadline) - now);
  }
  return testing::AssertionFailure() << "the program kept writing for " << Milliseconds(bound) << " without a pause of "
                                     << Milliseconds(quiet) << "\n"
                                     << Picture();
}

void PtySession::PumpUntil(Clock::time_point until) {
  for (Clock::time_point now = Clock::now(); now < until && !outputClosed_; now = Clock::now()) Pump(until - now);
}

int PtySession::WaitExit(std::chrono::milliseconds bound) {
  if (pid_ <= 0) {
    ADD_FAILURE() << "no program was started";
    return -1;
  }
  const Clock::time_point deadline = Clock::now() + bound;
  for (;;) {
    if (TryReap()) {
      // What it wrote last may still wait in the terminal.
      ReadAvailable();
      return *exitStatus_;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) break;
    std::array<pollfd, 2> fds{pollfd{outputClosed_ ? -1 : master_, POLLIN, 0}, pollfd{pidfd_, POLLIN, 0}};
    // Without a process descriptor, look again every few milliseconds.
    const Clock::duration timeout = pidfd_ >= 0 ? deadline - now : std::chrono::milliseconds(5);
    const int ready = poll(fds.data(), fds.size(), PollTimeout(std::min(timeout, deadline - now)));
    if (ready > 0 && fds[0].revents != 0) ReadAndAnswer();
  }
  ADD_FAILURE() << "the program was still running after " << Milliseconds(bound) << "\n" << Picture();
  return -1;
}

void PtySession::Kill(int signal) {
  if (Running()) kill(pid_, signal);
}

std::string PtySession::Picture() const {
  std::string state;
  if (pid_ <= 0) {
    state = "no program started";
  } else if (exitStatus_.has_value()) {
    state = "program " + std::to_string(pid_) + " ended with status " + std::to_string(*exitStatus_);
  } else {
    state = "program " + std::to_string(pid_) + " running";
  }
  state += outputClosed_ ? ", output closed, " : ", ";
  state += std::to_string(transcript_.size()) + " bytes received\n";
  return screen_.Picture() + "    " + state;
}

ResponseTiming PtySession::SinceLastSend() const {
  ResponseTiming timing;
  timing.bytes = transcript_.size() - bytesAtSend_;
  if (timing.bytes == 0) return timing;
  timing.untilFirstByte = firstByteAfterSend_ - sentAt_;
  timing.untilLastByte = lastByteTime_ - sentAt_;
  return timing;
}

void PtySession::Pump(Clock::duration timeout) {
  if (master_ < 0 || outputClosed_) return;
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, PollTimeout(timeout)) <= 0) return;
  ReadAndAnswer();
}

void PtySession::ReadAvailable() {
  if (master_ < 0 || outputClosed_) return;
  std::array<char, 4096> buffer{};
  for (int reads = 0; reads < kReadsPerPump; ++reads) {
    const ssize_t length = read(master_, buffer.data(), buffer.size());
    if (length < 0 && errno == EINTR) continue;
    if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (length <= 0) {
      // EIO: the last holder of the program's side has closed it.
      outputClosed_ = true;
      break;
    }
    const Clock::time_point now = Clock::now();
    if (transcript_.size() == bytesAtSend_) firstByteAfterSend_ = now;
    lastByteTime_ = now;
    const std::string_view bytes(buffer.data(), static_cast<size_t>(length));
    transcript_.append(bytes);
    screen_.Feed(bytes);
  }
  // The terminal's answers to the program's queries go back with the next flush.
  toChild_ += screen_.TakeReplies();
}

void PtySession::ReadAndAnswer() {
  ReadAvailable();
  if (!FlushToChild(kWriteBound)) {
    ADD_FAILURE() << "the program took no input for " << Milliseconds(kWriteBound) << "\n" << Picture();
  }
}

bool PtySession::FlushToChild(std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  while (!toChild_.empty()) {
    if (master_ < 0 || outputClosed_) {
      // Nobody will read it.
      toChild_.clear();
      return true;
    }
    const ssize_t written = write(master_, toChild_.data(), toChild_.size());
    if (written > 0) {
      toChild_.erase(0, static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      toChild_.clear();
      return true;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    // The program may be blocked writing to us while we wait to write to it: keep reading.
    pollfd fd{master_, POLLIN | POLLOUT, 0};
    if (poll(&fd, 1, PollTimeout(deadline - now)) <= 0) continue;
    if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadAvailable();
  }
  return true;
}

bool PtySession::TryReap() {
  if (exitStatus_.has_value()) return true;
  int status = 0;
  const pid_t reaped = waitpid(pid_, &status, WNOHANG);
  if (reaped != pid_) return false;
  exitStatus_ = StatusFromWait(status);
  return true;
}

}  // namespace xq::e2e

namespace xq::e2e {

bool PtySession::InputModesCooked() const {
  termios modes{};
  if (master_ < 0 || tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ICANON) != 0;
}

bool PtySession::InputModesRaw() const {
  termios modes{};
  if (master_ < 0 || tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & (ECHO | ICANON)) == 0;
}

}  // namespace xq::e2e
