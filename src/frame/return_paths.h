#pragma once
// The two ways back to a sibling program; every run ends in one of them.

#include "module/module.h"

namespace xq {

// Snaps the handover position to the grid, resumes drawing and hands back to the main drawing program.
Step ReturnToMainProgram(Module& m);
// Clears the "#" marks of the work table and hands back to the INFO menu program.
Step ReturnToInfoMenu(Module& m);

}  // namespace xq
