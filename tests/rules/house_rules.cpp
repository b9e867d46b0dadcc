// house_rules: the rules of the house that the build does not hold by itself, as a test.
//   house_rules tree SRC ALLOW_LIST
//     the floors of the includes, and no mutable state outside the objects of a run
//   house_rules exit-statuses PROGRAM MANUAL_PAGE [README]
//     the exit statuses PROGRAM --help gives, the same in the manual page (and the README)
// Prints one line a fault and ends with status 1 when there is any.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/exit_statuses.h"
#include "rules/tree_rules.h"

namespace {

using xq::rules::Fault;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t length; (length = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, length);
  pclose(pipe);
  return output;
}

std::vector<Fault> ExitStatusFaults(const std::string& program, const std::string& manPage, const std::string& readme) {
  const std::string helpName = std::filesystem::path(program).filename().string() + " --help";
  const auto help = xq::rules::StatusesInHelp(OutputOf("'" + program + "' --help"));
  std::vector<Fault> faults;
  if (help.empty()) faults.push_back({helpName, 0, "gives no exit statuses"});
  const auto append = [&faults](std::vector<Fault> more) { faults.insert(faults.end(), more.begin(), more.end()); };
  append(xq::rules::StatusDifferences(help, helpName, xq::rules::StatusesInManPage(ReadFile(manPage)), manPage));
  if (!readme.empty()) {
    append(xq::rules::StatusDifferences(help, helpName, xq::rules::StatusesInReadme(ReadFile(readme)), readme));
  }
  return faults;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<Fault> faults;
  if (arguments.size() == 3 && arguments[0] == "tree") {
    faults = xq::rules::TreeFaults(arguments[1], arguments[2]);
  } else if ((arguments.size() == 3 || arguments.size() == 4) && arguments[0] == "exit-statuses") {
    faults = ExitStatusFaults(arguments[1], arguments[2], arguments.size() == 4 ? arguments[3] : "");
  } else {
    std::fputs("usage: house_rules tree SRC ALLOW_LIST\n"
               "       house_rules exit-statuses PROGRAM MANUAL_PAGE [README]\n",
               stderr);
    return 2;
  }
  for (const Fault& fault : faults) std::printf("%s\n", xq::rules::Describe(fault).c_str());
  return faults.empty() ? 0 : 1;
}
