/*
 * Drives the single-code word handlers with short statements and checks what they leave behind: NC
 * blocks, flags, error and warning counts, and messages. A WordRun holds the state for one run, so
 * register marks, block numbers and statement numbers carry over between statements within it, and
 * table-driven tests build a fresh one for each case. Handlers that only mark or arm something are
 * checked for writing nothing at once.
 */
#include <gtest/gtest.h>

#include "core/output/output.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;

// The fourth field makes a register modal, so an unchanged number is not written again. H and the
// M registers are not modal and go out whenever they are marked.
const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999},    {RN_G1, "G", 210, true, 0, 99},       {RN_G3, "G", 210, true, 0, 99},
    {RN_X1, "X", 434, true, -9999, 9999}, {RN_Y1, "Y", 434, true, -9999, 9999}, {RN_Z1, "Z", 434, true, -9999, 9999},
    {RN_H1, "H", 210, false, 0, 99},      {RN_L1, "L", 210, false, 0, 99},      {RN_F1, "F", 412, true, 0, 99999},
    {RN_S1, "S", 510, true, 0, 99999},    {RN_M0, "M", 220, false, 0, 99},      {RN_M5, "M", 220, false, 0, 99},
};

TEST(SingleCodes, WriteTheirCode) {
  struct Case {
    Handler h;
    std::string stmt;
    std::vector<std::string> nc;
    int errors;
  };
  const Case cases[] = {
      {PPSTOP, "STOP", {"N1 M0"}, 0},  // the zero form of the two-digit style
      {PPOPST, "OPSTOP", {"N1 M01"}, 0},
      {PPAUXF, "AUXFUN/5", {"N1 M05"}, 0},
      {PPAUXF, "AUXFUN/21", {"N1 M21"}, 0},
      {PPPREF, "PREFUN/98", {"N1 G98"}, 0},
      // Without their number there is no code to write.
      {PPAUXF, "AUXFUN", {}, 1},
      {PPAUXF, "AUXFUN/COOL", {}, 1},
      {PPPREF, "PREFUN", {}, 1},
      // NOCYCL only marks L0 for the next block.
      {PPNOCY, "NOCYCL", {}, 0},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    // An earlier statement left a number in the second word.
    t.statement("GOTO/7,8,9");
    // The bare AUXFUN has to fail on its word count, because the 7 left in word 2 would otherwise
    // pass as a code. AUXFUN/COOL has enough words and fails on the number test instead.
    t.run(c.h, c.stmt);
    EXPECT_EQ(t.nc(), c.nc) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
  }
}

TEST(SingleCodes, MissingNumberMessages) {
  WordRun t(kRegs);
  t.run(PPAUXF, "AUXFUN");
  t.run(PPPREF, "PREFUN/G");
  std::vector<std::string> lst = t.listing();
  // Stops the test here on a short listing, since size() - 2 is unsigned and would wrap to a huge
  // index.
  ASSERT_GE(lst.size(), 2u);
  EXPECT_EQ(lst[lst.size() - 2], test::msgLine(false, "- INCORRECT NUMBER OF PARAMETERS -- ", 1));
  EXPECT_EQ(lst.back(), test::msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 2));
}

TEST(SingleCodes, ConfiguredStopCodes) {
  WordRun t(kRegs);
  // Numbers other than the usual 0 and 1 show that both handlers take their code from the
  // configured table.
  t.r.gm.MSTOP = 30;
  t.r.gm.MOPSTP = 31;
  t.run(PPSTOP, "STOP");
  t.run(PPOPST, "OPSTOP");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 M30", "N2 M31"}));
}

TEST(Stop, WritesAPendingBlockFirst) {
  WordRun t(kRegs);
  t.r.reg.set(RN_S1, 1200);  // marked, not written yet
  t.run(PPSTOP, "STOP");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 S1200", "N2 M0"}));
}

TEST(Opstop, JoinsAPendingBlock) {
  WordRun t(kRegs);
  t.r.reg.set(RN_S1, 1200);
  // OPSTOP does not flush first, so its M01 joins the speed already marked; STOP above needs two
  // blocks for the same start.
  t.run(PPOPST, "OPSTOP");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 S1200 M01"}));
}

TEST(Nocycl, MarkGoesOutWithTheNextBlock) {
  WordRun t(kRegs);
  t.run(PPNOCY, "NOCYCL");
  t.r.reg.set(RN_X1, 1);
  t.r.reg.set(RN_Y1, 2);
  NCOUT(t.r);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 X1. Y2. L0"}));
}

TEST(Opskip, BlockDelete) {
  struct Case {
    std::string stmt;
    bool before, after;
    int warnings;
  };
  const Case cases[] = {
      {"OPSKIP/ON", false, true, 0},   {"OPSKIP/ONLY", false, true, 0}, {"OPSKIP/OFF", true, false, 0},
      {"OPSKIP/YES", true, true, 1},   {"OPSKIP", false, false, 1},     {"OPSKIP/1", true, true, 1},
  };
  // ONLY switches the skip on because the key ON matches the start of a longer word. An
  // unrecognized word leaves the switch as it was, whether on or off.
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.fl.LOPSKP = c.before;
    t.run(PPOPSK, c.stmt);
    EXPECT_EQ(t.r.fl.LOPSKP, c.after) << c.stmt;
    EXPECT_EQ(t.r.ctl.NWARN, c.warnings) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmt;
    if (c.warnings) {
      EXPECT_EQ(t.listing().back(), test::msgLine(true, "- UNRECOGNIZED COMMAND MINOR WORD - ", 1));
    }
  }
}

TEST(Opskip, SkippedBlocksThenTheWayBack) {
  WordRun t(kRegs);
  // Differs from the 100 in the F register, so F250 in the second block can only come from the
  // stated feed.
  t.r.rs.FEED = 250;
  // Gives a register a value and the number last written; with both equal, nothing is due for
  // output.
  auto set = [&](RegName n, double v, double last) {
    t.r.reg.asWritten(n, last);
    t.r.reg.preset(n, v);
  };
  set(RN_G3, 90, 90);
  set(RN_H1, 4, 4);
  set(RN_X1, 1, 1);
  set(RN_Y1, 2, 2);
  set(RN_Z1, 3, 3);
  set(RN_F1, 100, 100);
  t.run(PPOPSK, "OPSKIP/ON");
  t.r.reg.set(RN_Z1, 5);
  NCOUT(t.r);
  t.run(PPOPSK, "OPSKIP/OFF");
  // Nothing is written yet; the next block brings G43, the feed and the
  // non-modal H back; the modal X, Y, Z are not repeated unchanged.
  t.r.reg.set(RN_G1, 1);
  NCOUT(t.r);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"/N1 Z5.", "N2 G1 G43 H4 F250"}));
}

TEST(Rapid, ArmsTheNextMove) {
  WordRun t(kRegs);
  t.run(PPRAPI, "RAPID");
  EXPECT_TRUE(t.r.fl.LRAPID);
  EXPECT_TRUE(t.nc().empty());
}

TEST(Restar, ArmsTheRestartBlock) {
  WordRun t(kRegs);
  t.run(PPREST, "RESTAR");
  // A second RESTAR before the restart block changes nothing: the flag stays set.
  t.run(PPREST, "RESTAR");
  EXPECT_TRUE(t.r.fl.LRESTR);
  EXPECT_TRUE(t.nc().empty());
}

TEST(Ppword, NotHandled) {
  WordRun t(kRegs);
  int result = 0;
  t.statement("MOVE/WAXIS,1");
  // Called directly because of its extra result argument, so the statement is loaded separately
  // beforehand.
  PPWORD(t.r, result);
  EXPECT_EQ(result, 1);
}

TEST(SingleCodes, HelpScreens) {
  struct Case {
    Handler h;
    std::size_t lines;
    std::string title, underline, example;  // the example is the last line but one
  };
  const Case cases[] = {
      {PPSTOP, 11, "Stop function.", "==============", "STOP            ===>            N12 M00"},
      {PPOPST, 11, "Optional stop function.", "=======================", "OPSTOP          ===>            N1234 M01"},
      {PPOPSK, 12, "OPSKIP function.", "================", "GOTO/ 1,2,3     ===>            /N1234 G01 X1. Y2. Z3."},
      {PPAUXF, 20, "AUXFUN syntax", "=============", "  AUXFUN / 5        ===>   M05"},
      {PPPREF, 13, "PREFUN preparatory functions", "============================", "PREFUN / 98         ===>        N12 G98"},
      {PPNOCY, 12, "NOCYCL No CYCLE next point", "============================", "GOTO/ 1.0, 2.0, 0.0      ==>    X1. Y2. L0 "},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.fl.LHELP = true;
    // One statement serves all handlers, since help mode returns before reading any word. For
    // PPOPSK it would otherwise turn the skip on, which the last check rules out.
    t.run(c.h, "OPSKIP/ON");
    std::vector<std::string> con = t.console();
    ASSERT_EQ(con.size(), c.lines) << c.title;
    EXPECT_EQ(con[0], std::string(12, ' ') + test::pad(c.title, 80));
    EXPECT_EQ(con[1], std::string(12, ' ') + test::pad(c.underline, 80));
    // Each screen ends in a blank or form-feed line, so the example is second to last: index 9 of
    // 11 for STOP.
    EXPECT_EQ(con[c.lines - 2], std::string(12, ' ') + test::pad(c.example, 80)) << c.title;
    EXPECT_TRUE(t.nc().empty()) << c.title;
    EXPECT_FALSE(t.r.fl.LOPSKP);
  }
}

}  // namespace
}  // namespace zem
