// Line layouts: one table per descriptor, every expected field written out
// by hand, blanks included.
#include "core/kernel/fmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <limits>
#include <string>

namespace zem {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumCase {
  double v;
  int w;
  int d;
  const char* want;
};

std::string trace(const char* what, const NumCase& c) {
  char t[96];
  std::snprintf(t, sizeof t, "%s%d.%d of %.17g", what, c.w, c.d, c.v);
  return t;
}

// ---------------------------------------------------------------- Fw.d

constexpr NumCase kF[] = {
    // Ties that are exact in binary round away from zero.
    {0.125, 5, 2, " 0.13"},
    {-0.125, 5, 2, "-0.13"},
    {0.375, 5, 2, " 0.38"},
    {0.03125, 10, 4, "    0.0313"},  // 1/32 inch
    {1234.25, 6, 1, "1234.3"},
    {2.5, 3, 0, " 3."},
    {0.5, 5, 0, "   1."},
    {-0.5, 5, 0, "  -1."},
    // A tie whose next double lies past the next output digit (ulp 2^-23
    // against 10^-7) still rounds by one unit.
    {912995936.12109375, 18, 7, " 912995936.1210938"},
    {-912995936.12109375, 18, 7, "-912995936.1210938"},
    // Not a tie: the double below 2.675 rounds down.
    {2.675, 5, 2, " 2.67"},
    // No decimals: the point ends the number; the zero cannot be dropped.
    {3.0, 5, 0, "   3."},
    {0.4, 5, 0, "   0."},
    {-0.4, 5, 0, "  -0."},
    {0.4, 2, 0, "0."},
    {0.4, 1, 0, "*"},
    // The zero before the point: written when there is room, dropped when
    // the field is one short.
    {0.5, 7, 4, " 0.5000"},
    {0.5, 6, 4, "0.5000"},
    {0.5, 5, 4, ".5000"},
    {0.5, 4, 4, "****"},
    {-0.5, 7, 4, "-0.5000"},
    {-0.5, 6, 4, "-.5000"},
    {-0.5, 5, 4, "*****"},
    {0.0, 4, 3, ".000"},
    // Zero and negative values that round to zero keep their sign.
    {0.0, 7, 4, " 0.0000"},
    {-0.0, 7, 4, "-0.0000"},
    {-0.00001, 7, 4, "-0.0000"},
    {-0.00001, 6, 4, "-.0000"},
    {0.00001, 10, 5, "   0.00001"},
    // Ordinary values and overflow, also overflow caused by rounding.
    {-1234.56789, 12, 4, "  -1234.5679"},
    {9.96, 4, 1, "10.0"},
    {99.96, 4, 1, "****"},
    {9999.9996, 9, 3, "10000.000"},
    {99999.9996, 9, 3, "*********"},
    {-9999.9996, 9, 3, "*********"},
    {-1234.25, 6, 1, "******"},
    {1e20, 12, 4, "************"},
    {1e300, 12, 4, "************"},
    {1.5, 3, 3, "***"},  // not even room for ".500"
    // NaN and infinities.
    {kNaN, 10, 4, "       NaN"},
    {kInf, 10, 4, "  Infinity"},
    {-kInf, 10, 4, " -Infinity"},
    {kInf, 5, 1, "  Inf"},
    {-kInf, 4, 1, "-Inf"},
    {-kInf, 3, 1, "***"},
    {kNaN, 2, 1, "**"},
    // No field at all.
    {1.5, 0, 2, ""},
};

TEST(FmtF, Table) {
  for (const NumCase& c : kF) {
    Line l;
    l.F(c.v, c.w, c.d);
    EXPECT_EQ(l.str(), c.want) << trace("F", c);
  }
}

// ---------------------------------------------------------------- Fw.d that keeps its digits

// A field that a control, an operator or the next program reads gives up
// decimals, then the point, before a digit of the number; only a number
// whose whole part does not fit is asterisks.
constexpr NumCase kFit[] = {
    {1200.0, 8, 4, "1200.000"},
    {1000.0, 8, 4, "1000.000"},
    {12.5, 8, 4, " 12.5000"},
    {0.5, 7, 4, " 0.5000"},
    {99.99996, 7, 4, "100.000"},
    {-10000.0, 11, 5, "-10000.0000"},
    {100000.0, 11, 5, "100000.0000"},
    {12345.678, 7, 4, "12345.7"},
    {1234567.0, 7, 4, "1234567"},
    {1234567.4, 7, 4, "1234567"},
    {-123456.6, 7, 4, "-123457"},
    {12345678.0, 7, 4, "*******"},
    {-1234567.0, 7, 4, "*******"},
    {5.0, 3, 0, " 5."},
    {123.0, 3, 0, "123"},
    {1000.0, 3, 0, "***"},
    {123456.0, 8, 4, "123456.0"},
    {kNaN, 8, 4, "********"},
    {kInf, 8, 4, "********"},
    {1.5, 0, 2, ""},
    // A value that shows as zero has no sign; one that shows a digit keeps it.
    {-0.00001, 7, 4, " 0.0000"},
    {-0.0000049, 10, 5, "   0.00000"},
    {-0.0, 7, 4, " 0.0000"},
    {-0.00005, 7, 4, "-0.0001"},
    {-0.00004, 5, 4, ".0000"},
    {-0.4, 2, 2, "0."},
    {-0.4, 1, 0, "0"},
    {-0.6, 2, 2, "-1"},
};

TEST(FmtFit, Table) {
  for (const NumCase& c : kFit) {
    Line l;
    l.Fit(c.v, c.w, c.d);
    EXPECT_EQ(l.str(), c.want) << trace("Fit", c);
    if (c.w > 0) {
      EXPECT_EQ(fitsField(c.v, c.w), std::string_view(c.want).find('*') == std::string_view::npos) << trace("Fit", c);
    }
  }
}

// ---------------------------------------------------------------- Ew.d

constexpr NumCase kE[] = {
    {0.05, 9, 3, "0.500E-01"},
    {0.05, 8, 3, ".500E-01"},
    {0.05, 7, 3, "*******"},
    {-0.05, 10, 3, "-0.500E-01"},
    {-0.05, 9, 3, "-.500E-01"},
    {-0.05, 8, 3, "********"},
    {0.0, 9, 3, "0.000E+00"},
    {-0.0, 9, 3, "-.000E+00"},
    {1.0, 9, 3, "0.100E+01"},
    {0.1, 9, 3, "0.100E+00"},
    {123456.5, 12, 4, "  0.1235E+06"},
    // Rounding carries into the exponent.
    {999.6, 9, 3, "0.100E+04"},
    // Exact ties round away from zero.
    {0.125, 9, 2, " 0.13E+00"},
    {0.25, 8, 1, " 0.3E+00"},
    {8.5, 8, 1, " 0.9E+01"},
    {912995936.12109375, 24, 16, "  0.9129959361210938E+09"},
    // Two-digit exponents up to 99; three digits take the place of the E.
    {9.99e98, 9, 3, "0.999E+99"},
    {1e99, 9, 3, "0.100+100"},
    {1e-100, 9, 3, "0.100E-99"},
    {1e-101, 9, 3, "0.100-100"},
    {1e300, 9, 3, "0.100+301"},
    {-1e300, 10, 3, "-0.100+301"},
    {-1e300, 9, 3, "-.100+301"},
    {1e-300, 9, 3, "0.100-299"},
    {1.7976931348623157e308, 12, 3, "   0.180+309"},
    {4.9406564584124654e-324, 12, 3, "   0.494-323"},
    // One digit.
    {0.5, 6, 1, ".5E+00"},
    {0.5, 5, 1, "*****"},
    // No significant digit is no layout.
    {5.0, 10, 0, "**********"},
    {kNaN, 12, 3, "         NaN"},
    {-kInf, 12, 3, "   -Infinity"},
};

TEST(FmtE, Table) {
  for (const NumCase& c : kE) {
    Line l;
    l.E(c.v, c.w, c.d);
    EXPECT_EQ(l.str(), c.want) << trace("E", c);
  }
}

// ---------------------------------------------------------------- Gw.d

constexpr NumCase kG[] = {
    // Below 0.1 after rounding: exponent form.
    {0.05, 9, 3, "0.500E-01"},
    {0.09994, 9, 3, "0.999E-01"},
    {1e-300, 9, 3, "0.100-299"},
    // 0.1 up to 10^d after rounding: F(w-4).(d-k) and four blanks.
    {0.09996, 9, 3, "0.100    "},  // rounds up into the fixed range, k = 0
    {0.1, 9, 3, "0.100    "},
    {0.5, 9, 3, "0.500    "},
    {-0.5, 9, 3, "-.500    "},
    {0.5, 8, 3, ".500    "},
    {1.01368, 9, 3, " 1.01    "},
    {9.996, 9, 3, " 10.0    "},  // rounds to 10.0: k = 2
    {12.345, 9, 3, " 12.3    "},
    {99.96, 9, 3, " 100.    "},
    {999.4, 9, 3, " 999.    "},
    {-123.4, 9, 3, "-123.    "},
    // 10^d and above after rounding: exponent form.
    {999.6, 9, 3, "0.100E+04"},
    {1e300, 9, 3, "0.100+301"},
    // Exact ties round away from zero, also across the range limit.
    {1.125, 9, 3, " 1.13    "},
    {1234.5, 12, 4, "   1235.    "},
    {999.5, 9, 3, "0.100E+04"},
    {0.25, 9, 1, "  0.3    "},
    {9.5, 9, 1, "  0.1E+02"},
    {0.5, 9, 1, "  0.5    "},
    // Zero: F(w-4).(d-1) and four blanks.
    {0.0, 9, 3, " 0.00    "},
    {-0.0, 9, 3, "-0.00    "},
    {0.0, 7, 3, ".00    "},
    {0.0, 9, 1, "   0.    "},
    // The fixed part overflows: the whole field is asterisks.
    {0.0, 5, 3, "*****"},
    {123.0, 5, 3, "*****"},
    {-123.0, 6, 3, "******"},
    {1.0, 9, 0, "*********"},
    {kNaN, 9, 3, "      NaN"},
    {-kInf, 9, 3, "-Infinity"},
};

TEST(FmtG, Table) {
  for (const NumCase& c : kG) {
    Line l;
    l.G(c.v, c.w, c.d);
    EXPECT_EQ(l.str(), c.want) << trace("G", c);
  }
}

// ---------------------------------------------------------------- Iw

struct IntCase {
  long long v;
  int w;
  const char* want;
};

constexpr IntCase kI[] = {
    {42, 5, "   42"},
    {0, 9, "        0"},
    {-99, 3, "-99"},
    {-100, 3, "***"},
    {12345, 3, "***"},
    {999, 3, "999"},
    {LLONG_MIN, 20, "-9223372036854775808"},
    {LLONG_MIN, 19, "*******************"},
    {7, 0, ""},
};

TEST(FmtI, Table) {
  for (const IntCase& c : kI) {
    Line l;
    l.I(c.v, c.w);
    EXPECT_EQ(l.str(), c.want) << "I" << c.w << " of " << c.v;
  }
}

// ---------------------------------------------------------------- A, Aw

struct TextCase {
  const char* s;
  int w;  // -1: A without a width
  const char* want;
};

constexpr TextCase kA[] = {
    {"abc", -1, "abc"},
    {"", -1, ""},
    {"ab  ", -1, "ab  "},  // trailing blanks of the text stay
    {"abc", 5, "  abc"},
    {"abc", 3, "abc"},
    {"abcdef", 2, "ab"},
    {"", 3, "   "},
    {"abc", 0, ""},
};

TEST(FmtA, Table) {
  for (const TextCase& c : kA) {
    Line l;
    if (c.w < 0) {
      l.A(c.s);
    } else {
      l.A(c.s, c.w);
    }
    EXPECT_EQ(l.str(), c.want) << "A" << c.w << " of \"" << c.s << '"';
  }
}

// ---------------------------------------------------------------- nX, Tc

TEST(FmtPosition, XWritesBlanksAtTheEnd) {
  Line l;
  l.X(3).A("x").X(2);
  EXPECT_EQ(l.str(), "   x  ");
  Line z;
  z.A("ab").X(0).X(-4).A("c");
  EXPECT_EQ(z.str(), "abc");
}

TEST(FmtPosition, TForwardPads) {
  Line l;
  l.A("ab").T(15).A("x");
  EXPECT_EQ(l.str(), "ab            x");
  Line t;
  t.T(1).A("a").T(4);
  EXPECT_EQ(t.str(), "a  ");
}

TEST(FmtPosition, TBackwardOverwritesAndKeepsTheLength) {
  Line l;
  l.A("ABCDEFGH").T(3).A("x");
  EXPECT_EQ(l.str(), "ABxDEFGH");
  // X after a backward T steps over what is there.
  Line x;
  x.A("ABCDEFGH").T(3).X(2).A("x");
  EXPECT_EQ(x.str(), "ABCDxFGH");
  // A field running past the old end lengthens the line.
  Line y;
  y.A("ABCD").T(3).A("xyz");
  EXPECT_EQ(y.str(), "ABxyz");
  // Forward again past the end: blanks from the old end on.
  Line z;
  z.A("ABCDEFGH").T(3).A("x").T(20).A("y");
  EXPECT_EQ(z.str(), "ABxDEFGH           y");
  // A column below 1 is column 1.
  Line c;
  c.A("ABC").T(0).A("x").T(-5).A("y");
  EXPECT_EQ(c.str(), "yBC");
}

TEST(FmtPosition, ClearStartsAtColumnOne) {
  Line l;
  l.A("ABCDEFGH").T(3);
  l.clear();
  l.A("a");
  EXPECT_EQ(l.str(), "a");
  EXPECT_EQ(l.size(), 1);
}

// ---------------------------------------------------------------- whole lines

TEST(FmtLine, ListingLines) {
  // The echo line: 67 dashes, " ISN = ", the statement number in I9.
  Line isn;
  isn.A(std::string(67, '-')).A(" ISN = ").I(1234, 9);
  EXPECT_EQ(isn.str(), std::string(67, '-') + " ISN = " + "     1234");

  // (T53,A8,F9.3,A2,G9.3): block time and total time.
  Line time;
  time.T(53).A(" TIME = ", 8).F(1.5, 9, 3).A("  ", 2).G(12.345, 9, 3);
  EXPECT_EQ(time.str(), std::string(52, ' ') + " TIME = " + "    1.500" + "  " + " 12.3    ");

  // (A25,G9.3): total machining time.
  Line total;
  total.A(" TOTAL MACHINING TIME  = ", 25).G(0.05, 9, 3);
  EXPECT_EQ(total.str(), " TOTAL MACHINING TIME  = 0.500E-01");

  // (A,3F12.4).
  Line vec;
  vec.A(" POINT").F(1.0, 12, 4).F(-0.5, 12, 4).F(100000.0, 12, 4);
  EXPECT_EQ(vec.str(), " POINT      1.0000     -0.5000 100000.0000");

  // (12X,A) and a free-form line.
  Line help;
  help.X(12).A("CUTTER/d");
  EXPECT_EQ(help.str(), "            CUTTER/d");
  EXPECT_EQ(freeForm("HELLO").str(), " HELLO");
  EXPECT_EQ(freeForm("").str(), " ");
}

// ---------------------------------------------------------------- capacity

TEST(FmtCapacity, WritesPastTheEndAreDropped) {
  const std::string fill(Line::kCap - 4, 'a');

  Line l;
  l.A(fill).A("bcdefgh");
  EXPECT_EQ(l.size(), Line::kCap);
  EXPECT_EQ(l.str(), fill + "bcde");
  l.A("z").I(5, 3).F(1.5, 8, 3).X(3).T(Line::kCap + 50);
  EXPECT_EQ(l.str(), fill + "bcde");

  // A right-aligned field cut by the end of the line keeps its leading part.
  Line f;
  f.A(fill).F(1.5, 8, 3);
  EXPECT_EQ(f.str(), fill + "   1");

  // Position editing far past the end stops at the capacity.
  Line t;
  t.T(5000).A("x");
  EXPECT_EQ(t.str(), std::string(Line::kCap, ' '));
  Line x;
  x.A("a").X(5000);
  EXPECT_EQ(x.str(), "a" + std::string(Line::kCap - 1, ' '));

  // A full line can still be overwritten after a backward T.
  t.T(1).A("Z");
  EXPECT_EQ(t.size(), Line::kCap);
  EXPECT_EQ(t.str().substr(0, 2), "Z ");

  // A text longer than the whole line.
  Line a;
  a.A(std::string(3 * Line::kCap, 'q'));
  EXPECT_EQ(a.str(), std::string(Line::kCap, 'q'));

  // Fields wider than a line.
  Line w;
  w.F(1.5, 5000, 4000).I(7, 5000).E(1.5, 5000, 4000).G(1.5, 5000, 4000).A("q", 5000);
  EXPECT_EQ(w.size(), Line::kCap);
}

// A text put where the line has `room` columns left, shorter than the room,
// as long, one longer, and empty: it stands whole when it fits and is cut
// at the capacity otherwise; after a backward T it overwrites and the line
// keeps its length where the text ends earlier.
TEST(FmtCapacity, ATextFitsOrIsCutAtTheEnd) {
  struct Case {
    int room;
    int length;
    int want;  // characters of the text on the line
  };
  constexpr Case kCases[] = {
      {8, 0, 0}, {8, 1, 1}, {8, 7, 7}, {8, 8, 8}, {8, 9, 8}, {1, 1, 1},
      {1, 2, 1}, {0, 1, 0}, {0, 0, 0}, {3, 60, 3}, {60, 60, 60}, {60, 61, 60},
  };
  for (const Case& c : kCases) {
    const std::string fill(static_cast<std::size_t>(Line::kCap - c.room), 'a');
    const std::string text(static_cast<std::size_t>(c.length), 'b');
    Line l;
    l.A(fill).A(text).A("c");
    const std::string want = fill + text.substr(0, static_cast<std::size_t>(c.want)) + (c.want < c.room ? "c" : "");
    EXPECT_EQ(l.str(), want) << "room " << c.room << ", text of " << c.length;

    // Over the end of the line from a column before it.
    Line o;
    o.A(fill).A(std::string(static_cast<std::size_t>(c.room), 'x')).T(Line::kCap - c.room + 1).A(text);
    const std::string over = fill + text.substr(0, static_cast<std::size_t>(c.want)) +
                             std::string(static_cast<std::size_t>(c.room - c.want), 'x');
    EXPECT_EQ(o.str(), over) << "over, room " << c.room << ", text of " << c.length;
  }
}

// ---------------------------------------------------------------- readF105

struct ReadCase {
  const char* word;
  bool ok;
  double want;
};

constexpr ReadCase kRead[] = {
    // The reader's empty numeric word, and its negative.
    {".", true, 0.0},
    {"-.", true, 0.0},
    {"-0.", true, 0.0},
    // A point within the first ten characters: the number as written.
    {"1.", true, 1.0},
    {"0.3", true, 0.3},
    {".5", true, 0.5},
    {"-.5", true, -0.5},
    {"1234.56789", true, 1234.56789},
    {"9.87654321", true, 9.87654321},
    {"123456789.", true, 123456789.0},
    // Cut after the tenth character.
    {"-1234.56789", true, -1234.5678},
    {"1.23456789012", true, 1.23456789},
    {"1234567890.5", true, 12345.6789},  // point is the eleventh character
    // No point within the first ten: five implied decimals.
    {"123456789012.", true, 12345.6789},
    {"12345678901.", true, 12345.6789},
    {"-123456789012.", true, -1234.56789},
    {"5", true, 0.00005},
    // Blanks in the field are ignored (a word in its 16-character field).
    {"12.5            ", true, 12.5},
    // No number.
    {"1-2.", false, 0},
    {"..", false, 0},
    {"--5.", false, 0},
    {"5-.", false, 0},
    {"1.2.", false, 0},
    {"-", false, 0},
    {"", false, 0},
    {"          ", false, 0},
    {"+5.", false, 0},
    {"1.0E-3", false, 0},
    {"123456789-5.", false, 0},
};

TEST(FmtReadF105, Table) {
  for (const ReadCase& c : kRead) {
    double v = 777.0;
    const bool ok = readF105(c.word, v);
    EXPECT_EQ(ok, c.ok) << '"' << c.word << '"';
    if (c.ok) {
      // Bit-exact: the value is the correctly rounded double of the digits.
      EXPECT_EQ(v, c.want) << '"' << c.word << '"';
      EXPECT_FALSE(std::signbit(v) && v == 0) << '"' << c.word << "\" reads as -0";
    } else {
      EXPECT_EQ(v, 777.0) << '"' << c.word << "\" changed the value";
    }
  }
}

// ---------------------------------------------------------------- readNumber

TEST(FmtReadNumber, AWordThatFitsTenCharactersReadsAsReadF105) {
  for (const ReadCase& c : kRead) {
    const std::string_view w = c.word;
    if (w.size() > 10) continue;
    double a = 777.0, b = 777.0;
    const bool ok = readF105(w, a);
    EXPECT_EQ(readNumber(w, b), ok ? NumberRead::kNumber : NumberRead::kNoNumber) << '"' << c.word << '"';
    EXPECT_EQ(a, b) << '"' << c.word << '"';
  }
}

TEST(FmtReadNumber, ALongerWordIsReadWholeOrRefused) {
  struct Case {
    const char* word;
    NumberRead got;
    double want;
  };
  const Case cases[] = {
      {"-1234.56789", NumberRead::kNumber, -1234.56789},
      {"1.23456789012", NumberRead::kNumber, 1.23456789012},
      {"0000000001.5", NumberRead::kNumber, 1.5},
      {"0123456789.", NumberRead::kNumber, 123456789.0},
      {"-0.00000000000", NumberRead::kNumber, 0.0},
      {"0.000000000025", NumberRead::kNumber, 2.5e-11},
      {"999999999.9999", NumberRead::kNumber, 999999999.9999},
      {"-999999999.9999", NumberRead::kNumber, -999999999.9999},
      {"-999999999.99999999", NumberRead::kTooLarge, 0},  // rounds to -1E9
      {"1234567890.", NumberRead::kTooLarge, 0},
      {"1234567890.5", NumberRead::kTooLarge, 0},
      {"-100000000000000000000.", NumberRead::kTooLarge, 0},
      {"10000000000000000.", NumberRead::kTooLarge, 0},
      {"999999999.99999999999", NumberRead::kTooLarge, 0},  // rounds to 1E9
      {"1-234567890.", NumberRead::kNoNumber, 0},
      {"1.234567890.", NumberRead::kNoNumber, 0},
      {"12345678901+", NumberRead::kNoNumber, 0},
      {"1.0000000E-03", NumberRead::kNoNumber, 0},
      {"--------------", NumberRead::kNoNumber, 0},
      {"..............", NumberRead::kNoNumber, 0},
  };
  for (const Case& c : cases) {
    double v = 777.0;
    EXPECT_EQ(readNumber(c.word, v), c.got) << '"' << c.word << '"';
    if (c.got == NumberRead::kNumber) {
      EXPECT_EQ(v, c.want) << '"' << c.word << '"';
      EXPECT_FALSE(std::signbit(v) && v == 0) << '"' << c.word << "\" reads as -0";
    } else {
      EXPECT_EQ(v, 777.0) << '"' << c.word << "\" changed the value";
    }
  }
}

}  // namespace
}  // namespace zem
