/*
 * Fills lines greedily, holding the current one back until the next word no longer fits; empty
 * text gives no lines.
 */
#include "platform/word_wrap.h"

#include <algorithm>
#include <utility>

namespace xq {

std::vector<std::string> WrapWords(std::string_view text, int width) {
  std::vector<std::string> lines;
  // At least 1, since with 0 the cutting loop below would never shorten its word.
  const size_t limit = static_cast<size_t>(std::max(width, 1));
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(start, end - start));
    start = end + 1;
    while (word.size() > limit) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    // The 1 is the joining blank: at limit 5, "ab" and "cd" still share a line.
    if (!line.empty() && line.size() + 1 + word.size() > limit) lines.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace xq
