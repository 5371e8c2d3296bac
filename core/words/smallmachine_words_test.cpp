// The word handlers in the forms of the small machines, on Tovrick's row:
// RETRCT to the clearance plane, PPRINT as written, the clearance plane of
// one height, the limits with their three lines after the statement,
// ORIGIN without groups, PIVOTZ of one value, ROTATE refused, MCHTOL of
// the A axis, the header without the ":" and "(-PROGID" forms, FROM4 only
// for a FROM with an axis.
#include <gtest/gtest.h>

#include "core/motion/setup.h"
#include "core/motion/xform.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::pad;
using test::WordRun;

// The three-axis machine's messages carry the statement number in five
// columns; its blocks keep the blank after their last word.
std::string msg(int code, std::string_view text, int isn, std::string_view word = "") {
  std::string n = std::to_string(isn);
  std::string s = std::string(code > 0 ? "%%% WARNING " : "!!! ERROR!  ") + std::string(text);
  if (!word.empty()) s += pad(std::string(word), 6);
  return s + " ISN = " + std::string(5 - n.size(), ' ') + n;
}
const std::string_view kTxt3 = "- INVALID COMMAND PARAMETER ====>   ";
const std::string_view kTxt5 = "- INCORRECT NUMBER OF PARAMETERS -- ";
const std::string_view kTxt7 = "- INVALID COMMAND SYNTAX ---------- ";

const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999},     {RN_G1, "G", 210, true, 0, 99},      {RN_G3, "G", 210, true, 0, 99},
    {RN_G10, "G", 210, true, 0, 99},       {RN_X1, "X", 434, true, -9999, 9999}, {RN_Y1, "Y", 434, true, -9999, 9999},
    {RN_Z1, "Z", 434, true, -9999, 9999},  {RN_M3, "M", 210, false, 0, 99},
};

struct ThreeRun : WordRun {
  ThreeRun() : WordRun(kRegs, ProgId::Tovrick) {}
};

TEST(ThreeAxisWords, RetractToTheClearancePlane) {
  struct Case {
    std::vector<std::string> stmts;
    std::vector<std::string> nc;
    std::vector<std::string> console;
  };
  const std::vector<Case> cases = {
      // RETRCT alone: one Z block to the clearance plane, every time (no
      // at-home test); an unchanged Z is not repeated by the block writer.
      {{"RETRCT", "RETRCT"}, {"N1 Z2. "}, {}},
      {{"RETRCT/5"}, {"N1 Z5. "}, {}},
      // The tool-length switch takes the length off both forms.
      {{"RETRCT/TLLEN,ON", "RETRCT/5", "RETRCT"}, {"N1 Z1. ", "N2 Z-2. "}, {}},
      // AUTO is accepted without effect; another word is error 3.
      {{"RETRCT/AUTO,ON"}, {}, {}},
      {{"RETRCT/AUTO,YES"}, {}, {msg(-3, kTxt3, 1, "YES")}},
      {{"RETRCT/FAST,ON"}, {}, {msg(-7, kTxt7, 1)}},
  };
  for (const Case& c : cases) {
    ThreeRun t;
    t.r.fl.LHOME = true;
    t.r.rs.CLRPLN = 2;
    t.r.fl.LCLRP = true;
    t.r.rs.TLLEN = 4;
    for (const std::string& s : c.stmts) t.run(PPRETR, s);
    EXPECT_EQ(t.nc(), c.nc) << c.stmts[0];
    EXPECT_EQ(t.console(), c.console) << c.stmts[0];
    EXPECT_TRUE(t.r.fl.LHOME) << c.stmts[0];  // RETRCT leaves the at-home flag
    EXPECT_FALSE(t.r.fl.LRETRC) << c.stmts[0];
  }
}

// With no clearance plane set (none configured, or CLEARP/OFF) a plain
// RETRCT has nowhere to go: the run stops with the message, nothing
// written. A height still goes out.
TEST(ThreeAxisWords, RetractWithoutAClearancePlaneStops) {
  for (bool off : {false, true}) {
    ThreeRun t;
    t.r.rs.CLRPLN = 2;
    t.r.fl.LCLRP = true;
    if (off) t.run(PPCLEA, "CLEARP/OFF");
    if (!off) t.r.fl.LCLRP = false;
    t.run(PPRETR, "RETRCT/5");
    EXPECT_THROW(t.run(PPRETR, "RETRCT"), RunStop) << off;
    EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 Z5. "})) << off;
    EXPECT_EQ(t.console(), (std::vector<std::string>{"%%%ERROR: CAN NOT RETRACT TOOL. INVALID",
                                                     "%%%       OR NO CLEARANCE PLANES DEFINED"}))
        << off;
  }
}

TEST(ThreeAxisWords, PprintAsWritten) {
  ThreeRun t;
  t.textStatement("PPRINT/(SETUP NOTE)");
  PPPPRI(t.r);
  t.textStatement("PPRINT SETUP NOTE");
  PPPPRI(t.r);
  t.textStatement("PPRINT(" + std::string(70, 'X') + ")");
  PPPPRI(t.r);
  // The text in parentheses through column 66 with its blanks; the other
  // only to the listing and the console.
  EXPECT_EQ(t.nc(), (std::vector<std::string>{pad("(SETUP NOTE)", 65), "(" + std::string(65, 'X')}));
  EXPECT_EQ(t.console(), (std::vector<std::string>{pad("(SETUP NOTE)", 65), pad(" SETUP NOTE", 66),
                                                   "(" + std::string(65, 'X')}));
}

TEST(ThreeAxisWords, ClearancePlane) {
  struct Case {
    std::string stmt;
    double plane;
    bool on;
    std::vector<std::string> console;
  };
  const Case cases[] = {
      {"CLEARP/5.5", 5.5 * 25.4, true, {}},
      {"CLEARP/OFF", 1, false, {}},
      {"CLEARP/ON", 1, true, {}},
      // another word where the height stands: error 3, nothing changes
      {"CLEARP/HIGH", 1, false, {"!!! ERROR!  - INVALID COMMAND PARAMETER ====>   HIGH   ISN =     1"}},
      {"CLEARP/ZAXIS,1,2", 1, false, {msg(-5, kTxt5, 1)}},
      {"CLEARP", 1, false, {msg(-5, kTxt5, 1)}},
  };
  for (const Case& c : cases) {
    ThreeRun t;
    t.r.rs.UNITFC = 25.4;
    t.r.rs.CLRPLN = 1;
    t.run(PPCLEA, c.stmt);
    EXPECT_EQ(t.r.rs.CLRPLN, c.plane) << c.stmt;
    EXPECT_EQ(t.r.fl.LCLRP, c.on) << c.stmt;
    EXPECT_EQ(t.console(), c.console) << c.stmt;
  }
}

TEST(ThreeAxisWords, LimitsListTheThreeRangesAfterTheStatement) {
  const std::vector<std::string> xyz = {"<<< X-AXIS LIMITS =       0.0000     40.0000",
                                        "<<< Y-AXIS LIMITS =       0.0000     20.0000",
                                        "<<< Z-AXIS LIMITS =     -30.0000     30.0000"};
  {
    ThreeRun t;
    t.run(PPLIMI, "LIMITS/XAXIS,0,40,ON,YAXIS,0,20,AAXIS,-360,360");
    EXPECT_TRUE(t.r.fl.LLIMIT);
    EXPECT_EQ(t.r.rot.AMIN, -360);
    EXPECT_EQ(t.listing(), xyz);
  }
  {
    ThreeRun t;
    t.run(PPLIMI, "LIMITS/XAXIS,0,40,YAXIS,0,20");
    t.run(PPLIMI, "LIMITS/ADJUST,1,2,3");
    EXPECT_EQ(t.r.rs.XMIN, -1);
    EXPECT_EQ(t.r.rs.ZMAX, 27);
    std::vector<std::string> want = xyz;
    want.insert(want.end(), {"<<< X-AXIS LIMITS =      -1.0000     39.0000",
                             "<<< Y-AXIS LIMITS =      -2.0000     18.0000",
                             "<<< Z-AXIS LIMITS =     -33.0000     27.0000"});
    EXPECT_EQ(t.listing(), want);
  }
  {
    // OFF: nothing listed, the values after it not read; B and C are no
    // axes of this machine.
    ThreeRun t;
    t.run(PPLIMI, "LIMITS/OFF,XAXIS,0,1");
    t.run(PPLIMI, "LIMITS/BAXIS,0,1");
    EXPECT_EQ(t.r.rs.XMAX, 10);
    EXPECT_EQ(t.listing(), (std::vector<std::string>{msg(-3, kTxt3, 2, "BAXIS")}));
    EXPECT_FALSE(t.r.fl.LLIMIT);
  }
}

TEST(ThreeAxisWords, Origin) {
  struct Case {
    std::vector<std::string> stmts;
    std::vector<std::string> nc;
    std::vector<std::string> console;
    bool restart = false;
    double gmachc = 0;
  };
  const std::vector<Case> cases = {
      // The work offset goes out before any tool change too.
      {{"ORIGIN/FIXTUR,2"}, {"N1 G2 "}, {}},
      {{"ORIGIN/FIXTUR,2"}, {"N1 G55 "}, {}, false, 53},
      {{"ORIGIN/FIXTUR,50"}, {"N1 G50 "}, {}, false, 53},
      // While a restart is due, the restart block writes it.
      {{"ORIGIN/FIXTUR,2"}, {}, {}, true, 53},
      // DATUM with three, two or one value; with four only the code.
      {{"ORIGIN/DATUM,1,2,3"}, {"N1 G92 X1. Y2. Z3. "}, {}},
      {{"ORIGIN/DATUM,1,2"}, {"N1 G92 X1. Y2. "}, {}},
      {{"ORIGIN/DATUM,4"}, {"N1 G92 Z4. "}, {}},
      {{"ORIGIN/DATUM,1,2,3,4"}, {"N1 G92 "}, {}},
      // No groups: nothing, and error 3 for the word.
      {{"ORIGIN/GROUP,1,FIXTUR,1"}, {}, {"!!! ERROR!  - INVALID COMMAND PARAMETER ====>   GROUP  ISN =     1"}},
      {{"ORIGIN/5"}, {}, {msg(-5, kTxt5, 1)}},
  };
  for (const Case& c : cases) {
    ThreeRun t;
    t.r.gm.GMACHC = c.gmachc;
    t.r.fl.LRESTR = c.restart;
    for (const std::string& s : c.stmts) t.run(PPORIG, s);
    EXPECT_EQ(t.nc(), c.nc) << c.stmts[0];
    EXPECT_EQ(t.console(), c.console) << c.stmts[0];
  }
  // The shift keeps the z not given; ADJUST only as word 4 of seven words.
  ThreeRun t;
  t.run(PPORIG, "ORIGIN/10,5,2");
  t.run(PPORIG, "ORIGIN/1,2");
  EXPECT_EQ(t.r.geo.ORIGIN, (Vec3{1, 2, 2}));
  t.run(PPORIG, "ORIGIN/FIXTUR,1,ADJUST,1,2");
  EXPECT_EQ(t.r.rs.XMIN, -10);
  t.run(PPORIG, "ORIGIN/FIXTUR,1,ADJUST,1,2,3");
  EXPECT_EQ(t.r.rs.XMIN, -11);
  EXPECT_EQ(t.r.rs.ZMAX, 27);
  EXPECT_FALSE(t.r.fl.LLIMIT);
  EXPECT_EQ(t.listing(), (std::vector<std::string>{"N1 G1 ", "<<<< X-AXIS LIMITS =     -11.0000      9.0000",
                                                   "<<<< Y-AXIS LIMITS =     -22.0000     18.0000",
                                                   "<<<< Z-AXIS LIMITS =     -33.0000     27.0000"}));
}

TEST(ThreeAxisWords, PivotzRotateMchtol) {
  ThreeRun t;
  t.r.rs.UNITFC = 25.4;
  t.run(PPPIVZ, "PIVOTZ/6.75");
  EXPECT_EQ(t.r.geo.PIVOTA, 6.75 * 25.4);
  t.run(PPPIVZ, "PIVOTZ/1,2,3");
  t.run(PPPIVZ, "PIVOTZ/ABC");
  EXPECT_EQ(t.r.geo.PIVOTA, 6.75 * 25.4);
  t.run(PPROTA, "ROTATE/AAXIS,ATANGL,30");
  t.run(PPMCHT, "MCHTOL/AAXIS,.01");
  t.run(PPMCHT, "MCHTOL/BAXIS,3");
  t.run(PPMCHT, "MCHTOL/AAXIS");
  EXPECT_EQ(t.r.is.ANGTOL, 0);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{}));
  EXPECT_EQ(t.console(), (std::vector<std::string>{msg(-7, kTxt7, 2), msg(-7, kTxt7, 3), msg(-7, kTxt7, 4),
                                                   msg(-7, kTxt7, 6), msg(-7, kTxt7, 7)}));
}

TEST(ThreeAxisWords, FromRunsFrom4OnlyForAnAxis) {
  for (bool axis : {false, true}) {
    ThreeRun t;
    t.macro(MAC_FROM, {"G3() X1() Y1() Z1()"});
    t.macro(MAC_FROM4, {"G10(54) X1() Y1() Z1()"});
    t.r.fl.LMOVAR = true;  // a MULTAX before: not what decides here
    t.r.geo.CUTPT = {1, 2, 3};
    t.run(PPFROM, axis ? "FROM/1,2,3,0,0,1" : "FROM/1,2,3");
    EXPECT_EQ(t.nc(), (std::vector<std::string>{axis ? "N1 G54 X1. Y2. Z3. " : "N1 G90 X1. Y2. Z3. "}));
    EXPECT_EQ(t.r.geo.LOADPT[2], 3);
  }
}

TEST(ThreeAxisWords, HeaderKnowsOnlyTheOLead) {
  ThreeRun t;
  t.macro(MAC_START, {"O(PROGID)", "\"(-PROGID OP10)\"", "OPSTOP/ON", "G3(90)"});
  t.textStatement("PARTNO 1234 OPERATION A");
  PPPART(t.r);
  // "(-PROGID" is an ordinary quoted line; OPSTOP begins with "O": warning
  // 25 and the fixed line.
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"O1234", "(-PROGID OP10)", "O0001", "N1 G90 "}));
  EXPECT_EQ(t.console(), (std::vector<std::string>{msg(25, "- NO PROGRAM NUMBER IN PARTNO ----- ", 1), ""}));
}

TEST(ThreeAxisWords, ColonLeadIsARegisterLine) {
  ThreeRun t;
  t.macro(MAC_START, {":(PROGID)"});
  t.textStatement("PARTNO 1234 OPERATION A");
  try {
    PPPART(t.r);
    ADD_FAILURE() << "the run goes on";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.code, kExitFatal);
  }
  EXPECT_EQ(t.console().front(), " ### INVALID REGISTER IN MACRO: :  ");
}

}  // namespace
}  // namespace zem
