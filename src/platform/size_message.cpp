/*
 * Lays out the notice that the terminal is too small: the text is built from the current size,
 * wrapped to its width and centred line by line, with rows and columns counted from 0.
 */
#include "platform/size_message.h"

#include <algorithm>
#include <utility>

#include "platform/cell_grid.h"

namespace xq {

namespace {

std::string SizeMessage(int columns, int rows) {
  return "This program needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
         std::to_string(kScreenRows) + "; it is now " + std::to_string(columns) + " x " + std::to_string(rows) +
         ".";
}

// Breaks the text at blanks into lines of at most width characters (a longer word is cut).
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  // At least 1, or the cutting loop below would never shorten a word.
  const size_t limit = static_cast<size_t>(std::max(width, 1));
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    while (word.size() > limit) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    // The 1 is the joining blank: at limit 10, a line of 7 and a word of 2 make exactly 10 and
    // stay together.
    if (!line.empty() && line.size() + 1 + word.size() > limit) lines.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<MessageLine> SizeMessageLayout(int columns, int rows) {
  const std::vector<std::string> lines = WrapWords(SizeMessage(columns, rows), columns);
  // Five lines in 3 rows give -1, held at 0, so the first three show and the loop drops the rest.
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  std::vector<MessageLine> layout;
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < std::max(rows, 1); ++i) {
    const int left = std::max(0, (columns - static_cast<int>(lines[i].size())) / 2);
    layout.push_back(MessageLine{top + static_cast<int>(i), left, lines[i]});
  }
  return layout;
}

}  // namespace xq
