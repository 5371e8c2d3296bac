// Motion records: rapid (0), linear (1), circular (2 clockwise, 3
// counter-clockwise), dwell (4) and five-axis (11) moves, with the
// CUTCOM/, FEDRAT/ and GOTO/ statements they share with the other records.
#include <array>
#include <cmath>

#include "converter/cnv.h"

namespace zem::cnv {

namespace {

// Cutter-compensation codes of the NCI file. 40 and 140 both switch it off
// but are remembered apart, so a change between them writes OFF again.
struct CutcomRow {
  double code;
  const char* stmt;
};
constexpr std::array<CutcomRow, 4> kCutcom = {{
    {40.0, "CUTCOM/ OFF"},
    {140.0, "CUTCOM/ OFF"},
    {41.0, "CUTCOM/ LEFT"},
    {42.0, "CUTCOM/ RIGHT"},
}};

constexpr std::array<const char*, 3> kPlaneMode = {"MODE/ XYPLAN", "MODE/ YZPLAN", "MODE/ ZXPLAN"};

// The start point of an arc may lie this far off the circle through its
// end point (the single-precision 0.001).
constexpr double kArcTol = 0.0010000000474974513;
// An arc counts as lying in the machine's XY plane when the tool plane's Z
// axis is this close to +Z (the single-precision 0.99999).
constexpr double kFlatArc = 0.9999899864196777;
// Below this a radius, a length or an axis has no size.
constexpr double kTiny = 1.0E-6;

// The axis as GOTO/ writes it: each component rounded in its field 11.5.
Vec3 asWritten(const Vec3& a) {
  Vec3 w;
  char field[11];
  for (std::size_t k = 0; k < 3; ++k) fixedField(field, a[k], 11, 5, w[k]);
  return w;
}

}  // namespace

Vec3 PLNAXS(const CNVSTA& s) { return {s.comb[6], s.comb[7], s.comb[8]}; }

Vec3 PLNVEC(const CNVSTA& s, const Vec3& v) {
  const Mat34& m = s.comb;
  return {m[0] * v[0] + m[3] * v[1] + m[6] * v[2],  //
          m[1] * v[0] + m[4] * v[1] + m[7] * v[2],  //
          m[2] * v[0] + m[5] * v[1] + m[8] * v[2]};
}

bool HOLDS(const Run& R, const Vec3& a) { return a == R.st.heldRaw || asWritten(a) == R.st.held; }

std::int16_t AVECTN(const Vec3& a, const Vec3& b, Vec3& u) {
  u = VSUB3(b, a);
  return VNORM3(u, u);
}

void CUTCOM(Run& R, double code) {
  for (const CutcomRow& row : kCutcom) {
    if (row.code != code) continue;
    if (code != R.st.lastCutcom) {
      R.apt->line(row.stmt);
      R.st.lastCutcom = code;
    }
    return;
  }
}

void FEDRAT(Run& R, double f, bool rapidBelow) {
  if (f > 0.0 && f != R.st.lastFeed) {
    AptLine l(R);
    l.A("FEDRAT/ IPM,").F(f, 10, 3);
    R.apt->line(l);
    R.st.lastFeed = f;
  } else if (rapidBelow && f <= -2.0) {
    R.apt->line("RAPID");
  }
}

void GOTO3(Run& R, const Vec3& p) {
  AptLine l(R);
  l.A("GOTO/").F(p[0], 11, 5).A(",").F(p[1], 11, 5).A(",").F(p[2], 11, 5);
  R.apt->line(l);
}

void GOTO6(Run& R, const Vec3& p, const Vec3& a) {
  AptLine l(R);
  l.A("GOTO/").F(p[0], 11, 5).A(",").F(p[1], 11, 5).A(",").F(p[2], 11, 5);
  l.A(",").F(a[0], 11, 5).A(",").F(a[1], 11, 5).A(",").F(a[2], 11, 5);
  R.apt->line(l);
  R.st.heldRaw = a;
  R.st.held = asWritten(a);
}

void GOTOTA(Run& R, const Vec3& p, const Vec3& a) {
  if (HOLDS(R, a))
    GOTO3(R, p);
  else
    GOTO6(R, p, a);
}

// ---------------------------------------------------------------- 0, 1

namespace {

// A move of the tool plane: its point carried into output coordinates, as
// the tool change, the arcs and the holes of the same plane are, and made
// with the plane axis.
void planeMove(Run& R, const Vec3& p) {
  R.st.axis = PLNAXS(R.st);
  R.st.outPt = TRANSF(p, R.st.comb);
  GOTOTA(R, R.st.outPt, R.st.axis);
  R.st.lastPos = p;
}

}  // namespace

void REC000(Run& R) {
  if (!READP(R) || !NEED(R, bits(1, 4))) return;
  const double* P = R.rec.p;
  R.apt->line("RAPID");
  CUTCOM(R, P[1]);
  planeMove(R, {P[2], P[3], P[4]});
}

void REC001(Run& R) {
  if (!READP(R) || !NEED(R, bits(1, 5))) return;
  const double* P = R.rec.p;
  CUTCOM(R, P[1]);
  FEDRAT(R, P[5], true);
  planeMove(R, {P[2], P[3], P[4]});
}

// ---------------------------------------------------------------- 2, 3

namespace {

// An arc in the machine's XY plane: the circle as a two-surface statement
// with the start direction.
void flatArc(Run& R, double r) {
  const double* P = R.rec.p;
  const double dx = R.st.lastPos[0] - P[5];
  const double dy = R.st.lastPos[1] - P[6];
  for (std::size_t k = 0; k < kPlaneMode.size(); ++k)
    if (P[1] == static_cast<double>(k)) R.apt->line(kPlaneMode[k]);
  R.apt->line("AUTOPS");
  // Clockwise the start direction is the radius turned a quarter to the
  // right, counter-clockwise to the left. The centre, the end and the
  // direction go into output coordinates as the lines of the plane do.
  const Vec3 d = PLNVEC(R.st, R.st.code == 2 ? Vec3{dy / r, (0.0 - dx) / r, 0.0} : Vec3{(0.0 - dy) / r, dx / r, 0.0});
  const Vec3 c = TRANSF({P[5], P[6], P[7]}, R.st.comb);
  const Vec3 e = TRANSF({P[3], P[4], P[7]}, R.st.comb);
  AptLine l(R);
  l.A("INDIRV/").F(d[0], 10, 6).A(",").F(d[1], 10, 6).A(",").F(d[2], 10, 6);
  R.apt->line(l);
  l.clear();
  l.A("TLON,GOFWD/    (CIRCLE/").F(c[0], 12, 5).A(",").F(c[1], 12, 5).A(",").F(c[2], 12, 5).A(",$");
  R.apt->line(l);
  l.clear();
  l.F(r, 12, 5).A("),ON,(LINE/").F(c[0], 12, 5).A(",").F(c[1], 12, 5).A(",").F(c[2], 12, 5).A(",$");
  R.apt->line(l);
  l.clear();
  l.X(23).F(e[0], 10, 5).A(",").F(e[1], 10, 5).A(",").F(e[2], 10, 5).A(")");
  R.apt->line(l);
  R.st.lastPos = {P[3], P[4], P[7]};
}

// An arc in a tilted tool plane: the circle as the intersection of a
// cylinder about the plane axis with the arc's plane, in machine
// coordinates.
void tiltedArc(Run& R, double r) {
  const double* P = R.rec.p;
  const Vec3 a = PLNAXS(R.st);
  const Vec3 e = TRANSF({P[3], P[4], P[7]}, R.st.comb);
  const Vec3 c = TRANSF({P[5], P[6], P[7]}, R.st.comb);
  const Vec3 s = TRANSF(R.st.lastPos, R.st.comb);
  R.st.outPt = e;
  Vec3 u;
  AVECTN(c, s, u);
  Vec3 d = VCROS3(u, a);
  if (R.st.code == 3) d = VNEG3(d);
  // A component that is exactly zero is written without a sign.
  for (double& v : d) v += 0.0;

  AptLine l(R);
  l.A("PSIS/(PLANE/(POINT/").F(c[0], 12, 5).A(",").F(c[1], 12, 5).A(",").F(c[2], 12, 5).A("),PERPTO,$");
  R.apt->line(l);
  l.clear();
  l.A("           (VECTOR/").F(a[0], 12, 6).A(",").F(a[1], 12, 6).A(",").F(a[2], 12, 6).A("))");
  R.apt->line(l);
  l.clear();
  l.A("INDIRV/").F(d[0], 10, 6).A(",").F(d[1], 10, 6).A(",").F(d[2], 10, 6);
  R.apt->line(l);
  l.clear();
  l.A("TLON, GOFWD / (CYLNDR/").F(c[0], 11, 5).A(",").F(c[1], 11, 5).A(",").F(c[2], 11, 5).A(",  $");
  R.apt->line(l);
  l.clear();
  l.X(10).F(a[0], 11, 6).A(",").F(a[1], 11, 6).A(",").F(a[2], 11, 6).A(",").F(r, 11, 5).A("), $");
  R.apt->line(l);
  l.clear();
  l.X(5).A("ON, (PLANE/PERPTO,$");
  R.apt->line(l);
  l.clear();
  l.X(8).A("(PLANE/(POINT/").F(c[0], 11, 5).A(",").F(c[1], 11, 5).A(",").F(c[2], 11, 5).A("), $");
  R.apt->line(l);
  l.clear();
  l.X(6).A("PERPTO, (VECTOR/").F(a[0], 11, 6).A(",").F(a[1], 11, 6).A(",").F(a[2], 11, 6).A(")),$");
  R.apt->line(l);
  l.clear();
  l.X(15).A("(POINT/").F(c[0], 11, 5).A(",").F(c[1], 11, 5).A(",").F(c[2], 11, 5).A("), $");
  R.apt->line(l);
  l.clear();
  l.X(15).A("(POINT/").F(e[0], 11, 5).A(",").F(e[1], 11, 5).A(",").F(e[2], 11, 5).A("))");
  R.apt->line(l);
  R.st.lastPos = {P[3], P[4], P[7]};
}

}  // namespace

void REC002(Run& R) {
  if (!READP(R) || !NEED(R, bits(1, 8))) return;
  const double* P = R.rec.p;
  CUTCOM(R, P[2]);
  FEDRAT(R, P[8], false);
  const double ex = P[3] - P[5], ey = P[4] - P[6];
  const double sx = R.st.lastPos[0] - P[5], sy = R.st.lastPos[1] - P[6];
  const double r = std::sqrt(ex * ex + ey * ey);
  const double r0 = std::sqrt(sx * sx + sy * sy);
  if (std::fabs(r0 - r) > kArcTol) {
    // The arc does not start where the tool is: drop it, leave the state.
    AptLine l(R);
    R.apt->line("$$ERROR - Current position not at same radius from center as circle end point");
    l.A("$$ End point radius   = ").F(r, 10, 4);
    R.apt->line(l);
    l.clear();
    l.A("$$ Start point radius = ").F(r0, 10, 4);
    R.apt->line(l);
    l.clear();
    l.A("$$").A(std::string_view(R.rec.line, 72));
    R.apt->line(l);
    CNVERR_NOAPT(R, Err::kArcRadius);
    return;
  }
  if (r < kTiny || r0 < kTiny) {
    // No circle: the start direction and the circle are undefined.
    CNVERR(R, Err::kArcZero);
    return;
  }
  // The circle statement gives no tool axis: a postprocessor that holds
  // another (after a five-axis move) is given the plane axis at the start.
  R.st.axis = PLNAXS(R.st);
  if (!HOLDS(R, R.st.axis)) GOTO6(R, TRANSF(R.st.lastPos, R.st.comb), R.st.axis);
  if (R.st.comb[8] >= kFlatArc)
    flatArc(R, r);
  else
    tiltedArc(R, r);
}

// ---------------------------------------------------------------- 4

void REC004(Run& R) {
  if (!READP(R) || !NEED(R, bits(1, 2))) return;
  const double* P = R.rec.p;
  AptLine l(R);
  if (P[2] > 0.0) {
    l.A("SPINDL/ RPM,").F(P[2], 12, 4).A(" ,CLW");
    R.apt->line(l);
  } else if (P[2] < 0.0) {
    l.A("SPINDL/ RPM,").F(std::fabs(P[2]), 12, 4).A(" ,CCLW");
    R.apt->line(l);
  } else {
    R.apt->line("SPINDL/ OFF");
  }
  l.clear();
  l.A("DELAY/").F(P[1], 12, 4);
  R.apt->line(l);
}

// ---------------------------------------------------------------- 11

void REC011(Run& R) {
  if (!READP(R) || !NEED(R, bits(1, 7))) return;
  const double* P = R.rec.p;
  const Vec3 tip = TRANSF({P[1], P[2], P[3]}, R.st.comb);
  const Vec3 top = TRANSF({P[4], P[5], P[6]}, R.st.comb);
  Vec3 axis;
  if (AVECTN(tip, top, axis) != 0) {
    // Two equal points give no tool axis: the move cannot be written.
    CNVERR(R, Err::kFiveAxisZero);
    return;
  }
  if (!R.st.multax) {
    R.apt->line("MULTAX");
    R.st.multax = true;
  }
  R.st.axis = axis;
  FEDRAT(R, P[7], true);
  GOTO6(R, tip, axis);
  // Kept in the tool plane's coordinates, as every record keeps it: an arc
  // that starts here carries it into output coordinates once.
  R.st.lastPos = {P[1], P[2], P[3]};
}

}  // namespace zem::cnv
