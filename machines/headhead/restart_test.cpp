// The head-head machine's restart block: the core's restart with its row's
// rules: the next tool in T1, the quill back to W0; spindle and coolant only
// as the part program set them.
#include <gtest/gtest.h>

#include "core/output/restar.h"
#include "tests/support/registers.h"
#include "tests/support/run_fixture.h"
#include "tests/support/test_run.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

class HeadRestart : public RunFixture<ProgId::Drunmere> {
 protected:
  void SetUp() override {
    registerTable(r, {
                         {RN_N1, "N", 410, false, -99999, 99999},
                         {RN_T1, "T", 220, false, -99999, 99999},
                         {RN_T2, "T", 220, false, -99999, 99999},
                         {RN_G10, "G", 220, true, -99999, 99999},
                         {RN_G8, "G", 220, true, -99999, 99999},
                         {RN_X1, "X", 434, true, -99999, 99999},
                         {RN_Y1, "Y", 434, true, -99999, 99999},
                         {RN_Z1, "Z", 434, true, -99999, 99999},
                         {RN_W1, "W", 434, true, -99999, 99999},
                         {RN_B1, "B", 333, true, -99999, 99999},
                         {RN_C1, "C", 333, true, -99999, 99999},
                         {RN_S1, "S", 410, true, -99999, 99999},
                         {RN_M3, "M", 220, true, -99999, 99999},
                         {RN_M2, "M", 220, true, -99999, 99999},
                     });
    r.fl.LBLANK = false;
    r.is.MCHTOL = 4;
    r.is.ANGTOL = 3;
    r.rs.TOOLNX = 3;
    r.fl.LMOVAR = true;
    const char* body[] = {"T1() T2()", "G10() X1() Y1() W1() B1() C1()", "G8() Z1() S1() M3() M2()", "END"};
    int n = 0;
    for (const char* l : body) r.mac.body[MAC_RESTAR4].line[++n].set(l);
  }
  Reg& reg(RegName n) { return r.reg.r[r.reg.idx(n)]; }
};

TEST_F(HeadRestart, NextToolInT1QuillToZeroSpindleAndCoolantAsSet) {
  r.is.ISPDIR = -1;
  r.rs.SPDRPM = 2400;
  r.rs.COOLST = 8;
  RESTAR(r, 1, 2, 3, 0, 0);
  EXPECT_EQ(nc(), (Lines{"N1T03", "N2G54X1.Y2.W0.B0.C0.", "N3G43Z3.S2400M04M08"}));
}

TEST_F(HeadRestart, StartsNothingNoStatementAskedFor) {
  // After a tool change without SPINDL or COOLNT: no spindle word, no
  // coolant code (the tool change leaves coolant code 0, M00 would stop the
  // program).
  r.is.ISPDIR = 0;
  r.rs.COOLST = 0;
  RESTAR(r, 1, 2, 3, 0, 0);
  EXPECT_EQ(nc(), (Lines{"N1T03", "N2G54X1.Y2.W0.B0.C0.", "N3G43Z3."}));
  EXPECT_EQ(reg(RN_S1).REGLTR.trim(), "S");
  EXPECT_EQ(reg(RN_M3).REGLTR.trim(), "M");
  EXPECT_EQ(reg(RN_M2).REGLTR.trim(), "M");
}

}  // namespace
}  // namespace zem::test
