#pragma once
// The first steps of the functions this build has, for the frame's dispatcher.

#include "module/module.h"

namespace xq {

FunctionSteps ModuleFunctions();

}  // namespace xq
