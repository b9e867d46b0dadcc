#pragma once
// What a replace with pieces writes, made in memory from the old file's bytes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/whole_file.h"

namespace xq::test {

inline std::string Applied(const std::vector<FilePiece>& pieces, std::string_view old) {
  std::string bytes;
  for (const FilePiece& piece : pieces) {
    bytes += piece.bytes;
    bytes += old.substr(piece.copied.start, piece.copied.length);
  }
  return bytes;
}

}  // namespace xq::test
