#include "rules/source_tokens.h"

#include <cctype>
#include <regex>

namespace xq::rules {

namespace {

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

class Lexer {
 public:
  explicit Lexer(std::string_view source) : source_(source) {}

  std::vector<Token> Run() {
    while (at_ < source_.size()) Step();
    return std::move(tokens_);
  }

 private:
  char Peek(size_t ahead = 0) const { return at_ + ahead < source_.size() ? source_[at_ + ahead] : '\0'; }

  void Advance(size_t count = 1) {
    for (size_t i = 0; i < count && at_ < source_.size(); ++i) {
      if (source_[at_] == '\n') {
        ++line_;
        lineStart_ = true;
      }
      ++at_;
    }
  }

  void Emit(std::string text, int line) { tokens_.push_back(Token{std::move(text), line}); }

  void Step() {
    const char c = Peek();
    if (c == '\n' || std::isspace(static_cast<unsigned char>(c)) != 0) {
      Advance();
      return;
    }
    if (c == '/' && Peek(1) == '/') return SkipToLineEnd(false);
    if (c == '/' && Peek(1) == '*') return SkipBlockComment();
    if (c == '#' && lineStart_) return SkipToLineEnd(true);
    lineStart_ = false;
    const int line = line_;
    if (c == '"' || c == '\'') {
      SkipQuoted(c);
      return Emit("\"\"", line);
    }
    if (std::isdigit(static_cast<unsigned char>(c)) != 0 || (c == '.' && std::isdigit(static_cast<unsigned char>(Peek(1))) != 0)) {
      return LexNumber(line);
    }
    if (IsIdentifierChar(c)) return LexIdentifier(line);
    if ((c == ':' && Peek(1) == ':') || (c == '-' && Peek(1) == '>')) {
      Emit(std::string(source_.substr(at_, 2)), line);
      return Advance(2);
    }
    Emit(std::string(1, c), line);
    Advance();
  }

  // A preprocessor line goes on after a backslash at its end.
  void SkipToLineEnd(bool continued) {
    while (at_ < source_.size() && Peek() != '\n') {
      if (continued && Peek() == '\\' && Peek(1) == '\n') Advance();
      Advance();
    }
  }

  void SkipBlockComment() {
    const bool wasLineStart = lineStart_;
    Advance(2);
    while (at_ < source_.size() && !(Peek() == '*' && Peek(1) == '/')) Advance();
    Advance(2);
    // A comment before a directive leaves the line a directive's.
    lineStart_ = lineStart_ || wasLineStart;
  }

  void SkipQuoted(char quote) {
    Advance();
    while (at_ < source_.size() && Peek() != quote && Peek() != '\n') {
      if (Peek() == '\\') Advance();
      Advance();
    }
    Advance();
  }

  void LexNumber(int line) {
    const size_t start = at_;
    while (at_ < source_.size()) {
      const char c = Peek();
      const bool exponentSign = (c == '+' || c == '-') && std::string_view("eEpP").find(source_[at_ - 1]) != std::string_view::npos;
      if (!IsIdentifierChar(c) && c != '.' && c != '\'' && !exponentSign) break;
      Advance();
    }
    Emit(std::string(source_.substr(start, at_ - start)), line);
  }

  void LexIdentifier(int line) {
    const size_t start = at_;
    while (IsIdentifierChar(Peek())) Advance();
    const std::string_view word = source_.substr(start, at_ - start);
    // A string's prefix: u8"", L'', R"x(...)x".
    if (Peek() == '"' && !word.empty() && word.back() == 'R' && word.size() <= 3) {
      SkipRawString();
      return Emit("\"\"", line);
    }
    if ((Peek() == '"' || Peek() == '\'') && (word == "u8" || word == "u" || word == "U" || word == "L")) {
      SkipQuoted(Peek());
      return Emit("\"\"", line);
    }
    Emit(std::string(word), line);
  }

  void SkipRawString() {
    Advance();
    std::string delimiter = ")";
    while (at_ < source_.size() && Peek() != '(') {
      delimiter += Peek();
      Advance();
    }
    delimiter += '"';
    const size_t end = source_.find(delimiter, at_);
    Advance(end == std::string_view::npos ? source_.size() - at_ : end - at_ + delimiter.size());
  }

  std::string_view source_;
  size_t at_ = 0;
  int line_ = 1;
  bool lineStart_ = true;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view source) { return Lexer(source).Run(); }

std::vector<Include> IncludesOf(std::string_view source) {
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
  std::vector<Include> includes;
  bool inComment = false;
  int lineNumber = 0;
  size_t start = 0;
  while (start < source.size()) {
    const size_t end = std::min(source.find('\n', start), source.size());
    const std::string line(source.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    const bool lineInComment = inComment;
    for (size_t at = 0; at + 1 < line.size(); ++at) {
      if (!inComment && line[at] == '/' && line[at + 1] == '/') break;
      if (line.compare(at, 2, inComment ? "*/" : "/*") == 0) {
        inComment = !inComment;
        ++at;
      }
    }
    std::smatch match;
    if (!lineInComment && std::regex_search(line, match, include)) {
      includes.push_back(Include{match[2].str(), match[1].str() == "<", lineNumber});
    }
  }
  return includes;
}

}  // namespace xq::rules
