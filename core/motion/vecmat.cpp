#include "core/motion/vecmat.h"

#include <cmath>

namespace zem {

namespace {
// Below this length two points are one point and a vector has no direction.
constexpr double kTiny = 1.0E-6;
}  // namespace

// ---------------------------------------------------------------- vectors

Vec3 VADD3(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

Vec3 VSUB3(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vec3 VSUB2(const Vec3& a, const Vec3& b, const Vec3& c) { return {a[0] - b[0], a[1] - b[1], c[2]}; }

Vec3 VCROS3(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double VDOT3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double AVDOT(const Vec3& a, const Vec3& b) { return VDOT3(a, b); }

double VDIST3(const Vec3& a, const Vec3& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vec3 VMIDP3(const Vec3& a, const Vec3& b) {
  return {(a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5, (a[2] + b[2]) * 0.5};
}

Vec3 VMULT3(const Vec3& v, double s) { return {s * v[0], s * v[1], s * v[2]}; }

Vec3 VNEG3(const Vec3& v) { return {0.0 - v[0], 0.0 - v[1], 0.0 - v[2]}; }

Vec3 VSTOR3(const Vec3& a) { return a; }

std::int16_t VNORM3(const Vec3& v, Vec3& u) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len < kTiny) return 1;
  u = {v[0] / len, v[1] / len, v[2] / len};
  return 0;
}

Dist3 AVDIST(const Vec3& p1, const Vec3& p2) {
  Dist3 r;
  r.d = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  r.dist = std::sqrt(r.d[0] * r.d[0] + r.d[1] * r.d[1] + r.d[2] * r.d[2]);
  r.same = r.dist < kTiny ? 1 : 0;
  return r;
}

// ---------------------------------------------------------------- transformations

Vec3 TRANSF(const Vec3& p, const Mat34& m) {
  const double x = p[0], y = p[1], z = p[2];
  return {m[0] * x + m[3] * y + m[6] * z + m[9],  //
          m[1] * x + m[4] * y + m[7] * z + m[10],  //
          m[2] * x + m[5] * y + m[8] * z + m[11]};
}

Mat34 MMATRX(const Mat34& a, const Mat34& b) {
  Mat34 c;
  // Rotation: column k of the result is a's rotation applied to column k of b.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row)
      c[3 * col + row] = a[row] * b[3 * col] + a[3 + row] * b[3 * col + 1] + a[6 + row] * b[3 * col + 2];
  // Translation: b's translation carried through a.
  for (int row = 0; row < 3; ++row)
    c[9 + row] = a[row] * b[9] + a[3 + row] * b[10] + a[6 + row] * b[11] + a[9 + row];
  return c;
}

Mat34 TRANSL(const Vec3& t) { return {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, t[0], t[1], t[2]}; }

Mat34 XYROT(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // rows: x = (c, -s, 0), y = (s, c, 0), z = (0, 0, 1)
  return {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0};
}

Mat34 YZROT(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // rows: x = (1, 0, 0), y = (0, c, -s), z = (0, s, c)
  return {1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c, 0.0, 0.0, 0.0};
}

Mat34 ZXROT(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // rows: x = (c, 0, s), y = (0, 1, 0), z = (-s, 0, c)
  return {c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c, 0.0, 0.0, 0.0};
}

Mat34 XZROT(double angle) { return ZXROT(angle); }

Mat34 ZXXYROT(double b, double c) {
  // MMATRX's sums of products with the entries of the two turns written in:
  // the same operations in the same order, those by one and those of
  // constants left out (a zero times a number keeps its sign, so stays).
  const double cb = std::cos(b), sb = std::sin(b), nsb = -sb;
  const double cc = std::cos(c), sc = std::sin(c), nsc = -sc;
  return {(cb * cc + 0.0 * sc) + sb * 0.0,
          (0.0 * cc + sc) + 0.0,
          (nsb * cc + 0.0 * sc) + cb * 0.0,
          (cb * nsc + 0.0 * cc) + sb * 0.0,
          (0.0 * nsc + cc) + 0.0,
          (nsb * nsc + 0.0 * cc) + cb * 0.0,
          (cb * 0.0 + 0.0) + sb,
          0.0,
          (nsb * 0.0 + 0.0) + cb,
          ((cb * 0.0 + 0.0) + sb * 0.0) + 0.0,
          0.0,
          ((nsb * 0.0 + 0.0) + cb * 0.0) + 0.0};
}

}  // namespace zem
