/*
 * Splits file bytes into whole lines and joins them again, so that a line the program did not
 * change comes back with its full text.
 */
#include "dbu/dbu_file_text.h"

#include "module/handover_block.h"

namespace xq {

std::vector<std::string> SplitDbuFile(std::string_view bytes) {
  // Without a mark, find gives npos and substr keeps all the bytes.
  bytes = bytes.substr(0, bytes.find(kEndOfFileMark));
  std::vector<std::string> lines;
  lines.reserve(kMaxDbuLines);  // a file seldom holds more lines than the block
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

std::string BlockTextOf(std::string_view lineAsRead) { return std::string(lineAsRead.substr(0, kTextCapacity)); }

std::string RenderDbuFile(std::span<const std::string> blockLines, std::span<const std::string> linesAsRead) {
  std::string bytes;
  for (size_t i = 0; i < blockLines.size(); ++i) {
    // The comparison uses the cut form: a line longer than the block's limit still counts as
    // unchanged and keeps its tail, while a redefined one is replaced whole.
    const bool unchanged = i < linesAsRead.size() && BlockTextOf(linesAsRead[i]) == blockLines[i];
    bytes += unchanged ? linesAsRead[i] : blockLines[i];
    bytes += "\r\n";
  }
  for (size_t i = blockLines.size(); i < linesAsRead.size(); ++i) bytes += linesAsRead[i] + "\r\n";
  return bytes;
}

}  // namespace xq
