#pragma once
// The two ways back to a sibling program; every run ends in one of them.

#include <span>

#include "module/module.h"

namespace xq {

// Snaps the handover position to the grid, resumes drawing and hands back to the main drawing program.
Step ReturnToMainProgram(Module& m);
// Clears the "#" marks of the work table and hands back to the INFO menu program.
Step ReturnToInfoMenu(Module& m);

// The work table as the INFO menu program receives it: a unit that is "#" (blanks and case
// aside) in a definition row the table's count names is blanked.
void ClearNumberSigns(WorkTable& table);

// Runs the steps of a way back in order. The error handler continues on the way back, so a step
// that failed once in this run is left out when the way back runs again: its message is shown
// once, and the way back always completes with what the other steps leave in the block.
using ReturnStep = void (*)(Module&);
void RunReturnSteps(Module& m, std::span<const ReturnStep> steps);

}  // namespace xq
