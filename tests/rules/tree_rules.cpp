#include "rules/tree_rules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "rules/include_rules.h"
#include "rules/mutable_state.h"
#include "rules/source_tokens.h"

namespace xq::rules {

namespace {

namespace fs = std::filesystem;

struct Allowed {
  int line = 0;
  bool used = false;
};

// Keyed by file under src/ and name.
using AllowList = std::map<std::pair<std::string, std::string>, Allowed>;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

AllowList ReadAllowList(const fs::path& path, std::vector<Fault>& faults) {
  AllowList allowed;
  std::ifstream in(path);
  if (!in) {
    faults.push_back({path.string(), 0, "cannot read the allow-list"});
    return allowed;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string file;
    std::string name;
    std::string reason;
    if (!(words >> file)) continue;
    words >> name;
    std::getline(words >> std::ws, reason);
    if (name.empty() || reason.empty()) {
      faults.push_back({path.string(), number, "an entry is \"<file under src/> <name> <reason>\": " + line});
      continue;
    }
    allowed[{file, name}] = Allowed{number, false};
  }
  return allowed;
}

bool IsSource(const fs::path& path) {
  const std::string name = path.filename().string();
  return name.ends_with(".h") || name.ends_with(".cpp") || name.ends_with(".h.in");
}

std::string StateMessage(const MutableState& state) {
  const std::string what = state.kind == StateKind::FileScope      ? state.name + " is mutable state at file scope"
                           : state.kind == StateKind::StaticMember ? "the static member " + state.name + " is mutable state"
                                                                   : "the function static " + state.name + " is mutable state";
  return what + ": keep it in the object that owns it (the run's Module or a member), or make it a constant; "
                "only what a signal handler must reach may stand on the allow-list";
}

}  // namespace

std::vector<Fault> TreeFaults(const fs::path& sourceRoot, const fs::path& allowList) {
  std::vector<Fault> faults;
  AllowList allowed = ReadAllowList(allowList, faults);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceRoot)) {
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string path = file.lexically_relative(sourceRoot).generic_string();
    const std::string shownAs = "src/" + path;
    if (path.find('/') == std::string::npos || FloorOf(path.substr(0, path.find('/'))) < 0) {
      faults.push_back({shownAs, 0, "stands in no floor of src/ (app, symbols, dbu, tablet, cursor, frame, console, "
                                    "module, platform)"});
      continue;
    }
    const std::string source = ReadFile(file);
    for (Fault& fault : IncludeFaults(path, source, shownAs)) faults.push_back(std::move(fault));
    for (const MutableState& state : MutableStateIn(Tokenize(source))) {
      const auto entry = allowed.find({path, state.name});
      if (entry != allowed.end()) {
        entry->second.used = true;
      } else {
        faults.push_back({shownAs, state.line, StateMessage(state)});
      }
    }
  }
  for (const auto& [key, entry] : allowed) {
    if (!entry.used) {
      faults.push_back({allowList.string(), entry.line,
                        key.first + " holds no mutable state " + key.second + " any more: remove the entry"});
    }
  }
  return faults;
}

}  // namespace xq::rules
