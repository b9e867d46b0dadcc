/*
 * Decodes one DBU line in a single pass from left to right and then tests the definitions as a
 * set. Run cuts the header and the definitions off the front of checkBuffer_, DecodeDefinition
 * fills one row of the work table per definition, and SetTests compares the finished rows. The
 * first refusal ends the work, and the result keeps the rows filled so far. Row 0 describes the
 * line itself with its name, fraction mark and count; rows 1 to 6 hold the DBUs, the length and
 * the unit text.
 */
#include "dbu/definition_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/number_text.h"
#include "console/text_utils.h"
#include "platform/int16.h"

namespace xq {

namespace {

// Blanks count as part of a number, so the run can take blanks that stand before the unit;
// DecodeDefinition gives them back. An "E" ends the run.
bool InNumberRun(char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.'; }

// The whole part of a quotient that may be far outside any integer type.
std::string WholeDigits(float value) {
  // The largest float has 39 digits before the point, so 64 characters are enough.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::trunc(value)));
  return buffer;
}

// The length of one unit of a fraction as the console writes it, but with the digits written out
// where the console uses its exponent form (1/256 is " 3.90625E-03"): the module's numeric
// reading stops at the "E", and the set tests read this text again. The length is at most 1
// (the denominator is a whole multiple of the numerator), so only negative exponents occur.
std::string FractionLengthText(float length) {
  const std::string text = NumberText(length);
  const size_t e = text.find('E');
  if (e == std::string::npos) return text;
  const int exponent = std::atoi(text.c_str() + e + 1);
  if (exponent >= 0) return text;
  std::string digits;
  for (size_t i = 1; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  // For " 3.90625E-03" the digits are 390625 and the exponent is -3, so two zeros go in front and
  // the text becomes " .00390625".
  return text.substr(0, 1) + "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
}

class LineDecoder {
 public:
  explicit LineDecoder(std::string_view line) : checkBuffer_(line) {}

  DbuDecoding Run() {
    // "D" means that no fraction has been met; the first one replaces it with its quotient.
    Row(0)[1] = "D";
    const size_t headerEnd = checkBuffer_.find(',');
    if (headerEnd == std::string_view::npos) return Refuse(DbuRefusal::NoComma);
    const std::string_view header = checkBuffer_.substr(0, headerEnd);
    Row(0)[0] = std::string(header.substr(0, header.find('/')).substr(0, 6));
    checkBuffer_.remove_prefix(headerEnd + 1);

    while (!lastField_) {
      size_t p = checkBuffer_.find(',');
      if (p == std::string_view::npos) {
        lastField_ = true;
        p = checkBuffer_.size();
      }
      // Counted up before the tests, so a refusal already carries the right number; a seventh
      // definition is refused as number 7.
      const int16_t k = ++d_.errorDefinition;
      if (k > kMaxDefinitions) return Refuse(DbuRefusal::SeventhDefinition);
      const std::string_view definition = checkBuffer_.substr(0, p);
      if (!lastField_) checkBuffer_.remove_prefix(p + 1);
      if (const DbuRefusal refusal = DecodeDefinition(k, definition); refusal != DbuRefusal::None) {
        return Refuse(refusal);
      }
    }
    return SetTests();
  }

 private:
  std::array<std::string, kWorkTableColumns>& Row(int row) { return d_.workTable[static_cast<size_t>(row)]; }

  DbuDecoding Refuse(DbuRefusal refusal) {
    d_.refusal = refusal;
    return d_;
  }

  DbuDecoding RefuseAt(DbuRefusal refusal, int definition) {
    d_.errorDefinition = ToInt16(definition);
    return Refuse(refusal);
  }

  DbuRefusal DecodeDefinition(int k, std::string_view definition) {
    auto& row = Row(k);
    const size_t equals = definition.find('=');
    if (equals == std::string_view::npos) {
      return definition.empty() ? DbuRefusal::EmptyDefinition : DbuRefusal::NoEquals;
    }
    row[0] = std::string(definition.substr(0, equals));
    // A zero passes here and is refused as ZeroValue by SetTests.
    if (static_cast<float>(NumericValue(row[0])) < 0) return DbuRefusal::NegativeDbus;

    std::string right(definition.substr(equals + 1));
    const auto value = static_cast<float>(NumericValue(right));
    // Written as a negated test so that a NaN is refused too; the division below relies on a value
    // above 0.
    if (!(value > 0)) return DbuRefusal::LengthNotPositive;
    size_t run = 0;
    while (run < right.size() && InNumberRun(right[run])) ++run;
    row[1] = right.substr(0, run);
    right.erase(0, run);
    if (right.empty()) return DbuRefusal::NoUnitText;

    const auto denominator = static_cast<float>(NumericValue(std::string_view(right).substr(1)));
    // Only the first fraction in a line is taken as one: after it Row(0)[1] is no longer "D", and
    // a later 1/16" is kept as the length 1 with the unit text /16".
    const bool firstFraction = (right.front() == '/' || denominator != 0) && Row(0)[1] == "D";
    if (!firstFraction) {
      // The blanks that ended the number belong to the unit text.
      while (!row[1].empty() && row[1].back() == ' ') {
        // For "12 ft" the run took "12 "; the length becomes "12" and the unit text " ft".
        row[1].pop_back();
        right.insert(0, " ");
      }
      row[2] = right.substr(0, kUnitTextCells);
      return DbuRefusal::None;
    }
    if (denominator > kMaxDenominator || denominator == 0) return DbuRefusal::BadDenominator;
    const float quotient = denominator / value;
    // With 3/8" the quotient is about 2.67, and 2 * 3 is not 8, so it is refused; 2/16" gives 8
    // and passes, with .125 as its length.
    if (std::trunc(quotient) * value != denominator) return DbuRefusal::DenominatorNotWhole;
    Row(0)[1] = WholeDigits(quotient);
    // Skips the denominator as the console writes it, which for a plainly written one is "/"
    // and its digits.
    const size_t skipped = std::min(right.size(), NumberText(denominator).size());
    const std::string unit = right.substr(skipped);
    if (unit.empty()) return DbuRefusal::NoUnitAfterFraction;
    row[2] = unit.substr(0, kUnitTextCells);
    row[1] = FractionLengthText(value / denominator);
    return DbuRefusal::None;
  }

  DbuDecoding SetTests() {
    const int count = d_.errorDefinition;
    Row(0)[2] = NumberText(count);
    for (int i = 1; i <= count; ++i) {
      for (int j = 1; j <= count; ++j) {
        // If definitions 2 and 4 share a unit, the pair is met at i = 2 and j = 4, so the later
        // one is reported.
        if (j != i && EqualIgnoringBlanksAndCase(Row(i)[2], Row(j)[2])) return RefuseAt(DbuRefusal::RepeatedUnit, j);
      }
    }
    const double left1 = NumericValue(Row(1)[0]);
    const double right1 = NumericValue(Row(1)[1]);
    if (left1 == 0 || right1 == 0) return RefuseAt(DbuRefusal::ZeroValue, 1);
    // The ratio is the number of DBUs in one unit: .01=.01" gives 1, the smallest allowed, and a
    // following 12=1' gives 12, which is larger as the order requires.
    if (left1 / right1 < 1) return RefuseAt(DbuRefusal::FirstUnitBelowOneDbu, 1);
    double previousRatio = left1 / right1;
    for (int i = 2; i <= count; ++i) {
      const double left = NumericValue(Row(i)[0]);
      const double right = NumericValue(Row(i)[1]);
      if (left == 0 || right == 0) return RefuseAt(DbuRefusal::ZeroValue, i);
      const double ratio = left / right;
      if (previousRatio >= ratio) return RefuseAt(DbuRefusal::NotLargerThanBefore, i);
      previousRatio = ratio;
    }
    return d_;
  }

  std::string_view checkBuffer_;
  bool lastField_ = false;
  DbuDecoding d_;
};

}  // namespace

DbuDecoding DecodeDbuLine(std::string_view line) { return LineDecoder(line).Run(); }

std::string_view RefusalInWords(DbuRefusal refusal) {
  // There is no default case, so a compiler can warn when a new refusal has no words.
  switch (refusal) {
    case DbuRefusal::None: return "passes";
    case DbuRefusal::NoComma: return "no \",\" after the name, so the line has no definition";
    case DbuRefusal::SeventhDefinition: return "more than six definitions";
    case DbuRefusal::EmptyDefinition: return "the definition is empty (two \",\" in a row, or a \",\" at the end)";
    case DbuRefusal::NoEquals: return "no \"=\" between the DBUs and the length";
    case DbuRefusal::NegativeDbus: return "the number of DBUs left of \"=\" is negative";
    case DbuRefusal::LengthNotPositive: return "the length right of \"=\" is not a number above 0";
    case DbuRefusal::NoUnitText: return "no unit after the length";
    case DbuRefusal::BadDenominator: return "the fraction's denominator is 0 or above 32767";
    case DbuRefusal::DenominatorNotWhole: return "the fraction's denominator is not a whole multiple of its numerator";
    case DbuRefusal::NoUnitAfterFraction: return "no unit after the fraction";
    case DbuRefusal::RepeatedUnit: return "the unit is the same as in an earlier definition";
    case DbuRefusal::ZeroValue: return "a number in the definition is 0";
    case DbuRefusal::FirstUnitBelowOneDbu: return "the unit is smaller than one DBU";
    case DbuRefusal::NotLargerThanBefore: return "the unit is not larger than the one before";
  }
  return "refused";
}

}  // namespace xq
