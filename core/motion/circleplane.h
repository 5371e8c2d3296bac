// The planes of a circle record and whether two points are one place in a
// plane, shared by the record (circle.cpp) and the blocks that interpolate
// it (arcs.cpp).
#pragma once

#include <array>
#include <cstddef>

#include "core/motion/vecmat.h"

namespace zem {

struct Run;

// In-plane axes a and b and the normal axis n (0 X, 1 Y, 2 Z) of each plane,
// with the plane's G code. ICPLAN 1 is YZ, 2 ZX, 3 (or anything else) XY.
struct Plane {
  double code;
  std::size_t a, b, n;
};
inline constexpr std::array<Plane, 3> kPlanes = {{
    {19.0, 1, 2, 0},  // YZ
    {18.0, 2, 0, 1},  // ZX
    {17.0, 0, 1, 2},  // XY
}};

inline const Plane& planeOf(int icplan) {
  if (icplan == 1) return kPlanes[0];
  if (icplan == 2) return kPlanes[1];
  return kPlanes[2];
}

// p and q are one place in the arc's plane as the blocks write them: an arc
// from one to the other is a whole turn.
bool samePlace(const Run& r, const Plane& pl, const Vec3& p, const Vec3& q);

}  // namespace zem
