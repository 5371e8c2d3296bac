/*
 * Works out both points and the unit axis component by component from the arguments alone, so
 * callers have to sort out failed input beforehand.
 */
#include "corrabin/pivot.h"

#include <cmath>

namespace zem::corrabin {

Vec3 programPoint(const Vec3& tip, const Setup& setup) {
  const double offset = setup.pivotZ + setup.toolLength;
  Vec3 program{};
  for (int c = 0; c < 3; ++c) program[c] = offset * setup.axis[c] + (tip[c] - setup.origin[c]);
  return program;
}

Vec3 tipPoint(const Vec3& program, const Setup& setup) {
  const double offset = setup.pivotZ + setup.toolLength;
  Vec3 tip{};
  for (int c = 0; c < 3; ++c) tip[c] = (setup.origin[c] + program[c]) - offset * setup.axis[c];
  return tip;
}

Fault normalizeAxis(Vec3& axis) {
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (length == 0) return Fault::zeroAxis;
  // Squares beyond the range of double give infinity, and dividing by that would turn finite
  // components into 0; 1e200 is already too long.
  if (!std::isfinite(length)) return Fault::longAxis;
  for (double& c : axis) c = c / length;
  return Fault::none;
}

}  // namespace zem::corrabin
