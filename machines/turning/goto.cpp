// The lathe GOTO: one motion statement of the turning centre becomes, in
// this order of precedence, the restart blocks after a tool change, the
// canned-cycle block or the expansion of an armed drilling cycle, or an
// ordinary move (rapid, thread or feed) in X and Z.

#include <cmath>

#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/moveout.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"
#include "core/output/units.h"
#include "machines/turning/lathe.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

namespace {

// Surface speed to spindle speed at a diameter: surface feet per minute and
// inches (12 / pi, the single-precision 3.82 the control manuals give), or
// metres per minute and millimetres (1000 / pi).
constexpr double kInchSpeed = static_cast<double>(3.82f);
constexpr double kMetricSpeed = 318.30988618379067;

// Coolant codes from here on turn coolant on; below it the restart turns it
// off (code 9).
constexpr double kFirstCoolant = 7.0;
constexpr double kCoolantOff = 9.0;

// The last value of a feed register after a restart: no feed equals it, so
// the first feed move writes its F word.
constexpr double kNoFeed = -1.0;

// The current position as the macros see it (CURX, CURZ) and the last point.
void keepPosition(Run& r) {
  r.geo.CLAST[0] = r.geo.CUTPT[0];
  r.geo.CLAST[1] = r.geo.CUTPT[1];
  r.geo.CLAST[2] = r.geo.CUTPT[2];
  r.geo.FROMPT[0] = r.reg.value(RN_X1);
  r.geo.FROMPT[2] = r.reg.value(RN_Z1);
}

// A cycle's feed is per minute: with per-revolution feed in force the block
// carries the per-minute code, and afterwards the F word holds a per-minute
// value, so the next per-revolution move writes its own.
void perMinuteFeed(Run& r) {
  feedModeChanged(r, r.gm.GFPMIN);
}

// The canned-cycle block of the armed cycle at X, Z.
void cycleBlock(Run& r, double x, double z, bool xChanged, bool zChanged) {
  r.reg.preset(RN_X1, x);
  r.reg.preset(RN_Z1, z);
  if (xChanged) r.reg.set(RN_X1, x);
  if (zChanged) r.reg.set(RN_Z1, z);
  PPCYCL(r, 2);
  r.cyc.LCYCMV = false;
  perMinuteFeed(r);
  NCOUT(r);
  revFeedHeldAs(r, r.reg.value(RN_F1));
  // The control stays in the cycle until a motion code comes: the next
  // move writes its own.
  motionHeldAs(r, r.cyc.CYCCOD);
}

// An ordinary move: rapid, thread or feed.
void move(Run& r, double x, double z, bool xChanged, bool zChanged) {
  LatheState& lt = lathe(r);
  if (zChanged) r.reg.set(RN_Z1, z);
  if (xChanged) r.reg.set(RN_X1, x);

  // The taper mark goes on the move the counter comes down to.
  if (lt.LTAPER) {
    --lt.NTAPER;
    if (lt.NTAPER <= 0) {
      r.reg.set(RN_U1, 0.0);
      lt.LTAPER = false;
    }
  }

  const double code = r.fl.LRAPID ? r.gm.GRAPID : lt.LTHRED ? r.gm.GTHRED : r.gm.GLINR;
  motionChanged(r, code);
  // A CUTCOM waiting: the nose radius compensation starts (or ends) on this
  // move, with its offset number where the configuration has one.
  startCompensation(r, true, {.plane = nullptr});

  const bool f2Modal = revFeedModal(r);
  if (lt.LTHRED) {
    // The lead goes out with every threading block; the F word then holds
    // the lead, so the next feed move writes its own feed.
    revFeedModalAs(r, false);
    revFeedStated(r, lt.TLEAD);
    feedHeldAs(r, lt.TLEAD);
  } else if (!r.fl.LRAPID) {
    feedWords(r);
  }
  rapidDropped(r);
  lt.LTHRED = false;
  NCOUT(r);
  revFeedModalAs(r, f2Modal);
}

// The spindle speed with constant surface speed at diameter d (a diameter
// of 0: the clamp).
double speedAt(const Run& r, double d) {
  const RState& s = r.rs;
  const double factor = metricOutput(r) ? kMetricSpeed : kInchSpeed;
  const double rpm = d != 0.0 ? std::fabs(s.SPDSMM * factor / d) : s.SPDMAX;
  return rpm < s.SPDMAX ? rpm : s.SPDMAX;
}

}  // namespace

double moveTime(const Run& r, double dx, double, double dz) {
  // A move longer than any machine's travel is no move to time.
  const double radial = r.fl.LDIAM ? dx / 2.0 : dx;
  const double length = std::sqrt(radial * radial + dz * dz);
  if (!(length <= 100000.0)) return 0.0;
  const double code = r.reg.value(RN_G1);
  if (code == r.gm.GRAPID) return length / rapidTimeRate(r);
  double rate = 0.0;
  if (code == r.gm.GTHRED || r.reg.value(RN_G5) == r.gm.GFPREV) {
    // Per revolution: the lead or feed times the spindle speed.
    double rpm = r.rs.SPDRPM;
    if (r.fl.LCSS) {
      // The diameter halfway along the move.
      const double xs = r.op.POSOUT[0] > kUnset ? r.op.POSOUT[0] : r.reg.value(RN_X1);
      const double mean = (std::fabs(xs) + std::fabs(r.reg.value(RN_X1))) / 2.0;
      rpm = speedAt(r, r.fl.LDIAM ? mean : 2.0 * mean);
    }
    rate = r.reg.value(RN_F2) * rpm;
  } else {
    rate = r.reg.value(RN_F1);
  }
  return rate > 0.0 ? length / rate : 0.0;
}

void feedWords(Run& r) {
  // Feed mode 0 (none chosen yet, or a tool change since) is per revolution.
  const bool perMinute = r.is.IFMODE > 0;
  const double feed = perMinute ? r.rs.FEED : r.rs.FEEDPR;
  const double code = perMinute ? r.gm.GFPMIN : r.gm.GFPREV;
  const bool modeChange = r.reg.idx(RN_G5) > 0 && r.reg.value(RN_G5) != code;
  if (modeChange || feed != r.reg.value(perMinute ? RN_F1 : RN_F2)) {
    // The F word of the mode goes out (a new mode takes it with it, even at
    // the same number); the other F register holds it as written.
    if (perMinute) {
      feedStated(r, feed);
      if (modeChange) feedRepeated(r);
      revFeedHeldAs(r, feed);
    } else {
      revFeedStated(r, feed);
      if (modeChange) revFeedRepeated(r);
      feedHeldAs(r, feed);
    }
  }
  feedModeChanged(r, code);
  r.fl.LFDOUT = false;
}

void RESTAR(Run& r, const double& x, const double& z) {
  LatheState& lt = lathe(r);
  RState& s = r.rs;

  // A threading operation turns at a fixed speed: the surface speed number
  // becomes the spindle speed.
  if (r.st.OPNAME.sub(2, 6) == "Thread" && r.fl.LCSS) {
    r.fl.LCSS = false;
    s.SPDRPM = s.SPDSMM;
  }

  // A speed clamp given while the restart waited goes out first: constant
  // surface speed never runs without it.
  if (lt.clampPending) {
    r.reg.set(RN_G4, r.gm.GSETPO);
    r.reg.set(RN_S1, s.SPDMAX);
    NCOUT(r);
    lt.clampPending = false;
  }

  if (r.fl.LCSS) {
    r.reg.preset(RN_G4, r.gm.GCSS);
    r.reg.preset(RN_S1, s.SPDSMM);
    // The speed at the restart diameter, for the macros' RPM; at the centre
    // line the clamp.
    s.SPDRPM = speedAt(r, r.fl.LDIAM ? x : 2.0 * x);
  } else {
    r.reg.preset(RN_G4, r.gm.GRPM);
    r.reg.preset(RN_S1, s.SPDRPM);
  }

  motionPreset(r, r.gm.GRAPID);
  r.reg.preset(RN_G10, s.FIXCOD);
  r.reg.preset(RN_X1, x);
  r.reg.preset(RN_Z1, z);
  if (r.is.ISPDIR < 0) {
    r.reg.preset(RN_M3, r.gm.MSPCCW);
  } else {
    r.reg.preset(RN_M3, r.gm.MSPCW);
    r.is.ISPDIR = 1;
  }
  if (s.COOLST < kFirstCoolant) s.COOLST = kCoolantOff;
  r.reg.preset(RN_M2, s.COOLST);

  MACALL(r, r.mac.body[MAC_RESTAR]);

  // After the tool change the feed words and the feed mode are written
  // again with the first feed move.
  feedHeldAs(r, kNoFeed);
  revFeedHeldAs(r, kNoFeed);
  feedModeHeldAs(r, kNoFeed);
}

void PPGOTO(Run& r) {
  // No help screen: the documentation's GOTO topic shows nothing.
  if (r.fl.LHELP) return;
  requireAxes(r, {RN_X1, RN_Z1});
  const Vec3& p = r.geo.CUTPT;
  const double x = xWord(r, p[1]);
  const double z = zWord(r, p[0]);
  const bool xChanged = axisMoves(r, RN_X1, x);
  const bool zChanged = axisMoves(r, RN_Z1, z);

  if (r.fl.LRESTR) {
    // The restart blocks bring the tool to the point at rapid: the move is
    // made, and a RAPID given for it is used up.
    RESTAR(r, x, z);
    moveMade(r);
    keepPosition(r);
    return;
  }
  const bool armed = r.cyc.LCYCMV;
  if (!xChanged && !zChanged && !armed) return;
  if (armed && r.fl.LCYEXP) {
    CYCLXP(r, x, z);
    r.cyc.LCYCMV = false;
  } else if (armed) {
    cycleBlock(r, x, z, xChanged, zChanged);
  } else {
    move(r, x, z, xChanged, zChanged);
  }
  keepPosition(r);
}

}  // namespace zem::turning
