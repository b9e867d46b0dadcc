#pragma once
// The system calls of a running program, counted from outside: a helper process attaches to it
// with ptrace and counts every call the program enters, by number, in memory it shares with the
// benchmark. Nothing needs installing and nothing in the program changes; it only runs slower
// while it is watched, so the counts are exact but the times of that stretch are not taken.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "response.h"

namespace xq::bench {

inline constexpr size_t kSystemCallNumbers = 512;
using SystemCallCounts = std::array<uint64_t, kSystemCallNumbers>;

struct SystemCallTally;

class SystemCallCounter {
 public:
  // Attaches to the program (its main thread); throws when the kernel refuses.
  explicit SystemCallCounter(pid_t pid);
  // Ends the helper; the kernel lets the program go on unwatched.
  ~SystemCallCounter();
  SystemCallCounter(const SystemCallCounter&) = delete;
  SystemCallCounter& operator=(const SystemCallCounter&) = delete;

  SystemCallCounts Counts() const;

 private:
  void Stop();

  SystemCallTally* tally_ = nullptr;
  pid_t helper_ = -1;
};

// The calls from `before` to `after`, all together, and by name ("poll 10, read 1, write 1").
uint64_t CallsBetween(const SystemCallCounts& before, const SystemCallCounts& after);
std::string CallsByName(const SystemCallCounts& before, const SystemCallCounts& after);

// The calls by name of a counted stretch, for --dump.
void PrintCalls(std::string_view program, std::string_view step, const std::string& byName);

// An input and the screen that shows it answered.
struct Input {
  std::string bytes;
  std::function<bool(const PtySession&)> answered;
};

struct CallsPerInput {
  double perInput = 0;
  std::string byName;  // of all the inputs together
};

// The inputs answered one after another while the program is watched: its system calls per
// input, from the wake that takes an input to the wait for the next, the wait counted once.
CallsPerInput SystemCallsPerInput(PtySession& session, const std::vector<Input>& inputs, std::string_view step);

}  // namespace xq::bench
