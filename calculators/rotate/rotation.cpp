#include "rotate/rotation.h"

#include <cmath>

namespace zem::rotate {

void RotMatrixX(double a, Matrix& m) {
  const double c = std::cos(a), s = std::sin(a);
  m = {{{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}}};
}

void RotMatrixY(double a, Matrix& m) {
  const double c = std::cos(a), s = std::sin(a);
  m = {{{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}}};
}

void RotMatrixZ(double a, Matrix& m) {
  const double c = std::cos(a), s = std::sin(a);
  m = {{{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}}};
}

void ApplyMatrix(Point& p, const Matrix& m) {
  const double x = p[0], y = p[1], z = p[2];
  for (int i = 0; i < 3; ++i) p[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z + m[i][3];
}

namespace {

// Matrix filler of each axis, in the order of Axis.
using Filler = void (*)(double, Matrix&);
constexpr std::array<Filler, 3> kFill = {RotMatrixX, RotMatrixY, RotMatrixZ};

// Degrees per radian with pi to eight decimals: a quarter turn falls
// 1.8e-9 radians short, so X 100000 turned 90 degrees about C keeps 0.0002.
constexpr double kDegPerRad = 180 / 3.14159265;

}  // namespace

Point rotatePoint(Axis axis, double degrees, bool plusCounterClockwise, const Point& point) {
  double a = degrees / kDegPerRad;
  if (plusCounterClockwise) a = -a;
  Matrix m{};
  kFill[static_cast<std::size_t>(axis)](a, m);
  Point p = point;
  ApplyMatrix(p, m);
  return p;
}

}  // namespace zem::rotate
