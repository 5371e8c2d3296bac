// The shared block writing of the machines' motion: what is left after the
// restart sequence, the cycle blocks, the order of a rapid's blocks and the
// start of cutter compensation. Nothing here allocates; blocks go through
// the register table and NCOUT.

#include "core/motion/moveout.h"

#include <cmath>

#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/cycle.h"
#include "core/motion/movewords.h"
#include "core/output/control.h"
#include "core/output/output.h"

namespace zem {

namespace {

// The rapid code, unless the motion register holds it already.
void rapidCode(Run& r) { motionCode(r, Motion::Rapid); }

// The rapid code of the first block of a split rapid.
void firstRapidCode(Run& r, const RapidRules& rules) {
  if (rules.firstCodeAgainstZero) {
    rapidUnlessPlain(r);
  } else {
    rapidCode(r);
  }
}

// The block of the axes other than Z.
void otherAxes(Run& r, const MoveOut& m, const RapidRules& rules) {
  setMoving(r, m, m.axes & ~kAxisZ);
  if (rules.bothXY) {
    r.reg.set(RN_X1, m.X);
    r.reg.set(RN_Y1, m.Y);
  }
}

}  // namespace

bool MoveOut::changes(unsigned which) const {
  return ((which & kAxisX) && chgX) || ((which & kAxisY) && chgY) || ((which & kAxisZ) && chgZ) ||
         ((which & kAxisB) && chgB) || ((which & kAxisC) && chgC);
}

bool axisMoves(const Run& r, RegName n, double v) {
  if (r.reg.idx(n) <= 0) return v != kUnset;
  return v != r.reg.value(n) || r.reg.stale(n);
}

void setMoving(Run& r, const MoveOut& m, unsigned which) {
  which &= m.axes;
  if ((which & kAxisX) && m.chgX) r.reg.set(RN_X1, m.X);
  if ((which & kAxisY) && m.chgY) r.reg.set(RN_Y1, m.Y);
  if ((which & kAxisZ) && m.chgZ) r.reg.set(RN_Z1, m.Z);
  if ((which & kAxisB) && m.chgB) r.reg.set(RN_B1, m.B);
  if ((which & kAxisC) && m.chgC) r.reg.set(RN_C1, m.C);
}

bool restartsFromStanding(const Run& r, bool cuts) {
  return cuts && r.op.restartAfterRetract && r.reg.value(RN_Z1) > kUnset;
}

double restartHeight(const Run& r, const MoveOut& m, bool cuts) {
  return restartsFromStanding(r, cuts) ? r.reg.value(RN_Z1) : m.Z;
}

void restartRecheck(Run& r, MoveOut& m) {
  restartMade(r);
  r.fl.LFDOUT = true;
  feedRepeated(r);
  m.moves = false;
  auto again = [&](unsigned axis, bool& chg, RegName n, double v) {
    if ((m.axes & axis) && v != r.reg.last(n)) {
      chg = true;
      m.moves = true;
    }
  };
  again(kAxisX, m.chgX, RN_X1, m.X);
  again(kAxisY, m.chgY, RN_Y1, m.Y);
  again(kAxisZ, m.chgZ, RN_Z1, m.Z);
  again(kAxisB, m.chgB, RN_B1, m.B);
  again(kAxisC, m.chgC, RN_C1, m.C);
}

void cycleFirstPoint(Run& r, const MoveOut& m) {
  xyPlane(r);
  setMoving(r, m, m.axes);
  PPCYCL(r, 2);
  // A helical cycle leaves nothing on the control to repeat: every further
  // point of it is milled as the first.
  if (r.cyc.CYCCOD < kHelicalCycle) r.cyc.LCYCMV = false;
  NCOUT(r);
}

void cycleRepeat(Run& r, const MoveOut& m) {
  setMoving(r, m, kAxisX | kAxisY);
  // A hole at another top, or after a change between absolute and
  // incremental mode (the control would read the words it holds in the
  // other sense), states its bottom and R level again.
  if (m.chgZ || r.fl.LINCR != r.cyc.levelsIncr) {
    holeLevels(r, m.Z, true);
    r.reg.preset(RN_Z1, m.Z);
  }
  setMoving(r, m, kAxisB | kAxisC);
  NCOUT(r);
}

void startCompensation(Run& r, bool xyMoves, const CompensationRules& rules) {
  if (!r.fl.LCUTCM) return;
  if (!xyMoves && rules.warnWithoutXY) {
    // Written even though unchanged: the control starts the compensation
    // on a move in the plane.
    warn(r, Msg::CutcomWithoutXYMove, r.st.ISN);
    for (RegName n : {RN_X1, RN_Y1}) {
      r.reg.mark(n);
      r.reg.forgetLast(n);
    }
  }
  r.reg.set(RN_G7, r.rs.CUTRAD);
  if (r.rs.CUTRAD != r.gm.GCCOFF && rules.plane != nullptr) {
    const Needs n = needs(r, Intent{Meant::Contour, r.gm.*rules.plane});
    if (n.plane > kUnset) setCode(r, RN_G2, n.plane);
  }
  if (r.rs.CUTRAD != r.gm.GCCOFF)
    r.reg.mark(RN_D1);
  else if (rules.zeroOffsetOnCancel)
    r.reg.set(RN_D1, 0.0);
  r.fl.LCUTCM = false;
}

void rapidBlocks(Run& r, const MoveOut& m, const RapidRules& rules) {
  const bool xy = m.chgX || m.chgY;
  const bool others = m.changes(m.axes & ~kAxisZ);
  if (m.chgZ && m.zUp) {
    // The tool leaves first.
    firstRapidCode(r, rules);
    setMoving(r, m, kAxisZ);
    NCOUT(r);
    if (others) {
      rapidCode(r);
      otherAxes(r, m, rules);
      if (xy) startCompensation(r, xy, rules.compensation);
      NCOUT(r);
    }
  } else if (m.chgZ) {
    // The tool plunges last.
    if (others) {
      firstRapidCode(r, rules);
      otherAxes(r, m, rules);
      if (xy) startCompensation(r, xy, rules.compensation);
      NCOUT(r);
    }
    rapidCode(r);
    setMoving(r, m, kAxisZ);
    NCOUT(r);
  } else if (others) {
    rapidCode(r);
    otherAxes(r, m, rules);
    startCompensation(r, xy, rules.compensation);
    NCOUT(r);
  }
}

void pointReached(Run& r, const Vec3& p, const Vec3& a) {
  for (std::size_t k = 0; k < 3; ++k) {
    r.geo.CLAST[k] = p[k];
    r.geo.CLAST[k + 3] = a[k];
  }
  r.geo.FROMPT[0] = r.reg.value(RN_X1);
  r.geo.FROMPT[1] = r.reg.value(RN_Y1);
  r.geo.FROMPT[2] = r.reg.value(RN_Z1);
}

}  // namespace zem
