#pragma once
// The controls the screen writer sends, decoded from a terminal's terminfo entry.

#include <string>

#include "platform/palette_map.h"
#include "platform/screen_writer.h"
#include "platform/terminfo_entry.h"

namespace xq {

// Terminfo strings may ask for delays ("$<5>") that only the slow terminals of old needed; sent
// as they stand, they would show as text.
std::string WithoutDelays(std::string text);

// A parametrised capability filled in with numbers (delays taken out). Empty for an empty
// pattern, and for one that takes a string where the module passes numbers: filled in, it would
// read a number as the address of a text.
std::string FilledIn(const std::string& pattern, int first, int second = 0);

// How many of the PC's colours the terminal can show.
PaletteDepth PaletteDepthOf(const TerminfoEntry& entry);

// What the writer sends on this terminal, delays taken out and parameters filled in. Without
// cursor addressing (cup) the module cannot draw at all: moveTo is then empty. The line-drawing
// set is there only with all of acsc, smacs and rmacs.
TerminalControls ControlsOf(const TerminfoEntry& entry, PaletteDepth depth);

}  // namespace xq
