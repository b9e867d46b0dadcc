/*
 * Reads figures about a process from its text files under /proc, afresh on each call, so nothing
 * is kept in between. A file that cannot be opened reads as empty text; the extraction after it
 * then fails and gives '?' or an empty optional.
 */
#include "support/process_stats.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace xq::test {

namespace {

std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The fields of /proc/PID/stat from the state (field 3) on: the command name in parentheses
// before them may hold blanks.
std::istringstream StatFields(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  // The name may hold a ')' itself, so the last one counts: "7 (a) b) S 1" leaves " S 1".
  const size_t nameEnd = stat.rfind(')');
  return std::istringstream(nameEnd == std::string::npos ? std::string() : stat.substr(nameEnd + 1));
}

}  // namespace

char ProcessState(pid_t pid) {
  std::istringstream fields = StatFields(pid);
  char state = '?';
  fields >> state;
  return state;
}

std::optional<long long> CpuTicks(pid_t pid) {
  std::istringstream fields = StatFields(pid);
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
  // The first number of the file is nanoseconds: 1500000 gives 1.5.
  return static_cast<double>(nanoseconds) / 1e6;
}

std::optional<long long> MemoryKiB(pid_t pid, std::string_view figure) {
  std::istringstream status(ProcFile(pid, "status"));
  for (std::string line; std::getline(status, line);) {
    // The colon must follow at once, or a figure would also match longer names that begin with it.
    // The size check comes first to keep the index inside the line.
    if (!line.starts_with(figure) || line.size() <= figure.size() || line[figure.size()] != ':') continue;
    std::istringstream value(line.substr(figure.size() + 1));
    long long kib = 0;
    if (value >> kib) return kib;
  }
  return std::nullopt;
}

}  // namespace xq::test
