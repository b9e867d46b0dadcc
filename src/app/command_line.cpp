#include "app/command_line.h"

#include <cstdio>
#include <utility>

#include "app/version.h"

namespace xq {

namespace {

CommandLine Answer(int status, std::string out, std::string err) {
  CommandLine line;
  line.answered = true;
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
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (isOption && argument == "--") {
      optionsEnded = true;
    } else if (isOption && (argument == "--help" || argument == "-h")) {
      return Answer(0, std::string(command.usage), {});
    } else if (isOption && argument == "--version") {
      return Answer(0, std::string(command.name) + ' ' + std::string(kVersion) + '\n', {});
    } else if (isOption || !command.takesOperands) {
      return Answer(kExitUnknownArgument, {}, UnknownArgumentMessage(command.name, argument));
    } else {
      line.operands.emplace_back(argument);
    }
  }
  return line;
}

std::string UnknownArgumentMessage(std::string_view commandName, std::string_view argument) {
  return std::string(commandName) + ": unknown argument '" + std::string(argument) + "' (try --help)\n";
}

int PrintAnswer(const CommandLine& line) {
  std::fwrite(line.out.data(), 1, line.out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(line.err.data(), 1, line.err.size(), stderr);
  return line.status;
}

}  // namespace xq
