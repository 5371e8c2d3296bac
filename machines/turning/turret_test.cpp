// The turret tool change, and the drilling cycle written as moves.
#include <gtest/gtest.h>

#include "core/kernel/kernel.h"
#include "tests/support/lathe_run.h"

namespace zem::test {
namespace {

// A lathe run with three short macros in place, so that a block shows which step of the change
// wrote it: G0 X0. is the retract, the T word the change itself. The first change puts the tool
// comment behind its T block, later ones write it as a line of its own.
struct Lathe : LatheRun {
  Lathe() {
    macro(MAC_RETRCT, {"G1(0) X1(HOMEX)"});
    macro(MAC_TLCHG1, {"TPRINT>", "T1()"});
    macro(MAC_TLCHG, {"TPRINT", "T1()"});
  }
  double t1() { return value(RN_T1); }
};

// T1 ends as 100 x station + offset in either order of the pairs, and FACE and TOOL both add their
// hundreds: FACE,2,TOOL,3 gives 200 + 300 = 500. TURRET/ADJUST builds on the station that the last
// FACE or TOOL pair stored, 0 before there is one. TURRET/5 writes its word without storing a
// station, so the 6 ahead of it still gives 604.
TEST(LatheTurret, TheTurretWordOfEachForm) {
  struct Case {
    std::vector<std::string_view> stmts;
    double t;
  } cases[] = {
      {{"TURRET/FACE,5,ADJUST,3"}, 503},
      {{"TURRET/ADJUST,3,FACE,5"}, 503},
      {{"TURRET/FACE,2,TOOL,3"}, 500},
      {{"TURRET/FACEXX,4"}, 400},
      {{"TURRET/FACE,6", "TURRET/ADJUST,4"}, 604},
      {{"TURRET/ADJUST,4"}, 4},
      {{"TURRET/FACE,6", "TURRET/5", "TURRET/ADJUST,4"}, 604},
      {{"LOADTL/7"}, 700},
      {{"LOAD/TOOL,3,ADJUST,3"}, 303},
      {{"TURRET/FACE,1,GAGE,4,0,ADJUST,1"}, 101},
  };
  for (const Case& c : cases) {
    // The stored station and the change count outlive a statement, so each case needs a run of its
    // own.
    Lathe t;
    for (std::string_view s : c.stmts) t.line(s);
    EXPECT_EQ(t.t1(), c.t) << c.stmts.back();
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmts.back();
  }
  Lathe g;
  g.line("TURRET/FACE,1,GAGE,4,0,ADJUST,1");
  EXPECT_EQ(g.r.rs.TLLEN, 4.0);
}

TEST(LatheTurret, ChangesRetractWalkTheirMacroAndArmTheRestart) {
  Lathe t;
  t.textStatement("TPRINT/OD ROUGH");
  DISPAT(t.r);
  t.line("TURRET/FACE,1,ADJUST,1");
  EXPECT_TRUE(t.r.fl.LRESTR);
  EXPECT_EQ(t.r.is.IFMODE, 0);
  t.r.fl.LRESTR = false;
  t.line("TURRET/FACE,3,ADJUST,3");
  // Cleared by hand, or the flag armed by the change before would hide that LOADTL/7 arms none.
  t.r.fl.LRESTR = false;
  t.line("LOADTL/7");  // at once: no macro, no restart
  EXPECT_FALSE(t.r.fl.LRESTR);
  EXPECT_EQ(t.r.is.ITLSEQ, 3);
  // The 10 characters of (OD ROUGH) and 109 blanks fill the comment line's field of 119. The first
  // change has no retract ahead of it; LOADTL/7 has one, although it walks no macro.
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"T0101 (OD ROUGH)", "G0 X0. ", "(OD ROUGH)" + std::string(109, ' '),
                                              "T0303 ", "G0 X0. ", "T0700 "}));
}

TEST(LatheTurret, TheQuadrantAloneIsNoChange) {
  Lathe t;
  t.line("CUTTER/0.0313");
  t.line("TURRET/QUADRT,3");
  // Half the cutter diameter, 0.0313 / 2 = 0.01565, with the signs that quadrant 3 gives.
  EXPECT_DOUBLE_EQ(t.lt().NOSEX, -0.01565);
  EXPECT_DOUBLE_EQ(t.lt().NOSEZ, -0.01565);
  EXPECT_EQ(t.r.is.ITLSEQ, 0);
  t.line("TURRET/QUADRT,2.5");
  EXPECT_DOUBLE_EQ(t.lt().NOSEX, -0.01565);
  EXPECT_TRUE(t.nc().empty());
}

TEST(LatheTurret, TheRequestedRangeTakesEffect) {
  Lathe t;
  t.line("SET/RANGE,HIGH");
  // The SET has already made the range 2. Back at 1, only the request it left for the next change
  // can bring the 2 again.
  t.r.is.SPDRNG = 1;
  t.line("TURRET/FACE,1");
  EXPECT_EQ(t.r.is.SPDRNG, 2);
}

// A bad pair skips the macro but still arms the restart. In the first case GAGE takes two values
// and so swallows ADJUST, which leaves the number 1 where a keyword is due.
TEST(LatheTurret, FormsItCannotReadAreErrors) {
  struct Case {
    std::string_view stmt;
    std::string line;
  } cases[] = {
      {"TURRET/FACE,1,GAGE,4,ADJUST,1", "%%% ERROR SYNTAX, PARAMETER WORD EXPECTED"},
      {"LOADTL/5,LENGTH,3", "%%% ERROR SYNTAX, PARAMETER WORD EXPECTED"},
      {"LOADTL/TOOL,5,LENGTH,3", "%%% ERROR INVALID PARAMETER ===> LENGTH          "},
      {"TURRET/FACE,X", "%%% ERROR INVALID SYNTAX, NUMBER EXPECTED"},
  };
  for (const Case& c : cases) {
    Lathe t;
    t.line(c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    EXPECT_TRUE(t.r.fl.LRESTR) << c.stmt;
    EXPECT_EQ(t.console(), std::vector<std::string>{" " + c.line}) << c.stmt;
    EXPECT_TRUE(t.nc().empty()) << c.stmt;  // no macro walk
  }
}

// A station that is no whole number is none of the turret's (TURRET/2.5
// would write T250, station 2 with offset 50): the change is refused with
// error 41 before anything of it is done, in every form that names a
// station. A gauge length or an offset is no station.
TEST(LatheTurret, AStationThatIsNoWholeNumberIsRefused) {
  const std::string e41 = "!!! ERROR!  - PARAMETER VALUE INVALID----------  ISN =     2";
  for (std::string_view stmt : {"TURRET/2.5", "LOADTL/2.5", "LOAD/2.5", "TURRET/FACE,2.5", "TURRET/TOOL,1.5,ADJUST,1",
                                "TURRET/ADJUST,1,FACE,-0.5", "TURRET/GAGE,4,0,FACE,2.5"}) {
    Lathe t;
    // The first change of a run does not retract, so without this one a missing retract would
    // prove nothing.
    t.line("TURRET/FACE,1");
    const std::vector<std::string> before = t.ncSoFar();
    t.r.fl.LRESTR = false;
    t.line(stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << stmt;
    EXPECT_EQ(t.r.is.ITLSEQ, 1) << stmt;  // no change counted, no retract
    EXPECT_FALSE(t.r.fl.LRESTR) << stmt;
    EXPECT_EQ(t.t1(), 100) << stmt;
    EXPECT_EQ(t.ncSoFar(), before) << stmt;
    EXPECT_EQ(t.console(), std::vector<std::string>{e41}) << stmt;
  }
  for (std::string_view stmt : {"TURRET/GAGE,2.5,0,FACE,3", "TURRET/FACE,3,ADJUST,2"}) {
    Lathe t;
    t.line(stmt);
    EXPECT_EQ(t.r.ctl.NERR, 0) << stmt;
    EXPECT_EQ(t.r.is.ITLSEQ, 1) << stmt;
  }
}

// ---------------------------------------------------------------- expansion

struct Expand : Lathe {
  Expand() {
    // Tapping and boring end by restoring the spindle's direction, and tapping is refused with the
    // spindle off.
    r.is.ISPDIR = 1;
    line("CYCLE/EXPAND,ON");
  }
  std::vector<std::string> at(std::string_view cycle) {
    line(cycle);
    line("GOTO/0,0,0");
    return nc();
  }
};

// DEEP with steps of 0.4 goes to -0.4, leaves the hole, returns to 0.1 above the last bottom
// (-0.3) and cuts on to -0.8; the last peck stops at the depth, -1, not at -1.2. BRKCHP only backs
// off by 0.1 between pecks.
TEST(LatheExpansion, EachCycleAsMoves) {
  struct Case {
    std::string_view cycle;
    std::vector<std::string> nc;
  } cases[] = {
      {"CYCLE/DRILL,DEPTH,1,CLEAR,0.1", {"G0 G94 X0. Z0.1 ", "G01 Z-1. F5. ", "G0 Z0.1 "}},
      {"CYCLE/DEEP,STEP,0.4,DEPTH,1,CLEAR,0.1",
       {"G0 G94 X0. Z0.1 ", "G01 Z-0.4 F5. ", "Z0.1 F100. ", "Z-0.3 ", "Z-0.8 F5. ", "Z0.1 F100. ", "Z-0.7 ",
        "Z-1. F5. ", "Z0.1 F100. "}},
      {"CYCLE/BRKCHP,STEP,0.4,DEPTH,1,CLEAR,0.1",
       {"G0 G94 X0. Z0.1 ", "G01 Z-0.4 F5. ", "Z-0.3 F100. ", "Z-0.8 F5. ", "Z-0.7 F100. ", "Z-1. F5. ", "G0 Z0.1 "}},
      {"CYCLE/TAP,DEPTH,0.5,CLEAR,0.1,IPM,20",
       {"G0 G94 X0. Z0.1 ", "G01 Z-0.5 F20. ", "M04 ", "Z0.1 ", "M03 "}},
      {"CYCLE/BORE,DEPTH,0.5,CLEAR,0.1", {"G0 G94 X0. Z0.1 ", "G01 Z-0.5 F5. ", "M05 ", "G0 Z0.1 ", "M03 "}},
      {"CYCLE/CBORE,DEPTH,0.5,CLEAR,0.1,DWELL,0.5",
       {"G0 G94 X0. Z0.1 ", "G01 Z-0.5 F5. ", "G04 P0.5 ", "G0 Z0.1 "}},
      // No clearance and no depth: the tool never left the point, no way out.
      {"CYCLE/DRILL,DEPTH,0,CLEAR,0", {"G0 G94 X0. Z0. ", "G01 F5. "}},
  };
  for (const Case& c : cases) {
    Expand t;
    EXPECT_EQ(t.at(c.cycle), c.nc) << c.cycle;
    EXPECT_FALSE(t.r.cyc.LCYCMV) << c.cycle;
  }
}

TEST(LatheExpansion, AfterADwellTheNextMoveWritesItsMotionCode) {
  Expand t;
  t.line("CYCLE/CSINK,DIAMTR,0.5,CLEAR,0.1");
  t.line("GOTO/0,0,0");
  t.line("GOTO/0,0,0.5");
  const std::vector<std::string> nc = t.nc();
  EXPECT_EQ(nc.back(), "G01 G95 Z0.5 F0.01 ");
}

TEST(LatheExpansion, PecksThatNoSequenceNumberCanCountAreRefused) {
  Expand t;
  // 1.5 / 0.0001 makes 15000 pecks. The refusal comes before the approach move, so no part of a
  // hole is written.
  t.line("CYCLE/DEEP,STEP,0.0001,DEPTH,1.5,CLEAR,0.1");
  t.line("GOTO/0,0,0");
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

}  // namespace
}  // namespace zem::test
