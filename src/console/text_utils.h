#pragma once
// Small services several screens share: comparing texts, the message pause, and setting the
// decoded current DBU aside and back.

#include "module/module.h"

namespace xq {

// Compares compareLeft and compareRight without their surrounding blanks, folding only the 52
// ASCII letters; leaves both operands trimmed and the result in compareEqual.
void EqualIgnoringCase(Module& m);

// Long enough to read a one-line message.
inline constexpr long kMessagePausePasses = 4L * 30001L;
void Pause(Module& m);

void SaveAndClearWorkTable(Module& m);
void RestoreWorkTable(Module& m);

}  // namespace xq
