// A drilling cycle on the centre line written as explicit moves along Z, for
// a control without canned cycles: rapid to the clearance above the hole,
// the pecks or the feed to depth, the spindle stop, reverse or dwell at the
// bottom, and the way out to the clearance point, where a canned cycle
// leaves the tool too (a tap feeds out reversed, a deep hole's last peck
// backs out at the peck feed, every other hole rapids out). X stays at the
// point's X.

#include <cmath>

#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/cycle.h"
#include "core/motion/motionstate.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"
#include "machines/turning/lathe.h"

namespace zem::turning {

namespace {

// Approach and back-off of the pecks, per minute.
constexpr double kPeckFeed = 100.0;
// Pecks one hole may take: more than a sequence number can count is no
// hole a machine is asked to drill, and must not keep the run busy.
constexpr double kMaxPecks = 9999.0;

// Plain codes of the spindle (not the configured table: the expansion
// writes what any ISO control reads; the motion and dwell codes:
// movewords.h).
constexpr double kSpindleCw = 3, kSpindleCcw = 4, kSpindleStop = 5;

// Sets a register for the next block when its value changes.
void change(Run& r, RegName n, double v) {
  if (r.reg.value(n) != v) r.reg.set(n, v);
}

// A move to X, Z (Z rounded as the word is written).
void to(Run& r, double x, double z, double code, double feed) {
  ROUND(r, z, r.is.MCHTOL);
  motionChanged(r, code);
  change(r, RN_X1, x);
  change(r, RN_Z1, z);
  if (code != kPlainRapid) feedChanged(r, feed);
}

// Writes the block; the next one starts where it ends (its time and, in
// incremental mode, its words count from there).
void block(Run& r) {
  NCOUT(r);
  r.op.POSOUT[0] = r.reg.value(RN_X1);
  r.op.POSOUT[2] = r.reg.value(RN_Z1);
}

}  // namespace

void CYCLXP(Run& r, const double& x, const double& z) {
  const Cycle& c = r.cyc;
  const bool deep = c.CYCTYP.starts("DEEP");
  const bool peck = deep || c.CYCTYP == "BRKCHP";
  if (peck && c.ZDPTH > 0.0 && !(c.CYSTEP > 0.0 && c.ZDPTH / c.CYSTEP <= kMaxPecks)) {
    error(r, Msg::InvalidValue, r.st.ISN);
    return;
  }
  // The spindle's forward direction, and its reverse for a tap.
  const double forward = r.is.ISPDIR < 0 ? kSpindleCcw : kSpindleCw;
  const double reverse = r.is.ISPDIR < 0 ? kSpindleCw : kSpindleCcw;

  // Every feed of the expansion is per minute.
  feedModeChanged(r, r.gm.GFPMIN);
  to(r, x, z + c.ZCLR, kPlainRapid, 0);
  block(r);

  if (peck) {
    double d = 0.0;
    do {
      // Back down to just above the depth reached (nothing on the first peck).
      double above = z + d + c.ZCLR;
      ROUND(r, above, r.is.MCHTOL);
      if (r.reg.value(RN_X1) != x || r.reg.value(RN_Z1) != above) {
        to(r, x, above, kPlainLinear, kPeckFeed);
        block(r);
      }
      d -= c.CYSTEP;
      if (std::fabs(d) >= c.ZDPTH) d = -c.ZDPTH;
      to(r, x, z + d, kPlainLinear, c.CYFEED);
      block(r);
      if (deep) {
        to(r, x, z + c.ZCLR, kPlainLinear, kPeckFeed);
        block(r);
      }
    } while (d + c.ZDPTH > 0.0);
  } else {
    to(r, x, z - c.ZDPTH, kPlainLinear, c.CYFEED);
    block(r);
    if (c.CYCTYP.starts("BORE")) {
      r.reg.set(RN_M3, kSpindleStop);
      block(r);
    } else if (c.CYCTYP.starts("CSINK") || c.CYCTYP.starts("CBORE")) {
      // The dwell code goes out with every dwell: a P word alone is no dwell.
      r.reg.forgetLast(RN_G9);
      r.reg.set(RN_G9, kPlainDwell);
      motionHeldAs(r, kPlainDwell);  // the next move writes its motion code again
      r.reg.set(RN_P1, c.CYDWEL);
      block(r);
    } else if (c.CYCTYP.starts("TAP")) {
      r.reg.set(RN_M3, reverse);
      block(r);
      to(r, x, z + c.ZCLR, kPlainLinear, c.CYFEED);
      block(r);
    }
  }
  // A tool left at the bottom would drag out of the hole with whatever move
  // comes next: the hole ends at the clearance point.
  if (!deep && !c.CYCTYP.starts("TAP")) {
    double out = z + c.ZCLR;
    ROUND(r, out, r.is.MCHTOL);
    if (r.reg.value(RN_Z1) != out) {
      to(r, x, out, kPlainRapid, 0);
      block(r);
    }
  }
  if (c.CYCTYP.starts("BORE") || c.CYCTYP.starts("TAP")) {
    r.reg.set(RN_M3, forward);
    block(r);
  }
  // The F word holds a per-minute feed now.
  revFeedHeldAs(r, r.reg.value(RN_F1));
}

}  // namespace zem::turning
