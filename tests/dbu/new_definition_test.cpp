// Building a DBU line from the editor's fields, and reading field 3 and the plausibility of
// definition 1 against it.

#include "dbu/new_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dbu/definition_check.h"

namespace xq {
namespace {

// Definitions are numbered from 1, so slot 0 stays empty and the first text goes to slot 1. There
// is no bounds check: the list must fit the slots.
NewDefinitionTexts Definitions(std::initializer_list<std::string> typed) {
  NewDefinitionTexts texts;
  size_t i = 1;
  for (const std::string& text : typed) texts[i++] = text;
  return texts;
}

TEST(AssembleDbuLine, JoinsTheHeaderAndTheDefinitionsThatWereTyped) {
  struct Case {
    std::string_view name, description;
    NewDefinitionTexts definitions;
    std::string_view line;
  };
  const Case cases[] = {
      {"Ft_In", "2 tolerance", Definitions({".01=.01\"", "12=1'"}), "Ft_In/2 tolerance,.01=.01\",12=1'"},
      {"MM", "", Definitions({"1=1mm"}), "MM,1=1mm"},
      // Leading blanks go, trailing ones stay, and empty fields are left out wherever they are.
      {"X", "d", Definitions({"", "  1=1 ft ", "", "   ", "", "2=1yd"}), "X/d,1=1 ft ,2=1yd"},
      {"NONE", "", Definitions({}), "NONE"},
  };
  // Each case is copied because AssembleDbuLine writes the shortened texts back into the
  // definitions it is given, and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const AssembledLine assembled = AssembleDbuLine(c.name, c.description, c.definitions);
    EXPECT_EQ(assembled.line, c.line);
    EXPECT_EQ(assembled.definitionWithComma, 0);
  }
  NewDefinitionTexts kept = Definitions({"", "  1=1 ft "});
  AssembleDbuLine("X", "", kept);
  EXPECT_EQ(kept[2], "1=1 ft ") << "the field keeps its shortened text";
}

// The comma separates definitions in the stored line, so one inside a text would split it in two.
// Definitions 2 and 3 both hold one, and the first of them is reported.
TEST(AssembleDbuLine, RefusesADefinitionWithAComma) {
  NewDefinitionTexts texts = Definitions({"1=1\"", "2=1,5'", "3=1,a"});
  EXPECT_EQ(AssembleDbuLine("X", "", texts).definitionWithComma, 2);
}

// A line without definitions fails the decoder with definition 0: "No definition".
TEST(AssembleDbuLine, ALineWithoutDefinitionsIsRefusedAsHavingNone) {
  NewDefinitionTexts texts = Definitions({});
  // The assembled line is just "X/y".
  const DbuDecoding decoded = DecodeDbuLine(AssembleDbuLine("X", "y", texts).line);
  EXPECT_EQ(decoded.refusal, DbuRefusal::NoComma);
  EXPECT_EQ(decoded.errorDefinition, 0);
}

// The result is the reciprocal of the length: 4 gives 1 / 4 = 0.25 and 1/16" gives 16. A plain
// number must be positive, whereas the fraction -1/2 is taken and gives -2. Whatever is not usable
// carries 0.
TEST(ReadLengthOfOneDbu, TakesANumberOrAFractionAndRefusesWhatCannotWork) {
  using Kind = LengthOfOneDbu::Kind;
  struct Case {
    std::string_view text;
    Kind kind;
    double dbusPerUnit;
  };
  const Case cases[] = {
      {"", Kind::Empty, 0},        {"1\"", Kind::Usable, 1},       {"4", Kind::Usable, 0.25},
      {"1/16\"", Kind::Usable, 16}, {"2/1", Kind::Usable, 0.5},     {"-1/2", Kind::Usable, -2},
      {"0", Kind::Unusable, 0},     {"-3", Kind::Unusable, 0},      {"1/0", Kind::Unusable, 0},
      {"/4", Kind::Unusable, 0},    {"inch", Kind::Unusable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const LengthOfOneDbu length = ReadLengthOfOneDbu(c.text);
    EXPECT_EQ(length.kind, c.kind);
    EXPECT_DOUBLE_EQ(length.dbusPerUnit, c.dbusPerUnit);
  }
}

// The values fit length times DBUs per unit, divided by the DBUs: .0625 * 16 / 1 = 1. Both limits,
// 0.95 and 1.05, are themselves outside the plausible range, and so is a negative ratio.
TEST(PlausibilityRatio, IsOneWhenDefinitionOneAgreesWithFieldThree) {
  EXPECT_DOUBLE_EQ(PlausibilityRatio(".01", ".01", 1), 1);
  EXPECT_DOUBLE_EQ(PlausibilityRatio(".01", ".01", 0.5), 0.5);
  EXPECT_DOUBLE_EQ(PlausibilityRatio("1", " .0625", 16), 1);
  EXPECT_TRUE(IsPlausible(1));
  EXPECT_TRUE(IsPlausible(1.049));
  EXPECT_FALSE(IsPlausible(1.05));
  EXPECT_FALSE(IsPlausible(0.95));
  EXPECT_FALSE(IsPlausible(-1));
}

}  // namespace
}  // namespace xq
