#pragma once
// C++ source as the house rules read it: the tokens outside comments, literals and preprocessor
// lines, and the include lines themselves.

#include <string>
#include <string_view>
#include <vector>

namespace xq::rules {

struct Token {
  // An identifier or keyword, a number, "\"\"" for any string or character literal, "::" or "->",
  // or one other character.
  std::string text;
  int line = 0;
};

std::vector<Token> Tokenize(std::string_view source);

struct Include {
  std::string path;
  bool angled = false;
  int line = 0;
};

// The #include lines outside block comments, in order.
std::vector<Include> IncludesOf(std::string_view source);

}  // namespace xq::rules
