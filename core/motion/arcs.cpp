// The blocks of a circle record: PPCIRC writes the G2/G3 blocks of the
// record the circle stage filled (whole arcs with I/J/K or R, helical turns
// in the XY plane, or one block per quadrant), with the arc words and the
// quadrant and angle routines they use.

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/kernel/msg.h"
#include "core/motion/circle.h"
#include "core/motion/circleplane.h"
#include "core/motion/circlerules.h"
#include "core/motion/motion.h"
#include "core/motion/movewords.h"
#include "core/motion/vecmat.h"
#include "core/motion/xform.h"
#include "core/output/config.h"
#include "core/output/output.h"

namespace zem {

namespace {

// ---------------------------------------------------------------- help

constexpr std::string_view kCircleHelp[] = {
    "CIRCLE & CYLNDR syntax",
    "======================",
    "",
    "Defines the circular interpolation information for output to the machine",
    "code file: plane, direction, end point and centre (or radius) of the arc.",
    "",
    "Effect of configuration file on CIRCLE output:",
    "   Word address and format of G1,I1,J1,K1 & R1 registers",
    "   SET/CIRCLE chooses centre offsets or radius and whole arcs or quadrants",
    "",
    "CIRCLE effect on configuration file:",
    "   None",
    "",
    "Syntax:",
    "--------",
    "INDIRV / i, j, k",
    "TLON, GOFWD / (CIRCLE / xc, yc, zc, r), ON, (LINE / xc, yc, zc, xe, ye, ze)",
    "TLON, GOFWD / (CIRCLE / xc, yc, zc, r), ON, 2, INTOF,                      $",
    "              (LINE / xc, yc, zc, xe, ye, ze)",
    "",
    "TLON, GOFWD / (CYLNDR / xc, yc, zc, a, b, c, r), ON, 2, INTOF,             $",
    "              (PLANE / (POINT / xc, yc, zc), (POINT / xe, ye, ze),         $",
    "              (POINT / xc, yc, zc))",
    "TLON, GOFWD / (CYLNDR / xc, yc, zc, a, b, c, r), TANTO,                    $",
    "              (PLANE / (POINT / xe, ye, ze), PERPTO, (VECTOR / a, b, c))",
    "",
    "CIRCLE / xc, yc, zc, a, b, c, r, ...     followed by  GOTO / xe, ye, ze",
    "MOVARC / CIRCLE, xc, yc, zc, r, a, b, c  followed by  GOTO / xe, ye, ze",
    "",
    "   xc, yc, zc = centre point of the circle",
    "   xe, ye, ze = end point of the arc",
    "   a, b, c    = circle or cylinder axis vector (selects XY, ZX or YZ)",
    "   r          = radius",
    "   2          = number of turns of a helix (the end point is the bottom)",
    "   i, j, k    = initial direction of travel from the start point; it",
    "                selects clockwise (G02) or counter-clockwise (G03)",
    "",
    "The start point is the current position. A circle in the XY plane whose",
    "end point lies lower than its start is written as a helix.",
    "",
    "Example:                                    Machine code",
    "-----------                                 ---------------------",
    "GOTO / 20.0, 11.0, 0.0",
    "INDIRV / 0, 1, 0",
    "TLON, GOFWD / (CIRCLE / 16, 11, 0, 4.0), ON,                                $",
    "              (LINE / 16, 11, 0, 16, 15, 0)",
    "                                    ===>    G03 X16. Y15. I-4. J0. ",
    "",
    "SET / CIRCLE, FULL, RADIUS          ===>    G03 X16. Y15. R4.",
    "SET / CIRCLE, QUADRT, OFFSET, INCR  ===>    one block per quadrant",
    "",
    "",
    "",
    "",
    "",
    "\f",
};
static_assert(std::size(kCircleHelp) == 56);

// ---------------------------------------------------------------- registers

double rounded(const Run& r, double v) {
  ROUND(r, v, r.is.MCHTOL);
  return v;
}

// What a circle the configuration cannot write is reported as.
constexpr std::string_view kCircle = "CIRCLE";

// The registers of the axes X, Y and Z (0, 1, 2), by their names: wherever
// the configuration puts their lines, X1, Y1 and Z1 carry X, Y and Z.
constexpr RegName kAxisRegs[3] = {RN_X1, RN_Y1, RN_Z1};
// The centre words along X, Y and Z.
constexpr RegName kCentreRegs[3] = {RN_I1, RN_J1, RN_K1};

}  // namespace

// ---------------------------------------------------------------- arc words

void arcWord(Run& r, RegName n, double v) {
  r.reg.forgetLast(n);
  r.reg.set(n, v);
}

bool radiusFixesCentre(const double s[2], const double e[2], double R, bool ccw, const double c[2], double tol) {
  const double dx = e[0] - s[0], dy = e[1] - s[1];
  const double chord = std::sqrt(dx * dx + dy * dy);
  const double half = chord / 2.0;
  if (!(chord > 0.0) || !(std::fabs(R) >= half)) return false;
  const double h = std::sqrt(R * R - half * half);
  // Up to half a turn a counter-clockwise arc has its centre to the left of
  // the chord, past it to the right; clockwise the other way.
  const double side = (ccw ? 1.0 : -1.0) * (R < 0.0 ? -1.0 : 1.0);
  const double cx = s[0] + dx / 2.0 - side * h * dy / chord;
  const double cy = s[1] + dy / 2.0 + side * h * dx / chord;
  return std::hypot(cx - c[0], cy - c[1]) <= tol;
}

// ---------------------------------------------------------------- GETQ, LLANG

int GETQ(const Vec3& p1, const Vec3& p2) {
  if (p2[0] == p1[0]) return p2[1] <= p1[1] ? 7 : 3;
  if (p2[1] == p1[1]) return p2[0] <= p1[0] ? 5 : 1;
  if (p2[0] < p1[0]) return p2[1] <= p1[1] ? 6 : 4;
  return p2[1] <= p1[1] ? 8 : 2;
}

double LLANG(const Vec3& c, const Vec3& p1, const Vec3& p2, int idir) {
  auto angle = [&](const Vec3& p) {
    double a = std::atan2(p[1] - c[1], p[0] - c[0]) * kDegPerRadOfRadPerDeg;
    if (a < 0.0) a += 360.0;
    return a;
  };
  const double a1 = angle(p1);
  if (idir == 0) return a1;
  const double s = angle(p2) - a1;
  if (idir == 2) return s <= 0.0 ? -s : 360.0 - s;
  return s >= 0.0 ? s : s + 360.0;
}

// ---------------------------------------------------------------- PPCIRC

namespace {

// Coordinate k of a point of the record as the blocks write it: the frame
// of a GOTO of the same point (ORIGIN off, TRANS on, the tool length on Z
// under SET/TLCOMP), rounded.
double machine(const Run& r, std::size_t k, double v) {
  if (k == 2 && r.fl.LTLCMP) v += r.rs.TLLEN;
  return rounded(r, v - r.geo.ORIGIN[k] + r.geo.TRANS[k]);
}

// Where p lies from the record's centre, in the arc's plane (its first axis
// as x, its second as y), as GETQ and LLANG read a point.
Vec3 fromCentre(const Run& r, const Plane& pl, const Vec3& p) {
  return {p[pl.a] - r.geo.CIRPT[pl.a], p[pl.b] - r.geo.CIRPT[pl.b], 0.0};
}

// The record turns counter-clockwise in its plane (G3).
bool ccw(const Run& r) { return r.rs.CIRDIR > 0.0; }

// Degrees the arc turns from p to q, the way it turns: 0 up to 360.
double sweep(const Run& r, const Plane& pl, const Vec3& p, const Vec3& q) {
  return LLANG({0.0, 0.0, 0.0}, fromCentre(r, pl, p), fromCentre(r, pl, q), ccw(r) ? 1 : 2);
}

}  // namespace

bool samePlace(const Run& r, const Plane& pl, const Vec3& p, const Vec3& q) {
  return machine(r, pl.a, p[pl.a]) == machine(r, pl.a, q[pl.a]) &&
         machine(r, pl.b, p[pl.b]) == machine(r, pl.b, q[pl.b]);
}

namespace {

// v as register n writes it: rounded to the decimals of its format.
double asWritten(const Run& r, RegName n, double v) {
  const Reg* g = r.reg.slot(n);
  if (g != nullptr) ROUND(v, g->REGFMT < 0 ? 0 : g->REGFMT % 10);
  return v;
}

// The radius word R of the arc from `from` to `to`, when a control can cut
// the programmed arc from it: positive up to half a turn, negative past it;
// false for a whole turn (its end is its start) and for an arc whose centre
// the control, working from the words as written, would put farther than one
// unit of the last decimal from the programmed centre (an arc within
// rounding of half a turn: there the rounding of the words moves that centre
// far).
bool radiusWord(const Run& r, const Plane& pl, const Vec3& from, const Vec3& to, double& R) {
  if (samePlace(r, pl, from, to)) return false;
  R = asWritten(r, RN_R1, sweep(r, pl, from, to) > 180.0 ? -r.rs.CIRAD : r.rs.CIRAD);
  const double s[2] = {machine(r, pl.a, from[pl.a]), machine(r, pl.b, from[pl.b])};
  const double e[2] = {machine(r, pl.a, to[pl.a]), machine(r, pl.b, to[pl.b])};
  const Geom& g = r.geo;
  const double c[2] = {g.CIRPT[pl.a] - g.ORIGIN[pl.a] + g.TRANS[pl.a], g.CIRPT[pl.b] - g.ORIGIN[pl.b] + g.TRANS[pl.b]};
  double unit = 1.0;
  for (int i = 0; i < r.is.MCHTOL; ++i) unit /= 10.0;
  return radiusFixesCentre(s, e, R, ccw(r), c, unit);
}

// The depth of the record as the blocks write its start and its end.
double helixDepth(const Run& r, const Plane& pl) {
  const Geom& g = r.geo;
  return rounded(r, machine(r, pl.n, g.CSTPT[pl.n]) - machine(r, pl.n, g.CIREND[pl.n]));
}

// The record is cut as whole turns and more: the turns of the small
// machines in the XY plane, the helix of the 5-axis machines.
bool cutsWholeTurns(const Run& r, const Plane& pl) {
  const CircleRules& rules = r.prog->circle;
  if (r.rs.NTURNS <= 1.0) return false;
  if (rules.turns == CircleTurns::Turns) return pl.n == 2;
  return (pl.n == 2 || rules.helixAnyPlane) && helixDepth(r, pl) != 0.0;
}

// One arc block from `from` to `to` (the normal axis at to's value): the
// axes of the plane (every time, or only when they change), the direction,
// the normal axis when it changes, the centre or radius, the feed. A radius
// word only where a control can cut the arc from it (radiusWord); else,
// whatever SET/CIRCLE says, the centre words. An incremental centre is
// measured from the start as the last block wrote it, so that the control
// finds the centre a GOTO of it would reach.
void arcBlock(Run& r, const Plane& pl, const Vec3& from, const Vec3& to, bool planeAxesAlways) {
  const Geom& g = r.geo;
  // A whole turn ends where the control stands. A change of units leaves
  // the control's place off the new last decimal, and an end written there
  // would make the whole turn a sliver: in absolute mode the tool first
  // goes to the start as written (a move within the old last decimal); in
  // incremental mode the turn comes back by no increment in the plane,
  // whatever roundings took the control where it stands.
  const bool wholeTurn = samePlace(r, pl, from, to);
  if (wholeTurn && r.op.placeConverted && !r.fl.LINCR) {
    for (std::size_t k : {pl.a, pl.b}) r.reg.set(kAxisRegs[k], machine(r, k, from[k]));
    motionCode(r, Motion::Feed);
    feedWord(r, cuttingFeed(r));
    NCOUT(r);
  }
  for (std::size_t k : {pl.a, pl.b}) {
    const RegName axis = kAxisRegs[k];
    const double v = wholeTurn && r.fl.LINCR && r.op.POSOUT[k] > kUnset ? r.op.POSOUT[k] : machine(r, k, to[k]);
    if (planeAxesAlways || v != r.reg.value(axis)) r.reg.set(axis, v);
  }
  motionStated(r, plainArcCode(ccw(r)));
  const RegName nreg = kAxisRegs[pl.n];
  const double nv = machine(r, pl.n, to[pl.n]);
  if (nv != r.reg.value(nreg)) r.reg.set(nreg, nv);

  double R = 0.0;
  if (r.fl.LCRAD && radiusWord(r, pl, from, to, R)) {
    arcWord(r, RN_R1, R);
  } else {
    for (std::size_t k = 0; k < 3; ++k) {
      if (k == pl.n) continue;
      const double c = machine(r, k, g.CIRPT[k]);
      arcWord(r, kCentreRegs[k], r.fl.LCINCR ? rounded(r, c - machine(r, k, from[k])) : c);
    }
  }
  feedWord(r, cuttingFeed(r));
  rapidDropped(r);
  NCOUT(r);
}

// One block per quadrant of the way from `from` to `to` (a whole turn when
// they are one place): a block ends at each axis of the plane the arc
// crosses, and the last at `to`; the normal axis goes from from's value to
// to's in step with the angle turned.
void quadrantArcs(Run& r, const Plane& pl, const Vec3& from, const Vec3& to) {
  const Geom& g = r.geo;
  const bool whole = samePlace(r, pl, from, to);
  const double total = whole ? 360.0 : sweep(r, pl, from, to);
  const Vec3 centre{0.0, 0.0, 0.0};
  // A point within half the last decimal of an axis of the plane is on it,
  // as the blocks write it (a start a hair short of the axis would take a
  // whole quadrant chain round to it).
  double half = 0.5;
  for (int i = 0; i < r.is.MCHTOL; ++i) half /= 10.0;
  const auto onAxes = [&](const Vec3& p) {
    Vec3 v = fromCentre(r, pl, p);
    for (double& x : v)
      if (std::fabs(x) < half) x = 0.0;
    return v;
  };
  const int starq = GETQ(centre, onAxes(from));
  const int endq = GETQ(centre, onAxes(to));
  int iquad = starq;
  if (starq % 2 == 1) iquad = ccw(r) ? starq + 1 : (starq - 1 == 0 ? 8 : starq - 1);
  // Start and end in one quadrant: the arc either stays in it or goes all
  // the way round back into it.
  bool around = whole || (starq == endq && total > 180.0);
  const double rad = r.rs.CIRAD;
  // The axis crossings 1, 3, 5, 7: + first axis, + second, - first, - second.
  constexpr double kCross[9][2] = {{0, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 0}, {-1, 0}, {0, 0}, {0, -1}, {0, 0}};
  Vec3 p = from;  // where the current piece starts, part coordinates
  for (int steps = 0; steps < 10; ++steps) {
    if (iquad == endq && !around) break;
    around = false;
    if (iquad % 2 == 1) {
      Vec3 q = p;
      q[pl.a] = g.CIRPT[pl.a] + kCross[iquad][0] * rad;
      q[pl.b] = g.CIRPT[pl.b] + kCross[iquad][1] * rad;
      q[pl.n] = from[pl.n] + (to[pl.n] - from[pl.n]) * sweep(r, pl, from, q) / total;
      arcBlock(r, pl, p, q, false);
      p = q;
    }
    iquad = ccw(r) ? (iquad == 8 ? 1 : iquad + 1) : (iquad == 1 ? 8 : iquad - 1);
  }
  arcBlock(r, pl, p, to, false);
}

// One piece of the arc, from `from` to `to`: one block, or under
// SET/CIRCLE,QUADRT one per quadrant.
void arcPiece(Run& r, const Plane& pl, const Vec3& from, const Vec3& to) {
  if (r.fl.LCQUAD)
    quadrantArcs(r, pl, from, to);
  else
    arcBlock(r, pl, from, to, true);
}

// The turns of a record in the XY plane, as the small machines write them:
// the turn count rounded up, every turn to the end point's X and Y, Z in
// equal steps from the centre's Z down to the end point's; a single turn
// (or none) is one block to the end point.
void turnArcs(Run& r, const Plane& pl) {
  Geom& g = r.geo;
  double n = 1.0;
  if (pl.n == 2) {
    n = std::trunc(r.rs.NTURNS);
    if (r.rs.NTURNS > n) n += 1.0;
  }
  if (n <= 1.0) {
    arcPiece(r, pl, g.CSTPT, g.CIREND);
  } else {
    const double step = (g.CIRPT[2] - g.CIREND[2]) / n;
    Vec3 at = g.CSTPT;
    for (int k = 1; k <= static_cast<int>(n); ++k) {
      Vec3 to = g.CIREND;
      to[2] = g.CIRPT[2] - k * step;
      arcPiece(r, pl, at, to);
      at = to;
    }
  }
  g.CSTPT = g.CIREND;
  r.rs.NTURNS = n;
}

// A record as the 5-axis machines write it: a helix as whole turns back
// over the start, each `pitch` deeper but none past the end's depth, and
// the last of them at the end's depth when the end lies over the start;
// then the rest of the way to the end point unless the turns ended there.
// Any other record is one piece to the end point.
void pitchArcs(Run& r, const Plane& pl, bool helix, double pitch) {
  Geom& g = r.geo;
  Vec3 at = g.CSTPT;
  if (helix) {
    const double top = g.CSTPT[pl.n];
    const double bottom = g.CIREND[pl.n];
    const bool closed = samePlace(r, pl, g.CSTPT, g.CIREND);
    const int turns = static_cast<int>(std::trunc(r.rs.NTURNS));
    for (int i = 1; i <= turns; ++i) {
      Vec3 to = g.CSTPT;
      to[pl.n] = top - i * pitch;
      if ((to[pl.n] - bottom) * (top - bottom) < 0.0 || (closed && i == turns)) to[pl.n] = bottom;
      arcPiece(r, pl, at, to);
      at = to;
    }
  }
  if (!helix || !samePlace(r, pl, at, g.CIREND) || machine(r, pl.n, at[pl.n]) != machine(r, pl.n, g.CIREND[pl.n]))
    arcPiece(r, pl, at, g.CIREND);
  g.CSTPT = g.CIREND;
  r.rs.NTURNS = 1.0;
}

}  // namespace

bool arcCentreRegisters(Run& r, RegName a, RegName b, bool byRadius) {
  if (r.fl.LCRAD && !hasRegister(r, RN_R1, kCircle)) return false;
  if (r.fl.LCRAD && byRadius) return true;
  return hasRegister(r, a, kCircle) && hasRegister(r, b, kCircle);
}

void PPCIRC(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kCircleHelp}});
    return;
  }
  const CircleRules& rules = r.prog->circle;
  if (rules.planeChecked && (r.is.ICPLAN < 1 || r.is.ICPLAN > 3)) {
    error(r, Msg::InvalidCircularPlane, r.st.ISN);
    return;
  }
  // The plane's code outside XY (the plane a control starts in, and the
  // only one a configuration without G2 writes arcs in), and the centre
  // words: an arc without them would be cut in another plane or about
  // another centre.
  const Plane& pl = planeOf(r.is.ICPLAN);
  if (pl.n != 2 && !hasRegister(r, RN_G2, kCircle)) return;
  double R = 0.0;
  const bool byRadius = r.fl.LCQUAD || (!cutsWholeTurns(r, pl) && radiusWord(r, pl, r.geo.CSTPT, r.geo.CIREND, R));
  if (!arcCentreRegisters(r, kCentreRegs[pl.a], kCentreRegs[pl.b], byRadius)) return;

  // An arc is timed per minute: after an inverse-time move the feed mode
  // goes back first (also where G90 or G91 went out through its register
  // since), and the arc carries its feed.
  if (inverseTimeHeld(r)) feedMode(r, kPerMinute);

  if (r.reg.value(RN_G2) != pl.code) {
    r.reg.set(RN_G2, pl.code);
    NCOUT(r);
  }

  bool helix = false;
  double pitch = 0.0;
  if ((pl.n == 2 || rules.helixAnyPlane) && rules.turns == CircleTurns::Pitch) {
    const double depth = helixDepth(r, pl);
    Line ln;
    ln.A("**** HELICAL DEPTH = ").F(depth, 12, 6);
    r.lst(ln);
    if (r.rs.NTURNS > 1.0 && depth != 0.0) {
      helix = true;
      pitch = r.rs.PITCH != 0.0 ? r.rs.PITCH : depth / r.rs.NTURNS;
      r.lst("**** HELICAL INTERPOLATION ****");
      ln.clear();
      ln.A("**** HELICAL PITCH = ").F(pitch, 12, 6);
      r.lst(ln);
    }
  }
  if (!helix && rules.turns == CircleTurns::Pitch) r.rs.NTURNS = 1.0;

  // The registers written in every arc block: X and Y (unless
  // SET/FORMAT,CIRXYM), or the two axes of the arc's plane, with their modal
  // flags the configuration's again afterwards (the core's motion code
  // keeps its flag during the blocks); or the motion code and the centre
  // words, modal afterwards whatever the configuration said.
  RegName axes[2] = {RN_X1, RN_Y1};
  if (rules.planeAxesWritten) {
    axes[0] = kAxisRegs[pl.a];
    axes[1] = kAxisRegs[pl.b];
  }
  const RegName kIj[2] = {RN_I1, RN_J1};
  const RegName* every = rules.modalGIJ ? kIj : axes;
  bool kept[2] = {};
  for (int i = 0; i < 2; ++i)
    if (int k = r.reg.idx(every[i]); k > 0) kept[i] = r.reg.r[k].REGMOD;
  const bool codeKept = motionModal(r);

  if (!r.fl.LCQUAD && (rules.modalGIJ || !r.fl.LCXYM || rules.planeAxesWritten)) {
    for (int i = 0; i < 2; ++i)
      if (int k = r.reg.idx(every[i]); k > 0) r.reg.r[k].REGMOD = false;
    if (rules.modalGIJ) motionModalAs(r, false);
  }
  if (rules.turns == CircleTurns::Turns)
    turnArcs(r, pl);
  else
    pitchArcs(r, pl, helix, pitch);

  for (int i = 0; i < 2; ++i)
    if (int k = r.reg.idx(every[i]); k > 0) r.reg.r[k].REGMOD = rules.modalGIJ ? true : kept[i];
  motionModalAs(r, rules.modalGIJ ? true : codeKept);
}

}  // namespace zem
