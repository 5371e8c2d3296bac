// Circles. The circle stage recognises the arc layouts that CAM systems
// write (a canonical CIRCLE record with the end point on the statement that
// follows, MOVARC with its GOTO, the GOFWD and TLON,GOFWD drive statements
// that carry their end point), fills the circle record and hands it to
// PPCIRC, which writes the G2/G3 blocks: whole arcs with I/J/K or R, helical
// turns in the XY plane, or one block per quadrant.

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

// ---------------------------------------------------------------- planes

// In-plane axes a and b and the normal axis n (0 X, 1 Y, 2 Z) of each plane,
// with the plane's G code. ICPLAN 1 is YZ, 2 ZX, 3 (or anything else) XY.
struct Plane {
  double code;
  std::size_t a, b, n;
};
constexpr std::array<Plane, 3> kPlanes = {{
    {19.0, 1, 2, 0},  // YZ
    {18.0, 2, 0, 1},  // ZX
    {17.0, 0, 1, 2},  // XY
}};

const Plane& planeOf(int icplan) {
  if (icplan == 1) return kPlanes[0];
  if (icplan == 2) return kPlanes[1];
  return kPlanes[2];
}

// The plane whose normal the axis vector follows: 1 YZ, 2 ZX, 3 XY; 0 when
// no component is along an axis.
int planeOfAxis(const Vec3& v) {
  if (std::fabs(v[0]) > kAxisAlong) return 1;
  if (std::fabs(v[1]) > kAxisAlong) return 2;
  if (std::fabs(v[2]) > kAxisAlong) return 3;
  return 0;
}

// What a circle the configuration cannot write is reported as.
constexpr std::string_view kCircle = "CIRCLE";

// The registers of the axes X, Y and Z (0, 1, 2), by their names: wherever
// the configuration puts their lines, X1, Y1 and Z1 carry X, Y and Z.
constexpr RegName kAxisRegs[3] = {RN_X1, RN_Y1, RN_Z1};
// The centre words along X, Y and Z.
constexpr RegName kCentreRegs[3] = {RN_I1, RN_J1, RN_K1};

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

// The record's values in the listing (below, with the blocks).
void traceRecord(Run& r, bool entry);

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

bool samePlace(const Run& r, const Plane& pl, const Vec3& p, const Vec3& q);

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

// p and q are one place in the arc's plane as the blocks write them: an arc
// from one to the other is a whole turn.
bool samePlace(const Run& r, const Plane& pl, const Vec3& p, const Vec3& q) {
  return machine(r, pl.a, p[pl.a]) == machine(r, pl.a, q[pl.a]) &&
         machine(r, pl.b, p[pl.b]) == machine(r, pl.b, q[pl.b]);
}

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
  // flags the configuration's again afterwards; or the motion code and the
  // centre words, modal afterwards whatever the configuration said.
  RegName axes[3] = {RN_X1, RN_Y1, RN_G1};
  if (rules.planeAxesWritten) {
    axes[0] = kAxisRegs[pl.a];
    axes[1] = kAxisRegs[pl.b];
  }
  const RegName kGij[3] = {RN_G1, RN_I1, RN_J1};
  const RegName* every = rules.modalGIJ ? kGij : axes;
  bool kept[3] = {};
  for (int i = 0; i < 3; ++i)
    if (int k = r.reg.idx(every[i]); k > 0) kept[i] = r.reg.r[k].REGMOD;

  if (!r.fl.LCQUAD) {
    const bool off = rules.modalGIJ || !r.fl.LCXYM || rules.planeAxesWritten;
    // The core's motion code keeps its flag during the blocks.
    for (int i = 0; i < (rules.modalGIJ ? 3 : 2) && off; ++i)
      if (int k = r.reg.idx(every[i]); k > 0) r.reg.r[k].REGMOD = false;
  }
  if (rules.turns == CircleTurns::Turns)
    turnArcs(r, pl);
  else
    pitchArcs(r, pl, helix, pitch);

  for (int i = 0; i < 3; ++i)
    if (int k = r.reg.idx(every[i]); k > 0) r.reg.r[k].REGMOD = rules.modalGIJ ? true : kept[i];
}

}  // namespace zem
