#include <gtest/gtest.h>

#include "core/kernel/stages.h"
#include "tests/support/cfg_run.h"

namespace zem {
namespace {

using test::CfgRun;
using test::config;
using test::kRegs;
using test::pad;
using test::readFile;

// A run whose part program is `program`, with the configuration M.CFG.
struct Prepass : CfgRun {
  explicit Prepass(const std::string& program, const std::string& one = "") {
    cfg("M.CFG", config(one, kRegs));
    input(program);
  }
  int run() {
    return stops([&] { PREPAS(r); });
  }
  std::string nc() {
    r.f.nc.close();
    return readFile(dir / "in.VRX");
  }
};

const std::string kBanner1 = pad("Halvetor     5-axis Horizontal Machining Center - Machine Kinematic Ortolan", 80);

TEST(Prepass, ToolOrder) {
  Prepass t("MACHIN/M\n"
            "LOADTL/5\n"
            "LOADTL/5,2\n"
            "LOAD/TOOL,6\n"
            "LOAD/5\n"
            "LOADTL\n"
            "LOAD/MILL,7\n"
            "LOAD/DRILL,8\n"
            "LOADTL/TOOL,9\n"
            "FINI\n"
            "LOADTL/10\n");
  ASSERT_EQ(t.run(), -1);
  EXPECT_EQ(t.r.is.NTLSEQ, 5);
  EXPECT_EQ(t.r.loop.toolChanges, 5);
  EXPECT_FALSE(t.r.loop.noToolLoad);
  std::vector<double> order(t.r.tl.TLSEQ + 1, t.r.tl.TLSEQ + 6);
  EXPECT_EQ(order, (std::vector<double>{5, 6, 7, 8, 9}));
}

TEST(Prepass, NoToolLoad) {
  Prepass t("MACHIN/M\nCUTTER/0.5,0.1\nFINI\n");
  ASSERT_EQ(t.run(), -1);
  EXPECT_EQ(t.r.is.NTLSEQ, 0);
  EXPECT_TRUE(t.r.loop.noToolLoad);
}

TEST(Prepass, FiftyOneToolChangesStop) {
  for (int changes : {50, 51}) {
    std::string prog = "MACHIN/M\n";
    for (int i = 1; i <= changes; ++i) prog += "LOADTL/" + std::to_string(i % 9 + 1) + "\n";
    Prepass t(prog + "FINI\n");
    int code = t.run();
    if (changes == 50) {
      EXPECT_EQ(code, -1);
      EXPECT_EQ(t.r.is.NTLSEQ, 50);
      continue;
    }
    EXPECT_EQ(code, kExitFatal);
    std::vector<std::string> lst = t.listing();
    ASSERT_GE(lst.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lst.end() - 2, lst.end()),
              (std::vector<std::string>{" NUMER OF TOOL CHANGES   51 EXCEEDS MAXIMUM OF 50",
                                        " POSTPROCESSING ABNORMALLY TERMINATED!!"}));
    std::vector<std::string> con = t.console();
    EXPECT_EQ(std::vector<std::string>(con.end() - 2, con.end()),
              (std::vector<std::string>{" NUMER OF TOOL CHANGES   51 EXCEEDS MAXIMUM OF 50",
                                        "POSTPROCESSING ABNORMALLY TERMINATED!!"}));
  }
}

TEST(Prepass, MachinePassAndHeader) {
  Prepass t("PARTNO/X\nMACHIN/M\nFROM/1,2,3\nFINI\n");
  ASSERT_EQ(t.run(), -1);
  std::vector<std::string> con = t.console();
  EXPECT_EQ(con, (std::vector<std::string>{
                     " ** OPENED AND READING CONFIGURATION FILE: M.CFG           ",
                     "",
                     pad("DATA FILE   = " + t.dir.path() + "/in.VRX", 270),
                     pad("", 80),  // the banner lines are empty in a test run
                     pad("", 80),
                     "",  // after the program header
                 }));
  EXPECT_TRUE(t.r.f.nc.isOpen());
  EXPECT_EQ(t.nc(), "");
  EXPECT_EQ(t.r.ctl.NWARN, 0);
  // The start position of FROM, in output units.
  EXPECT_EQ(t.r.geo.CUTPT[0], 1.0);
  EXPECT_EQ(t.r.geo.CUTPT[2], 3.0);
  // The start position is in the block registers, not marked, and it is the
  // load point from now on.
  EXPECT_EQ(t.r.reg.value(RN_Z1), 3.0);
  EXPECT_FALSE(t.r.reg.marked(RN_Z1));
  EXPECT_EQ(t.r.geo.LOADPT, (std::array<double, 4>{1, 2, 3, 0}));
  EXPECT_TRUE(t.r.fl.LFROM);
  std::vector<std::string> lst = t.listing();
  const std::string frame(74, '-');
  auto at = std::find(lst.begin(), lst.end(), frame);
  ASSERT_NE(at, lst.end());
  ASSERT_GE(lst.end() - at, 4);
  EXPECT_EQ(std::vector<std::string>(at, at + 4), (std::vector<std::string>{frame, pad("", 80), pad("", 80), frame}));
}

TEST(Prepass, NoMachinNoPartnoNoFrom) {
  // The last statement has more than two words: it is not taken for MACHIN
  // units.
  Prepass t("GOTO/1,2,3\nLOADTL/1\nFROM/4,5,6\nGOTO/1,2,3\n");
  t.cfg("Halvetor.CFG", config("", kRegs));
  ASSERT_EQ(t.run(), -1);
  const std::string w37 = "%%% WARNING - NO MACHIN SYNTAX IN APT CLFILE --  ISN =         0";
  const std::string w23 = "%%% WARNING - MISSING PARTNO COMMAND ----------  ISN =         0";
  const std::string w21 = "%%% WARNING - MISSING FROM COMMAND ------------  ISN =         0";
  std::vector<std::string> con = t.console();
  ASSERT_GE(con.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(con.begin(), con.begin() + 4),
            (std::vector<std::string>{w37, "** MACHIN/DUMMY CONFIGURATION NOT FOUND!",
                                      "** LOOKING FOR Halvetor    .CFG AS DEFAULT",
                                      " ** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    "}));
  EXPECT_EQ(std::vector<std::string>(con.end() - 3, con.end()), (std::vector<std::string>{w23, "", w21}));
  EXPECT_EQ(t.r.ctl.NWARN, 3);
  EXPECT_EQ(t.r.ctl.NERR, 0);
  EXPECT_TRUE(t.r.fl.LPARTN);
  EXPECT_TRUE(t.r.fl.LFROM);
  // FROM after the first tool load is not found: a FROM at the load point.
  EXPECT_EQ(t.r.st.NPARAM, 7);
  EXPECT_EQ(t.r.st.WORD[1].trim(), "FROM");
  EXPECT_EQ(t.r.st.PARAM[4], 10.0);
  EXPECT_EQ(t.r.st.PARAM[7], 1.0);
  EXPECT_EQ(t.r.geo.CUTPT[2], 10.0);
  EXPECT_EQ(t.r.geo.TLVEC[2], 1.0);
  std::vector<std::string> lst = t.listing();
  EXPECT_EQ(std::vector<std::string>(lst.end() - 3, lst.end()),
            (std::vector<std::string>{w23, w21, " HOME /       0.0000      0.0000     10.0000"}));
}

TEST(Prepass, FromAfterFiniIsNotTheStart) {
  Prepass t("MACHIN/M\nPARTNO/A\nFINI\nFROM/4,5,6\n");
  ASSERT_EQ(t.run(), -1);
  EXPECT_EQ(t.r.ctl.NWARN, 1);
  EXPECT_TRUE(t.r.fl.LFROM);
  EXPECT_EQ(t.r.geo.CUTPT[0], 0.0);
}

TEST(Prepass, NcFileMayNotReplaceTheInput) {
  Prepass t("MACHIN/M\nFINI\n");
  t.r.f.aptName = t.dir / "in.VRX";
  test::writeFile(t.r.f.aptName, "MACHIN/M\nFINI\n");
  t.r.f.apt.open(t.r.f.aptName);
  EXPECT_EQ(t.run(), kExitFatal);
  EXPECT_FALSE(t.r.f.nc.isOpen());
  EXPECT_EQ(readFile(t.r.f.aptName), "MACHIN/M\nFINI\n");
  std::vector<std::string> con = t.console();
  EXPECT_EQ(con[con.size() - 3], "  ERROR: THE NC FILE WOULD REPLACE THE INPUT FILE: " + t.dir.path() + "/in.VRX");
}

TEST(Prepass, ToolList) {
  Prepass t("MACHIN/M\n"
            "TPRINT/T01 ENDMILL 10MM\n"
            "IPRINT/FLUTES_4 (CARBIDE)\n"
            "LOADTL/1\n"
            "TPRINT/T02 DRILL\n"
            "IPRINT/\n"
            "TPRINT/T01 ENDMILL 10MM\n"
            "IPRINT/LEFT OUT\n"
            "IPRINT/ON\n"
            "IPRINT/SHOWN AGAIN\n"
            "FINI\n"
            "TPRINT/T09 AFTER FINI\n");
  t.r.fl.LTLLST = true;
  ASSERT_EQ(t.run(), -1);
  EXPECT_EQ(t.nc(), "(T01 ENDMILL 10MM )     \n"
                    "(FLUTES 4  CARBIDE )     \n"
                    "(T02 DRILL )     \n"
                    "(T01 -RECALL)     \n"
                    "(SHOWN AGAIN)     \n");
  std::vector<std::string> lst = t.listing();
  EXPECT_EQ(std::count(lst.begin(), lst.end(), " %%% WARNING: ILLEGAL CHARACTER IN COMMENT"), 2);
  EXPECT_EQ(t.r.ch.NTLTXT, 3);
  EXPECT_EQ(t.r.ctl.NWARN, 2);  // no PARTNO, no FROM
}

// A first FROM without a whole point is no start position: the run starts at
// the load point (the main pass reports the statement itself).
TEST(Prepass, FromWithoutAWholePointIsNoStart) {
  for (const char* from : {"FROM/4,5", "FROM/4,5,SIX", "FROM/4,5,6,0,0"}) {
    Prepass t(std::string("MACHIN/M\nPARTNO/A\n") + from + "\nFINI\n");
    ASSERT_EQ(t.run(), -1) << from;
    EXPECT_EQ(t.r.geo.CUTPT, (Vec3{0, 0, 10})) << from;
    EXPECT_EQ(t.r.geo.LOADPT, (std::array<double, 4>{0, 0, 10, 0})) << from;
    EXPECT_EQ(t.r.ctl.NWARN, 1) << from;  // warning 21
    EXPECT_EQ(t.r.ctl.NERR, 0) << from;
    EXPECT_TRUE(t.r.fl.LFROM) << from;
  }
}

// The FROM is taken in the units the statements ahead of it set: its point
// scaled by their factor. Those units stay in force for the main pass,
// which meets the statements again in their places and finds nothing to
// change (the lengths the run holds, converted with them once, are not
// converted twice), and the pass reports nothing of a faulty units
// statement: the main pass does.
TEST(Prepass, TheFromIsTakenInTheUnitsSetAheadOfIt) {
  struct Case {
    const char* ahead;
    Vec3 point;
    double factor;           // the units in force afterwards
    const char *out, *in;
    int mchtol, x1, f1;      // and the formats of X1 and F1
  };
  const Case cases[] = {
      {"SET/UNITS,INCHES,OUT,MM\n", {25.4, 50.8, 76.2}, 25.4, "MM", "IN", 3, 533, 511},
      {"SET/UNITS,INCHES,OUT,2\n", {2, 4, 6}, 2, "NA", "IN", 4, 434, 532},
      {"SET/UNITS,INCHES,OUT,MM\nSET/UNITS,MM,OUT,MM\n", {1, 2, 3}, 1, "MM", "MM", 3, 533, 511},
      // MODE/INCHES: the formats and the output units' name, not the factor.
      {"SET/UNITS,INCHES,OUT,MM\nMODE/INCHES\n", {25.4, 50.8, 76.2}, 25.4, "IN", "IN", 4, 214, 312},
      // What a faulty statement took before its fault stays (the input units).
      {"SET/UNITS,CM,OUT,MM\nSET/UNITS,INCHES,OUT\nSET/UNITS\n", {1, 2, 3}, 1, "IN", "IN", 4, 434, 532},
      {"SET/UNITS,INCHES,OUT,0\n", {1, 2, 3}, 1, "IN", "IN", 4, 434, 532},
  };
  for (const Case& c : cases) {
    Prepass t(std::string("MACHIN/M\nPARTNO/A\n") + c.ahead + "FROM/1,2,3\nLOADTL/1\nFINI\n");
    ASSERT_EQ(t.run(), -1) << c.ahead;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(t.r.geo.CUTPT[i], c.point[i], 1e-12) << c.ahead;
      EXPECT_NEAR(t.r.geo.LOADPT[i], c.point[i], 1e-12) << c.ahead;
    }
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.ahead;
    EXPECT_EQ(t.r.ctl.NWARN, 0) << c.ahead;
    EXPECT_EQ(t.r.rs.UNITFC, c.factor) << c.ahead;
    EXPECT_EQ(t.r.ch.UNITOT.sv(), c.out) << c.ahead;
    EXPECT_EQ(t.r.ch.UNITIN.sv(), c.in) << c.ahead;
    EXPECT_EQ(t.r.is.MCHTOL, c.mchtol) << c.ahead;
    EXPECT_EQ(t.r.reg.r[t.r.reg.idx(RN_X1)].REGFMT, c.x1) << c.ahead;
    EXPECT_EQ(t.r.reg.r[t.r.reg.idx(RN_F1)].REGFMT, c.f1) << c.ahead;
  }
}

}  // namespace
}  // namespace zem
