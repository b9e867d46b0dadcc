#pragma once
// Small services several screens share: comparing texts and the message pause. The text
// helpers take plain arguments; the operations on the module's compare operands sit on top.

#include <string_view>

#include "module/module.h"

namespace xq {

// The text without the blanks at either end.
std::string_view TrimBlanks(std::string_view text);

// Equal once the blanks at either end are dropped, folding only the 52 ASCII letters. An empty
// text equals nothing.
bool EqualIgnoringBlanksAndCase(std::string_view a, std::string_view b);

// Compares compareLeft and compareRight as EqualIgnoringBlanksAndCase does; leaves both operands
// trimmed and the result in compareEqual.
void EqualIgnoringCase(Module& m);

// Long enough to read a one-line message.
inline constexpr long kMessagePausePasses = 4L * 30001L;
void Pause(Module& m);

}  // namespace xq
