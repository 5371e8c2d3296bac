#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/output/output.h"
#include "core/output/outputrules.h"
#include "tests/support/program_row.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

// The digits PUTNC writes for value v under format code `code`, and the
// value the register holds afterwards.
struct Written {
  std::string text;
  double value;
};

Written putnc(TestRun& t, int code, double v) {
  Run& r = t.r;
  if (r.reg.nregs == 0) test::defineRegister(r, {RN_X1, "X", code, true, -1e9, 1e9});
  r.reg.r[1].REGFMT = code;
  r.reg.r[1].VARNIC = v;
  r.is.NCP = 1;
  PUTNC(r, 1);
  return {std::string(r.blk.NCBUF + 1, static_cast<std::size_t>(r.is.NCP - 1)), r.reg.r[1].VARNIC};
}

// The ten styles with four integer digits and four decimals, every cell.
TEST(Putnc, TenStyles) {
  const double values[] = {12.5, 0.5, -0.5, 12.0, 0.0, 1.23456};
  struct Row {
    int code;
    const char* cells[6];
  };
  const Row rows[] = {
      {404, {"125", "5", "-5", "12", "", "12346"}},
      {414, {"12.5", "0.5", "-0.5", "12", "0", "1.2346"}},
      {424, {"00125", "00005", "-00005", "0012", "0", "00012346"}},
      {434, {"12.5", "0.5", "-0.5", "12.", "0.", "1.2346"}},
      {444, {"125000", "5000", "-5000", "120000", "0", "12346"}},
      {454, {"12.5", ".5", "-.5", "12.0", ".0", "1.2346"}},
      {464, {"00125000", "00005000", "-00005000", "00120000", "00000000", "00012346"}},
      {474, {"12.5", "0.5", "-0.5", "12.0", "0.0", "1.2346"}},
      {484, {"12.5", ".5", "-.5", "12", "0", "1.2346"}},
      {494, {"12.5000", "0.5000", "-0.5000", "12.0000", "0.0000", "1.2346"}},
  };
  TestRun t;
  for (const Row& row : rows) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(putnc(t, row.code, values[i]).text, row.cells[i]) << "code " << row.code << " value " << values[i];
    }
  }
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

struct SwitchCase {
  bool llzero, ldecpt;
  int code;
  double v;
  const char* text;
};

TEST(Putnc, LeadingZeroAndPointSwitchesActOnStyleOneOnly) {
  const SwitchCase cases[] = {
      {false, false, 414, 0.5, ".5"},  {false, false, 414, -0.5, "-.5"}, {false, false, 414, 12.5, "12.5"},
      {false, false, 414, 12.0, "12"}, {false, false, 414, 0.0, "0"},    {true, true, 414, 12.0, "12."},
      {true, true, 414, 0.0, "0."},    {true, true, 414, 0.5, "0.5"},    {false, true, 434, 0.5, "0.5"},
      {false, true, 484, 12.0, "12"},  {false, true, 454, 0.0, ".0"},    {false, false, 474, 0.5, "0.5"},
  };
  for (const SwitchCase& c : cases) {
    TestRun t;
    t.r.fl.LLZERO = c.llzero;
    t.r.fl.LDECPT = c.ldecpt;
    EXPECT_EQ(putnc(t, c.code, c.v).text, c.text) << c.code << " " << c.v << " lzero " << c.llzero;
  }
}

TEST(Putnc, IntegerRegisters) {
  struct Case {
    int code;
    double v;
    const char* text;
  };
  const Case cases[] = {{210, 0, "0"},  {210, 1, "1"},  {210, 17, "17"}, {220, 0, "0"},
                        {220, 1, "01"}, {220, 17, "17"}, {200, 0, ""},    {200, 17, "17"}};
  TestRun t;
  for (const Case& c : cases) EXPECT_EQ(putnc(t, c.code, c.v).text, c.text) << c.code << " " << c.v;
}

TEST(Putnc, ValuesThatRoundToZero) {
  struct Case {
    int code;
    double v;
    const char* text;
  };
  const Case cases[] = {
      {414, -0.00001, "0"},        {494, -0.00001, "0.0000"}, {464, -0.00001, "00000000"},  {404, -0.00001, ""},
      {414, 0.00004, "0"},         {454, 0.00004, ".0"},      {464, 0.00004, "00000000"},   {404, 0.00004, ""},
      {424, 1234.0, "1234"},       {424, 1.23456, "00012346"}, {434, 0.99996, "1."},        {474, -0.99996, "-1.0"},
  };
  TestRun t;
  for (const Case& c : cases) EXPECT_EQ(putnc(t, c.code, c.v).text, c.text) << c.code << " " << c.v;
}

// A value that rounds to zero is zero in every style: no word carries a
// lone minus sign ("SA-") or a signed row of zeros.
TEST(Putnc, ARoundedZeroHasNoSignInAnyStyle) {
  TestRun t;
  for (int style = 0; style <= 9; ++style) {
    for (int decimals : {0, 2, 4}) {
      const int code = 400 + 10 * style + decimals;
      const std::string zero = putnc(t, code, 0.0).text;
      for (double v : {-0.00001, -0.0, -0.4 * std::pow(10.0, -decimals)}) {
        const Written w = putnc(t, code, v);
        EXPECT_EQ(w.text, zero) << code << " " << v;
        EXPECT_EQ(w.text.find('-'), std::string::npos) << code << " " << v;
        EXPECT_FALSE(std::signbit(w.value)) << code << " " << v;
      }
    }
  }
}

TEST(Putnc, RegisterHoldsTheValueAsWritten) {
  TestRun t;
  Written w = putnc(t, 412, 1.23456);
  EXPECT_EQ(w.text, "1.23");
  EXPECT_EQ(w.value, 1.23);
  EXPECT_EQ(putnc(t, 414, -0.00001).value, 0.0);
  EXPECT_FALSE(std::signbit(putnc(t, 414, -0.00001).value));
  EXPECT_EQ(putnc(t, 410, 2.5).value, 3.0);  // halves away from zero
}

TEST(Putnc, DecimalsBeyondSixAreWrittenWithSix) {
  TestRun t;
  EXPECT_EQ(putnc(t, 199, 1.23456789).text, "1.234568");
}

// A number whose fixed-point text needs more than nine characters (ten with
// a minus sign) does not fit: an error, and asterisks instead of digits.
TEST(Putnc, ValueOutsideItsFieldIsAnError) {
  struct Case {
    int code;
    double v;
    bool fits;
    const char* text;
  };
  const Case cases[] = {
      {434, 9999.9999, true, "9999.9999"},  {434, -9999.9999, true, "-9999.9999"},
      {434, 10000.0, false, "**********"},  {434, -10000.0, false, "**********"},
      {416, 999.999999, false, "**********"}, {410, 99999999.0, true, "99999999"},
      {410, 123456789.0, false, "**********"},
  };
  for (const Case& c : cases) {
    TestRun t;
    Written w = putnc(t, c.code, c.v);
    EXPECT_EQ(w.text, c.text) << c.code << " " << c.v;
    EXPECT_EQ(t.r.ctl.NERR, c.fits ? 0 : 1) << c.code << " " << c.v;
    if (!c.fits) {
      EXPECT_EQ(w.value, c.v);
      std::vector<std::string> st = t.status();
      ASSERT_EQ(st.size(), 1u);
      EXPECT_EQ(st[0], c.v > 0 ? "!!! ERROR!  - DATA GREATER THAN REGISTER LIMIT-  ISN =         0"
                               : "!!! ERROR!  - DATA LESS THAN REGISTER LIMIT ---  ISN =         0");
    }
  }
}

// A word with decimals and no point written from the left (styles 2 and 6)
// is read with its point after the D-th digit: a number with more integer
// digits would be read as another number, and is an error instead. A
// whole-number word (no decimals) and a word read from the right (style 4)
// are read right with any number of digits.
TEST(Putnc, IntegerDigitsBeyondALeadingFormatAreAnError) {
  struct Case {
    int code;
    double v;
    const char* text;  // nullptr: the error and asterisks
  };
  const Case cases[] = {
      {124, 9.9999, "99999"}, {124, 0.75, "075"},  {124, 12.5, nullptr},    {124, -12.5, nullptr},
      {124, 9.99996, nullptr}, {164, 1.5, "15000"}, {164, 12.5, nullptr},   {24, 0.5, "5"},
      {24, 1.5, nullptr},    {224, 12.5, "125"},  {120, 1234.0, "1234"},   {160, 123.0, "123"},
      {144, 12.5, "125000"},
  };
  for (const Case& c : cases) {
    TestRun t;
    Written w = putnc(t, c.code, c.v);
    EXPECT_EQ(w.text, c.text ? c.text : "**********") << c.code << " " << c.v;
    EXPECT_EQ(t.r.ctl.NERR, c.text ? 0 : 1) << c.code << " " << c.v;
    if (!c.text) {
      std::vector<std::string> st = t.status();
      ASSERT_EQ(st.size(), 1u);
      EXPECT_EQ(st[0], c.v > 0 ? "!!! ERROR!  - DATA GREATER THAN REGISTER LIMIT-  ISN =         0"
                               : "!!! ERROR!  - DATA LESS THAN REGISTER LIMIT ---  ISN =         0");
    }
  }
}

TEST(Putnc, NotANumberNeverReachesTheBlock) {
  TestRun t;
  Written w = putnc(t, 434, std::nan(""));
  EXPECT_EQ(w.text, "**********");
  EXPECT_EQ(t.r.ctl.NERR, 1);
  std::vector<std::string> lst = t.listing();
  ASSERT_EQ(lst.size(), 2u);
  EXPECT_EQ(lst[1], " ADDRESS X          PROGRAMMED =          NaN DOES NOT FIT FORMAT 434");
}

TEST(Round, HalvesAwayFromZero) {
  struct Case {
    double v;
    int n;
    double want;
  };
  const Case cases[] = {{2.5, 0, 3.0},       {-2.5, 0, -3.0},   {1.23449, 4, 1.2345}, {1.23444, 4, 1.2344},
                        {1250.0, -2, 1300.0}, {-1249.0, -2, -1200.0}, {0.125, 2, 0.13}};
  for (const Case& c : cases) {
    double v = c.v;
    ROUND(v, c.n);
    EXPECT_DOUBLE_EQ(v, c.want) << c.v << " " << c.n;
    TestRun t;  // Halvetor nudges nothing
    double w = c.v;
    ROUND(t.r, w, c.n);
    EXPECT_EQ(w, v);
  }
}

TEST(Round, ProgramNudges) {
  // The nudge of the other programs, through a copy of Halvetor's row.
  TestRun t;
  OutputRules out = t.r.prog->out;
  const Program p = test::withGroup(*t.r.prog, out);
  t.r.prog = &p;
  double v = 0.12344999;
  out.roundBias = RoundBias::Fixed;
  ROUND(t.r, v, 4);
  EXPECT_DOUBLE_EQ(v, 0.1235);  // + 1.0E-5 carries it over the half
  v = 2.00045;
  out.roundBias = RoundBias::NextDecimal;
  ROUND(t.r, v, 3);
  EXPECT_DOUBLE_EQ(v, 2.001);  // + 0.0001 for three decimals
  v = 2.00045;
  out.roundBias = RoundBias::None;
  ROUND(t.r, v, 3);
  EXPECT_DOUBLE_EQ(v, 2.0);
}

// The rounding against the library's halves-away rounding over values of
// every size, halves and their neighbours included, zeros keeping their sign.
TEST(Round, SameAsTheLibraryRounding) {
  std::uint64_t s = 0x243F6A8885A308D3ull;
  auto next = [&s]() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  };
  for (int i = 0; i < 200000; ++i) {
    const int n = static_cast<int>(next() % 13) - 4;
    double v = std::ldexp(static_cast<double>(next() % (1ull << 40)), static_cast<int>(next() % 80) - 60);
    if (i % 3 == 0) v = (std::floor(v) + 0.5) / std::pow(10.0, n);  // a half at n decimals (or near one)
    if (i % 5 == 0) v = std::nextafter(v, i % 2 ? HUGE_VAL : -HUGE_VAL);
    if (next() % 2) v = -v;
    if (i % 1000 == 0) v = i % 2000 ? -0.0 : -0.3;
    const double f = n >= 0 ? std::pow(10.0, n) : 1 / std::pow(10.0, -n);
    const double want = std::round((v + 0.0) * f) / f;  // the rounding adds its (zero) nudge first
    double got = v;
    ROUND(got, n);
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << std::hexfloat << v << " at " << n << ": " << got
                                                       << ", library " << want;
  }
}

TEST(Round, HugeValuesStayNumbers) {
  double v = 1e300;
  ROUND(v, 22);
  EXPECT_EQ(v, 1e300);
}

TEST(Cvr2c, ShortTexts) {
  struct Case {
    double a;
    const char* b;
  };
  const Case cases[] = {{12.5, "12.5"},   {10.0, "10."},   {0.0, "0."},     {-0.25, "-0.25"},
                        {100.0, "100."},  {0.00004, "0."}, {0.70711, "0.7071"}, {-1.0, "-1."}};
  for (const Case& c : cases) {
    Text<16> b;
    CVR2C(c.a, b);
    EXPECT_EQ(b.sv(), Text<16>(c.b).sv()) << c.a;
  }
}

// A value too wide for four decimals in ten characters gives up decimals,
// then its point, and keeps every digit of its whole part (zeros after the
// point still go); a value whose whole part does not fit is no text.
TEST(Cvr2c, WideValuesKeepTheirDigits) {
  struct Case {
    double a;
    const char* b;
    bool fits;
  };
  const Case cases[] = {
      {100000.0, "100000.", true},          {123456.7, "123456.7", true},
      {-12345.6789, "-12345.679", true},    {-10000.0, "-10000.", true},
      {999999999.0, "999999999.", true},    {1234567890.0, "1234567890", true},
      {1000000000.0, "1000000000", true},   {-999999999.0, "-999999999", true},
      {10000000000.0, "**********", false}, {-1000000000.0, "**********", false},
  };
  for (const Case& c : cases) {
    Text<16> b;
    EXPECT_EQ(CVR2C(c.a, b), c.fits) << c.a;
    EXPECT_EQ(b.sv(), Text<16>(c.b).sv()) << c.a;
  }
}

TEST(Cvr2c, ListsItsWork) {
  TestRun t;
  Text<16> b;
  CVR2C(t.r, 12.5, b);
  EXPECT_EQ(t.listing(), (std::vector<std::string>{" A =   12.50000", " C =    12.5000      ", " B = 12.5            "}));
}

}  // namespace
}  // namespace zem
