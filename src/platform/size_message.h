#pragma once
// What a terminal smaller than the screen shows instead of it: one message, broken at blanks to
// the terminal's width and centred on it.

#include <string>
#include <vector>

namespace xq {

struct MessageLine {
  int row0 = 0;
  int column0 = 0;
  std::string text;
  bool operator==(const MessageLine&) const = default;
};

// The message for a terminal of columns x rows, line by line where it goes. Lines that do not
// fit below the top are left out.
std::vector<MessageLine> SizeMessageLayout(int columns, int rows);

}  // namespace xq
