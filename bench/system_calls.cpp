/*
 * Counts the system calls of another process by forking a helper that traces it and adds each call
 * to a tally in shared memory. The constructor maps the tally, forks and waits until the helper
 * reports that it counts; from then on the benchmark only reads the tally. SystemCallsPerInput
 * copies the counts before and after a series of inputs, and the difference gives its figures.
 */
#include "system_calls.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kAttachBound = 5s;
// Long enough for a watched program to have gone back to its wait after its last answer.
constexpr std::chrono::milliseconds kSettle = 100ms;
constexpr std::chrono::milliseconds kSettleBound = 5s;

enum class HelperState : int { Attaching, Counting, Refused };

const std::map<uint64_t, const char*>& Names() {
  static const std::map<uint64_t, const char*> names = {
      {SYS_read, "read"},           {SYS_write, "write"},           {SYS_poll, "poll"},
      {SYS_ppoll, "ppoll"},         {SYS_select, "select"},         {SYS_pselect6, "pselect6"},
      {SYS_epoll_wait, "epoll_wait"}, {SYS_epoll_pwait, "epoll_pwait"}, {SYS_ioctl, "ioctl"},
      {SYS_rt_sigprocmask, "rt_sigprocmask"}, {SYS_clock_gettime, "clock_gettime"},
      {SYS_nanosleep, "nanosleep"}, {SYS_clock_nanosleep, "clock_nanosleep"}, {SYS_writev, "writev"},
  };
  return names;
}

}  // namespace

// What the helper tells the benchmark, in memory both share.
struct SystemCallTally {
  std::atomic<HelperState> state{HelperState::Attaching};
  // Stored before the state turns to Refused, so a parent that sees Refused finds the errno here;
  // zero at the deadline means the helper was too slow.
  std::atomic<int> error{0};
  std::array<std::atomic<uint64_t>, kSystemCallNumbers> counts{};
};

namespace {

// The helper's whole life: attach, then count every call entered until the program ends or
// the helper is killed.
[[noreturn]] void CountCalls(pid_t pid, SystemCallTally* shared);

}  // namespace

SystemCallCounter::SystemCallCounter(pid_t pid) {
  // Shared, so that both processes see the same memory after the fork; a private mapping would
  // hide the helper's counts.
  void* memory = mmap(nullptr, sizeof(SystemCallTally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
  tally_ = new (memory) SystemCallTally;
  helper_ = fork();
  if (helper_ < 0) {
    // Kept first, since the munmap in Stop may change errno.
    const int error = errno;
    Stop();
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (helper_ == 0) CountCalls(pid, tally_);

  const auto deadline = std::chrono::steady_clock::now() + kAttachBound;
  while (tally_->state.load() == HelperState::Attaching && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  if (tally_->state.load() != HelperState::Counting) {
    const int error = tally_->error.load();
    // A constructor that throws gets no destructor call, so helper and mapping are released here,
    // once the error is read from the tally.
    Stop();
    throw std::runtime_error(std::string("cannot watch the program's system calls: ") +
                             (error != 0 ? std::strerror(error) : "the helper did not attach in time"));
  }
}

SystemCallCounter::~SystemCallCounter() { Stop(); }

// Works on a half-built counter and when called twice: each part is skipped if absent and marked
// gone afterwards. The killed helper is reaped before the tally is unmapped.
void SystemCallCounter::Stop() {
  if (helper_ > 0) {
    kill(helper_, SIGKILL);
    int status = 0;
    while (waitpid(helper_, &status, 0) < 0 && errno == EINTR) {
    }
    helper_ = -1;
  }
  if (tally_ != nullptr) {
    munmap(tally_, sizeof(SystemCallTally));
    tally_ = nullptr;
  }
}

// The numbers are loaded one by one while the helper may still add to them, so they fit together
// only when the program is quiet.
SystemCallCounts SystemCallCounter::Counts() const {
  SystemCallCounts counts{};
  for (size_t i = 0; i < kSystemCallNumbers; ++i) counts[i] = tally_->counts[i].load();
  return counts;
}

namespace {

void CountCalls(pid_t pid, SystemCallTally* shared) {
  // PTRACE_SEIZE attaches without stopping the program, so PTRACE_INTERRUPT asks for the first
  // stop, from which PTRACE_SYSCALL can go on. PTRACE_O_TRACESYSGOOD sets bit 0x80 in system call
  // stops, which tells them from a real SIGTRAP.
  if (ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACESYSGOOD) != 0 ||
      ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) != 0) {
    shared->error.store(errno);
    shared->state.store(HelperState::Refused);
    _exit(1);
  }
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, __WALL) < 0) {
      if (errno == EINTR) continue;
      _exit(0);
    }
    if (!WIFSTOPPED(status)) _exit(0);
    int signal = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info{};
      // A call stops the program at entry and again at exit; only the entry is counted. Numbers
      // from 511 up share the last slot.
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0 && info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        shared->counts[std::min<uint64_t>(info.entry.nr, kSystemCallNumbers - 1)].fetch_add(1);
      }
    } else if (status >> 16 == PTRACE_EVENT_STOP) {
      // The stop the attach asked for: from here on every call is seen.
      shared->state.store(HelperState::Counting);
    } else {
      // A signal on its way to the program: deliver it.
      signal = WSTOPSIG(status);
    }
    ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
  }
}

}  // namespace

// `before` must be the earlier copy from the same counter: in a swapped pair the unsigned
// differences would wrap round.
uint64_t CallsBetween(const SystemCallCounts& before, const SystemCallCounts& after) {
  uint64_t calls = 0;
  for (size_t i = 0; i < kSystemCallNumbers; ++i) calls += after[i] - before[i];
  return calls;
}

std::string CallsByName(const SystemCallCounts& before, const SystemCallCounts& after) {
  std::string text;
  for (size_t i = 0; i < kSystemCallNumbers; ++i) {
    const uint64_t calls = after[i] - before[i];
    if (calls == 0) continue;
    const auto name = Names().find(i);
    text += (text.empty() ? "" : ", ") +
            (name != Names().end() ? std::string(name->second) : "call " + std::to_string(i)) + " " +
            std::to_string(calls);
  }
  return text.empty() ? "none" : text;
}

void PrintCalls(std::string_view program, std::string_view step, const std::string& byName) {
  std::cout << program << ", system calls of the " << step << ": " << byName << "\n";
}

// Needs at least one input, as the total is divided by their number: 12 calls over 4 inputs give
// 3.
CallsPerInput SystemCallsPerInput(PtySession& session, const std::vector<Input>& inputs, std::string_view step) {
  const SystemCallCounter counter(session.Pid());
  // The program is back in its wait: the attach's own stir is over.
  Require(session.WaitForQuiet(kSettle, kSettleBound), step);
  const SystemCallCounts before = counter.Counts();
  for (const Input& input : inputs) Answer(session, input.bytes, input.answered, step);
  // Quiet again, so that the way back to the wait after the last answer is counted too.
  Require(session.WaitForQuiet(kSettle, kSettleBound), step);
  const SystemCallCounts after = counter.Counts();
  return {static_cast<double>(CallsBetween(before, after)) / static_cast<double>(inputs.size()),
          CallsByName(before, after)};
}

}  // namespace xq::bench
