#pragma once
// The drawing positioning guide: a full text screen on aligning the drawing on the tablet, with
// the tablet cursor's raw X and Y counts kept current at its top until the user presses <CR>.

#include "module/module.h"

namespace xq {

// Returns on <CR>, which it consumes (lastKey is 0 afterwards). Leaves the console colour 0.
void PositioningGuide(Module& m);

// One polling pass of the keyboard, as the guide and the corners make it: a key's code goes into
// lastKey; true when lastKey is <CR>, which is then consumed (lastKey 0).
bool CarriageReturnTaken(Module& m);

}  // namespace xq
