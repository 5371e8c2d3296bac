/*
 * Drives TXTOUT and PPSEQN on a fresh run and compares the NC lines, the listing, the status
 * output and the sequence-number state they leave. Text goes straight to TXTOUT, while a SEQNO
 * statement is first read into the statement record, which PPSEQN then interprets. The two meet in
 * the LSEQNO flag and the count, which decide the prefix of the next text line.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/kernel.h"
#include "core/output/output.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

// The NC file must be open before TXTOUT is called, otherwise it only puts a notice in the listing
// and returns. The reference r is bound to the run inside t, so t has to be declared first.
struct Out {
  TestRun t;
  Run& r = t.r;
  Out() {
    test::millRegisters(r);
    t.openNc();
  }
  std::vector<std::string> nc() { return t.nc(); }
  // Reads one statement into the record as the main loop would.
  void statement(const std::string& text) {
    t.input(text + "\n");
    int nw = 0, nl = 0;
    APTRX(r, r.f.apt, nw, nl);
    // PPSEQN tells a missing word from NPARAM, so the count of words read has to be stored here.
    r.st.NPARAM = nw;
  }
};

TEST(Txtout, NumberedTextLine) {
  Out o;
  o.r.rs.SEQNO = 15;
  // The count is held twice, in SEQNO and in the value of register 1, so a test that starts
  // elsewhere sets both.
  o.r.reg.r[1].VARNIC = 15;
  TXTOUT(o.r, 1, std::string("(TEXT)") + '\0' + "LEFT OUT");
  EXPECT_EQ(o.r.rs.SEQNO, 16);
  EXPECT_EQ(o.r.reg.r[1].VARNIC, 16);
  EXPECT_TRUE(o.r.reg.marked(1));
  o.r.reg.set(RN_X1, 1);
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N15 (TEXT)", "N16 X1."}));
  EXPECT_EQ(o.r.ctl.NBYTES, 8);  // the block only
  // Nothing of the text line in the listing; the block and its time.
  EXPECT_EQ(o.t.listing(), (std::vector<std::string>{"N16 X1. ", std::string(52, ' ') + " TIME =     0.200  0.200    "}));
}

TEST(Txtout, PrefixForms) {
  struct Case {
    bool skip, seqno, blanks;
    std::string text;
    std::string line;
  };
  // Trailing blanks are cut from the text before the prefix is joined, so an all-blank text still
  // leaves "N1 " with its separating blank.
  const Case cases[] = {
      {true, false, true, "(TEXT)", "/(TEXT)"},
      {true, true, true, "(TEXT)", "/N1 (TEXT)"},
      {false, true, false, "(TEXT)", "N1(TEXT)"},
      {false, true, true, "      ", "N1 "},
      {false, false, true, "      ", ""},
      {false, false, true, "(TRAILING)    ", "(TRAILING)"},
  };
  for (const Case& c : cases) {
    Out o;
    o.r.fl.LOPSKP = c.skip;
    o.r.fl.LSEQNO = c.seqno;
    o.r.fl.LBLANK = c.blanks;
    TXTOUT(o.r, 1, c.text);
    EXPECT_EQ(o.nc(), (std::vector<std::string>{c.line})) << c.text;
  }
}

TEST(Txtout, Levels) {
  Out o;
  o.r.fl.LSEQNO = false;
  TXTOUT(o.r, 1, "ONE");
  TXTOUT(o.r, 2, "TWO");
  TXTOUT(o.r, 3, "THREE");
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
  EXPECT_EQ(o.t.listing(), (std::vector<std::string>{"TWO", "THREE"}));
  EXPECT_EQ(o.t.status(), (std::vector<std::string>{"THREE"}));
}

TEST(Txtout, WrittenWhileOutputIsSuspended) {
  Out o;
  o.r.fl.LPCOFF = true;
  TXTOUT(o.r, 1, "(NOTE)");
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 (NOTE)"}));
}

TEST(Txtout, TextIsCutAtEightyCharacters) {
  Out o;
  o.r.fl.LSEQNO = false;
  // The text has 81 characters, so B is the 80th and stays while C is dropped.
  TXTOUT(o.r, 1, std::string(79, 'A') + "BC");
  EXPECT_EQ(o.nc(), (std::vector<std::string>{std::string(79, 'A') + "B"}));
}

TEST(Txtout, SequenceNumberStartsAgainAfterTheLargest) {
  Out o;
  o.r.rs.SEQNO = 9999;
  o.r.reg.r[1].VARNIC = 9999;
  TXTOUT(o.r, 1, "A");
  TXTOUT(o.r, 1, "B");
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N9999 A", "N1 B"}));
}

TEST(Seqno, Statements) {
  struct Case {
    std::string statement;
    double seqno, seqinc;
    bool on;
    bool error;
  };
  // Words match by their beginning, so OFFSET acts as OFF, but OF matches nothing. The first word
  // takes effect before the rest is checked: SEQNO/10,STEP,5 reports an error, yet leaves the
  // number at 10 and the increment at 1.
  const Case cases[] = {
      {"SEQNO/100", 100, 1, true, false},
      {"SEQNO/OFF", 1, 1, false, false},
      {"SEQNO/OFFSET", 1, 1, false, false},
      {"SEQNO/ONX", 1, 1, true, false},
      {"SEQNO/OF", 1, 1, true, true},
      {"SEQNO/10,INCR,5", 10, 5, true, false},
      {"SEQNO/10,INCREMENT,5", 10, 5, true, false},
      {"SEQNO/10,INCR,5,7,X", 10, 5, true, false},
      {"SEQNO/10,STEP,5", 10, 1, true, true},
      {"SEQNO/10,INCR", 10, 1, true, true},
      {"SEQNO/10,INCR,X", 10, 1, true, true},
      {"SEQNO/X", 1, 1, true, true},
      {"SEQNO", 1, 1, true, true},
      {"SEQNO/OFF,INCR,5", 1, 1, false, true},
  };
  for (const Case& c : cases) {
    Out o;
    o.statement(c.statement);
    PPSEQN(o.r);
    EXPECT_EQ(o.r.rs.SEQNO, c.seqno) << c.statement;
    EXPECT_EQ(o.r.reg.r[1].VARNIC, c.seqno) << c.statement;
    EXPECT_EQ(o.r.rs.SEQINC, c.seqinc) << c.statement;
    EXPECT_EQ(o.r.fl.LSEQNO, c.on) << c.statement;
    EXPECT_EQ(o.r.ctl.NERR, c.error ? 1 : 0) << c.statement;
    if (c.error) {
      EXPECT_EQ(o.t.status(), (std::vector<std::string>{"!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =         0"}))
          << c.statement;
    }
  }
}

// A line written while numbering is off uses up no number, so C gets N2.
TEST(Seqno, OffAndOnAgainContinuesTheCount) {
  Out o;
  TXTOUT(o.r, 1, "A");
  o.statement("SEQNO/OFF");
  PPSEQN(o.r);
  TXTOUT(o.r, 1, "B");
  o.statement("SEQNO/ON");
  PPSEQN(o.r);
  TXTOUT(o.r, 1, "C");
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 A", "B", "N2 C"}));
}

}  // namespace
}  // namespace zem
