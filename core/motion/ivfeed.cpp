// Inverse-time feed: a feed move that turns a table is timed by the control
// from the number written in F, the reciprocal of the move's duration in
// minutes, so the combined linear and rotary motion ends when the tool tip,
// moving at the programmed feed, would have arrived.

#include <cmath>

#include "core/kernel/fmt.h"
#include "core/kernel/run.h"
#include "core/motion/motion.h"

namespace zem {

namespace {
constexpr double kFloor = static_cast<double>(1.0E-4f);  // shortest time: 9.999999747378752E-05 minutes
constexpr double kCap = 9999.0;                           // largest number the control takes
constexpr double kBeyondCap = 99999.0;                    // number of a move shorter than the floor
}  // namespace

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
