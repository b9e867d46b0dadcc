#pragma once
// Text broken at blanks into lines of a width, for messages laid out in columns.

#include <string>
#include <string_view>
#include <vector>

namespace xq {

// The text broken at blanks into lines of at most width characters (a longer word is cut).
std::vector<std::string> WrapWords(std::string_view text, int width);

}  // namespace xq
