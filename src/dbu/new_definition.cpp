/*
 * Turns field 3 into DBUs per unit, the factor that the two sides of definition 1 are later tested
 * with, and joins the typed texts into one file line once no comma is found in them.
 */
#include "dbu/new_definition.h"

#include "console/number_text.h"
#include "platform/int16.h"

namespace xq {

LengthOfOneDbu ReadLengthOfOneDbu(std::string_view trimmed) {
  using Kind = LengthOfOneDbu::Kind;
  if (trimmed.empty()) return {};
  const size_t slash = trimmed.find('/');
  if (slash == std::string_view::npos) {
    const double value = NumericValue(trimmed);
    // Negated so that a NaN is refused along with zero and negative values.
    if (!(value > 0)) return {Kind::Unusable, 0};
    return {Kind::Usable, 1 / value};
  }
  // A fraction: negative parts are let through, the plausibility test then warns.
  const double numerator = NumericValue(trimmed.substr(0, slash));
  const double denominator = NumericValue(trimmed.substr(slash + 1));
  if (numerator == 0 || denominator == 0) return {Kind::Unusable, 0};
  // 1/1000 gives 1000 / 1 = 1000 DBUs per unit, as 0.001 does above.
  return {Kind::Usable, denominator / numerator};
}

AssembledLine AssembleDbuLine(std::string_view name, std::string_view description,
                              NewDefinitionTexts& definitions) {
  AssembledLine assembled;
  // This pass ends before the trimming starts, so a comma leaves the definitions as typed and the
  // line empty.
  for (int i = 1; i < kDefinitionTexts; ++i) {
    if (definitions[static_cast<size_t>(i)].find(',') != std::string::npos) {
      assembled.definitionWithComma = ToInt16(i);
      return assembled;
    }
  }
  assembled.line = std::string(name);
  if (!description.empty()) assembled.line += "/" + std::string(description);
  for (int i = 1; i < kDefinitionTexts; ++i) {
    std::string& definition = definitions[static_cast<size_t>(i)];
    const size_t first = definition.find_first_not_of(' ');
    definition.erase(0, first == std::string::npos ? definition.size() : first);
    if (!definition.empty()) assembled.line += "," + definition;
  }
  return assembled;
}

// Left 1, right 0.001 and 1000 DBUs per unit give 0.001 / 1 * 1000 = 1.
double PlausibilityRatio(std::string_view left1, std::string_view right1, double dbusPerUnit) {
  return NumericValue(right1) / NumericValue(left1) * dbusPerUnit;
}

// Both bounds are exclusive, and a NaN is not plausible.
bool IsPlausible(double ratio) { return ratio > 0.95 && ratio < 1.05; }

}  // namespace xq
