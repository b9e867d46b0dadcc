#pragma once
// What the kernel knows about a running program: its state, the CPU time it used and its memory.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace xq::test {

// The state letter of /proc/PID/stat ('S' asleep, 'T' stopped), '?' when it cannot be read.
char ProcessState(pid_t pid);

// User plus system time in clock ticks, from /proc/PID/stat.
std::optional<long long> CpuTicks(pid_t pid);
long long TicksPerSecond();
// Time on the CPU in milliseconds to the nanosecond, from /proc/PID/schedstat (the main thread).
std::optional<double> CpuMilliseconds(pid_t pid);

// A figure of /proc/PID/status in KiB: "VmHWM" the peak resident set, "VmRSS" the resident set now.
std::optional<long long> MemoryKiB(pid_t pid, std::string_view figure);

}  // namespace xq::test
