/*
 * Holds the includes of one source text against a fixed table of floors: a folder may include
 * itself and folders on lower floors, but none on a higher floor and no other on its own.
 * IncludeFaults passes over system headers and judges how a path is spelled, and CheckFloor judges
 * where it leads. Floors are looked up by a path's first folder, so a path with ./ or ../ is
 * resolved first and can give two faults.
 */
#include "rules/include_rules.h"

#include <array>
#include <string>
#include <utility>

#include "rules/source_tokens.h"

namespace xq::rules {

namespace {

// A higher number may include a lower one. Folders with the same number are neighbours that must
// not include each other, so a new folder's number decides both.
constexpr std::array<std::pair<std::string_view, int>, 9> kFloors{{
    {"app", 5},
    {"symbols", 4},
    {"dbu", 4},
    {"tablet", 4},
    {"cursor", 4},
    {"frame", 3},
    {"console", 2},
    {"module", 1},
    {"platform", 0},
}};

std::string_view FirstComponent(std::string_view path) { return path.substr(0, path.find('/')); }

bool HasDotComponent(std::string_view path) {
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view component = path.substr(start, end - start);
    // Whole components are compared, so a name that merely contains dots, such as "a..b", does not
    // count.
    if (component == "." || component == "..") return true;
    start = end + 1;
  }
  return false;
}

// The path as the compiler finds it from the including folder: "../frame/x.h" from console is
// "frame/x.h"; empty when it leaves src/.
std::string Resolved(std::string_view folder, std::string_view path) {
  std::vector<std::string> parts{std::string(folder)};
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component == "..") {
      // From console, "../../tests/x.h" uses up "console" with its first "..", and the second
      // finds nothing left to remove.
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (component != "." && !component.empty()) {
      parts.emplace_back(component);
    }
  }
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

std::string Quoted(const Include& include) {
  return include.angled ? "<" + include.path + ">" : "\"" + include.path + "\"";
}

// The floor rule for one include that reaches target (a path from src/).
void CheckFloor(std::string_view folder, std::string_view target, const Include& include, std::string_view shownAs,
                std::vector<Fault>& faults) {
  const std::string_view targetFolder = FirstComponent(target);
  // Comes before the lookup, so a folder may include its own files even when the table does not
  // list it.
  if (targetFolder == folder) return;
  const int from = FloorOf(folder);
  const int to = FloorOf(targetFolder);
  const std::string what = "includes " + Quoted(include) + ": ";
  // Has to come before the comparison: two unlisted folders both have -1 and would otherwise be
  // reported as standing side by side.
  if (to < 0) {
    faults.push_back({std::string(shownAs), include.line, what + std::string(targetFolder) + " is no floor of src/"});
  } else if (to == from) {
    faults.push_back({std::string(shownAs), include.line,
                      what + std::string(folder) + " and " + std::string(targetFolder) +
                          " stand side by side, and neither includes the other"});
  } else if (to > from) {
    faults.push_back({std::string(shownAs), include.line,
                      what + std::string(folder) + " may not include " + std::string(targetFolder) +
                          ", a floor above it"});
  }
}

}  // namespace

int FloorOf(std::string_view folder) {
  for (const auto& [name, floor] : kFloors) {
    if (name == folder) return floor;
  }
  return -1;
}

std::vector<Fault> IncludeFaults(std::string_view path, std::string_view source, std::string_view shownAs) {
  const std::string_view folder = FirstComponent(path);
  std::vector<Fault> faults;
  for (const Include& include : IncludesOf(source)) {
    const bool named = include.path.find('/') != std::string::npos;
    // A system header; the project's are quoted, or named by a floor's folder.
    if (include.angled && !(named && FloorOf(FirstComponent(include.path)) >= 0)) continue;
    const std::string what = "includes " + Quoted(include) + ": ";
    if (HasDotComponent(include.path)) {
      const std::string target = Resolved(folder, include.path);
      faults.push_back({std::string(shownAs), include.line,
                        what + "an include names its folder from src/, never with ./ or ../" +
                            (target.empty() ? std::string(" (this one leaves src/)") : " (\"" + target + "\")")});
      // The spelling is already a fault, and the floor is checked as well; a path that leaves src/
      // has no floor to check.
      if (!target.empty()) CheckFloor(folder, target, include, shownAs, faults);
    } else if (!named) {
      faults.push_back({std::string(shownAs), include.line,
                        what + "it names no folder (\"" + std::string(folder) + "/" + include.path + "\")"});
    } else {
      CheckFloor(folder, include.path, include, shownAs, faults);
    }
  }
  return faults;
}

}  // namespace xq::rules
