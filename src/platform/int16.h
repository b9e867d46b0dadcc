#pragma once
// The module's variables are 16 bits wide, as on the machine it was written for: a result that
// does not fit wraps around. Every narrowing to 16 bits goes through here.

#include <cstdint>

namespace xq {

constexpr int16_t ToInt16(long long value) { return static_cast<int16_t>(value); }

}  // namespace xq
