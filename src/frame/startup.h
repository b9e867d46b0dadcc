#pragma once
// Start-up, the choice of the one function a run performs, and the screen resets.

#include "module/module.h"

namespace xq {

// Records the running function, binds the driver, sets the tablet-poll tuning and the run's
// start values, resets the screen and hands control to the requested function.
Step StartUp(Module& m);

// Decides from the block which function runs, its first step and its way out, into
// frame.running. A function that is not built goes straight to its return path.
void RecordRunningFunction(Module& m);

// Clears the display and leaves the console cursor hidden at row 1, column 1.
void ResetScreen(Module& m);
// Clears the screen through the driver and homes the driver-text position.
void ClearDriverScreen(Module& m);

}  // namespace xq
