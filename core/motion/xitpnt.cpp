// The exit point of a retract: from the last cutter location along its tool
// vector to the first face of the clearance box that the ray meets. A
// machine that must turn a rotary axis a long way round retracts the tool
// there first, clear of the part and the fixture.
//
// The faces are tried in a fixed order: the X face the vector points to,
// then, when the ray leaves the Y range before it, the Y face, then, when it
// rises above the top before that, the top. The floor of the box is never
// used: a retract does not go down.

#include <cmath>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/motion.h"
#include "core/motion/xform.h"

namespace zem {

namespace {

constexpr int kX = 0, kY = 1, kZ = 2;

void lstThenSta(Run& r, std::string_view a, std::string_view b) {
  r.lst(a);
  r.lst(b);
  r.sta(a);
  r.sta(b);
}

void listed3(Run& r, std::string_view label, double a, double b, double c) {
  Line l;
  l.A(label).F(a, 12, 4).F(b, 12, 4).F(c, 12, 4);
  r.lst(l);
}

}  // namespace

bool XITPNT(Run& r, Vec3& xpt) {
  // Along the tool axis as the cutter path (TRACUT) turned it.
  Vec3 p{r.geo.CLAST[0], r.geo.CLAST[1], r.geo.CLAST[2]};
  Vec3 v{r.geo.CLAST[3], r.geo.CLAST[4], r.geo.CLAST[5]};
  cutterPath(r, p, v);
  return XITPNT(r, xpt, v);
}

bool XITPNT(Run& r, Vec3& xpt, const Vec3& v) {
  xpt = {0.0, 0.0, 0.0};
  const RState& s = r.rs;
  const double lo[3] = {s.CLRYZ1, s.CLRZX1, s.CLRXY1};
  const double hi[3] = {s.CLRYZ2, s.CLRZX2, s.CLRXY2};

  // No box (or one of no width): nowhere to retract to, so the machine
  // cannot be moved on safely. The run ends; its files are closed by the
  // program entry.
  if (!(hi[kX] - lo[kX] > 0.0 && hi[kY] - lo[kY] > 0.0 && hi[kZ] - lo[kZ] > 0.0)) {
    report(r, Msg::CannotRetract);
    throw RunStop{kExitFatal};
  }

  // The tool stands where the cutter path (TRACUT) put the last point.
  Vec3 p{r.geo.CLAST[0], r.geo.CLAST[1], r.geo.CLAST[2]};
  Vec3 axis{r.geo.CLAST[3], r.geo.CLAST[4], r.geo.CLAST[5]};
  cutterPath(r, p, axis);

  // The tool must stand in the box; below its floor counts as inside.
  const bool inside = p[kX] >= lo[kX] && p[kX] <= hi[kX] && p[kY] >= lo[kY] && p[kY] <= hi[kY] && !(p[kZ] > hi[kZ]);
  if (!inside) {
    lstThenSta(r, "%%%ERROR: CAN NOT RETRACT TOOL. CURRENT TOOL", "%%%       POSITION OUTSIDE CLEARANCE PLANES");
    listed3(r, "%% MIN   = ", lo[kX], lo[kY], lo[kZ]);
    listed3(r, "%% MAX   = ", hi[kX], hi[kY], hi[kZ]);
    listed3(r, "%% CLAST = ", p[kX], p[kY], p[kZ]);
    return false;
  }

  // The point where the ray meets the plane of one face.
  auto onFace = [&](int axis, double face) {
    const double t = std::fabs((face - p[axis]) / v[axis]);
    return Vec3{p[kX] + t * v[kX], p[kY] + t * v[kY], p[kZ] + t * v[kZ]};
  };
  // After a side face: the top, when the ray rose above it first.
  auto belowTop = [&](const Vec3& q) { return q[kZ] > hi[kZ] ? onFace(kZ, hi[kZ]) : q; };
  auto yFaces = [&](const Vec3& q) {
    if (q[kY] > hi[kY]) return belowTop(onFace(kY, hi[kY]));
    if (q[kY] < lo[kY]) return belowTop(onFace(kY, lo[kY]));
    return belowTop(q);
  };

  const bool finite = std::isfinite(v[kX]) && std::isfinite(v[kY]) && std::isfinite(v[kZ]);
  Vec3 e{};
  bool found = finite;
  if (!finite) {
    // no direction to go
  } else if (v[kX] != 0.0) {
    e = yFaces(onFace(kX, v[kX] > 0.0 ? hi[kX] : lo[kX]));
  } else if (v[kY] != 0.0) {
    e = belowTop(onFace(kY, v[kY] > 0.0 ? hi[kY] : lo[kY]));
  } else if (v[kZ] > 0.0) {
    e = onFace(kZ, hi[kZ]);
  } else {
    // Straight down, or no axis at all: the ray never reaches the top.
    found = false;
  }
  if (!found) {
    lstThenSta(r, "%%%ERROR: CAN NOT RETRACT TOOL. TOOL AXIS", "%%%       LEADS TO NO FACE OF THE CLEARANCE PLANES");
    listed3(r, "%% AXIS  = ", v[kX], v[kY], v[kZ]);
    return false;
  }

  xpt = e;
  Line l;
  l.A(" XPT = ").F(e[kX], 12, 5).F(e[kY], 12, 5).F(e[kZ], 12, 5);
  r.lst(l);
  return true;
}

}  // namespace zem
