#include "common/display.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace zem::shop {

namespace {

// Powers of ten for the display scaling, index = number of decimals.
constexpr std::array<std::int64_t, 10> kPow10 = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits at the front of s.
std::size_t digits(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && isDigit(s[n])) ++n;
  return n;
}

}  // namespace

std::optional<double> readNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }

  // Check the shape by hand: the library reader alone would also take
  // "inf", "nan" and hexadecimal forms.
  std::string_view rest = text;
  std::size_t mantissa = digits(rest);
  rest.remove_prefix(mantissa);
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    std::size_t fraction = digits(rest);
    mantissa += fraction;
    rest.remove_prefix(fraction);
  }
  if (mantissa == 0) return std::nullopt;
  if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
    rest.remove_prefix(1);
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
    std::size_t exponent = digits(rest);
    if (exponent == 0) return std::nullopt;
    rest.remove_prefix(exponent);
  }
  if (!rest.empty()) return std::nullopt;

  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end) return std::nullopt;  // out of range
  return negative ? -value : value;
}

std::optional<std::string> displayText(double value, int decimals) {
  if (decimals < 0 || decimals >= static_cast<int>(kPow10.size())) return std::nullopt;
  const std::int64_t scale = kPow10[static_cast<std::size_t>(decimals)];

  // Round to the nearest integer, halves to even (the default rounding
  // mode), then check it fits a 32-bit signed integer; NaN fails both tests.
  const double rounded = std::nearbyint(value * static_cast<double>(scale));
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  const auto k = static_cast<std::int64_t>(rounded);

  // k / scale written exactly from the integer: whole part, then the
  // decimals without trailing zeros.
  const std::int64_t magnitude = k < 0 ? -k : k;
  std::string text = k < 0 ? "-" : "";
  text += std::to_string(magnitude / scale);
  std::int64_t fraction = magnitude % scale;
  if (fraction != 0) {
    int width = decimals;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --width;
    }
    std::string tail = std::to_string(fraction);
    text += '.';
    text.append(static_cast<std::size_t>(width) - tail.size(), '0');
    text += tail;
  }
  return text;
}

}  // namespace zem::shop
