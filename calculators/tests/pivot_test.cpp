// Tool tip and program pivot point along the tool axis, worked by hand.
#include <gtest/gtest.h>

#include <string>

#include "common/display.h"
#include "corrabin/pivot.h"

namespace zem::corrabin {
namespace {

std::string shown(double v, int decimals = 4) { return shop::displayText(v, decimals).value_or("?"); }

struct PointCase {
  const char* what;
  Vec3 tip;
  Setup setup;
  Vec3 program;  // exact: every figure is a sum of small whole numbers or halves
};

// Pivot point P = (pivot Z + tool length) x axis + (tip - origin).
const PointCase kPointCases[] = {
    // Offset 15 straight up from (1, 2, 3), origin (1, 1, 1).
    {"vertical axis", {1, 2, 3}, {{1, 1, 1}, {0, 0, 1}, 5, 10}, {0, 1, 17}},
    // An axis of length 2 is used as entered: the offset doubles.
    {"axis not normalized", {0, 0, 0}, {{0, 0, 0}, {0, 0, 2}, 5, 10}, {0, 0, 30}},
    // Tilted in Y-Z (0, -0.5, 0.5), offset 2.5 + 7.5 = 10, origin (2, 3, -1):
    // P = (0, -5, 5) + (8, -8, 3).
    {"tilted axis with origin", {10, -5, 2}, {{2, 3, -1}, {0, -0.5, 0.5}, 7.5, 2.5}, {8, -13, 8}},
    // Head pointing along -X, negative tool length: offset -4 along (-1, 0, 0).
    {"negative offset", {0, 0, 0}, {{0, 0, 0}, {-1, 0, 0}, -6, 2}, {4, 0, 0}},
    // No offset: the point only moves by the origin.
    {"origin only", {5, 6, 7}, {{-1, -2, -3}, {0, 0, 1}, 0, 0}, {6, 8, 10}},
};

TEST(ProgramPoint, FromToolTip) {
  for (const PointCase& c : kPointCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(programPoint(c.tip, c.setup), c.program);
  }
}

TEST(TipPoint, BackFromProgramPoint) {
  for (const PointCase& c : kPointCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tipPoint(c.program, c.setup), c.tip);
  }
}

TEST(TipPoint, RoundTripThroughDisplayedFigures) {
  // Axis (1, 0, 1) normalized and shown with six decimals is 0.707107;
  // from tip (1, 2, 3) with offset 5 + 10 the pivot point shows 11.6066,
  // 2, 13.6066, and from those shown figures the tip comes back as 1, 2, 3.
  Vec3 axis = {1, 0, 1};
  ASSERT_EQ(normalizeAxis(axis), Fault::none);
  EXPECT_EQ(shown(axis[0], 6), "0.707107");
  EXPECT_EQ(shown(axis[1], 6), "0");
  EXPECT_EQ(shown(axis[2], 6), "0.707107");

  const corrabin::Setup setup = {{0, 0, 0}, {0.707107, 0, 0.707107}, 5, 10};
  const Vec3 program = programPoint({1, 2, 3}, setup);
  EXPECT_EQ(shown(program[0]), "11.6066");
  EXPECT_EQ(shown(program[1]), "2");
  EXPECT_EQ(shown(program[2]), "13.6066");

  const Vec3 tip = tipPoint({11.6066, 2, 13.6066}, setup);
  EXPECT_EQ(shown(tip[0]), "1");
  EXPECT_EQ(shown(tip[1]), "2");
  EXPECT_EQ(shown(tip[2]), "3");
}

TEST(NormalizeAxis, ScalesToUnitLength) {
  struct Case {
    Vec3 axis;
    const char *i, *j, *k;
  };
  const Case cases[] = {
      {{3, 0, 4}, "0.6", "0", "0.8"},
      {{0, 0, 2}, "0", "0", "1"},
      {{0, -5, 0}, "0", "-1", "0"},
      {{1, 2, 2}, "0.333333", "0.666667", "0.666667"},
      {{-2, 1, -2}, "-0.666667", "0.333333", "-0.666667"},
  };
  for (const Case& c : cases) {
    Vec3 axis = c.axis;
    ASSERT_EQ(normalizeAxis(axis), Fault::none);
    EXPECT_EQ(shown(axis[0], 6), c.i);
    EXPECT_EQ(shown(axis[1], 6), c.j);
    EXPECT_EQ(shown(axis[2], 6), c.k);
  }
}

TEST(NormalizeAxis, RefusesAxisWithoutLength) {
  Vec3 zero = {0, 0, 0};
  EXPECT_EQ(normalizeAxis(zero), Fault::zeroAxis);
  EXPECT_EQ(zero, (Vec3{0, 0, 0}));
  // Squares beyond the range of a double: no length to divide by, and the
  // axis is left as it was rather than turned into zeros.
  Vec3 huge = {1e200, 0, 1e200};
  EXPECT_EQ(normalizeAxis(huge), Fault::longAxis);
  EXPECT_EQ(huge, (Vec3{1e200, 0, 1e200}));
}

}  // namespace
}  // namespace zem::corrabin
