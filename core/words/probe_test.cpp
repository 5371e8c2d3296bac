#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "tests/support/program_row.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;

// The words of the measuring program calls, in block order.
const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999},      {RN_G1, "G", 210, true, 0, 99},         {RN_G8, "G", 210, true, 0, 99},
    {RN_X1, "X", 434, true, -9999, 9999},   {RN_Y1, "Y", 434, true, -9999, 9999},   {RN_Z1, "Z", 434, true, -9999, 9999},
    {RN_P2, "P", 410, true, 0, 9999},       {RN_D2, "D", 434, true, -99999, 99999}, {RN_H2, "H", 414, true, -99999, 99999},
    {RN_M0, "M", 414, true, -99999, 99999}, {RN_W1, "W", 210, true, 0, 9},          {RN_F1, "F", 412, true, 0, 99999},
    {RN_M1, "M", 210, false, 0, 99},
};

constexpr double kNotGiven = static_cast<double>(-9999.9f);

// The statement's case, as the main loop calls it.
void probeStatement(zem::Run& r) { PPPROB(r, 1); }

struct ProbeRun : WordRun {
  ProbeRun() : WordRun(kRegs) { r.rs.RAPRAT = 400; }
  // The point of a move: X, Y, Z in their registers, as the move leaves them.
  void at(double x, double y, double z) {
    for (auto [n, v] : {std::pair{RN_X1, x}, {RN_Y1, y}, {RN_Z1, z}}) {
      r.reg.asWritten(n, v);
      r.reg.unmark(n);
    }
    PPPROB(r, 2);
  }
};

TEST(Probe, StatementSetsModeAndParameters) {
  ProbeRun t;
  t.run(probeStatement, "PROBE/BORE,DIAMTR,-25,SPEED,5,TRUEP,.05");
  const ProbeState& p = t.r.wd.probe;
  EXPECT_TRUE(p.LPROBE);
  EXPECT_EQ(p.type, 9814);
  EXPECT_EQ(p.DIAMTR, 25);  // the absolute value
  EXPECT_EQ(p.TRUEP, 0.05);
  EXPECT_EQ(p.TOLER, kNotGiven);  // not given in this statement
  EXPECT_EQ(t.r.ctl.NERR, 0);     // the unknown pair is skipped silently

  t.run(probeStatement, "PROBE/SURFPT,APROCH,2");
  EXPECT_EQ(p.type, 9821);
  EXPECT_EQ(p.DIAMTR, kNotGiven);
  EXPECT_EQ(p.APROCH, 2);
  t.run(probeStatement, "PROBE/SURFPT");
  EXPECT_EQ(p.APROCH, 2);  // kept for the run

  t.run(probeStatement, "PROBE/OFF");
  EXPECT_FALSE(p.LPROBE);
  EXPECT_EQ(p.type, 9821);  // the type stays
  t.run(probeStatement, "PROBE/BOSS,DIAMTR,10");
  EXPECT_EQ(p.type, 9814);
  EXPECT_TRUE(p.LPROBE);
  EXPECT_TRUE(t.nc().empty());
}

TEST(Probe, ProbeOnAndOffCodes) {
  ProbeRun t;
  t.run(probeStatement, "PROBE/ACTIVE,ON");
  t.run(probeStatement, "PROBE/ACTIVE,OFF");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 M43 (TURN PROBE ON)", "N2 M43(TURN PROBE OFF)"}));
  EXPECT_FALSE(t.r.wd.probe.LPROBE);
}

TEST(Probe, Faults) {
  struct Case {
    std::string stmt;
    std::string message;
    bool on;  // probe switch after
  };
  const std::string syntax = test::msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1);
  const std::string number = test::msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 1);
  const Case cases[] = {
      {"PROBE/ON", syntax, false},
      {"PROBE", syntax, false},
      {"PROBE/ACTIVE", syntax, false},
      {"PROBE/ACTIVE,MAYBE", syntax, false},
      // A parameter without its number is no number of an earlier
      // statement: it stays not given.
      {"PROBE/BORE,DIAMTR", number, true},
      {"PROBE/BORE,DIAMTR,WIDE", number, true},
  };
  for (const Case& c : cases) {
    ProbeRun t;
    t.statement("GOTO/1,2,3,4,5");  // numbers left in the record
    t.r.st.ISN = 0;
    t.run(probeStatement, c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    EXPECT_EQ(t.r.wd.probe.LPROBE, c.on) << c.stmt;
    EXPECT_EQ(t.r.wd.probe.DIAMTR, kNotGiven) << c.stmt;
    EXPECT_TRUE(t.nc().empty()) << c.stmt;
    EXPECT_EQ(t.listing().back(), c.message) << c.stmt;
  }
}

TEST(Probe, BoreAtAPoint) {
  ProbeRun t;
  t.r.geo.TLVEC = {0, 0, 1};
  t.run(probeStatement, "PROBE/BORE,DIAMTR,25,RAPTO,1,CLEAR,.2,IPM,50,RTRCTO,1,TRUEP,.05,TOLER,.01");
  t.at(1, 2, 0);
  t.at(5, 2, 0);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{
                        "N1 G0 X1. Y2.",
                        "N2 G0 Z1.",
                        "N3 G65 Z0.2 P9810 F50",
                        "N4 G65 P9814 D25. H0.01 M0.05 W2(PROBE 25.0000 DIA BORE)",
                        "N5 G65 Z1. P9810 F400",
                        // The next point: print flag 1.
                        "N6 G0 X5. Y2.",
                        "N7 G0 Z1.",
                        "N8 G65 Z0.2 P9810 F50",
                        "N9 G65 P9814 D25. H0.01 M0.05 W1(PROBE 25.0000 DIA BORE)",
                        "N10 G65 Z1. P9810 F400",
                    }));
  // The modal flags are back.
  for (RegName n : {RN_G1, RN_G8, RN_X1, RN_Z1, RN_P2, RN_F1, RN_M0})
    EXPECT_TRUE(t.r.reg.r[t.r.reg.idx(n)].REGMOD) << kRegNames[n];
}

TEST(Probe, SurfacePointApproachedAlongTheToolVector) {
  ProbeRun t;
  t.r.geo.TLVEC = {0.6, -0.8, 0};
  t.run(probeStatement, "PROBE/SURFPT,APROCH,5,RAPTO,1,CLEAR,.5,IPM,40,RTRCTO,2,TRUEP,.1");
  t.at(10, 20, -3);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{
                        "N1 G0 X13. Y16.",
                        "N2 G0 Z-2.",
                        "N3 G65 Z-2.5 P9810 F40",
                        "N4 G65 X10. Y20. P9821 M0.1 W2(PROBE SURFACE POINT IN XY)",
                        "N5 G65 Z-1. P9810 F400",
                    }));
}

TEST(Probe, ParametersNotGivenAndWideDiameters) {
  ProbeRun t;
  t.run(probeStatement, "PROBE/BOSS,DIAMTR,100,RAPTO,1,CLEAR,1,IPM,50,RTRCTO,1,TRUEP,.05");
  t.at(0, 0, 0);
  // Without TOLER the measuring block carries the "not given" value, and a
  // diameter of 100 gives up a decimal to fit the comment's field.
  EXPECT_EQ(t.nc()[3], "N4 G65 P9814 D100. H-9999.9004 M0.05 W2(PROBE 100.000 DIA BORE)");
}

// The operator reads the bore's diameter in the comment: a diameter too wide
// for four decimals keeps every digit of its whole part; one whose whole
// part does not fit refuses the point (error 41 and a line naming it) before
// any block of it is written.
TEST(Probe, TheBoreCommentShowsEveryDigitOrThePointIsRefused) {
  struct Case {
    const char* diameter;
    const char* comment;  // nullptr: refused
    const char* line;
  };
  const Case cases[] = {
      {"125", "(PROBE 125.000 DIA BORE)", nullptr},
      {"1234.56789", "(PROBE 1234.57 DIA BORE)", nullptr},
      {"9999.99", "(PROBE 9999.99 DIA BORE)", nullptr},
      {"10000000", nullptr, " ### PROBE DIAMETER    10000000.0000 DOES NOT FIT THE PROBE COMMENT: THE POINT IS NOT PROBED"},
      {"123456789", nullptr, " ### PROBE DIAMETER   123456789.0000 DOES NOT FIT THE PROBE COMMENT: THE POINT IS NOT PROBED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diameter);
    ProbeRun t;
    t.run(probeStatement, std::string("PROBE/BORE,DIAMTR,") + c.diameter + ",RAPTO,1,CLEAR,.2,IPM,50,RTRCTO,1");
    t.at(1, 2, 0);
    const std::vector<std::string> nc = t.nc();
    if (c.comment) {
      ASSERT_EQ(nc.size(), 5u);
      EXPECT_NE(nc[3].find(c.comment), std::string::npos) << nc[3];
      EXPECT_EQ(t.r.ctl.NERR, 0);
      EXPECT_FALSE(t.r.wd.probe.refused);
      continue;
    }
    EXPECT_EQ(nc, std::vector<std::string>{});
    EXPECT_EQ(t.r.ctl.NERR, 1);
    EXPECT_TRUE(t.r.wd.probe.refused);
    const std::vector<std::string> lst = t.listing();
    EXPECT_NE(std::find(lst.begin(), lst.end(), c.line), lst.end());
  }
}

TEST(Probe, RetractAtTheStatementsFeedWhereTheProgramSaysSo) {
  WordRules words = kPrograms[0].words;
  words.probeSavedFeed = true;
  const Program p = test::withGroup(kPrograms[0], words);
  ProbeRun t;
  t.r.prog = &p;
  t.r.rs.FEED = 120;
  t.run(probeStatement, "PROBE/BORE,DIAMTR,8,IPM,50,RTRCTO,1");
  t.r.rs.FEED = 300;
  t.at(0, 0, 0);
  EXPECT_EQ(t.nc().back(), "N5 G65 Z1. P9810 F120");
}

TEST(Probe, NoMeasuringTypeAtAPoint) {
  ProbeRun t;
  t.r.fl.LMIXED = false;
  t.at(1, 2, 3);
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.listing(), std::vector<std::string>{" %%% ERROR, UNRECOGNIZED PROBE COMMAND"});
  EXPECT_EQ(t.r.ctl.NERR, 1);  // a point that is not probed is no success
}

}  // namespace
}  // namespace zem
