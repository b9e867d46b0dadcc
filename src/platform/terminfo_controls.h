#pragma once
// The controls the screen writer sends, decoded from a terminal's terminfo entry.

#include <string>
#include <string_view>

#include "platform/palette_map.h"
#include "platform/screen_writer.h"

namespace xq {

// A terminfo entry by capability name (the terminal's file, or a test's own).
class TerminfoEntry {
 public:
  virtual ~TerminfoEntry() = default;
  // The string as the entry holds it; empty when the terminal lacks it or it is cancelled.
  virtual std::string String(const char* name) const = 0;
  virtual bool Flag(const char* name) const = 0;
  // -1 when the terminal lacks it.
  virtual int Number(const char* name) const = 0;
};

// Terminfo strings may ask for delays ("$<5>") that only the slow terminals of old needed; sent
// as they stand, they would show as text.
std::string WithoutDelays(std::string text);

// A parametrised capability filled in (delays taken out); empty for an empty pattern.
std::string FilledIn(const std::string& pattern, int first, int second = 0);

// How many of the PC's colours the terminal can show.
PaletteDepth PaletteDepthOf(const TerminfoEntry& entry);

// What the writer sends on this terminal, delays taken out and parameters filled in. Without
// cursor addressing (cup) the module cannot draw at all: moveTo is then empty. The line-drawing
// set is there only with all of acsc, smacs and rmacs.
TerminalControls ControlsOf(const TerminfoEntry& entry, PaletteDepth depth);

}  // namespace xq
