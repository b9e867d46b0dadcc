#pragma once
// Finds the state a source file holds outside the objects of a run: variables at namespace scope,
// static data members and function statics that are not constants. A constant is constexpr, or
// const itself (a pointer to const is not: the pointer can be set).

#include <string>
#include <vector>

#include "rules/source_tokens.h"

namespace xq::rules {

enum class StateKind { FileScope, StaticMember, FunctionStatic };

struct MutableState {
  std::string name;
  int line = 0;
  StateKind kind = StateKind::FileScope;
};

std::vector<MutableState> MutableStateIn(const std::vector<Token>& tokens);

}  // namespace xq::rules
