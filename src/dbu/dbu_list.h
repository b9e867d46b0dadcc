#pragma once
// The entry screen of the DBU function: the list of the DBUs of "XQ.DBU", the pick of one, and
// the choice between making it current ("Change") and defining it anew ("Redefine").

#include "module/module.h"

namespace xq {

// The function's first step: reads the file, then shows the list.
Step DatabaseUnits(Module& m);

Step ShowDbuList(Module& m);
Step DbuSelectionPrompt(Module& m);
Step ChooseChangeOrRedefine(Module& m);

// " Current DBU is #" and the number, on the status row.
void ShowCurrentDbu(Module& m);

}  // namespace xq
