#include <gtest/gtest.h>

#include "core/output/output.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;

// N, the motion, plane, positioning and compensation groups, Z, spindle and
// coolant, as a configuration lays them out.
const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999}, {RN_G1, "G", 210, true, 0, 99},     {RN_G2, "G", 210, true, 0, 99},
    {RN_G3, "G", 210, true, 0, 99},    {RN_G7, "G", 210, true, 0, 99},     {RN_G8, "G", 210, true, 0, 99},
    {RN_Z1, "Z", 434, true, -9999, 9999}, {RN_M3, "M", 210, false, 0, 99}, {RN_M2, "M", 210, false, 0, 99},
};

// A run past its first move: the tool away from home, linear motion in
// force, the tool home at Z 10.
struct RetractRun : WordRun {
  RetractRun() : WordRun(kRegs) {
    macro(MAC_RETRCT, {"M3(5) M2(9)", "G1(0) Z1(0)"});
    r.fl.LHOME = false;
    r.geo.LOADPT = {0, 0, 10, 0};
    r.reg.asWritten(RN_G1, 1);
    r.reg.asWritten(RN_Z1, -2);
  }
};

TEST(Retract, Statements) {
  struct Case {
    std::vector<std::string> stmts;
    std::vector<std::string> nc;
    bool rapid = false;   // a RAPID before
    double tllen = 0;     // tool length
    double unitfc = 1;    // input unit factor
  };
  const Case cases[] = {
      // The RETRCT sequence, once: the tool is home after the first.
      {{"RETRCT", "RETRCT"}, {"N1 M5 M9", "N2 G0 Z0."}},
      {{"RETRCT", "RETRCT/5"}, {"N1 M5 M9", "N2 G0 Z0."}},
      // A height: the rapid code only when a rapid is pending.
      {{"RETRCT/5"}, {"N1 Z5."}},
      {{"RETRCT/5"}, {"N1 G0 Z5."}, true},
      // A height of the part program: in its units (the unit factor), less
      // the tool length with the tool-length switch on.
      {{"RETRCT/25.4"}, {"N1 Z1."}, false, 0, 1 / 25.4},
      {{"RETRCT/25.4"}, {"N1 G0 Z1."}, true, 0, 1 / 25.4},
      {{"RETRCT/TLLEN,ON", "RETRCT/5"}, {"N1 Z1."}, false, 4},
      {{"RETRCT/TLLEN,ONCE", "RETRCT/5"}, {"N1 Z1."}, false, 4},
      {{"RETRCT/TLLEN,ON", "RETRCT/TLLEN,OFF", "RETRCT/5"}, {"N1 Z5."}, false, 4},
      {{"RETRCT/5", "RETRCT/5"}, {"N1 Z5."}},  // an unchanged Z is not repeated
  };
  for (const Case& c : cases) {
    RetractRun t;
    t.r.fl.LRAPID = c.rapid;
    t.r.rs.TLLEN = c.tllen;
    t.r.rs.UNITFC = c.unitfc;
    for (const std::string& s : c.stmts) t.run(PPRETR, s);
    EXPECT_EQ(t.nc(), c.nc) << c.stmts.back();
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmts.back();
    // A height takes the pending rapid: the next move is no rapid.
    EXPECT_FALSE(t.r.fl.LRAPID) << c.stmts.back();
  }
}

TEST(Retract, PlainRetractLeavesTheToolHome) {
  RetractRun t;
  t.run(PPRETR, "RETRCT");
  EXPECT_TRUE(t.r.fl.LHOME);
  // Z stands at the load point's height; nothing waits for the next block.
  EXPECT_EQ(t.value(RN_Z1), 10);
  EXPECT_FALSE(t.marked(RN_Z1));
}

// A retract sequence that stops what the control had turning or on (the
// spindle, the coolant, the length compensation) arms the restart of the
// next move, which brings it back; one that stops nothing that was on does
// not. A height (RETRCT/z) moves Z alone.
TEST(Retract, SequenceThatStopsArmsTheRestart) {
  struct Case {
    std::vector<std::string> lines;  // the RETRCT sequence
    RegName held;                    // what the control holds before it
    double code;
    bool restart;
    const char* stmt = "RETRCT";
  };
  const Case cases[] = {
      {{"M3(5)", "G1(0) Z1(0)"}, RN_M3, 3, true},
      {{"M3(5)", "G1(0) Z1(0)"}, RN_M3, 4, true},
      {{"M3(5)", "G1(0) Z1(0)"}, RN_M3, 5, false},       // stopped already
      {{"M3(5)", "G1(0) Z1(0)"}, RN_M3, kUnset, false},  // never started
      {{"M2(9)", "G1(0) Z1(0)"}, RN_M2, 8, true},
      {{"G8(49) Z1(0)"}, RN_G8, 43, true},
      {{"G8(49) Z1(0)"}, RN_G8, 49, false},
      {{"G1(0) Z1(0)"}, RN_M3, 3, false},                // the spindle keeps turning
      {{"M3(5) M2(9)", "G1(0) Z1(0)"}, RN_M3, 3, false, "RETRCT/5"},
  };
  for (const Case& c : cases) {
    RetractRun t;
    MacroBody& m = t.r.mac.body[MAC_RETRCT];
    int n = 0;
    for (const std::string& l : c.lines) m.line[++n].set(l);
    m.line[++n].set("END");
    t.r.reg.asWritten(c.held, c.code);
    t.run(PPRETR, c.stmt);
    EXPECT_EQ(t.r.fl.LRESTR, c.restart) << c.lines.front() << " after " << c.code;
    EXPECT_EQ(t.r.control.spindleStopped, c.restart && c.held == RN_M3) << c.lines.front() << " after " << c.code;
  }
}

TEST(Retract, HeightLeavesTheHomeFlag) {
  RetractRun t;
  t.run(PPRETR, "RETRCT/5");
  EXPECT_FALSE(t.r.fl.LHOME);
}

TEST(Retract, Switches) {
  RetractRun t;
  t.run(PPRETR, "RETRCT/AUTO,ON");
  EXPECT_TRUE(t.r.fl.LRETRC);
  t.run(PPRETR, "RETRCT/AUTOMATIC,OFF");
  EXPECT_FALSE(t.r.fl.LRETRC);
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

// At home there is nothing to withdraw; a switch is set all the same (the
// automatic retract asked for at the start of a program holds), and a
// statement of no form is reported.
TEST(Retract, AtHomeOnlyTheSwitchesAct) {
  RetractRun t;
  t.r.fl.LHOME = true;
  for (const char* s : {"RETRCT", "RETRCT/5", "RETRCT/AUTO,ON"}) t.run(PPRETR, s);
  EXPECT_TRUE(t.r.fl.LRETRC);
  EXPECT_EQ(t.r.ctl.NERR, 0);
  t.run(PPRETR, "RETRCT/FAST,ON");
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_TRUE(t.nc().empty());
}

TEST(Retract, Faults) {
  struct Case {
    std::string stmt;
    std::string message;
  };
  const Case cases[] = {
      {"RETRCT/AUTO,YES", test::msgLine(false, "- INVALID COMMAND PARAMETER ====>   YES   ", 1)},
      {"RETRCT/TLLEN,1", test::msgLine(false, "- INVALID COMMAND PARAMETER ====>   1.    ", 1)},
      {"RETRCT/FAST,ON", test::msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1)},
      {"RETRCT/AUTO", test::msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1)},
      {"RETRCT/AUTO,ON,OFF", test::msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1)},
      {"RETRCT/5,6", test::msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1)},
      {"RETRCT/UP", test::msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1)},
  };
  for (const Case& c : cases) {
    RetractRun t;
    t.run(PPRETR, c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    EXPECT_FALSE(t.r.fl.LRETRC) << c.stmt;
    EXPECT_TRUE(t.nc().empty()) << c.stmt;
    EXPECT_EQ(t.listing().back(), c.message) << c.stmt;
  }
}

TEST(Zhome, ThreeBlocks) {
  RetractRun t;
  t.run(PPZHOM, "ZHOME");
  t.run(PPZHOM, "ZHOME/ANY,WORDS");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{
                        "N1 G0 G28 G91 Z0. M5",
                        "N2 M9",
                        "N3 G54 G80 G90 G40",
                        // Again: the Z0 of the reference return goes out
                        // although the last Z written was 0.
                        "N4 G0 G28 G91 Z0. M5",
                        "N5 M9",
                        // The cancel code is still in force: not repeated.
                        "N6 G54 G80 G90",
                    }));
  EXPECT_FALSE(t.r.fl.LHOME);
}

TEST(Zhome, ConfiguredCodesAndMissingRegisters) {
  WordRun t({{RN_N1, "N", 410, false, 0, 9999}, {RN_G1, "G", 210, true, 0, 99}, {RN_Z1, "Z", 434, true, -99, 99},
             {RN_M2, "M", 210, false, 0, 99}});
  t.r.gm.GRAPID = 100;
  t.r.gm.MCLOFF = 109;
  t.r.gm.GWORK1 = 154;
  t.run(PPZHOM, "ZHOME");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 G100 Z0.", "N2 M109", "N3 G154"}));
}

// The tool stands at home after ZHOME: a following move to Z 0 writes its Z
// word, and the move is measured from the home height.
TEST(Zhome, NextMoveWritesItsZ) {
  RetractRun t;
  t.run(PPZHOM, "ZHOME");
  EXPECT_EQ(t.value(RN_Z1), 10);
  t.r.reg.set(RN_Z1, 0.0);
  NCOUT(t.r);
  EXPECT_EQ(t.nc().back(), "N4 Z0.");
}

// ZHOME stops the spindle and the coolant: when they were on, the next
// move restarts them.
TEST(Zhome, StoppingTheSpindleOrCoolantArmsTheRestart) {
  struct Case {
    double spindle, coolant;  // the codes the control holds before
    bool restart;
  };
  for (const Case& c : {Case{3, 8, true}, Case{3, 9, true}, Case{5, 8, true}, Case{5, 9, false}}) {
    RetractRun t;
    t.r.reg.asWritten(RN_M3, c.spindle);
    t.r.reg.asWritten(RN_M2, c.coolant);
    t.run(PPZHOM, "ZHOME");
    EXPECT_EQ(t.r.fl.LRESTR, c.restart) << c.spindle << " " << c.coolant;
  }
}

TEST(Zhome, IncrementalModeKeepsTheZeroWord) {
  RetractRun t;
  t.r.fl.LINCR = true;
  t.r.op.POSOUT[2] = -2;  // Z at the start of the statement
  t.run(PPZHOM, "ZHOME");
  EXPECT_EQ(t.nc().front(), "N1 G0 G28 G91 Z0. M5");
  EXPECT_TRUE(t.r.fl.LINCR);
}

TEST(RetractZhome, HelpScreens) {
  struct Case {
    Handler h;
    std::size_t lines;
    std::string title, underline, last;
  };
  for (const Case& c : {Case{PPRETR, 10, "RETRCT Retract command", "======================", ""},
                        Case{PPZHOM, 8, "ZHOME position function.", "=========================", ""}}) {
    RetractRun t;
    t.r.fl.LHELP = true;
    t.run(c.h, "RETRCT");
    std::vector<std::string> con = t.console();
    ASSERT_EQ(con.size(), c.lines) << c.title;
    EXPECT_EQ(con[0], std::string(12, ' ') + test::pad(c.title, 80));
    EXPECT_EQ(con[1], std::string(12, ' ') + test::pad(c.underline, 80));
    EXPECT_EQ(con.back(), std::string(92, ' '));
    EXPECT_TRUE(t.nc().empty());
    EXPECT_FALSE(t.r.fl.LHOME);
  }
}

}  // namespace
}  // namespace zem
