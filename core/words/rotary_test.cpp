/*
 * Runs CLAMP and RESET statements through PPCLAM and PPRESE and compares the NC blocks, the table
 * flags and angles, the error count and the listing with the expected ones. Each table-driven case
 * builds a new WordRun, so block numbers start again at N1 and no flag carries over. Statements
 * run on one WordRun build on each other, which the tests of CLAMP/AUTO and of the repeated RESET
 * rely on.
 */
#include <gtest/gtest.h>

#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;

const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999},   {RN_B1, "B", 433, true, -360, 360},
    {RN_C1, "C", 433, true, -9999, 9999}, {RN_M0, "M", 210, false, 0, 99},
};

// The clamp codes of the configuration's M0 line: B clamp, B unclamp,
// C clamp, C unclamp.
void clampCodes(WordRun& t) {
  // Four different codes, so a block tells both table and direction: M11 can come only from
  // unclamping B.
  t.r.gm.MBCLMP = 10;
  t.r.gm.MBUNCL = 11;
  t.r.gm.MCCLMP = 12;
  t.r.gm.MCUNCL = 13;
}

TEST(Clamp, ClampsAndUnclampsTheTables) {
  struct Case {
    std::string stmt;
    std::vector<std::string> nc;
    bool b, c, autoClamp;  // flags after the statement (before: B clamped, C not, automatic on)
    int errors;
  };
  // A statement for both tables writes B's block before C's: CLAMP/OFF gives M11, then M13. One
  // that matches no clamp row returns before the automatic flag is cleared, so that flag stays
  // true.
  const Case cases[] = {
      {"CLAMP/ON", {"N1 M10", "N2 M12"}, true, true, false, 0},
      {"CLAMP/OFF", {"N1 M11", "N2 M13"}, false, false, false, 0},
      {"CLAMP/AUTO", {}, true, false, true, 0},
      {"CLAMP/BAXIS,ON", {"N1 M10"}, true, false, false, 0},
      {"CLAMP/BAXIS,OFF", {"N1 M11"}, false, false, false, 0},
      {"CLAMP/CAXIS,ON", {"N1 M12"}, true, true, false, 0},
      {"CLAMP/CAXIS,OFF", {"N1 M13"}, true, false, false, 0},
      {"CLAMP/ONCE", {"N1 M10", "N2 M12"}, true, true, false, 0},  // leading characters
      {"CLAMP/BAXIS,HOLD", {}, true, false, true, 0},  // nothing, and no message
      {"CLAMP/CAXIS", {}, true, false, true, 0},
      {"CLAMP/LOCK", {}, true, false, true, 1},
      {"CLAMP", {}, true, false, true, 1},
      {"CLAMP/1", {}, true, false, true, 1},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    clampCodes(t);
    t.r.rot.LBCLMP = true;
    t.r.rot.LCCLMP = false;
    t.r.rot.LCLAUT = true;
    t.run(PPCLAM, c.stmt);
    EXPECT_EQ(t.nc(), c.nc) << c.stmt;
    EXPECT_EQ(t.r.rot.LBCLMP, c.b) << c.stmt;
    EXPECT_EQ(t.r.rot.LCCLMP, c.c) << c.stmt;
    EXPECT_EQ(t.r.rot.LCLAUT, c.autoClamp) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
    // Only the error cases look at the listing: the others may leave it empty, and back() needs an
    // element.
    if (c.errors) {
      EXPECT_EQ(t.listing().back(), test::msgLine(false, "- UNRECOGNIZED COMMAND MINOR WORD - ", 1));
    }
  }
}

TEST(Clamp, AutoKeepsTheClampedTable) {
  WordRun t(kRegs);
  clampCodes(t);
  t.run(PPCLAM, "CLAMP/BAXIS,ON");
  EXPECT_FALSE(t.r.rot.LCLAUT);
  t.run(PPCLAM, "CLAMP/AUTO");
  EXPECT_TRUE(t.r.rot.LCLAUT);
  EXPECT_TRUE(t.r.rot.LBCLMP);
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 M10"});
}

TEST(Clamp, NoClampRegisterNoBlock) {
  // Without M0 the code has no register to go to and no block appears, not even its number; the
  // clamp flags are set all the same.
  WordRun t({{RN_N1, "N", 410, false, 0, 9999}, {RN_B1, "B", 433, true, -360, 360}});
  t.run(PPCLAM, "CLAMP/ON");
  EXPECT_TRUE(t.nc().empty());
  EXPECT_TRUE(t.r.rot.LBCLMP);
  EXPECT_TRUE(t.r.rot.LCCLMP);
}

TEST(Reset, TablesStandAtZero) {
  WordRun t(kRegs);
  // Everything starts nonzero, so a value the reset leaves out fails below.
  t.r.reg.asWritten(RN_B1, 30);
  t.r.reg.asWritten(RN_C1, -450);
  t.r.rot.ROTA = 30;
  t.r.rot.ROTB = -450;
  t.r.rot.ROTC = -1.5;
  t.r.rot.ROTBL = 30;
  t.r.rot.ROTCL = -450;
  t.r.fl.LMIXED = false;
  t.run(PPRESE, "RESET/BAXIS");  // the words are not examined
  t.run(PPRESE, "RESET");
  for (RegName n : {RN_B1, RN_C1}) {
    EXPECT_EQ(t.r.reg.value(n), 0) << kRegNames[n];
    EXPECT_EQ(t.r.reg.last(n), 0) << kRegNames[n];
  }
  for (double v : {t.r.rot.ROTA, t.r.rot.ROTB, t.r.rot.ROTC, t.r.rot.ROTBL, t.r.rot.ROTCL}) EXPECT_EQ(v, 0);
  EXPECT_FALSE(t.marked(RN_B1));
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.listing(), (std::vector<std::string>{"  RESETTING ROTARY AXES TO ZERO", "  RESETTING ROTARY AXES TO ZERO"}));
}

}  // namespace
}  // namespace zem
