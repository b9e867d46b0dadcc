#pragma once
// The decoding of one DBU line into its work table and the checks a line must pass before its
// DBU may become current. One decoder serves the list's "Change", the editor's save and the
// offline checker, so a line means the same everywhere.

#include <cstdint>
#include <string_view>

#include "module/handover_block.h"

namespace xq {

// Why a line was refused, so that a person editing the file can be told in words.
enum class DbuRefusal {
  None,
  NoComma,              // no "," after the header, so no definition at all
  SeventhDefinition,    // more than six definitions
  EmptyDefinition,      // two "," in a row, or a "," at the end
  NoEquals,             // a definition without "="
  NegativeDbus,         // the left side is below 0
  LengthNotPositive,    // the right side's value is not above 0
  NoUnitText,           // nothing follows the right side's number
  BadDenominator,       // a unit fraction's denominator is 0 or above 32767
  DenominatorNotWhole,  // the denominator is not a whole multiple of the numerator
  NoUnitAfterFraction,  // nothing follows a unit fraction's denominator
  RepeatedUnit,         // two definitions have the same unit
  ZeroValue,            // a side reads as 0 at the set tests
  FirstUnitBelowOneDbu, // the first unit is less than one DBU
  NotLargerThanBefore,  // a unit is not larger, in DBUs, than the one before
};

struct DbuDecoding {
  // Filled as far as decoding got; on a pass, the decoded DBU.
  WorkTable workTable;
  DbuRefusal refusal = DbuRefusal::None;
  // The definition being decoded when refused (0: the line has no definition at all); after a
  // pass, the number of definitions.
  int16_t errorDefinition = 0;

  bool Passed() const { return refusal == DbuRefusal::None; }
};

inline constexpr int kMaxDefinitions = 6;
inline constexpr size_t kUnitTextCells = 6;
inline constexpr float kMaxDenominator = 32767;

DbuDecoding DecodeDbuLine(std::string_view line);

// The refusal in plain words, for people who edit the file by hand.
std::string_view RefusalInWords(DbuRefusal refusal);

}  // namespace xq
