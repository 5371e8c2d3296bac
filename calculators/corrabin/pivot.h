// Tool tip and program pivot point of a rotary-head machine. The pivot
// point lies on the tool axis, the tool length plus the distance from the
// spindle face to the pivot away from the tip, and is programmed relative
// to an origin.
#pragma once

#include <array>

namespace zem::corrabin {

using Vec3 = std::array<double, 3>;  // X, Y, Z or I, J, K

// The set-up shared by both directions.
struct Setup {
  Vec3 origin;
  Vec3 axis;           // tool axis, used as entered: a longer axis gives a longer offset
  double toolLength;   // tip to spindle face
  double pivotZ;       // spindle face to pivot point
};

// Pivot point from the tool tip: P = S A + (T - O), S = pivot Z + tool length.
Vec3 programPoint(const Vec3& tip, const Setup& setup);

// Tool tip from the pivot point: T = (O + P) - S A, the exact inverse.
Vec3 tipPoint(const Vec3& program, const Setup& setup);

// What normalizing could not do. ORDER: the message table of the window.
enum class Fault {
  none,
  zeroAxis,  // I, J and K all 0 (or too small to square): no direction
  longAxis,  // the squares overflow: no length to divide by
};

// Scales the tool axis to unit length in place; on a fault it is unchanged.
Fault normalizeAxis(Vec3& axis);

}  // namespace zem::corrabin
