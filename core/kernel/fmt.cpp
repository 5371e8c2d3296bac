#include "core/kernel/fmt.h"

#include <array>
#include <bit>
#include <cstdint>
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

// Powers of ten as integers.
constexpr std::array<std::uint64_t, 20> kTens = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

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

// a (finite, not negative) times 10^p, rounded to the nearest integer with
// ties away from zero, when the floating-point product settles it. The
// product (a quotient for negative p: 10^-p is no double) is correctly
// rounded, and below 2^52 every half-integer is a double: rounding never
// carries a value across one, so the computed product lies on the same side
// of each half-integer as the exact one, or on it. Only a product that is
// a half-integer itself (every exact tie among them) is left undecided.
// False then, and when the product needs more than 52 bits or p is past the
// exact powers of ten: the caller takes the exact path.
bool roundScaled(double a, int p, std::uint64_t& n) {
  if (p > 22 || p < -22) return false;
  const double s = p >= 0 ? a * kPow10[static_cast<std::size_t>(p)] : a / kPow10[static_cast<std::size_t>(-p)];
  if (!(s < 0x1p52)) return false;
  const std::int64_t whole = static_cast<std::int64_t>(s);  // truncation: s is not negative
  const double frac = s - static_cast<double>(whole);        // exact below 2^52
  if (frac == 0.5) return false;
  n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
  return true;
}

// The decimal digits of n (no leading zeros; "0" for zero) at the end of a
// 20-character buffer; returns where they start.
char* digitsOf(std::uint64_t n, char (&buf)[20]) {
  char* p = buf + 20;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return p;
}

// The text of n * 10^-d with d decimals and its point ("3." for d == 0, a
// "0" before the point of a value below 1), as fixedText writes it.
int scaledText(char* out, std::uint64_t n, int d) {
  char buf[20];
  const char* dig = digitsOf(n, buf);
  const int nd = static_cast<int>(buf + 20 - dig);
  char* p = out;
  if (nd > d) {
    const int whole = nd - d;
    std::memcpy(p, dig, static_cast<std::size_t>(whole));
    p += whole;
    *p++ = '.';
    std::memcpy(p, dig + whole, static_cast<std::size_t>(d));
    p += d;
  } else {
    *p++ = '0';
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(d - nd));
    p += d - nd;
    std::memcpy(p, dig, static_cast<std::size_t>(nd));
    p += nd;
  }
  *p = '\0';
  return static_cast<int>(p - out);
}

// Adds one unit of the last digit to the number text s[0..n) (digits and
// at most one point), carrying; a carry out of the first digit puts a "1"
// in front. Returns the new length, past cap when it does not fit.
int addOneUnit(char* s, int n, int cap) {
  for (int i = n - 1; i >= 0; --i) {
    if (s[i] == '.') continue;
    if (s[i] != '9') {
      ++s[i];
      return n;
    }
    s[i] = '0';
  }
  if (n + 1 > cap) return cap + 1;
  std::memmove(s + 1, s, static_cast<std::size_t>(n));
  s[0] = '1';
  return n + 1;
}

// a (finite, not negative) rounded at d decimals, ties away from zero, with
// its point always ("3." for d == 0). Returns the length, or the length it
// would have had when cap is too small. The integer rounding of the scaled
// value serves whenever it is exact; the rest (ties and near ties, values
// past 52 bits, more than 22 decimals) goes the exact way.
int fixedText(char* out, int cap, double a, int d, double* value) {
  std::uint64_t n;
  if (cap >= 48 && roundScaled(a, d, n)) {
    // n and 10^d are exact: one correctly rounded division gives the value
    // of the text.
    if (value) *value = static_cast<double>(n) / kPow10[static_cast<std::size_t>(d)];
    return scaledText(out, n, d);
  }
  // A tie has exactly d+1 decimals, the last one a 5: it is written exactly
  // with one decimal more, and that 5 becomes one unit more of the digit
  // before it (the C conversion would round it to even).
  const bool tie = halfway(a, d);
  // std::to_chars writes the same correctly rounded digits as printf's %f,
  // several times faster; the point of "%#" is added for d == 0.
  const auto res = std::to_chars(out, out + cap, a, std::chars_format::fixed, tie ? d + 1 : d);
  if (res.ec != std::errc()) return cap + 1;
  int n2 = static_cast<int>(res.ptr - out);
  if (tie) {
    n2 -= d == 0 ? 2 : 1;  // the 5 (and for d == 0 the point before it)
    n2 = addOneUnit(out, n2, cap);
    if (n2 > cap) return n2;
  }
  if (d == 0) {
    if (n2 >= cap) return cap + 1;
    out[n2++] = '.';
  }
  if (n2 < cap) out[n2] = '\0';
  if (value) std::from_chars(out, out + (d == 0 ? n2 - 1 : n2), *value);
  return n2;
}

// a (finite, above zero) rounded to d significant digits by integer
// rounding, when that is exact: the rounded integer n of d digits (the one
// roundScaled gives at d-1-x decimals) and the decimal exponent x of the
// rounded value d.ddd * 10^x. The exponent of a is estimated from its
// binary exponent and corrected by the size of the rounded integer n: too
// many digits, the estimate was low; too few, it was high. An n of exactly
// 10^(d-1) may come from either (a just below a power of ten rounding up),
// so one more decimal decides.
bool sigRounded(double a, int d, std::uint64_t& n, int& x) {
  if (d > 15) return false;
  // The binary exponent of a: a in [2^e, 2^(e+1)) (a is not subnormal:
  // those go the exact way).
  const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff);
  if (biased == 0) return false;
  const int e = biased - 1023;
  int x0 = (e * 78913) >> 18;  // about floor(e * log10(2))
  const std::uint64_t low = kTens[static_cast<std::size_t>(d - 1)];
  const std::uint64_t high = low * 10;
  for (int tries = 0; tries < 4; ++tries) {
    if (!roundScaled(a, d - 1 - x0, n)) return false;
    if (n > high) {
      ++x0;
      continue;
    }
    if (n < low) {
      --x0;
      continue;
    }
    if (n == low) {
      std::uint64_t finer;
      if (!roundScaled(a, d - x0, finer)) return false;
      if (finer < high) {  // a lies below 10^x0 and stays there
        n = finer;
        --x0;
      }
    }
    if (n == high) {  // the rounding carried into a new digit
      n = low;
      ++x0;
    }
    x = x0;
    return true;
  }
  return false;
}

// The same, as the d digits' text.
bool sigDigitsFast(double a, int d, char* digits, int& x) {
  std::uint64_t n;
  if (!sigRounded(a, d, n, x)) return false;
  char buf[20];
  std::memcpy(digits, digitsOf(n, buf), static_cast<std::size_t>(d));
  return true;
}

// a (finite, above zero) rounded to d significant digits (1 <= d <=
// kMaxField), ties away from zero: the digits into digits[0..d) and the
// decimal exponent x of the rounded value d.ddd * 10^x.
void sigDigits(double a, int d, char* digits, int& x) {
  if (sigDigitsFast(a, d, digits, x)) return;
  char t[kNumBuf];
  // The first nd digits of v, correctly rounded by printf (ties to even),
  // into out, and the exponent.
  auto convert = [&](double v, int nd, char* out, int& e) {
    std::snprintf(t, sizeof t, "%.*e", nd - 1, v);  // "d.ddde+xx", "de-xxx" for nd == 1
    const char* p = t;
    out[0] = *p++;
    if (*p == '.') ++p;
    for (int i = 1; i < nd; ++i) out[i] = *p++;
    ++p;  // 'e'
    const bool neg = *p++ == '-';
    e = 0;
    while (*p >= '0' && *p <= '9') e = e * 10 + (*p++ - '0');
    if (neg) e = -e;
  };
  convert(a, d, digits, x);
  // The rounding position is d-1-x0, x0 being the exponent of a itself;
  // when the rounding carried into a new digit ("1.00"), x0 == x-1.
  bool carried = digits[0] == '1';
  for (int i = 1; i < d && carried; ++i) carried = digits[i] == '0';
  if (!halfway(a, d - 1 - x) && !(carried && halfway(a, d - x))) return;
  // A tie: its d+1 significant digits are exact, the last one a 5, which
  // becomes one unit more of the digit before it.
  char all[kMaxField + 1];
  convert(a, d + 1, all, x);
  if (addOneUnit(all, d, d) > d) {  // 9.995 -> 10.00
    all[0] = '1';
    std::memset(all + 1, '0', static_cast<std::size_t>(d - 1));
    ++x;
  }
  std::memcpy(digits, all, static_cast<std::size_t>(d));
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
// -1 when it does not fit w columns. `value` (when given) gets the value of
// the text, a zero as +0; it is left alone when there is no number.
int fixedNumber(char* out, double v, int w, int d, double* value = nullptr) {
  if (!std::isfinite(v)) return specialText(out, v, w);
  if (d < 0 || d + 1 > w) return -1;  // not even room for ".ddd"
  const bool neg = std::signbit(v);   // -0.0 and values rounding to zero keep the sign
  const double a = std::fabs(v);
  if (w < static_cast<int>(kPow10.size()) && a >= kPow10[static_cast<std::size_t>(w)]) return -1;
  char* p = out;
  if (neg) *p++ = '-';
  double x = 0;
  int n = fixedText(p, kNumBuf - 1, a, d, value ? &x : nullptr);
  if (n >= kNumBuf - 1) return -1;
  if (n + neg > w && d > 0 && p[0] == '0') {  // drop the optional zero of "0.ddd"
    std::memmove(p, p + 1, static_cast<std::size_t>(n - 1));
    --n;
  }
  if (n + neg > w) return -1;
  if (value) *value = (neg ? -x : x) + 0.0;
  return n + neg;
}

// Decimal digits of m (1 for 0).
int digitCount(std::uint64_t m) {
  m |= 1;  // as many digits, and 0 has one
  const int guess = (std::bit_width(m) * 1233) >> 12;  // floor(log10(2) * bits): one short or right
  return guess + (m >= kTens[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// Writes the last `count` digits of m backwards from p (leading zeros
// where m has fewer) and takes them off m; returns the new start. (A
// number that fits 32 bits is split in 32-bit arithmetic: its divisions
// by 100 and 10 are the cheaper.)
template <class U>
char* digitsBack(char* p, U& m, int count) {
  for (; count >= 2; count -= 2) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[static_cast<std::size_t>(2 * (m % 100))], 2);
    m /= 100;
  }
  if (count == 1) {
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  return p;
}

// w blanks at f: a field of at most 16 columns in two moves of a fixed
// size (they may overlap), a wider one with memset.
void blankField(char* f, int w) {
  static constexpr char kBlanks[] = "        ";
  if (w >= 8 && w <= 16) {
    std::memcpy(f, kBlanks, 8);
    std::memcpy(f + w - 8, kBlanks, 8);
  } else if (w >= 4 && w < 8) {
    std::memcpy(f, kBlanks, 4);
    std::memcpy(f + w - 4, kBlanks, 4);
  } else if (w > 0) {
    std::memset(f, ' ', static_cast<std::size_t>(w));
  }
}

// Fw.d of a short field (w <= kShortField) from the integer n that a
// (finite, not negative; negative when neg) rounds to at d decimals (the
// value is n * 10^-d), written from the field's last column back: the same
// text fixedNumber gives, without the general path. The caller has checked
// that the field has room for the decimals (d + 1 <= w, d <= 22).
void shortDigits(char* out, std::uint64_t n, bool neg, int w, int d, double* value) {
  const int nd = digitCount(n);
  const bool zeroWhole = nd <= d;  // the whole part is 0
  const int whole = zeroWhole ? 1 : nd - d;
  int len = neg + whole + 1 + d;
  const bool dropZero = len > w && d > 0 && zeroWhole;  // the optional zero of "0.ddd"
  len -= dropZero;
  if (len > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  blankField(out, w);  // the digits go over it from the field's end
  auto lay = [&](auto m) {
    char* p = digitsBack(out + w, m, d);
    *--p = '.';
    if (!dropZero) p = digitsBack(p, m, whole);
    if (neg) *--p = '-';
  };
  if (n >> 32 == 0)
    lay(static_cast<std::uint32_t>(n));
  else
    lay(n);
  if (value) {
    const double x = static_cast<double>(static_cast<std::int64_t>(n)) / kPow10[static_cast<std::size_t>(d)];
    *value = (neg ? -x : x) + 0.0;
  }
}

// True when Fw.d of a short field takes the short way (shortDigits).
constexpr int kShortField = 64;
bool shortField(int w, int d) { return w <= kShortField && d >= 0 && d <= 22 && d + 1 <= w; }

// Fw.d of a short field straight from the rounded integer: false when the
// integer rounding does not settle the value (ties, past 52 bits) or the
// field has no room even for the decimals: the caller goes the general way.
bool shortFixed(char* out, double v, int w, int d, double* value) {
  if (!shortField(w, d) || !std::isfinite(v)) return false;
  std::uint64_t n;
  if (!roundScaled(std::fabs(v), d, n)) return false;
  shortDigits(out, n, std::signbit(v), w, d, value);
  return true;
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

Line& Line::cutA(std::string_view s) {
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
  const bool neg = v < 0;
  std::uint64_t m = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const int nd = digitCount(m);
  const int n = nd + neg;
  if (n > w) {
    stars(w);
    return *this;
  }
  if (w > kCap - pos_) {  // the line ends inside the field
    char t[24];
    char* p = digitsBack(t + sizeof t, m, nd);
    if (neg) *--p = '-';
    rightAlign(p, n, w);
    return *this;
  }
  // Straight into the line, from the field's last column back.
  char* const field = buf_ + pos_;
  blankField(field, w);  // the digits go over it from the field's end
  auto lay = [&](auto k) {
    char* p = digitsBack(field + w, k, nd);
    if (neg) *--p = '-';
  };
  if (m >> 32 == 0)
    lay(static_cast<std::uint32_t>(m));
  else
    lay(m);
  pos_ += w;
  if (pos_ > len_) len_ = pos_;
  return *this;
}

Line& Line::F(double v, int w, int d) {
  if (w >= 1 && w <= kShortField) {
    // The short way, without the value of the field nobody asked for,
    // straight into the line when the field fits on it.
    char t[kShortField];
    char* const out = w <= kCap - pos_ ? buf_ + pos_ : t;
    double value;
    if (!shortFixed(out, v, w, bounded(d), nullptr)) fixedField(out, v, w, bounded(d), value);
    if (out == t) {
      put(t, w);
    } else {
      pos_ += w;
      if (pos_ > len_) len_ = pos_;
    }
    return *this;
  }
  double value;
  return F(v, w, d, value);
}

Line& Line::F(double v, int w, int d, double& value) {
  value = v;
  w = bounded(w);
  if (w <= 0) return *this;
  if (w <= kShortField) {
    char t[kShortField];
    fixedField(t, v, w, bounded(d), value);
    put(t, w);
    return *this;
  }
  char t[kNumBuf];
  const int n = fixedNumber(t, v, w, bounded(d), &value);
  rightAlign(t, n, w);
  return *this;
}

namespace {

// v as a field that a reader takes shows it with d decimals: a negative
// number that rounds to zero there is a zero, written without a sign.
double unsignedZero(double v, int d) {
  // Only a value above -0.5 can show as zero (and NaN is none).
  if (!std::signbit(v) || !(v > -0.5)) return v;
  char t[kNumBuf];
  double shown = 1.0;
  if (fixedText(t, kNumBuf - 1, -v, d, &shown) >= kNumBuf - 1) return v;
  return shown == 0.0 ? 0.0 : v;
}

// v right-aligned in w columns at out (1 <= w <= kMaxField) with as many
// of the d decimals as fit, or without its point when not even Fw.0 fits;
// false (and w asterisks) when its whole part does not fit. A value that
// shows as zero has no sign.
bool fitField(char* out, double v, int w, int d) {
  if (std::isfinite(v)) {
    char t[kNumBuf];
    auto place = [&](int n) {
      std::memset(out, ' ', static_cast<std::size_t>(w - n));
      std::memcpy(out + (w - n), t, static_cast<std::size_t>(n));
    };
    for (; d >= 0; --d) {
      const double x = unsignedZero(v, d);
      if (w <= kShortField) {
        double value;
        fixedField(out, x, w, d, value);
        if (out[0] != '*') return true;
        continue;
      }
      const int n = fixedNumber(t, x, w, d);
      if (n >= 0 && n <= w) {
        place(n);
        return true;
      }
    }
    // The whole number as Fw.0 writes it, less its point.
    const int n = fixedNumber(t, unsignedZero(v, 0), kMaxField, 0) - 1;
    if (n >= 1 && n <= w) {
      place(n);
      return true;
    }
  }
  std::memset(out, '*', static_cast<std::size_t>(w));
  return false;
}

}  // namespace

bool fitsField(double v, int w) {
  w = bounded(w);
  if (w <= 0) return false;
  char t[kMaxField];
  return fitField(t, v, w, 0);
}

Line& Line::Fit(double v, int w, int d) {
  w = bounded(w);
  if (w <= 0) return *this;
  char t[kMaxField];
  fitField(t, v, w, bounded(d));
  put(t, w);
  return *this;
}

void fixedField(char* out, double v, int w, int d, double& value) {
  value = v;
  if (shortFixed(out, v, w, d, &value)) return;
  char t[kNumBuf];
  const int n = fixedNumber(t, v, w, d, &value);
  if (n < 0 || n > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(w - n));
  std::memcpy(out + (w - n), t, static_cast<std::size_t>(n));
}

bool roundedDigits(double a, int d, std::uint64_t& n) { return d >= 0 && roundScaled(a, d, n); }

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
  bool shortForm = false;  // the fixed form's short field is in t
  if (a != 0) {
    int x;  // rounded value is d.ddd * 10^x, so k = x + 1
    std::uint64_t n;
    if (sigRounded(a, d, n, x)) {
      decimals = x >= -1 && x <= d - 1 ? d - 1 - x : -1;
      // The fixed form rounds at the digit the d significant digits did:
      // its digits are n's.
      if (decimals >= 0 && w - 4 >= 1 && shortField(w - 4, decimals)) {
        if (w <= kCap - pos_) {  // straight into the line
          char* const out = buf_ + pos_;
          shortDigits(out, n, std::signbit(v), w - 4, decimals, nullptr);
          if (out[0] == '*')
            std::memset(out, '*', static_cast<std::size_t>(w));
          else
            blankField(out + w - 4, 4);
          pos_ += w;
          if (pos_ > len_) len_ = pos_;
          return *this;
        }
        shortDigits(t, n, std::signbit(v), w - 4, decimals, nullptr);
        shortForm = true;
      }
    } else {
      char digits[kMaxField];
      sigDigits(a, d, digits, x);
      decimals = x >= -1 && x <= d - 1 ? d - 1 - x : -1;
    }
  }
  if (!shortForm) {
    if (decimals < 0) return E(v, w, d);
    if (w - 4 >= 1 && w - 4 <= kShortField) {
      double value;
      fixedField(t, v, w - 4, decimals, value);
      shortForm = true;
    }
  }
  if (shortForm) {
    if (t[0] == '*') {
      stars(w);
    } else {
      put(t, w - 4);
      fill(' ', 4);
    }
    return *this;
  }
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
// The digits make one integer m (at most ten digits: exact in a double)
// and the value is m / 10^k, k the decimals: one correctly rounded
// division, so the value is the correctly rounded double of the digits,
// never accumulated digit by digit.
bool readF105(std::string_view word, double& value) {
  const std::size_t len = word.size() < 10 ? word.size() : 10;
  const char* c = word.data();
  std::uint64_t m = 0;
  int digits = 0, decimals = 0;
  // The word as statements write it, "-ddd.ddd" without blanks, in one run
  // over its digits; anything else (blanks, no number) the general way.
  {
    std::size_t i = 0;
    const bool neg = len > 0 && c[0] == '-';
    i += neg;
    for (; i < len && c[i] >= '0' && c[i] <= '9'; ++i) m = m * 10 + static_cast<std::uint64_t>(c[i] - '0');
    digits = static_cast<int>(i) - neg;
    const bool point = i < len && c[i] == '.';
    if (point) {
      const std::size_t from = ++i;
      for (; i < len && c[i] >= '0' && c[i] <= '9'; ++i) m = m * 10 + static_cast<std::uint64_t>(c[i] - '0');
      decimals = static_cast<int>(i - from);
    }
    if (i == len) {
      if (!point && digits == 0) return false;  // "" or "-" alone
      double v = static_cast<double>(m) / kPow10[static_cast<std::size_t>(point ? decimals : 5)];
      if (neg) v = -v;
      value = v + 0.0;  // -0 becomes +0
      return true;
    }
    m = 0;
    digits = decimals = 0;
  }
  bool neg = false, point = false, begun = false;
  for (std::size_t i = 0; i < len; ++i) {
    const char ch = c[i];
    if (ch >= '0' && ch <= '9') {
      m = m * 10 + static_cast<std::uint64_t>(ch - '0');
      ++digits;
      decimals += point;
    } else if (ch == ' ') {
      continue;
    } else if (ch == '.') {
      if (point) return false;
      point = true;
    } else if (ch == '-') {
      if (begun) return false;
      neg = true;
    } else {
      return false;
    }
    begun = true;
  }
  if (!point && digits == 0) return false;  // "", blanks or "-" alone
  // No point in the field: the last five digits are decimals.
  const int k = point ? decimals : 5;
  double v = static_cast<double>(m) / kPow10[static_cast<std::size_t>(k)];
  if (neg) v = -v;
  value = v + 0.0;  // -0 becomes +0
  return true;
}

NumberRead readNumber(std::string_view word, double& value) {
  constexpr std::size_t kField = 10;
  constexpr double kLimit = 1.0E9;
  if (word.size() <= kField) return readF105(word, value) ? NumberRead::kNumber : NumberRead::kNoNumber;
  // A leading "-", digits and at most one point: the reader's characters.
  int points = 0, digits = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char ch = word[i];
    if (ch >= '0' && ch <= '9')
      ++digits;
    else if (ch == '.')
      ++points;
    else if (ch != '-' || i > 0)
      return NumberRead::kNoNumber;
  }
  if (points > 1 || digits == 0) return NumberRead::kNoNumber;
  double v = 0.0;
  const char* end = word.data() + word.size();
  const auto res = std::from_chars(word.data(), end, v, std::chars_format::fixed);
  if (res.ec == std::errc::result_out_of_range) return NumberRead::kTooLarge;
  if (res.ec != std::errc() || res.ptr != end) return NumberRead::kNoNumber;
  if (!(std::fabs(v) < kLimit)) return NumberRead::kTooLarge;
  value = v + 0.0;  // -0 becomes +0
  return NumberRead::kNumber;
}

}  // namespace zem
