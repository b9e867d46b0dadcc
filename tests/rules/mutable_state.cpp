#include "rules/mutable_state.h"

#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace xq::rules {

namespace {

using Tokens = std::vector<Token>;
constexpr size_t kNone = static_cast<size_t>(-1);
// What a skipped brace leaves in the statement it stands in.
constexpr std::string_view kRecordBody = "{record}";
constexpr std::string_view kInitializer = "{init}";

bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  for (const std::string_view candidate : words) {
    if (word == candidate) return true;
  }
  return false;
}

bool IsIdentifier(const Token& token) {
  const unsigned char first = static_cast<unsigned char>(token.text.empty() ? ' ' : token.text[0]);
  return std::isalpha(first) != 0 || first == '_';
}

bool IsLiteral(const Token& token) {
  return token.text == "\"\"" || std::isdigit(static_cast<unsigned char>(token.text[0])) != 0;
}

// Words that can stand before a declarator but never name one.
bool IsTypeWord(std::string_view word) {
  return OneOf(word, {"const", "constexpr", "constinit", "consteval", "volatile", "static", "inline", "extern",
                      "thread_local", "mutable", "unsigned", "signed", "long", "short", "int", "char", "bool",
                      "float", "double", "auto", "void", "struct", "class", "union", "enum", "typename"});
}

// The index after the bracket that closes the one at `open`, counting only that kind.
size_t AfterClosing(const Tokens& s, size_t open, std::string_view opening, std::string_view closing) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i].text == opening) ++depth;
    if (s[i].text == closing && --depth == 0) return i + 1;
  }
  return s.size();
}

// Past the attributes and template heads a declaration starts with.
size_t SkipPrefix(const Tokens& s, size_t i) {
  for (;;) {
    if (i + 1 < s.size() && s[i].text == "[" && s[i + 1].text == "[") {
      i = AfterClosing(s, i, "[", "]");
    } else if (i + 1 < s.size() && s[i].text == "template" && s[i + 1].text == "<") {
      i = AfterClosing(s, i + 1, "<", ">");
    } else {
      return i;
    }
  }
}

// How a statement is built at its top level (outside parentheses and template arguments).
struct Shape {
  size_t equals = kNone;
  // Parameters before any '=', or an operator: a function.
  bool function = false;
  // A constructor's member initializers follow its parameters.
  bool memberInit = false;
  // A parenthesis or bracket still open at the end: the statement stops inside an argument.
  bool open = false;
};

Shape ShapeOf(const Tokens& s, size_t start) {
  Shape shape;
  int parens = 0;
  int angles = 0;
  size_t parameters = kNone;
  for (size_t i = start; i < s.size(); ++i) {
    const std::string& t = s[i].text;
    const bool top = parens == 0 && angles == 0;
    if (t == "(" || t == "[") {
      if (top && t == "(" && parameters == kNone && shape.equals == kNone) {
        const bool partOfType = i > start && OneOf(s[i - 1].text, {"decltype", "alignas", "__attribute__", "noexcept",
                                                                    "sizeof", "alignof", "requires"});
        const bool declarator = i + 1 < s.size() && (OneOf(s[i + 1].text, {"*", "&"}) || IsLiteral(s[i + 1]));
        if (!partOfType) {
          parameters = i;
          shape.function = shape.function || !declarator;
        }
      }
      ++parens;
    } else if (t == ")" || t == "]") {
      --parens;
    } else if (parens == 0 && shape.equals == kNone && t == "<" && i > start &&
               (IsIdentifier(s[i - 1]) || s[i - 1].text == ">")) {
      ++angles;
    } else if (parens == 0 && angles > 0 && t == ">") {
      --angles;
    } else if (top && t == "operator" && shape.equals == kNone) {
      shape.function = true;
      // The operator's own symbols, '=' and "()" among them, are its name.
      if (i + 2 < s.size() && s[i + 1].text == "(" && s[i + 2].text == ")") i += 2;
      while (i + 1 < s.size() && s[i + 1].text != "(") ++i;
    } else if (top && t == "=" && shape.equals == kNone) {
      shape.equals = i;
    } else if (top && t == ":" && parameters != kNone && shape.function) {
      shape.memberInit = true;
    }
  }
  shape.open = parens > 0;
  return shape;
}

// "struct Name {" or "class Name final : Base {" (also "struct {"), after any specifiers.
bool OpensRecord(const Tokens& s, size_t start) {
  size_t i = start;
  while (i < s.size() && !OneOf(s[i].text, {"class", "struct", "union"})) {
    if (!IsIdentifier(s[i])) return false;
    ++i;
  }
  if (i == s.size() || (i > start && s[i - 1].text == "enum")) return false;
  ++i;
  i = SkipPrefix(s, i);
  if (i < s.size() && IsIdentifier(s[i]) && s[i].text != "final") ++i;
  while (i + 1 < s.size() && s[i].text == "::" && IsIdentifier(s[i + 1])) i += 2;
  if (i < s.size() && s[i].text == "<") i = AfterClosing(s, i, "<", ">");
  if (i < s.size() && s[i].text == "final") ++i;
  return i == s.size() || s[i].text == ":";
}

bool OpensEnum(const Tokens& s, size_t start) {
  for (size_t i = start; i < s.size() && IsIdentifier(s[i]); ++i) {
    if (s[i].text == "enum") return true;
  }
  return false;
}

// "class Name;", "struct a::Name;", "enum class Name : int;".
bool IsForwardDeclaration(const Tokens& s, size_t i) {
  const bool isEnum = i < s.size() && s[i].text == "enum";
  if (isEnum) ++i;
  if (i < s.size() && OneOf(s[i].text, {"class", "struct", "union"})) {
    ++i;
  } else if (!isEnum) {
    return false;
  }
  i = SkipPrefix(s, i);
  if (i < s.size() && IsIdentifier(s[i])) ++i;
  while (i + 1 < s.size() && s[i].text == "::" && IsIdentifier(s[i + 1])) i += 2;
  return i == s.size() || (isEnum && s[i].text == ":");
}

// Whether the object declared by the specifiers and declarator in [start, name) can change:
// neither constexpr nor const itself.
bool IsMutable(const Tokens& s, size_t start, size_t name) {
  bool constBeforePointer = false;
  bool constAfterPointer = false;
  bool pointer = false;
  int angles = 0;
  for (size_t i = start; i < name; ++i) {
    const std::string& t = s[i].text;
    if (t == "<" && i > start && IsIdentifier(s[i - 1])) ++angles;
    if (t == ">" && angles > 0) --angles;
    if (angles > 0) continue;
    if (OneOf(t, {"constexpr", "consteval"})) return false;
    if (t == "*") {
      pointer = true;
      constAfterPointer = false;
    }
    if (t == "const") (pointer ? constAfterPointer : constBeforePointer) = true;
  }
  return pointer ? !constAfterPointer : !constBeforePointer;
}

// The declarators from `from` on, separated by top-level commas: the name of each when the
// object can change (the specifiers start at `specifiers`).
void ReportDeclarators(const Tokens& s, size_t from, size_t specifiers, StateKind kind,
                       std::vector<MutableState>& found) {
  std::optional<bool> isMutable;
  for (size_t i = from; i < s.size(); ++i) {
    size_t name = kNone;
    int angles = 0;
    for (; i < s.size(); ++i) {
      const std::string& t = s[i].text;
      // "void (*name)(int)": the name stands inside.
      if (angles == 0 && t == "(" && i + 1 < s.size() && OneOf(s[i + 1].text, {"*", "&"})) {
        for (++i; i < s.size() && s[i].text != ")"; ++i) {
          if (IsIdentifier(s[i])) name = i;
        }
        continue;
      }
      if (angles == 0 && OneOf(t, {"=", "(", "[", kInitializer, ","})) break;
      if (t == "<" && i > from && IsIdentifier(s[i - 1])) {
        ++angles;
      } else if (t == ">" && angles > 0) {
        --angles;
      } else if (angles == 0 && IsIdentifier(s[i]) && !IsTypeWord(t)) {
        name = i;
      }
    }
    if (name == kNone) return;
    if (!isMutable) isMutable = IsMutable(s, specifiers, name);
    if (*isMutable) found.push_back(MutableState{s[name].text, s[name].line, kind});
    for (int depth = 0; i < s.size() && !(depth == 0 && s[i].text == ","); ++i) {
      if (s[i].text == "(" || s[i].text == "[") ++depth;
      if (s[i].text == ")" || s[i].text == "]") --depth;
    }
  }
}

class StateFinder {
 public:
  explicit StateFinder(const Tokens& tokens) : t_(tokens) {}

  std::vector<MutableState> Run() {
    // A stray closing brace ends nothing but its own scope.
    while (i_ < t_.size()) ParseScope(Scope::Namespace);
    return std::move(found_);
  }

 private:
  enum class Scope { Namespace, Record };
  enum class Brace { Namespace, Record, Body, Initializer };

  // Declarations up to the brace that closes the scope.
  void ParseScope(Scope scope) {
    Tokens statement;
    while (i_ < t_.size()) {
      const Token& token = t_[i_++];
      if (token.text == "}") return;
      if (token.text == ";") {
        Declaration(statement, scope);
        statement.clear();
      } else if (token.text == ":" && statement.size() == 1 &&
                 OneOf(statement[0].text, {"public", "protected", "private"})) {
        statement.clear();
      } else if (token.text == "{") {
        OnBrace(statement);
      } else {
        statement.push_back(token);
      }
    }
  }

  void OnBrace(Tokens& statement) {
    switch (BraceOpens(statement)) {
      case Brace::Namespace:
        ParseScope(Scope::Namespace);
        statement.clear();
        return;
      case Brace::Record:
        ParseScope(Scope::Record);
        statement.push_back(Token{std::string(kRecordBody), 0});
        return;
      case Brace::Body:
        ScanBody();
        statement.clear();
        return;
      case Brace::Initializer:
        ScanBody();
        statement.push_back(Token{std::string(kInitializer), 0});
        return;
    }
  }

  static Brace BraceOpens(const Tokens& s) {
    const size_t start = SkipPrefix(s, 0);
    if (start == s.size()) return Brace::Initializer;
    for (size_t i = start; i < s.size() && IsIdentifier(s[i]); ++i) {
      if (s[i].text == "namespace") return Brace::Namespace;
    }
    if (s.size() == start + 2 && s[start].text == "extern" && IsLiteral(s[start + 1])) return Brace::Namespace;
    const Shape shape = ShapeOf(s, start);
    if (shape.open || !shape.function) {
      return !shape.open && shape.equals == kNone && OpensRecord(s, start) ? Brace::Record : Brace::Initializer;
    }
    // In a constructor's member initializers, "member{" initializes; the body follows ')' or '}'.
    if (shape.memberInit && (IsIdentifier(s.back()) || s.back().text == ">")) return Brace::Initializer;
    return Brace::Body;
  }

  void Declaration(const Tokens& s, Scope scope) {
    size_t start = SkipPrefix(s, 0);
    if (start == s.size()) return;
    const std::string& first = s[start].text;
    if (OneOf(first, {"using", "typedef", "static_assert", "friend", "namespace", "template", "concept", "export"})) {
      return;
    }
    if (first == "extern" && start + 1 < s.size()) {
      if (s[start + 1].text == "template") return;
      if (IsLiteral(s[start + 1])) start += 2;
    }
    if (scope == Scope::Record && !HasStaticStorage(s, start)) return;
    for (size_t i = start; i < s.size(); ++i) {
      if (s[i].text == kRecordBody) return ReportDeclarators(s, i + 1, start, KindIn(scope), found_);
    }
    if (IsForwardDeclaration(s, start) || OpensEnum(s, start) || ShapeOf(s, start).function) return;
    ReportDeclarators(s, start, start, KindIn(scope), found_);
  }

  static StateKind KindIn(Scope scope) { return scope == Scope::Record ? StateKind::StaticMember : StateKind::FileScope; }

  static bool HasStaticStorage(const Tokens& s, size_t start) {
    for (size_t i = start; i < s.size() && IsIdentifier(s[i]); ++i) {
      if (s[i].text == "static" || s[i].text == "thread_local") return true;
    }
    return false;
  }

  // A function body or an initializer, up to its closing brace: only its statics count.
  void ScanBody() {
    bool statementStart = true;
    while (i_ < t_.size()) {
      const Token& token = t_[i_];
      if (statementStart && (token.text == "static" || token.text == "thread_local")) {
        StaticStatement();
        continue;
      }
      ++i_;
      if (token.text == "}") return;
      if (token.text == "{") {
        ScanBody();
        statementStart = true;
        continue;
      }
      statementStart = OneOf(token.text, {";", ":"});
    }
  }

  // "static T name ...;" in a body; its own braces (a lambda's) are bodies too.
  void StaticStatement() {
    Tokens statement;
    while (i_ < t_.size() && t_[i_].text != "}") {
      const Token& token = t_[i_++];
      if (token.text == ";") break;
      if (token.text == "{") {
        ScanBody();
        statement.push_back(Token{std::string(kInitializer), 0});
      } else {
        statement.push_back(token);
      }
    }
    if (ShapeOf(statement, 0).function) return;
    ReportDeclarators(statement, 0, 0, StateKind::FunctionStatic, found_);
  }

  const Tokens& t_;
  size_t i_ = 0;
  std::vector<MutableState> found_;
};

}  // namespace

std::vector<MutableState> MutableStateIn(const std::vector<Token>& tokens) { return StateFinder(tokens).Run(); }

}  // namespace xq::rules
