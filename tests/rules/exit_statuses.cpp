/*
 * Reads exit statuses and their meanings out of three kinds of text and reports where two such
 * lists disagree. The three readers go through their text line by line, wait for the section's
 * heading, collect rows whose meaning may grow over several lines, and stop at the section's end.
 * Meanings are normalized once the rows are whole, so that wrapping and markup no longer count
 * when StatusDifferences compares them. No state is kept between calls, and an empty list stands
 * for a text in which no status was found.
 */
#include "rules/exit_statuses.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace xq::rules {

namespace {

// A newline ends a line rather than starting one: "a\n\nb\n" gives "a", "" and "b", with no empty
// line at the end. A "\r" stays on its line, for Trimmed to take off.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  // A text of blanks alone has to leave here, since substr throws when it is asked to start at
  // npos.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  // The sizes are compared first because std::equal reads as many characters of text as start has.
  // The casts are needed as tolower is undefined for a negative char, which bytes of UTF-8 can be.
  return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    if (StartsWithNoCase(text.substr(at), part)) return true;
  }
  return false;
}

// One blank between words, no code marks or emphasis and no full stop at the end: what wrapping
// and markup may change. (Case is compared apart: "The" starting a sentence, "n" set in italics.)
std::string Normalized(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Stars go in pairs and a single one stays: "**a** * b" becomes "a * b".
    if (c == '`' || (c == '*' && i + 1 < text.size() && text[i + 1] == '*')) {
      if (c == '*') ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      // A blank is added after a word and not after another blank, so leading blanks vanish and a
      // run of them shrinks to one.
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out;
}

// "2", "128+n", "`10`", "**128 + n**" as "2", "128+n", "10", "128+n"; empty for anything else.
std::string StatusOf(std::string_view cell) {
  std::string status;
  for (const char c : cell) {
    if (c != '`' && c != '*' && std::isspace(static_cast<unsigned char>(c)) == 0) status += c;
  }
  // The whole cell has to match, so "(none)", the "---" under a table's head and a word such as
  // "status" all come out empty, which the callers take as "no row".
  return std::regex_match(status, std::regex("[0-9]+(\\+[a-z])?")) ? status : std::string();
}

// "- `2` — the block ..." and "- 2: the block ..." alike.
std::string WithoutLeadingDash(std::string text) {
  // At most one mark is taken off, the first that fits; what follows it belongs to the meaning.
  for (const std::string_view dash : {"\u2014", "-", ":"}) {
    if (text.starts_with(dash)) return Trimmed(text.substr(dash.size()));
  }
  return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Without the sizes, a longer text that merely begins with b would count as the same.
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

void Add(std::vector<StatusMeaning>& rows, std::string_view status, std::string_view meaning) {
  rows.push_back(StatusMeaning{std::string(status), std::string(meaning)});
}

void NormalizeAll(std::vector<StatusMeaning>& rows) {
  // Runs on whole meanings: done piece by piece, it would also take the full stops that end a line
  // in the middle of one.
  for (StatusMeaning& row : rows) row.meaning = Normalized(row.meaning);
}

// The text of a roff line with its font changes, escapes and macros taken out.
std::string Unescaped(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // A backslash with nothing after it escapes nothing and is kept as a character.
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    const char next = line[++i];
    if (next == 'f') {
      // \fB, \f(CW, \f[BI]
      if (i + 1 < line.size() && line[i + 1] == '(') {
        // From the "f" of \f(CW three steps lead to the "W", and the loop's own step goes past it.
        i += 3;
      } else if (i + 1 < line.size() && line[i + 1] == '[') {
        i = line.find(']', i);
      } else {
        ++i;
      }
    } else if (next == '(') {
      const std::string_view name = line.substr(i + 1, 2);
      // A special character of another name is dropped, its two letters included.
      out += name == "em" ? "\u2014" : name == "en" ? "\u2013" : name == "aq" ? "'" : name == "dq" ? "\"" : "";
      i += 2;
    } else if (next == 'e' || next == '\\') {
      out += '\\';
    } else if (next == ' ' || next == '~') {
      out += ' ';
    } else if (next != '&' && next != '%' && next != 'c') {
      // Any other escaped character stands for itself, so "\-\-help" gives "--help"; the three
      // excluded here print nothing.
      out += next;
    }
    // An \f[ without its "]" leaves i at npos. The loop's step would wrap that to 0 and read the
    // line again without end.
    if (i == std::string_view::npos) break;
  }
  return out;
}

std::vector<std::string> MacroArguments(std::string_view rest) {
  std::vector<std::string> arguments;
  for (size_t i = 0; i < rest.size();) {
    if (rest[i] == ' ') {
      ++i;
    } else if (rest[i] == '"') {
      // A quoted argument may hold blanks, and one left open runs to the end of the line.
      const size_t end = std::min(rest.find('"', i + 1), rest.size());
      arguments.emplace_back(rest.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      const size_t end = std::min(rest.find(' ', i), rest.size());
      arguments.emplace_back(rest.substr(i, end - i));
      i = end;
    }
  }
  return arguments;
}

// A font macro's text (.B and .I join their arguments with blanks, .BR and its kin without);
// nothing for any other macro.
std::string RoffText(std::string_view line) {
  if (line.empty() || (line[0] != '.' && line[0] != '\'')) return Unescaped(line);
  const size_t nameEnd = std::min(line.find(' '), line.size());
  const std::string_view macro = line.substr(1, nameEnd - 1);
  const std::vector<std::string> arguments = MacroArguments(line.substr(nameEnd));
  const bool joined = macro == "B" || macro == "I" || macro == "SM" || macro == "SB";
  const bool alternating = macro.size() == 2 && std::string_view("BIR").find(macro[0]) != std::string_view::npos &&
                           std::string_view("BIR").find(macro[1]) != std::string_view::npos;
  if (!joined && !alternating) return {};
  std::string text;
  // ".BI 128+ n" gives "128+n", which StatusOf accepts, while ".B a b" keeps its blank as "a b".
  for (const std::string& argument : arguments) text += (joined && !text.empty() ? " " : "") + argument;
  return Unescaped(text);
}

std::string MacroOf(std::string_view line) {
  if (line.empty() || (line[0] != '.' && line[0] != '\'')) return {};
  return std::string(line.substr(1, std::min(line.find(' '), line.size()) - 1));
}

}  // namespace

std::vector<StatusMeaning> StatusesInHelp(std::string_view help) {
  std::vector<StatusMeaning> rows;
  bool inside = false;
  for (const std::string& line : Lines(help)) {
    if (!inside) {
      inside = StartsWithNoCase(line, "exit status");
      continue;
    }
    if (Trimmed(line).empty()) break;
    const size_t indent = line.find_first_not_of(' ');
    // An indent of exactly two starts a row; a line indented otherwise continues the last one, or
    // is passed over while there is none.
    if (indent == 2) {
      const size_t statusEnd = std::min(line.find(' ', indent), line.size());
      Add(rows, line.substr(indent, statusEnd - indent), Trimmed(line.substr(statusEnd)));
    } else if (!rows.empty()) {
      rows.back().meaning += ' ' + Trimmed(line);
    }
  }
  NormalizeAll(rows);
  return rows;
}

std::vector<StatusMeaning> StatusesInManPage(std::string_view page) {
  std::vector<StatusMeaning> rows;
  bool inside = false;
  bool tagNext = false;
  bool inItem = false;
  for (const std::string& line : Lines(page)) {
    const std::string macro = MacroOf(line);
    if (macro == "SH") {
      if (inside) break;
      inside = ContainsNoCase(line, "EXIT STATUS");
      continue;
    }
    if (!inside || macro == "\\\"") continue;
    if (macro == "TP") {
      // The tag is on the next line of text, not on this one, so the row is added there. Until
      // then nothing may be added to the item before.
      tagNext = true;
      inItem = false;
    } else if (macro == "IP") {
      // Unlike .TP, .IP carries its tag as an argument; without one it starts no item.
      const std::vector<std::string> arguments = MacroArguments(line.substr(3));
      inItem = !arguments.empty();
      if (inItem) Add(rows, StatusOf(Unescaped(arguments[0])), "");
    } else if (macro == "PP" || macro == "LP" || macro == "P" || macro == "RS" || macro == "RE") {
      inItem = false;
    } else if (tagNext) {
      Add(rows, StatusOf(RoffText(line)), "");
      tagNext = false;
      inItem = true;
    } else if (inItem) {
      // Macros other than fonts give an empty text here, and the extra blank they leave is removed
      // by NormalizeAll.
      rows.back().meaning += (rows.back().meaning.empty() ? "" : " ") + RoffText(line);
    }
  }
  // Items whose tag is no status are kept until now so that their text gathers in their own row
  // and not in that of the status before.
  std::erase_if(rows, [](const StatusMeaning& row) { return row.status.empty(); });
  NormalizeAll(rows);
  return rows;
}

std::vector<StatusMeaning> StatusesInReadme(std::string_view readme) {
  const std::regex heading("^#{1,6}\\s.*");
  // The status is matched as short as possible, which leaves the colon of "- 2: text" out of it.
  const std::regex item("^\\s*[-*+]\\s+(\\S+?):?\\s+(.*)$");
  std::vector<StatusMeaning> rows;
  bool inside = false;
  bool inItem = false;
  for (const std::string& line : Lines(readme)) {
    if (std::regex_match(line, heading)) {
      if (inside) break;
      inside = ContainsNoCase(line, "exit status");
      continue;
    }
    if (!inside) continue;
    std::smatch match;
    const std::string trimmed = Trimmed(line);
    if (trimmed.starts_with('|')) {
      std::vector<std::string> cells;
      std::string cell;
      for (size_t i = 1; i < trimmed.size(); ++i) {
        // An escaped bar is part of the cell's text and does not end it.
        if (trimmed[i] == '\\' && i + 1 < trimmed.size() && trimmed[i + 1] == '|') {
          cell += trimmed[++i];
        } else if (trimmed[i] == '|') {
          cells.push_back(Trimmed(cell));
          cell.clear();
        } else {
          cell += trimmed[i];
        }
      }
      // The bar that closes a row leaves an empty cell behind; a row without that bar still has
      // its last cell here.
      if (!Trimmed(cell).empty()) cells.push_back(Trimmed(cell));
      inItem = false;
      if (cells.size() >= 2 && !StatusOf(cells[0]).empty()) Add(rows, StatusOf(cells[0]), cells[1]);
    } else if (std::regex_match(line, match, item)) {
      inItem = !StatusOf(match[1].str()).empty();
      if (inItem) Add(rows, StatusOf(match[1].str()), WithoutLeadingDash(match[2].str()));
    } else if (trimmed.empty()) {
      inItem = false;
    } else if (inItem) {
      rows.back().meaning += ' ' + trimmed;
    }
  }
  NormalizeAll(rows);
  return rows;
}

std::vector<Fault> StatusDifferences(const std::vector<StatusMeaning>& reference, std::string_view referenceName,
                                     const std::vector<StatusMeaning>& other, std::string_view otherName) {
  const auto find = [](const std::vector<StatusMeaning>& rows, const std::string& status) {
    return std::find_if(rows.begin(), rows.end(), [&](const StatusMeaning& row) { return row.status == status; });
  };
  std::vector<Fault> faults;
  // One fault for the whole text, instead of one for each status of the reference.
  if (other.empty()) {
    faults.push_back({std::string(otherName), 0, "gives no exit statuses (no section of them was found)"});
    return faults;
  }
  for (const StatusMeaning& row : reference) {
    const auto there = find(other, row.status);
    if (there == other.end()) {
      faults.push_back({std::string(otherName), 0,
                        "gives no exit status " + row.status + " (" + std::string(referenceName) + ": \"" +
                            row.meaning + "\")"});
    } else if (!SameIgnoringCase(there->meaning, row.meaning)) {
      faults.push_back({std::string(otherName), 0,
                        "exit status " + row.status + " means \"" + there->meaning + "\" there, but \"" + row.meaning +
                            "\" in " + std::string(referenceName)});
    }
  }
  // Shared statuses were compared above, so this pass looks just for those the reference lacks.
  for (const StatusMeaning& row : other) {
    if (find(reference, row.status) == reference.end()) {
      faults.push_back({std::string(otherName), 0,
                        "gives exit status " + row.status + ", which " + std::string(referenceName) + " does not"});
    }
  }
  return faults;
}

}  // namespace xq::rules
