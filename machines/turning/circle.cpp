// The lathe circle: a circle record of the main loop, in the lathe's order
// (axial first, radial second), becomes one G2 or G3 block in Z and X (or
// one block per quadrant under SET/CIRCLE,QUADRT). The sense is the one an
// ISO lathe control reads in its ZX plane: G3 turns from +Z towards +X. The
// centre goes out as I (radial, a radius also in diameter mode) and K
// (axial), or as a radius R, negative for an arc of more than half a turn.

#include <cmath>

#include "core/kernel/msg.h"
#include "core/motion/circle.h"
#include "core/motion/motion.h"
#include "core/motion/moveout.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"
#include "machines/turning/lathe.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

namespace {

// A position along the radial axis as the control reads it: origin,
// translation and nose offset applied (a radius, unrounded).
double radialAt(Run& r, double radial) {
  const Vec3 trans = MAPPT(r, PointUse::Main, r.geo.TRANS);
  return radial - r.geo.ORIGIN[1] + trans[1] + lathe(r).NOSEX;
}

// The same as a word: doubled as an X word in diameter mode, a radius as an
// absolute centre; rounded.
double radialWord(Run& r, double radial, bool diameter) {
  double x = radialAt(r, radial);
  if (diameter && r.fl.LDIAM) x *= 2.0;
  ROUND(r, x, r.is.MCHTOL);
  return x;
}

// The radius word of an arc from `from` to `to` (lathe order) turning
// `sweep` degrees: positive up to half a turn, negative past it; false for
// a whole turn and for an arc whose centre a control, working from the
// words as written, would put farther than one unit of the last decimal
// from the programmed centre (an arc within rounding of half a turn).
bool radiusWord(Run& r, const Vec3& from, const Vec3& to, double sweep, double& R) {
  if (sweep >= 360.0) return false;
  R = sweep > 180.0 ? -r.rs.CIRAD : r.rs.CIRAD;
  if (const Reg* g = r.reg.slot(RN_R1)) ROUND(R, g->REGFMT < 0 ? 0 : g->REGFMT % 10);
  // The plane as the control reads it: Z first, the radius second.
  const double half = r.fl.LDIAM ? 2.0 : 1.0;
  const double s[2] = {zWord(r, from[0]), xWord(r, from[1]) / half};
  const double e[2] = {zWord(r, to[0]), xWord(r, to[1]) / half};
  const Vec3 trans = MAPPT(r, PointUse::Main, r.geo.TRANS);
  const double c[2] = {r.geo.CIRPT[0] - r.geo.ORIGIN[0] + trans[0] + lathe(r).NOSEZ, radialAt(r, r.geo.CIRPT[1])};
  double unit = 1.0;
  for (int i = 0; i < r.is.MCHTOL; ++i) unit /= 10.0;
  return radiusFixesCentre(s, e, R, r.rs.CIRDIR > 0.0, c, unit);
}

double rounded(const Run& r, double v) {
  ROUND(r, v, r.is.MCHTOL);
  return v;
}

void changed(Run& r, RegName n, double v) {
  if (v != r.reg.value(n)) r.reg.set(n, v);
}

// One arc block from `from` to `to` (lathe order) about the record's centre.
void arcBlock(Run& r, const Vec3& from, const Vec3& to, double sweep) {
  const Geom& g = r.geo;
  motionStated(r, plainArcCode(r.rs.CIRDIR > 0.0));
  changed(r, RN_Z1, zWord(r, to[0]));
  changed(r, RN_X1, radialWord(r, to[1], true));
  // Each arc block carries its own centre or radius words.
  double R = 0.0;
  if (r.fl.LCRAD && radiusWord(r, from, to, sweep, R)) {
    arcWord(r, RN_R1, R);
  } else if (r.fl.LCINCR) {
    arcWord(r, RN_I1, rounded(r, g.CIRPT[1] - from[1]));
    arcWord(r, RN_K1, rounded(r, g.CIRPT[0] - from[0]));
  } else {
    arcWord(r, RN_I1, radialWord(r, g.CIRPT[1], false));
    arcWord(r, RN_K1, zWord(r, g.CIRPT[0]));
  }
  NCOUT(r);
  // The next piece starts where this one ends.
  r.op.POSOUT[0] = r.reg.value(RN_X1);
  r.op.POSOUT[2] = r.reg.value(RN_Z1);
}

// The tool brought to the arc's start as a GOTO of the start brings it: an
// arc block cuts from where the tool stands, and from anywhere else it
// would cut another circle. After a new tip quadrant (other nose offsets
// since the last move) a straight move at the feed. (After a tool change
// the main loop has made the restart at the start already.)
void toStart(Run& r) {
  const Vec3& s = r.geo.CSTPT;
  const double x = xWord(r, s[1]);
  const double z = zWord(r, s[0]);
  const bool xMoves = axisMoves(r, RN_X1, x), zMoves = axisMoves(r, RN_Z1, z);
  if (!xMoves && !zMoves) return;
  if (zMoves) r.reg.set(RN_Z1, z);
  if (xMoves) r.reg.set(RN_X1, x);
  motionChanged(r, r.gm.GLINR);
  feedWords(r);
  NCOUT(r);
}

// Sweep of the arc from p to q about the centre, degrees (0 to 360; a whole
// turn when they coincide).
double sweepOf(const Run& r, const Vec3& p, const Vec3& q) {
  const double s = LLANG(r.geo.CIRPT, p, q, r.rs.CIRDIR > 0.0 ? 1 : 2);
  return s == 0.0 ? 360.0 : s;
}

// SET/CIRCLE,QUADRT: the arc cut at the quadrant points of the lathe plane.
void quadrantArcs(Run& r) {
  const Geom& g = r.geo;
  const bool ccw = r.rs.CIRDIR > 0.0;
  const int endq = GETQ(g.CIRPT, g.CIREND);
  int q = GETQ(g.CIRPT, g.CSTPT);
  // From a quadrant point the arc starts in the quadrant beyond it.
  if (q % 2 == 1) q = ccw ? q + 1 : (q == 1 ? 8 : q - 1);
  // The quadrant points 1, 3, 5, 7: +Z, +X, -Z, -X from the centre.
  constexpr double kCross[9][2] = {{0, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 0}, {-1, 0}, {0, 0}, {0, -1}, {0, 0}};
  const double rad = r.rs.CIRAD;
  Vec3 from = g.CSTPT;
  for (int step = 0; step < 9 && q != endq; ++step) {
    if (q % 2 == 1) {
      const Vec3 to = {g.CIRPT[0] + kCross[q][0] * rad, g.CIRPT[1] + kCross[q][1] * rad, from[2]};
      arcBlock(r, from, to, 90.0);
      from = to;
    }
    q = ccw ? (q == 8 ? 1 : q + 1) : (q == 1 ? 8 : q - 1);
  }
  arcBlock(r, from, g.CIREND, sweepOf(r, from, g.CIREND));
}

}  // namespace

void PPCIRC(Run& r) {
  // The circle screen is the core's.
  if (r.fl.LHELP) {
    zem::PPCIRC(r);
    return;
  }
  requireAxes(r, {RN_X1, RN_Z1});
  double R = 0.0;
  const bool byRadius =
      r.fl.LCQUAD || radiusWord(r, r.geo.CSTPT, r.geo.CIREND, sweepOf(r, r.geo.CSTPT, r.geo.CIREND), R);
  if (!arcCentreRegisters(r, RN_I1, RN_K1, byRadius)) return;
  toStart(r);
  feedWords(r);
  rapidDropped(r);
  if (r.fl.LCQUAD) {
    quadrantArcs(r);
  } else {
    arcBlock(r, r.geo.CSTPT, r.geo.CIREND, sweepOf(r, r.geo.CSTPT, r.geo.CIREND));
  }
  r.geo.FROMPT[0] = r.reg.value(RN_X1);
  r.geo.FROMPT[2] = r.reg.value(RN_Z1);
}

}  // namespace zem::turning
