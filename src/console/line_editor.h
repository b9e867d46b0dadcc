#pragma once
// The one-line text field: the user types a short text at the console cursor, behind a blinking
// mark the editor draws itself, and ends it with Enter (accept) or Escape (cancel).

#include "module/module.h"
#include "platform/pc_colours.h"

namespace xq {

// The editor's mark: a solid bar, blinking light cyan, where the next character goes.
inline constexpr char kFieldMark = 22;
inline constexpr int kFieldMarkColour = kLightCyan + kBlink;
inline constexpr int kTypedTextColour = kWhite;

// What the caller puts in fieldKind: the field's kind decides how long its text may grow.
inline constexpr int16_t kFieldKindGeneral = 0;
inline constexpr int16_t kFieldKindName = 1;
inline constexpr int16_t kFieldKindDescription = 2;

// Reads fieldKind and numericField, and starts the field
// at the console cursor. Leaves the typed text in workText (empty after Escape) and fieldKind 0.
void EditLine(Module& m);

// Moves the console cursor one column left, leaving that position in textRow and textColumn.
void StepBack(Module& m);

}  // namespace xq
