#include <gtest/gtest.h>

#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "tests/support/program_row.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;

const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999}, {RN_G7, "G", 210, true, 0, 99},  {RN_X1, "X", 434, true, -999, 999},
    {RN_D1, "D", 210, false, 0, 99},   {RN_T1, "T", 210, false, 0, 99},
};

TEST(Cutcom, ChoosesCodeAndOffsetForTheNextMove) {
  struct Case {
    std::vector<std::string> stmts;
    double tool;    // value of T1 (the tool of the last change)
    double offset;  // SET/CUTCOM,OFFSET
    double code;    // CUTRAD
    double d1;      // offset number
  };
  const Case cases[] = {
      {{"CUTCOM/LEFT"}, 5, 20, 41, 25},
      {{"CUTCOM/RIGHT"}, 3, 0, 42, 3},
      {{"CUTCOM/RIGHT,12"}, 5, 20, 42, 12},  // the number given, whatever the tool
      {{"CUTCOM/LEFT,7"}, 5, 0, 41, 7},
      {{"CUTCOM/OFF"}, 5, 0, 40, 5},
      {{"CUTCOM/XYZ"}, 5, 0, 40, 5},      // any other word cancels, silently
      {{"CUTCOM"}, 5, 0, 40, 5},          // no word at all
      {{"CUTCOM/RIGHTSIDE"}, 5, 0, 42, 5}, // compared on five characters
      {{"CUTCOM/LEF"}, 5, 0, 40, 5},
      {{"CUTCOM/LEFT", "CUTCOM/RIGHT,9"}, 5, 0, 42, 9},  // the second counts
      {{"CUTCOM/OFF,4"}, 5, 0, 40, 4},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.reg.preset(RN_T1, c.tool);
    t.r.rs.CCOFST = c.offset;
    for (const std::string& s : c.stmts) t.run(PPCUTC, s);
    EXPECT_EQ(t.r.rs.CUTRAD, c.code) << c.stmts[0];
    EXPECT_EQ(t.value(RN_D1), c.d1) << c.stmts[0];
    EXPECT_TRUE(t.r.fl.LCUTCM) << c.stmts[0];
    // Nothing goes out now: the move writes the code and the offset.
    EXPECT_FALSE(t.marked(RN_D1)) << c.stmts[0];
    EXPECT_FALSE(t.marked(RN_G7)) << c.stmts[0];
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmts[0];
    EXPECT_TRUE(t.nc().empty()) << c.stmts[0];
  }
}

TEST(Cutcom, UsesTheConfiguredCodes) {
  WordRun t(kRegs);
  t.r.gm.GCCOFF = 140;
  t.r.gm.GCCLFT = 141;
  t.r.gm.GCCRGT = 142;
  for (auto [stmt, code] : {std::pair{"CUTCOM/LEFT", 141.0}, {"CUTCOM/RIGHT", 142.0}, {"CUTCOM/OFF", 140.0}}) {
    t.run(PPCUTC, stmt);
    EXPECT_EQ(t.r.rs.CUTRAD, code) << stmt;
  }
}

// The offset number is no word to take from an earlier statement.
TEST(Cutcom, OffsetThatIsNoNumberIsRefused) {
  WordRun t(kRegs);
  t.r.reg.preset(RN_T1, 5);
  t.statement("GOTO/1,2,3");  // leaves the number 3 in the third word
  t.run(PPCUTC, "CUTCOM/LEFT");
  EXPECT_EQ(t.value(RN_D1), 5);
  t.r.fl.LCUTCM = false;
  t.run(PPCUTC, "CUTCOM/RIGHT,TOOL");
  EXPECT_EQ(t.r.ctl.NERR, 1);
  // The compensation chosen before stays as it was.
  EXPECT_EQ(t.r.rs.CUTRAD, 41);
  EXPECT_EQ(t.value(RN_D1), 5);
  EXPECT_FALSE(t.r.fl.LCUTCM);
  EXPECT_EQ(t.listing().back(), test::msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 3));
}

// Before any tool change T1 holds no tool: the move gets no D word instead
// of a number made from the "no value" mark.
TEST(Cutcom, NoToolNoOffsetNumber) {
  WordRun t(kRegs);
  t.r.rs.CCOFST = 20;
  t.run(PPCUTC, "CUTCOM/LEFT");
  EXPECT_EQ(t.value(RN_D1), kUnset);
  t.r.reg.set(RN_G7, t.r.rs.CUTRAD);
  t.r.reg.mark(RN_D1);
  NCOUT(t.r);
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 G41"});
}

TEST(Cutcom, OffsetFromTheToolInTheSpindleWhereTheProgramSaysSo) {
  WordRules words = kPrograms[0].words;
  words.cutcomToolNo = true;
  const Program p = test::withGroup(kPrograms[0], words);
  WordRun t(kRegs);
  t.r.prog = &p;
  t.r.rs.TOOLNO = 8;
  t.r.reg.preset(RN_T1, 5);
  t.run(PPCUTC, "CUTCOM/LEFT");
  EXPECT_EQ(t.value(RN_D1), 8);
}

TEST(Cutcom, HelpScreenOnly) {
  WordRun t(kRegs);
  t.r.fl.LHELP = true;
  t.run(PPCUTC, "CUTCOM/LEFT");
  EXPECT_FALSE(t.r.fl.LCUTCM);
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 34u);
  EXPECT_EQ(con[0], std::string(12, ' ') + test::pad("CUTCOM syntax", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + test::pad("=============", 80));
  EXPECT_EQ(con[28], std::string(12, ' ') + test::pad("GOTO / 1, 2, 3        ===>    G42 X1. Y2. Z3. D3", 80));
  EXPECT_EQ(con[33], std::string(12, ' ') + test::pad("\f", 80));
}

}  // namespace
}  // namespace zem
