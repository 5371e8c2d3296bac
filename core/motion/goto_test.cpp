// The milling GOTO: rotary solution, windup, limits and the blocks of a move,
// driven through the statement reader and the dispatch. Expected blocks are
// worked out by hand for this register layout:
//   N1 N 410, G3 G 220, G7 G 220, G1 G 220, X1/Y1/Z1 434 (modal),
//   Z2 Z 434, R1 R 434, B1/C1 333 (modal), D1 D 220, F1 F 414 (modal), M0 M 220
// with 4 decimals for lengths and 3 for angles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include "core/kernel/kernel.h"
#include "core/motion/motion.h"
#include "core/output/output.h"
#include "core/output/outputrules.h"
#include "tests/support/program_row.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

// The lines that begin with `prefix` (the listing also holds the blocks).
Lines only(const Lines& in, const std::string& prefix) {
  Lines out;
  for (const std::string& l : in)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The statement-number field of a message line.
std::string isn(int n) {
  std::string s = std::to_string(n);
  return " ISN = " + std::string(9 - s.size(), ' ') + s;
}

class Goto : public ::testing::Test {
 protected:
  TestRun t;
  zem::Run& r = t.r;

  void SetUp() override {
    t.openNc();
    gotoRegisters(r);
    r.is.MCHTOL = 4;
    r.is.ANGTOL = 3;
    r.rot.LCLAUT = false;
    r.fl.LMIXED = false;  // no statement echo in the listing
  }

  // One statement through the reader and the dispatch, as the main loop runs it.
  void stmt(const std::string& text) {
    TextIn& in = t.input(text + "\n");
    int nw = 0, nlines = 0;
    APTRX(r, in, nw, nlines);
    r.st.NPARAM = nw;
    ++r.st.ISN;
    DISPAT(r);
  }
  // The same after a RAPID statement.
  void rapid(const std::string& text) {
    r.fl.LRAPID = true;
    stmt(text);
  }
  Lines nc() { return t.nc(); }
};

// ---------------------------------------------------------------- rapid and feed

TEST_F(Goto, RapidWritesZFirstWhenRisingAndLastWhenFalling) {
  rapid("GOTO/0,0,10,0,0,1");
  rapid("GOTO/1,2,5");   // falls: X and Y first, then Z
  rapid("GOTO/3,4,12");  // rises: Z first
  rapid("GOTO/5,6,12");  // level: one block
  EXPECT_EQ(nc(), (Lines{
                      "N1 G0 Z10.",
                      "N2 X0. Y0. B0. C0.",
                      "N3 X1. Y2.",
                      "N4 Z5.",
                      "N5 Z12.",
                      "N6 X3. Y4.",
                      "N7 X5. Y6.",
                  }));
  EXPECT_FALSE(r.fl.LRAPID);  // a rapid lasts for one GOTO
}

TEST_F(Goto, FeedMoveTurningATableIsInverseTime) {
  rapid("GOTO/0,0,10,0,0,1");
  r.rs.FEED = 100;
  // B tilts to 30; the tip moves 5 at feed 100: 0.05 minutes, inverse time 20.
  stmt("GOTO/0,0,5,0.5,0,0.8660254");
  // No rotary motion: per minute again.
  stmt("GOTO/1,0,5");
  // Locked inverse time: every feed move, the feed written even when unchanged
  // (a move of 1 at 100: inverse time 100).
  r.fl.LFLOCK = true;
  stmt("GOTO/2,0,5");
  // Inverse time off: a rotary move per minute.
  r.fl.LFLOCK = false;
  r.fl.LFEDON = false;
  stmt("GOTO/2,0,5,0,0,1");
  EXPECT_EQ(nc(), (Lines{
                      "N1 G0 Z10.",
                      "N2 X0. Y0. B0. C0.",
                      "N3 G93",
                      "N4 G01 X-2.5 Z4.3301 B30. F20",
                      "N5 G94",
                      "N6 X-1.634 Z4.8301 F100",
                      "N7 G93",
                      "N8 X-0.7679 Z5.3301 F100",
                      "N9 G94",
                      "N10 X2. Z5. B0. F100",
                  }));
}

// The tables stand at B0 C0 until a block places them elsewhere: a first
// feed move whose B and C stay 0 turns no table. It writes their words (the
// control has not had them yet) in a straight move at the feed per minute.
TEST_F(Goto, FirstFeedMoveWithTheTablesAtZeroIsPerMinute) {
  r.rs.FEED = 100;
  stmt("GOTO/0,0,5");
  stmt("GOTO/1,0,5");
  EXPECT_EQ(nc(), (Lines{"N1 G94", "N2 G01 X0. Y0. Z5. B0. C0. F100", "N3 X1."}));
  EXPECT_EQ(r.ctl.NERR, 0);
}

// A first feed move that tilts a table turns it from 0: inverse time.
TEST_F(Goto, FirstFeedMoveThatTiltsATableIsInverseTime) {
  r.rs.FEED = 100;
  stmt("GOTO/0,0,5,0.5,0,0.8660254");
  const Lines n = nc();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0], "N1 G93");
  EXPECT_NE(n[1].find(" B30. "), std::string::npos) << n[1];
}

TEST_F(Goto, RapidRotaryMoveBelowClearanceRetractsAndClamps) {
  rapid("GOTO/0,0,10,0.5,0,0.8660254");
  r.fl.LFEDON = false;
  r.rs.FEED = 100;
  stmt("GOTO/0,0,1");  // machine Z 0.866, below the clearance plane
  r.fl.LRETRC = true;
  r.rs.CLRPLN = 5;
  r.rot.LCLAUT = true;
  r.rot.LBCLMP = false;  // B unclamped and staying
  r.rot.LCCLMP = true;   // C clamped and turning
  r.gm.MBCLMP = 10;
  r.gm.MBUNCL = 11;
  r.gm.MCCLMP = 12;
  r.gm.MCUNCL = 13;
  rapid("GOTO/0,0,1,0,0.5,0.8660254");  // C turns to 90, B stays 30
  stmt("GOTO/0,0,0.5");                  // C still: clamped again
  EXPECT_EQ(nc(), (Lines{
                      "N1 G0 Z8.6603",
                      "N2 X-5. Y0. B30. C0.",
                      "N3 G94",
                      "N4 G01 X-0.5 Z0.866 F100",
                      "N5 G0 Z5.(AUTOMATIC TOOL RETRACT)",
                      "N6 M10",
                      "N7 M13",
                      "N8 C90.",
                      "N9 Z0.866",
                      "N10 M12",
                      "N11 G01 X-0.25 Z0.433",
                  }));
}

TEST_F(Goto, NoRetractWithoutAutoRetractOrAboveThePlane) {
  rapid("GOTO/0,0,1,0,0,1");
  r.rs.CLRPLN = 0.5;  // the tool stands above the plane
  r.fl.LRETRC = true;
  rapid("GOTO/0,0,1,1,0,0");
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z1.", "N2 X0. Y0. B0. C0.", "N3 X-1. B90.", "N4 Z0."}));
}

TEST_F(Goto, SamePointWritesNothingAndKeepsTheLastLocation) {
  rapid("GOTO/0,0,10,0,0,1");
  stmt("GOTO/0.00001,0,10");  // rounds to the same machine position
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z10.", "N2 X0. Y0. B0. C0."}));
  EXPECT_EQ(r.geo.CLAST[0], 0.0);
}

TEST_F(Goto, ActiveCycleWritesDepthAndLevelWhenZChanges) {
  rapid("GOTO/0,0,10,0,0,1");
  r.cyc.LCYCON = true;
  r.cyc.ZDPTH = -0.5;
  r.cyc.ZCLR = 0.1;
  stmt("GOTO/1,1,0");
  stmt("GOTO/2,1,0");
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z10.", "N2 X0. Y0. B0. C0.", "N3 X1. Y1. Z-0.5 R0.1", "N4 X2."}));
  EXPECT_EQ(r.reg.value(RN_Z1), 0.0);  // the point's Z, held without being written
}

TEST_F(Goto, CutterCompensationGoesOutWithTheNextQualifyingBlock) {
  rapid("GOTO/0,0,10,0,0,1");
  r.fl.LCUTCM = true;  // CUTCOM/LEFT,5
  r.rs.CUTRAD = 41;
  r.reg.preset(RN_D1, 5);
  rapid("GOTO/1,0,10");
  r.fl.LCUTCM = true;  // CUTCOM/OFF
  r.rs.CUTRAD = 40;
  r.fl.LFEDON = false;
  stmt("GOTO/2,0,10");
  r.fl.LCUTCM = true;  // CUTCOM/RIGHT: a rapid raising Z alone leaves it pending
  r.rs.CUTRAD = 42;
  rapid("GOTO/2,0,12");
  rapid("GOTO/3,0,12");
  EXPECT_EQ(nc(), (Lines{
                      "N1 G0 Z10.",
                      "N2 X0. Y0. B0. C0.",
                      "N3 G41 X1. D05",
                      "N4 G94",
                      "N5 G40 G01 X2. F5",
                      "N6 G0 Z12.",
                      "N7 G42 X3. D05",
                  }));
}

TEST_F(Goto, ToolLengthAndUnrotatedPoints) {
  r.fl.LTLCMP = true;
  r.rs.TLLEN = 2.5;
  rapid("GOTO/0,0,1,0,0,1");
  r.fl.LROTCW = false;  // the control turns the point itself: B moves, X Y Z stay
  rapid("GOTO/0,0,1,0.5,0,0.8660254");
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z3.5", "N2 X0. Y0. B0. C0.", "N3 B30."}));
}

TEST_F(Goto, IncrementalMoveStaysInTheFrameOfTheTurnedTables) {
  rapid("GOTO/0,0,10,0.5,0,0.8660254");
  r.fl.LFEDON = false;
  stmt("GODLTA/0,0,-2");  // 2 down along the part's Z, tables still at B30
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z8.6603", "N2 X-5. Y0. B30. C0.", "N3 G94", "N4 G01 X-4. Z6.9282 F5"}));
  EXPECT_EQ(r.geo.CLAST[2], 8.0);
}

// No feed at all: the move is refused with the feed's own error (the
// rotary axes could be fed, the feed is what is missing).
TEST_F(Goto, InverseTimeFromAZeroFeedIsRefused) {
  rapid("GOTO/0,0,10,0,0,1");
  r.rs.FEED = 0;
  stmt("GOTO/0,0,5,0.5,0,0.8660254");
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z10.", "N2 X0. Y0. B0. C0."}));
  EXPECT_EQ(r.ctl.NERR, 1);
  EXPECT_EQ(t.con.out, "!!! ERROR!  - FEDRAT REQUESTED BELOW MINIMUM --  ISN =         2\n");
  // Nothing of the refused statement remains: tables and last location as before.
  EXPECT_EQ(r.gt.BOUT, 0.0);
  EXPECT_EQ(r.rot.ROTB, 0.0);
  EXPECT_EQ(r.geo.CLAST[2], 10.0);
  EXPECT_EQ(r.geo.CLAST[3], 0.0);
}

// ---------------------------------------------------------------- restart

class GotoRestart : public Goto {
 protected:
  void SetUp() override {
    Goto::SetUp();
    restartRegisters(r);
    r.rs.TOOLNX = 3;
    r.is.ISPDIR = 1;
    r.rs.COOLST = 8;
  }
  void macro(std::initializer_list<const char*> body) {
    int n = 0;
    for (const char* l : body) r.mac.body[MAC_RESTAR4].line[++n].set(l);
  }
  // What a tool change leaves for the next motion.
  void toolChange() {
    r.fl.LRESTR = true;
    r.fl.LRAPID = true;
  }
};

TEST_F(GotoRestart, RestartReachingThePointIsTheWholeMove) {
  macro({"T2()", "G10() X1() Y1() B1() C1()", "G8() Z1() S1() M3() M2()", "END"});
  toolChange();
  stmt("GOTO/1,2,3,0,0,1");
  // The RESTAR statement: the same again, B and C written although unchanged.
  r.fl.LRESTR = true;
  r.is.ISPDIR = 0;
  r.rs.COOLST = 0;
  stmt("GOTO/1,2,3,0,0,1");
  EXPECT_EQ(nc(), (Lines{
                      "N1 T03",
                      "N2 G54 X1. Y2. B0. C0.",
                      "N3 G43 Z3. S1000 M03 M08",
                      "N4 T03",
                      "N5 G54 X1. Y2. B0. C0.",
                      "N6 G43 Z3.",
                  }));
  EXPECT_FALSE(r.fl.LRESTR);
  EXPECT_TRUE(r.fl.LFDOUT);  // the feed goes out with the next feed move
  EXPECT_EQ(r.geo.CLAST, (std::array<double, 6>{1, 2, 3, 0, 0, 1}));
}

TEST_F(GotoRestart, WhatTheRestartLeavesIsMovedAfterIt) {
  // A restart macro that positions Z and the tables only.
  macro({"G10() Z1() B1() C1()", "END"});
  toolChange();
  stmt("GOTO/1,2,3,0,0,1");
  EXPECT_EQ(nc(), (Lines{"N1 G54 Z3. B0. C0.", "N2 G0", "N3 X1. Y2."}));
}

// ---------------------------------------------------------------- machining type

TEST_F(Goto, TurningMoveInAMillingProgramIsAnError) {
  r.ch.MCTYPE.set("TURN");
  stmt("GOTO/1,2,3,0,0,1");
  EXPECT_EQ(nc(), Lines{});
  EXPECT_EQ(r.ctl.NERR, 1);
  EXPECT_EQ(t.con.out, "!!! ERROR: TURNING FEATURE UNAVAILABLE\n");
  EXPECT_EQ(t.listing(), Lines{"!!! ERROR: TURNING FEATURE UNAVAILABLE"});
  EXPECT_EQ(t.status(), Lines{"!!! ERROR: TURNING FEATURE UNAVAILABLE"});
}

TEST_F(Goto, UnknownMachiningTypeIsError42) {
  r.ch.MCTYPE.set("DRILL");
  stmt("GOTO/1,2,3");
  EXPECT_EQ(nc(), Lines{});
  EXPECT_EQ(t.con.out, "!!! ERROR!  - INVALID TOOL TYPE ---------------  ISN =         1\n");
  r.ch.MCTYPE.set("MILL");  // blank-padded MILL is milling
  stmt("GOTO/1,2,3");
  EXPECT_EQ(r.ctl.NERR, 1);
}

// ---------------------------------------------------------------- rotary solution

struct Solve {
  const char* name;
  double startC;  // continuous C before the move, degrees
  double cmin, cmax, bmin, bmax;
  const char* axis;
  double b, c, rotb;  // B and C written, continuous C after
  int warnings;
};

class TwoSolutions : public Goto, public ::testing::WithParamInterface<Solve> {};

TEST_P(TwoSolutions, ChoosesWindsAndKeepsWithinTheTravel) {
  const Solve& s = GetParam();
  r.rot.CMIN = s.cmin;
  r.rot.CMAX = s.cmax;
  r.rot.BMIN = s.bmin;
  r.rot.BMAX = s.bmax;
  r.rot.ROTB = s.startC;
  r.rot.ROTC = s.startC / (180.0 / static_cast<double>(3.14159265358979f));
  r.fl.LFEDON = false;
  r.is.ISPDIR = 1;  // the spindle turns for the feed move
  stmt(std::string("GOTO/0,0,0,") + s.axis);
  EXPECT_DOUBLE_EQ(r.reg.value(RN_B1), s.b);
  EXPECT_DOUBLE_EQ(r.reg.value(RN_C1), s.c);
  EXPECT_DOUBLE_EQ(r.rot.ROTB, s.rotb);
  EXPECT_EQ(r.ctl.NWARN, s.warnings);
  // A feed move: the unwind is a travel error as well.
  EXPECT_EQ(r.ctl.NERR, s.warnings);
}

// B 45 with C at 10 degrees: 0.6963642, 0.1227878, 0.7071068; at -30: 0.6123724, -0.3535534.
const Solve kSolves[] = {
    {"vertical", 0, -360, 360, -360, 360, "0,0,1", 0, 0, 0, 0},
    {"alongX", 0, -360, 360, -360, 360, "1,0,0", 90, 0, 0, 0},
    {"tieTakesSolution1", 0, -360, 360, -360, 360, "0,-1,0", 90, -90, -90, 0},
    {"mirrorNearer", 0, -360, 360, -360, 360, "-1,0,0", -90, 0, 0, 0},
    {"pointingDownTurnsThePartOver", 0, -360, 360, -360, 360, "0,0,-1", 180, 0, 0, 0},
    {"singlePrecisionTolerance", 0, -360, 360, -360, 360, "0.9999,0.01,0", 90, 0, 0, 0},
    {"beyondTolerance", 0, -360, 360, -360, 360, "0.99989,0.01,0", 90, 0.573, 0.573, 0},
    {"windsPast360", 350, -9999, 9999, -360, 360, "0.6963642,0.1227878,0.7071068", 45, 370, 370, 0},
    {"unwindsAtTheLimit", 350, -360, 360, -360, 360, "0.6963642,0.1227878,0.7071068", 45, 10, 10, 1},
    {"unwindsIntoTheTravel", 30, 0, 360, -360, 360, "0.6123724,-0.3535534,0.7071068", 45, 330, 330, 1},
    {"otherSolutionWithinBTravel", 0, -360, 360, -30, 110, "-0.8660254,0,0.5", 60, 180, 180, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, TwoSolutions, ::testing::ValuesIn(kSolves),
                         [](const ::testing::TestParamInfo<Solve>& i) { return std::string(i.param.name); });

TEST_F(Goto, CWindsContinuouslyAndUnwindsAtItsLimit) {
  // B 45 and C stepping by 60 degrees: each step takes the nearer solution.
  const char* axes[] = {
      "0.3535534,0.6123724,0.7071068",   // C 60
      "-0.3535534,0.6123724,0.7071068",  // 120
      "-0.7071068,0,0.7071068",          // 180
      "-0.3535534,-0.6123724,0.7071068", // 240
      "0.3535534,-0.6123724,0.7071068",  // 300
      "0.7071068,0,0.7071068",           // 360
      "0.3535534,0.6123724,0.7071068",   // 420: past the 360 limit
  };
  for (const char* a : axes) rapid(std::string("GOTO/0,0,0,") + a);
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z0.", "N2 X0. Y0. B45. C60.", "N3 C120.", "N4 C180.", "N5 C240.", "N6 C300.",
                         "N7 C360.", "N8 C60."}));
  EXPECT_EQ(r.rot.ROTB, 60.0);
  // At rapid the unwind is a warning only.
  EXPECT_EQ(r.ctl.NWARN, 1);
  EXPECT_EQ(r.ctl.NERR, 0);
  EXPECT_EQ(t.status(), (Lines{"%%% WARNING: EXCEEDED C-AXIS LIMITS", "%%% UNWINDING C-AXIS"}));
  EXPECT_EQ(only(t.listing(), "%%%"), (Lines{"%%% WARNING: EXCEEDED C-AXIS LIMITS", "%%% UNWINDING C-AXIS"}));
}

TEST_F(Goto, BOutsideItsTravelInBothSolutionsStopsTheRun) {
  r.rot.BMIN = -30;
  r.rot.BMAX = 30;
  t.con = ScriptConsole({"x"});
  EXPECT_THROW(
      {
        try {
          stmt("GOTO/0,0,0,0.8660254,0,0.5");
        } catch (const RunStop& s) {
          EXPECT_EQ(s.code, kExitFatal);
          throw;
        }
      },
      RunStop);
  EXPECT_EQ(t.con.out,
            "(ERROR:   60.000 B-AXIS ABOVE MAXIMUM)\n"
            "!!! ERROR!  - B-AXIS OVER TRAVEL LIMIT --------  ISN =         1\n"
            "UNRESOLVABLE PROBLEM. PROCESSING TERMINATED !!\n"
            "\n"
            " ENTER ANY CHARACTER TO CLOSE WINDOW");
  EXPECT_EQ(nc(), Lines{"(ERROR:   60.000 B-AXIS ABOVE MAXIMUM)"});
}

TEST_F(Goto, BelowMinimumReportsTheUnderTravel) {
  r.rot.BMIN = -30;
  r.rot.BMAX = 30;
  // The mirror solution (B -60) is the nearer one: it is the one reported.
  EXPECT_THROW(stmt("GOTO/0,0,0,-0.8660254,0,0.5"), RunStop);
  EXPECT_EQ(nc(), Lines{"(ERROR:  -60.000 B-AXIS BELOW MINIMUM)"});
  EXPECT_EQ(r.ctl.NERR, 1);
}

TEST_F(Goto, CThatNoWindingBringsWithinItsTravelIsAnError) {
  // Travel 0..100: C 150 or its mirror -30 can be placed nowhere.
  r.rot.CMIN = 0;
  r.rot.CMAX = 100;
  r.fl.LFEDON = false;
  r.is.ISPDIR = 1;  // the spindle turns for the feed move
  stmt("GOTO/0,0,0,-0.6123724,0.3535534,0.7071068");
  EXPECT_EQ(r.ctl.NERR, 1);
  EXPECT_EQ(t.con.out, " %%% ERROR - C-AXIS OUT OF LIMITS\n");
  EXPECT_EQ(t.status(),
            (Lines{"%%% WARNING: EXCEEDED C-AXIS LIMITS", "%%% UNWINDING C-AXIS", " %%% ERROR - C-AXIS OUT OF LIMITS"}));
}

TEST_F(Goto, SingleSolutionTypeSignsTheLetterAddresses) {
  r.rot.ROTTYP = 1;
  rapid("GOTO/0,0,0,-0.0868241,0.4924039,0.8660254");  // B 30, C 350
  rapid("GOTO/0,0,0,0.0301537,0.1710101,0.9848078");   // B 10, C 10: through 360
  rapid("GOTO/0,0,0,-0.0301537,-0.1710101,0.9848078"); // C 190: a half turn goes direct
  rapid("GOTO/0,0,0,0.0301537,0.1710101,0.9848078");   // C 10 again, back the direct way
  rapid("GOTO/0,0,0,-0.0331336,-0.1704578,0.9848078"); // C 191: shorter the other way
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z0.", "N2 X0. Y0. B30. C-350.", "N3 B-10. C10.", "N4 C190.", "N5 C-10.",
                         "N6 C-191."}));
  EXPECT_EQ(r.ctl.NERR, 0);
}

TEST_F(Goto, SingleSolutionTypeReportsLimitsAndWritesAllTheSame) {
  r.rot.ROTTYP = 3;
  r.rot.BMAX = 20;
  r.rot.CMAX = 300;
  rapid("GOTO/0,0,0,-0.0868241,0.4924039,0.8660254");
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z0.", "N2 X0. Y0. B30. C-350."}));
  EXPECT_EQ(r.ctl.NERR, 2);
  EXPECT_EQ(t.con.out, " %%% ERROR - B-AXIS OUT OF LIMITS\n %%% ERROR - C-AXIS OUT OF LIMITS\n");
}

TEST_F(Goto, SingleSolutionTypeWithoutToolAxisKeepsTheSpindleAxis) {
  r.rot.ROTTYP = 1;
  rapid("GOTO/1,2,3");  // no tool axis given yet: (0, 0, 0)
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z3.", "N2 X1. Y2. B0. C0."}));
}

// ---------------------------------------------------------------- zero words

// Whether a word shows as zero agrees with rounding its value to the word's
// decimals, for every format, every cap on PUTNC's decimals (none at all
// included) and values about every rounding step, one in size and beyond.
TEST(ShowsZero, AgreesWithTheValueRoundedToTheWordsDecimals) {
  TestRun t;
  gotoRegisters(t.r);
  const int k = t.r.reg.idx(RN_F1);
  ASSERT_GT(k, 0);
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, std::nextafter(1.0, 0.0), -std::nextafter(1.0, 0.0),
                                1.4, 4.0, -4.0, 5.0, 9.5, 12345.678, -0.75, std::nan("")};
  for (int e = 0; e <= 10; ++e) {
    const double half = 0.5 / std::pow(10.0, e);
    for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1.0), 2 * half, 0.999 * half})
      for (double sign : {1.0, -1.0}) values.push_back(sign * v);
  }
  std::mt19937_64 rng(50);
  std::uniform_real_distribution<double> mag(-12.0, 3.0);
  for (int i = 0; i < 2000; ++i) values.push_back((i % 2 ? -1.0 : 1.0) * std::pow(10.0, mag(rng)));
  OutputRules out = t.r.prog->out;
  const Program prog = withGroup(*t.r.prog, out);
  t.r.prog = &prog;
  for (int cap : {-1, 0, 3, 6, 9})
    for (int code : {-1, 410, 413, 414, 416, 419}) {
      out.putncDecimals = cap;
      t.r.reg.r[k].REGFMT = code;
      const int d = std::min(code < 0 ? 0 : code % 10, cap);
      for (double v : values) {
        double plain = v;
        ROUND(plain, d);
        EXPECT_EQ(showsZero(t.r, RN_F1, v), plain == 0.0) << v << " cap " << cap << " format " << code;
        EXPECT_EQ(feedShowsZero(t.r, v), plain == 0.0) << v << " cap " << cap << " format " << code;
      }
    }
}

// ---------------------------------------------------------------- windup

TEST(Windup, TurnsTheShorterWay) {
  struct Case {
    double angle, last, out;
  };
  const Case cases[] = {
      {10, 350, 370}, {-90, 0, -90}, {180, 0, 180}, {-180, 0, 180}, {10, -350, -350}, {170, -170, -190}, {0, 720, 720},
      // Half a turn either way never winds further from zero: back to 0
      // from -180, and from 180 to an angle a few millionths of a degree
      // below 0 (pi in double precision less the single-precision pi the
      // head solution works with), which the arithmetic alone would take
      // to 360.
      {0, -180, 0}, {-0.000005, 180, -0.000005}, {0.000005, -180, 0.000005}, {-180, 180, 180},
  };
  TestRun t;
  const double rad = 180.0 / static_cast<double>(3.14159265358979f);
  for (const Case& c : cases) {
    double a = c.angle / rad, last = c.last;
    int ierr = -1;
    WINDUP(t.r, a, last, ierr);
    EXPECT_NEAR(a, c.out, 1e-9) << c.angle << " from " << c.last;
    EXPECT_EQ(last, a);
    EXPECT_EQ(ierr, 0);
  }
  EXPECT_EQ(t.listing(), Lines{});
}

TEST(Windup, ReportsAnInputOutOfRangeAndWindsAllTheSame) {
  TestRun t;
  double a = 190.0 / (180.0 / static_cast<double>(3.14159265358979f)), last = 0;
  int ierr = 0;
  WINDUP(t.r, a, last, ierr);
  EXPECT_EQ(ierr, 2);
  EXPECT_NEAR(a, -170.0, 1e-9);
  EXPECT_EQ(t.listing(), Lines{" WINDUP INPUT ANGLE OUT OF RANGE =>   190.000"});
}

// ---------------------------------------------------------------- forward kinematics

// A written block's words, kept as the control keeps them (modal).
struct Machine {
  double x = 0, y = 0, z = 0, b = 0, c = 0;
  void take(const std::string& line) {
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
      double v = std::atof(w.c_str() + 1);
      switch (w[0]) {
        case 'X': x = v; break;
        case 'Y': y = v; break;
        case 'Z': z = v; break;
        case 'B': b = v; break;
        case 'C': c = v; break;
        default: break;
      }
    }
  }
};

TEST_F(Goto, WrittenPositionTurnedBackGivesTheProgrammedPointAndAxis) {
  std::mt19937 gen(20260102);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> coord(-8.0, 8.0);
  r.fl.LFEDON = false;
  r.is.ISPDIR = 1;  // the spindle turns for the feed moves
  // Travel wide enough for the turned points: no travel message.
  r.rs.XMIN = r.rs.YMIN = r.rs.ZMIN = -100;
  r.rs.XMAX = r.rs.YMAX = r.rs.ZMAX = 100;
  r.geo.ORIGIN = {1.5, -2.0, 0.25};
  r.geo.TRANS = {0.5, 0.75, -1.0};
  struct Prog {
    double p[3], t[3];
  };
  std::vector<Prog> prog;
  while (prog.size() < 400) {
    double v[3] = {unit(gen), unit(gen), unit(gen)};
    double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n < 0.1 || n > 1.0) continue;
    Prog q{{coord(gen), coord(gen), coord(gen)}, {v[0] / n, v[1] / n, v[2] / n}};
    // Axes within the clean-up tolerance of a machine axis are written as that axis.
    if (std::fabs(q.t[0]) > 0.9999 || std::fabs(q.t[1]) > 0.9999 || std::fabs(q.t[2]) > 0.9999) continue;
    prog.push_back(q);
    char buf[200];
    std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f", q.p[0], q.p[1], q.p[2], q.t[0], q.t[1], q.t[2]);
    stmt(buf);
    // The statement as read: the point to 4 and the axis to 7 decimals.
    for (int k = 0; k < 3; ++k) {
      prog.back().p[k] = r.st.PARAM[k + 2];
      prog.back().t[k] = r.st.PARAM[k + 5];
    }
  }
  // C may pass its limit of 360 on the way: each unwind in these feed moves
  // is one warning and one travel error, and nothing else is reported.
  ASSERT_EQ(r.ctl.NERR, r.ctl.NWARN);
  const Lines out = nc();
  ASSERT_FALSE(out.empty());

  // Replay the blocks; after the block of statement k the machine stands at
  // point k. Blocks are matched to statements by their sequence of moves:
  // each statement here writes one feed block (after a G94 block at first).
  Machine m;
  std::size_t k = 0;
  const double deg = std::acos(-1.0) / 180.0;
  for (const std::string& line : out) {
    if (line.find("G94") != std::string::npos && line.find('X') == std::string::npos) continue;
    m.take(line);
    ASSERT_LT(k, prog.size());
    const Prog& q = prog[k++];
    // Part frame = C about Z, then B about Y, applied back to the machine
    // position less the translation, plus the origin.
    const double cb = std::cos(m.b * deg), sb = std::sin(m.b * deg);
    const double cc = std::cos(m.c * deg), sc = std::sin(m.c * deg);
    auto back = [&](double x, double y, double z, double out3[3]) {
      const double x1 = cb * x + sb * z, z1 = -sb * x + cb * z;  // B about Y
      out3[0] = cc * x1 - sc * y;                                // C about Z
      out3[1] = sc * x1 + cc * y;
      out3[2] = z1;
    };
    double p[3], t3[3];
    back(m.x - r.geo.TRANS[0], m.y - r.geo.TRANS[1], m.z - r.geo.TRANS[2], p);
    back(0, 0, 1, t3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[i] + r.geo.ORIGIN[static_cast<std::size_t>(i)], q.p[i], 1.0e-4) << line;
      EXPECT_NEAR(t3[i], q.t[i], 2.0e-5) << line;  // angles written to 0.001 degree
    }
  }
  EXPECT_EQ(k, prog.size());
}

// TRACUT moves the cutter path before the tables are solved for it: the
// point turned and shifted about the ORIGIN point, the tool axis turned.
// Taken back through the tables, every written position gives the
// programmed point and axis moved by the matrix, worked out here from the
// statements (a turn of 20 degrees about Y, then 35 about Z, then a shift).
TEST_F(Goto, TracutMovesPointAndAxisBeforeTheTables) {
  std::mt19937 gen(20260103);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> coord(-6.0, 6.0);
  r.fl.LFEDON = false;
  r.is.ISPDIR = 1;  // the spindle turns for the feed moves
  r.rs.XMIN = r.rs.YMIN = r.rs.ZMIN = -100;
  r.rs.XMAX = r.rs.YMAX = r.rs.ZMAX = 100;
  r.geo.ORIGIN = {1.5, -2.0, 0.25};
  r.geo.TRANS = {0.5, 0.75, -1.0};
  stmt("TRACUT/ZXROT,20");
  stmt("TRACUT/XYROT,35");
  stmt("TRACUT/TRANSL,1,2,0.5");
  const double deg = std::acos(-1.0) / 180.0;
  const double cy = std::cos(20 * deg), sy = std::sin(20 * deg), cz = std::cos(35 * deg), sz = std::sin(35 * deg);
  auto turn = [&](const double v[3], double out3[3]) {
    const double x1 = cy * v[0] + sy * v[2], z1 = -sy * v[0] + cy * v[2];  // about Y
    out3[0] = cz * x1 - sz * v[1];                                          // then about Z
    out3[1] = sz * x1 + cz * v[1];
    out3[2] = z1;
  };
  struct Prog {
    double p[3], t[3];  // where the cutter path goes: the programmed point and axis moved
  };
  std::vector<Prog> prog;
  double last[3] = {};  // the point of the last statement
  while (prog.size() < 200) {
    double v[3] = {unit(gen), unit(gen), unit(gen)};
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n < 0.1 || n > 1.0) continue;
    const double q[3] = {coord(gen), coord(gen), coord(gen)}, a[3] = {v[0] / n, v[1] / n, v[2] / n};
    char buf[200];
    std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f", q[0], q[1], q[2], a[0], a[1], a[2]);
    // The statement as written: the point to 4 and the axis to 7 decimals.
    Prog m;
    double rel[3], axis[3];
    std::sscanf(std::strchr(buf, '/') + 1, "%lf,%lf,%lf,%lf,%lf,%lf", &last[0], &last[1], &last[2], &axis[0],
                &axis[1], &axis[2]);
    for (int k = 0; k < 3; ++k) rel[k] = last[k] - r.geo.ORIGIN[static_cast<std::size_t>(k)];
    turn(rel, m.p);
    turn(axis, m.t);
    const double shift[3] = {1, 2, 0.5};
    for (int k = 0; k < 3; ++k) m.p[k] += shift[k] + r.geo.ORIGIN[static_cast<std::size_t>(k)];
    // Axes within the clean-up tolerance of a machine axis are written as that axis.
    if (std::fabs(m.t[0]) > 0.9999 || std::fabs(m.t[1]) > 0.9999 || std::fabs(m.t[2]) > 0.9999) continue;
    prog.push_back(m);
    stmt(buf);
  }
  ASSERT_EQ(r.ctl.NERR, r.ctl.NWARN);
  // The last cutter location stays the point as programmed.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.geo.CLAST[static_cast<std::size_t>(i)], last[i], 1e-9);

  Machine m;
  std::size_t k = 0;
  for (const std::string& line : nc()) {
    if (line.find("G94") != std::string::npos && line.find('X') == std::string::npos) continue;
    m.take(line);
    ASSERT_LT(k, prog.size());
    const Prog& q = prog[k++];
    const double cb = std::cos(m.b * deg), sb = std::sin(m.b * deg);
    const double cc = std::cos(m.c * deg), sc = std::sin(m.c * deg);
    auto back = [&](double x, double y, double z, double out3[3]) {
      const double x1 = cb * x + sb * z, z1 = -sb * x + cb * z;
      out3[0] = cc * x1 - sc * y;
      out3[1] = sc * x1 + cc * y;
      out3[2] = z1;
    };
    double p[3], t3[3];
    back(m.x - r.geo.TRANS[0], m.y - r.geo.TRANS[1], m.z - r.geo.TRANS[2], p);
    back(0, 0, 1, t3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[i] + r.geo.ORIGIN[static_cast<std::size_t>(i)], q.p[i], 1.0e-4) << line;
      EXPECT_NEAR(t3[i], q.t[i], 2.0e-5) << line;
    }
  }
  EXPECT_EQ(k, prog.size());
}

// ---------------------------------------------------------------- listing

TEST_F(Goto, DiagnosticLinesFollowTheDebugLevel) {
  // Axis and motion registers that are never written ("~"): the moves make
  // no block.
  registerTable(r, {{RN_G1, "~", 210, true, 0, 99},
                    {RN_X1, "~", 434, true, -9999, 9999},
                    {RN_Y1, "~", 434, true, -9999, 9999},
                    {RN_Z1, "~", 434, true, -9999, 9999}});
  r.fl.LFEDON = false;
  r.is.DBGLVL = 2;
  stmt("GOTO/1,2,3,0,0.5,0.8660254");
  r.is.DBGLVL = 3;
  r.rot.ROTB = 0;
  r.rot.ROTC = 0;
  stmt("GOTO/1,2,3,0,0.5,0.8660254");
  const Lines level2 = {
      "  ENTER PPGOTO",
      "  ----------------------------------------",
      " CUTTER X-AXIS      =   1.0000",
      " CUTTER Y-AXIS      =   2.0000",
      " CUTTER Z-AXIS      =   3.0000",
      " TOOL VECTOR I-COMP =   0.0000",
      " TOOL VECTOR J-COMP =   0.5000",
      " TOOL VECTOR K-COMP =   0.8660",
      "BAXIS (ACOS(K)) =    30.0000",
      "CAXIS (ATAN(J/I)) =     90.000",
      " COMPUTED ANGLE B   =     30.000",
      " ANGLE B SUPPLEMENT =    -30.000",
      " COMPUTED ANGLE C   =     90.000",
      " ANGLE C SUPPLEMENT =    -90.000",
      " LAST C-AXIS        =      0.000",
      " DISTANCE FROM CX1  =     90.000",
      " DISTANCE FROM CX2  =     90.000",
      " SELECTED SOLUTION  =   1",
      " SELECTED ANGLE B   =    30.0000",
      " SELECTED ANGLE C   =    90.0000",
      " WINDUP TEMPC       =    90.0000",
  };
  const Lines level3 = {
      " ======= XYROT MATRIX (C-AXIS =   -90.000)=======",
      "   -0.0000    1.0000    0.0000    0.0000",
      "   -1.0000   -0.0000    0.0000    0.0000",
      "    0.0000    0.0000    1.0000    0.0000",
      " ======= ZXROT MATRIX (B-AXIS =   -30.000)=======",
      "    0.8660    0.0000   -0.5000    0.0000",
      "    0.0000    1.0000    0.0000    0.0000",
      "    0.5000    0.0000    0.8660    0.0000",
      "  =========== COMPOSIT MATRIX =============",
      "   -0.0000    0.8660   -0.5000    0.0000",
      "   -1.0000   -0.0000    0.0000    0.0000",
      "   -0.0000    0.5000    0.8660    0.0000",
      "XYZ AFTER (ORIGIN) APPLIED:      1.0000      2.0000      3.0000",
      "XYZ AFTER ROTATIONS APPLIED:      0.2321     -1.0000      3.5981",
      "XYZ AFTER (TRANS) APPLIED:      0.2321     -1.0000      3.5981",
  };
  Lines want = level2;
  want.push_back("  EXIT GTMILL");
  want.insert(want.end(), level2.begin(), level2.end());
  want.insert(want.end(), level3.begin(), level3.end());
  want.push_back("  EXIT GTMILL");
  EXPECT_EQ(t.listing(), want);
}

TEST_F(Goto, HelpScreenOfTheMillingGoto) {
  r.fl.LHELP = true;
  r.ch.MCTYPE.clear();  // documentation runs before the defaults
  PPGOTO(r);
  const Lines out = lines(t.con.out);
  ASSERT_EQ(out.size(), 19u);
  for (const std::string& l : out) {
    EXPECT_EQ(l.size(), 92u);
    EXPECT_EQ(l.substr(0, 12), std::string(12, ' '));
  }
  EXPECT_EQ(out[0], std::string(12, ' ') + "GOTO motion definition." + std::string(57, ' '));
  EXPECT_EQ(out[1].substr(12, 23), std::string(23, '='));
  EXPECT_EQ(t.listing(), Lines{});
}

// ---------------------------------------------------------------- the loop's motion words

TEST_F(Goto, StatementsWithoutTheirCoordinatesAreRefused) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"GOTO/1,2", "- INCORRECT NUMBER OF PARAMETERS -- "},
      {"GOTO/1,2,3,0", "- INCORRECT NUMBER OF PARAMETERS -- "},
      {"GOTO/1,2,3,0,1", "- INCORRECT NUMBER OF PARAMETERS -- "},
      {"GOTO/1,2,Z", "- INVALID SYNTAX, NUMBER EXPECTED - "},
      {"GOTO/1,2,3,0,K,1", "- INVALID SYNTAX, NUMBER EXPECTED - "},
      {"GODLTA/1,2", "- INCORRECT NUMBER OF PARAMETERS -- "},
      {"GODLTA/1,A,2", "- INVALID SYNTAX, NUMBER EXPECTED - "},
  };
  rapid("GOTO/0,0,10,0,0,1");
  std::string want;
  for (const Case& c : cases) {
    stmt(c.text);
    want += std::string("!!! ERROR!  ") + c.message + isn(r.st.ISN) + "\n";
  }
  EXPECT_EQ(t.con.out, want);
  EXPECT_EQ(r.ctl.NERR, static_cast<int>(std::size(cases)));
  EXPECT_EQ(nc(), (Lines{"N1 G0 Z10.", "N2 X0. Y0. B0. C0."}));
}

TEST_F(Goto, PointWithoutToolAxisTakesTheAxisInForceAndListsIt) {
  r.rs.UNITFC = 25.4;
  rapid("GOTO/0,0,1,0,0.5,0.8660254");
  rapid("GOTO/0,0,2");
  EXPECT_EQ(r.geo.TLVEC, (Vec3{0, 0.5, 0.8660254}));
  EXPECT_EQ(r.geo.CUTPT, (Vec3{0, 0, 2 * 25.4}));
  EXPECT_EQ(r.st.NPARAM, 7);
  EXPECT_EQ(only(t.listing(), "<<"), (Lines{"<< TLAXIS =     0.000000    0.500000    0.866025"}));
}

}  // namespace
}  // namespace zem::test
