/*
 * Converts between numbers and the console's text form, in which a blank or a minus sign leads the
 * digits. Reading takes the longest plain decimal at the front of the text and ignores the rest.
 * Writing has one overload per type, and the choice matters: float keeps seven significant digits
 * and may use an exponent, while double is written out in full.
 */
#include "console/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace xq {

double NumericValue(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t start = at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  // An exponent is not read: "12.5E3" gives 12.5.
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  }
  // Covers empty text, a lone sign and a lone point, and guarantees that number.front() has a
  // character to look at.
  if (digits == 0) return 0;
  std::string_view number = text.substr(start, at - start);
  // std::from_chars accepts a leading minus but not a plus.
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

int DigitCount(int value) {
  int digits = 1;
  // Division truncates toward zero, so a negative value ends the loop too and its sign is not
  // counted: -45 gives 2.
  for (int rest = value / 10; rest != 0; rest /= 10) ++digits;
  return digits;
}

std::string NumberText(int value) {
  // A blank stands where the sign of a negative number would be.
  char text[1 + std::numeric_limits<int>::digits10 + 1] = {' '};
  // A negative value overwrites the blank with its own sign: 42 gives " 42", -42 gives "-42".
  char* const digits = value < 0 ? text : text + 1;
  return std::string(text, std::to_chars(digits, std::end(text), value).ptr);
}

std::string NumberText(double value) {
  // The longest plain form of a double, 1.8E308 or 4.9E-324 written out, with room to spare.
  char digits[400];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), std::fabs(value), std::chars_format::fixed);
  std::string_view plain(digits, error == std::errc{} ? end - digits : 0);
  // Drops the zero before the point, so 0.5 becomes " .5"; a plain "0" stays.
  if (plain.size() > 1 && plain.starts_with("0.")) plain.remove_prefix(1);
  return (std::signbit(value) && value != 0 ? "-" : " ") + std::string(plain);
}

std::string NumberText(float value) {
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return sign + "0";
  // Seven significant digits as d.dddddde±XX; then decide between the plain and exponent forms.
  char buffer[32];
  // This format fixes the positions used below: eight characters of mantissa, the "e", then the
  // signed exponent at index 9.
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
  std::string mantissa(buffer, 8);  // d.dddddd
  const int exponent = std::atoi(buffer + 9);
  std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int digitCount = static_cast<int>(digits.size());
  if (exponent >= 0 && exponent < 7) {
    // 1200 has digits "12" and exponent 3, so two zeros are added; 1234.5 goes on to the next line
    // and gets its point after four digits.
    if (digitCount <= exponent + 1) return sign + digits + std::string(exponent + 1 - digitCount, '0');
    return sign + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  // The test counts decimal places: 0.05 needs two and gives " .05", while 0.00000015 needs eight
  // and becomes " 1.5E-07".
  if (exponent < 0 && digitCount - exponent - 1 <= 7) return sign + "." + std::string(-exponent - 1, '0') + digits;
  std::string text = sign + digits.substr(0, 1);
  if (digitCount > 1) text += "." + digits.substr(1);
  std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + buffer;
}

}  // namespace xq
