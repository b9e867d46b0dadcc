/*
 * Turns a program's arguments into either a finished answer, with its texts and exit status, or
 * the operands and options left for the program to read. ReadCommandLine builds the help, version
 * and refusal texts but prints nothing; the caller hands an answered line to PrintAnswer and ends
 * with the status that returns.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/version.h"
#include "platform/word_wrap.h"

namespace xq {

namespace {

CommandLine Answer(int status, std::string out, std::string err, std::string_view name) {
  CommandLine line;
  line.answered = true;
  line.name = name;
  line.status = status;
  line.out = std::move(out);
  line.err = std::move(err);
  return line;
}

}  // namespace

CommandLine ReadCommandLine(std::span<const char* const> arguments, const CommandInfo& command) {
  CommandLine line;
  bool optionsEnded = false;
  for (const char* raw : arguments) {
    const std::string_view argument = raw;
    // A lone "-" is too short to be an option and counts as an operand. Once "--" has been seen
    // this stays false, so a second "--" or a later "--help" is an operand too.
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (isOption && argument == "--") {
      optionsEnded = true;
    } else if (isOption && (argument == "--help" || argument == "-h")) {
      return Answer(0, HelpText(command), {}, command.name);
    } else if (isOption && argument == "--version") {
      return Answer(0, std::string(command.name) + ' ' + std::string(kVersion) + '\n' + std::string(kLicenceLine) + '\n',
                    {}, command.name);
    } else if (isOption && std::ranges::find(command.ownOptions, argument) != command.ownOptions.end()) {
      // Only a whole match gets here: with "--strict" as an own option, "--strict=1" is refused
      // below.
      line.options.emplace_back(argument);
    } else if (isOption || !command.takesOperands) {
      return Answer(kExitUnknownArgument, {}, UnknownArgumentMessage(command.name, argument), command.name);
    } else {
      line.operands.emplace_back(argument);
    }
  }
  return line;
}

std::string HelpText(const CommandInfo& command) {
  constexpr size_t kWidth = 79;
  constexpr std::string_view kIndent = "  ";
  size_t statusWidth = 0;
  for (const ExitStatus& row : command.exitStatuses) statusWidth = std::max(statusWidth, row.status.size());
  // Indent, widest status and a gap of two: with "128+n" as the widest, 2 + 5 + 2 puts the
  // meanings at column 9 and leaves them 70 of the 79 columns.
  const size_t meaningColumn = kIndent.size() + statusWidth + 2;
  std::string help(command.usage);
  for (const ExitStatus& row : command.exitStatuses) {
    std::string status = std::string(kIndent) + std::string(row.status);
    status.resize(meaningColumn, ' ');
    help += status;
    const std::vector<std::string> lines =
        WrapWords(row.meaning, static_cast<int>(kWidth) - static_cast<int>(meaningColumn));
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) help += '\n' + std::string(meaningColumn, ' ');
      help += lines[i];
    }
    help += '\n';
  }
  return help + "\nThe manual page tells more: man " + std::string(command.name) + "\n";
}

std::string VisibleBytes(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Unsigned, because a plain char may be negative above 127 and would then print as more than
    // two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      shown += c;
    } else {
      // Backslash, x, two digits and the terminating null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

std::string UnknownArgumentMessage(std::string_view commandName, std::string_view argument) {
  // The argument is the user's own, but it is echoed to a terminal: no byte of it may act there.
  return std::string(commandName) + ": unknown argument '" + VisibleBytes(argument) + "' (try --help)\n";
}

int PrintAnswer(const CommandLine& line) {
  const bool written = std::fwrite(line.out.data(), 1, line.out.size(), stdout) == line.out.size();
  // Saved before fflush can overwrite it.
  const int writeError = errno;
  // Standard output may be buffered, so a full disk can show only at the flush.
  const bool flushed = std::fflush(stdout) == 0;
  std::fwrite(line.err.data(), 1, line.err.size(), stderr);
  // A help or version text that never arrived (a full disk, a closed pipe) is no success.
  if (!written || !flushed) {
    const int reason = written ? errno : writeError;
    std::fprintf(stderr, "%.*s: write error: %s\n", static_cast<int>(line.name.size()), line.name.data(),
                 std::strerror(reason));
    // A status that already tells of a failure is kept; only a success turns into the write error.
    return line.status == 0 ? kExitWriteError : line.status;
  }
  return line.status;
}

}  // namespace xq
