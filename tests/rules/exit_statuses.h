#pragma once
// The exit statuses a program's --help, its manual page and the README give, read from each in
// its own markup, so that they can be held against one another: the same statuses with the same
// meanings, however each is wrapped and marked up.

#include <string>
#include <string_view>
#include <vector>

#include "rules/fault.h"

namespace xq::rules {

struct StatusMeaning {
  std::string status;   // "2", "128+n"
  // One blank between words, no markup, no full stop at the end; compared without case.
  std::string meaning;
};

// The rows after the line that starts "Exit status" of --help's text: each row indented by two
// blanks, its continuation lines by more, up to a blank line.
std::vector<StatusMeaning> StatusesInHelp(std::string_view help);
// The tagged paragraphs (.TP, .IP) of the page's EXIT STATUS section.
std::vector<StatusMeaning> StatusesInManPage(std::string_view page);
// The rows of the table (or the items of the list) under the README's first heading that names
// exit statuses. Rows whose first cell is no status ("(none)") are left out.
std::vector<StatusMeaning> StatusesInReadme(std::string_view readme);

// What `other` (named so in the faults) gives differently from `reference`.
std::vector<Fault> StatusDifferences(const std::vector<StatusMeaning>& reference, std::string_view referenceName,
                                     const std::vector<StatusMeaning>& other, std::string_view otherName);

}  // namespace xq::rules
