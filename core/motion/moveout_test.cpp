// The shared block writing of the machines' motion, on a 5-axis and on a
// 3-axis move: the order of a rapid's blocks, the start of cutter
// compensation with and without the rules of the small machines, the cycle
// blocks and what the restart sequence leaves to the move. The expected
// blocks are worked out from the rules, block by block.
#include <gtest/gtest.h>

#include "core/motion/moveout.h"
#include "core/output/output.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;

// N, G (motion), G7 (compensation), X, Y, Z, Z2 (depth), R, B, C, D; no
// sequence numbers, so each block reads the same wherever it falls.
const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999},     {RN_G1, "G", 210, true, 0, 99},
    {RN_G7, "G", 210, true, 0, 99},        {RN_X1, "X", 434, true, -9999, 9999},
    {RN_Y1, "Y", 434, true, -9999, 9999},  {RN_Z1, "Z", 434, true, -9999, 9999},
    {RN_Z2, "Z", 434, false, -9999, 9999}, {RN_R1, "R", 434, false, -9999, 9999},
    {RN_B1, "B", 333, true, -360, 360},    {RN_C1, "C", 333, true, -9999, 9999},
    {RN_D1, "D", 210, false, 0, 99},
};

struct MoveRun : WordRun {
  MoveRun() : WordRun(kRegs) {
    r.fl.LSEQNO = false;
    r.fl.LBLANK = true;
    // The machine stands at X0 Y0 Z10 B0 C0 after a rapid.
    for (RegName n : {RN_X1, RN_Y1, RN_B1, RN_C1}) r.reg.asWritten(n, 0);
    r.reg.asWritten(RN_Z1, 10);
    r.reg.asWritten(RN_G1, 0);
    r.reg.unmark(RN_N1);
  }
};

// A move from X0 Y0 Z10 (B0 C0) to the given position.
MoveOut move(unsigned axes, double x, double y, double z, double b = 0, double c = 0) {
  MoveOut m;
  m.axes = axes;
  m.X = x, m.Y = y, m.Z = z, m.B = b, m.C = c;
  m.chgX = x != 0, m.chgY = y != 0, m.chgZ = z != 10;
  m.chgB = (axes & kAxisB) && b != 0, m.chgC = (axes & kAxisC) && c != 0;
  m.zUp = z > 10;
  m.moves = m.chgX || m.chgY || m.chgZ || m.chgB || m.chgC;
  return m;
}

TEST(MoveOut, RapidLiftsBeforeItTravelsAndPlungesAfter) {
  struct C {
    const char* what;
    MoveOut m;
    std::vector<std::string> nc;
  } cases[] = {
      {"rise", move(kAxesXYZBC, 5, 0, 20, 0, 90), {"Z20.", "X5. C90."}},
      {"fall", move(kAxesXYZBC, 5, 6, 2), {"X5. Y6.", "Z2."}},
      {"level", move(kAxesXYZBC, 0, 0, 10, 30), {"B30."}},
      {"only Z", move(kAxesXYZ, 0, 0, 50), {"Z50."}},
      {"three-axis fall", move(kAxesXYZ, 1, 0, 0), {"X1.", "Z0."}},
  };
  for (const C& c : cases) {
    MoveRun t;
    rapidBlocks(t.r, c.m);
    EXPECT_EQ(t.nc(), c.nc) << c.what;
  }
}

TEST(MoveOut, RapidCodeOfTheFirstBlock) {
  // With a rapid code of 5 (a control whose rapid is not G0) and the motion
  // register at 5, the table-table machine's test against the number 0 sets
  // the code again (a non-modal code word shows it); the plain test does not.
  for (bool againstZero : {true, false}) {
    MoveRun t;
    t.r.gm.GRAPID = 5;
    t.r.reg.asWritten(RN_G1, 5);
    t.r.reg.r[t.r.reg.idx(RN_G1)].REGMOD = false;
    RapidRules rules;
    rules.firstCodeAgainstZero = againstZero;
    rapidBlocks(t.r, move(kAxesXYZ, 0, 0, 30), rules);
    EXPECT_EQ(t.nc(), std::vector<std::string>{againstZero ? "G5 Z30." : "Z30."});
  }
  // After a feed move the motion register holds 1: the first block of a
  // split rapid sets the rapid code.
  MoveRun t;
  t.r.reg.asWritten(RN_G1, 1);
  rapidBlocks(t.r, move(kAxesXYZ, 4, 0, 30));
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G0 Z30.", "X4."}));
}

TEST(MoveOut, BothXYWhereTheMachineWritesThemTogether) {
  MoveRun t;
  RapidRules rules;
  rules.bothXY = true;
  t.r.reg.r[t.r.reg.idx(RN_Y1)].REGMOD = false;  // so that Y shows when it is set
  rapidBlocks(t.r, move(kAxesXYZ, 3, 0, 20), rules);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"Z20.", "X3. Y0."}));
}

TEST(MoveOut, CompensationStartsWithTheBlockOfTheOtherAxes) {
  {
    // Rising rapid: the code goes with the second block, when it moves X or Y.
    MoveRun t;
    t.r.fl.LCUTCM = true;
    t.r.rs.CUTRAD = 41;
    t.r.reg.preset(RN_D1, 7);
    rapidBlocks(t.r, move(kAxesXYZBC, 2, 0, 20));
    EXPECT_EQ(t.nc(), (std::vector<std::string>{"Z20.", "G41 X2. D7"}));
    EXPECT_FALSE(t.r.fl.LCUTCM);
  }
  {
    // A rising rapid that turns a table only: the compensation waits.
    MoveRun t;
    t.r.fl.LCUTCM = true;
    t.r.rs.CUTRAD = 41;
    rapidBlocks(t.r, move(kAxesXYZBC, 0, 0, 20, 10));
    EXPECT_EQ(t.nc(), (std::vector<std::string>{"Z20.", "B10."}));
    EXPECT_TRUE(t.r.fl.LCUTCM);
  }
}

TEST(MoveOut, CompensationRulesOfTheSmallMachines) {
  struct C {
    const char* what;
    double cutrad;
    bool xy;
    CompensationRules rules;
    std::string block;
    int warnings;
  } cases[] = {
      {"core, no XY", 41, false, {}, "G41 D7", 0},
      {"warning 24", 41, false, {.warnWithoutXY = true}, "G41 X0. Y0. D7", 1},
      {"with XY, no warning", 41, true, {.warnWithoutXY = true}, "G41 D7", 0},
      {"cancel", 40, true, {}, "G40", 0},
      {"cancel with D0", 40, true, {.zeroOffsetOnCancel = true}, "G40 D0", 0},
  };
  for (const C& c : cases) {
    MoveRun t;
    t.r.reg.r[t.r.reg.idx(RN_X1)].REGMOD = false;
    t.r.reg.r[t.r.reg.idx(RN_Y1)].REGMOD = false;
    t.r.fl.LCUTCM = true;
    t.r.rs.CUTRAD = c.cutrad;
    t.r.reg.preset(RN_D1, 7);
    startCompensation(t.r, c.xy, c.rules);
    NCOUT(t.r);
    EXPECT_EQ(t.nc(), std::vector<std::string>{c.block}) << c.what;
    EXPECT_EQ(t.r.ctl.NWARN, c.warnings) << c.what;
    if (c.warnings) {
      EXPECT_NE(t.con.out.find("- CUTCOM NOT FOLLOWED BY XY MOVE -- "), std::string::npos);
    }
  }
  // Nothing waits: nothing happens.
  MoveRun t;
  startCompensation(t.r, false, {.warnWithoutXY = true});
  EXPECT_EQ(t.r.ctl.NWARN, 0);
  EXPECT_FALSE(t.r.reg.marked(RN_G7));
}

TEST(MoveOut, ModalCycleRepeat) {
  {
    // A new Z under SET/CYCLE,DEPTH,ABS: depth and R level from it, Z
    // itself not written.
    MoveRun t;
    t.r.fl.LCYDIN = false;
    t.r.cyc.ZDPTH = -3;
    t.r.cyc.ZCLR = 1;
    cycleRepeat(t.r, move(kAxesXYZBC, 4, 0, 5));
    EXPECT_EQ(t.nc(), std::vector<std::string>{"X4. Z2. R6."});
    EXPECT_EQ(t.r.reg.value(RN_Z1), 5);
  }
  {
    // The same under INCR (the start setting): depth and R level from the
    // hole's top, as the cycle's first block wrote them.
    MoveRun t;
    t.r.cyc.ZDPTH = -3;
    t.r.cyc.ZCLR = 1;
    cycleRepeat(t.r, move(kAxesXYZBC, 4, 0, 5));
    EXPECT_EQ(t.nc(), std::vector<std::string>{"X4. Z-3. R1."});
    EXPECT_EQ(t.r.reg.value(RN_Z1), 5);
  }
  {
    // The same Z: the position only.
    MoveRun t;
    cycleRepeat(t.r, move(kAxesXYZBC, 4, 5, 10));
    EXPECT_EQ(t.nc(), std::vector<std::string>{"X4. Y5."});
  }
}

TEST(MoveOut, RestartLeavesToTheMoveWhatItDidNotReach) {
  // The restart sequence wrote X and Z (its macro names no Y and no C):
  // the move still has Y and C to go; Z rising keeps what the GOTO found.
  MoveRun t;
  MoveOut m = move(kAxesXYZBC, 3, 4, 20, 0, 45);
  t.r.reg.asWritten(RN_X1, 3);
  t.r.reg.asWritten(RN_Z1, 20);
  m.chgX = m.chgY = m.chgZ = m.chgC = false;
  t.r.fl.LRESTR = true;
  restartRecheck(t.r, m);
  EXPECT_FALSE(t.r.fl.LRESTR);
  EXPECT_TRUE(t.r.fl.LFDOUT);
  EXPECT_TRUE(m.moves);
  EXPECT_FALSE(m.chgX);
  EXPECT_TRUE(m.chgY);
  EXPECT_FALSE(m.chgZ);
  EXPECT_TRUE(m.chgC);
  EXPECT_TRUE(m.zUp);
  // A machine without rotary axes never looks at B and C.
  MoveOut three = move(kAxesXYZ, 3, 0, 20);
  three.C = 45;
  three.chgX = three.chgZ = false;
  restartRecheck(t.r, three);
  EXPECT_FALSE(three.moves);
  EXPECT_FALSE(three.chgC);
}

}  // namespace
}  // namespace zem
