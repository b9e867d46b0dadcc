#pragma once
// The definition editor: a framed worked example, the old definition of the picked DBU on the
// left, the nine fields of the new one typed on the right, then a command prompt to re-enter a
// field by its number, save with ENTER or cancel with ESC. Only DBUs 41 to 56 may be redefined.

#include <string>

#include "module/module.h"

namespace xq {

inline constexpr int kFirstUserDbu = 41;
inline constexpr int kLastUserDbu = 56;

Step OpenDefinitionEditor(Module& m);
Step EditorCommandPrompt(Module& m);
// From the plausibility warning: definition 1 alone, then the prompt.
Step ReenterDefinitionOne(Module& m);

// Field f (1 to 9) entered once, or again until field 3 holds a usable value; returns the text
// as stored.
std::string EnterField(Module& m, int f);

}  // namespace xq
