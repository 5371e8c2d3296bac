// The restart block: register values prepared for the restart macro, the
// letters and modal flags it borrows, and the macro chosen.
#include <gtest/gtest.h>

#include "core/output/restar.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

// A name the configuration does not define has index 0, so this returns the sink r[0] and not a
// register of the table.
const Reg& reg(const zem::Run& r, RegName n) { return r.reg.r[r.reg.idx(n)]; }

// RESTAR only presets values and marks nothing, so a word reaches the expected blocks only through
// an item of the macro loaded here. Each test changes the run state before calling restart,
// because RESTAR reads it at that moment.
class Restart : public ::testing::Test {
 protected:
  TestRun t;
  zem::Run& r = t.r;

  void SetUp() override {
    t.openNc();
    restartRegisters(r);
    r.is.MCHTOL = 4;
    r.is.ANGTOL = 3;
    r.rs.TOOLNX = 3;
    r.is.ISPDIR = 1;
    r.rs.COOLST = 8;
    r.fl.LMOVAR = true;
    macro(MAC_RESTAR4, {"T2()", "G10() P2() X1() Y1() B1() C1()", "G8() Z1() F1() S1() M3() M2()", "END"});
  }
  // Lines are filled from 1, and those past the body keep what they held, so each body closes with
  // its own END.
  void macro(MacroId id, std::initializer_list<const char*> body) {
    int n = 0;
    for (const char* l : body) r.mac.body[id].line[++n].set(l);
  }
  void restart(double x, double y, double z, double b, double c) { RESTAR(r, x, y, z, b, c); }
  Lines nc() { return t.nc(); }
};

TEST_F(Restart, BringsTheMachineBackToACompleteState) {
  restart(1, 2, 3, 30, 90);
  EXPECT_EQ(nc(), (Lines{"N1 T03", "N2 G54 X1. Y2. B30. C90.", "N3 G43 Z3. F5 S1000 M03 M08"}));
  EXPECT_EQ(r.is.ISPDIR, 1);
  EXPECT_EQ(r.rs.COOLST, 8.0);
}

TEST_F(Restart, SpindleOffWritesNeitherSpeedNorSpindleCode) {
  r.is.ISPDIR = 0;
  restart(1, 2, 3, 0, 0);
  EXPECT_EQ(nc(), (Lines{"N1 T03", "N2 G54 X1. Y2. B0. C0.", "N3 G43 Z3. F5 M08"}));
  // The silent letter lasts only for the macro call; the configured letters must be back for later
  // blocks.
  EXPECT_EQ(reg(r, RN_S1).REGLTR.trim(), "S");
  EXPECT_EQ(reg(r, RN_M3).REGLTR.trim(), "M");
}

TEST_F(Restart, CounterClockwiseSpindle) {
  r.is.ISPDIR = -1;
  restart(1, 2, 3, 0, 0);
  EXPECT_EQ(nc().back(), "N3 G43 Z3. F5 S1000 M04 M08");
}

TEST_F(Restart, WithoutCoolantNoCodeAndCoolantOffFromThenOn) {
  r.rs.COOLST = 0;
  restart(1, 2, 3, 0, 0);
  EXPECT_EQ(nc().back(), "N3 G43 Z3. F5 S1000 M03");
  // 0 lies below the first coolant-on code, 7, so the state becomes 9.
  EXPECT_EQ(r.rs.COOLST, 9.0);
  EXPECT_EQ(reg(r, RN_M2).REGLTR.trim(), "M");
}

TEST_F(Restart, ExtendedWorkOffsetIsG54Point1WithItsNumber) {
  r.reg.r[r.reg.idx(RN_G10)].REGFMT = 211;
  r.fl.LORFIX = true;
  // With LORFIX on, this number goes to P2 while G10 takes the fixed 54.1 code.
  r.rs.FIXCOD = 5;
  restart(1, 2, 3, 0, 0);
  EXPECT_EQ(nc()[1], "N2 G54.1 P5 X1. Y2. B0. C0.");
}

TEST_F(Restart, StandardWorkOffsetIsItsCode) {
  r.rs.FIXCOD = 55;
  restart(1, 2, 3, 0, 0);
  EXPECT_EQ(nc()[1], "N2 G55 X1. Y2. B0. C0.");  // P2 has no value: not written
}

TEST_F(Restart, ArmedCycleComesDownToItsClearance) {
  r.cyc.LCYCMV = true;
  r.cyc.ZCLR = 0.1;
  restart(1, 2, 3, 0, 0);
  // The clearance is added to the point's Z: 3 + 0.1 = 3.1.
  EXPECT_EQ(nc().back(), "N3 G43 Z3.1 F5 S1000 M03 M08");
}

TEST_F(Restart, NoNextToolLeavesTheToolWordOut) {
  r.rs.TOOLNX = 0;
  restart(1, 2, 3, 0, 0);
  // Tool 0 presets T2 to kUnset, so the macro's first line yields no block and uses no sequence
  // number.
  EXPECT_EQ(nc().front(), "N1 G54 X1. Y2. B0. C0.");
}

TEST_F(Restart, RotaryWordsKeepTheirModalFlagsAfterwards) {
  restart(1, 2, 3, 0, 0);
  EXPECT_TRUE(reg(r, RN_B1).REGMOD);
  EXPECT_TRUE(reg(r, RN_C1).REGMOD);
}

TEST_F(Restart, SingleAxisProgramUsesTheRestartMacro) {
  r.fl.LMOVAR = false;
  // The work offset is preset here too, but without a G10 item it stays out of the block.
  macro(MAC_RESTAR, {"X1() Y1() Z1()", "END"});
  restart(1, 2, 3, 0, 0);
  EXPECT_EQ(nc(), (Lines{"N1 X1. Y2. Z3."}));
}

}  // namespace
}  // namespace zem::test
