// Checks "XQ.DBU" the way the settings module reads it, for people who edit the file by hand.
//
//   xqdbu check [--strict] [FILE]    one line per DBU that the module would refuse, and why
//   xqdbu show [FILE] N              the work table of DBU N as the siblings receive it
//
// FILE is "XQ.DBU" in the current directory when not given, "-" standard input; a pipe or a
// terminal is read as a file is. --help and --version as every program of the module.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
#include "frame/return_paths.h"
#include "module/handover_block.h"
#include "platform/whole_file.h"

namespace {

constexpr int kExitPass = 0;
constexpr int kExitFail = 1;
constexpr int kExitTrouble = 2;

constexpr std::array<xq::ExitStatus, 3> kExitStatuses{{
    {"0", "every DBU passes (check), DBU N passes (show), or --help or --version was answered"},
    {"1", "a DBU the module would use is refused, or with --strict a note was made (check); DBU N is refused "
          "(show); or the output could not be written to standard output"},
    {"2", "the file cannot be read, there is no DBU N, or the arguments are not understood"},
}};

constexpr std::string_view kStrict = "--strict";
constexpr std::array<std::string_view, 1> kOwnOptions{kStrict};

constexpr xq::CommandInfo kCommand{
    "xqdbu",
    "Usage: xqdbu check [--strict] [FILE]\n"
    "       xqdbu show [FILE] N\n"
    "       xqdbu --help | -h | --version\n"
    "\n"
    "Checks a database units file the way the settings module xqset reads it, for\n"
    "people who edit it by hand; it never changes the file. FILE is XQ.DBU in the\n"
    "current directory when not given, - for standard input (a FILE starting with\n"
    "- goes after --); a pipe is read as a file is.\n"
    "  check   one line for each DBU that the module would refuse, and why, and a\n"
    "          note for each part that the module keeps but never uses\n"
    "  show    the work table of DBU N as the siblings receive it, and whether the\n"
    "          DBU passes\n"
    "  --strict  the notes count as failures\n"
    "\n"
    "Exit statuses:\n",
    kExitStatuses,
    true,
    kOwnOptions,
};

constexpr std::string_view kStandardInput = "-";

struct Arguments {
  enum class Command { Check, Show };
  Command command = Command::Check;
  std::string file = xq::kDbuFileName;
  int dbu = 0;
  bool strict = false;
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

// What the command line asks for, or what to tell the user when it does not fit.
std::variant<Arguments, std::string> ParseArguments(const xq::CommandLine& line) {
  const std::vector<std::string>& words = line.operands;
  if (words.empty()) return std::string("xqdbu: check or show? (try --help)\n");
  Arguments arguments;
  arguments.strict = !line.options.empty();
  if (words[0] == "check") {
    if (words.size() > 2) return Unknown(words[2]);
    if (words.size() == 2) arguments.file = words[1];
    return arguments;
  }
  if (words[0] == "show") {
    if (arguments.strict) return Unknown(kStrict);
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

// The file as the user named it, for what is printed: no byte of it may act on a terminal.
std::string Shown(const std::string& file) {
  return file == kStandardInput ? std::string("(standard input)") : xq::VisibleBytes(file);
}

// What the module reads of the file (its first 60 lines, each up to the block's text limit) and
// whether a line follows them, which the module keeps but never uses.
struct DbuInput {
  xq::DbuFileAsRead read;
  bool goesOn = false;
};

// Takes the file's bytes as they come, until the module's part is read and it is known whether
// anything follows it.
class InputTaker {
 public:
  bool Take(std::string_view bytes) {
    const std::uint64_t base = taken_;
    taken_ += bytes.size();
    if (!linesRead_) {
      if (lines_.Take(bytes)) return true;
      linesRead_ = true;
      input_.read = lines_.End();
    }
    const std::uint64_t rest = input_.read.restStart;
    if (rest >= taken_) return true;  // the next bytes tell
    // The end-of-file mark ends what the module reads: after it nothing is a line.
    input_.goesOn = input_.read.lines.size() == xq::kMaxDbuLines && bytes[rest - base] != xq::kEndOfFileMark;
    return false;
  }

  DbuInput End() {
    if (!linesRead_) input_.read = lines_.End();
    return std::move(input_);
  }

 private:
  xq::DbuLineReader lines_{xq::kMaxDbuLines, xq::kTextCapacity};
  bool linesRead_ = false;
  std::uint64_t taken_ = 0;
  DbuInput input_;
};

// A pipe, a FIFO or a terminal read from where it stands until it ends or no more is wanted.
void ReadStream(int descriptor, InputTaker& taker) {
  std::array<char, 16 * 1024> buffer{};
  while (true) {
    const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw std::system_error(errno, std::generic_category(), "reading");
    if (count == 0 || !taker.Take({buffer.data(), static_cast<std::size_t>(count)})) return;
  }
}

// A regular file is read as the module reads it; a pipe, a FIFO or a terminal is read as a stream
// (the one that comes in as "-" too). Anything else is no file of DBUs. Throws std::system_error.
DbuInput ReadDbuInput(const std::string& file) {
  InputTaker taker;
  if (file == kStandardInput) {
    ReadStream(STDIN_FILENO, taker);
    return taker.End();
  }
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) throw std::system_error(errno, std::generic_category(), "stat");
  if (S_ISREG(status.st_mode)) {
    xq::ReadFileFromStart(file, [&taker](std::string_view bytes) { return taker.Take(bytes); });
  } else if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
    // Opened as cat opens it: a FIFO waits here for its writer.
    const struct Stream {
      int descriptor;
      ~Stream() {
        if (descriptor >= 0) ::close(descriptor);
      }
    } stream{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (stream.descriptor < 0) throw std::system_error(errno, std::generic_category(), "open");
    ReadStream(stream.descriptor, taker);
  } else {
    throw xq::FileRefused(EINVAL, "not a regular file");
  }
  return taker.End();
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

const std::string kLongLineNote = "note: the line is longer than " + std::to_string(xq::kTextCapacity) +
                                  " bytes; the module keeps the rest but never uses it";

// What a command leaves: its report for standard output, a message for standard error, its status.
struct Outcome {
  int status = kExitPass;
  std::string out;
  std::string err;
};

Outcome Check(const std::string& file, const DbuInput& input, bool strict) {
  Outcome outcome;
  const std::string shown = Shown(file);
  const std::vector<std::string>& lines = input.read.lines;
  int refusals = 0;
  int notes = 0;
  const auto report = [&](std::size_t lineNumber, const std::string& what) {
    outcome.out += shown + ":" + std::to_string(lineNumber) + ": " + what + "\n";
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (input.read.lineRests[i].length > 0) {
      report(i + 1, kLongLineNote);
      ++notes;
    }
    if (const std::optional<std::string> problem = Problem(lines[i], xq::DecodeDbuLine(lines[i]))) {
      report(i + 1, *problem);
      ++refusals;
    }
  }
  if (input.goesOn) {
    report(lines.size() + 1, "note: the file goes on after its " + std::to_string(lines.size()) +
                                 "th line; the module keeps the rest but never uses it");
    ++notes;
  }
  if (lines.empty()) {
    outcome.out += shown + ": note: the file has no DBUs\n";
    ++notes;
  } else if (refusals == 0) {
    outcome.out += shown + ": " + std::to_string(lines.size()) + (lines.size() == 1 ? " DBU" : " DBUs") + ", all pass";
    if (notes > 0) outcome.out += strict ? ", but --strict counts the notes" : "; notes do not count";
    outcome.out += "\n";
  }
  outcome.status = refusals > 0 || (strict && notes > 0) ? kExitFail : kExitPass;
  return outcome;
}

void PrintTable(Outcome& outcome, const xq::WorkTable& table) {
  outcome.out += "            column 0        column 1        column 2\n";
  int lastRow = 0;
  for (int row = 1; row < xq::kWorkTableRows; ++row) {
    for (const std::string& cell : table[static_cast<std::size_t>(row)]) {
      if (!cell.empty()) lastRow = row;
    }
  }
  for (int row = 0; row <= lastRow; ++row) {
    const auto& cells = table[static_cast<std::size_t>(row)];
    char line[160];
    std::snprintf(line, sizeof line, "  row %d     %-15s %-15s %s\n", row, Bracketed(cells[0]).c_str(),
                  Bracketed(cells[1]).c_str(), Bracketed(cells[2]).c_str());
    outcome.out += line;
  }
}

Outcome Show(const std::string& file, const DbuInput& input, int dbu) {
  Outcome outcome;
  const std::vector<std::string>& lines = input.read.lines;
  if (lines.empty()) {
    outcome.err = "xqdbu: " + Shown(file) + ": the file has no DBUs\n";
    outcome.status = kExitTrouble;
    return outcome;
  }
  if (dbu < 1 || static_cast<std::size_t>(dbu) > lines.size()) {
    outcome.err = "xqdbu: " + Shown(file) + " has DBUs 1 to " + std::to_string(lines.size()) + "; there is no DBU " +
                  std::to_string(dbu) + "\n";
    outcome.status = kExitTrouble;
    return outcome;
  }
  const auto index = static_cast<std::size_t>(dbu - 1);
  const std::string& text = lines[index];
  const xq::DbuDecoding decoded = xq::DecodeDbuLine(text);
  outcome.out += "DBU " + std::to_string(dbu) + ": " + xq::VisibleBytes(text) + "\n";
  if (input.read.lineRests[index].length > 0) outcome.out += kLongLineNote + "\n";
  xq::WorkTable received = decoded.workTable;
  xq::ClearNumberSigns(received);
  if (received == decoded.workTable) {
    outcome.out += "workTable, as decoded and as the siblings receive it:\n";
    PrintTable(outcome, received);
  } else {
    outcome.out += "workTable as decoded:\n";
    PrintTable(outcome, decoded.workTable);
    outcome.out += "workTable as the siblings receive it (a unit \"#\" blanked on the way back):\n";
    PrintTable(outcome, received);
  }
  if (const std::optional<std::string> problem = Problem(text, decoded)) {
    outcome.out += "refused: " + *problem + "\n";
    outcome.status = kExitFail;
  } else {
    outcome.out += "passes\n";
  }
  return outcome;
}

// The outcome written as an answer is: a report that never arrived is no success.
int Answer(const Outcome& outcome) {
  xq::CommandLine answer;
  answer.answered = true;
  answer.name = kCommand.name;
  answer.status = outcome.status;
  answer.out = outcome.out;
  answer.err = outcome.err;
  return xq::PrintAnswer(answer);
}

}  // namespace

int main(int argc, char** argv) {
  const xq::CommandLine commandLine = xq::ReadCommandLine({argv + 1, argv + argc}, kCommand);
  if (commandLine.answered) return xq::PrintAnswer(commandLine);
  const std::variant<Arguments, std::string> parsed = ParseArguments(commandLine);
  if (const std::string* refused = std::get_if<std::string>(&parsed)) return Answer({kExitTrouble, {}, *refused});
  const Arguments& arguments = std::get<Arguments>(parsed);
  DbuInput input;
  try {
    input = ReadDbuInput(arguments.file);
  } catch (const xq::FileRefused& refusal) {
    return Answer({kExitTrouble, {}, "xqdbu: cannot read " + Shown(arguments.file) + ": " + refusal.Reason() + "\n"});
  } catch (const std::system_error& error) {
    return Answer(
        {kExitTrouble, {}, "xqdbu: cannot read " + Shown(arguments.file) + ": " + error.code().message() + "\n"});
  }
  if (arguments.command == Arguments::Command::Show) return Answer(Show(arguments.file, input, arguments.dbu));
  return Answer(Check(arguments.file, input, arguments.strict));
}
