/*
 * Checks blank trimming, the comparison that ignores case and surrounding blanks, and the message
 * pause. The comparison exists in two forms that have to agree: one takes its operands as
 * arguments and returns the result, the other works on rig.m.compare, where it trims both operands
 * in place and stores 1 or 0.
 */
#include "console/text_utils.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "rig/rig.h"

namespace xq::test {
namespace {

struct CompareCase {
  std::string left;
  std::string right;
  bool equal;
};

class EqualIgnoringCaseTest : public testing::TestWithParam<CompareCase> {};

// Two operands that are empty after trimming count as unequal, so a blank entry never matches
// another blank one. The pairs [ and {, and @ and `, differ by 32 just as upper and lower case
// letters do, so they catch folding without a check for the letter range.
TEST_P(EqualIgnoringCaseTest, FoldsOnlyAsciiLettersAndIgnoresSurroundingBlanks) {
  const CompareCase& c = GetParam();
  Rig rig;
  rig.m.compare.compareLeft = c.left;
  rig.m.compare.compareRight = c.right;
  EXPECT_EQ(EqualIgnoringBlanksAndCase(c.left, c.right), c.equal) << "'" << c.left << "' vs '" << c.right << "'";
  EqualIgnoringCase(rig.m);
  EXPECT_EQ(rig.m.compare.compareEqual, c.equal ? 1 : 0) << "'" << c.left << "' vs '" << c.right << "'";
  for (const std::string& operand : {rig.m.compare.compareLeft, rig.m.compare.compareRight}) {
    // The empty test comes first because front and back are undefined on an empty string.
    EXPECT_TRUE(operand.empty() || (operand.front() != ' ' && operand.back() != ' ')) << "'" << operand << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EqualIgnoringCaseTest,
    testing::Values(CompareCase{"  Ft_In ", "ft_in", true}, CompareCase{" # ", "#", true},
                    CompareCase{"Ft_In", "Ft-In", false}, CompareCase{"", "", false}, CompareCase{"   ", "", false},
                    CompareCase{"  ", "   ", false}, CompareCase{"[", "{", false}, CompareCase{"@", "`", false},
                    CompareCase{"\x8e", "\x84", false},  // the two forms of one letter above 127
                    CompareCase{"\xe9", "\xe9", true}, CompareCase{"Zz", "zZ", true},
                    CompareCase{"ab", "abc", false}, CompareCase{"a b", "A B", true},
                    CompareCase{"a\tb", "a b", false}));

TEST(TrimBlanks, DropsOnlyTheBlanksAtEitherEnd) {
  // A tab is not a blank: it stays at the front and also shields whatever follows it from
  // trimming.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"  Ft In  ", "Ft In"}, {"x", "x"}, {"", ""}, {"    ", ""}, {"\tx ", "\tx"}, {" a  b", "a  b"}};
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimBlanks(text), trimmed) << "'" << text << "'";
}

TEST(EqualIgnoringCase, LeavesBothOperandsTrimmedWhateverTheResult) {
  Rig rig;
  rig.m.compare.compareLeft = "  mm  ";
  rig.m.compare.compareRight = " Inch";
  EqualIgnoringCase(rig.m);
  EXPECT_EQ(rig.m.compare.compareEqual, 0);
  EXPECT_EQ(rig.m.compare.compareLeft, "mm");
  EXPECT_EQ(rig.m.compare.compareRight, "Inch");
}

TEST(Pause, IsOneMessagePauseAndReadsNoKeys) {
  Rig rig;
  // The queued key must still be there afterwards, which shows that the pause consumed no input.
  rig.script.Key("k");
  Pause(rig.m);
  // The braces make a list with the single element 120004, not a vector of that length.
  EXPECT_EQ(rig.pauses.pauses, std::vector<long>{120004});
  EXPECT_FALSE(rig.script.Empty());
}

}  // namespace
}  // namespace xq::test
