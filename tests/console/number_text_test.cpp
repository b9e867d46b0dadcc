/*
 * Pins down how console text becomes a number and how numbers become console text, mostly through
 * tables of inputs with their expected results. Reading stops at the first character that cannot
 * continue the number, and writing puts a blank where a minus sign would stand.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace xq {
namespace {

// Text without a leading number gives 0 rather than an error. A blank after the sign ends the
// attempt, so "- 5" is 0, and exponents are not read, so "1e3" is 1.
TEST(NumericValue, ReadsTheLongestLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {Case{" 42", 42}, Case{"3", 3}, Case{"  -12.5cm", -12.5}, Case{"+7", 7}, Case{".5", 0.5},
                        Case{"5.", 5}, Case{"", 0}, Case{"   ", 0}, Case{"abc", 0}, Case{"-", 0}, Case{".", 0},
                        Case{"- 5", 0}, Case{"12ft", 12}, Case{"1.2.3", 1.2}, Case{"0007", 7},
                        Case{"2.54 = 1 Inch", 2.54}, Case{"1e3", 1}}) {
    EXPECT_EQ(NumericValue(c.text), c.value) << "'" << c.text << "'";
  }
}

// A detour through float would give about 0.1000000015 and fail the exact comparison.
TEST(NumericValue, ReadsInDoublePrecision) { EXPECT_EQ(NumericValue("0.1"), 0.1); }

// The sign is not counted. The magnitude of -32768 is 32768, which does not fit in int16_t.
TEST(DigitCount, CountsTheDigitsOfTheMagnitude) {
  const std::vector<std::pair<int16_t, int>> cases{
      {0, 1},     {9, 1},     {10, 2},     {99, 2},     {100, 3},    {999, 3},   {1000, 4},
      {9999, 4},  {10000, 5}, {32767, 5},  {-5, 1},     {-10, 2},    {-1234, 4}, {-32768, 5}};
  for (const auto& [reading, width] : cases) EXPECT_EQ(DigitCount(reading), width) << reading;
}

TEST(NumberText, IntegersGetALeadingBlankWhenNotNegative) {
  EXPECT_EQ(NumberText(42), " 42");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(-5), "-5");
  EXPECT_EQ(NumberText(-32768), "-32768");
  EXPECT_EQ(NumberText(std::numeric_limits<int>::max()), " 2147483647");
  EXPECT_EQ(NumberText(std::numeric_limits<int>::min()), "-2147483648");
}

// Seven significant digits are kept, so 12345678 is rounded to 1.234568E+07, while 1234567 still
// fits without an exponent. The zero before the point is dropped.
TEST(NumberText, SinglesAreWrittenAsTheConsolePrintsThem) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{0.0625f, " .0625"}, Case{1.0f, " 1"}, Case{-2.5f, "-2.5"}, Case{0.0f, " 0"},
                        Case{25.4f, " 25.4"}, Case{1.0f / 3.0f, " .3333333"}, Case{1234567.0f, " 1234567"},
                        Case{12345678.0f, " 1.234568E+07"}, Case{0.001f, " .001"}, Case{-0.5f, "-.5"},
                        Case{1e-9f, " 1E-09"}, Case{100.0f, " 100"}, Case{304.8f, " 304.8"}}) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
}

// Whatever a text reads as: the console shows every digit, however far past 16 or 32 bits.
TEST(NumberText, DoublesAreWrittenOutWithoutExponentOrWrapping) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{99999999999.0, " 99999999999"}, Case{43.0, " 43"}, Case{-5.0, "-5"}, Case{0.0, " 0"},
                        Case{-0.0, " 0"}, Case{7.5, " 7.5"}, Case{-0.25, "-.25"}, Case{1e21, " 1000000000000000000000"},
                        Case{-2147483649.0, "-2147483649"}}) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
  // One leading blank and 309 digits, as the largest double is about 1.8E+308.
  EXPECT_EQ(NumberText(std::numeric_limits<double>::max()).size(), 1u + 309u);
  EXPECT_EQ(NumberText(-std::numeric_limits<double>::denorm_min()).substr(0, 4), "-.00");
}

}  // namespace
}  // namespace xq
