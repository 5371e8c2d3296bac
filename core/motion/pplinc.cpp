// Circles as straight moves: the arc of the circle record cut into chords
// shorter than the tolerance LINTOL, for a control that takes no circular
// interpolation in the plane of the arc.
//
// Each pass starts where the last chord ended and aims at the end of the
// arc; while the chord to the target is too long, or spans half a circle or
// more, the target moves to the point of the arc halfway between the tool
// and the target. The side of the arc is that of the travel: the circle's
// sense comes from the start point and the travel direction CIRVT, so a full
// circle (end on the start) goes round once, and an arc of more than half a
// circle goes the long way as programmed.
//
// Because LINTOL bounds the chord, it bounds the chord's distance from the
// arc too: a chord c of a circle of radius R is never more than c / 2 from
// its arc.

#include <cmath>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/circle.h"
#include "core/motion/movewords.h"
#include "core/motion/vecmat.h"
#include "core/output/output.h"

namespace zem {

namespace {

// A first chord shorter than this (the single-precision 0.005) ends where
// the arc starts: the record is a full circle.
constexpr double kFullCircle = 0.004999999888241291;

// A chord whose direction leans less than this towards the travel spans half
// a circle or more: its midpoint is no point of the arc to be cut.
constexpr double kAhead = 1.0e-6;

// Chords of one circle: more than this is a tolerance given in the wrong
// unit, not a program for a control.
constexpr double kMaxChords = 99999.0;
// Halvings of one chord: far more than a double can tell apart.
constexpr int kMaxHalvings = 200;

void vec(Run& r, std::string_view label, const Vec3& v) {
  Line l;
  l.A(label).F(v[0], 12, 5).F(v[1], 12, 5).F(v[2], 12, 5);
  r.lst(l);
}

void flag(Run& r, std::string_view label, bool b) {
  Line l;
  l.A(label).A(b ? "   T" : "   F");
  r.lst(l);
}

bool finite(const Vec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// The chord from a to b leads forward along the travel direction v (a chord
// of no length counts as forward: it is the end).
bool ahead(const Vec3& v, const Vec3& a, const Vec3& b) {
  Vec3 u{};
  if (VNORM3(VSUB3(b, a), u) != 0) return true;
  return VDOT3(v, u) > kAhead;
}

// One linear block to p: the motion code and Z only when they change, X and
// Y always, at the programmed feed.
void chordBlock(Run& r, const Vec3& p) {
  motionCode(r, Motion::Feed);
  r.reg.set(RN_X1, p[0]);
  r.reg.set(RN_Y1, p[1]);
  if (r.reg.value(RN_Z1) != p[2]) r.reg.set(RN_Z1, p[2]);
  feedWord(r, cuttingFeed(r));
  NCOUT(r);
}

}  // namespace

void PPLINC(Run& r) {
  const Geom& g = r.geo;
  const Vec3& centre = g.CIRPT;
  const double radius = r.rs.CIRAD;
  const double tol = r.rs.LINTOL;
  r.lst(" --- LINEAR INTERPOLATION OF CIRCLE ON ---");

  // The sense of travel: the axis about which the tool turns counter-
  // clockwise, from the start point and the travel direction there.
  Vec3 axis{};
  bool ok = std::isfinite(radius) && radius > 0.0 && std::isfinite(tol) && tol > 0.0 && finite(centre) &&
            finite(g.CSTPT) && finite(g.CIREND) && finite(g.CIRVT);
  ok = ok && VNORM3(VCROS3(VSUB3(g.CSTPT, centre), g.CIRVT), axis) == 0;
  // Each chord but the last is at least half the tolerance long: no arc
  // takes more than this many.
  const double maxChords = 4.0 * kPiDouble * radius / tol + 2.0;
  ok = ok && maxChords <= kMaxChords;
  // Every chord ends on the circle: an end point farther from it than the
  // tolerance is never reached by a last chord, however many are cut.
  ok = ok && std::fabs(VDIST3(centre, g.CIREND) - radius) < tol;
  // Nor one off the plane the tool turns in.
  ok = ok && std::fabs(VDOT3(VSUB3(g.CIREND, centre), axis)) < tol;
  if (!ok) {
    error(r, Msg::InvalidValue, r.st.ISN);
    return;
  }
  // The travel direction at a point of the arc.
  auto tangent = [&](const Vec3& p) {
    Vec3 t{};
    if (VNORM3(VCROS3(axis, VSUB3(p, centre)), t) != 0) t = g.CIRVT;
    return t;
  };

  bool c360 = false;
  Vec3 p = g.CSTPT;
  for (double chords = 0.0; chords < maxChords; chords += 1.0) {
    // A new pass from the tool towards the end of the arc.
    const Vec3 v = tangent(p);
    Vec3 e = g.CIREND;
    const Vec3 temp1 = p;
    vec(r, " 10 TEMP1       = ", temp1);
    bool chord1 = true;
    flag(r, " CHORD1 = ", chord1);

    Vec3 temp2{};
    double d = 0.0;
    for (int halving = 0;; ++halving) {
      if (halving > kMaxHalvings) {
        error(r, Msg::InvalidValue, r.st.ISN);
        return;
      }
      temp2 = e;
      vec(r, " 20 TEMP2       = ", temp2);
      d = VDIST3(temp1, temp2);
      Line l;
      l.A("***** CHORD LENGTH = ").F(d, 12, 5).A("*****");
      r.lst(l);

      Vec3 w{};
      if (d < kFullCircle && chord1 && chords == 0.0) {
        // The end is the start: first to the point opposite it.
        c360 = true;
        flag(r, " C360   = ", c360);
        VNORM3(VSUB3(centre, temp2), w);
        vec(r, " POINTER VECTOR = ", w);
      } else if (d >= tol || !ahead(v, temp1, temp2)) {
        // Halve the arc: the arc point over the chord's midpoint, on the
        // side the travel goes.
        const Vec3 m = VMIDP3(temp1, temp2);
        vec(r, " CHORD MID-PNT  = ", m);
        if (VNORM3(VSUB3(m, centre), w) != 0) {
          // A half circle: its middle is a quarter turn ahead.
          w = v;
          r.lst(" ZERO LENGTH VECTOR USE INDIRV");
        }
        vec(r, " NORMAL VECTOR  = ", w);
        r.rs.CIRDIR = VDOT3(v, w);
        l.clear();
        l.A(" ARC DIRECTION  = ").F(r.rs.CIRDIR, 12, 5);
        r.lst(l);
        if (r.rs.CIRDIR < 0.0) w = VNEG3(w);
      } else {
        break;
      }
      vec(r, " ADJUST VECTOR  = ", w);
      e = VADD3(centre, VMULT3(w, radius));
      vec(r, " ARC MIDPOINT   = ", e);
      chord1 = false;
      flag(r, " CHORD1 = ", chord1);
    }

    Line l;
    l.A(" INTERPOLATION CUT LENGTH = ").F(d, 12, 4);
    r.lst(l);
    p = chord1 ? g.CIREND : e;
    chordBlock(r, p);
    if (chord1) return;
    c360 = false;
    flag(r, " C360   = ", c360);
  }
  error(r, Msg::InvalidValue, r.st.ISN);
}

}  // namespace zem
