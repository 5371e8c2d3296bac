// The lathe's points: a part program's x, y, z reduced to the axial and the
// radial coordinate of the turning centre, the tool-nose offsets, and the X
// and Z words a point becomes.

#include <cmath>

#include "core/output/output.h"
#include "machines/turning/lathe.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

Vec3 MAPPT(const Run& r, PointUse use, const Vec3& v) {
  const LatheState& lt = r.machine<LatheState>();
  // The FROM pre-pass fills the order PPFROM reads: radial first, axial
  // third, of the spindle axis in force where the FROM stands.
  if (use == PointUse::FromPass) {
    const char axis = lt.fromAxis != 0 ? lt.fromAxis : lt.SPAXIS;
    return axis == 'X' ? Vec3{v[1], v[2], v[0]} : v;
  }
  const bool xSpindle = lt.SPAXIS == 'X';
  // Everywhere else axial, radial, and the coordinate across the spindle: a
  // turn of the axes (x, y, z to z, x, y), so an arc keeps its sense.
  return xSpindle ? v : Vec3{v[2], v[0], v[1]};
}

void setNoses(Run& r) {
  // Offsets of the radial and the axial coordinate by tip quadrant, in
  // units of the nose radius. The quadrant is compared as an exact value.
  struct Nose {
    double x, z;
  };
  constexpr Nose kNoses[10] = {{0, 0},  {1, 1},  {1, -1}, {-1, -1}, {-1, 1},
                               {0, 1},  {1, 0},  {0, -1}, {-1, 0},  {0, 0}};
  LatheState& lt = lathe(r);
  const double q = lt.NOSEQ;
  if (!(q >= 0.0 && q <= 9.0) || q != std::trunc(q)) return;
  const double radius = r.rs.CUTDIA * 0.5;
  const Nose& n = kNoses[static_cast<int>(q)];
  lt.NOSEX = n.x * radius;
  lt.NOSEZ = n.z * radius;
}

void noseOffsets(Run& r) { setNoses(r); }

void afterFROM(Run& r) {
  // The point as PPFROM took it (and as the load point keeps it): radial
  // first, axial third. In diameter mode every X word that stands for this
  // point is a diameter: the X of the FROM macro and the current X of the
  // macros (the home X doubles the load point's radial value itself).
  Geom& g = r.geo;
  const Vec3 p = g.CUTPT;
  const double x = r.fl.LDIAM ? 2.0 * p[0] : p[0];
  r.reg.preset(RN_X1, x);
  g.FROMPT[0] = x;
  r.op.POSOUT[0] = x;
  // The moves that follow start here, in the lathe's order.
  g.CLAST[0] = p[2];
  g.CLAST[1] = p[0];
  g.CLAST[2] = p[1];
}

double xWord(Run& r, double radial) {
  const LatheState& lt = lathe(r);
  const Vec3 trans = MAPPT(r, PointUse::Main, r.geo.TRANS);
  double x = radial - r.geo.ORIGIN[1] + trans[1] + lt.NOSEX;
  if (r.fl.LDIAM) x *= 2.0;
  ROUND(r, x, r.is.MCHTOL);
  return x;
}

double zWord(Run& r, double axial) {
  const LatheState& lt = lathe(r);
  const Vec3 trans = MAPPT(r, PointUse::Main, r.geo.TRANS);
  double z = axial - r.geo.ORIGIN[0] + trans[0] + lt.NOSEZ;
  ROUND(r, z, r.is.MCHTOL);
  return z;
}

}  // namespace zem::turning
