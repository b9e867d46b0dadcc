#pragma once
// SYMBOL INFORMATION: lists the symbols of the handover block with their numbers, shows the
// active one, lets the user pick another and hands back to the main drawing program.

#include "module/module.h"

namespace xq {

Step SymbolInformation(Module& m);

}  // namespace xq
