/*
 * Runs the frame handlers on single statements and compares the blocks, the run's state and the
 * error count they leave. The table-driven tests build a fresh WordRun for each row, seed
 * registers and flags, pass the statement text with a handler to run, and then read the results
 * back through nc(), listing() or console(). Rows with more than one statement share one WordRun,
 * so later statements see the matrix or table angles left by earlier ones. Several tests first run
 * a longer or valid statement, so that a faulty one has leftovers to pick up or state to damage.
 */
#include "core/motion/xform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/motion/vecmat.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;
using Lines = std::vector<std::string>;

// N, the motion group, the set-position and work-offset groups (the offset
// group with one decimal for G54.1), X, Y, Z, the tables and P2.
const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999},     {RN_G1, "G", 210, true, 0, 99},
    {RN_G3, "G", 210, true, 0, 99},        {RN_G10, "G", 211, true, 0, 99},
    {RN_X1, "X", 414, true, -9999, 9999},  {RN_Y1, "Y", 414, true, -9999, 9999},
    {RN_Z1, "Z", 414, true, -9999, 9999},  {RN_B1, "B", 313, true, -360, 360},
    {RN_C1, "C", 313, true, -9999, 9999},  {RN_P2, "P", 210, false, 0, 99},
};

// ---------------------------------------------------------------- ROTATE

TEST(Rotate, MovesOneTable) {
  // A B move is kept in ROTA and ROTBL, a C move in ROTB and ROTCL, so one expected value serves
  // each pair and the other pair must stay 0.
  struct Case {
    std::vector<std::string> stmts;
    double g1, b, c;  // register values before (kUnset: none)
    Lines nc;
    double rota, rotb;  // ROTA and ROTB after (both 0 before)
    int errors;
  };
  // INCR adds to the register: C at 10 with -45 gives C-35. ATANGL takes an absolute angle and the
  // sense word gives its sign, so 90,CCLW becomes -90. In the row that is already at 20 no block
  // is written and ROTA stays 0, so the angle is not stored either. Rows with an error write no
  // block and leave both angles at 0.
  const Case cases[] = {
      {{"ROTATE/BAXIS,30"}, 1, kUnset, kUnset, {"N1 G0 B30"}, 30, 0, 0},
      {{"ROTATE/BAXIS,30", "ROTATE/BAXIS,30"}, 1, kUnset, kUnset, {"N1 G0 B30"}, 30, 0, 0},
      {{"ROTATE/BAXIS,30"}, 0, kUnset, kUnset, {"N1 B30"}, 30, 0, 0},  // already rapid
      {{"ROTATE/CAXIS,INCR,-45"}, 0, kUnset, 10, {"N1 C-35"}, 0, -35, 0},
      {{"ROTABL/CAXIS,INCREMENT,5"}, 0, kUnset, kUnset, {"N1 C5"}, 0, 5, 0},  // a table not moved yet stands at 0
      {{"ROTATE/CAXIS,ATANGL,90,CCLW"}, 0, kUnset, kUnset, {"N1 C-90"}, 0, -90, 0},
      {{"ROTATE/BAXIS,ATANGL,90,CLW"}, 0, kUnset, kUnset, {"N1 B90"}, 90, 0, 0},
      {{"ROTATE/BAXIS,ATANGL,20"}, 0, 20, kUnset, {}, 0, 0, 0},  // already there
      {{"ROTATE/AAXIS,30"}, 0, kUnset, kUnset, {}, 0, 0, 1},
      {{"ROTATE/BAXIS,30,CCLW"}, 0, kUnset, kUnset, {}, 0, 0, 1},  // no angle of its own
      {{"ROTATE/BAXIS,ATANGL"}, 0, kUnset, kUnset, {}, 0, 0, 1},
      {{"ROTATE/BAXIS,ATANGL,X"}, 0, kUnset, kUnset, {}, 0, 0, 1},
      {{"ROTATE/BAXIS,30,5"}, 0, kUnset, kUnset, {}, 0, 0, 1},  // the plain form has three words
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    // G0 appears in the block only when the register does not already hold 0, which is why the
    // rows starting from G1 expect G0 B30 and the others just the axis word.
    t.r.reg.asWritten(RN_G1, c.g1);
    t.r.reg.asWritten(RN_B1, c.b);
    t.r.reg.asWritten(RN_C1, c.c);
    for (const std::string& s : c.stmts) t.run(PPROTA, s);
    EXPECT_EQ(t.nc(), c.nc) << c.stmts[0];
    EXPECT_EQ(t.r.rot.ROTA, c.rota) << c.stmts[0];
    EXPECT_EQ(t.r.rot.ROTBL, c.rota) << c.stmts[0];
    EXPECT_EQ(t.r.rot.ROTB, c.rotb) << c.stmts[0];
    EXPECT_EQ(t.r.rot.ROTCL, c.rotb) << c.stmts[0];
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmts[0];
  }
}

// ROTC holds the angle in radians at single precision: 180 degrees is 3.1415927410125732, about
// 9e-8 above pi. The exact comparison would fail with a double precision pi. ROTA belongs to the
// other table and must not change.
TEST(Rotate, KeepsTheCAngleInRadians) {
  WordRun t(kRegs);
  t.run(PPROTA, "ROTATE/CAXIS,180");
  EXPECT_EQ(t.r.rot.ROTC, 3.1415927410125732);
  EXPECT_EQ(t.r.rot.ROTA, 0.0);
}

// ---------------------------------------------------------------- TLAXIS

TEST(Tlaxis, StoresTheAxisAndCallsTheSwivelCycle) {
  // The tolerance differs by row because some C values lie only 2.5e-6 from a round angle: 5e-8
  // tells 89.9999975 from 90, while 5e-5 is enough for the others.
  struct Case {
    std::string stmt;
    bool mcall, swap;
    Vec3 axis;      // stored axis after
    bool call;      // rewritten as CALL/CYC800
    double c, b;    // the call's values
    double tol;
    int errors;
  };
  // B is the tilt from Z, the arc cosine of the third component: 0.6 gives 53.1301 and 0.8 gives
  // 36.8699. C is the direction in the XY plane, so (0,-1,0) gives 270, and the swap flag turns 0
  // into 90. A component of 2 has no arc cosine: the axis is still stored, but an error is counted
  // and no call is made.
  const Case cases[] = {
      {"TLAXIS/0,0,1", true, false, {0, 0, 1}, true, 0, 0, 0, 0},
      {"TLAXIS/0.8,0,0.6", true, false, {0.8, 0, 0.6}, true, 0, 53.1301, 5e-5, 0},
      {"TLAXIS/0.8,0,0.6", true, true, {0.8, 0, 0.6}, true, 89.9999975, 53.1301, 5e-8, 0},
      {"TLAXIS/0,-1,0", true, false, {0, -1, 0}, true, 270.0000025, 90, 5e-8, 0},
      {"TLAXIS/0,A,1", true, false, {0, 0.6, 0.8}, true, 90, 36.8699, 5e-5, 1},  // the stored axis
      {"TLAXIS/0,0,1", false, false, {0, 0, 1}, false, 0, 0, 0, 0},
      {"TLAXIS/0,0", false, false, {0, 0.6, 0.8}, false, 0, 0, 0, 1},  // word 4 left over
      {"TLAXIS/0,0,2", true, false, {0, 0, 2}, false, 0, 0, 0, 1},  // no tilt angle
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.run(PPTLAX, "TLAXIS/9,0.6,0.8");  // a longer statement before, the stored axis (0, 0.6, 0.8) when MCALL is off
    // Set directly after the first statement, so every row starts from the same axis whatever that
    // statement stored. Rows that fail to read a component are expected to show these values
    // again.
    t.r.geo.TLAXIS = {0, 0.6, 0.8};
    // Cleared so that the later check on LMCALL reflects only the statement under test.
    t.r.fl.LMCALL = false;
    t.r.fl.LTAMCL = c.mcall;
    t.r.fl.LSWPXY = c.swap;
    t.run(PPTLAX, c.stmt);
    EXPECT_EQ(t.r.geo.TLAXIS, c.axis) << c.stmt;
    EXPECT_EQ(t.r.fl.LMCALL, c.call) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
    // Without a call there are no rewritten words to check.
    if (!c.call) continue;
    const Params& st = t.r.st;
    EXPECT_EQ(st.NPARAM, 6);
    EXPECT_EQ(st.WORD[1].trim(), "CALL");
    EXPECT_EQ(st.WORD[2].trim(), "CYC800");
    EXPECT_EQ(st.WORD[3].trim(), "CX");
    EXPECT_EQ(st.WORD[5].trim(), "BX");
    // LNUM marks the words that count as numbers. Only the two angles may carry it, since the
    // rewritten statement is dispatched again and its names must be read as words.
    EXPECT_FALSE(st.LNUM[1] || st.LNUM[2] || st.LNUM[3] || st.LNUM[5]) << c.stmt;
    EXPECT_TRUE(st.LNUM[4] && st.LNUM[6]) << c.stmt;
    EXPECT_NEAR(st.PARAM[4], c.c, c.tol) << c.stmt;
    EXPECT_NEAR(st.PARAM[6], c.b, 5e-5) << c.stmt;  // B to four decimals
  }
}

// The rewritten statement needs its angles as text as well as in PARAM. Trailing zeros are dropped
// but the decimal point stays, so a zero angle reads "0." and not "0".
TEST(Tlaxis, CallWordsAreTheValuesAsText) {
  WordRun t(kRegs);
  t.r.fl.LTAMCL = true;
  t.run(PPTLAX, "TLAXIS/0.8,0,0.6");
  EXPECT_EQ(t.r.st.WORD[6].trim(), "53.1301");
  EXPECT_EQ(t.r.st.WORD[4].trim(), "0.");
}

// ---------------------------------------------------------------- PIVOTZ, TRANS, ORIGIN/x,y

TEST(Frame, PivotTranslationAndOrigin) {
  // UNITFC scales the programmed lengths before they are stored, so TRANS/1,2,3 with a factor of 2
  // gives (2,4,6).
  struct Case {
    Handler h;
    std::string stmt;
    double unitfc;
    Vec3 pivot, trans, origin;  // after; before: pivot (1,1,1), trans (1,1,1), origin (0,0,7)
    int errors, warnings;
  };
  const Vec3 one{1, 1, 1}, org{0, 0, 7};
  // The three statements treat a wrong word count differently. PIVOTZ wants exactly three values
  // and counts an error otherwise; TRANS ignores a fourth value and only warns when one is short.
  // ORIGIN accepts two values and then keeps the old Z, here 7, but warns on a single one. A word
  // in place of a number is an error in all three, and nothing is stored.
  const Case cases[] = {
      {PPPIVZ, "PIVOTZ/0.0,6.0,4.0", 2, {0, 12, 8}, one, org, 0, 0},  // lengths of the part program's units
      {PPPIVZ, "PIVOTZ/1,2", 1, one, one, org, 1, 0},
      {PPPIVZ, "PIVOTZ/1,2,3,4", 1, one, one, org, 1, 0},
      {PPPIVZ, "PIVOTZ/1,Z,3", 1, one, one, org, 1, 0},
      {PPTRAN, "TRANS/1,2,3", 2, one, {2, 4, 6}, org, 0, 0},
      {PPTRAN, "TRANS/1,2,3,9", 1, one, {1, 2, 3}, org, 0, 0},
      {PPTRAN, "TRANS/1,2", 1, one, one, org, 0, 1},
      {PPTRAN, "TRANS/1,X,3", 1, one, one, org, 1, 0},
      {PPORIG, "ORIGIN/10,5", 1, one, one, {10, 5, 7}, 0, 0},
      {PPORIG, "ORIGIN/10,5,2", 2, one, one, {20, 10, 4}, 0, 0},
      {PPORIG, "ORIGIN/10", 1, one, one, org, 0, 1},
      {PPORIG, "ORIGIN/10,Y", 1, one, one, org, 1, 0},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    // A handler that read by position without checking the word count would find these values:
    // ORIGIN/10,5 would then set Z to 1 instead of keeping 7.
    t.run(PPTRAN, "TRANS/1,1,1,5,5,5,5,5,5");  // leaves words behind
    // The starting values come after the statement above, because that one changes TRANS itself.
    t.r.geo.PIVOTZ = one;
    t.r.geo.TRANS = one;
    t.r.geo.ORIGIN = org;
    t.r.rs.UNITFC = c.unitfc;
    t.run(c.h, c.stmt);
    EXPECT_EQ(t.r.geo.PIVOTZ, c.pivot) << c.stmt;
    EXPECT_EQ(t.r.geo.TRANS, c.trans) << c.stmt;
    EXPECT_EQ(t.r.geo.ORIGIN, c.origin) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
    EXPECT_EQ(t.r.ctl.NWARN, c.warnings) << c.stmt;
    EXPECT_TRUE(t.nc().empty()) << c.stmt;
  }
}

// ---------------------------------------------------------------- ORIGIN work offsets

TEST(Origin, WorkOffsets) {
  // The flags start as off and on, so rows expecting false and true show only that the statement
  // ends there, not whether it wrote them.
  struct Case {
    std::string stmt;
    int tool;       // ITLSEQ
    bool restart;   // LRESTR
    Lines nc;
    double fixcod;  // 54 before
    bool grp, fix;  // LORGRP, LORFIX after (before: off, on)
    int errors;
  };
  // In the first group, numbers 0 to 2 count up from G53, so 2 gives 55, while 54 is taken as the
  // code itself. In group 2 the number becomes the P word of G54.1; 60 is cut to 48 with an error,
  // yet the block is still written. GROUP,1 with a bad or short tail has already switched the
  // flags when the error is counted, but FIXCOD stays 54.
  const Case cases[] = {
      {"ORIGIN/FIXTUR,2", 0, false, {}, 55, true, false, 0},
      {"ORIGIN/FIXTUR,2", 1, false, {"N1 G55"}, 55, true, false, 0},
      {"ORIGIN/FIXTURE,0", 1, false, {"N1 G53"}, 53, true, false, 0},
      {"ORIGIN/FIXTUR,54", 1, false, {"N1 G54"}, 54, true, false, 0},
      {"ORIGIN/FIXTUR,1", 1, true, {}, 54, true, false, 0},  // the restart block carries it
      {"ORIGIN/GROUP,1,FIXTUR,3", 1, false, {"N1 G56"}, 56, true, false, 0},
      {"ORIGIN/GROUP,2,FIXTUR,5", 1, false, {"N1 G54.1 P5"}, 5, false, true, 0},
      {"ORIGIN/GROUP,2,FIXTUR,60", 1, false, {"N1 G54.1 P48"}, 48, false, true, 1},
      {"ORIGIN/GROUP,2,FIXTUR,7", 0, false, {}, 7, false, true, 0},
      {"ORIGIN/GROUP,1,TOOL,3", 1, false, {}, 54, true, false, 1},
      {"ORIGIN/GROUP,3,FIXTUR,3", 1, false, {}, 54, false, true, 0},
      {"ORIGIN/GROUP,1,FIXTUR", 1, false, {}, 54, true, false, 1},
      {"ORIGIN/DATUM,1,2,3", 1, false, {"N1 G92 X1 Y2 Z3"}, 54, false, true, 0},
      {"ORIGIN/DATUM,1,2", 1, false, {}, 54, false, true, 0},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.rs.UNITFC = 1;
    t.r.rs.FIXCOD = 54;
    t.r.fl.LORGRP = false;
    t.r.fl.LORFIX = true;
    // With ITLSEQ at 0 the offset is recorded in FIXCOD but no block is written; the first row
    // shows this against the second.
    t.r.is.ITLSEQ = c.tool;
    t.r.fl.LRESTR = c.restart;
    t.run(PPORIG, c.stmt);
    EXPECT_EQ(t.nc(), c.nc) << c.stmt;
    EXPECT_EQ(t.r.rs.FIXCOD, c.fixcod) << c.stmt;
    EXPECT_EQ(t.r.fl.LORGRP, c.grp) << c.stmt;
    EXPECT_EQ(t.r.fl.LORFIX, c.fix) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
  }
}

// The control stands at the declared position in its new frame; the next
// move writes every axis.
TEST(Origin, DatumScalesAndTheNextMoveWritesEveryAxis) {
  WordRun t(kRegs);
  t.r.rs.UNITFC = 2;
  t.run(PPORIG, "ORIGIN/DATUM,1,2,3");
  EXPECT_EQ(t.r.reg.value(RN_X1), 2);
  EXPECT_EQ(t.r.reg.value(RN_Y1), 4);
  EXPECT_EQ(t.r.reg.value(RN_Z1), 6);
  // The registers hold the declared position but count as stale, so a following move to X2 would
  // still be written although the value is unchanged.
  for (RegName n : {RN_X1, RN_Y1, RN_Z1}) EXPECT_EQ(t.r.reg.last(n), kStale);
  // DATUM goes to the control as G92 and must not also shift the program origin, or the offset
  // would count twice.
  EXPECT_EQ(t.r.geo.ORIGIN, (Vec3{0, 0, 0}));
  EXPECT_EQ(t.nc(), Lines{"N1 G92 X2 Y4 Z6"});
}

TEST(Origin, AdjustShiftsTheLinearLimits) {
  const Lines listed = {"<<<< X-AXIS LIMITS =     -11.0000      9.0000",
                        "<<<< Y-AXIS LIMITS =     -22.0000     18.0000",
                        "<<<< Z-AXIS LIMITS =     -33.0000     27.0000"};
  // ADJUST must work behind each of these forms, although it stands at a different word position
  // in them.
  for (const std::string s : {"ORIGIN/FIXTUR,1,ADJUST,1,2,3", "ORIGIN/GROUP,1,FIXTUR,1,ADJUST,1,2,3",
                              "ORIGIN/SHIFT,0,ADJUST,1,2,3"}) {
    WordRun t(kRegs);
    RState& g = t.r.rs;
    // The adjustment is subtracted from both ends, so the range keeps its width: X with 1 goes
    // from -10..10 to -11..9, and Z with 3 from -30..30 to -33..27.
    g.XMIN = -10, g.XMAX = 10, g.YMIN = -20, g.YMAX = 20, g.ZMIN = -30, g.ZMAX = 30;
    t.r.fl.LLIMIT = false;
    t.run(PPORIG, s);
    EXPECT_EQ(g.XMIN, -11) << s;
    EXPECT_EQ(g.YMAX, 18) << s;
    EXPECT_EQ(g.ZMIN, -33) << s;
    EXPECT_FALSE(t.r.fl.LLIMIT) << s;
    Lines l = t.listing();
    ASSERT_GE(l.size(), 3u) << s;
    // Only the last three lines are compared, so anything listed before the limits does not
    // matter.
    EXPECT_EQ(Lines(l.end() - 3, l.end()), listed) << s;
  }
  // ADJUST cut short changes nothing.
  WordRun t(kRegs);
  t.r.rs.XMIN = -10;
  t.run(PPORIG, "ORIGIN/FIXTUR,1,ADJUST,1,2");
  EXPECT_EQ(t.r.rs.XMIN, -10);
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

// ---------------------------------------------------------------- TRACUT

Vec3 carry(const WordRun& t, Vec3 p) { return TRANSF(p, t.r.tl.TRMAT); }

// The tolerance of 1e-6 leaves room for the single precision angles, which put a quarter turn off
// by about 9e-8 per unit of length.
void expectNear(const Vec3& a, const Vec3& b, const std::string& what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << what << " " << i;
}

TEST(Tracut, ComposesTransformations) {
  struct Case {
    std::vector<std::string> stmts;
    Vec3 p, image;  // a point and where the combined matrix carries it
  };
  // A new statement acts after those already combined. The origin shifted by 1 in X and then
  // turned 90 degrees lands on (0,1,0); turned first, it stays put and the shift takes it to
  // (1,0,0). The rotation names give the sense: ZXROT carries Z towards X, YZROT carries Y towards
  // Z. Twelve plain numbers fill the matrix by rows, with the shift in every fourth place.
  const Case cases[] = {
      {{"TRACUT/XYROT,90"}, {1, 0, 0}, {0, 1, 0}},
      {{"TRACUT/TRANSL,1,0,0", "TRACUT/XYROT,90"}, {0, 0, 0}, {0, 1, 0}},
      {{"TRACUT/XYROT,90", "TRACUT/TRANSL,1,0,0"}, {0, 0, 0}, {1, 0, 0}},
      {{"TRACUT/ZXROT,90"}, {0, 0, 1}, {1, 0, 0}},
      {{"TRACUT/YZROT,90"}, {0, 1, 0}, {0, 0, 1}},
      {{"TRACUT/1,0,0,5,0,1,0,6,0,0,1,7"}, {1, 1, 1}, {6, 7, 8}},
      {{"TRACUT/0,-1,0,0,1,0,0,0,0,0,1,0"}, {1, 0, 0}, {0, 1, 0}},  // row by row
      {{"TRACUT/XYROT,90", "TRACUT/NOMOREX"}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    for (const std::string& s : c.stmts) t.run(PPTRAC, s);
    expectNear(carry(t, c.p), c.image, c.stmts[0]);
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmts[0];
  }
}

TEST(Tracut, AngleInSinglePrecisionDegrees) {
  WordRun t(kRegs);
  t.run(PPTRAC, "TRACUT/XYROT,90");
  // 90 degrees is 1.570796413041394 radians, a little past a quarter turn.
  EXPECT_NEAR(t.r.tl.TRMAT[0], -8.6246e-8, 1e-11);
  // Exact equality fixes the radian value itself; the near check above would also accept a
  // slightly different conversion.
  EXPECT_EQ(t.r.tl.TRMAT[0], std::cos(1.570796413041394));
}

TEST(Tracut, FaultsLeaveTheMatrix) {
  struct Case {
    std::string stmt;
    int errors;
    std::string message;
  };
  // The plain matrix form needs exactly twelve numbers, so both eleven and thirteen are refused.
  // The messages carry ISN 2 because the faulty statement is the second one run.
  const Case cases[] = {
      {"TRACUT/XZROT,90", 1, "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   XZROT  ISN =         2"},
      {"TRACUT/TRANSL,1,2", 1, "!!! ERROR!  - SYNTAX, PARAMETER WORD EXPECTED -  ISN =         2"},
      {"TRACUT/1,2,3,4,5,6,7,8,9,10,11", 1, "!!! ERROR!  - SYNTAX, PARAMETER WORD EXPECTED -  ISN =         2"},
      {"TRACUT/1,2,3,4,5,6,7,8,9,10,11,12,13", 1, "!!! ERROR!  - SYNTAX, PARAMETER WORD EXPECTED -  ISN =         2"},
      {"TRACUT/SHIFT,1,2,3", 1, "!!! ERROR!  - SYNTAX, PARAMETER WORD EXPECTED -  ISN =         2"},
      {"TRACUT/XYROT,A", 1, "!!! ERROR!  - INVALID SYNTAX, NUMBER EXPECTED -  ISN =         2"},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    // Gives the matrix a shift first, so that a fault which reset it to identity would show as
    // well as one which composed a partial transformation.
    t.run(PPTRAC, "TRACUT/TRANSL,1,2,3");
    const Mat34 before = t.r.tl.TRMAT;
    const std::size_t listed = t.listing().size();
    // The listing is switched to a second file, so that it holds nothing but the message of the
    // faulty statement.
    t.r.f.lst.open(t.dir / "t2.NCList");
    t.run(PPTRAC, c.stmt);
    EXPECT_EQ(t.r.tl.TRMAT, before) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
    // Closed before reading, so that buffered text has reached the file.
    t.r.f.lst.close();
    EXPECT_EQ(test::lines(test::readFile(t.dir / "t2.NCList")), Lines{c.message}) << c.stmt;
    // The valid statement lists four lines at the default level: the heading and three rows of the
    // combined matrix.
    EXPECT_EQ(listed, 4u);
  }
}

TEST(Tracut, ListsTheMatrices) {
  WordRun t(kRegs);
  // At level 2 the programmed values and their own matrix are listed ahead of the combined one; at
  // level 0 only the combined matrix appears. NOMORE therefore adds four lines, showing the
  // identity.
  t.r.is.DBGLVL = 2;
  t.run(PPTRAC, "TRACUT/TRANSL,1,2,3");
  t.r.is.DBGLVL = 0;
  t.run(PPTRAC, "TRACUT/NOMORE");
  const Lines want = {
      "  ========= PROGRAMMED TRACUT MATRIX ==========",
      "TRANSL          =    1.000    2.000    3.000",
      "    1.0000    0.0000    0.0000    1.0000",
      "    0.0000    1.0000    0.0000    2.0000",
      "    0.0000    0.0000    1.0000    3.0000",
      "  =========== COMBINED TRACUT MATRIX ===========",
      "    1.0000    0.0000    0.0000    1.0000",
      "    0.0000    1.0000    0.0000    2.0000",
      "    0.0000    0.0000    1.0000    3.0000",
      "  =========== COMBINED TRACUT MATRIX ===========",
      "    1.0000    0.0000    0.0000    0.0000",
      "    0.0000    1.0000    0.0000    0.0000",
      "    0.0000    0.0000    1.0000    0.0000",
  };
  EXPECT_EQ(t.listing(), want);
}

TEST(Tracut, AngleFormIsListedWithOneValue) {
  WordRun t(kRegs);
  t.r.is.DBGLVL = 2;
  t.run(PPTRAC, "TRACUT/ZXROT,30");
  Lines l = t.listing();
  ASSERT_GE(l.size(), 2u);
  // The line after the heading shows just the angle, where TRANSL shows three values.
  EXPECT_EQ(l[1], "ZXROT           =   30.000");
}

// ---------------------------------------------------------------- help screens

TEST(FrameHelp, ScreensInsteadOfActing) {
  // The line count includes the title and its underline.
  struct Case {
    Handler h;
    std::string title;
    std::size_t lines;
  };
  const Case cases[] = {
      {PPROTA, "ROTATE A-axis.", 17},
      {PPPIVZ, "PIVOTZ length definition.", 15},
      {PPTRAN, "Varnic translation function.", 14},
      {PPORIG, "ORIGIN coordinate system select or reset", 28},
      {PPTRAC, "TRACUT function.", 12},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.fl.LHELP = true;
    // Each handler gets the same TRANS statement: with LHELP set it prints its own screen whatever
    // the words say. For PPTRAN the statement is valid, so the unchanged TRANS below proves that
    // help replaces the action.
    t.run(c.h, "TRANS/1,2,3");
    const Lines con = t.console();
    ASSERT_EQ(con.size(), c.lines) << c.title;
    EXPECT_EQ(con[0], std::string(12, ' ') + test::pad(c.title, 80));
    EXPECT_EQ(con[1], std::string(12, ' ') + test::pad(std::string(c.title.size(), '='), 80));
    // Each line is 12 blanks plus a field padded to 80, which makes 92 characters.
    for (const std::string& l : con) EXPECT_EQ(l.size(), 92u) << c.title;
    EXPECT_EQ(t.r.geo.TRANS, (Vec3{0, 0, 0}));
    EXPECT_TRUE(t.nc().empty());
  }
}

}  // namespace
}  // namespace zem
