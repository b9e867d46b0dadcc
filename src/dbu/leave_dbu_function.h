#pragma once
// The way out of the DBU function: the file is written back when a redefinition was stored,
// then control goes to the INFO menu program. A save that keeps failing can be given up.

#include "module/module.h"

namespace xq {

// Also where the error handler continues while the DBU function runs. When it continues there
// after a failed save acknowledged with Escape, the user is offered to leave without saving.
Step LeaveDbuFunction(Module& m);
Step LeaveWithoutSavingPrompt(Module& m);

}  // namespace xq
