// The decoder of one DBU line: what it leaves in the work table for a line that passes, and at
// which definition and why it refuses one that does not.

#include "dbu/definition_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace xq {
namespace {

WorkTable Table(const std::vector<std::vector<std::string>>& rows) {
  WorkTable table;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) table[r][c] = rows[r][c];
  }
  return table;
}

TEST(DecodeDbuLine, FillsTheWorkTableOfALineThatPasses) {
  struct Case {
    std::string_view line;
    std::vector<std::vector<std::string>> table;
  };
  const Case cases[] = {
      {"Ft_In/2 tolerance,.01=.01\",12=1'", {{"Ft_In", "D", " 2"}, {".01", ".01", "\""}, {"12", "1", "'"}}},
      // Unit fractions: the denominator over the numerator, and the length as a single.
      {"IN16/x/y,1=1/16\"", {{"IN16", "16", " 1"}, {"1", " .0625", "\""}}},
      {"INCHES8,1=2/16\"", {{"INCHES", "8", " 1"}, {"1", " .125", "\""}}},
      {"HALF,1=.5/8\"", {{"HALF", "16", " 1"}, {"1", " .0625", "\""}}},
      // A length the console would write with an exponent is written out, so that it reads back.
      {"IN256,1=1/256\"", {{"IN256", "256", " 1"}, {"1", " .00390625", "\""}}},
      {"DOTS,1=1/1200\",14400=1'", {{"DOTS", "1200", " 2"}, {"1", " .0008333334", "\""}, {"14400", "1", "'"}}},
      // Only the first fraction counts as one; the second is a plain unit "/8" and an inch mark.
      {"TWO,1=1/16\",32=1/8\"", {{"TWO", "16", " 2"}, {"1", " .0625", "\""}, {"32", "1", "/8\""}}},
      // The blanks that end the number run start the unit text, which is cut to 6 cells.
      {"MM,1=.01 mm,1000=1 metres", {{"MM", "D", " 2"}, {"1", ".01", " mm"}, {"1000", "1", " metre"}}},
      // Hand-edited: blanks, "+" and "-" belong to the number run, and the left side stays as written.
      {"ODD, 12 = +1 - ft", {{"ODD", "D", " 1"}, {" 12 ", " +1 -", " ft"}}},
      {"SIX,1=1a,2=1b,3=1c,4=1d,5=1e,6=1f",
       {{"SIX", "D", " 6"}, {"1", "1", "a"}, {"2", "1", "b"}, {"3", "1", "c"}, {"4", "1", "d"}, {"5", "1", "e"},
        {"6", "1", "f"}}},
      {"TWICE,.02=.01\"", {{"TWICE", "D", " 1"}, {".02", ".01", "\""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const DbuDecoding decoded = DecodeDbuLine(c.line);
    EXPECT_EQ(decoded.refusal, DbuRefusal::None) << RefusalInWords(decoded.refusal);
    EXPECT_EQ(decoded.workTable, Table(c.table));
  }
}

TEST(DecodeDbuLine, RefusesNamingTheDefinitionAndTheReason) {
  struct Case {
    std::string_view line;
    int16_t errorDefinition;
    DbuRefusal refusal;
  };
  using R = DbuRefusal;
  const Case cases[] = {
      {"NOCOMMA", 0, R::NoComma},
      {"IN,1 1\"", 1, R::NoEquals},
      {"IN,12=1", 1, R::NoUnitText},
      {"IN,1=3/16\"", 1, R::DenominatorNotWhole},
      {"IN,1=1/0\"", 1, R::BadDenominator},
      {"IN,1=1/40000\"", 1, R::BadDenominator},
      {"IN,1=1/16", 1, R::NoUnitAfterFraction},
      {"IN,-1=1\"", 1, R::NegativeDbus},
      {"IN,1=0\"", 1, R::LengthNotPositive},
      {"IN,1=-1\"", 1, R::LengthNotPositive},
      {"IN,1=ft", 1, R::LengthNotPositive},
      {"IN,.01=.02\"", 1, R::FirstUnitBelowOneDbu},
      {"IN,0=1\"", 1, R::ZeroValue},
      {"IN,1=1\",0=1'", 2, R::ZeroValue},
      {"FT,12=1',1=1\"", 2, R::NotLargerThanBefore},
      {"EQ,1=1\",2=2'", 2, R::NotLargerThanBefore},
      {"IN,1=1\",12=1\"", 2, R::RepeatedUnit},
      // The next definition that repeats the unit of the lowest one that occurs twice.
      {"FT,1=1\",12=1ft,36=1 FT ", 3, R::RepeatedUnit},
      {"IN,1=1a,2=1b,3=1c,4=1d,5=1e,6=1f,7=1g", 7, R::SeventhDefinition},
      // Empty definitions, which only a hand-edited file holds.
      {"IN,1=1\",,12=1'", 2, R::EmptyDefinition},
      {"IN,1=1\",", 2, R::EmptyDefinition},
      {"IN,", 1, R::EmptyDefinition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const DbuDecoding decoded = DecodeDbuLine(c.line);
    EXPECT_EQ(decoded.refusal, c.refusal) << RefusalInWords(decoded.refusal);
    EXPECT_EQ(decoded.errorDefinition, c.errorDefinition);
  }
}

}  // namespace
}  // namespace xq
