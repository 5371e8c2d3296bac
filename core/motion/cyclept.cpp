// The points of a canned cycle: at its first point the cycle registers and
// the CYCLE macro line of the type, or a helical MILL or THREAD hole
// machined with moves of its own; the levels and centre words of a hole,
// and the cycle standing aside for moves that are no point of it.

#include <cmath>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/cycle.h"
#include "core/motion/cyclepart.h"
#include "core/motion/cyclerules.h"
#include "core/motion/motion.h"
#include "core/motion/movewords.h"
#include "core/output/control.h"
#include "core/output/output.h"

namespace zem {

namespace {

// The motion code and the centre words modal, or written in every block.
void gijModal(Run& r, bool modal) {
  motionModalAs(r, modal);
  for (RegName n : {RN_I1, RN_J1})
    if (int k = r.reg.idx(n); k > 0) r.reg.r[k].REGMOD = modal;
}

// The end of every cycle point of a machine that makes the motion code and
// the centre words modal there, whatever its configuration said.
void pointEnd(Run& r) {
  if (r.prog->cycle.modalResetGIJ) gijModal(r, true);
}

// The cycle stated again between its holes, the tool still where its
// cancel (at the return level of the hole before) or an arc between the
// holes (at the top of the hole before) left it: the control would take
// that level as the cycle's initial level, move over to the hole from there
// and, going from hole to hole at the higher of it and the next R plane,
// come down into the hole it leaves where the next one lies lower; under
// G98 it would return there. The tool goes back up to the level the cycle
// started from (or to the hole's R plane where that is higher) at rapid, in
// a block of its own, where it stands. Every level here is the Z
// register's (the head-head machine's pivot): the hole's top, the control's
// record and the initial level.
void backToStart(Run& r) {
  Cycle& c = r.cyc;
  const double left = c.leftAtZ;
  c.leftAtZ = kUnset;
  const double top = r.reg.value(RN_Z1);
  const double at = heldAt(r, RN_Z1);
  // (A machine whose cycle serves one point states it at every point.)
  if (!r.prog->cycle.pointState || !(left > kUnset) || at != left || !(top > kUnset)) return;
  double level = top + c.ZCLR;
  ROUND(r, level, r.is.MCHTOL);
  if (c.initialZ > level) level = c.initialZ;
  if (at >= level) return;
  // The hole's place waits for the cycle's block; a units code due (a
  // change of units between the holes) goes first, with this block.
  Registers::Marks place;
  for (RegName n : {RN_X1, RN_Y1, RN_A1, RN_B1, RN_C1})
    if (r.reg.marked(n)) {
      place.m |= Registers::bit(r.reg.idx(n));
      r.reg.unmark(n);
    }
  motionCode(r, Motion::Rapid);
  r.reg.set(RN_Z1, level);
  NCOUT(r);
  r.reg.addMarks(place);
  r.reg.preset(RN_Z1, top);
}

// A canned cycle at its first point: the cycle registers and the macro line
// of the type; the milling GOTO writes the block.
void cannedPoint(Run& r) {
  Cycle& c = r.cyc;
  const bool stays = r.prog->cycle.pointState;
  // A control in inverse time would read the cycle's feed as an inverse
  // time (or refuse the cycle): feed per minute goes out first, in a block
  // of its own; the cycle's block states its feed again.
  if (needs(r, Intent{Meant::Hole}).perMinute) {
    const Registers::Marks held = r.reg.takeMarks();
    feedMode(r, kPerMinute);
    r.reg.addMarks(held);
  }
  // The first canned block since a cancel: the control takes the level the
  // tool stands at as the cycle's initial level (where the blocks written
  // left it, a cancelled cycle's return level too).
  if (!cycleHeld(r)) {
    backToStart(r);
    c.initialZ = heldAt(r, RN_Z1) > kUnset ? heldAt(r, RN_Z1) : standsAt(r, RN_Z1);
  }
  holeLevels(r, r.reg.value(RN_Z1), false);
  r.reg.unmark(RN_Z1);
  r.reg.preset(RN_G9, c.CYCCOD);
  if (stays) r.reg.preset(RN_G0, c.CYRETN);
  feedPreset(r, c.CYFEED);
  if (c.CYDWEL > 0.0) r.reg.set(RN_P1, c.CYDWEL);
  int line = 1;
  if (c.CYCTYP.starts("DEEP") || c.CYCTYP.starts("BRKCHP")) {
    r.reg.preset(RN_Q1, c.CYSTEP);
    line = 2;
  } else if (c.CYCTYP.starts("TAP")) {
    r.reg.preset(RN_Q1, c.CYFEED);
    r.reg.preset(RN_L1, c.CYPTCH);
    line = 3;
  }
  macroLine(r, line);
  c.handed = stays;
  if (!stays) {
    // A cycle that serves one point leaves the tool along Z where the
    // control's cycle ends, a level no Z word of ours stated: the next move
    // writes its Z whatever the register holds.
    r.reg.forgetLast(RN_Z1);
    return;
  }
  r.fl.LCYEXP = false;
  motionPreset(r, c.CYCCOD);
  c.LCYCON = true;
  pointEnd(r);
}

// What a helical hole needs from the statement and the point; false (error
// 41, nothing written) when the hole cannot be machined: no pitch or radial
// step, a hole no larger than the cutter, no level to start from, a turn or
// pass count that does not fit.
struct Helix {
  double xc, yc, zp, rad, arc;
  double zclear;  // the clearance level over the hole
  double pitch;   // pitch used
  int turns;      // full circles
  int lastPass;   // index of the outermost radial pass (passes 0..lastPass)
  bool overRadius;  // the passes asked for reach the hole's radius
};

bool planHelix(Run& r, bool mill, Helix& h) {
  const Cycle& c = r.cyc;
  const HelixRules& rules = r.prog->cycle.helix;
  h.xc = r.reg.value(RN_X1);
  h.yc = r.reg.value(RN_Y1);
  h.zp = r.reg.value(RN_Z1);
  h.rad = c.CYDIAM * 0.5 - r.rs.CUTDIA * 0.5;
  h.arc = c.CYHDIR > kClockwise ? r.gm.GCIRCW : r.gm.GCIRCC;
  // A thread cut upwards turns the other way round: the same hand.
  if (!mill && rules.thread == ThreadPath::Up) h.arc = c.CYHDIR > kClockwise ? r.gm.GCIRCC : r.gm.GCIRCW;
  h.zclear = h.zp + c.ZCLR;
  h.overRadius = false;
  bool ok = c.CYHPIT > 0.0 && h.rad > 0.0 && c.CYZTOP > kUnset && h.zp > kUnset && h.xc > kUnset;
  double blocks = 0.0;
  if (ok && mill) {
    // From the clearance height over the hole, where the tool stands when
    // the helix begins, down to the depth.
    const double descent = rules.descentFromLevel ? (h.zclear - h.zp) + c.ZDPTH : c.ZCLR + c.ZDPTH;
    const double n = std::trunc(descent / c.CYHPIT) + 1.0;
    double np = c.CYNPAS;
    ok = c.HELSTP > 0.0 && np >= 1.0 && n >= 1.0 && n <= kMaxHelixBlocks;
    if (ok && np * c.HELSTP >= h.rad) {
      h.overRadius = true;
      if (rules.passFit == PassFit::FewerPasses) np = std::trunc(h.rad / c.HELSTP) + 1.0;
    }
    const double m = std::trunc(np - 1.0);
    blocks = (m + 1.0) * (n + 4.0) + 1.0;
    ok = ok && blocks <= kMaxHelixBlocks;
    if (ok) {
      h.turns = static_cast<int>(n);
      h.pitch = descent / n;
      h.lastPass = static_cast<int>(m);
    }
  } else if (ok) {
    double n = 0.0;
    ok = threadFits(r, n);
    if (ok) {
      h.turns = static_cast<int>(n);
      h.pitch = c.CYHPIT;
      // No pass at all where fewer than one is asked for.
      h.lastPass = static_cast<int>(std::fmax(std::trunc(c.CYNPAS - 1.0), -1.0));
    }
  }
  if (!ok) error(r, Msg::InvalidValue, r.st.ISN);
  return ok;
}

// The motion code of a block of the hole: stated in every block where the
// machine writes the code of every block of a helical hole, else where the
// control does not hold it.
void holeCode(Run& r, Motion m) {
  if (r.prog->cycle.modalResetGIJ)
    motionStated(r, m == Motion::Rapid ? r.gm.GRAPID : r.gm.GLINR);
  else
    motionCode(r, m);
}

// Above the hole centre at the clearance level, as a move of kind `m`.
void moveAbove(Run& r, double zclear, Motion m, std::string_view text) {
  r.reg.unmark(RN_Z1);
  motionCode(r, m);
  r.reg.mark(RN_X1);
  r.reg.mark(RN_Y1);
  r.reg.set(RN_Z1, zclear);
  NCOUT(r, text);
}

// A move out of the cut along one axis at `feed`; at rapid when the feed
// would be written as zero (no rapid rate set).
void leg(Run& r, RegName axis, double v, double feed, std::string_view text = {}) {
  if (feedShowsZero(r, feed)) {
    motionCode(r, Motion::Rapid);
  } else {
    motionCode(r, Motion::Feed);
    feedStated(r, feed);
  }
  r.reg.set(axis, v);
  NCOUT(r, text);
}

// Back to the centre at half the positioning feed, then out of the hole.
void leaveHole(Run& r, double xc, double zclear, std::string_view text) {
  const double feed = positionFeed(r);
  leg(r, RN_X1, xc, feed * 0.5);
  leg(r, RN_Z1, zclear, feed, text);
}

// Feed out to the start of a pass at radius `radius` from the centre.
void toPass(Run& r, double xc, double radius, std::string_view text) {
  holeCode(r, Motion::Feed);
  r.reg.set(RN_X1, xc + radius);
  // Marked always: the modal rule leaves it out when the control has it
  // already; the value the register holds may never have been written.
  feedStated(r, r.cyc.CYFEED);
  NCOUT(r, text);
}

// A full circle of the pass at `radius` about the hole's centre, ending at
// the level Z holds (or, not set, where it began).
void holeTurn(Run& r, const Helix& h, double radius) {
  motionStated(r, h.arc);
  holeCircle(r, h.xc, h.yc, radius);
  NCOUT(r);
}

// The turns of a pass, turn i (1..turns) ending at level(i).
template <class Level>
void turns(Run& r, const Helix& h, double radius, Level level) {
  for (int i = 1; i <= h.turns; ++i) {
    r.reg.set(RN_Z1, level(i));
    holeTurn(r, h, radius);
  }
}

void helicalDone(Run& r) {
  r.fl.LCYEXP = true;
  motionPreset(r, r.cyc.CYCCOD);
  r.cyc.LCYCON = true;
}

// The hole cannot be machined: the tool stays at its level and the point
// is reached in X and Y, or nothing is written and the point counts as the
// cycle's hole.
void helixRefused(Run& r) {
  if (r.prog->cycle.helix.refusal == HelixRefusal::ReachPoint) {
    r.reg.withdraw(RN_Z1);
    return;
  }
  for (RegName n : {RN_X1, RN_Y1, RN_Z1}) r.reg.withdraw(n);
  helicalDone(r);
}

// Passes times the step reach the hole's radius: the passes that fit, or
// the step that fits them (kept for the cycle's next holes).
void passesOverRadius(Run& r, const Helix& h) {
  Cycle& c = r.cyc;
  Line l;
  if (r.prog->cycle.helix.passFit == PassFit::FewerPasses) {
    warn(r, Msg::StartOffCircle, r.st.ISN);
    l.A(" HELSTP = ").F(c.HELSTP, 12, 4);
  } else {
    r.lst("%%% WARNING: NPASS X STEP > HOLE RADIUS");
    c.HELSTP = h.rad / c.CYNPAS;
    l.A(" RECOMPUTED STEP = ").F(c.HELSTP, 9, 4);
  }
  r.lst(l);
}

// Helical hole milling: passes from the innermost radius out, each a helix
// from the clearance height down to the depth, a flat circle at the bottom,
// back to the centre and out.
void millPoint(Run& r) {
  const Cycle& c = r.cyc;
  const HelixRules& rules = r.prog->cycle.helix;
  Helix h{};
  if (!planHelix(r, true, h)) {
    helixRefused(r);
    return;
  }
  moveAbove(r, h.zclear, rules.approachAsProgrammed && !r.fl.LRAPID ? Motion::Straight : Motion::Rapid,
            rules.millAbove);
  if (h.overRadius) passesOverRadius(r, h);
  for (int k = h.lastPass; k >= 0; --k) {
    const double radius = h.rad - k * c.HELSTP;
    toPass(r, h.xc, radius, rules.millOut);
    turns(r, h, radius, [&](int i) { return h.zclear - i * h.pitch; });
    holeTurn(r, h, radius);
    leaveHole(r, h.xc, h.zclear, k == 0 ? rules.millRetract : std::string_view{});
  }
  helicalDone(r);
}

// Down the thread: at rapid to the top turn, out to the radius, full circles
// one pitch apart down to the bottom, back and out; the Z of the hole's top
// goes out with the GOTO's own block.
void threadDown(Run& r, const Helix& h) {
  const Cycle& c = r.cyc;
  const HelixRules& rules = r.prog->cycle.helix;
  const double bottom = h.zp - c.ZDPTH;
  moveAbove(r, h.zclear, Motion::Rapid, rules.threadAbove);
  motionStated(r, r.gm.GRAPID);
  r.reg.set(RN_Z1, bottom + h.turns * h.pitch);
  NCOUT(r);
  toPass(r, h.xc, h.rad, rules.threadOut);
  turns(r, h, h.rad, [&](int i) { return bottom + (h.turns - i) * h.pitch; });
  leaveHole(r, h.xc, h.zclear, rules.threadRetract);
  r.reg.set(RN_Z1, c.CYZTOP);
}

// Up the thread, pass by pass from the innermost: from the clearance level
// down the centre to the bottom, out to the radius, full circles one pitch
// apart upwards, back to the centre at rapid; out of the hole after the
// last pass.
void threadUp(Run& r, const Helix& h) {
  const Cycle& c = r.cyc;
  const HelixRules& rules = r.prog->cycle.helix;
  const double bottom = h.zp - c.ZDPTH;
  const double feed = positionFeed(r);
  for (int k = h.lastPass; k >= 0; --k) {
    holeCode(r, Motion::Rapid);
    r.reg.mark(RN_X1);
    r.reg.mark(RN_Y1);
    r.reg.set(RN_Z1, h.zclear);
    NCOUT(r, rules.threadAbove);
    leg(r, RN_Z1, bottom, feed * 0.5);
    const double radius = h.rad - k * c.HELSTP;
    toPass(r, h.xc, radius, rules.threadOut);
    turns(r, h, radius, [&](int i) { return bottom + i * h.pitch; });
    holeCode(r, Motion::Rapid);
    r.reg.set(RN_X1, h.xc);
    NCOUT(r);
  }
  r.reg.set(RN_Z1, h.zclear);
  if (!feedShowsZero(r, feed)) feedStated(r, feed);
  NCOUT(r, rules.threadRetract);
}

void threadPoint(Run& r) {
  Helix h{};
  if (!planHelix(r, false, h)) {
    helixRefused(r);
    return;
  }
  if (r.prog->cycle.helix.thread == ThreadPath::Up)
    threadUp(r, h);
  else
    threadDown(r, h);
  helicalDone(r);
}

// A helical hole: on a machine that makes the motion code and the centre
// words modal at the end of every cycle point, they go out in every block of
// the hole.
void helicalPoint(Run& r, void (*point)(Run&)) {
  if (r.prog->cycle.modalResetGIJ) gijModal(r, false);
  point(r);
  pointEnd(r);
}

}  // namespace

void cycleFirstPoint(Run& r) {
  const double code = r.cyc.CYCCOD;
  if (code >= kHelicalCycle) cancelOnControl(r);
  if (code < kHelicalCycle) {
    cannedPoint(r);
  } else if (code == kMillCode) {
    helicalPoint(r, millPoint);
  } else if (code == kThreadCode) {
    helicalPoint(r, threadPoint);
  } else {
    motionPreset(r, code);
    r.cyc.LCYCON = true;
  }
}

void holeLevels(Run& r, double top, bool mark) {
  Cycle& c = r.cyc;
  const double depth = std::fabs(c.ZDPTH);
  double bottom = top - depth;
  double rplane = top + c.ZCLR;
  // G98 brings the tool back to the initial level, unless the R plane is
  // higher (an initial level not known counts as lower).
  c.returnZ = c.CYRETN == r.gm.GRTINI && c.initialZ > rplane ? c.initialZ : rplane;
  double z2 = bottom, r1 = rplane;
  if (r.fl.LCYDIN) {
    z2 = 0.0 - depth;
    r1 = c.ZCLR;
  } else if (r.fl.LINCR) {
    // The two heights as the words write them, so that the control's sum
    // of the distances lands on them.
    ROUND(r, bottom, r.is.MCHTOL);
    ROUND(r, rplane, r.is.MCHTOL);
    z2 = bottom - rplane;
    r1 = rplane - c.initialZ;
  }
  c.levelsIncr = r.fl.LINCR;
  if (mark) {
    r.reg.set(RN_Z2, z2);
    r.reg.set(RN_R1, r1);
  } else {
    r.reg.preset(RN_Z2, z2);
    r.reg.preset(RN_R1, r1);
  }
}

void holeCircle(Run& r, double xc, double yc, double radius) {
  r.reg.set(RN_I1, r.fl.LCINCR ? 0.0 - radius : xc);
  r.reg.set(RN_J1, r.fl.LCINCR ? 0.0 : yc);
}

void xyPlane(Run& r) {
  const double plane = r.reg.value(RN_G2);
  if (plane > kUnset && plane != r.gm.GPLNXY) r.reg.set(RN_G2, r.gm.GPLNXY);
}

bool cancelOnControl(Run& r) {
  if (!cycleHeld(r)) return false;
  // The block goes out alone: what the point has marked waits for its own.
  // (The block writer leaves the tool at the cycle's return level.)
  const Registers::Marks held = r.reg.takeMarks();
  cancelBlock(r);
  r.reg.addMarks(held);
  r.cyc.leftAtZ = heldAt(r, RN_Z1);
  // The next Z goes out whatever it is.
  r.reg.forgetLast(RN_Z1);
  return true;
}

void cycleResume(Run& r) {
  Cycle& c = r.cyc;
  if (!c.handed || cycleHeld(r)) return;
  c.handed = false;
  if (c.LCYCON && c.CYCCOD < kHelicalCycle) c.LCYCMV = true;
}

CycleAside cycleAside(Run& r) {
  Cycle& c = r.cyc;
  CycleAside a{c.LCYCMV, c.LCYCON, false};
  if (!r.prog->cycle.pointState) return a;
  c.LCYCMV = false;
  c.LCYCON = false;
  if (cycleHeld(r)) {
    const double top = r.reg.value(RN_Z1);
    a.cancelled = cancelOnControl(r);
    // From the R plane (or the initial level) down to the top of the last
    // hole, into the hole just drilled.
    // (A restart due brings the tool to the arc's start itself.)
    if (a.cancelled && top > kUnset && !r.fl.LRESTR) leg(r, RN_Z1, top, r.rs.FEED);
  } else if (a.active && !a.armed && r.fl.LCYEXP && c.CYCCOD < kHelicalCycle && c.expandedTop[2] > kUnset &&
             !r.fl.LRESTR) {
    // An expanded hole of this cycle left the tool above it, on its axis:
    // back down to its top the same way.
    if (r.reg.value(RN_X1) != c.expandedTop[0]) r.reg.set(RN_X1, c.expandedTop[0]);
    if (r.reg.value(RN_Y1) != c.expandedTop[1]) r.reg.set(RN_Y1, c.expandedTop[1]);
    leg(r, RN_Z1, c.expandedTop[2], r.rs.FEED);
  }
  return a;
}

void cycleBack(Run& r, const CycleAside& aside) {
  if (!r.prog->cycle.pointState) return;
  Cycle& c = r.cyc;
  c.LCYCON = aside.active;
  c.LCYCMV = aside.armed || (aside.active && aside.cancelled);
  // An arc cut while the active cycle stood aside (whatever ended it on the
  // control: this arc, an arc before it, a retract, a tool change) left the
  // tool where the next hole states the cycle whole.
  if (aside.active && !cycleHeld(r)) c.leftAtZ = heldAt(r, RN_Z1);
}

}  // namespace zem
