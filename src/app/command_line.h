#pragma once
// The command-line conventions every program of the module follows: --help (or -h) prints the
// usage on standard output, --version the name and version and on a second line the licence, and
// an argument the program does not take is refused on standard error with status 2. Reading is
// pure; only PrintAnswer writes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

// One exit status and what it means. --help prints them from the program's table; its manual
// page and the README give the same, which a test holds them to.
struct ExitStatus {
  std::string_view status;  // "2", "128+n"
  std::string_view meaning;
};

struct CommandInfo {
  std::string_view name;  // as the user types it, "xqset"
  // What --help prints before the exit statuses, ending with the line that introduces them.
  std::string_view usage;
  std::span<const ExitStatus> exitStatuses;
  bool takesOperands = false;
  // Options the program reads itself ("--strict"), handed on in `options`.
  std::span<const std::string_view> ownOptions = {};
};

struct CommandLine {
  // When answered, the program writes `out` and `err` and ends with `status`, doing nothing else.
  bool answered = false;
  std::string_view name;  // the program's, for a write error
  int status = 0;
  std::string out;
  std::string err;
  // Otherwise the operands and the program's own options for its own reading, "--" taken out.
  std::vector<std::string> operands;
  std::vector<std::string> options;
};

inline constexpr int kExitUnknownArgument = 2;
inline constexpr int kExitWriteError = 1;

// Reads the arguments after the program's name in order; the first --help, -h, --version or
// unknown option decides, so "--help --bogus" helps and "--bogus --help" refuses. After "--"
// every argument is an operand.
CommandLine ReadCommandLine(std::span<const char* const> arguments, const CommandInfo& command);

// What --help prints: the usage, the exit statuses in two columns, and where to read more.
std::string HelpText(const CommandInfo& command);

// The text with every byte outside printable ASCII written as "\xHH", so that printing it on a
// terminal shows each byte and none acts there.
std::string VisibleBytes(std::string_view text);

// "xqset: unknown argument 'X' (try --help)", with its line end.
std::string UnknownArgumentMessage(std::string_view commandName, std::string_view argument);

// Writes an answered command line to standard output and standard error; returns its status,
// or kExitWriteError when standard output did not take it.
int PrintAnswer(const CommandLine& line);

}  // namespace xq
