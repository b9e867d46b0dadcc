#pragma once
// The numeric field: a number of a few digits built on the digit bar "0123456789C" of the
// bottom row by pointing at a digit and pressing button 1; button 2 accepts, the cell marked "C"
// leaves the field. Keys work too: a digit appends itself, "C" leaves, carriage return accepts.

#include "module/module.h"

namespace xq {

// The digit bar's cells: 0 to 9 for the digits, 10 for the cell marked "C".
inline constexpr int kCancelCell = 10;

// In: entryText (the start value as the console prints it, " 5"), numberMin, numberMax,
// numberWidth. Out: entryCancelled 0 and entryText the accepted digits and one blank, or
// entryCancelled 1 and entryText "C". A value out of range starts the field again.
void EnterNumber(Module& m);

// Draws the marker box around digit cell `cell`; drawing it again removes it.
void ToggleDigitBox(Module& m, int cell);

// The digit bar's motion handler: applies the motion in tabletX to digitPointer (at most two
// cells a move), pauses, clears tabletX and moves the box to the cell the pointer is over.
void MoveDigitPointer(Module& m);

// Makes a digit cell current directly, as a typed digit or "C" does.
void MakeDigitCurrent(Module& m, int cell);

}  // namespace xq
