// Circle records. The circle stage recognises the arc layouts that CAM
// systems write (a canonical CIRCLE record with the end point on the
// statement that follows, MOVARC with its GOTO, the GOFWD and TLON,GOFWD
// drive statements that carry their end point), fills the circle record and
// hands it to PPCIRC (arcs.cpp), which writes the G2/G3 blocks: whole arcs
// with I/J/K or R, helical turns in the XY plane, or one block per quadrant.

#include "core/motion/circle.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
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

// Single-precision constants of the circle tests, as doubles.
constexpr double kAxisAlong = 0.9998999834060669;      // a component above it names the plane (0.9999)
constexpr double kRadiusLimit = 9999.900390625;        // radius linearised by the CAM system (9999.9)
constexpr double kSweepMin = 9.999999747378752E-5;     // part of a turn that counts (1.0E-4)
constexpr double kWithTool = 1.9989999532699585;       // |TLAXIS + CYLVEC| of an axis along the tool (1.999)
constexpr double kAgainstTool = 0.0010000000474974513;  // ... of an axis against the tool (0.001)

// Helical turns of one record: more blocks than a sequence number can count
// are no circle a machine is asked to cut, and must not keep the run busy
// for ever.
constexpr int kMaxTurns = 9999;

constexpr std::string_view kDashes = "-------------------------------------------------------------------";
static_assert(kDashes.size() == 67);

// ---------------------------------------------------------------- planes

// The plane whose normal the axis vector follows: 1 YZ, 2 ZX, 3 XY; 0 when
// no component is along an axis.
int planeOfAxis(const Vec3& v) {
  if (std::fabs(v[0]) > kAxisAlong) return 1;
  if (std::fabs(v[1]) > kAxisAlong) return 2;
  if (std::fabs(v[2]) > kAxisAlong) return 3;
  return 0;
}

// ---------------------------------------------------------------- reading ahead

// What reading ahead took from the input: physical lines and statement
// numbers (blank lines and indented comments before the statement included).
struct Ahead {
  int lines = 0;
  int stmts = 0;
};

Ahead& operator+=(Ahead& a, const Ahead& b) {
  a.lines += b.lines;
  a.stmts += b.stmts;
  return a;
}

// The input ended before the circle's end point: the run cannot go on.
[[noreturn]] void noEndPoint(Run& r) {
  error(r, Msg::InvalidSyntax, r.st.ISN);
  report(r, Msg::CircleWithoutEnd);
  r.f.src->close();
  r.f.nc.close();
  r.f.lst.close();
  r.f.sta.close();
  PAWS(r);
  throw RunStop{kExitFatal};
}

// Reads the next statement from the current input into the statement
// record, numbered like the main loop numbers it; a blank line or an
// indented comment takes a number and is passed over, as the main loop
// passes it over.
Ahead readAhead(Run& r) {
  Ahead a;
  for (;;) {
    ++r.st.ISN;
    ++a.stmts;
    int nw = 0, nlines = 0;
    APTRX(r, *r.f.src, nw, nlines);
    if (nlines < 0) noEndPoint(r);
    a.lines += nlines;
    r.st.NAPTW = nlines;
    r.st.NPARAM = nw;
    if (!(nw == 1 && r.st.WORD[1].at(1) == '.')) return a;
  }
}

// Gives statements read ahead back to the main loop: their numbers are
// taken back and the input steps back over all their lines, so the loop
// reads them again whole.
void putBack(Run& r, const Ahead& a) {
  r.st.ISN -= a.stmts;
  // The reader keeps far more lines than any statement has; a statement it
  // cannot step back over would be lost, and that is reported.
  if (!r.f.src->backspace(a.lines)) error(r, Msg::InvalidSyntax, r.st.ISN);
}

// True when words from..to of the statement exist and are numbers.
bool numbers(const Run& r, int from, int to) {
  if (to > r.st.NPARAM) return false;
  for (int k = from; k <= to; ++k)
    if (!r.st.LNUM[k] || r.st.badNumber) return false;
  return true;
}

// Words k to k+2 of the statement as a point of the record: scaled, in the
// machine's coordinates.
Vec3 point(const Run& r, int k) {
  const double u = r.rs.UNITFC;
  return mapPoint(r, PointUse::Circle, {r.st.PARAM[k] * u, r.st.PARAM[k + 1] * u, r.st.PARAM[k + 2] * u});
}

// Words k to k+2 as the record's axis: a direction, not scaled.
Vec3 axisAt(const Run& r, int k) {
  return mapPoint(r, PointUse::Direction, {r.st.PARAM[k], r.st.PARAM[k + 1], r.st.PARAM[k + 2]});
}

// ---------------------------------------------------------------- the record

// Layouts of a circle statement, tested in this order; the first that
// matches is used. Word positions of the statement; 0: not on the statement
// (the axis is then (0, 0, 1), the radius is measured, the end point is read
// from the statement that follows).
enum class Form { Canonical, Continued, Measured, Drive, Movarc };
struct Layout {
  int at;                 // word compared: 1, 2 or 3
  std::string_view word;  // CIRCLE, CYLNDR, MOVARC
  bool whole;             // the whole 16-character word (else its first six characters)
  int nwords;             // word count of the layout; 0 any
  Form form;
  int centre, axis, radius, turn, end;
  bool times = false;     // the canonical record with TIMES,n: only where the program's circle rules take it
};
// clang-format off
constexpr Layout kLayouts[] = {
  // at word     whole  n   form              centre axis radius turn end
  {1, "CIRCLE",  false, 12, Form::Canonical,  2,     5,   8,     0,   0},   // 1
  {1, "CIRCLE",  false, 14, Form::Canonical,  2,     5,   8,     0,   0, true},   // 1, turns after TIMES
  {1, "CIRCLE",  false,  8, Form::Continued,  2,     5,   8,     0,   0},   // 2
  {1, "CIRCLE",  false,  7, Form::Measured,   2,     5,   0,     0,   0},   // 3
  {2, "CIRCLE",  true,  14, Form::Drive,      3,     0,   6,     0,   12},  // 4
  {2, "CIRCLE",  true,  16, Form::Drive,      3,     0,   6,     8,   14},  // 5
  {2, "CYLNDR",  true,  23, Form::Drive,      3,     6,   9,     0,   17},  // 6
  {2, "CYLNDR",  true,  25, Form::Drive,      3,     6,   9,     11,  19},  // 7
  {1, "MOVARC",  true,   0, Form::Movarc,     3,     7,   0,     0,   0},   // 8
  {3, "CIRCLE",  true,  15, Form::Drive,      4,     0,   7,     0,   13},  // 9
  {3, "CIRCLE",  true,  17, Form::Drive,      4,     0,   7,     9,   15},  // 10
  {3, "CYLNDR",  true,  26, Form::Drive,      4,     7,   10,    12,  20},  // 11
  {3, "CYLNDR",  true,  21, Form::Drive,      4,     7,   10,    0,   14},  // 12
  {3, "CYLNDR",  true,  31, Form::Drive,      4,     7,   10,    0,   29},  // 13
  {3, "CYLNDR",  true,  33, Form::Drive,      4,     7,   10,    12,  31},  // 14
};
// clang-format on

const Layout* recognise(const Run& r) {
  const Params& st = r.st;
  for (const Layout& l : kLayouts) {
    if (l.times && !r.prog->circle.timesLayout) continue;
    if (l.nwords != 0 && st.NPARAM != l.nwords) continue;
    if (l.at > st.NPARAM) continue;
    const Text<16>& w = st.WORD[l.at];
    if (l.whole ? w == l.word : w.is(l.word, 6)) return &l;
  }
  return nullptr;
}

// The words a layout takes its values from are numbers on the statement.
bool valuesGiven(const Run& r, const Layout& l) {
  if (!numbers(r, l.centre, l.centre + 2)) return false;
  if (l.axis && !numbers(r, l.axis, l.axis + 2)) return false;
  if (l.radius && !numbers(r, l.radius, l.radius)) return false;
  if (l.turn && !numbers(r, l.turn, l.turn)) return false;
  if (l.end && !numbers(r, l.end, l.end + 2)) return false;
  return true;
}

// The circle points carried into the frame of the GOTOs around them (the
// table rotation of the last GOTO, or the TRACUT matrix); the axis only
// turns.
void transform(Run& r) {
  Geom& g = r.geo;
  g.CIREND = turnPoint(r, g.CIREND);
  g.CIRPT = turnPoint(r, g.CIRPT);
  g.CSTPT = turnPoint(r, g.CSTPT);
  g.CYLVEC = turnVector(r, g.CYLVEC);
}

// Error 17 for the circle record being read, once: a record whose axis
// fails more than one test (across the tool, in no plane, outside the
// machine's plane) is one arc refused, one error. True when reported now.
bool planeError(Run& r) {
  if (r.geo.circleRefused) return false;
  r.geo.circleRefused = true;
  error(r, Msg::InvalidCircularPlane, r.st.ISN);
  return true;
}

// The plane from the circle axis; false (error 17 and, where the program
// lists them, the two vector lines) when the axis follows no coordinate axis.
bool takePlane(Run& r) {
  const int p = planeOfAxis(r.geo.CYLVEC);
  if (p != 0) {
    r.is.ICPLAN = p;
    return true;
  }
  if (!planeError(r) || !r.prog->circle.planeErrorLines) return false;
  Line l;
  l.A(" CIRCLE/CYLINDER VECTOR = ");
  for (double v : r.geo.CYLVEC) l.F(v, 9, 4);
  r.lst(l);
  l.clear();
  l.A("       TOOL AXIS VECTOR = ");
  for (double v : r.geo.TLAXIS) l.F(v, 9, 4);
  r.lst(l);
  return false;
}

void setEnd(Run& r, const Vec3& e) {
  r.geo.CIREND = e;
  for (std::size_t k = 0; k < 3; ++k) r.geo.CLAST[k] = e[k];
}

// Distance of p from the centre within the record's plane.
double planeRadius(const Run& r, const Vec3& p) {
  const Plane& pl = planeOf(r.is.ICPLAN);
  const double da = p[pl.a] - r.geo.CIRPT[pl.a];
  const double db = p[pl.b] - r.geo.CIRPT[pl.b];
  return std::sqrt(da * da + db * db);
}

// How far the start and end radius of a record may differ: the tolerances
// the CAM system worked to, and at least two units of the last decimal
// written.
double radiusTolerance(const Run& r) {
  double unit = 1.0;
  for (int i = 0; i < r.is.MCHTOL; ++i) unit /= 10.0;
  return std::fmax(r.rs.INTOL + r.rs.OUTTOL, 2.0 * unit);
}

// A helix in the XY plane: more than one turn down or up (written as turns,
// more than one turn whatever the depth).
bool helical(const Run& r) {
  const int p = r.is.ICPLAN;
  const bool depth = r.prog->circle.turns == CircleTurns::Turns || r.geo.CSTPT[2] != r.geo.CIREND[2];
  return p != 1 && p != 2 && r.rs.NTURNS > 1.0 && depth;
}

// The report of a record whose start or end lies off its radius: the
// tolerance and the three radii, in the record's plane.
void offRadiusLines(Run& r, double tol, double rs, double re) {
  const struct {
    std::string_view label;
    double v;
  } lines[] = {{" TOLERANCE     = ", tol},
               {" CIRCLE RADIUS = ", r.rs.CIRAD},
               {" START RADIUS  = ", rs},
               {" END RADIUS    = ", re}};
  for (const auto& l : lines) {
    Line ln;
    ln.A(l.label).F(l.v, 10, 4);
    r.lst(ln);
  }
}

// The record is written only when the arc can be cut: it lies in a plane
// the machine cuts arcs in, it turns one way or the other, its end lies on
// the circle through its start, and a helix has a number of turns a block
// count can hold. Otherwise the record is reported and dropped, and the tool
// stays where the arc would have started. One refused record is one error:
// a record whose axis was refused already (error 17: it lies in no plane,
// and its radii measured in the plane it goes on in say nothing of the
// circle in space) is not reported again.
bool writable(Run& r, const std::array<double, 6>& startClast) {
  const CircleRules& rules = r.prog->circle;
  const double rs = planeRadius(r, r.geo.CSTPT);
  const double re = planeRadius(r, r.geo.CIREND);
  const double tol = radiusTolerance(r);
  const bool reported = r.geo.circleRefused;
  auto refuse = [&](Msg m) {
    if (!reported) error(r, m, r.st.ISN);
  };
  bool ok = true;
  if (rules.machinePlane != 0 && r.is.ICPLAN != rules.machinePlane) {
    // Outside the one plane the machine's slides move in.
    planeError(r);
    ok = false;
  } else if (rules.offRadius == OffRadius::DropWithLines &&
             (std::fabs(rs - r.rs.CIRAD) > tol || std::fabs(re - r.rs.CIRAD) > tol)) {
    // Reported with the radii, and not written: a control refuses an arc
    // whose ends lie at two radii from its centre, and a radius word would
    // cut another circle.
    refuse(Msg::StartOffCircle);
    if (!reported) offRadiusLines(r, tol, rs, re);
    ok = false;
  }
  if (!ok) {
    // Reported above.
  } else if (!(rs > tol) || (rules.offRadius == OffRadius::Drop && !(std::fabs(rs - re) <= tol))) {
    refuse(Msg::StartOffCircle);
    ok = false;
  } else if (helical(r) && !(r.rs.NTURNS <= kMaxTurns)) {
    refuse(Msg::InvalidValue);
    ok = false;
  } else if (r.rs.CIRDIR == 0.0) {
    // Neither way round: the circle's axis lies across the tool axis, or
    // has no length. Clockwise would be a guess.
    planeError(r);
    report(r, Msg::CircleDirectionUndefined);
    ok = false;
  }
  if (!ok) r.geo.CLAST = startClast;
  return ok;
}

// The record's values in the listing: on entry, and the centre and end
// again after the machine has shifted them.
void traceRecord(Run& r, bool entry) {
  const Geom& g = r.geo;
  auto vec = [&](std::string_view label, const Vec3& v) {
    Line l;
    l.A(label).F(v[0], 12, 6).F(v[1], 12, 6).F(v[2], 12, 6);
    r.lst(l);
  };
  auto one = [&](std::string_view label, double v) {
    Line l;
    l.A(label).F(v, 12, 6);
    r.lst(l);
  };
  if (entry) {
    r.lst("  ENTER PPCIRC");
    one(" CIRDIR  = ", r.rs.CIRDIR);
  }
  vec(" CIRPT   = ", g.CIRPT);
  if (entry) vec(" CSTPT   = ", g.CSTPT);
  vec(" CIREND  = ", g.CIREND);
  if (entry) {
    one(" CIRAD   = ", r.rs.CIRAD);
    one(" NTURNS  = ", r.rs.NTURNS);
  }
}

// The record written. Its points are not rounded here: they go through
// the frames a GOTO of the same points goes through and are rounded once,
// after them, as the GOTO rounds (rounded before, an arc could end a digit
// away from where a GOTO of its end puts the tool, and a whole turn become a
// sliver). A machine that shifts the record (along its tool, by its head's
// offset) does so first: the radius test judges the arc the blocks will
// cut. The core's arcs are cut at the feed per minute: a feed its F word
// would write as zero (a largest feed of next to nothing holds the feed
// there) cannot cut them, and the arc is refused as a GOTO is; the tool
// stays at its start.
void writeRecord(Run& r, const std::array<double, 6>& startClast) {
  // The record as it comes, and after the machine's shift, in the listing
  // of a machine that traces its circles.
  const bool trace = r.prog->circle.traceAtOddDebug && r.is.DBGLVL % 2 != 0;
  if (trace) traceRecord(r, true);
  if (r.prog->routines.beforeCIRC) {
    r.prog->routines.beforeCIRC(r);
    if (trace) traceRecord(r, false);
  }
  if (!writable(r, startClast)) return;
  if (!r.prog->routines.PPCIRC && zeroFeedRefused(r, cuttingFeed(r), kPerMinute)) {
    r.geo.CLAST = startClast;
    return;
  }
  rowHandler(*r.prog, PPCIRC, &Routines::PPCIRC)(r);
}

// Without a plane of its own a record goes on in the XY plane, or, where
// the program checks the plane, is dropped (error 17 is reported already).
bool planeOrXY(Run& r, const std::array<double, 6>& startClast) {
  if (takePlane(r)) return true;
  if (r.prog->circle.planeChecked) {
    r.geo.CLAST = startClast;
    return false;
  }
  r.is.ICPLAN = 3;
  return true;
}

// The direction of a 12-word record that turns clockwise about its axis,
// from the sign of the sum of the axis components; a sum of 0 leaves the
// direction as it was.
void axisSumDirection(Run& r) {
  const Vec3& v = r.geo.CYLVEC;
  const double sum = v[0] + v[1] + v[2];
  if (sum > 0.0) r.rs.CIRDIR = -1.0;
  if (sum < 0.0) r.rs.CIRDIR = 1.0;
  if (r.is.DBGLVL > 0) {
    Line l;
    l.A("<<<<<< CIRDIR = ").F(r.rs.CIRDIR, 9, 6);
    r.lst(l);
  }
}

// Direction of a drive statement: the sign of (start - centre) x CIRVT
// along the plane's normal.
double driveDirection(const Run& r) {
  const Geom& g = r.geo;
  const Vec3 c = VSUB3(g.CSTPT, g.CIRPT);
  const Vec3& v = g.CIRVT;
  switch (r.is.ICPLAN) {
    case 1: return c[1] * v[2] - c[2] * v[1];
    case 2: return c[2] * v[0] - v[2] * c[0];
    default: return v[1] * c[0] - c[1] * v[0];
  }
}

// The end point of layouts 1 and 3: words 2-4 of the statement that follows,
// whatever its major word. A statement that gives no point is no end point:
// error 16, it goes back to the main loop and the circle is dropped.
bool endFromNext(Run& r, Vec3& e) {
  const Ahead a = readAhead(r);
  if (numbers(r, 2, 4)) {
    e = point(r, 2);
    return true;
  }
  error(r, Msg::InvalidCircularSyntax, r.st.ISN);
  putBack(r, a);
  return false;
}

// The end point of layouts 2 and 8: the statement that follows must be a
// GOTO. Anything else is error 16 with the layout's listing line; it goes
// back to the main loop and the circle is dropped.
bool endFromGoto(Run& r, Vec3& e, std::string_view complaint, Ahead& a) {
  a = readAhead(r);
  if (r.st.WORD[1].starts("GOTO") && numbers(r, 2, 4)) {
    e = point(r, 2);
    return true;
  }
  error(r, Msg::InvalidCircularSyntax, r.st.ISN);
  r.lst(complaint);
  putBack(r, a);
  return false;
}

// A turn count n makes the tool reach the end point the n-th time: n - 1
// whole turns and the sweep from the start to the end, where the program
// counts the turns of its helices so. An end over the start as the blocks
// write them sweeps nothing: a start carried through a change of units and
// back may lie a hair past the end, and that hair must not read as a whole
// turn short of the count.
void sweepTurns(Run& r) {
  const Geom& g = r.geo;
  RState& s = r.rs;
  if (samePlace(r, planeOf(r.is.ICPLAN), g.CSTPT, g.CIREND)) return;
  // The record's plane, its first axis as x and its second as y.
  const std::size_t a = r.is.ICPLAN == 1 ? 1 : r.is.ICPLAN == 2 ? 2 : 0;
  const std::size_t b = r.is.ICPLAN == 1 ? 2 : r.is.ICPLAN == 2 ? 0 : 1;
  auto inPlane = [&](const Vec3& p) { return Vec3{p[a], p[b], 0.0}; };
  const int idir = s.CIRDIR >= 0.0 ? 1 : 2;
  const double sweep = std::fabs(LLANG(inPlane(g.CIRPT), inPlane(g.CSTPT), inPlane(g.CIREND), idir)) / 360.0;
  if (sweep > kSweepMin && r.prog->circle.sweepTurns) {
    s.NTURNS = s.NTURNS - 1.0 + sweep;
    Line ln;
    ln.A(" NTURNS = ").F(s.NTURNS, 12, 4);
    r.lst(ln);
  }
}

// Layout 1: canonical CIRCLE with radius, the end point on the next statement.
void canonical(Run& r, const Layout& l, const std::array<double, 6>& startClast) {
  Geom& g = r.geo;
  RState& s = r.rs;
  r.is.ICPLAN = 3;
  const double radius = r.st.PARAM[l.radius];
  if (radius >= kRadiusLimit && r.prog->circle.radiusLimit) {
    // The CAM system means this arc as a straight line: the GOTO that
    // follows is an ordinary move.
    Line ln;
    ln.A("WARNING: CIRCLE RADIUS ").F(radius, 12, 3).A(" EXCEEDS LIMIT, LINEARIZED");
    r.lst(ln);
    return;
  }
  g.CIRPT = point(r, l.centre);
  g.CYLVEC = axisAt(r, l.axis);
  s.CIRAD = radius * s.UNITFC;
  if (r.st.NPARAM == 14 && r.st.WORD[13].starts("TIMES")) {
    if (!numbers(r, 14, 14)) {
      error(r, Msg::InvalidCircularSyntax, r.st.ISN);
      return;
    }
    s.NTURNS = r.st.PARAM[14];
  }
  const bool axisSum = r.prog->circle.directionFromAxisSum;
  if (!axisSum) s.CIRDIR = 0.0 - AVDOT(g.CYLVEC, g.TLAXIS);

  Vec3 e{};
  if (!endFromNext(r, e)) return;
  setEnd(r, e);
  transform(r);
  // (The sum is taken in the frame the blocks are written in.)
  if (axisSum) axisSumDirection(r);

  sweepTurns(r);
  if (planeOrXY(r, startClast)) writeRecord(r, startClast);
}

// Ends a circle record at e, transformed like every other layout, in the
// plane of its own axis (the XY plane when the axis names none, unless the
// program checks the plane), and writes it.
void endInAxisPlane(Run& r, const Vec3& e, const std::array<double, 6>& startClast) {
  setEnd(r, e);
  transform(r);
  if (planeOrXY(r, startClast)) writeRecord(r, startClast);
}

// Layout 2: CIRCLE with radius, an end-point GOTO and continuation points.
void continued(Run& r, const Layout& l, const std::array<double, 6>& startClast) {
  Geom& g = r.geo;
  RState& s = r.rs;
  g.CIRPT = point(r, l.centre);
  s.CIRAD = r.st.PARAM[l.radius] * s.UNITFC;
  g.CYLVEC = axisAt(r, l.axis);

  s.CIRDIR = g.CYLVEC[2];
  const double dlng = std::sqrt(AVDOT(VADD3(g.TLAXIS, g.CYLVEC), VADD3(g.TLAXIS, g.CYLVEC)));
  if (dlng > kWithTool) {
    s.CIRDIR = 1.0;
  } else if (dlng < kAgainstTool) {
    s.CIRDIR = -1.0;
  } else {
    planeError(r);
    Line ln;
    ln.A(" TLAXIS = ");
    for (double v : g.TLAXIS) ln.F(v, 9, 5);
    r.lst(ln);
    ln.clear();
    ln.A(" CYLVEC = ");
    for (double v : g.CYLVEC) ln.F(v, 9, 5);
    r.lst(ln);
    ln.clear();
    ln.A(" DLNG   = ").F(dlng, 9, 5);
    r.lst(ln);
  }

  Vec3 e{};
  Ahead gotoRead;
  if (!endFromGoto(r, e, " %%% INVALID SYNTAX AFTER CIRCLE", gotoRead)) return;

  // Continuation points: statements of three or six numbers that follow the
  // GOTO. The first statement that is none goes back to the main loop; when
  // it is a CIRCLE or a GOTO with a tool axis, the end-point GOTO goes back
  // with it, so that the loop reads it again as an ordinary statement.
  bool lastIsGoto = true;
  for (;;) {
    const bool echo = r.fl.LMIXED;
    r.fl.LMIXED = false;
    const Ahead a = readAhead(r);
    r.fl.LMIXED = echo;
    const int n = r.st.NPARAM;
    if ((n == 3 || n == 6) && numbers(r, 1, 3)) {
      Line ln;
      ln.A(kDashes).A(" ISN = ").I(r.st.ISN, 6);
      r.lst(ln);
      ln.clear();
      for (int k = 1; k <= n; ++k) ln.F(r.st.PARAM[k], 10, 5);
      r.lst(ln);
      e = point(r, 1);
      lastIsGoto = false;
      continue;
    }
    const Text<16>& w = r.st.WORD[1];
    Ahead back = a;
    if (lastIsGoto && (w.starts("CIRCLE") || (n > 4 && w.starts("GOTO")))) back += gotoRead;
    putBack(r, back);
    break;
  }

  // The record ends where the last point lies, in the plane of its own axis,
  // transformed like every other layout.
  endInAxisPlane(r, e, startClast);
}

// Layout 3: CIRCLE without radius; the radius is measured from the start.
void measured(Run& r, const Layout& l, const std::array<double, 6>& startClast) {
  Geom& g = r.geo;
  RState& s = r.rs;
  g.CIRPT = point(r, l.centre);
  g.CYLVEC = axisAt(r, l.axis);
  // Direction and radius are taken in the plane the axis names (the XY
  // plane when it follows no coordinate axis).
  const int p = planeOfAxis(g.CYLVEC);
  r.is.ICPLAN = p != 0 ? p : 3;
  s.CIRDIR = 0.0 - g.CYLVEC[planeOf(r.is.ICPLAN).n];

  Vec3 e{};
  if (!endFromNext(r, e)) return;
  g.CIREND = e;
  s.CIRAD = planeRadius(r, g.CSTPT);
  const float endRadius = static_cast<float>(planeRadius(r, g.CIREND));
  if (std::fabs(s.CIRAD - endRadius) > radiusTolerance(r)) {
    Line ln;
    auto pointLine = [&](std::string_view label, const Vec3& v) {
      ln.clear();
      ln.A(label);
      for (double c : v) ln.F(c, 10, 4);
      r.lst(ln);
    };
    pointLine("CENTER POINT = ", g.CIRPT);
    pointLine("START POINT  = ", g.CSTPT);
    pointLine("END POINT    = ", g.CIREND);
    ln.clear();
    ln.A(" COMPUTED START RADIUS = ").F(s.CIRAD, 10, 4);
    r.lst(ln);
    ln.clear();
    ln.A(" COMPUTED END RADIUS   = ").F(endRadius, 10, 4);
    r.lst(ln);
  }
  endInAxisPlane(r, e, startClast);
}

// Layout 8: MOVARC with the centre and axis, the end point on its GOTO.
void movarc(Run& r, const Layout& l, const std::array<double, 6>& startClast) {
  Geom& g = r.geo;
  RState& s = r.rs;
  g.CIRPT = point(r, l.centre);
  s.CIRAD = AVDIST(g.CIRPT, g.CSTPT).dist;
  g.CYLVEC = axisAt(r, l.axis);
  Vec3 e{};
  Ahead a;
  if (!endFromGoto(r, e, " %%% INVALID MOVE BLOCK AFTER MOVARC", a)) return;
  setEnd(r, e);
  transform(r);
  if (!takePlane(r)) {
    r.geo.CLAST = startClast;
    return;
  }
  s.CIRDIR = AVDOT(g.CYLVEC, g.TLAXIS);
  writeRecord(r, startClast);
}

// Layouts 4-7 and 9-14: drive statements that carry everything.
void drive(Run& r, const Layout& l, const std::array<double, 6>& startClast) {
  Geom& g = r.geo;
  RState& s = r.rs;
  g.CIRPT = point(r, l.centre);
  // Without an axis of its own the circle lies in the plane of the record's
  // first two coordinates: a mill's XY plane, the lathe's own plane (axial
  // and radial, whichever axis its spindle follows).
  g.CYLVEC = l.axis ? axisAt(r, l.axis) : Vec3{0.0, 0.0, 1.0};
  s.CIRAD = r.st.PARAM[l.radius] * s.UNITFC;
  if (l.turn) s.NTURNS = r.st.PARAM[l.turn];
  setEnd(r, point(r, l.end));
  transform(r);
  if (!takePlane(r)) {
    r.geo.CLAST = startClast;
    return;
  }
  s.CIRDIR = driveDirection(r);
  if (l.turn) sweepTurns(r);
  writeRecord(r, startClast);
}

}  // namespace

// ---------------------------------------------------------------- the stage

void circleStage(Run& r) {
  Geom& g = r.geo;
  r.rs.NTURNS = 1.0;
  g.circleRefused = false;
  for (std::size_t k = 0; k < 3; ++k) g.CSTPT[k] = g.CLAST[k];
  const std::array<double, 6> startClast = g.CLAST;

  const Layout* l = recognise(r);
  if (l == nullptr || !valuesGiven(r, *l)) {
    error(r, Msg::InvalidCircularSyntax, r.st.ISN);
    return;
  }
  // The core's circle blocks need X, Y and Z; a machine's own circle
  // routine asks for its own axes.
  if (!r.prog->routines.PPCIRC) millAxes(r);
  switch (l->form) {
    case Form::Canonical: canonical(r, *l, startClast); break;
    case Form::Continued: continued(r, *l, startClast); break;
    case Form::Measured: measured(r, *l, startClast); break;
    case Form::Movarc: movarc(r, *l, startClast); break;
    case Form::Drive: drive(r, *l, startClast); break;
  }
}

}  // namespace zem
