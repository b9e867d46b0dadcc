#pragma once
// Start-up, the choice of the one function a run performs, and the screen resets.

#include "module/module.h"

namespace xq {

// Binds the driver, sets the tablet-poll tuning and the run's start values, resets the screen
// and hands control to the requested function.
Step StartUp(Module& m);

// Clears the display and leaves the console cursor hidden at row 1, column 1.
void ResetScreen(Module& m);
// Clears the screen through the driver and homes the driver-text position.
void ClearDriverScreen(Module& m);

}  // namespace xq
