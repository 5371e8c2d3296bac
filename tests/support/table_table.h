// Forward kinematics of the table-table machine (Halvetor): a B table
// tilting about Y carries a C table turning about Z. A position of the
// machine's axes, and the spindle's +Z, turned back into the part's frame:
// B about Y, then C about Z.
#pragma once

#include <array>
#include <cmath>

namespace zem::test {

using Point = std::array<double, 3>;

inline Point tableToPart(const Point& m, double bDeg, double cDeg) {
  const double deg = std::acos(-1.0) / 180.0;
  const double cb = std::cos(bDeg * deg), sb = std::sin(bDeg * deg);
  const double cc = std::cos(cDeg * deg), sc = std::sin(cDeg * deg);
  const double x1 = cb * m[0] + sb * m[2], z1 = -sb * m[0] + cb * m[2];
  return {cc * x1 - sc * m[1], sc * x1 + cc * m[1], z1};
}

// The tool axis in the part's frame at the tables' B and C.
inline Point toolAxis(double bDeg, double cDeg) { return tableToPart({0, 0, 1}, bDeg, cDeg); }

}  // namespace zem::test
