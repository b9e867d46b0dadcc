/*
 * Splits the file's bytes into lines and builds the pieces of its replacement. DbuLineReader takes
 * the bytes in portions of any size and records file offsets for whatever it does not keep;
 * RenderDbuFile turns those offsets into ranges to copy. End comes after the last Take and moves
 * the result out, so a reader serves one file.
 */
#include "dbu/dbu_file_text.h"

#include <algorithm>
#include <limits>

namespace xq {

bool DbuLineReader::Take(std::string_view bytes) {
  if (done_) return false;
  const std::uint64_t base = offset_;
  offset_ += bytes.size();
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t stop = std::min(bytes.find_first_of(std::string_view("\n\x1a", 2), at), bytes.size());
    const std::string_view part = bytes.substr(at, stop - at);
    if (!part.empty()) {
      // Bytes past the limit are counted but not kept, so the length stays right for a line of any
      // size.
      if (kept_.size() < keptBytes_) kept_.append(part.substr(0, keptBytes_ - kept_.size()));
      lineLength_ += part.size();
      lastWasCr_ = part.back() == '\r';
    }
    if (stop == bytes.size()) break;
    if (bytes[stop] == kEndOfFileMark) {
      // The mark ends a line that has begun, and is itself the first byte of the rest.
      if (lineLength_ > 0) FinishLine();
      read_.restStart = base + stop;
      done_ = true;
      return false;
    }
    FinishLine();
    lineStart_ = base + stop + 1;
    at = stop + 1;
    if (read_.lines.size() == mostLines_) {
      read_.restStart = lineStart_;
      done_ = true;
      return false;
    }
  }
  return true;
}

void DbuLineReader::FinishLine() {
  // The CR belongs to the line end. With a limit of 5, "ABC" and CR count 4 bytes, and the kept CR
  // is dropped; seven letters and CR keep five and leave a rest of 2 bytes.
  const std::uint64_t length = lastWasCr_ ? lineLength_ - 1 : lineLength_;
  if (kept_.size() > length) kept_.pop_back();
  read_.lineRests.push_back({lineStart_ + kept_.size(), length - kept_.size()});
  read_.lines.push_back(std::move(kept_));
  kept_.clear();
  lineLength_ = 0;
  lastWasCr_ = false;
}

DbuFileAsRead DbuLineReader::End() {
  if (!done_) {
    // A last line without a line end.
    if (lineLength_ > 0) FinishLine();
    read_.restStart = offset_;
    done_ = true;
  }
  return std::move(read_);
}

std::vector<std::string> SplitDbuFile(std::string_view bytes) {
  constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
  DbuLineReader reader(kAll, kAll);
  reader.Take(bytes);
  return reader.End().lines;
}

std::vector<FilePiece> RenderDbuFile(std::span<const std::string> blockLines, const DbuFileAsRead& asRead) {
  std::vector<FilePiece> pieces(1);
  for (std::size_t i = 0; i < blockLines.size(); ++i) {
    pieces.back().bytes += blockLines[i];
    // Only the kept part is compared. A changed line is written without its old rest, which
    // belonged to the former text.
    const bool unchanged = i < asRead.lines.size() && asRead.lines[i] == blockLines[i];
    if (unchanged && asRead.lineRests[i].length > 0) {
      pieces.back().copied = asRead.lineRests[i];
      // A piece's copied range follows its bytes, so the line end after a copied rest needs a new
      // piece.
      pieces.emplace_back();
    }
    pieces.back().bytes += "\r\n";
  }
  const auto size = static_cast<std::uint64_t>(asRead.file.size);
  if (size > asRead.restStart) pieces.back().copied = {asRead.restStart, size - asRead.restStart};
  return pieces;
}

}  // namespace xq
