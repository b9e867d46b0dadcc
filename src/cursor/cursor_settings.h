#pragma once
// Cursor settings: a sample of the drawing cursor in its current style, and a menu that changes
// its radius, gap, type or colour one at a time. Every accepted value goes straight into the
// block's cursorParams; leaving hands the final style to the driver and returns to the INFO menu.
//
// Each state of the screen is a step: Sample leads to the menu; the menu to one of the four
// parameters or, on a cancel, to the way out; a parameter back to the menu (cancel, unchanged
// value, refusal), to itself (an even gap) or to Apply after a change; Apply to Sample.

#include "module/module.h"

namespace xq {

// The first step: clears the driver screen and shows the sample.
Step CursorSettings(Module& m);

Step ShowCursorSample(Module& m);
Step CursorMenu(Module& m);
Step ChangeCursorRadius(Module& m);
Step ChangeCursorGap(Module& m);
Step ChangeCursorType(Module& m);
Step ChangeCursorColour(Module& m);
// Removes the sample, which the driver still draws in the previous style, and shows it anew.
Step ApplyCursorChange(Module& m);
Step LeaveCursorSettings(Module& m);

}  // namespace xq
