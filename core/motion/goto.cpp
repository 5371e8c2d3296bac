// The milling GOTO of a horizontal machining centre whose part sits on a B
// tilting table carrying a C turning table.
//
// First half, the rotary solution: the tool axis (I, J, K) gives the B and C
// table angles that bring it parallel to the spindle. The two-solution method
// picks, of the two mirror solutions (B, C) and (-B, C +- 180), the one whose
// C lies nearer the table's present position, keeps C continuous past 360
// ("windup") and unwinds it at its travel limit; the single-solution type
// writes B and C as positive values whose direction lives in the letter
// address ("B-", "C-").
//
// Second half, the motion: the point is taken into the frame of the turned
// tables (C about Z first, then B about Y), shifted by ORIGIN and TRANS, and
// written as the blocks a horizontal machine needs: automatic retract before
// a rapid rotary move, table clamps, the restart sequence after a tool
// change, cycle points, rapids with Z first when the tool rises and last when
// it falls, and feed moves with inverse-time feed while a table turns. The
// block writing that every machine's motion shares (what the restart leaves
// to do, cycle points, the order of a rapid's blocks, the start of cutter
// compensation) is in moveout; the table solution, the clamps, the automatic
// retract and the feed step are this machine's.
//
// Nothing here allocates: blocks go through the register table and NCOUT,
// listing lines through fixed Line buffers.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/moveout.h"
#include "core/motion/movewords.h"
#include "core/motion/vecmat.h"
#include "core/motion/xform.h"
#include "core/output/config.h"
#include "core/output/output.h"
#include "core/output/outputrules.h"
#include "core/output/restar.h"

namespace zem {

namespace {

// The machine's arithmetic held pi in single precision (the kernel's
// constants); its degree factor and the tool-axis tolerance come from there.
constexpr double kPi = kPiSingle;
constexpr double kTwoPi = kTwoPiSingle;
constexpr double kRadDeg = kDegPerRadOfPiSingle;
// Two ways round that differ by less than this (degrees) are a tie.
constexpr double kHalfTurnTie = 1.0e-4;
constexpr double kVtoler = static_cast<double>(0.9999f);         // 0.9998999834060669

// A C limit at or beyond these values switches that side of the check off.
constexpr double kCLimitOff = 9999.0;

// Working values of one GOTO: the angles the point is turned by, and the
// move as the shared block writing takes it (X, Y, Z of the point in the
// frame of the turned tables, B and C as written).
struct Move {
  Vec3 P{}, A{};              // the point and tool axis after the cutter-path transformation
  double BANG = 0, CANG = 0;  // angles the point is turned by (radians)
  MoveOut out{.axes = kAxesXYZBC};
  bool turns = false;         // a table turns: B or C goes from where it stands to another angle
};

// ---------------------------------------------------------------- registers

void letter(Run& r, RegName n, std::string_view s) {
  int k = r.reg.idx(n);
  r.reg.letter(k, s);
}

double rounded(double v, int decimals) {
  ROUND(v, decimals);
  return v;
}

// ---------------------------------------------------------------- listing lines

void dbgF(Run& r, std::string_view label, double v, int w, int d) {
  Line l;
  l.A(label).F(v, w, d);
  r.lst(l);
}

void dbg3(Run& r, std::string_view label, const Vec3& p) {
  Line l;
  l.A(label).F(p[0], 12, 4).F(p[1], 12, 4).F(p[2], 12, 4);
  r.lst(l);
}

// The three rows of a matrix: rotation elements and translation.
void dbgMatrix(Run& r, const Mat34& m) {
  for (int row = 0; row < 3; ++row) {
    Line l;
    l.F(m[row], 10, 4).F(m[3 + row], 10, 4).F(m[6 + row], 10, 4).F(m[9 + row], 10, 4);
    r.lst(l);
  }
}

void enterLines(Run& r) {
  r.lst("  ENTER PPGOTO");
  r.lst(freeForm(" ----------------------------------------"));
  const Vec3& p = r.geo.CUTPT;
  const Vec3& t = r.geo.TLVEC;
  dbgF(r, " CUTTER X-AXIS      = ", p[0], 8, 4);
  dbgF(r, " CUTTER Y-AXIS      = ", p[1], 8, 4);
  dbgF(r, " CUTTER Z-AXIS      = ", p[2], 8, 4);
  dbgF(r, " TOOL VECTOR I-COMP = ", t[0], 8, 4);
  dbgF(r, " TOOL VECTOR J-COMP = ", t[1], 8, 4);
  dbgF(r, " TOOL VECTOR K-COMP = ", t[2], 8, 4);
}

// ---------------------------------------------------------------- help

// clang-format off
constexpr std::string_view kHelp[] = {
  "GOTO motion definition.",
  "=======================",
  "",
  "Syntax:",
  "---------",
  "GOTO / x, y, z [,i ,j ,k]",
  "",
  " where:  x, y, z = tool tip point in part coordinates",
  "         i, j, k = tool axis vector (optional)",
  "         without i, j, k the last tool axis stays in force",
  "",
  "RAPID, then GOTO / 0, 0, 99:  an ordinary rapid move to that point",
  "RAPID, then GOTO / 0, 0, 98:  an ordinary rapid move to that point",
  "",
  "Example:                        Varnic",
  "-----------                     -----------",
  "GOTO/ 1,2,3         ===>        N1234 G01 X1. Y2. Z3.",
  "GOTO/ 1,2,3,0,-1,0  ===>        N1235 X-3. Y1. Z-2. B90. C-90.",
  "",
};
// clang-format on
static_assert(std::size(kHelp) == 19);

// The table-table machine's screen: another machine's milling GOTO shows its own.
void helpScreen(Run& r) { writeHelp(r, {{H, kHelp}}); }

// ---------------------------------------------------------------- rotary solution

// Tool-axis clean-up: an axis within the tolerance of a machine axis becomes
// that axis exactly. First match wins; every comparison is strict.
void cleanAxis(Vec3& t) {
  if (t[0] > kVtoler) t = {1, 0, 0};
  else if (t[0] < -kVtoler) t = {-1, 0, 0};
  else if (t[1] > kVtoler) t = {0, 1, 0};
  else if (t[1] < -kVtoler) t = {0, -1, 0};
  else if (t[2] > kVtoler) t = {0, 0, 1};
  else if (t[2] < -kVtoler) t = {0, 0, -1};
}

// A B solution (radians) as it will be written, in degrees.
double bWritten(const Run& r, double brad) { return rounded(brad * kRadDeg, r.is.ANGTOL); }

// A written B angle (degrees) within the B travel.
bool bDegWithin(const Run& r, double bdeg) { return !(bdeg < r.rot.BMIN || bdeg > r.rot.BMAX); }

// A B solution (radians) within the B travel, as it will be written.
bool bWithin(const Run& r, double brad) { return bDegWithin(r, bWritten(r, brad)); }

bool cWithin(const Run& r, double cdeg) {
  if (cdeg < r.rot.CMIN && r.rot.CMIN > -kCLimitOff) return false;
  if (cdeg > r.rot.CMAX && r.rot.CMAX < kCLimitOff) return false;
  return true;
}

// A B angle that no solution can bring within the B travel: the machine
// cannot position the part. The run ends here, with the angle in the NC
// program for the operator (a B of at most half a turn either way always
// has its whole part in the field).
[[noreturn]] void bLimitStop(Run& r, double bdeg) {
  const bool below = bdeg < r.rot.BMIN;
  Line l;
  l.A("(ERROR:").Fit(bdeg, 9, 3).A(below ? " B-AXIS BELOW MINIMUM)" : " B-AXIS ABOVE MAXIMUM)");
  r.con_(l);
  r.f.nc.line(l);
  error(r, below ? Msg::BUnderTravel : Msg::BOverTravel, r.st.ISN, " ");
  report(r, Msg::Unresolvable);
  PAWS(r);
  throw RunStop{kExitFatal};
}

// C of one solution: its continuous position after windup, or, past the C
// travel, the same table angle unwound to a position within the travel.
struct CPlace {
  double wound = 0;      // continuous position reached the shorter way, degrees
  double place = 0;      // position written, degrees
  bool unwound = false;  // the windup ran past the travel
  bool reached = false;  // place lies within the C travel
};

// The move cuts: not a rapid, not the restart positioning, not a cycle
// point (the cycle moves between holes at rapid).
bool feedMove(const Run& r) { return !r.fl.LRAPID && !r.fl.LRESTR && !r.cyc.LCYCMV && !r.cyc.LCYCON; }

CPlace placeC(Run& r, float cx) {
  CPlace p;
  double a = static_cast<double>(cx);
  double cont = r.rot.ROTB;
  int ierr = 0;
  WINDUP(r, a, cont, ierr);
  p.wound = rounded(a, r.is.ANGTOL);
  p.place = p.wound;
  if (cWithin(r, p.wound)) {
    p.reached = true;
    return p;
  }
  // Unwinding: the table angle itself (-180..180), or one turn either way
  // when the travel does not hold that value.
  p.unwound = true;
  const double c0 = rounded(static_cast<double>(cx) * kRadDeg, r.is.ANGTOL);
  p.place = c0;
  for (double c : {c0, c0 + 360.0, c0 - 360.0}) {
    if (cWithin(r, c)) {
      p.place = c;
      p.reached = true;
      break;
    }
  }
  return p;
}

void twoSolution(Run& r, Move& m) {
  GotoState& g = r.gt;
  const bool dbg = r.is.DBGLVL > 1;
  const double I = m.A[0], J = m.A[1], K = m.A[2];
  const double b1 = std::acos(K);
  if (dbg) dbgF(r, "BAXIS (ACOS(K)) = ", b1 * kRadDeg, 10, 4);

  if (I == 0.0 && J == 0.0) {
    if (dbg) r.lst(" ATAN(J/I) IS UNDEFINED FOR VERTICAL TOOL AXIS");
    m.BANG = 0.0;
    g.BOUT = rounded(0.0, r.is.ANGTOL);
    if (K < 0.0) {
      // The tool points down: the B table turns the part over (+180, or
      // -180 when that is the side within the B travel).
      const double over = b1 * r.rot.ROTPR2;
      const double bsol = bWithin(r, over) ? over : 0.0 - over;
      if (!bWithin(r, bsol)) bLimitStop(r, over * kRadDeg);
      m.BANG = bsol;
      g.BOUT = bWritten(r, bsol);
    }
    if (r.fl.LRAPID) {
      // A rapid to a vertical axis brings the C table home.
      m.CANG = 0.0;
      g.COUT = 0.0;
      r.rot.ROTB = 0.0;
      r.rot.ROTC = 0.0;
      if (dbg) r.lst(" RETURNING C-AXIS TO ZERO ");
    } else {
      // C stays where it is.
      m.CANG = r.rot.ROTC;
      g.COUT = r.rot.ROTC * kRadDeg;
      if (dbg) dbgF(r, " USING LAST C-AXIS = ", g.COUT, 10, 3);
    }
    return;
  }

  const double c = std::atan2(J, I);
  if (dbg) dbgF(r, "CAXIS (ATAN(J/I)) = ", c * kRadDeg, 10, 3);
  float cx[3];
  cx[1] = static_cast<float>(c * r.rot.ROTPR1);
  const double cx1 = static_cast<double>(cx[1]);
  cx[2] = static_cast<float>(cx1 >= 0.0 ? cx1 - kPi : cx1 + kPi);
  const double bsol[3] = {0.0, b1 * r.rot.ROTPR2, 0.0 - b1 * r.rot.ROTPR2};
  if (dbg) {
    dbgF(r, " COMPUTED ANGLE B   = ", bsol[1] * kRadDeg, 10, 3);
    dbgF(r, " ANGLE B SUPPLEMENT = ", bsol[2] * kRadDeg, 10, 3);
    dbgF(r, " COMPUTED ANGLE C   = ", static_cast<double>(cx[1]) * kRadDeg, 10, 3);
    dbgF(r, " ANGLE C SUPPLEMENT = ", static_cast<double>(cx[2]) * kRadDeg, 10, 3);
  }

  // Distances in degrees from the present C position to each candidate.
  const double rc = turnRemainder(r.rot.ROTC, kTwoPi);
  double dist[3] = {0, 0, 0};
  for (int s = 1; s <= 2; ++s) {
    double d = std::fabs(rc - static_cast<double>(cx[s]));
    if (d > kPi) d = kTwoPi - d;
    dist[s] = rounded(std::fabs(d * kRadDeg), 5);
  }
  if (dbg) {
    dbgF(r, " LAST C-AXIS        = ", r.rot.ROTC * kRadDeg, 10, 3);
    dbgF(r, " DISTANCE FROM CX1  = ", dist[1], 10, 3);
    dbgF(r, " DISTANCE FROM CX2  = ", dist[2], 10, 3);
  }

  // The nearer C wins, ties going to solution 1. A solution whose B lies
  // outside the B travel, or whose C cannot be placed within the C travel,
  // gives way to the other one when that one can be reached.
  const int pref = dist[2] < dist[1] ? 2 : 1;
  const int order[2] = {pref, 3 - pref};
  // Each solution's B as written, worked out once when first looked at.
  int sol = 0;
  double bdeg[3] = {0, 0, 0};
  bool bKnown[3] = {false, false, false};
  auto within = [&](int s) {
    if (!bKnown[s]) {
      bdeg[s] = bWritten(r, bsol[s]);
      bKnown[s] = true;
    }
    return bDegWithin(r, bdeg[s]);
  };
  CPlace cp;
  for (int s : order) {
    if (!within(s)) continue;
    CPlace p = placeC(r, cx[s]);
    if (p.reached) {
      sol = s;
      cp = p;
      break;
    }
  }
  bool cUnreached = false;
  if (sol == 0) {
    for (int s : order) {
      if (within(s)) {
        sol = s;
        break;
      }
    }
    if (sol == 0) bLimitStop(r, bsol[pref] * kRadDeg);
    cp = placeC(r, cx[sol]);
    cUnreached = true;
  }

  m.BANG = bsol[sol];
  m.CANG = static_cast<double>(cx[sol]);
  if (dbg) {
    Line l;
    l.A(" SELECTED SOLUTION  = ").I(sol, 3);
    r.lst(l);
    dbgF(r, " SELECTED ANGLE B   = ", bsol[sol] * kRadDeg, 10, 4);
    dbgF(r, " SELECTED ANGLE C   = ", static_cast<double>(cx[sol]) * kRadDeg, 10, 4);
    dbgF(r, " WINDUP TEMPC       = ", cp.wound, 10, 4);
  }
  if (cp.unwound) {
    report(r, Msg::CUnwound);
    // Turned back a whole turn in the middle of a cut, the table drags the
    // part under the tool along a path nobody programmed: the run fails.
    if (feedMove(r) && !cUnreached) error(r, cp.wound > r.rot.CMAX ? Msg::COverTravel : Msg::CUnderTravel, r.st.ISN);
  }
  if (cUnreached) {
    // No winding of either solution lies within the C travel: the angle is
    // written all the same and the run fails.
    report(r, Msg::COutOfLimits);
  }
  g.COUT = cp.place;
  r.rot.ROTB = cp.place;
  g.BOUT = bdeg[sol];
}

void singleSolution(Run& r, Move& m) {
  GotoState& g = r.gt;
  const bool dbg = r.is.DBGLVL > 1;
  const double I = m.A[0], J = m.A[1];
  // No tool axis given yet (0, 0, 0): the spindle axis, B 0.
  const double K = (I == 0.0 && J == 0.0 && m.A[2] == 0.0) ? 1.0 : m.A[2];

  const double b = std::acos(K);
  m.BANG = b;
  g.BOUT = b * r.rot.ROTPR2 * kRadDeg;
  if (dbg) {
    dbgF(r, " B-AXIS = ", b * kRadDeg, 10, 3);
    dbgF(r, " TEMPB  = ", g.BOUT, 10, 3);
  }
  if (g.BOUT > r.rot.BMAX || g.BOUT < r.rot.BMIN) {
    report(r, Msg::BOutOfLimits);
  }

  double c;
  if (I == 0.0 && J == 0.0) {
    m.CANG = r.rot.ROTC;
    c = r.rot.ROTC;
  } else {
    // Measured from +Y towards +X.
    m.CANG = std::atan2(I, J);
    c = m.CANG * r.rot.ROTPR1;
  }
  g.COUT = rounded(c < 0.0 ? (c + kTwoPi) * kRadDeg : c * kRadDeg, r.is.ANGTOL);
  if (dbg) {
    dbgF(r, " C-AXIS = ", m.CANG * kRadDeg, 10, 3);
    dbgF(r, " TEMPC  = ", g.COUT, 10, 3);
  }
  if (g.COUT > r.rot.CMAX || g.COUT < r.rot.CMIN) {
    report(r, Msg::COutOfLimits);
  }

  const double cprev = static_cast<double>(g.CPREV);
  if (r.fl.LINCR) {
    // A control in G91 reads a rotary word as the turn itself, its sign the
    // direction: the words are written as the turns (the block writer makes
    // them increments from where the tables stand), C the shorter way as
    // the letters say, a half turn the direct way.
    double turn = g.COUT - cprev;
    if (turn > 180.0) turn -= 360.0;
    if (turn < -180.0) turn += 360.0;
    letter(r, RN_B1, "B");
    letter(r, RN_C1, "C");
    movedTo(r, RN_B1, static_cast<double>(g.BPREV));
    movedTo(r, RN_C1, cprev);
    g.BPREV = static_cast<float>(g.BOUT);
    g.CPREV = static_cast<float>(g.COUT);
    g.COUT = cprev + turn;
    return;
  }
  // Direction letters: the value is written positive, the sign of the turn
  // lives in the letter address and stays there for later blocks. C turns
  // the shorter way; a half turn goes the direct way.
  letter(r, RN_B1, static_cast<double>(g.BPREV) > g.BOUT ? "B-" : "B");
  g.BPREV = static_cast<float>(g.BOUT);
  g.BOUT = std::fabs(g.BOUT);
  if (cprev <= g.COUT)
    letter(r, RN_C1, g.COUT - cprev > 180.0 ? "C-" : "C");
  else
    letter(r, RN_C1, cprev - g.COUT > 180.0 ? "C" : "C-");
  g.CPREV = static_cast<float>(g.COUT);
  g.COUT = std::fabs(g.COUT);
  if (dbg) {
    dbgF(r, " ABS TEMPB = ", g.BOUT, 10, 3);
    dbgF(r, " ABS TEMPC = ", g.COUT, 10, 3);
  }
}

// ---------------------------------------------------------------- motion blocks

// The position in the frame of the turned tables.
void transformPoint(Run& r, Move& m) {
  const bool dbg = r.is.DBGLVL > 2;
  r.tl.CMPMAT = ZXXYROT(m.BANG * r.rot.CDIRS, m.CANG * r.rot.BDIRS);
  if (dbg) {
    const Mat34 mc = XYROT(m.CANG * r.rot.BDIRS);
    const Mat34 mb = ZXROT(m.BANG * r.rot.CDIRS);
    Line l;
    l.A(" ======= XYROT MATRIX (C-AXIS = ").F(m.CANG * r.rot.BDIRS * kRadDeg, 9, 3).A(")=======");
    r.lst(l);
    dbgMatrix(r, mc);
    l.clear();
    l.A(" ======= ZXROT MATRIX (B-AXIS = ").F(m.BANG * r.rot.CDIRS * kRadDeg, 9, 3).A(")=======");
    r.lst(l);
    dbgMatrix(r, mb);
    r.lst(freeForm(" =========== COMPOSIT MATRIX ============="));
    dbgMatrix(r, r.tl.CMPMAT);
  }

  Vec3 p = VSUB3(m.P, r.geo.ORIGIN);
  if (dbg) dbg3(r, "XYZ AFTER (ORIGIN) APPLIED:", p);
  if (r.fl.LROTCW) p = TRANSF(p, r.tl.CMPMAT);
  if (dbg) dbg3(r, "XYZ AFTER ROTATIONS APPLIED:", p);
  p = VADD3(p, r.geo.TRANS);
  if (dbg) dbg3(r, "XYZ AFTER (TRANS) APPLIED:", p);

  m.out.X = rounded(p[0], r.is.MCHTOL);
  m.out.chgX = axisMoves(r, RN_X1, m.out.X);
  m.out.Y = rounded(p[1], r.is.MCHTOL);
  m.out.chgY = axisMoves(r, RN_Y1, m.out.Y);
  double z = p[2];
  if (r.fl.LTLCMP) z += r.rs.TLLEN;
  m.out.Z = rounded(z, r.is.MCHTOL);
  m.out.chgZ = axisMoves(r, RN_Z1, m.out.Z);
  if (m.out.chgZ && r.reg.value(RN_Z1) < m.out.Z) m.out.zUp = true;
  if (m.out.chgX || m.out.chgY || m.out.chgZ) m.out.moves = true;
}

void clampBlocks(Run& r, const Move& m) {
  RotSta& t = r.rot;
  if (m.out.chgB && t.LBCLMP) {
    t.LBCLMP = false;
    r.reg.set(RN_M0, r.gm.MBUNCL);
    NCOUT(r);
  } else if (!m.out.chgB && !t.LBCLMP) {
    t.LBCLMP = true;
    r.reg.set(RN_M0, r.gm.MBCLMP);
    NCOUT(r);
  }
  if (m.out.chgC && t.LCCLMP) {
    t.LCCLMP = false;
    r.reg.set(RN_M0, r.gm.MCUNCL);
    NCOUT(r);
  } else if (!m.out.chgC && !t.LCCLMP) {
    t.LCCLMP = true;
    r.reg.set(RN_M0, r.gm.MCCLMP);
    NCOUT(r);
  }
}

// The restart sequence, positioned at the target; what it did not bring the
// machine to is moved by the block that follows.
void restart(Run& r, Move& m) {
  const GotoState& g = r.gt;
  const bool cuts = !r.fl.LRAPID && !r.cyc.LCYCMV && !r.cyc.LCYCON;
  RESTAR(r, m.out.X, m.out.Y, restartHeight(r, m.out, cuts), g.BOUT, g.COUT);
  restartRecheck(r, m.out);
}

void feedBlock(Run& r, const Move& m, double fval, double mode) {
  feedMode(r, mode);
  motionCode(r, Motion::Feed);
  setMoving(r, m.out, kAxesXYZBC);
  if (mode == kInverseTime)
    feedNumber(r, fval);
  else
    feedWord(r, fval);
  startCompensation(r, m.out.chgX || m.out.chgY);
  NCOUT(r);
}

}  // namespace

bool showsZero(const Run& r, RegName n, double v) {
  const int k = r.reg.idx(n);
  if (k <= 0) return false;
  // The decimals the word is written with, as PUTNC writes it.
  const int code = r.reg.r[k].REGFMT;
  const int d = std::min(code < 0 ? 0 : code % 10, r.prog->out.putncDecimals);
  // A value of at least one in size stays so at any number of decimals.
  if (d >= 0 && std::fabs(v) >= 1.0) return false;
  ROUND(v, d);
  return v == 0.0;
}

bool feedShowsZero(const Run& r, double f) { return showsZero(r, RN_F1, f); }

bool zeroFeedRefused(Run& r, double f, double mode) {
  if (!feedShowsZero(r, f)) return false;
  // F0 stops the control or faults it: the move is reported, not written.
  error(r, mode == kInverseTime ? Msg::CannotFeedRotary : Msg::FeedBelowMinimum, r.st.ISN, " ");
  Line n;
  n.F(f, 12, 6);
  report(r, Msg::ZeroFeedMove, n);
  return true;
}

namespace {

// Whether the table of the rotary register `n` turns on its way to `v`:
// from the angle its last block left it at, or, before any block placed it,
// from its start angle 0. A table whose word went stale (a block in machine
// coordinates named it) stands where no word of ours says, and turns.
bool tableTurns(const Run& r, RegName n, double v) {
  if (r.reg.idx(n) > 0 && r.reg.value(n) <= kUnset && !r.reg.stale(n)) return v != 0.0;
  return axisMoves(r, n, v);
}

// True when this GOTO ends in a feed move that is timed as inverse time: a
// table turns (or INVERS,LOCK times every feed move so). A move whose
// tables stand still is a straight feed move at the feed per minute, even
// where it writes their words for the first time.
bool inverseTime(const Run& r, const Move& m) { return r.fl.LFEDON && (m.turns || r.fl.LFLOCK); }
bool inverseTimeMove(const Run& r, const Move& m) {
  return m.out.moves && !r.fl.LRAPID && !r.cyc.LCYCMV && !r.cyc.LCYCON && inverseTime(r, m);
}

// What a skipped statement must leave as it found it.
struct Undo {
  GotoState gt;
  double ROTB, ROTC;
  Text<8> bLtr, cLtr;
  Mat34 CMPMAT;
};

Undo snapshot(const Run& r) {
  Undo u{r.gt, r.rot.ROTB, r.rot.ROTC, {}, {}, r.tl.CMPMAT};
  if (int k = r.reg.idx(RN_B1); k > 0) u.bLtr = r.reg.r[k].REGLTR;
  if (int k = r.reg.idx(RN_C1); k > 0) u.cLtr = r.reg.r[k].REGLTR;
  return u;
}

void restore(Run& r, const Undo& u) {
  r.gt = u.gt;
  r.rot.ROTB = u.ROTB;
  r.rot.ROTC = u.ROTC;
  if (int k = r.reg.idx(RN_B1); k > 0) r.reg.letter(k, u.bLtr);
  if (int k = r.reg.idx(RN_C1); k > 0) r.reg.letter(k, u.cLtr);
  r.tl.CMPMAT = u.CMPMAT;
}

}  // namespace

// ---------------------------------------------------------------- entry points

void millAxes(Run& r) { requireAxes(r, {RN_X1, RN_Y1, RN_Z1}); }

void requireAxes(Run& r, std::initializer_list<RegName> axes) {
  // Without its axis registers the machine's moves would go nowhere, and
  // without the motion code's register every move would run in whatever
  // mode the control holds (a rapid as a feed, an arc as a line): the NC
  // program would not hold the programmed motion, and the run would claim
  // success.
  auto need = [&r](RegName n) {
    if (r.reg.idx(n) > 0) return;
    configError(r, Msg::NoRegisterForMove, kRegNames[static_cast<std::size_t>(n)]);
  };
  for (RegName n : axes) need(n);
  need(RN_G1);
}

void PPGOTO(Run& r) {
  // The documentation shows the milling GOTO whatever the cutter would be.
  // The milling move is the machine's (the table-table GTMILL is Halvetor's
  // slot); a program whose row names none makes no milling move.
  if (r.fl.LHELP || r.ch.MCTYPE == "MILL") {
    if (r.prog->routines.GTMILL) {
      if (!r.fl.LHELP) millAxes(r);
      r.prog->routines.GTMILL(r);
    } else if (!r.fl.LHELP) {
      report(r, Msg::MillingUnavailable);
    }
  } else if (r.ch.MCTYPE == "TURN") {
    GTTURN(r);
  } else {
    error(r, Msg::InvalidToolType, r.st.ISN, " ");
  }
}

void GTTURN(Run& r) {
  // The move is not made: the run must not end as a success.
  report(r, Msg::TurningUnavailable);
}

void WINDUP(Run& r, double& angle, double& last, int& ierr) {
  ierr = 0;
  angle = angle * 180.0 / kPi;
  if (std::fabs(angle) > 180.001) {
    ierr = 2;
    Line l;
    l.A(" WINDUP INPUT ANGLE OUT OF RANGE => ").F(angle, 9, 3);
    r.lst(l);
  }
  const double from = last;
  if (angle < 0.0) angle += 360.0;
  double rem = turnRemainder(last, 360.0);
  if (rem < 0.0) rem += 360.0;
  if (angle > rem) {
    const double d = angle - rem;
    last = d > 180.0 ? last - (360.0 - d) : last + d;
  } else {
    const double d = rem - angle;
    last = d > 180.0 ? last + (360.0 - d) : last - d;
  }
  // Half a turn either way is a tie, whatever the last bits of the
  // arithmetic say: never a reason to wind the axis further out. The other
  // way round wins when it ends nearer zero.
  if (std::fabs(std::fabs(last - from) - 180.0) < kHalfTurnTie) {
    const double other = last > from ? last - 360.0 : last + 360.0;
    if (std::fabs(other) < std::fabs(last) - kHalfTurnTie) last = other;
  }
  angle = last;
}

void GTMILL(Run& r) {
  if (r.fl.LHELP) {
    helpScreen(r);
    return;
  }
  GotoState& g = r.gt;
  const Undo undo = snapshot(r);

  r.rs.VTOLER = kVtoler;  // SET/VTOLER does not reach the GOTO
  if (r.is.DBGLVL > 1) enterLines(r);
  Move m;
  cleanAxis(r.geo.TLVEC);
  // The cutter path goes through the TRACUT matrix before the tables are
  // solved for it; the last cutter location stays the programmed point.
  m.P = r.geo.CUTPT;
  m.A = r.geo.TLVEC;
  cutterPath(r, m.P, m.A);
  cleanAxis(m.A);

  if (r.st.NPARAM > 4) {
    const bool single = r.rot.ROTTYP % 2 != 0;
    // The two-solution routine leaves B as written already.
    if (single) {
      singleSolution(r, m);
      g.BOUT = rounded(g.BOUT, r.is.ANGTOL);
    } else {
      twoSolution(r, m);
    }
    if (axisMoves(r, RN_B1, g.BOUT)) m.out.chgB = m.out.moves = true;
    g.COUT = rounded(g.COUT, r.is.ANGTOL);
    if (axisMoves(r, RN_C1, g.COUT)) m.out.chgC = m.out.moves = true;
    m.turns = (m.out.chgB && tableTurns(r, RN_B1, g.BOUT)) || (m.out.chgC && tableTurns(r, RN_C1, g.COUT));
    if (!single) {
      // The tables stop at the angles as written: the point is turned by
      // those, so the tool tip lands where the block says.
      m.BANG = g.BOUT / kRadDeg;
      m.CANG = g.COUT / kRadDeg;
    }
    g.lastBANG = m.BANG;
    g.lastCANG = m.CANG;
  } else {
    // A move without a tool axis (GODLTA): the tables stay where they are
    // and the point is taken in their frame.
    m.BANG = g.lastBANG;
    m.CANG = g.lastCANG;
  }
  m.out.B = g.BOUT;
  m.out.C = g.COUT;

  // Automatic retract before a rapid that turns a table with the tool below
  // the clearance plane.
  if ((m.out.chgB || m.out.chgC) && r.geo.FROMPT[2] < r.rs.CLRPLN && r.fl.LRAPID && r.fl.LRETRC) {
    motionChanged(r, kPlainRapid);
    r.reg.set(RN_Z1, r.rs.CLRPLN);
    NCOUT(r, "(AUTOMATIC TOOL RETRACT)");
  }

  transformPoint(r, m);

  if (inverseTimeMove(r, m) && !(r.rs.FEED > 0.0)) {
    // Inverse time needs a move time; without a feed there is none: the
    // feed is missing, and the move is refused with the feed's error.
    restore(r, undo);
    error(r, Msg::FeedBelowMinimum, r.st.ISN, " ");
    return;
  }

  if (!r.fl.LRESTR && r.rot.LCLAUT) clampBlocks(r, m);

  // Restart first; what it leaves to do, or else the move itself.
  bool moved, reached;
  if (r.fl.LRESTR) {
    restart(r, m);
    moved = m.out.moves || r.cyc.LCYCMV;
    reached = true;
  } else {
    // Nothing moves and no cycle starts: the machine stays where it was.
    moved = m.out.moves || r.cyc.LCYCMV;
    reached = moved;
  }

  if (!moved) {
    // no block
  } else if (r.cyc.LCYCMV) {
    cycleFirstPoint(r, m.out);
  } else if (r.cyc.LCYCON) {
    cycleRepeat(r, m.out);
  } else if (r.fl.LRAPID) {
    rapidBlocks(r, m.out);
  } else if (m.out.moves) {
    double fval = cuttingFeed(r);
    double mode = kPerMinute;
    bool timed = true;
    if (inverseTime(r, m)) {
      timed = IVFEED(r, fval);
      r.fl.LFDOUT = true;
      mode = kInverseTime;
    }
    if (timed && zeroFeedRefused(r, fval, mode)) {
      reached = false;
    } else if (timed) {
      feedBlock(r, m, fval, mode);
    } else {
      error(r, Msg::CannotFeedRotary, r.st.ISN, " ");
      reached = false;
    }
  }

  if (reached) {
    // The point is reached: last cutter location (input frame) and machine
    // position.
    pointReached(r, r.geo.CUTPT, r.geo.TLVEC);
    r.fl.LHOME = false;
  }

  r.rot.ROTC = g.COUT / kRadDeg;
  if (r.is.DBGLVL > 1) r.lst("  EXIT GTMILL");
  moveMade(r);
}

}  // namespace zem
