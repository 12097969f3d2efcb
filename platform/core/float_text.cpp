/*
 * The public function uses to_chars where the library has it, and the search for old libc++ or
 * when to_chars reports an error. The search prints the value with more and more digits until one
 * reads back equal, then splits that text into digits and exponent. From these it spells both
 * notations and returns one of them.
 */
#include "platform/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

std::string ShortestFloatTextBySearch(float value) {
  // Special values are answered first: NaN equals nothing, so no precision below would ever match
  // it, and zero keeps its sign only through signbit.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back as the same float.
  char buffer[48];
  int digits = 1;
  // Nine significant digits identify any float, so the loop can end at 9 without testing it. 0.1f
  // already passes with one digit, as 1e-01.
  for (; digits < 9; ++digits) {
    std::snprintf(buffer, sizeof(buffer), "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  std::snprintf(buffer, sizeof(buffer), "%.*e", digits - 1, static_cast<double>(value));
  // buffer: [-]d[.ddd]e(+|-)XX
  const std::string text(buffer);
  const bool negative = text[0] == '-';
  const std::size_t e = text.find('e');
  std::string mantissa;  // the significant digits alone
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') mantissa += text[i];
  while (mantissa.size() > 1 && mantissa.back() == '0')
    mantissa.pop_back();
  const int exponent = std::atoi(text.c_str() + e + 1);
  const int n = static_cast<int>(mantissa.size());

  std::string scientific(negative ? "-" : "");
  scientific += mantissa[0];
  if (n > 1) {
    scientific += '.';
    scientific.append(mantissa, 1);
  }
  const int absExponent = std::abs(exponent);
  scientific += exponent < 0 ? "e-" : "e+";
  // At least two exponent digits, as printf writes them: 1e+05.
  if (absExponent < 10) scientific += "0";
  scientific += std::to_string(absExponent);

  std::string fixed(negative ? "-" : "");
  // The exponent places the point. Digits 123 with exponent -3 need two zeros after "0.", giving
  // 0.00123; digits 125 with exponent 1 put two digits before the point, giving 12.5.
  if (exponent < 0) {
    fixed += "0.";
    fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
    fixed += mantissa;
  } else if (exponent + 1 >= n) {
    // A whole number: fixed notation spells the float's exact value, every digit.
    std::snprintf(buffer, sizeof(buffer), "%.0f", static_cast<double>(std::fabs(value)));
    fixed += buffer;
  } else {
    const auto point = static_cast<std::size_t>(exponent + 1);
    fixed.append(mantissa, 0, point);
    fixed += '.';
    fixed.append(mantissa, point);
  }
  // 10000 and 1e+04 are both five characters, so fixed stays; 100000 has six against five and
  // becomes 1e+05.
  return scientific.size() < fixed.size() ? scientific : fixed;
}

std::string ShortestFloatText(float value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  return ShortestFloatTextBySearch(value);
#else
  char buffer[48];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return ec == std::errc() ? std::string(buffer, end) : ShortestFloatTextBySearch(value);
#endif
}

}  // namespace platform
