/*
 * Reads a process's CPU time and peak memory from its text files under /proc. A file that cannot
 * be opened reads as an empty string, so a process that is gone gives an empty optional by the
 * same path as a file without the expected field.
 */
#include "process_stats.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace xq::bench {

namespace {

std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<long long> CpuTicks(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  // The command name in parentheses may hold blanks; the fields count from after it.
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  // The search ran from the end because the name may itself hold a parenthesis: of "7 (a) b) S 1"
  // this leaves " S 1", where S is field 3.
  std::istringstream fields(stat.substr(nameEnd + 1));
  // Fields 3 to 13 come before utime (14) and stime (15).
  std::string skipped;
  for (int field = 3; field <= 13; ++field) fields >> skipped;
  long long user = 0;
  long long system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  return user + system;
}

long long TicksPerSecond() { return sysconf(_SC_CLK_TCK); }

std::optional<double> CpuMilliseconds(pid_t pid) {
  std::istringstream fields(ProcFile(pid, "schedstat"));
  long long nanoseconds = 0;
  if (!(fields >> nanoseconds)) return std::nullopt;
  return static_cast<double>(nanoseconds) / 1e6;
}

std::optional<long long> PeakMemoryKiB(pid_t pid) {
  std::istringstream status(ProcFile(pid, "status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) != 0) continue;
    // 6 is the length of "VmHWM:"; the extraction skips the blanks before the number.
    std::istringstream value(line.substr(6));
    long long kib = 0;
    if (value >> kib) return kib;
  }
  return std::nullopt;
}

}  // namespace xq::bench
