/*
 * Lays out the notice for a terminal that is too small, wrapping the sentence to the width and
 * giving each line its own start position.
 */
#include "platform/size_message.h"

#include <algorithm>

#include "platform/cell_grid.h"
#include "platform/word_wrap.h"

namespace xq {

namespace {

std::string SizeMessage(int columns, int rows) {
  return "This program needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
         std::to_string(kScreenRows) + "; it is now " + std::to_string(columns) + " x " + std::to_string(rows) +
         ".";
}

}  // namespace

std::vector<MessageLine> SizeMessageLayout(int columns, int rows) {
  const std::vector<std::string> lines = WrapWords(SizeMessage(columns, rows), columns);
  // Halves round down, so 3 lines in 10 rows start at row 3. More lines than rows start at row 0
  // and lose their end below.
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  std::vector<MessageLine> layout;
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < std::max(rows, 1); ++i) {
    const int left = std::max(0, (columns - static_cast<int>(lines[i].size())) / 2);
    layout.push_back(MessageLine{top + static_cast<int>(i), left, lines[i]});
  }
  return layout;
}

}  // namespace xq
