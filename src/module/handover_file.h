#pragma once
// The handover block's file form "XQ.HND": one "name = value" entry a line. Reading takes the
// module's entries into a HandoverBlock and remembers every line; writing updates the module's
// entries in place, keeps every other line (comments, the siblings' entries) byte for byte, and
// appends the module's entries that the file did not have, in block order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "module/handover_block.h"
#include "module/handover_fields.h"

namespace xq {

// The block cannot be used: the line (from 1; 0 when the file itself could not be read) and why.
struct HandoverFileError {
  int line = 0;
  std::string reason;
  bool missing = false;  // there is no file of that name
};

// A value as the file writes it: decimal numbers, the shortest text that reads back the same
// single, texts quoted and escaped. Throws std::invalid_argument for a value no sibling could read
// back (a single that is not finite, a text longer than 255 bytes); name says which field.
std::string FieldValueText(const FieldValue& value, const std::string& name);

class HandoverFile {
 public:
  // An empty file: rendering it writes every entry of the block.
  HandoverFile() = default;

  // Reads the entries in text into block. Fields the text does not name keep their values; on
  // failure block is left as it was. Throws HandoverFileError (line 0 for a text above 4 GiB).
  static HandoverFile Parse(std::string_view text, HandoverBlock& block);
  // Parse, reading the text from a file. Throws HandoverFileError (line 0 when the file cannot
  // be read).
  static HandoverFile Load(const std::string& path, HandoverBlock& block);

  // Whether one of the file's lines is the module's entry of that name, as "functionCode".
  bool HasEntry(std::string_view name) const;

  // The file's lines with block's entries updated. Throws std::invalid_argument for a value no
  // sibling could read back (a single that is not finite, a text longer than 255 bytes).
  std::string Render(const HandoverBlock& block) const;
  // Replaces the file at path with Render(block) atomically: the old file stays whole unless the
  // new one is complete. Throws std::system_error with the errno of the failure, and FileRefused
  // (EFBIG), before anything is written, for a block larger than a run reads.
  void Save(const std::string& path, const HandoverBlock& block) const;

 private:
  enum class LineEnding : std::uint8_t { None, Lf, CrLf };

  // A line of text_, by offsets so that a copy of the file stays whole.
  struct Line {
    std::uint32_t start = 0;
    std::uint32_t length = 0;  // without its ending
    // For one of the module's entries, its value as read: a number's bits, or where a text
    // stands in text_.
    std::uint32_t number = 0;
    std::uint32_t valueStart = 0;
    std::uint32_t valueLength = 0;
    std::int16_t field = -1;  // the entry's field in HandoverFields(); -1 for any other line
    std::int16_t row = 0;
    std::int16_t column = 0;
    LineEnding ending = LineEnding::None;

    bool IsElement() const { return field >= 0; }
    FieldElement Element() const { return {field, {row, column}}; }
  };

  static HandoverFile ParseOwned(std::string text, HandoverBlock& block);
  std::string_view TextOf(const Line& line) const { return {text_.data() + line.start, line.length}; }
  std::string_view ValueOf(const Line& line) const { return {text_.data() + line.valueStart, line.valueLength}; }
  // The value the file gave the entry on line, as it was read.
  FieldValue LoadedValue(const Line& line) const;
  LineEnding EndingForNewLines() const;

  std::string text_;  // the file as read
  std::vector<Line> lines_;
};

}  // namespace xq
