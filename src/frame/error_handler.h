#pragma once
// The one error handler of a run: the failure's name and number on the message rows, a key,
// and the return path of the function that was running.

#include <cstdint>
#include <string_view>

#include "module/module.h"

namespace xq {

// The text shown on the status row for an error number; empty for a number without a message.
std::string_view ErrorMessage(int16_t number, bool dbuFileOpening);

Step HandleError(Module& m, int16_t number);

}  // namespace xq
