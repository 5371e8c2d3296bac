// The number layouts and the F10.5 reader against exact reference
// conversions, over millions of values: numbers as NC words and listings
// carry them (decimal values and their neighbours one or two ulps away),
// exact ties and their neighbours, values just below and above powers of
// ten, and values spread over the whole range of magnitudes.
//
// The references share no code with the layouts: a double's exact decimal
// expansion (it always has one) is rounded digit by digit, ties away from
// zero; a field's value is strtod's correctly rounded reading of its digits.
//
// ZEM_FMT_DIFF_VALUES sets how many values each table draws (default
// 300000, a few seconds under the sanitizers); bench/speed_bench.sh --diff
// runs the long version on a release build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/kernel/fmt.h"
#include "tests/support/rng.h"

namespace zem {
namespace {

long valuesPerTable() {
  const char* e = std::getenv("ZEM_FMT_DIFF_VALUES");
  const long n = e ? std::atol(e) : 0;
  return n > 0 ? n : 300000;
}

using test::Rng;

// ---------------------------------------------------------------- references

// The exact decimal expansion of a (finite, not negative): integer digits,
// and the fraction digits (as many as the binary fraction needs).
struct Exact {
  std::string whole, frac;
};
Exact exact(double a) {
  int e2;
  const double m = std::frexp(a, &e2);
  // a = m * 2^e2 with 53 mantissa bits: 53 - e2 fraction bits at most, and
  // a fraction of b bits has exactly b decimals.
  int bits = 53 - e2;
  if (a != 0) {
    double mm = std::ldexp(m, 53);
    while (bits > 0 && std::fmod(mm, 2.0) == 0) {
      mm /= 2;
      --bits;
    }
  }
  if (bits < 0 || a == 0) bits = 0;
  static char buf[1600];
  std::snprintf(buf, sizeof buf, "%.*f", bits, a);
  Exact x;
  const char* point = std::strchr(buf, '.');
  x.whole = point ? std::string(buf, static_cast<std::size_t>(point - buf)) : std::string(buf);
  x.frac = point ? std::string(point + 1) : std::string();
  return x;
}

// Adds one to a string of decimal digits (it may grow by a digit).
void increment(std::string& digits) {
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
  if (i < 0)
    digits.insert(digits.begin(), '1');
  else
    ++digits[static_cast<std::size_t>(i)];
}

// a (not negative) rounded at d decimals, ties away from zero: "w.ddd"
// ("w." for d == 0), the whole part at least "0".
std::string refFixedText(double a, int d) {
  Exact x = exact(a);
  std::string f = x.frac;
  f.resize(static_cast<std::size_t>(d) + 1, '0');
  const bool up = f[static_cast<std::size_t>(d)] >= '5';  // half or more: away from zero
  std::string digits = x.whole + f.substr(0, static_cast<std::size_t>(d));
  if (up) increment(digits);
  const std::size_t whole = digits.size() - static_cast<std::size_t>(d);
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string field(const std::string& text, int w) {
  if (static_cast<int>(text.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// Fw.d of a finite v.
std::string refF(double v, int w, int d) {
  if (d + 1 > w) return std::string(static_cast<std::size_t>(w), '*');
  const bool neg = std::signbit(v);
  std::string t = refFixedText(std::fabs(v), d);
  if (static_cast<int>(t.size()) + neg > w && d > 0 && t[0] == '0') t.erase(0, 1);
  return field((neg ? "-" : "") + t, w);
}

// a (above zero) rounded to d significant digits, ties away from zero: the
// digits and the exponent x of d.ddd * 10^x.
void refSig(double a, int d, std::string& digits, int& x) {
  Exact e = exact(a);
  std::string all = e.whole + e.frac;
  int pointAt = static_cast<int>(e.whole.size());  // digits before the point
  std::size_t first = all.find_first_not_of('0');
  x = pointAt - static_cast<int>(first) - 1;
  std::string sig = all.substr(first);
  sig.resize(static_cast<std::size_t>(d) + 1, '0');
  const bool up = sig[static_cast<std::size_t>(d)] >= '5';
  digits = sig.substr(0, static_cast<std::size_t>(d));
  if (up) increment(digits);
  if (static_cast<int>(digits.size()) > d) {
    digits.resize(static_cast<std::size_t>(d));
    ++x;
  }
}

// The significant digits of a finite v: d digits and the exponent x of
// d.ddd * 10^x (all zeros and 0 for a zero).
struct Sig {
  std::string digits;
  int x = 0;
};
Sig refSig(double v, int d) {
  Sig s;
  s.digits.assign(static_cast<std::size_t>(d), '0');
  if (v != 0) refSig(std::fabs(v), d, s.digits, s.x);
  return s;
}

// Ew.d of a finite v with its significant digits.
std::string refE(double v, int w, int d, const Sig& s) {
  if (d < 1 || d + 5 > w) return std::string(static_cast<std::size_t>(w), '*');
  const bool neg = std::signbit(v);
  const int e = v == 0 ? 0 : s.x + 1;
  const int ae = std::abs(e);
  char ex[16];
  if (ae <= 99)
    std::snprintf(ex, sizeof ex, "E%c%02d", e < 0 ? '-' : '+', ae);
  else
    std::snprintf(ex, sizeof ex, "%c%03d", e < 0 ? '-' : '+', ae);
  std::string t = std::string(neg ? "-" : "") + "0." + s.digits + ex;
  if (static_cast<int>(t.size()) > w) t.erase(neg ? 1 : 0, 1);  // the "0" goes first
  return field(t, w);
}

// Gw.d of a finite v with its significant digits.
std::string refG(double v, int w, int d, const Sig& s) {
  if (d < 1 || d > w) return std::string(static_cast<std::size_t>(w), '*');
  int decimals = d - 1;
  if (v != 0) {
    if (s.x < -1 || s.x > d - 1) return refE(v, w, d, s);
    decimals = d - 1 - s.x;
  }
  const std::string f = refF(v, w - 4, decimals);
  if (f.find('*') != std::string::npos) return std::string(static_cast<std::size_t>(w), '*');
  return f + "    ";
}

// The value of a field's text: its digits read by strtod (correctly
// rounded), a zero as +0.
double refValue(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  return std::strtod(t.c_str(), nullptr) + 0.0;
}

// ---------------------------------------------------------------- values

// A value of the kind NC words and listings carry: a decimal with up to q
// decimals, or its neighbour one or two ulps away.
double decimalLike(Rng& g) {
  const int q = g.below(7);
  const double k = static_cast<double>(g.next() % 2000000000ull) * (g.below(4) == 0 ? 1e-3 : 1);
  double v = k / std::pow(10.0, q);
  for (int j = g.below(5) - 2; j != 0; j += j > 0 ? -1 : 1) v = std::nextafter(v, j > 0 ? HUGE_VAL : 0.0);
  return g.below(2) ? -v : v;
}

// An exact tie at d decimals (t / 2^(d+1), t odd, so v * 10^d ends in .5),
// or its neighbour.
double tieLike(Rng& g, int d) {
  const double t = static_cast<double>((g.next() % (1ull << (20 + g.below(20)))) | 1ull);
  double v = std::ldexp(t, -(d + 1));
  const int j = g.below(3) - 1;
  if (j != 0) v = std::nextafter(v, j > 0 ? HUGE_VAL : 0.0);
  return g.below(2) ? -v : v;
}

// A value next to a power of ten, or next to a rounding boundary of d
// significant digits just below one (0.09995, 999.95 ...).
double nearPower(Rng& g, int d) {
  const int k = g.below(24) - 10;
  double v = std::pow(10.0, k);
  if (g.below(2)) v *= 1 - 0.5 * std::pow(10.0, -d);
  for (int j = g.below(7) - 3; j != 0; j += j > 0 ? -1 : 1) v = std::nextafter(v, j > 0 ? HUGE_VAL : 0.0);
  return g.below(2) ? -v : v;
}

// Any magnitude from 1e-12 to 1e18.
double spread(Rng& g) {
  const double v = std::pow(10.0, -12 + 30 * g.unit()) * (1 + g.unit());
  return g.below(2) ? -v : v;
}

double draw(Rng& g, int kind, int d) {
  switch (kind) {
    case 0: return decimalLike(g);
    case 1: return tieLike(g, d);
    case 2: return nearPower(g, d);
    default: return spread(g);
  }
}

// ---------------------------------------------------------------- tests

TEST(FmtDifferential, FixedPointAndItsValue) {
  Rng g;
  const long n = valuesPerTable();
  long failures = 0;
  for (long i = 0; i < n && failures < 10; ++i) {
    const int d = g.below(8);
    const int w = d + 2 + g.below(12);
    const double v = draw(g, static_cast<int>(i % 4), d);
    Line l;
    double value = 0;
    l.F(v, w, d, value);
    const std::string want = refF(v, w, d);
    if (l.str() != want) {
      ADD_FAILURE() << "F" << w << "." << d << " of " << std::hexfloat << v << ": \"" << l.str() << "\", exact \""
                    << want << '"';
      ++failures;
      continue;
    }
    const double wantValue = want[0] == '*' ? v : refValue(want);
    if (std::memcmp(&value, &wantValue, sizeof value) != 0) {
      ADD_FAILURE() << "value of F" << w << "." << d << " \"" << want << "\": " << std::hexfloat << value
                    << ", exact " << wantValue;
      ++failures;
    }
  }
}

TEST(FmtDifferential, ExponentAndGeneralForms) {
  Rng g;
  g.s ^= 0x5151;
  const long n = valuesPerTable();
  long failures = 0;
  for (long i = 0; i < n && failures < 10; ++i) {
    const int d = 1 + g.below(9);
    const int w = d + 4 + g.below(10);
    const double v = draw(g, static_cast<int>(i % 4), d);
    Line e, gl;
    e.E(v, w, d);
    gl.G(v, w, d);
    const Sig sig = refSig(v, d);
    const std::string wantE = refE(v, w, d, sig), wantG = refG(v, w, d, sig);
    if (e.str() != wantE || gl.str() != wantG) {
      ADD_FAILURE() << "E/G" << w << "." << d << " of " << std::hexfloat << v << ": \"" << e.str() << "\" \""
                    << gl.str() << "\", exact \"" << wantE << "\" \"" << wantG << '"';
      ++failures;
    }
  }
}

// Draws valuesPerTable() cases from a generator seeded with `seed`: check
// takes the generator and returns false on a failure; the run stops at the
// tenth.
template <class Check>
void eachCase(std::uint64_t seed, Check check) {
  Rng g;
  g.s ^= seed;
  const long n = valuesPerTable();
  int failures = 0;
  for (long i = 0; i < n && failures < 10; ++i) failures += !check(g);
}

// Iw of integers of every size against printf's digits, right-aligned by
// hand; now and then at the end of a full line, where the field is cut at
// the line's capacity.
TEST(FmtDifferential, IntegerField) {
  eachCase(0x1717, [](Rng& g) {
    const int bits = g.below(65);
    const std::uint64_t u = bits == 0 ? 0 : g.next() >> (64 - bits);
    const long long v = g.below(2) ? static_cast<long long>(u) : static_cast<long long>(0 - u);
    const int w = g.below(23) - 1;
    const int at = g.below(8) == 0 ? Line::kCap - g.below(24) : 0;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", v);
    std::string field;
    if (w > 0) {
      const int len = static_cast<int>(std::strlen(digits));
      field = len > w ? std::string(static_cast<std::size_t>(w), '*')
                      : std::string(static_cast<std::size_t>(w - len), ' ') + digits;
    }
    const std::string want =
        (std::string(static_cast<std::size_t>(at), ' ') + field).substr(0, static_cast<std::size_t>(Line::kCap));
    Line l;
    l.T(at + 1).I(v, w);
    if (l.str() == want) return true;
    ADD_FAILURE() << "I" << w << " of " << v << " at column " << at + 1 << ": \"" << l.str().substr(at) << "\", want \""
                  << want.substr(static_cast<std::size_t>(at)) << '"';
    return false;
  });
}

TEST(FmtDifferential, ReadF105) {
  Rng g;
  g.s ^= 0xF105;
  const long n = valuesPerTable();
  long failures = 0;
  for (long i = 0; i < n && failures < 10; ++i) {
    // A numeric word: optional sign, up to ten digits, a point anywhere or
    // none, in a field with blanks after it; now and then a blank inside.
    std::string w;
    if (g.below(2)) w += '-';
    const int digits = g.below(11);
    const int point = g.below(digits + 2) - 1;  // -1: no point
    for (int k = 0; k < digits; ++k) {
      if (k == point) w += '.';
      w += static_cast<char>('0' + (g.below(3) == 0 ? 9 : g.below(10)));
    }
    if (point == digits) w += '.';
    if (g.below(16) == 0 && w.size() > 1) w.insert(1 + static_cast<std::size_t>(g.below(static_cast<int>(w.size()) - 1)), 1, ' ');
    w.resize(16, ' ');

    // The reference: the first ten characters without their blanks; no
    // point means five implied decimals.
    std::string t;
    bool hasPoint = false, hasDigit = false;
    for (std::size_t k = 0; k < 10; ++k) {
      if (w[k] == ' ') continue;
      t += w[k];
      hasPoint = hasPoint || w[k] == '.';
      hasDigit = hasDigit || (w[k] >= '0' && w[k] <= '9');
    }
    double value = 777;
    const bool ok = readF105(w, value);
    const bool wantOk = hasPoint || hasDigit;
    if (ok != wantOk) {
      ADD_FAILURE() << '"' << w << "\" read " << ok;
      ++failures;
      continue;
    }
    if (!ok) continue;
    const double want = !hasDigit ? 0.0 : std::strtod((t + (hasPoint ? "" : "e-5")).c_str(), nullptr) + 0.0;
    if (std::memcmp(&value, &want, sizeof value) != 0) {
      ADD_FAILURE() << '"' << w << "\": " << std::hexfloat << value << ", exact " << want;
      ++failures;
    }
  }
}

}  // namespace
}  // namespace zem
