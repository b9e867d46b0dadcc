#pragma once
// The option selector: two to four option words on a console row, one of them current. Moving
// the tablet sideways or the arrows changes the current one, button 1, carriage return or an
// option's initial chooses, the space bar or button 2 leaves without a choice.

#include <string>

#include "module/module.h"

namespace xq {

// In: optionCount, optionText, optionColumn and lineRow (the caller has printed the options).
// Out: entryCancelled 0 and entryText the chosen option's number ("1" to "4"), or
// entryCancelled 1 and entryText " ". Always starts on option 1.
void ChooseOption(Module& m);

// ChooseOption between two options the caller has printed on the prompt row at these columns.
void ChooseOneOfTwo(Module& m, std::string first, int firstColumn, std::string second, int secondColumn);

// How an option is drawn: each look has its colours on a colour display; without colours the
// current and the chosen option are bracketed.
enum class OptionLook { Normal, Current, Chosen };

// Draws option `option` (1 to 4) in `look`, leaving that look's colours in textForeground and
// textBackground and lineColumn at the option's column.
void DrawOption(Module& m, int option, OptionLook look);

// The option selector's motion handler: applies the motion in tabletX to optionPointer (50 units
// an option), makes the option under the pointer current and clears tabletX.
void MoveOptionPointer(Module& m);

// Makes an option current directly, as its typed initial does.
void MakeOptionCurrent(Module& m, int option);

}  // namespace xq
