// The helical milling cycles of the three-axis machine, written as explicit
// moves with comments at every point of the cycle:
//   MILL    a bore milled to size: radial passes from the innermost out,
//           each a helix from the hole's clearance height down to the depth,
//           a full circle at the bottom, back to the centre, out;
//   THREAD  a thread: for each radial pass down at the centre to the
//           bottom, out to the thread, circles one pitch apart up to the
//           last whole pitch below the top, back to the centre; then out.
// The statement (diameter, depth, pitch, passes, step, feed, direction) is
// the core's CYCLE handler's; the moves back and out go at the largest feed,
// the machine having no rapid traverse rate of its own.

#include <cmath>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"
#include "machines/threeaxis/threeaxis.h"

namespace zem::threeaxis {

namespace {

constexpr double kClockwise = 1.0010000467300415;  // a direction value above it (1.001) selects the other sense
constexpr double kMillCode = 999.0;
// Blocks one hole may take: more than a sequence number can count is no
// hole a machine is asked to cut, and must not keep the run busy.
constexpr double kMaxBlocks = 9999.0;

// The motion code and the centre words go out in every block of the hole.
void modal(Run& r, bool on) {
  for (RegName n : {RN_G1, RN_I1, RN_J1})
    if (int k = r.reg.idx(n); k > 0) r.reg.r[k].REGMOD = on;
}

// A full circle about the hole's centre (x, y) from the pass's start,
// radius o.
void circle(Run& r, double arc, double x, double y, double o) {
  motionStated(r, arc);
  holeCircle(r, x, y, o);
}

// The codes of a move out of the cut (or down the hole's centre) at a feed
// derived from the largest feed: linear at that feed, or a rapid when the
// feed would be written as zero.
void leg(Run& r, double feed) {
  const bool rapid = feedShowsZero(r, feed);
  motionCode(r, rapid ? Motion::Rapid : Motion::Feed);
  if (!rapid) feedStated(r, feed);
}

// The feed of the cycle, marked always: the modal rule leaves it out when
// the control has it already (the value the register holds may never have
// been written).
void cycleFeed(Run& r) { feedStated(r, r.cyc.CYFEED); }

// The hole cannot be milled (error 41): nothing is written, not even the
// move to the hole (the motion code left from the last block could be an
// arc's), and the axes keep the position last written.
void refuse(Run& r) {
  error(r, Msg::InvalidValue, r.st.ISN);
  for (RegName n : {RN_X1, RN_Y1, RN_Z1}) {
    r.reg.withdraw(n);
  }
}

void millPoint(Run& r) {
  Cycle& c = r.cyc;
  const double x = r.reg.value(RN_X1), y = r.reg.value(RN_Y1), z = r.reg.value(RN_Z1);
  const double o0 = c.CYDIAM * 0.5 - r.rs.CUTDIA * 0.5;
  const double arc = c.CYHDIR > kClockwise ? r.gm.GCIRCW : r.gm.GCIRCC;
  // The helix starts where the positioning block leaves the tool, at the
  // hole's clearance height: started from the height the tool stood at
  // before, its first turn would climb to it or drop from it at another
  // pitch than the one programmed.
  const double zclear = z + c.ZCLR;
  const double t = (zclear - z) + c.ZDPTH;
  const double turns = std::trunc(t / c.CYHPIT) + 1.0;
  const double n = c.CYNPAS;
  const double passes = std::trunc(n - 1.0) + 1.0;
  // A start below the bottom, a cutter as large as the hole, a helix or a
  // pass count no block count holds: no hole.
  if (!(turns >= 1.0 && o0 > 0.0 && passes * (turns + 4.0) + 1.0 <= kMaxBlocks && z > kUnset)) {
    refuse(r);
    return;
  }
  const int m = static_cast<int>(turns);
  const double h = t / turns;

  r.reg.unmark(RN_Z1);
  // At rapid when one is pending; else as the control moves straight (after
  // an arc, at the feed).
  motionCode(r, r.fl.LRAPID ? Motion::Rapid : Motion::Straight);
  r.reg.mark(RN_X1);
  r.reg.mark(RN_Y1);
  r.reg.set(RN_Z1, zclear);
  NCOUT(r, "  (POSITION MILL TO CENTER AT CLEARANCE)");

  if (n * c.HELSTP >= o0) {
    r.lst("%%% WARNING: NPASS X STEP > HOLE RADIUS");
    c.HELSTP = o0 / n;
    Line l;
    l.A(" RECOMPUTED STEP = ").F(c.HELSTP, 9, 4);
    r.lst(l);
  }
  for (int k = static_cast<int>(passes) - 1; k >= 0; --k) {
    const double o = o0 - k * c.HELSTP;
    motionStated(r, r.gm.GLINR);
    r.reg.set(RN_X1, x + o);
    cycleFeed(r);
    NCOUT(r, "  (FEED MILL TO RADIAL DEPTH)");
    for (int i = 1; i <= m; ++i) {
      circle(r, arc, x, y, o);
      r.reg.set(RN_Z1, zclear - i * h);
      NCOUT(r);
    }
    circle(r, arc, x, y, o);
    NCOUT(r);
    leg(r, r.rs.FEDMAX * 0.5);
    r.reg.set(RN_X1, x);
    NCOUT(r);
    leg(r, r.rs.FEDMAX);
    r.reg.set(RN_Z1, zclear);
    NCOUT(r, k == 0 ? "(RETRACT MILL FROM HOLE)" : "");
  }
}

void threadPoint(Run& r) {
  Cycle& c = r.cyc;
  const double x = r.reg.value(RN_X1), y = r.reg.value(RN_Y1), z = r.reg.value(RN_Z1);
  const double o0 = c.CYDIAM * 0.5 - r.rs.CUTDIA * 0.5;
  const double arc = c.CYHDIR > kClockwise ? r.gm.GCIRCC : r.gm.GCIRCW;
  const double bottom = z - c.ZDPTH;
  const double turns = std::trunc(c.ZDPTH / c.CYHPIT);
  const double passes = std::trunc(c.CYNPAS - 1.0) + 1.0;
  if (!(turns >= 0.0 && o0 > 0.0 && passes * (turns + 4.0) + 1.0 <= kMaxBlocks && z > kUnset)) {
    refuse(r);
    return;
  }
  const int m = static_cast<int>(turns);
  const double zclear = z + c.ZCLR;
  r.reg.unmark(RN_Z1);
  for (int k = static_cast<int>(passes) - 1; k >= 0; --k) {
    motionStated(r, r.gm.GRAPID);
    r.reg.mark(RN_X1);
    r.reg.mark(RN_Y1);
    r.reg.set(RN_Z1, zclear);
    NCOUT(r, "  (POSITION THREAD MILL TO CENTER AT CLEARANCE)");
    leg(r, r.rs.FEDMAX * 0.5);
    r.reg.set(RN_Z1, bottom);
    NCOUT(r);
    const double o = o0 - k * c.HELSTP;
    motionStated(r, r.gm.GLINR);
    r.reg.set(RN_X1, x + o);
    cycleFeed(r);
    NCOUT(r, "  (FEED THREAD MILL INT0 THREAD)");
    for (int i = 1; i <= m; ++i) {
      circle(r, arc, x, y, o);
      r.reg.set(RN_Z1, bottom + i * c.CYHPIT);
      NCOUT(r);
    }
    motionStated(r, r.gm.GRAPID);
    r.reg.set(RN_X1, x);
    NCOUT(r);
  }
  r.reg.set(RN_Z1, zclear);
  if (!feedShowsZero(r, r.rs.FEDMAX)) feedStated(r, r.rs.FEDMAX);
  NCOUT(r, "  (RETRACT THREAD MILL TO CLEAR Z)");
}

}  // namespace

void HELIX(Run& r) {
  modal(r, false);
  if (r.cyc.CYCCOD == kMillCode)
    millPoint(r);
  else
    threadPoint(r);
  // Drilling cycles that follow are expanded into moves too, until the
  // switch is turned off; the next ordinary move writes its own motion code.
  r.fl.LCYEXP = true;
  motionPreset(r, r.cyc.CYCCOD);
  r.cyc.LCYCON = true;
  modal(r, true);
}

}  // namespace zem::threeaxis
