// Inverse-time feed: a feed move that turns a table is timed by the control
// from the number written in F, the reciprocal of the move's duration in
// minutes, so the combined linear and rotary motion ends when the tool tip,
// moving at the programmed feed, would have arrived.

#include <cmath>

#include "core/kernel/fmt.h"
#include "core/kernel/run.h"
#include "core/motion/motion.h"
#include "core/motion/vecmat.h"

namespace zem {

namespace {
constexpr double kFloor = static_cast<double>(1.0E-4f);  // shortest time: 9.999999747378752E-05 minutes
constexpr double kCap = 9999.0;                           // largest number the control takes
constexpr double kBeyondCap = 99999.0;                    // number of a move shorter than the floor
}  // namespace

bool IVFEED(Run& r, double& ivt, const RotaryTiming& heads) {
  const double feed = r.rs.FEED;
  if (!(feed > 0.0) || !std::isfinite(feed)) return false;
  const bool trace = r.is.DBGLVL > 1;
  if (trace) r.lst(" << ENTER IVFEED ");

  const Vec3& p = r.geo.CUTPT;
  const Vec3& a = r.geo.TLVEC;
  const Vec3 p0{r.geo.CLAST[0], r.geo.CLAST[1], r.geo.CLAST[2]};
  const Vec3 a0{r.geo.CLAST[3], r.geo.CLAST[4], r.geo.CLAST[5]};
  const double tip = VDIST3(p, p0);
  double dist = tip;
  double minutes = tip / feed;

  // A tool that pivots about its tip: the cut is measured up the tool.
  const double c = heads.cutDepth;
  if (c > kFloor && tip < c) {
    const double up = VDIST3(VADD3(p, VMULT3(a, c)), VADD3(p0, VMULT3(a0, c)));
    if (tip < up) {
      minutes = up / feed;
      dist = up;
      Line l;
      l.F(tip, 9, 5).A(" DISTANCE AT TOOL TIP RE-COMPUTED TO ").F(up, 9, 5).A(" AT CUT DEPTH");
      r.lst(l);
    }
  }

  // The heads turn no faster than they can.
  bool capped = false;
  double t = minutes;
  if (heads.maxDpm > 0.0) {
    const double turn = (heads.DB > heads.DC ? heads.DB : heads.DC) / heads.maxDpm;
    if (turn > t) {
      t = turn;
      capped = true;
      r.lst("%%%WARNING: EXCEEDED MAX DPM, USED MAXIMUM");
    }
  }
  ivt = t >= kFloor ? 1.0 / t : kCap;
  Line l;
  l.A("DIST = ").F(dist, 9, 4).A("   RATE = ").F(feed, 9, 4).A("   TIME(min) = ").F(minutes, 9, 4);
  l.A("   1/TIME = ").F(ivt, 9, 4);
  r.lst(l);
  if (ivt >= kCap) {
    r.lst(" WARNING *** EXCEEDED MAXIMUM INVERSE TIME NUMBER USED MAX");
    ivt = kCap;
    capped = true;
  }
  if (capped) {
    l.clear();
    l.A(" *** RE-COMPUTED TIP FEED RATE = ").F(tip * ivt, 6, 1).A(" IPM");
    r.lst(l);
  }
  if (trace) r.lst(" >> EXIT IVFEED ");
  return true;
}

bool IVFEED(Run& r, double& ivt) {
  const double feed = r.rs.FEED;
  if (!(feed > 0.0)) return false;

  // Straight tool-tip distance, held in single precision.
  const Vec3& p = r.geo.CUTPT;
  const double dx = p[0] - r.geo.CLAST[0];
  const double dy = p[1] - r.geo.CLAST[1];
  const double dz = p[2] - r.geo.CLAST[2];
  const float dist = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));

  const double minutes = static_cast<double>(dist) / feed;
  ivt = minutes < kFloor ? kBeyondCap : 1.0 / minutes;
  if (ivt >= kCap) {
    // The control cannot go faster: the tip moves slower than programmed.
    r.lst(" WARNING *** EXCEEDED MAXIMUM INVERSE TIME NUMBER USED MAX 9999.0");
    ivt = kCap;
    Line l;
    l.A(" *** RE-COMPUTED TIP FEED RATE = ").F(static_cast<double>(dist) * kCap, 6, 1).A(" IPM");
    r.lst(l);
  }
  return true;
}

}  // namespace zem
