// Rotation of a point about the machine's A, B or C axis (X, Y or Z through
// the origin) with 3-by-4 matrices: three rows of rotation, the fourth
// column a translation (zero here).
#pragma once

#include <array>

namespace zem::rotate {

using Matrix = std::array<std::array<double, 4>, 3>;  // M[row][column]
using Point = std::array<double, 3>;                  // x, y, z

// Right-handed rotations through angle a (radians): a positive angle turns
// Y toward Z about X, Z toward X about Y, X toward Y about Z. Each writes
// all twelve elements.
void RotMatrixX(double a, Matrix& m);
void RotMatrixY(double a, Matrix& m);
void RotMatrixZ(double a, Matrix& m);

// P = M (x, y, z, 1): x, y and z are copied first, so P is replaced whole.
void ApplyMatrix(Point& p, const Matrix& m);

// The rotary axes. ORDER: the option buttons of the window.
enum class Axis { A, B, C };

// The point after a turn of `degrees` about `axis`. The machine's plus
// direction decides the sign: when plus is counter-clockwise the angle is
// negated. Degrees become radians with pi as 3.14159265.
Point rotatePoint(Axis axis, double degrees, bool plusCounterClockwise, const Point& point);

}  // namespace zem::rotate
