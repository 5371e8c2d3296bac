// The milling GOTO of a vertical machining centre whose tool turns: a C head
// turning about the vertical axis carries a B head that tilts the spindle.
//
// The part does not turn, so the point is not rotated: the tool axis gives B
// and C directly (B = acos K, C = atan2(J, I), or the mirror solution -B,
// C +- 180), the one whose C lies nearer the head's present C winning. C is
// wound on continuously; a feed move that would wind it past its travel
// retracts the tool out of the clearance box along the tool axis, turns C a
// whole turn back and comes down again before the cut goes on. The linear
// axes address the pivot of the head, not the tool tip: the point is shifted
// along the tool axis by the pivot length and the tool length. A move that
// turns the tool is cut into steps under LINTOL, so the pivot point's
// straight path keeps the tip within the tolerance. A right-angle head turns
// the cutter axis into the spindle axis first (adrive.cpp).
//
// Forward kinematics of what is written, for a check: the spindle axis of
// B, C is (sin B cos C, sin B sin C, cos B), and the tool tip is (X, Y,
// Z + Z shift) - compensation * axis + ORIGIN - TRANS.
//
// Nothing here allocates: blocks go through the register table and NCOUT,
// listing lines through fixed Line buffers.

#include <cmath>
#include <string_view>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/moveout.h"
#include "core/motion/movewords.h"
#include "core/motion/vecmat.h"
#include "core/motion/xform.h"
#include "core/output/output.h"
#include "core/output/restar.h"
#include "machines/headhead/headhead.h"
#include "machines/headhead/state.h"

namespace zem::headhead {

namespace {

// The machine's arithmetic held its small tolerances in single precision.
constexpr double kNoTilt = static_cast<double>(1.0E-4f);     // a pivot path within this of the tip path is straight
constexpr double kBSide = static_cast<double>(0.0005f);      // a B this far from 0 has a side (radians)
constexpr double kAtHeight = static_cast<double>(0.00005f);  // a Z this close to the clearance height is there

// Most steps one move is cut into under LINTOL.
constexpr double kMaxSteps = 10000.0;

double rounded(const Run& r, double v, int n) {
  ROUND(r, v, n);
  return v;
}

void lineF(Run& r, std::string_view label, double v, int w, int d) {
  Line l;
  l.A(label).F(v, w, d);
  r.lst(l);
}
void lineI(Run& r, std::string_view label, int v, int w) {
  Line l;
  l.A(label).I(v, w);
  r.lst(l);
}
void line3(Run& r, std::string_view label, const Vec3& v, int w, int d) {
  Line l;
  l.A(label).F(v[0], w, d).F(v[1], w, d).F(v[2], w, d);
  r.lst(l);
}

// ---------------------------------------------------------------- the move's frame

// The axis of the move as a unit vector. An axis of no length (no tool axis
// was ever given, or the statement gave 0, 0, 0) is the spindle's own.
Vec3 unitAxis(const Vec3& a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  if (!(n > 0.0) || !std::isfinite(n)) return {0.0, 0.0, 1.0};
  return {a[0] / n, a[1] / n, a[2] / n};
}

// Length from the tool tip to the point the linear axes address, along the
// tool axis: the pivot length while its compensation is on, and the tool
// length under SET/TLCOMP,ON.
double compensation(Run& r) {
  return (head(r).pivotComp ? r.geo.PIVLEN : 0.0) + (r.fl.LTLCMP ? r.rs.TLLEN : 0.0);
}

// Machine position of tip p with the tool along a, unrounded.
Vec3 machine(Run& r, const Vec3& p, const Vec3& a) {
  const Geom& g = r.geo;
  const double c = compensation(r);
  return {p[0] - g.ORIGIN[0] + g.TRANS[0] + c * a[0], p[1] - g.ORIGIN[1] + g.TRANS[1] + c * a[1],
          p[2] - g.ORIGIN[2] + g.TRANS[2] + c * a[2] - head(r).zShift};
}

// C brought within its travel by whole turns where one of them lands there
// (a C the heads may take by either way round); else as it is.
double withinTravel(const Run& r, double c) {
  for (double t : {c, c - 360.0, c + 360.0})
    if (!(t > r.rot.CMAX || t < r.rot.CMIN)) return t;
  return c;
}

// The clearance height, as a Z of the part: the top of the clearance box.
double clearanceHeight(const Run& r) { return r.rs.CLRXY2; }

// The machine's rapid: RAPID pending.
bool rapid(const Run& r) { return r.fl.LRAPID; }

// ---------------------------------------------------------------- one point

// What the rotary solution of one point found.
struct Angles {
  double B = 0;        // degrees
  double C = 0;        // degrees, the position written
  bool solved = false; // the point solved B and C (a move without a tool axis keeps them)
  bool fixed = false;  // the right-angle head fixed them itself
  bool wind = false;   // ... C as the direct angle of its cutter, still to be wound from where C stands
};

// The distance between two C angles the short way round (radians, rounded
// to 5 decimals).
double cDistance(const Run& r, double from, double to) {
  double d = std::fabs(from - to);
  if (d > kPiSingle) d = kTwoPiSingle - d;
  return rounded(r, d, 5);
}

// Beyond the C travel: above its maximum or below its minimum.
bool cBeyond(const Run& r, double c) { return c > r.rot.CMAX || c < r.rot.CMIN; }

// A C position the travel does not hold: the run fails.
void cTravelError(Run& r, double c) { error(r, c > r.rot.CMAX ? Msg::COverTravel : Msg::CUnderTravel, r.st.ISN); }

void noteLine(Run& r, std::string_view nc, std::string_view all) {
  r.f.nc.line(nc);
  r.all3(all);
}

// C wound past its travel in a feed move: the tool leaves the clearance box
// along its axis (straight up, `up`, for a right-angle head, whose spindle
// does not lead away from the part), C turns a whole turn back, the tool
// comes down where it was; then the cut goes on. Returns the C the move
// itself writes.
double unwind(Run& r, double chosenB, double chosenC, bool up) {
  HeadState& h = head(r);
  warn(r, Msg::COverTravel, r.st.ISN);
  lineF(r, "--- MAXIMUM C-AXIS = ", r.rot.CMAX, 12, 3);
  lineF(r, "--- TOTAL C-AXIS   = ", h.CTOTAL, 12, 3);

  // The tool stands at the last point written, along the last axis, both
  // where the cutter path put them.
  Vec3 p0{r.geo.CLAST[0], r.geo.CLAST[1], r.geo.CLAST[2]}, a0{r.geo.CLAST[3], r.geo.CLAST[4], r.geo.CLAST[5]};
  cutterPath(r, p0, a0);
  Vec3 e{};
  if (!(up ? XITPNT(r, e, {0.0, 0.0, 1.0}) : XITPNT(r, e))) {
    // No way out of the box along the tool: C cannot be unwound safely.
    // The move is written as wound, past the travel, and the run fails.
    cTravelError(r, h.CTOTAL);
    return h.CTOTAL;
  }
  const int dec = r.is.MCHTOL;
  auto toMachine = [&](const Vec3& tip) {
    Vec3 m = machine(r, tip, a0);
    for (double& v : m) v = rounded(r, v, dec);
    return m;
  };
  const double top = clearanceHeight(r);

  noteLine(r, "(RETRACTING TOOL)", "      ***  RETRACTING TOOL");
  const Vec3 back{r.reg.value(RN_X1), r.reg.value(RN_Y1), r.reg.value(RN_Z1)};
  const Vec3 exit = toMachine(e);
  motionStated(r, r.gm.GLINR);
  feedModeWith(r, kPerMinute);
  r.reg.set(RN_X1, exit[0]);
  r.reg.set(RN_Y1, exit[1]);
  r.reg.set(RN_Z1, exit[2]);
  feedStated(r, r.rs.RAPRAT);
  NCOUT(r);
  const bool lift = e[2] + kAtHeight < top;
  if (lift) {
    r.reg.set(RN_Z1, toMachine({e[0], e[1], top})[2]);
    NCOUT(r);
  }

  noteLine(r, "(UNWINDING C-AXIS)", "      ***  UNWINDING C-AXIS");
  lineF(r, "TEMPB = ", chosenB * kDegPerRadOfPiSingle, 12, 3);
  lineF(r, "TEMPC = ", chosenC * kDegPerRadOfPiSingle, 12, 3);
  double c = standing(r, RN_C1);
  c = c > 0.0 ? c - 360.0 : c + 360.0;
  h.CTOTAL = c;
  h.CURCA = c / kDegPerRadOfPiSingle;
  lineF(r, "VARNIC(B1) = ", standing(r, RN_B1), 12, 3);
  lineF(r, "VARNIC(C1) = ", c, 12, 3);
  // The heads alone turn: at their own largest speed, degrees a minute.
  motionStated(r, r.gm.GLINR);
  r.reg.mark(RN_B1);
  r.reg.set(RN_C1, c);
  feedStated(r, r.rot.MAXDPM);
  NCOUT(r);
  if (lift) {
    r.reg.set(RN_Z1, exit[2]);
    feedStated(r, r.rs.RAPRAT);
    NCOUT(r);
  }

  noteLine(r, "(REPOSITION TOOL)", "      ***  REPOSITION TOOL");
  motionStated(r, r.gm.GLINR);
  r.reg.set(RN_X1, back[0]);
  r.reg.set(RN_Y1, back[1]);
  r.reg.set(RN_Z1, back[2]);
  // (A feed that shows no number: the way back at the rapid rate; the move
  // itself is refused for its feed.)
  feedStated(r, feedShowsZero(r, r.rs.FEED) ? r.rs.RAPRAT : r.rs.FEED);
  NCOUT(r);

  // The move goes on from where C now stands; the solution it took stays
  // the head's current C.
  double a = chosenC;
  int ierr = 0;
  WINDUP(r, a, h.CTOTAL, ierr);
  h.CURCA = chosenC;
  if (cBeyond(r, a)) cTravelError(r, a);
  return a;
}

// C wound from where the head stands to the chosen angle (radians, within
// half a turn); past the travel, a rapid takes the direct angle `direct`
// (degrees) and a feed move unwinds (retracting straight up when `up`).
double windC(Run& r, double chosenB, double chosenC, double direct, bool up) {
  HeadState& h = head(r);
  double c = chosenC;
  int ierr = 0;
  WINDUP(r, c, h.CTOTAL, ierr);
  if (r.is.DBGLVL > 0) lineF(r, " TOTAL C-AXIS  = ", h.CTOTAL, 10, 3);
  if (!cBeyond(r, h.CTOTAL)) return c;
  if (!rapid(r)) {
    // A whole turn back must bring the head within its travel, where it
    // stands and at the point; when it cannot (a travel narrower than the
    // turn), no unwind helps: the move goes as wound and the run fails.
    double back = standing(r, RN_C1);
    back = back > 0.0 ? back - 360.0 : back + 360.0;
    double after = chosenC, total = back;
    WINDUP(r, after, total, ierr);
    if (!cBeyond(r, back) && !cBeyond(r, after)) return unwind(r, chosenB, chosenC, up);
    cTravelError(r, h.CTOTAL);
    return c;
  }
  c = withinTravel(r, direct);
  h.CTOTAL = c;
  if (cBeyond(r, c)) cTravelError(r, c);
  return c;
}

// C of a right-angle head whose cutter direction sets it: `direct`
// (degrees) is the angle the head's geometry gives, [0, 360) for an X head,
// (-180, 180] for a Y head. A head placed afresh (the restart move) goes
// there, or a whole turn off where its travel needs; otherwise C winds on
// from where it stands like any solved C, within its travel.
double cutterC(Run& r, double b, double direct) {
  HeadState& h = head(r);
  if (r.fl.LRESTR) {
    h.CTOTAL = withinTravel(r, direct);
    return h.CTOTAL;
  }
  double c = direct / kDegPerRadOfPiSingle;
  if (c > kPiSingle) c -= kTwoPiSingle;
  return windC(r, b, c, direct, true);
}

// B of a spindle turned straight down: half a turn either way, first the
// side the head's B stands on (or the side MODE/BAXIS prefers at a rapid);
// the one within the B travel, else the first (its travel error follows).
double overturned(Run& r) {
  const HeadState& h = head(r);
  double first = standing(r, RN_B1) < 0.0 ? -kPiSingle : kPiSingle;
  if (rapid(r) && h.BMODE != 0) first = h.BMODE > 0 ? kPiSingle : -kPiSingle;
  for (double b : {first, -first}) {
    const double deg = rounded(r, b * kDegPerRadOfPiSingle, r.is.ANGTOL);
    if (!(deg < r.rot.BMIN || deg > r.rot.BMAX)) return b;
  }
  return first;
}

// The rotary solution of the tool axis a (step 3 and 4).
Angles solve(Run& r, const Vec3& p, const Vec3& a, int xsolv, bool rightAngle) {
  HeadState& h = head(r);
  const bool dbg = r.is.DBGLVL > 0;
  Angles s;
  s.solved = true;
  if (dbg) lineF(r, " CURRENT C-AXIS     = ", h.CURCA * kDegPerRadOfPiSingle, 10, 4);
  const double I = a[0], J = a[1], K = a[2];

  if (I == 0.0 && J == 0.0) {
    h.HEADC = h.CURCA;
    if (rightAngle) {
      // An X head's cutter lies horizontal, the spindle stands upright: C
      // points the cutter.
      h.HEADB = 0.0;
      s.B = 0.0;
      s.C = cutterC(r, 0.0, h.CURCA * kDegPerRadOfPiSingle);
      return s;
    }
    // The spindle vertical: C plays no part and stays where the head
    // stands (a rapid brings it home under MODE/CAXIS,UNWIND). Upright, B
    // is 0; pointing straight down, the head turns the spindle over.
    if (rapid(r) && h.CUNWND) h.HEADC = h.CURCA = h.CTOTAL = 0.0;
    h.HEADB = K < 0.0 ? overturned(r) : 0.0;
    s.B = h.HEADB * kDegPerRadOfPiSingle;
    s.C = h.CTOTAL;
    return s;
  }

  const double c1 = std::atan2(J, I);
  h.HEADC = c1;
  h.HEADB = std::acos(K > 1.0 ? 1.0 : K < -1.0 ? -1.0 : K);
  const double c2 = c1 >= 0.0 ? c1 - kPiSingle : c1 + kPiSingle;
  if (dbg) {
    lineI(r, "            BMODE   = ", h.BMODE, 3);
    lineF(r, " COMPUTED ANGLE C   = ", c1 * kDegPerRadOfPiSingle, 10, 4);
    lineF(r, " COMPUTED ANGLE B   = ", h.HEADB * kDegPerRadOfPiSingle, 10, 4);
    lineF(r, " ANGLE C SUPPLEMENT = ", c2 * kDegPerRadOfPiSingle, 10, 4);
  }

  // Above the clearance height a rapid may bring C home.
  if (h.CUNWND && rapid(r) && p[2] - r.geo.ORIGIN[2] + r.geo.TRANS[2] >= clearanceHeight(r)) {
    h.CTOTAL = 0.0;
    h.CURCA = 0.0;
    r.lst(" ***** RE-SETTING CAXIS *****");
  }

  const double d1 = cDistance(r, h.CURCA, c1);
  const double d2 = cDistance(r, h.CURCA, c2);
  if (dbg) {
    lineF(r, " DISTANCE FROM CX1 = ", d1 * kDegPerRadOfPiSingle, 10, 4);
    lineF(r, " DISTANCE FROM CX2 = ", d2 * kDegPerRadOfPiSingle, 10, 4);
  }
  int sol = d2 < d1 ? 2 : 1;
  if (dbg) lineI(r, " SELECTED SOLUTION = ", sol, 3);

  if (rightAngle && r.tl.SETOOL[1] != 0.0) {
    // The right-angle head says which side the spindle takes.
    if (xsolv == 1 || xsolv == 2) sol = xsolv;
  } else if (rapid(r) && h.BMODE != 0) {
    // The first rapid that solves an axis takes B on the preferred side.
    const double b = sol == 1 ? h.HEADB : -h.HEADB;
    if (h.BMODE == 1 && b < -kBSide) sol = 1;
    if (h.BMODE == -1 && b > kBSide) sol = 2;
    h.BMODE = 0;
  }
  const double chosenC = sol == 1 ? c1 : c2;
  const double chosenB = sol == 1 ? h.HEADB : -h.HEADB;
  h.CURCA = chosenC;
  if (dbg) {
    lineF(r, " SELECTED ANGLE C = ", chosenC * kDegPerRadOfPiSingle, 10, 3);
    lineF(r, " SELECTED ANGLE A = ", chosenB * kDegPerRadOfPiSingle, 10, 3);
  }
  s.B = chosenB * kDegPerRadOfPiSingle;
  s.C = windC(r, chosenB, chosenC, chosenC * kDegPerRadOfPiSingle, rightAngle);
  return s;
}

// ---------------------------------------------------------------- blocks

void debugFrame(Run& r, const Vec3& p, const Vec3& a) {
  const HeadState& h = head(r);
  const Geom& g = r.geo;
  const double pivot = h.pivotComp ? g.PIVLEN : 0.0;
  const double tool = r.fl.LTLCMP ? r.rs.TLLEN : 0.0;
  const double c = pivot + tool;
  Line l;
  lineF(r, " TOOL LENGTH             = ", r.rs.TLLEN, 9, 3);
  l.A(" TOOL LENGTH COMPENSATION= ").A(r.fl.LTLCMP ? "     T" : "     F");
  r.lst(l);
  lineF(r, " TLC comp value          = ", tool, 10, 4);
  l.clear();
  l.A(" PIVOTZ COMPENSATION     = ").A(h.pivotComp ? "     T" : "     F");
  r.lst(l);
  lineF(r, " PIVOTZ comp value       = ", pivot, 10, 4);
  lineF(r, " Z-AXIS SHIFT AMOUNT     = ", h.zShift, 12, 4);
  line3(r, " ORIGIN                  = ", g.ORIGIN, 9, 4);
  line3(r, " TRANS                   = ", g.TRANS, 9, 4);
  l.clear();
  l.A(" CLPOS                   = ");
  for (double v : {p[0], p[1], p[2], a[0], a[1], a[2]}) l.F(v, 10, 4);
  r.lst(l);
  constexpr std::string_view kLin[3] = {" X-AXIS LINEAR TRANSFORM = ", " Y-AXIS LINEAR TRANSFORM = ",
                                        " Z-AXIS LINEAR TRANSFORM = "};
  constexpr std::string_view kComp[3] = {" X-AXIS (I) COMPENSATION = ", " Y-AXIS (J) COMPENSATION = ",
                                         " Z-AXIS (K) COMPENSATION = "};
  for (std::size_t k = 0; k < 3; ++k) {
    lineF(r, kLin[k], g.TRANS[k] - g.ORIGIN[k], 12, 4);
    lineF(r, kComp[k], c * a[k], 12, 4);
  }
  lineF(r, " Z-AXIS SHIFT AMOUNT     = ", 0.0 - h.zShift, 12, 4);
}

// B within its travel: written all the same, the run fails.
void bLimits(Run& r, double b) {
  if (b > r.rot.BMAX) {
    error(r, Msg::BOverTravel, r.st.ISN);
    lineF(r, "<<< TEMPB = ", b, 12, 3);
    lineF(r, "<<< MAXB  = ", r.rot.BMAX, 12, 3);
  } else if (b < r.rot.BMIN) {
    error(r, Msg::BUnderTravel, r.st.ISN);
    lineF(r, "<<< TEMPB = ", b, 12, 3);
    lineF(r, "<<< MINB  = ", r.rot.BMIN, 12, 3);
  }
}

// The Z of the pivot with the tip at the height `z` (the machine's Z, as a
// retract height is written on the other machines) and the tool along `a`:
// the compensation along the tool axis, the Z shift taken off, as a move
// places it; rounded as the blocks write it.
double pivotHeight(Run& r, double z, const Vec3& a) {
  return rounded(r, z + compensation(r) * a[2] - head(r).zShift, r.is.MCHTOL);
}

// The restart sequence at the point with the tool along `a` (as the cutter
// path has it), with the heads already at the move's angles; what it
// leaves to do, the move does. After a retract the tool comes in at the
// height the sequence left its tip at, the pivot placed for it along the
// move's tool axis.
void restart(Run& r, MoveOut& m, const Vec3& a) {
  HeadState& h = head(r);
  feedPreset(r, r.rs.FEED);
  r.reg.preset(RN_S1, r.rs.SPDRPM);
  r.reg.preset(RN_M3, r.is.ISPDIR < 0 ? 4.0 : 3.0);
  if (cBeyond(r, m.C)) {
    lineF(r, "<<< TEMPC = ", m.C, 12, 3);
    lineF(r, "<<< MAXC  = ", r.rot.CMAX, 12, 3);
    lineF(r, "<<< MINC  = ", r.rot.CMIN, 12, 3);
    cTravelError(r, m.C);
  }
  h.CTOTAL = m.C;
  const bool cuts = !rapid(r) && !r.cyc.LCYCMV && !r.cyc.LCYCON;
  const double z = restartsFromStanding(r, cuts) ? pivotHeight(r, r.reg.value(RN_Z1), a) : m.Z;
  RESTAR(r, m.X, m.Y, z, m.B, m.C);
  restartRecheck(r, m);
  // The next feed move writes its feed: the last F word counts as -1 (the
  // value F1 holds stays).
  const double feed = r.reg.value(RN_F1);
  feedHeldAs(r, -1.0);
  feedPreset(r, feed);
}

// One block with everything that moves, at rapid. (A feed that is due
// stays due: the rapid does not cut.)
void rapidBlock(Run& r, const MoveOut& m) {
  if (m.moves) {
    motionCode(r, Motion::Rapid);
    // A control whose rapid is a linear move at the rapid rate.
    if (r.reg.value(RN_G1) == r.gm.GLINR && r.reg.value(RN_F1) != r.rs.RAPRAT) feedStated(r, r.rs.RAPRAT);
  }
  setMoving(r, m, m.axes);
  startCompensation(r, m.chgX || m.chgY, {.warnWithoutXY = true});
  NCOUT(r);
}

// A feed move: per minute, or inverse time while the heads turn. False,
// with the move reported, when it has no time (no feed) or its feed number
// would be written as zero: nothing is written.
bool feedBlock(Run& r, const MoveOut& m) {
  // The heads turn from where they stand: before any block placed them,
  // from their start angles.
  RotaryTiming t;
  t.DB = std::fabs(standing(r, RN_B1) - m.B);
  t.DC = std::fabs(standing(r, RN_C1) - m.C);
  t.maxDpm = r.rot.MAXDPM;
  t.cutDepth = r.rs.CUTDP;
  const bool inverse = (t.DB > 0.0 || t.DC > 0.0) && r.fl.LFEDON;
  double f = cuttingFeed(r);
  if (inverse && !IVFEED(r, f, t)) {
    error(r, Msg::CannotFeedRotary, r.st.ISN, " ");
    return false;
  }
  const double mode = inverse ? kInverseTime : kPerMinute;
  if (zeroFeedRefused(r, f, mode)) return false;
  feedMode(r, mode);
  motionCode(r, Motion::Feed);
  setMoving(r, m, m.axes);
  startCompensation(r, m.chgX || m.chgY, {.warnWithoutXY = true});
  // An inverse-time number belongs to its block; a feed per minute goes out
  // when it is due or the control holds another.
  if (inverse)
    feedNumber(r, f);
  else
    feedWord(r, f);
  NCOUT(r);
  return true;
}

// A hole of an expanded cycle, along the tool axis.
void expandedHole(Run& r, const MoveOut& m, const Vec3& a) {
  CycleRotary rot{m.B, m.C};
  const bool trace = r.is.DBGLVL % 2 != 0;
  CYCLXP(r, {m.X, m.Y, m.Z}, a, &rot,
         {.perMinuteUnless94 = true, .feedToDepthWritten = true, .trace = trace});
  r.cyc.LCYCMV = false;
  r.cyc.LCYCON = true;
  // The cycle's statement CYCLE/OFF writes no cancel block for it.
  r.fl.LCYEXP = true;
}

// ---------------------------------------------------------------- the point

struct Context {
  int xsolv = 1;            // the right-angle head's word on the solution (1 with no head)
  bool rightAngle = false;  // a right-angle head is in the spindle
  bool axisGiven = true;    // the statement gives (or stands for) a tool axis
};

// Steps 3 to 8 for one point: solution, winding, position, blocks. True
// when the machine stands at the point afterwards (its blocks were written,
// or it stood there already); false when the point could not be written.
bool point(Run& r, const Context& cx, const Vec3& cl, const Vec3& cla, Angles s) {
  HeadState& h = head(r);
  r.geo.CUTPT = cl;
  r.geo.TLVEC = cla;
  // The heads are solved for the cutter path after TRACUT.
  Vec3 p = cl, a = cla;
  cutterPath(r, p, a);
  if (!s.fixed) {
    if (cx.axisGiven) {
      s = solve(r, p, a, cx.xsolv, cx.rightAngle);
    } else {
      s.B = h.lastB;
      s.C = h.lastC;
    }
  } else if (s.wind) {
    s.C = cutterC(r, s.B / kDegPerRadOfPiSingle, s.C);
  }

  // Rounding and the B travel.
  MoveOut m;
  m.axes = kAxesXYZBC;
  m.B = rounded(r, s.B, r.is.ANGTOL);
  m.C = rounded(r, s.C, r.is.ANGTOL);
  if (s.solved || s.fixed) {
    m.chgB = axisMoves(r, RN_B1, m.B);
    m.chgC = axisMoves(r, RN_C1, m.C);
    bLimits(r, m.B);
  }

  // The linear axes address the head, shifted along the tool axis.
  if (r.is.DBGLVL == 1) debugFrame(r, p, a);
  const Vec3 q = machine(r, p, a);
  m.X = rounded(r, q[0], r.is.MCHTOL);
  m.Y = rounded(r, q[1], r.is.MCHTOL);
  m.Z = rounded(r, q[2], r.is.MCHTOL);
  m.chgX = axisMoves(r, RN_X1, m.X);
  m.chgY = axisMoves(r, RN_Y1, m.Y);
  m.chgZ = axisMoves(r, RN_Z1, m.Z);
  m.zUp = m.chgZ && m.Z > r.reg.value(RN_Z1);
  m.moves = m.chgX || m.chgY || m.chgZ || m.chgB || m.chgC;

  // After a tool change an expanded cycle's hole is due as at its first
  // point: the restart brings the new tool to its R level.
  if (r.fl.LRESTR && h.expandCycle && r.cyc.LCYCON) r.cyc.LCYCMV = true;
  if (r.fl.LRESTR) restart(r, m, a);

  Cycle& cyc = r.cyc;
  bool written = true;
  if (!m.moves && !cyc.LCYCMV) {
    return true;  // the machine stands there already
  } else if ((cyc.LCYCMV || cyc.LCYCON) && h.expandCycle) {
    expandedHole(r, m, a);
  } else if (cyc.LCYCMV && cyc.CYCCOD >= kHelicalCycle && (a[0] != 0.0 || a[1] != 0.0)) {
    // The helical cycles mill in the XY plane: not along a tilted tool.
    error(r, Msg::AxisNotNormalToXY, r.st.ISN);
    written = false;
  } else if (cyc.LCYCMV) {
    // A canned cycle drills along Z: the heads are placed first.
    if (m.chgB || m.chgC) {
      motionChanged(r, r.gm.GRAPID);
      setMoving(r, m, kAxisB | kAxisC);
      NCOUT(r);
    }
    m.axes = kAxesXYZ;
    cycleFirstPoint(r, m);
  } else if (cyc.LCYCON) {
    if (m.chgB || m.chgC) {
      // A canned cycle cannot drill along another axis.
      error(r, Msg::AxisNotNormalToXY, r.st.ISN);
      written = false;
    } else {
      cycleRepeat(r, m);
    }
  } else if (rapid(r) && !r.fl.LZANAL) {
    rapidBlock(r, m);
  } else if (rapid(r)) {
    RapidRules rules;
    rules.firstCodeAgainstZero = false;
    rules.compensation.warnWithoutXY = true;
    rapidBlocks(r, m, rules);
  } else if (!feedBlock(r, m)) {
    written = false;
  }

  if (written) {
    // The machine stands at the point: C where it was written.
    if (s.solved || s.fixed) h.CTOTAL = m.C;
    h.lastB = m.B;
    h.lastC = m.C;
  } else {
    // The machine stands where the last block (or an unwind) left C.
    h.CTOTAL = standing(r, RN_C1);
    h.CURCA = std::remainder(h.CTOTAL, 360.0) / kDegPerRadOfPiSingle;
  }
  return written;
}

// The steps of a move that turns the tool under LINTOL: the tip and the
// pivot point each go straight, in equal steps, so the tool between them
// stays within the tolerance of the programmed motion. 1 when the move is
// not cut.
int steps(Run& r, const Vec3& p0, const Vec3& a0, const Vec3& p, const Vec3& a) {
  const double L = r.geo.PIVLEN + r.rs.TLLEN;
  const double tol = r.rs.LINTOL;
  // The chord whose sagitta on a circle of radius L is the tolerance needs
  // a length L above half the tolerance.
  if (!(L > tol * 0.5) || !(tol > 0.0)) return 1;
  const double dt = VDIST3(p0, p);
  const double dp = VDIST3(VADD3(p0, VMULT3(a0, L)), VADD3(p, VMULT3(a, L)));
  const double dev = std::fabs(dp - dt);
  if (dev < kNoTilt) return 1;
  const double chord = std::sqrt(L * L - (L - tol) * (L - tol));
  double n = std::trunc(dev / chord) + 1.0;
  if (!(n <= kMaxSteps)) {
    Line steps;
    steps.I(static_cast<int>(kMaxSteps), 5);
    report(r, Msg::TiltInMaxSteps, steps);
    n = kMaxSteps;
  }
  return static_cast<int>(n);
}

// The end of every call: the flags the move consumes.
void done(Run& r) {
  r.fl.LHOME = false;
  moveMade(r);
}

}  // namespace

double retractZ(Run& r, double z) {
  // Along the last tool axis, as the cutter path turned it.
  Vec3 p{r.geo.CLAST[0], r.geo.CLAST[1], r.geo.CLAST[2]}, a{r.geo.CLAST[3], r.geo.CLAST[4], r.geo.CLAST[5]};
  cutterPath(r, p, a);
  return pivotHeight(r, z, a);
}

double standing(const Run& r, RegName n) {
  const double v = r.reg.value(n);
  if (v != kUnset) return v;
  const HeadState& h = r.machine<HeadState>();
  return n == RN_B1 ? h.restartB : h.restartC;
}

void beforeCIRC(Run& r) {
  if (r.fl.LHELP) return;
  Geom& g = r.geo;
  // The last tool axis in the frame of the circle's points.
  const Vec3 a = turnVector(r, {g.CLAST[3], g.CLAST[4], g.CLAST[5]});
  // What the machine adds to a part point, less what the circle blocks add
  // themselves (the tool length on Z under SET/TLCOMP,ON).
  Vec3 s = VMULT3(a, compensation(r));
  s[2] -= head(r).zShift + (r.fl.LTLCMP ? r.rs.TLLEN : 0.0);
  g.CSTPT = VADD3(g.CSTPT, s);
  // The start is where the last move left the cutter, already moved by the
  // right-angle head; the centre and the end move with it.
  if (r.tl.SETOOL[1] != 0.0 || r.tl.SETOOL[2] != 0.0) s = VADD3(s, g.ADRVEC);
  g.CIRPT = VADD3(g.CIRPT, s);
  g.CIREND = VADD3(g.CIREND, s);
}

void GTMILL(Run& r) {
  if (r.fl.LHELP) return;  // the head-head GOTO has no screen of its own
  HeadState& h = head(r);
  Geom& g = r.geo;
  Vec3 p = g.CUTPT;
  Vec3 a = unitAxis(g.TLVEC);
  if (r.is.DBGLVL > 1) line3(r, " NORMALIZED TLAXIS =", a, 10, 7);

  // After a tool change the heads are placed afresh, from their restart C.
  if (r.fl.LRESTR) {
    h.CTOTAL = h.restartC;
    h.CURCA = h.restartC / kDegPerRadOfPiSingle;
  }

  Context cx;
  cx.axisGiven = r.st.NPARAM > 4;
  cx.rightAngle = r.tl.SETOOL[1] != 0.0 || r.tl.SETOOL[2] != 0.0;
  Angles fixed;
  if (cx.rightAngle) {
    cx.xsolv = ADRIVE(r, p, a);
    lineI(r, "<<< XSOLV = ", cx.xsolv < 0 ? 0 : cx.xsolv, 4);
    lineF(r, "<<< CURCA = ", h.CURCA * kDegPerRadOfPiSingle, 10, 5);
    Line l;
    l.A("*GOTO/");
    for (double v : {p[0], p[1], p[2], a[0], a[1], a[2]}) l.F(v, 10, 5);
    r.lst(l);
    if (cx.xsolv < 0) {
      // An axis the head cannot take: no motion for the point.
      done(r);
      return;
    }
    if (cx.xsolv == 0) {
      fixed.fixed = true;
      fixed.B = h.HEADB * kDegPerRadOfPiSingle;
      fixed.C = h.HEADC;
      // A Y head's C points its cutter; an X head with its cutter upright
      // or down keeps C where it stands.
      fixed.wind = r.tl.SETOOL[2] != 0.0;
    }
  }

  if (!fixed.fixed && r.is.ITLSEQ == 0) error(r, Msg::ReadPastEnd, r.st.ISN);

  // A cycle's first point decides how its holes are drilled: along a
  // tilted tool axis they are always written as moves. The axis is the one
  // the heads are solved for, after TRACUT: a canned block would drill
  // along the machine's Z. A helical cycle mills its hole in moves of its
  // own.
  if (r.cyc.LCYCMV) {
    Vec3 tip = p, axis = a;
    cutterPath(r, tip, axis);
    h.expandCycle = r.cyc.CYCCOD < kHelicalCycle && (r.fl.LCYEXP || axis[0] != 0.0 || axis[1] != 0.0);
  }

  const Vec3 p0{g.CLAST[0], g.CLAST[1], g.CLAST[2]};
  const Vec3 a0{g.CLAST[3], g.CLAST[4], g.CLAST[5]};
  int n = 1;
  if (r.fl.LLINT && !rapid(r) && !r.cyc.LCYCON && !r.cyc.LCYCMV && !fixed.fixed && cx.axisGiven)
    n = steps(r, p0, a0, p, a);

  if (n == 1) {
    if (point(r, cx, p, a, fixed)) pointReached(r, p, a);
  } else {
    const double L = g.PIVLEN + r.rs.TLLEN;
    const Vec3 q0 = VADD3(p0, VMULT3(a0, L));
    const Vec3 q = VADD3(p, VMULT3(a, L));
    if (r.is.DBGLVL > 0) r.lst("");
    Vec3 ak = a0;
    for (int k = 1; k <= n; ++k) {
      const double s = static_cast<double>(k) / n;
      Vec3 pk = VADD3(p0, VMULT3(VSUB3(p, p0), s));
      const Vec3 qk = VADD3(q0, VMULT3(VSUB3(q, q0), s));
      // Tip and pivot on their straight paths; the tool between them. (An
      // axis turned right over has no tool at its midpoint: the last one
      // stays.)
      const Vec3 d = VSUB3(qk, pk);
      if (VDIST3({0, 0, 0}, d) > 0.0) ak = unitAxis(d);
      if (k == n) {
        pk = p;
        ak = a;
      }
      if (r.is.DBGLVL > 0) {
        Line l;
        l.A(" <====").F(pk[0], 12, 5).F(pk[1], 12, 5).F(pk[2], 12, 5).F(ak[0], 10, 6).F(ak[1], 10, 6).F(ak[2], 10, 6);
        r.lst(l);
      }
      // A step that rounds to no move is passed over; the cut goes on.
      if (point(r, cx, pk, ak, fixed)) pointReached(r, pk, ak);
    }
  }
  done(r);
}

}  // namespace zem::headhead
