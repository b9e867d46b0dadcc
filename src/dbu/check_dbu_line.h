#pragma once
// The screen paths of checking a DBU line: after "Change" (dbuSelectMode 1) a passing line makes
// its DBU current and ends the function; after the editor's save (dbuSelectMode 0) a passing
// line is stored after a plausibility warning when definition 1 disagrees with field 3. Each
// mode has its own refusal.

#include "module/module.h"

namespace xq {

// Builds assembledLine and checkBuffer from the editor's fields, then checks them.
Step AssembleNewDefinition(Module& m);
// Decodes checkBuffer into workTable and goes on as dbuSelectMode says.
Step CheckDbuLine(Module& m);
Step StoreNewDefinition(Module& m);

}  // namespace xq
