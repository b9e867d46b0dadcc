/*
 * Trims and compares texts, with the module's compare operands as a thin layer over the plain
 * functions, and holds the message pause.
 */
#include "console/text_utils.h"

#include <string>

namespace xq {

namespace {

char FoldAsciiLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Without this an all-blank text would make substr throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool EqualIgnoringBlanksAndCase(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  // Two blank texts are therefore unequal, while " Yes " equals "YES".
  if (a.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i])) return false;
  }
  return true;
}

void EqualIgnoringCase(Module& m) {
  CompareState& c = m.compare;
  // The view points into the operand itself, so a separate string is built before assigning.
  c.compareLeft = std::string(TrimBlanks(c.compareLeft));
  c.compareRight = std::string(TrimBlanks(c.compareRight));
  c.compareEqual = EqualIgnoringBlanksAndCase(c.compareLeft, c.compareRight) ? 1 : 0;
}

void Pause(Module& m) { m.pauser.Pause(kMessagePausePasses); }

}  // namespace xq
