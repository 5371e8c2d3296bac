// The lathe's points and GOTO: the mapping of x, y, z onto the axial and
// radial coordinate, the nose offsets, the X and Z words, the kinds of
// block a point becomes, the feed words and the restart block.
#include <gtest/gtest.h>

#include "machines/turning/turning.h"
#include "tests/support/lathe_run.h"

namespace zem::test {
namespace {

// Restart below builds on this same fixture and adds a waiting restart with its macro.
struct Lathe : LatheRun {
};

// ---------------------------------------------------------------- mapping

TEST(LathePoints, SpindleAxisChoosesTheAxialAndRadialCoordinate) {
  // With Z as the spindle axis the triple rotates, x, y, z becoming z, x, y: 1, 2, 3 gives 3, 1,
  // 2. With X it stays as it is, because axial and radial already come first and second. FromPass
  // keeps another order, so it needs rows of its own.
  struct Case {
    char axis;
    PointUse use;
    Vec3 in, out;
  } cases[] = {
      {'Z', PointUse::Main, {1.5, 0, -2}, {-2, 1.5, 0}},
      {'X', PointUse::Main, {1.5, 0, -2}, {1.5, 0, -2}},
      {'Y', PointUse::Main, {1.5, 0, -2}, {-2, 1.5, 0}},  // any letter but X is the Z axis
      {'Z', PointUse::Circle, {1, 2, 3}, {3, 1, 2}},
      {'X', PointUse::Circle, {1, 2, 3}, {1, 2, 3}},
      {'Z', PointUse::Direction, {1, 2, 3}, {3, 1, 2}},
      {'X', PointUse::Direction, {1, 2, 3}, {1, 2, 3}},
      // The FROM pre-pass: radial first, axial third.
      {'Z', PointUse::FromPass, {2, 0, 5}, {2, 0, 5}},
      {'X', PointUse::FromPass, {5, 2, 0}, {2, 0, 5}},
  };
  for (const Case& c : cases) {
    LatheRun t;
    t.lt().SPAXIS = c.axis;
    EXPECT_EQ(turning::MAPPT(t.r, c.use, c.in), c.out) << c.axis << " use " << static_cast<int>(c.use);
  }
}

TEST(LathePoints, GotoAndGodltaMapTheirPoint) {
  Lathe t;
  t.line("GOTO/1.5,0,-2,0,0,1");  // the tool axis words are not read
  EXPECT_EQ(t.r.geo.CUTPT, (Vec3{-2, 1.5, 0}));
  EXPECT_EQ(t.value(RN_X1), 3.0);
  EXPECT_EQ(t.value(RN_Z1), -2.0);
  t.line("GOTO/1,0,-2");
  // The increments add to the GOTO just before: axial -2 - 0.5 = -2.5, radial 1 + 0.1 = 1.1.
  t.line("GODLTA/0.1,0,-0.5");
  EXPECT_DOUBLE_EQ(t.r.geo.CUTPT[0], -2.5);
  EXPECT_DOUBLE_EQ(t.r.geo.CUTPT[1], 1.1);
  // No tool axis line and no multi-axis motion on the lathe.
  EXPECT_FALSE(t.r.fl.LMOVAR);
}

// CUTTER gives the nose diameter, so 0.0625 makes a radius of 0.03125, and quadrant 3 puts both
// offsets at -0.03125. The earlier offsets are 7 radii: a row of 7, 7 shows that CUTTER left them
// alone, as for 10 and 2.5, while 0 and 9 clear them.
TEST(LathePoints, NoseOffsetsFollowTheTipQuadrant) {
  struct Case {
    double quadrant;
    double x, z;  // offsets in nose radii; nan: unchanged
  } cases[] = {{0, 0, 0},  {1, 1, 1},  {2, 1, -1}, {3, -1, -1}, {4, -1, 1}, {5, 0, 1},
               {6, 1, 0},  {7, 0, -1}, {8, -1, 0}, {9, 0, 0},   {10, 7, 7}, {2.5, 7, 7}};
  for (const Case& c : cases) {
    Lathe t;
    t.lt().NOSEX = t.lt().NOSEZ = 7 * 0.03125;  // earlier offsets
    t.lt().NOSEQ = c.quadrant;
    t.line("CUTTER/0.0625");
    EXPECT_DOUBLE_EQ(t.lt().NOSEX, c.x * 0.03125) << c.quadrant;
    EXPECT_DOUBLE_EQ(t.lt().NOSEZ, c.z * 0.03125) << c.quadrant;
  }
}

// Both tool-change macros get the same body, so the expected blocks do not depend on which of them
// a change calls. The change leaves LRESTR set, and the next GOTO would therefore go through
// RESTAR.
TEST(LathePoints, CutterWithoutTurretStatementsChangesTheTurret) {
  Lathe t;
  t.macro(MAC_TLCHG1, {"T1()"});
  t.macro(MAC_TLCHG, {"T1()"});
  t.r.loop.noToolLoad = true;  // no TURRET counted by the pre-pass
  t.line("CUTTER/0.0313");
  t.line("CUTTER/0.0625");
  EXPECT_EQ(t.r.is.NTLSEQ, 2);
  EXPECT_EQ(t.r.tl.TLSEQ[1], 1.0);
  EXPECT_EQ(t.r.tl.TLSEQ[2], 2.0);
  EXPECT_EQ(t.r.is.ITLSEQ, 2);
  EXPECT_TRUE(t.r.fl.LRESTR);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"T0100 ", "T0200 "}));
}

// ---------------------------------------------------------------- X and Z words

TEST(LatheGoto, XIsADiameterOrARadius) {
  Lathe t;
  t.line("GOTO/1,0,3");
  t.line("SET/XCOORD,RADIUS");
  t.line("GOTO/1,0,2");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X2. Z3. F0.01 ", "X1. Z2. "}));
}

// The order matters: (1 + 0.01) * 2 is 2.02, while an offset added after doubling would give 2.01.
TEST(LatheGoto, NoseOffsetsGoOnBeforeDoubling) {
  Lathe t;
  t.lt().NOSEX = 0.01;
  t.lt().NOSEZ = 0.02;
  t.line("GOTO/1,0,3");
  EXPECT_EQ(t.value(RN_X1), 2.02);
  EXPECT_EQ(t.value(RN_Z1), 3.02);
}

// PPGOTO compares rounded words, and 2 * 1.000005 rounds to the X2. already written. It returns
// before move(), the step that uses up the rapid, the thread and the taper mark.
TEST(LatheGoto, AnUnchangedPointWritesNothingAndKeepsWhatIsPending) {
  Lathe t;
  t.line("GOTO/1.000005,0,3");
  t.line("RAPID");
  t.line("TAPER/NEXT");
  t.line("PITCH/0.1");
  t.line("THREAD/TURN");
  t.line("GOTO/1.000005,0,3");  // the same words after rounding
  EXPECT_TRUE(t.r.fl.LRAPID);
  EXPECT_TRUE(t.lt().LTHRED);
  EXPECT_TRUE(t.lt().LTAPER);
  // This move spends all three at once: rapid wins over threading for the motion code, yet the
  // lead still goes out as F0.1 and the taper mark as U0.
  t.line("GOTO/1,0,2");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X2. Z3. F0.01 ", "G0 Z2. U0. F0.1 "}));
}

// move() clears LTHRED, so THREAD/TURN is repeated for the second pass; G32 is modal and is not.
// The move to X3. has no F word because the lead left in the register equals the feed of 0.01.
TEST(LatheGoto, ThreadingMovesWriteTheLeadEveryTime) {
  Lathe t;
  t.line("PITCH/0.01");  // the same as the feed per revolution
  t.line("GOTO/1,0,0");
  t.line("THREAD/TURN");
  t.line("GOTO/1,0,-1");
  t.line("THREAD/TURN");
  t.line("GOTO/1,0,-2");
  t.line("GOTO/1.5,0,-2");
  t.line("FEDRAT/10,IPM");
  t.line("GOTO/1.5,0,-3");
  t.line("GOTO/1.5,0,-4");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X2. Z0. F0.01 ", "G32 Z-1. F0.01 ", "Z-2. F0.01 ",
                                              "G01 X3. ", "G94 Z-3. F10. ", "Z-4. "}));
}

// The mark lands on move n - 1, but never before the first: 5 gives move 4, while 1 and 2 both
// give move 1. A bare TAPER/NEXT after TAPER/NEXT,3 does not shorten the count, which still ends
// on move 2.
TEST(LatheGoto, TaperMarkCountsOrdinaryMoves) {
  // Statement, then the move (1-based) that carries U0.
  struct Case {
    std::vector<std::string_view> stmts;
    int move;
  } cases[] = {{{"TAPER/NEXT"}, 1},   {{"TAPER/NEXT,1"}, 1}, {{"TAPER/NEXT,2"}, 1},
               {{"TAPER/NEXT,3"}, 2}, {{"TAPER/NEXT,5"}, 4}, {{"TAPER/NEXT,3", "TAPER/NEXT"}, 2}};
  for (const Case& c : cases) {
    Lathe t;
    for (std::string_view s : c.stmts) t.line(s);
    int at = 0;
    for (int m = 1; m <= 5 && at == 0; ++m) {
      // X differs on each pass, since a GOTO to an unchanged point returns early and would not
      // count down.
      t.line("GOTO/" + std::to_string(m) + ",0,0");
      if (t.r.reg.last(RN_U1) == 0.0) at = m;
    }
    EXPECT_EQ(at, c.move) << c.stmts.back();
  }
}

// ---------------------------------------------------------------- feed words

TEST(LatheGoto, FeedModeIsWrittenWheneverTheControlMustChange) {
  Lathe t;
  t.line("FEDRAT/1,IPR");
  t.line("GOTO/1,0,0");
  t.line("FEDRAT/1,IPM");  // the same number per minute
  t.line("GOTO/1,0,-1");
  t.line("GOTO/1,0,-2");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X2. Z0. F1. ", "G94 Z-1. F1. ", "Z-2. "}));
}

// After the cycle the registers hold the cycle's code and its feed of 4 as the last values, so the
// closing move has to write G01, G95 and F0.005 again although the programmed feed never changed.
TEST(LatheGoto, ACycleBlockInPerRevolutionFeedIsPerMinute) {
  Lathe t;
  t.macro(MAC_CYCLE, {"G9() X1() Z2() R1() F1()", "", "", "G9()"});
  t.line("FEDRAT/0.005,IPR");
  t.line("GOTO/0,0,1");
  t.line("CYCLE/DRILL,DEPTH,1,CLEAR,0.1,IPM,4");
  t.line("GOTO/0,0,0.5");
  t.line("CYCLE/OFF");
  t.line("GOTO/0,0,1");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X0. Z1. F0.005 ", "G81 G94 X0. Z-1. R0.1 F4. ", "G80 ",
                                              "G01 G95 Z1. F0.005 "}));
}

// ---------------------------------------------------------------- restart

struct Restart : Lathe {
  // LRESTR is set by hand in place of a tool change. The macro has two lines, so a restart without
  // a pending clamp writes two blocks.
  Restart() {
    macro(MAC_RESTAR, {"G10() G4() S1() M3()", "G1() X1() Z1() M2()"});
    r.fl.LRESTR = true;
  }
};

TEST(LatheRestart, ConstantSurfaceSpeedAtTheRestartDiameter) {
  Restart t;
  t.r.fl.LCSS = true;
  t.r.rs.SPDSMM = 300;
  t.line("GOTO/1,0,0");
  EXPECT_EQ(t.value(RN_G4), 96.0);
  EXPECT_EQ(t.value(RN_S1), 300.0);
  // 300 * 3.82 / 2 is about 573; the tail of digits comes from 3.82 being held in single
  // precision, so a double constant would fail this exact comparison.
  EXPECT_EQ(t.r.rs.SPDRPM, 572.9999899864197);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G54 G96 S300 M03 ", "G0 X2. Z0. M09 "}));
  Restart c;
  c.r.fl.LCSS = true;
  c.r.rs.SPDSMM = 300;
  c.line("GOTO/0,0,0");
  // At diameter 0 there is nothing to divide by, and speedAt returns the clamp.
  EXPECT_EQ(c.r.rs.SPDRPM, 20000.0);
}

// RESTAR compares six characters from the second one on, case included. " Thread OD" matches;
// without the leading blank the six are "hread ". S stays 300 either way, but under G97 it is a
// spindle speed.
TEST(LatheRestart, AThreadOperationTurnsAtTheSurfaceSpeedNumber) {
  struct Case {
    std::string_view opname;  // columns 20 on of the comment
    bool css;                 // surface speed still on after the restart
  } cases[] = {{" Thread OD", false}, {" thread OD", true}, {"Thread OD", true}};
  for (const Case& c : cases) {
    Restart t;
    t.r.st.OPNAME.set(c.opname);
    t.r.fl.LCSS = true;
    t.r.rs.SPDSMM = 300;
    t.line("GOTO/1,0,0");
    EXPECT_EQ(t.r.fl.LCSS, c.css) << c.opname;
    EXPECT_EQ(t.value(RN_G4), c.css ? 96.0 : 97.0) << c.opname;
    EXPECT_EQ(t.value(RN_S1), 300.0) << c.opname;
  }
}

// The limit is 7: code 0 becomes 9, coolant off, and 8 passes through unchanged.
TEST(LatheRestart, CoolantBelowSevenRestartsOff) {
  for (double coolant : {0.0, 8.0}) {
    Restart t;
    t.r.rs.COOLST = coolant;
    t.line("GOTO/1,0,0");
    EXPECT_EQ(t.value(RN_M2), coolant == 0.0 ? 9.0 : 8.0);
  }
}

// The clamp needs a block of its own because it shares the G4 and S1 registers with the G96 words.
// The move after the restart writes G95 and F0.01 because RESTAR leaves values in the feed
// registers that no feed equals.
TEST(LatheRestart, AClampGivenWhileTheRestartWaitsIsWrittenBeforeIt) {
  Restart t;
  t.line("SPINDL/MAXRPM,3000");
  t.line("SPINDL/SFM,400,CLW");
  t.line("GOTO/1,0,0");
  t.line("GOTO/1,0,-1");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G92 S3000 ", "G54 G96 S400 M03 ", "G0 X2. Z0. M09 ",
                                              "G01 G95 Z-1. F0.01 "}));
}

// PPGOTO tests LRESTR before it looks for a changed axis, so the second restart writes its two
// blocks as well, four in all.
TEST(LatheRestart, TheRestartIsTheMoveEvenToTheSamePoint) {
  Restart t;
  t.line("GOTO/1,0,0");
  t.r.fl.LRESTR = true;
  t.line("GOTO/1,0,0");
  EXPECT_EQ(t.nc().size(), 4u);
  EXPECT_EQ(t.r.geo.FROMPT[0], 2.0);  // CURX: the X word
}

}  // namespace
}  // namespace zem::test
