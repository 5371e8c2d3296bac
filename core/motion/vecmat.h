// Three-dimensional vectors and 3-by-4 transformation matrices: the small
// geometry library under the motion routines of the postprocessors and the
// NCI converter.
//
// A transformation is a rotation followed by a translation, twelve doubles:
// m[0..8] the 3-by-3 rotation stored column by column (m[0..2] the image of
// the X axis, m[3..5] of Y, m[6..8] of Z), m[9..11] the translation. Row by
// row it reads
//
//   x' = m[0] x + m[3] y + m[6] z + m[9]
//   y' = m[1] x + m[4] y + m[7] z + m[10]
//   z' = m[2] x + m[5] y + m[8] z + m[11]
//
// and a listing that shows a matrix row by row takes the elements in the
// order 0, 3, 6, 9 / 1, 4, 7, 10 / 2, 5, 8, 11.
//
// Every routine takes its operands by value or const reference and returns
// its result, so a result can never share storage with an operand. None of
// them keeps state or reports an error. Angles are in radians.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace zem {

using Vec3 = std::array<double, 3>;    // x, y, z: a point, a direction or a difference
using Mat34 = std::array<double, 12>;  // rotation by columns, then translation

// Identity rotation, zero translation.
inline constexpr Mat34 kIdentity34 = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0};

// ---------------------------------------------------------------- vectors

Vec3 VADD3(const Vec3& a, const Vec3& b);   // a + b
Vec3 VSUB3(const Vec3& a, const Vec3& b);   // a - b
// c with its x and y replaced by those of a - b; its z is kept as it was.
Vec3 VSUB2(const Vec3& a, const Vec3& b, const Vec3& c);
Vec3 VCROS3(const Vec3& a, const Vec3& b);  // a x b
double VDOT3(const Vec3& a, const Vec3& b);  // a . b
double AVDOT(const Vec3& a, const Vec3& b);  // a . b, the same product as VDOT3
double VDIST3(const Vec3& a, const Vec3& b);  // length of b - a
Vec3 VMIDP3(const Vec3& a, const Vec3& b);  // (a + b) * 0.5
Vec3 VMULT3(const Vec3& v, double s);       // s * v
Vec3 VNEG3(const Vec3& v);                  // 0.0 - v, so a zero component stays +0
Vec3 VSTOR3(const Vec3& a);                 // a copy of a

// Unit vector of v into u. A vector shorter than 1.0E-6 has no direction:
// the flag is 1 and u is left exactly as it was; otherwise the flag is 0.
std::int16_t VNORM3(const Vec3& v, Vec3& u);

// Difference of two points, second minus first (the opposite operand order
// from VSUB3), its length, and whether the points coincide (closer than
// 1.0E-6).
struct Dist3 {
  Vec3 d;             // p2 - p1
  double dist;        // length of d
  std::int16_t same;  // 1 when dist < 1.0E-6, else 0
};
Dist3 AVDIST(const Vec3& p1, const Vec3& p2);

// ---------------------------------------------------------------- transformations

// p carried through m: rotated, then translated.
Vec3 TRANSF(const Vec3& p, const Mat34& m);
// a after b: carrying a point through the result equals carrying it through
// b and then through a.
Mat34 MMATRX(const Mat34& a, const Mat34& b);
// Identity rotation with translation t.
Mat34 TRANSL(const Vec3& t);
Mat34 XYROT(double angle);  // about +Z: +X turns toward +Y
Mat34 YZROT(double angle);  // about +X: +Y turns toward +Z
Mat34 ZXROT(double angle);  // about +Y: +Z turns toward +X
Mat34 XZROT(double angle);  // the same matrix as ZXROT (not its inverse)
// The turn about +Y by b after the turn about +Z by c: MMATRX(ZXROT(b),
// XYROT(c)), in one go.
Mat34 ZXXYROT(double b, double c);

// ---------------------------------------------------------------- angles

// What is left of angle a after the whole turns of `turn` (> 0) in it: the
// remainder std::fmod gives, exact and with the sign of a. An angle within
// one turn, what a table's position nearly always is, is its own remainder
// and takes no library call.
inline double turnRemainder(double a, double turn) { return std::fabs(a) < turn ? a : std::fmod(a, turn); }

// Called once by a program's main routine before anything else; there is
// nothing to check on this platform.
inline void CHKIT() {}

}  // namespace zem
