// The shipped machine configuration reads without a fault and gives the
// registers, codes, sequences and user syntax it documents.
#include <gtest/gtest.h>

#include "core/output/config.h"
#include "tests/support/cfg_run.h"

namespace zem {
namespace {

TEST(ShippedConfiguration, Halvetor) {
  test::CfgRun t;
  t.cfg("Halvetor.CFG", test::readFile(std::string(ZEM_SOURCE_DIR) + "/examples/halvetor/Halvetor.CFG"));
  t.machin("MACHIN/Halvetor,UNITS,MM,OUT,MM\n");
  ASSERT_EQ(t.read(), -1);
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
  const Registers& g = t.r.reg;
  EXPECT_EQ(g.idx(RN_N1), 1);
  EXPECT_EQ(g.idx(RN_Y1), g.idx(RN_X1) + 1);
  EXPECT_EQ(g.idx(RN_Z1), g.idx(RN_X1) + 2);
  EXPECT_GT(g.idx(RN_B1), 0);
  EXPECT_GT(g.idx(RN_C1), 0);
  EXPECT_EQ(g.idx(RN_A1), 0);
  EXPECT_EQ(g.idx(RN_M0), 0);
  EXPECT_TRUE(g.r[g.nregs + 1].REGLTR.blank());
  // Metric output: a decimal point on every coordinate (style 3).
  for (RegName n : {RN_X1, RN_Y1, RN_Z1, RN_B1, RN_C1, RN_I1, RN_J1, RN_K1, RN_R1}) {
    int fmt = g.r[g.idx(n)].REGFMT;
    EXPECT_EQ(fmt / 10 % 10, 3) << kRegNames[n];
    EXPECT_EQ(fmt, g.r[g.idx(n)].REGFMM);
  }
  EXPECT_EQ(t.r.is.MCHTOL, 3);
  EXPECT_EQ(t.r.gm.GINCH, 20);
  EXPECT_EQ(t.r.gm.GMETRC, 21);
  EXPECT_EQ(t.r.gm.GWORK1, 54);
  EXPECT_EQ(t.r.gm.MREWND, 30);
  EXPECT_EQ(t.r.gm.MCLFLD, 8);
  for (MacroId m : {MAC_START, MAC_RETRCT, MAC_TLCHG1, MAC_GOHOME, MAC_RESTAR4, MAC_RESTAR, MAC_PRGEND4, MAC_PRGEND,
                    MAC_CYCLE, MAC_TLCHG, MAC_FROM4, MAC_FROM}) {
    const MacroBody& b = t.r.mac.body[m];
    bool end = false;
    for (int i = 1; i <= kMacroLines && !end; ++i) end = b.line[i].starts("END");
    EXPECT_TRUE(end) << kMacroNames[m].word;
  }
  // The four lines of the cycle macro: drilling, peck drilling, tapping,
  // the cancel block.
  EXPECT_EQ(t.r.mac.body[MAC_CYCLE].line[2].trim(), "G9() G0() X1() Y1() Z2() R1() Q1() F1()");
  EXPECT_EQ(t.r.mac.body[MAC_CYCLE].line[4].trim(), "G9()");
  EXPECT_EQ(t.r.mac.body[MAC_CYCLE].line[5].trim(), "END");
  EXPECT_EQ(t.r.is.NSYN, 3);
  EXPECT_EQ(t.r.mac.SYNFRM[3].trim(), "FIXTUR,&1 $$");
  EXPECT_EQ(t.r.mac.SYNTO[3].trim(), "G10(&1) $$");
}

}  // namespace
}  // namespace zem
