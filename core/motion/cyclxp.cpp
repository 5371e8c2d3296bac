// Expanded canned cycles: one hole of the armed cycle as explicit rapid,
// feed, dwell and spindle blocks, for controls that cannot run the canned
// cycle themselves. Every position lies on the hole's axis; on a machine
// whose holes go along Z the axis is (0, 0, 1) and only Z changes.
//
// The blocks of one hole, by type (c the clearance of the R level above the
// top, d the depth, q the peck step, L the return level):
//   DEEP       rapid to L; per peck: feed to -k q (the last to -d), out to c
//              at rapid rate and, while depth remains, back to 0.05 above the
//              peck; the final retract to L unless L is c
//   BRKCHP     rapid to L; per peck: feed to -k q, a 0.05 back-off while
//              depth remains; the final retract to L
//   BORE...    [down to c], feed to -d, spindle stop, retract to L, spindle on
//   CSINK      [down to c], feed to -d, dwell, retract to L
//   CBORE      the same
//   REAM       [down to c], feed to -d, feed out to c, [retract to L]
//   TAP        [down to c], feed to -d, spindle reversed, feed out to c,
//              [retract to L], spindle turning as programmed again
//   others     [down to c], feed to -d, retract to L
// A canned cycle the control still holds is cancelled first; a positioning
// move without a feed to give (no rapid rate) goes at rapid.

#include <cmath>

#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/cycle.h"
#include "core/motion/cyclerules.h"
#include "core/motion/motion.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"

namespace zem {

double positionFeed(const Run& r) {
  return r.prog->cycle.positionFeed == PositionFeed::Fedmax ? r.rs.FEDMAX : r.rs.RAPRAT;
}

namespace {

// Back-off above the last peck, in output units whatever they are (the
// single-precision 0.05).
constexpr double kBackOff = 0.05000000074505806;

// The control's plain codes, not the configured G and M code table (the
// motion and dwell codes: movewords.h).
constexpr double kSpindleStop = 5.0, kSpindleClockwise = 3.0, kSpindleCounter = 4.0;
// The return code that sends the tool back to the R level (the number, not
// the configured code).
constexpr double kReturnToR = 99.0;

// Pecks one hole may take: more than a sequence number can count is no hole
// a control is asked to drill, and must not keep the run writing.
constexpr double kMaxPecks = 9999.0;

// Sets and marks a register only when the value differs from the one it
// holds: a word that does not change is not repeated.
void change(Run& r, RegName n, double v) {
  if (r.reg.value(n) != v) r.reg.set(n, v);
}

struct Hole {
  Vec3 top;
  Vec3 axis;
  bool feedDue = false;  // the feed mode changed: the next feed word goes out whatever F holds
};

// Position on the hole's axis at d from the top, each coordinate rounded to
// the linear decimals.
void position(Run& r, const Hole& h, double d) {
  constexpr RegName kAxes[3] = {RN_X1, RN_Y1, RN_Z1};
  for (int i = 0; i < 3; ++i) {
    double v = h.top[i] + d * h.axis[i];
    ROUND(r, v, r.is.MCHTOL);
    change(r, kAxes[i], v);
  }
}

// A move along G1 at the feed given: the cycle feed, or the positioning
// feed for the moves in and out of the hole. `always`: the feed word goes
// out even when the register holds it; so does the first after a change of
// feed mode (the number F holds was one of the other mode). A positioning
// feed that would be written as zero (no rapid rate set) makes the move a
// rapid.
void move(Run& r, Hole& h, double d, double feed, bool always = false) {
  position(r, h, d);
  if (feedShowsZero(r, feed)) {
    motionChanged(r, kPlainRapid);
  } else {
    motionChanged(r, kPlainLinear);
    if (h.feedDue) feedRepeated(r);
    if (always || h.feedDue)
      feedStated(r, feed);
    else
      feedChanged(r, feed);
    h.feedDue = false;
  }
  NCOUT(r);
}

void code(Run& r, RegName n, double v) {
  r.reg.set(n, v);
  NCOUT(r);
}

// The trace line before a move, when the machine traces its holes.
void say(Run& r, const ExpandRules& rules, std::string_view what) {
  if (rules.trace) r.lst(what);
}

// The pecks of DEEP (out to the R level after each) and BRKCHP (a short
// back-off). A step that cannot reach the bottom takes the whole depth in
// one peck; a peck that lands on the bottom as written is the bottom.
void pecks(Run& r, Hole& h, bool deep, const ExpandRules& rules) {
  const Cycle& c = r.cyc;
  double bottom = c.ZDPTH;
  ROUND(r, bottom, r.is.MCHTOL);
  const bool stepped = c.CYSTEP > 0.0;
  double d = 0.0;
  say(r, rules, "<<<< CYCLE DEEP (APPROACH)");
  for (;;) {
    d = stepped ? d - c.CYSTEP : 0.0 - c.ZDPTH;
    double reach = std::fabs(d);
    ROUND(r, reach, r.is.MCHTOL);
    if (reach >= bottom) d = 0.0 - c.ZDPTH;
    say(r, rules, "<<<< CYCLE DEEP (FEED)");
    move(r, h, d, c.CYFEED);
    if (deep) {
      say(r, rules, "<<<< CYCLE DEEP (RETRCT)");
      move(r, h, c.ZCLR, positionFeed(r));
    }
    if (d + c.ZDPTH <= 0.0) break;
    say(r, rules, "<<<< CYCLE DEEP (REPOSITION IN HOLE)");
    move(r, h, kBackOff + d, positionFeed(r));
  }
}

// Values a hole can be written with: finite, and a peck count a control
// can be given. False: error 41, nothing written.
bool holeValues(Run& r, const Hole& h, bool pecking) {
  const Cycle& c = r.cyc;
  bool ok = std::isfinite(c.ZDPTH) && std::isfinite(c.ZCLR) && std::isfinite(c.CYFEED) &&
            std::isfinite(r.rs.CLRPLN);
  for (int i = 0; i < 3; ++i) ok = ok && std::isfinite(h.top[i]) && std::isfinite(h.axis[i]);
  if (ok && pecking && c.CYSTEP > 0.0) ok = std::fabs(c.ZDPTH) / c.CYSTEP <= kMaxPecks;
  if (!ok) error(r, Msg::InvalidValue, r.st.ISN);
  return ok;
}

void traceLine(Run& r, std::string_view label, double v) {
  Line l;
  l.A(label).F(v, 8, 4);
  r.lst(l);
}

// The hole's values on entry.
void traceEntry(Run& r, const Hole& h, const CycleRotary* rotary, double level) {
  const Cycle& c = r.cyc;
  r.lst("  ENTER CYCLXP");
  r.lst(freeForm(" ----------------------------------------"));
  traceLine(r, " CUTTER LOCATION X-AXIS = ", h.top[0]);
  traceLine(r, " CUTTER LOCATION Y-AXIS = ", h.top[1]);
  traceLine(r, " CUTTER LOCATION Z-AXIS = ", h.top[2]);
  traceLine(r, " CUTTER LOCATION B-AXIS = ", rotary ? rotary->B : 0.0);
  traceLine(r, " CUTTER LOCATION C-AXIS = ", rotary ? rotary->C : 0.0);
  traceLine(r, " TOOL VECTOR I-COMP     = ", h.axis[0]);
  traceLine(r, " TOOL VECTOR J-COMP     = ", h.axis[1]);
  traceLine(r, " TOOL VECTOR K-COMP     = ", h.axis[2]);
  traceLine(r, " RTN    = ", c.CYRETN);
  traceLine(r, " CLEARP = ", r.rs.CLRPLN);
  traceLine(r, " ZCLR   = ", c.ZCLR);
  traceLine(r, " ZDPTH  = ", c.ZDPTH);
  traceLine(r, " ZDLTA  = ", c.CYSTEP);
  traceLine(r, " CLRD   = ", level);
}

}  // namespace

void CYCLXP(Run& r, const Vec3& hole, const Vec3& axis, CycleRotary* rotary) {
  CYCLXP(r, hole, axis, rotary, ExpandRules{});
}

void CYCLXP(Run& r, const Vec3& hole, const Vec3& axis, CycleRotary* rotary, const ExpandRules& rules) {
  const Cycle& c = r.cyc;
  Hole h{hole, axis};
  const bool deep = c.CYCTYP.starts("DEEP");
  const bool pecking = deep || c.CYCTYP == "BRKCHP";
  const bool bore = c.CYCTYP.starts("BORE");
  const bool tap = c.CYCTYP.starts("TAP");
  // A helical milling cycle is no hole to drill: written as one, the hole
  // would come out a plunge at its centre.
  if (c.CYCCOD >= kHelicalCycle) {
    error(r, Msg::InvalidValue, r.st.ISN);
    return;
  }
  if (!holeValues(r, h, pecking)) return;
  // The spindle turns as programmed (M4 counter-clockwise, else M3); a tap
  // leaves the hole turning the other way.
  const double forward = r.is.ISPDIR < 0 ? kSpindleCounter : kSpindleClockwise;
  const double reverse = r.is.ISPDIR < 0 ? kSpindleClockwise : kSpindleCounter;
  // A canned cycle still on the control would drill at every move below.
  if (cancelOnControl(r))
    r.reg.preset(RN_Z1, kUnset);

  // The return level: the R level for code 99, else the clearance plane,
  // never below the R level.
  double level = c.CYRETN == kReturnToR ? 0.0 : r.rs.CLRPLN;
  if (rules.trace) traceEntry(r, h, rotary, level);

  // Feed per minute for the feed moves.
  const double mode = r.reg.value(RN_G3);
  if (rules.perMinuteUnless94 ? mode != kPerMinute : mode >= kPerMinute) {
    feedModeInstead(r, kPerMinute);
    NCOUT(r);
    h.feedDue = mode != kPerMinute && r.reg.idx(RN_G3) > 0;
  }
  motionChanged(r, kPlainRapid);
  if (level < c.ZCLR) level = c.ZCLR;

  // Rapid above the hole, with the rotary positions.
  say(r, rules, "<<<< POSITION AT CLEARANCE DISTANCE");
  position(r, h, level);
  if (rotary != nullptr) {
    ROUND(r, rotary->B, r.is.ANGTOL);
    ROUND(r, rotary->C, r.is.ANGTOL);
    change(r, RN_B1, rotary->B);
    change(r, RN_C1, rotary->C);
  }
  NCOUT(r);
  for (int i = 0; i < 3; ++i) {
    double v = h.top[i];
    ROUND(r, v, r.is.MCHTOL);
    r.cyc.expandedTop[static_cast<std::size_t>(i)] = v;
  }

  bool retract = true;
  if (pecking) {
    pecks(r, h, deep, rules);
    // DEEP left the tool at the R level after its last peck.
    if (deep && level == c.ZCLR) retract = false;
  } else {
    if (level != c.ZCLR) {
      say(r, rules, "<<<< POSITION AT REFERENCE CLEARANCE");
      move(r, h, c.ZCLR, positionFeed(r));
    }
    say(r, rules, "<<<< FEED TO DEPTH");
    move(r, h, 0.0 - c.ZDPTH, c.CYFEED, rules.feedToDepthWritten);
    if (bore) {
      code(r, RN_M3, kSpindleStop);
    } else if (c.CYCTYP.starts("CSINK") || c.CYCTYP.starts("CBORE")) {
      // The dwell, its code in every dwell block (a P word alone is no
      // dwell); the next move must write its motion code again.
      r.reg.forgetLast(RN_G9);
      r.reg.set(RN_G9, kPlainDwell);
      motionPreset(r, kPlainDwell);
      code(r, RN_P1, c.CYDWEL);
    } else if (c.CYCTYP.starts("REAM") || tap) {
      if (tap) code(r, RN_M3, reverse);
      say(r, rules, "<<<< FEED TO REFERENCE CLEARANCE (TAP & REAM)");
      move(r, h, c.ZCLR, c.CYFEED);
      if (level == c.ZCLR) retract = false;
    }
  }
  if (retract) {
    say(r, rules, "<<<< RETRACT TO CLEARANCE PLANE");
    move(r, h, level, positionFeed(r));
  }
  if (bore || tap) code(r, RN_M3, forward);
}

}  // namespace zem
