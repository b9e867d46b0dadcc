#pragma once
// The pure parts of defining a DBU anew: reading the editor's field 3 (the length of one DBU),
// building the file line from the typed fields, and judging whether the first definition
// agrees with field 3.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "module/handover_block.h"

namespace xq {

// Field 3 as typed, without its surrounding blanks: empty (nothing to test against), unusable
// (the field is entered again), or the DBUs per unit of definition 1.
struct LengthOfOneDbu {
  enum class Kind { Empty, Unusable, Usable };
  Kind kind = Kind::Empty;
  double dbusPerUnit = 0;
};
LengthOfOneDbu ReadLengthOfOneDbu(std::string_view trimmed);

// The editor's definitions 1 to 6 are elements 1 to 6 of newDefinitionTexts.
using NewDefinitionTexts = std::array<std::string, kDefinitionTexts>;

struct AssembledLine {
  std::string line;
  // The first definition that holds a ",", which the line format cannot carry; 0 when none.
  int16_t definitionWithComma = 0;
};

// The definitions lose their leading blanks in place, as the editor keeps them; empty ones
// are left out. The name and description come already trimmed.
AssembledLine AssembleDbuLine(std::string_view name, std::string_view description,
                              NewDefinitionTexts& definitions);

// (right ÷ left of definition 1) × dbusPerUnit: 1 when the definition agrees with field 3.
double PlausibilityRatio(std::string_view left1, std::string_view right1, double dbusPerUnit);
bool IsPlausible(double ratio);

}  // namespace xq
