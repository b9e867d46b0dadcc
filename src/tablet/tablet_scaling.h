#pragma once
// Tablet scaling: the offer, the positioning guide, the four digitized corners of the menu and
// drawing areas, the drawing values of the drawing-area corners and the four scale factors. Every
// result goes into the handover block as the dialog passes it.

#include "module/module.h"

namespace xq {

// The function's first step. Whichever way the dialog ends (declined, aborted, done), it sets
// tabletEventFlag and continues with the way back to the INFO menu.
Step TabletScaling(Module& m);

}  // namespace xq
