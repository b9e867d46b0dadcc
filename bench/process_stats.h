#pragma once
// What the kernel knows about a running program: the CPU time it used and its peak memory.

#include <sys/types.h>

#include <optional>

namespace xq::bench {

// User plus system time in clock ticks, from /proc/PID/stat.
std::optional<long long> CpuTicks(pid_t pid);
long long TicksPerSecond();
// Time on the CPU in milliseconds to the nanosecond, from /proc/PID/schedstat (the main thread).
std::optional<double> CpuMilliseconds(pid_t pid);

// The peak resident set (VmHWM) in KiB, from /proc/PID/status.
std::optional<long long> PeakMemoryKiB(pid_t pid);

}  // namespace xq::bench
