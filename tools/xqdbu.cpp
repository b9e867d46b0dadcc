// Checks "XQ.DBU" the way the settings module reads it, for people who edit the file by hand.
//
//   xqdbu check [FILE]    one line per DBU that the module would refuse, and why
//   xqdbu show [FILE] N   the decoded work table of DBU N
//
// FILE is "XQ.DBU" in the current directory when not given; --help and --version as every
// program of the module.

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "dbu/dbu_file.h"
#include "dbu/dbu_file_text.h"
#include "dbu/dbu_list_items.h"
#include "dbu/definition_check.h"
#include "platform/whole_file.h"

namespace {

constexpr int kExitPass = 0;
constexpr int kExitFail = 1;
constexpr int kExitTrouble = 2;

constexpr std::array<xq::ExitStatus, 3> kExitStatuses{{
    {"0", "every line passes (check), DBU N passes (show), or --help or --version was answered"},
    {"1", "a line fails (check), DBU N fails (show), or the answer to --help or --version could not be written to "
          "standard output"},
    {"2", "the file cannot be read, there is no DBU N, or the arguments are not understood"},
}};

constexpr xq::CommandInfo kCommand{
    "xqdbu",
    "Usage: xqdbu check [FILE]\n"
    "       xqdbu show [FILE] N\n"
    "       xqdbu --help | -h | --version\n"
    "\n"
    "Checks a database units file the way the settings module xqset reads it, for\n"
    "people who edit it by hand; it never changes the file. FILE is XQ.DBU in the\n"
    "current directory when not given (a FILE starting with - goes after --).\n"
    "  check   one line for each DBU that the module would refuse, and why\n"
    "  show    the decoded work table of DBU N, and whether it passes\n"
    "\n"
    "Exit statuses:\n",
    kExitStatuses,
    true,
};

struct Arguments {
  enum class Command { Check, Show };
  Command command = Command::Check;
  std::string file = xq::kDbuFileName;
  int dbu = 0;
};

std::optional<int> DbuNumber(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string Unknown(std::string_view word) { return xq::UnknownArgumentMessage(kCommand.name, word); }

// What the words ask for, or what to tell the user when they do not fit.
std::variant<Arguments, std::string> ParseArguments(const std::vector<std::string>& words) {
  if (words.empty()) return std::string("xqdbu: check or show? (try --help)\n");
  Arguments arguments;
  if (words[0] == "check") {
    if (words.size() > 2) return Unknown(words[2]);
    if (words.size() == 2) arguments.file = words[1];
    return arguments;
  }
  if (words[0] == "show") {
    if (words.size() > 3) return Unknown(words[3]);
    const std::optional<int> number = words.size() > 1 ? DbuNumber(words.back()) : std::nullopt;
    if (!number) return std::string("xqdbu: show needs the number of a DBU: xqdbu show [FILE] N\n");
    arguments.command = Arguments::Command::Show;
    if (words.size() == 3) arguments.file = words[1];
    arguments.dbu = *number;
    return arguments;
  }
  return Unknown(words[0]);
}

// Brackets show where a text starts and ends, blanks included. The file's bytes are in the
// display's character set: anything outside plain ASCII is shown by its code, so the terminal
// prints what is really there.
std::string Bracketed(std::string_view text) { return "[" + xq::VisibleBytes(text) + "]"; }

// Why the module would not take DBU `line` (as the block holds it, `decoded` its decoding), or
// nothing.
std::optional<std::string> Problem(std::string_view line, const xq::DbuDecoding& decoded) {
  if (!xq::DbuListEntryOf(line)) {
    return std::string(line.find(',') == std::string_view::npos
                           ? "the DBU list stops here (\"Error in XQ.DBU...\"): no \",\" after the name"
                           : "the DBU list stops here (\"Error in XQ.DBU...\"): the name is empty");
  }
  if (decoded.Passed()) return std::nullopt;
  std::string problem;
  if (decoded.errorDefinition > 0) problem = "definition " + std::to_string(decoded.errorDefinition) + ": ";
  return problem + std::string(xq::RefusalInWords(decoded.refusal));
}

int Check(const std::string& file, const std::vector<std::string>& lines) {
  int failures = 0;
  const auto report = [&](std::size_t lineNumber, const std::string& what) {
    std::cout << file << ":" << lineNumber << ": " << what << "\n";
    ++failures;
  };
  const std::size_t dbus = std::min(lines.size(), static_cast<std::size_t>(xq::kMaxDbuLines));
  for (std::size_t i = 0; i < dbus; ++i) {
    const std::string text = xq::BlockTextOf(lines[i]);
    if (text.size() < lines[i].size()) {
      report(i + 1, "the line is longer than " + std::to_string(text.size()) + " bytes; only that much is used");
    }
    if (const std::optional<std::string> problem = Problem(text, xq::DecodeDbuLine(text))) report(i + 1, *problem);
  }
  if (lines.size() > dbus) {
    report(dbus + 1, "the file has " + std::to_string(lines.size()) + " lines; only the first " +
                         std::to_string(dbus) + " are DBUs, the rest is kept but never used");
  }
  if (failures == 0) {
    std::cout << file << ": " << dbus << (dbus == 1 ? " DBU" : " DBUs") << ", all pass\n";
    return kExitPass;
  }
  return kExitFail;
}

int Show(const std::string& file, const std::vector<std::string>& lines, int dbu) {
  const std::size_t dbus = std::min(lines.size(), static_cast<std::size_t>(xq::kMaxDbuLines));
  if (dbu < 1 || static_cast<std::size_t>(dbu) > dbus) {
    std::cerr << "xqdbu: " << file << " has DBUs 1 to " << dbus << "; there is no DBU " << dbu << "\n";
    return kExitTrouble;
  }
  const std::string text = xq::BlockTextOf(lines[static_cast<std::size_t>(dbu - 1)]);
  const xq::DbuDecoding decoded = xq::DecodeDbuLine(text);
  std::cout << "DBU " << dbu << ": " << xq::VisibleBytes(text) << "\n"
            << "workTable   column 0        column 1        column 2\n";
  int lastRow = 0;
  for (int row = 1; row < xq::kWorkTableRows; ++row) {
    for (const std::string& cell : decoded.workTable[static_cast<std::size_t>(row)]) {
      if (!cell.empty()) lastRow = row;
    }
  }
  for (int row = 0; row <= lastRow; ++row) {
    const auto& cells = decoded.workTable[static_cast<std::size_t>(row)];
    char lineOut[160];
    std::snprintf(lineOut, sizeof lineOut, "  row %d     %-15s %-15s %s\n", row, Bracketed(cells[0]).c_str(),
                  Bracketed(cells[1]).c_str(), Bracketed(cells[2]).c_str());
    std::cout << lineOut;
  }
  if (const std::optional<std::string> problem = Problem(text, decoded)) {
    std::cout << "refused: " << *problem << "\n";
    return kExitFail;
  }
  std::cout << "passes\n";
  return kExitPass;
}

}  // namespace

int main(int argc, char** argv) {
  const xq::CommandLine commandLine = xq::ReadCommandLine({argv + 1, argv + argc}, kCommand);
  if (commandLine.answered) return xq::PrintAnswer(commandLine);
  const std::variant<Arguments, std::string> parsed = ParseArguments(commandLine.operands);
  if (const std::string* refused = std::get_if<std::string>(&parsed)) {
    std::cerr << *refused;
    return kExitTrouble;
  }
  const Arguments* arguments = &std::get<Arguments>(parsed);
  std::vector<std::string> lines;
  try {
    lines = xq::SplitDbuFile(xq::ReadWholeFile(arguments->file));
  } catch (const std::system_error& error) {
    std::cerr << "xqdbu: cannot read " << arguments->file << ": " << error.code().message() << "\n";
    return kExitTrouble;
  }
  if (arguments->command == Arguments::Command::Show) return Show(arguments->file, lines, arguments->dbu);
  return Check(arguments->file, lines);
}
