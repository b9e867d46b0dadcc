#pragma once
// The bytes of "XQ.DBU" as lines and back. Reading takes lines ended by CR LF or LF alone and
// stops at an end-of-file mark (character 26). Writing ends every line with CR LF; what the block
// cannot hold (the bytes of a line past the block's text limit, the lines after the 60th, the
// mark and whatever follows it) is copied from the file as it was read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "module/module.h"
#include "platform/whole_file.h"

namespace xq {

inline constexpr int kMaxDbuLines = 60;
inline constexpr char kEndOfFileMark = 26;

// Reads the first mostLines lines of the file as its bytes come in, piece by piece, keeping of
// each its first keptBytes bytes and where the rest of it lies.
class DbuLineReader {
 public:
  DbuLineReader(std::size_t mostLines, std::size_t keptBytes) : mostLines_(mostLines), keptBytes_(keptBytes) {}

  // The file's next bytes. False once no more are wanted: the lines are all there, or the mark came.
  bool Take(std::string_view bytes);
  // What was read, once the file has ended or no more was wanted; the file itself is the caller's
  // to fill in.
  DbuFileAsRead End();

 private:
  void FinishLine();

  std::size_t mostLines_;
  std::size_t keptBytes_;
  bool done_ = false;
  std::uint64_t offset_ = 0;  // of the next byte to come
  // The line being read: where it starts, its bytes so far (the kept ones in kept_), whether the
  // last was a CR.
  std::uint64_t lineStart_ = 0;
  std::uint64_t lineLength_ = 0;
  std::string kept_;
  bool lastWasCr_ = false;
  DbuFileAsRead read_;
};

// Every line of the file, whole, without its line end.
std::vector<std::string> SplitDbuFile(std::string_view bytes);

// The new file: the block's lines (the lines read, some of them changed), each written as read
// when the block still holds what it took of it, and then what followed the lines read.
std::vector<FilePiece> RenderDbuFile(std::span<const std::string> blockLines, const DbuFileAsRead& asRead);

}  // namespace xq
