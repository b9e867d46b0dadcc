#pragma once
// The one reading of "the numeric value of a text" and the number-to-text rules of the console.

#include <cstdint>
#include <string>
#include <string_view>

namespace xq {

// The value of the longest leading decimal number of a text: blanks skipped, an optional sign,
// digits, an optional point and fraction. 0 when there is none.
double NumericValue(std::string_view text);

// How many decimal digits a number's magnitude has: 1 for 0 to 9 and for -9 to -1, 5 for 10000.
int DigitCount(int value);

// A 16-bit number as the console prints it: a leading blank when it is not negative (" 42", "-5").
std::string NumberText(int value);

// A double-precision number as the console prints it: a leading blank when it is not negative,
// every digit of the shortest decimal that reads back as the same number, no exponent and no
// leading zero before the point (" 99999999999", " .5"). Defined for every finite value.
std::string NumberText(double value);

// A single-precision number as the console prints it: a leading blank when it is not negative,
// at most 7 significant digits, no leading zero before the point (" .0625"), no trailing zeros,
// and the exponent form ("1.5E+08", " 1E-09") when the plain form would need more digits.
std::string NumberText(float value);

}  // namespace xq
