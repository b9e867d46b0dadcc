#pragma once
// Runs the steps of one run, from start-up to a return path, with every failure going through
// the error handler. Returns the sibling that control goes to.

#include "module/module.h"

namespace xq {

Sibling RunModule(Module& m);

}  // namespace xq
