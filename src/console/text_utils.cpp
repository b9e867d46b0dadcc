#include "console/text_utils.h"

#include <string>

namespace xq {

namespace {

void TrimBlanks(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(0, first);
  text.erase(text.find_last_not_of(' ') + 1);
}

bool IsAsciiLetter(unsigned char code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }

}  // namespace

void EqualIgnoringCase(Module& m) {
  CompareState& c = m.compare;
  TrimBlanks(c.compareLeft);
  TrimBlanks(c.compareRight);
  c.compareEqual = 1;
  if (c.compareLeft.size() != c.compareRight.size() || c.compareLeft.empty()) {
    c.compareEqual = 0;
    return;
  }
  for (size_t i = 0; i < c.compareLeft.size() && c.compareEqual == 1; ++i) {
    const auto a = static_cast<unsigned char>(c.compareLeft[i]);
    const auto b = static_cast<unsigned char>(c.compareRight[i]);
    if (IsAsciiLetter(a)) {
      const int otherCase = a <= 'Z' ? a + 32 : a - 32;
      if (b != a && b != otherCase) c.compareEqual = 0;
    } else if (b != a) {
      c.compareEqual = 0;
    }
  }
}

void Pause(Module& m) { m.pauser.Pause(kMessagePausePasses); }

}  // namespace xq
