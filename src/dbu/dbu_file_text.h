#pragma once
// The bytes of "XQ.DBU" as lines and back. Reading takes lines ended by CR LF or LF alone and
// stops at an end-of-file mark (character 26); writing ends every line with CR LF and writes no
// mark. What the block cannot hold (lines after the 60th, the bytes of a line past the block's
// text limit) is kept as read and written back unchanged.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

inline constexpr int kMaxDbuLines = 60;
inline constexpr char kEndOfFileMark = 26;

// Every line of the file, whole, without its line end.
std::vector<std::string> SplitDbuFile(std::string_view bytes);

// The first blockLines.size() lines from the block, each written as read when the block still
// holds what it took of it; then the read lines the block did not take.
std::string RenderDbuFile(std::span<const std::string> blockLines, std::span<const std::string> linesAsRead);

// What the block holds of a line read from the file.
std::string BlockTextOf(std::string_view lineAsRead);

}  // namespace xq
