// Rotation of a point about A, B and C in both plus directions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/display.h"
#include "rotate/rotation.h"

namespace zem::rotate {
namespace {

std::string shown(double v) { return shop::displayText(v, 4).value_or("?"); }

TEST(RotMatrix, FillsAllTwelveElements) {
  const double a = 0.3, c = std::cos(a), s = std::sin(a);
  struct Case {
    void (*fill)(double, Matrix&);
    Matrix expected;
  };
  const Case cases[] = {
      {RotMatrixX, {{{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}}}},
      {RotMatrixY, {{{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}}}},
      {RotMatrixZ, {{{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}}}},
  };
  for (const Case& k : cases) {
    Matrix m;
    for (auto& row : m) row = {9, 9, 9, 9};  // whatever was there before
    k.fill(a, m);
    EXPECT_EQ(m, k.expected);
  }
}

TEST(ApplyMatrix, UsesTheOldCoordinatesInEveryRow) {
  // A matrix that swaps x and y and translates: were P updated row by row
  // in place, the second row would see the new x.
  const Matrix m = {{{0, 1, 0, 10}, {1, 0, 0, 20}, {0, 0, 2, 30}}};
  Point p = {1, 2, 3};
  ApplyMatrix(p, m);
  EXPECT_EQ(p, (Point{12, 21, 36}));
}

struct TurnCase {
  const char* what;
  Axis axis;
  double degrees;
  bool plusCounterClockwise;
  Point point;
  const char *x, *y, *z;
};

// Worked by hand from the right-hand rule: a positive angle turns Y toward
// Z about X, Z toward X about Y, X toward Y about Z; "plus is counter
// clockwise" negates the angle.
const TurnCase kTurns[] = {
    {"B ccw 30", Axis::B, 30, true, {10, 5, 0}, "8.6603", "5", "5"},
    {"B cw 30", Axis::B, 30, false, {10, 5, 0}, "8.6603", "5", "-5"},
    {"B cw 90", Axis::B, 90, false, {1, 0, 0}, "0", "0", "-1"},
    {"B ccw 90", Axis::B, 90, true, {1, 0, 0}, "0", "0", "1"},
    {"B ccw 180", Axis::B, 180, true, {1, 2, 3}, "-1", "2", "-3"},
    {"C cw 90", Axis::C, 90, false, {1, 0, 0}, "0", "1", "0"},
    {"C ccw 90", Axis::C, 90, true, {1, 0, 0}, "0", "-1", "0"},
    {"C cw -90", Axis::C, -90, false, {0, 2, 5}, "2", "0", "5"},
    {"A cw 90", Axis::A, 90, false, {0, 1, 0}, "0", "0", "1"},
    {"A ccw 90", Axis::A, 90, true, {0, 1, 0}, "0", "0", "-1"},
    // (0, 1, 1) turned 45 degrees about X: y = cos45 - sin45, z = 2 sin45.
    {"A cw 45", Axis::A, 45, false, {7, 1, 1}, "7", "0", "1.4142"},
    {"A ccw 45", Axis::A, 45, true, {7, 1, 1}, "7", "1.4142", "0"},
    // pi to eight decimals: a quarter turn falls 1.8e-9 short, which shows
    // at X 100000 as 0.0002.
    {"C cw 90, far out", Axis::C, 90, false, {100000, 0, 0}, "0.0002", "100000", "0"},
    {"no turn", Axis::B, 0, true, {-1.5, 2.25, 3}, "-1.5", "2.25", "3"},
    {"full turn", Axis::A, 360, false, {4, -3, 2}, "4", "-3", "2"},
};

TEST(RotatePoint, AboutEachAxisInBothDirections) {
  for (const TurnCase& c : kTurns) {
    SCOPED_TRACE(c.what);
    const Point p = rotatePoint(c.axis, c.degrees, c.plusCounterClockwise, c.point);
    EXPECT_EQ(shown(p[0]), c.x);
    EXPECT_EQ(shown(p[1]), c.y);
    EXPECT_EQ(shown(p[2]), c.z);
  }
}

TEST(RotatePoint, AxisCoordinateStaysExactly) {
  // The coordinate along the turning axis is multiplied by 1 and added to
  // zeros: it comes through unchanged.
  EXPECT_EQ(rotatePoint(Axis::A, 33, false, {1.25, 2, 3})[0], 1.25);
  EXPECT_EQ(rotatePoint(Axis::B, 33, true, {1, 2.75, 3})[1], 2.75);
  EXPECT_EQ(rotatePoint(Axis::C, 33, false, {1, 2, -3.5})[2], -3.5);
}

}  // namespace
}  // namespace zem::rotate
