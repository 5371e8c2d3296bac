// Reading a box as a number and writing a result by the display rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "common/display.h"

namespace zem::shop {
namespace {

// Checks two conversions against tables: readNumber() from text to a double, and displayText()
// from a double and a number of decimals to text. Both return an optional that is empty when the
// input is refused. A failing case does not stop its loop, and SCOPED_TRACE names the case in the
// report.
struct ReadCase {
  const char* text;
  std::optional<double> value;
};

TEST(ReadNumber, TakesPlainDecimalNumbersOnly) {
  // Blanks around a number are accepted, blanks inside it are not. 1e999 is well formed but
  // overflows a double, and is refused rather than read as infinity.
  const ReadCase cases[] = {
      {"12", 12},        {"0", 0},          {"-3", -3},       {"+2", 2},
      {".5", 0.5},       {"5.", 5},         {"-0.25", -0.25}, {"1e3", 1000},
      {"2.5E-2", 0.025}, {" 7 ", 7},        {"\t8", 8},       {"0.0", 0},
      {"", std::nullopt},     {" ", std::nullopt},    {"abc", std::nullopt},
      {"1.2.3", std::nullopt}, {"1,5", std::nullopt},  {"inf", std::nullopt},
      {"nan", std::nullopt},  {"-", std::nullopt},    {".", std::nullopt},
      {"e5", std::nullopt},   {"1e", std::nullopt},   {"0x10", std::nullopt},
      {"1 2", std::nullopt},  {"1e999", std::nullopt}, {"--1", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    // Compared exactly, without a tolerance: the text must give the same double as the literal.
    EXPECT_EQ(readNumber(c.text), c.value);
  }
}

// Shared by both DisplayText tests; the refusal test ignores text.
struct ShowCase {
  double value;
  int decimals;
  const char* text;
};

TEST(DisplayText, RoundsHalfToEvenAndDropsTrailingZeros) {
  // The value is judged after scaling by its decimals: 0.00005000001 with four gives 0.5000001,
  // which rounds up to 1 and shows as 0.0001.
  const ShowCase cases[] = {
      {0.3, 4, "0.3"},
      {3, 4, "3"},
      {17, 4, "17"},
      {-5, 4, "-5"},
      {1.7320508075688772, 4, "1.7321"},
      {157.07949999999999, 4, "157.0795"},
      {0.14433756729740643, 4, "0.1443"},
      {-0.5, 4, "-0.5"},
      {0.00005000001, 4, "0.0001"},
      {-0.00004, 4, "0"},  // rounds to zero: no "-0"
      {0.0005, 4, "0.0005"},
      // 1/32 and 3/32 scale to exact halves: 312.5 goes down, 937.5 up.
      {0.03125, 4, "0.0312"},
      {0.09375, 4, "0.0938"},
      {-0.03125, 4, "-0.0312"},
      {15, 3, "15"},
      {0.0625, 3, "0.062"},  // 62.5 down to even
      {0.1875, 3, "0.188"},  // 187.5 up to even
      {0.70710678118654757, 6, "0.707107"},
      {0.6, 6, "0.6"},
      {0.0000004, 6, "0"},
      {214748.3647, 4, "214748.3647"},
      {-214748.3648, 4, "-214748.3648"},
      {2147483.647, 3, "2147483.647"},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(displayText(c.value, c.decimals), std::optional<std::string>(c.text));
  }
}

TEST(DisplayText, RefusesWhatDoesNotFit32Bits) {
  const double inf = std::numeric_limits<double>::infinity();
  // The scaled value must fit a signed 32-bit integer, so more decimals mean a smaller limit.
  // 214748.3648 with four, 2147483.648 with three and 2147.483648 with six all scale to
  // 2147483648, one too many.
  const ShowCase cases[] = {
      {214748.3648, 4, ""}, {-214748.3649, 4, ""}, {2147483.648, 3, ""},
      {1e300, 4, ""},       {inf, 4, ""},          {-inf, 4, ""},
      {std::nan(""), 4, ""}, {2147.483648, 6, ""},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(displayText(c.value, c.decimals), std::nullopt);
  }
}

}  // namespace
}  // namespace zem::shop
