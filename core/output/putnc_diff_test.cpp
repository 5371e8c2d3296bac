// PUTNC's short way (the word straight from the digits of the rounded
// value) against the general way (putncPlain, the work field digit by
// digit), over every format code's style and decimals, the switches that
// act on the word, each program's row and many values: the words, the
// values left in the register and the errors are the same to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/kernel/program.h"
#include "core/output/output.h"
#include "core/output/outputrules.h"
#include "tests/support/program_row.h"
#include "tests/support/registers.h"
#include "tests/support/rng.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

using test::Rng;

// Values words hold and their edges: zeros of both signs, halves and
// near-halves at every decimal, values just below and above the powers of
// ten (where a digit is added or a field fills up), numbers with as many
// digits as a field takes, values too large for it, and no numbers.
std::vector<double> edgeValues() {
  std::vector<double> v = {0.0,      -0.0,     0.5,         -0.5,       1.0,       -1.0,     12.5,
                           0.05,     0.005,    0.0005,      0.00005,    0.000005,  0.0000005, 2.5,
                           0.125,    -0.125,   0.99996,     -0.99996,   9.99995,   99999.5,  999999.5,
                           1234.5678, 0.1,     0.3,         1e9,        -1e9,      1e15,     4503599627370496.0,
                           9007199254740993.0, 1e300, -1e300, 5e-324,  -5e-324,   std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (int p = -7; p <= 9; ++p) {
    const double t = std::pow(10.0, p);
    for (double x : {t, 5 * t, 9.99995 * t}) {
      for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 2 * x + 1)}) {
        v.push_back(y);
        v.push_back(-y);
      }
    }
  }
  return v;
}

// Values spread over the magnitudes a word holds, and decimal values at
// each decimal count with their neighbours one ulp away.
std::vector<double> randomValues(int count) {
  Rng g{0x2545F4914F6CDD1Dull};
  std::vector<double> v;
  for (int i = 0; i < count; ++i) {
    const double mag = std::pow(10.0, -7 + 16 * g.unit());
    double x = mag * (g.unit() < 0.5 ? -1 : 1);
    switch (g.next() % 4) {
      case 0: break;
      case 1: x = std::round(x * 1e4) / 1e4; break;
      case 2: x = std::nextafter(std::round(x * 1e3) / 1e3 + 0.0005, 0.0); break;
      default: x = std::nextafter(std::round(x * 1e6) / 1e6, x > 0 ? 1e300 : -1e300); break;
    }
    v.push_back(x);
  }
  return v;
}

struct Outcome {
  std::string text;
  std::uint64_t value;
  int errors;
};

Outcome write(Run& r, double v, bool plain) {
  r.reg.r[1].VARNIC = v;
  r.is.NCP = 1;
  const int errors = r.ctl.NERR;
  if (plain)
    putncPlain(r, 1);
  else
    PUTNC(r, 1);
  return {std::string(r.blk.NCBUF + 1, static_cast<std::size_t>(r.is.NCP - 1)),
          std::bit_cast<std::uint64_t>(r.reg.r[1].VARNIC), r.ctl.NERR - errors};
}

// Each value written both ways in the register's format as it stands (one
// more compared each): the first one written differently, described, or
// nothing.
std::string firstDifference(Run& r, const std::vector<double>& values, long& compared) {
  for (double v : values) {
    const Outcome a = write(r, v, true);
    const Outcome b = write(r, v, false);
    ++compared;
    if (a.text != b.text || a.value != b.value || a.errors != b.errors) {
      std::ostringstream o;
      o << "value " << v << ": \"" << a.text << "\" / \"" << b.text << "\"";
      return o.str();
    }
  }
  return {};
}

TEST(PutncDifferential, ShortWayWritesWhatTheGeneralWayWrites) {
  std::vector<double> values = edgeValues();
  for (double x : randomValues(60)) values.push_back(x);
  struct Switches {
    bool llzero, ldecpt;
  };
  const Switches switches[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  long compared = 0;
  for (ProgId id : {ProgId::Halvetor, ProgId::Drunmere, ProgId::Tovrick, ProgId::Salquin}) {
    // Each program's own row, and the same with the other choice of the
    // zero in front of the point.
    for (bool flipZero : {false, true}) {
      TestRun t(id);
      OutputRules out = programOf(id).out;
      if (flipZero) out.keepZero = !out.keepZero;
      const Program row = test::withGroup(programOf(id), out);
      t.r.prog = &row;
      test::defineRegister(t.r, {RN_X1, "X", 0, true, -1e9, 1e9});
      for (int T = 0; T <= 9; ++T) {
        // The switches act on style 1 alone.
        for (const Switches& s : T == 1 ? std::span(switches) : std::span(switches, 1)) {
          t.r.fl.LLZERO = s.llzero;
          t.r.fl.LDECPT = s.ldecpt;
          for (int D : {0, 2, 9}) {
            for (int d = 0; d <= 9; ++d) {
              const int code = 100 * D + 10 * T + d;
              t.r.reg.r[1].REGFMT = code;
              if (const std::string bad = firstDifference(t.r, values, compared); !bad.empty()) {
                ADD_FAILURE() << "program " << static_cast<int>(id) << " keepZero " << row.out.keepZero << " LLZERO "
                              << s.llzero << " LDECPT " << s.ldecpt << " code " << code << " " << bad;
                return;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 1000000);  // every combination was compared
}

// Decimal values with one to eight digits at each decimal count up to 7
// (every length the work field takes, and one more), their neighbours one
// ulp away, and the exact ties of the decimals: the digits of the short
// way are split eight at a time, and every position of the eight is met.
std::vector<double> decimalValues(int count) {
  Rng g{0x9E3779B97F4A7C15ull};
  std::vector<double> v;
  for (int i = 0; i < count; ++i) {
    const int q = g.below(8);           // decimals of the value
    const int digits = 1 + g.below(9);  // digits of the value
    const double k = static_cast<double>(g.next() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
    double x = k / std::pow(10.0, q);
    switch (g.next() % 4) {
      case 0: break;
      case 1: x = std::nextafter(x, 0.0); break;
      case 2: x = std::nextafter(x, 1e300); break;
      default: x = std::ldexp(static_cast<double>(g.next() % (1ull << 30) | 1ull), -(q + 1)); break;  // a tie
    }
    v.push_back(g.next() % 2 ? -x : x);
  }
  return v;
}

TEST(PutncDifferential, ShortWayOverEveryDigitCount) {
  const std::vector<double> values = decimalValues(3000);
  long compared = 0;
  for (bool keepZero : {false, true}) {
    TestRun t(ProgId::Halvetor);
    OutputRules out = programOf(ProgId::Halvetor).out;
    out.keepZero = keepZero;
    const Program row = test::withGroup(programOf(ProgId::Halvetor), out);
    t.r.prog = &row;
    test::defineRegister(t.r, {RN_X1, "X", 0, true, -1e9, 1e9});
    for (int T = 0; T <= 9; ++T) {
      for (int D : {0, 9}) {
        for (int d = 0; d <= 7; ++d) {
          const int code = 100 * D + 10 * T + d;
          t.r.reg.r[1].REGFMT = code;
          if (const std::string bad = firstDifference(t.r, values, compared); !bad.empty()) {
            ADD_FAILURE() << "keepZero " << keepZero << " code " << code << " " << bad;
            return;
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 2L * 10 * 2 * 8 * 3000);
}

// ROUND against the plain rounding it stands for: the value plus its nudge,
// scaled by the power of ten, rounded with std::round (halves away from
// zero) and scaled back, for every program's nudge, decimals past both
// ends of the exact powers of ten and many values: the same to the bit.
double plainRound(double v, int n, RoundBias bias) {
  auto power = [](int k) {
    double f = 1.0;
    for (int i = 0; i < (k < 0 ? -k : k); ++i) f *= 10.0;
    return k < 0 ? 1.0 / f : f;
  };
  double nudge = 0.0;
  if (bias == RoundBias::Fixed) nudge = static_cast<double>(1.0e-5f);
  if (bias == RoundBias::NextDecimal) nudge = power(-(n + 1));
  const int m = n > 22 ? 22 : n < -22 ? -22 : n;
  const double f = power(m);
  const double scaled = (v + nudge) * f;
  if (!std::isfinite(scaled)) return v;
  return std::round(scaled) / f;
}

TEST(PutncDifferential, RoundIsThePlainRounding) {
  std::vector<double> values = edgeValues();
  for (double x : randomValues(20000)) values.push_back(x);
  // Exact halves and their neighbours at every decimal.
  for (int d = 0; d <= 9; ++d)
    for (double w : {0.0, 1.0, 7.0, 123.0, 99999.0})
      for (int k : {1, 3, 5, 9}) {
        const double h = w + (k + 0.5) / std::pow(10.0, d);
        for (double y : {h, std::nextafter(h, 0.0), std::nextafter(h, 1e300)}) {
          values.push_back(y);
          values.push_back(-y);
        }
      }
  long compared = 0;
  for (ProgId id : {ProgId::Halvetor, ProgId::Drunmere, ProgId::Tovrick, ProgId::Salquin}) {
    TestRun t(id);
    const RoundBias bias = t.r.prog->out.roundBias;
    for (int n = -25; n <= 25; ++n) {
      for (double v : values) {
        double a = v, b = v;
        ROUND(t.r, a, n);
        const double want = plainRound(v, n, bias);
        ROUND(b, n);
        const double wantNone = plainRound(v, n, RoundBias::None);
        ++compared;
        if (std::bit_cast<std::uint64_t>(a) != std::bit_cast<std::uint64_t>(want) ||
            std::bit_cast<std::uint64_t>(b) != std::bit_cast<std::uint64_t>(wantNone)) {
          ADD_FAILURE() << "program " << static_cast<int>(id) << " decimals " << n << " value " << v << ": " << a
                        << " / " << want << ", unbiased " << b << " / " << wantNone;
          return;
        }
      }
    }
  }
  EXPECT_GT(compared, 1000000);
}

}  // namespace
}  // namespace zem
