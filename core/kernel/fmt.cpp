#include "core/kernel/fmt.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace zem {
namespace {

// A field is never wider than a whole line, nor has it more decimals: the
// line could not show them. Bounding both keeps every number text inside
// the stack buffers below (at most 309 integer digits, a sign, a point and
// kCap decimals).
constexpr int kMaxField = Line::kCap;
constexpr int kNumBuf = kMaxField + 352;

int bounded(int n) { return n < kMaxField ? n : kMaxField; }

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kPow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(kPow10.size() == 23 && kPow10[22] == 1e22 && kPow10[10] == 10000000000.0);

// True when a (finite, not negative) lies exactly halfway between two
// neighbouring multiples of 10^-p, which is the one case where the C
// conversion (ties to even) and a FORTRAN runtime (ties away from zero)
// part ways. Everything here is exact arithmetic on the binary value.
bool halfway(double a, int p) {
  if (p >= 0) {
    // a = M * 2^E with M odd. a * 10^p = M * 5^p * 2^(E+p) has the
    // fraction one half exactly when E + p == -1: a * 2^p is no integer
    // but a * 2^(p+1) is.
    if (p > 1074) return false;  // every double is a multiple of 2^-1074
    const double s = std::ldexp(a, p);
    if (s == std::trunc(s)) return false;
    const double t = std::ldexp(a, p + 1);
    return t == std::trunc(t);
  }
  // a = (n + 1/2) * 10^q: only possible when 5^q divides the 53-bit
  // mantissa, so q <= 22, where 10^q is exact and fmod is exact.
  const int q = -p;
  if (q > 22) return false;
  const double m = kPow10[static_cast<std::size_t>(q)];
  return std::fmod(a, m) == m / 2;
}

// a (finite, not negative) rounded at d decimals, ties away from zero, with
// its point always ("3." for d == 0). Returns the length, or the length it
// would have had when cap is too small.
int fixedText(char* out, int cap, double a, int d) {
  if (halfway(a, d)) a = std::nextafter(a, HUGE_VAL);
  // std::to_chars writes the same correctly rounded digits as printf's %f,
  // several times faster; the point of "%#" is added for d == 0.
  const auto res = std::to_chars(out, out + cap, a, std::chars_format::fixed, d);
  if (res.ec != std::errc()) return cap + 1;
  int n = static_cast<int>(res.ptr - out);
  if (d == 0) {
    if (n >= cap) return cap + 1;
    out[n++] = '.';
  }
  if (n < cap) out[n] = '\0';
  return n;
}

// a (finite, above zero) rounded to d significant digits (1 <= d <=
// kMaxField), ties away from zero: the digits into digits[0..d) and the
// decimal exponent x of the rounded value d.ddd * 10^x.
void sigDigits(double a, int d, char* digits, int& x) {
  char t[kNumBuf];
  auto convert = [&](double v) {
    std::snprintf(t, sizeof t, "%.*e", d - 1, v);  // "d.ddde+xx", "de-xxx" for d == 1
    const char* p = t;
    digits[0] = *p++;
    if (*p == '.') ++p;
    for (int i = 1; i < d; ++i) digits[i] = *p++;
    ++p;  // 'e'
    const bool neg = *p++ == '-';
    int e = 0;
    while (*p >= '0' && *p <= '9') e = e * 10 + (*p++ - '0');
    x = neg ? -e : e;
  };
  convert(a);
  // The rounding position is d-1-x0, x0 being the exponent of a itself;
  // when the rounding carried into a new digit ("1.00"), x0 == x-1.
  bool carried = digits[0] == '1';
  for (int i = 1; i < d && carried; ++i) carried = digits[i] == '0';
  if (halfway(a, d - 1 - x) || (carried && halfway(a, d - x))) convert(std::nextafter(a, HUGE_VAL));
}

// NaN and infinities as the FORTRAN runtime writes them, or -1 when the
// text does not fit w columns.
int specialText(char* out, double v, int w) {
  const char* s;
  if (std::isnan(v)) {
    s = "NaN";
  } else if (v < 0) {
    s = w >= 9 ? "-Infinity" : "-Inf";
  } else {
    s = w >= 8 ? "Infinity" : "Inf";
  }
  const int n = static_cast<int>(std::strlen(s));
  if (n > w) return -1;
  std::memcpy(out, s, static_cast<std::size_t>(n));
  return n;
}

// The text of v in Fw.d without its leading blanks; returns its length, or
// -1 when it does not fit w columns.
int fixedNumber(char* out, double v, int w, int d) {
  if (!std::isfinite(v)) return specialText(out, v, w);
  if (d < 0 || d + 1 > w) return -1;  // not even room for ".ddd"
  const bool neg = std::signbit(v);   // -0.0 and values rounding to zero keep the sign
  const double a = std::fabs(v);
  if (w < static_cast<int>(kPow10.size()) && a >= kPow10[static_cast<std::size_t>(w)]) return -1;
  char* p = out;
  if (neg) *p++ = '-';
  int n = fixedText(p, kNumBuf - 1, a, d);
  if (n >= kNumBuf - 1) return -1;
  if (n + neg > w && d > 0 && p[0] == '0') {  // drop the optional zero of "0.ddd"
    std::memmove(p, p + 1, static_cast<std::size_t>(n - 1));
    --n;
  }
  return n + neg <= w ? n + neg : -1;
}

// The text of v in Ew.d without its leading blanks; returns its length, or
// -1 when it does not fit w columns.
int expNumber(char* out, double v, int w, int d) {
  if (!std::isfinite(v)) return specialText(out, v, w);
  if (d < 1 || d + 5 > w) return -1;  // not even room for ".dddE+xx"
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  char digits[kMaxField];
  int e = 0;  // exponent of the form 0.ddd * 10^e
  if (a == 0) {
    std::memset(digits, '0', static_cast<std::size_t>(d));
  } else {
    int x;
    sigDigits(a, d, digits, x);
    e = x + 1;
  }
  const int ae = e < 0 ? -e : e;
  if (ae > 999) return -1;  // cannot happen for a double; keeps the layout honest
  const int len = neg + 1 + 1 + d + 4;  // sign, "0", ".", digits, exponent
  const bool zero = len <= w;           // the "0" is written when there is room
  if (len - !zero > w) return -1;
  char* p = out;
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  *p++ = '.';
  std::memcpy(p, digits, static_cast<std::size_t>(d));
  p += d;
  if (ae <= 99) {  // E+xx; a three-digit exponent takes the place of the E
    *p++ = 'E';
    *p++ = e < 0 ? '-' : '+';
  } else {
    *p++ = e < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + ae / 100);
  }
  *p++ = static_cast<char>('0' + ae / 10 % 10);
  *p++ = static_cast<char>('0' + ae % 10);
  return static_cast<int>(p - out);
}

}  // namespace

void Line::put(const char* s, int n) {
  if (n > kCap - pos_) n = kCap - pos_;
  if (n <= 0) return;
  std::memcpy(buf_ + pos_, s, static_cast<std::size_t>(n));
  pos_ += n;
  if (pos_ > len_) len_ = pos_;
}

void Line::fill(char c, int n) {
  if (n > kCap - pos_) n = kCap - pos_;
  if (n <= 0) return;
  std::memset(buf_ + pos_, c, static_cast<std::size_t>(n));
  pos_ += n;
  if (pos_ > len_) len_ = pos_;
}

void Line::stars(int w) { fill('*', w); }

// Position editing: blanks only where the line had nothing yet.
void Line::moveTo(int p) {
  if (p < 0) p = 0;
  if (p > kCap) p = kCap;
  if (p > len_) {
    std::memset(buf_ + len_, ' ', static_cast<std::size_t>(p - len_));
    len_ = p;
  }
  pos_ = p;
}

Line& Line::A(std::string_view s) {
  put(s.data(), static_cast<int>(s.size() < static_cast<std::size_t>(kCap) ? s.size() : kCap));
  return *this;
}

// A number's text right-aligned in w columns; w asterisks when it has none
// (n < 0) or does not fit.
void Line::rightAlign(const char* t, int n, int w) {
  if (n < 0 || n > w) {
    stars(w);
    return;
  }
  fill(' ', w - n);
  put(t, n);
}

Line& Line::A(std::string_view s, int w) {
  w = bounded(w);
  if (w <= 0) return *this;
  const int n = s.size() < static_cast<std::size_t>(w) ? static_cast<int>(s.size()) : w;
  fill(' ', w - n);
  put(s.data(), n);
  return *this;
}

Line& Line::I(long long v, int w) {
  w = bounded(w);
  if (w <= 0) return *this;
  char t[24];
  const auto r = std::to_chars(t, t + sizeof t, v);
  const int n = static_cast<int>(r.ptr - t);
  rightAlign(t, n, w);
  return *this;
}

Line& Line::F(double v, int w, int d) {
  w = bounded(w);
  if (w <= 0) return *this;
  char t[kNumBuf];
  const int n = fixedNumber(t, v, w, bounded(d));
  rightAlign(t, n, w);
  return *this;
}

Line& Line::E(double v, int w, int d) {
  w = bounded(w);
  if (w <= 0) return *this;
  char t[kNumBuf];
  const int n = expNumber(t, v, w, bounded(d));
  rightAlign(t, n, w);
  return *this;
}

// G editing: a value whose magnitude, rounded to d significant digits, is
// 0 or lies in [0.1, 10^d) is written F(w-4).(d-k) followed by 4 blanks,
// k being its count of integer digits (0 for 0.1 to 1; zero itself takes
// d-1 decimals); any other value is written Ew.d. The decimals d-k round
// at the same digit as the d significant digits did, so the choice of form
// and the digits written always agree.
Line& Line::G(double v, int w, int d) {
  w = bounded(w);
  if (w <= 0) return *this;
  d = bounded(d);
  char t[kNumBuf];
  if (!std::isfinite(v)) {
    const int n = specialText(t, v, w);
    rightAlign(t, n, w);
    return *this;
  }
  if (d < 1 || d > w) {  // neither form has room for d digits
    stars(w);
    return *this;
  }
  const double a = std::fabs(v);
  int decimals = d - 1;  // zero
  if (a != 0) {
    char digits[kMaxField];
    int x;  // rounded value is d.ddd * 10^x, so k = x + 1
    sigDigits(a, d, digits, x);
    decimals = x >= -1 && x <= d - 1 ? d - 1 - x : -1;
  }
  if (decimals < 0) return E(v, w, d);
  const int n = fixedNumber(t, v, w - 4, decimals);
  if (n < 0) {
    stars(w);
  } else {
    fill(' ', w - 4 - n);
    put(t, n);
    fill(' ', 4);
  }
  return *this;
}

Line& Line::X(int n) {
  if (n > 0) moveTo(pos_ + bounded(n));
  return *this;
}

Line& Line::T(int c) {
  moveTo(c < 1 ? 0 : c > kCap ? kCap : c - 1);  // a column past the line is its end
  return *this;
}

// The field is read the way the FORTRAN runtime reads F10.5, with the
// reader's character set: an optional leading "-", digits, at most one
// point; blanks are ignored. Choices where the runtime and the statement
// reader leave room:
// - "." and "-." hold no digit but are the reader's empty numeric word:
//   they read as 0.
// - "-" and an empty or all-blank field are no numeric word (the reader
//   always appends a point), so they are refused rather than read as 0.
// - A zero is returned as +0, so that "-0." or "-." never brings a minus
//   sign into a listing or an NC word.
// - "+" and exponents are not numeric characters of the reader: refused.
// The value is converted once from the cleaned digits (correctly rounded),
// never accumulated digit by digit.
bool readF105(std::string_view word, double& value) {
  const std::string_view field = word.substr(0, word.size() < 10 ? word.size() : 10);
  char t[24];  // at most 10 digits, a point, "e-5" and two padding zeros
  int n = 0;
  bool neg = false, point = false, digit = false, begun = false;
  for (const char c : field) {
    if (c == ' ') continue;
    if (c == '-') {
      if (begun) return false;
      neg = true;
    } else if (c == '.') {
      if (point) return false;
      if (!digit) t[n++] = '0';  // ".5" -> "0.5"
      t[n++] = '.';
      point = true;
    } else if (c >= '0' && c <= '9') {
      t[n++] = c;
      digit = true;
    } else {
      return false;
    }
    begun = true;
  }
  if (!point && !digit) return false;  // "", blanks or "-" alone
  double v = 0;
  if (digit) {
    if (point) {
      if (t[n - 1] == '.') t[n++] = '0';  // "5." -> "5.0"
    } else {
      // No point in the field: the last five digits are decimals.
      std::memcpy(t + n, "e-5", 3);
      n += 3;
    }
    const auto r = std::from_chars(t, t + n, v);
    if (r.ec != std::errc() || r.ptr != t + n) return false;
  }
  if (neg) v = -v;
  value = v + 0.0;  // -0 becomes +0
  return true;
}

}  // namespace zem
