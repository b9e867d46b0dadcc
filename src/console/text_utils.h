#pragma once
// Small services several screens share: comparing texts and the message pause.

#include "module/module.h"

namespace xq {

// Compares compareLeft and compareRight without their surrounding blanks, folding only the 52
// ASCII letters; leaves both operands trimmed and the result in compareEqual.
void EqualIgnoringCase(Module& m);

// Long enough to read a one-line message.
inline constexpr long kMessagePausePasses = 4L * 30001L;
void Pause(Module& m);

}  // namespace xq
