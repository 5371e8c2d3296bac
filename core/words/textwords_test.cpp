#include <gtest/gtest.h>

#include <algorithm>

#include "core/output/output.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::pad;
using test::WordRun;

const std::vector<test::RegDef> kRegs = {
    {RN_N1, "N", 410, false, 0, 9999}, {RN_G1, "G", 210, true, 0, 99},
    {RN_Z1, "Z", 434, true, -9999, 9999}, {RN_M2, "M", 210, false, 0, 99},
};

// The text of a statement: 66 characters "A".."Z" repeated, then more.
std::string longText(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

TEST(Disply, CommentsAndTheSwitch) {
  struct Case {
    std::string line;     // the statement as written
    bool seqComments;     // SET/SEQNO,COMMSG
    std::vector<std::string> nc;
    bool disp;            // LDISP after (off before)
  };
  const std::string comment = pad("(CLAMP THE PART)     ", 80);
  const Case cases[] = {
      // Numbered comments: the text line of the block output, trimmed.
      {"DISPLY/CLAMP THE PART", true, {"N1 (CLAMP THE PART)"}, false},
      // Otherwise the whole 80-character line.
      {"DISPLY/CLAMP THE PART", false, {comment}, false},
      {"DISPLY CLAMP THE PART", false, {pad("( CLAMP THE PART)     ", 80)}, false},
      {"DISPLY/ON", true, {}, true},
      {"DISPLY/ONE LINE", true, {}, true},  // begins with ON
      {"DISPLY/OFF", true, {}, false},
      {"DISPLY/ ON", true, {"N1 ( ON)"}, false},
      {"DISPLY/", true, {"N1 ()"}, false},
      // Cut at column 72 of the text.
      {"DISPLY/" + longText(80), false, {pad("(" + longText(71) + ")     ", 80).substr(0, 80)}, false},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.fl.LSQCOM = c.seqComments;
    t.textStatement(c.line);
    PPDISP(t.r);
    EXPECT_EQ(t.nc(), c.nc) << c.line;
    EXPECT_EQ(t.r.fl.LDISP, c.disp) << c.line;
  }
}

TEST(Disply, UnnumberedCommentAlsoToListingAndConsole) {
  WordRun t(kRegs);
  t.r.fl.LSQCOM = false;
  t.textStatement("DISPLY/CHECK");
  PPDISP(t.r);
  const std::string line = pad("(CHECK)     ", 80);
  EXPECT_EQ(t.nc(), std::vector<std::string>{line});
  EXPECT_EQ(t.listing(), std::vector<std::string>{line});
  EXPECT_EQ(t.console(), std::vector<std::string>{line});
}

TEST(Disply, OpeningUpToItsFirstBlank) {
  WordRun t(kRegs);
  t.r.fl.LSQCOM = true;
  t.r.ch.COMOPN.set("(* X");
  t.r.ch.COMCLS.set("*)");
  t.textStatement("DISPLY/NOTE");
  PPDISP(t.r);
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 (*NOTE*)"});
}

// A line that the reader did not move (the word not in column 1): the text
// follows "DISPLY/".
TEST(Disply, TextAfterTheWordInTheLine) {
  WordRun t(kRegs);
  t.r.st.NPARAM = 2;
  t.r.st.WORD[1].set("DISPLY");
  t.r.st.CARD.set("  DISPLY/SETUP B");
  PPDISP(t.r);
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 (SETUP B)"});
}

// A DISPLY line of the configuration comes before the NC file is open: it
// sets the switch, and a comment is not written (the listing says so).
TEST(Disply, BeforeTheNcFileIsOpen) {
  for (bool numbered : {true, false}) {
    test::TestRun t;
    t.r.fl.LSQCOM = numbered;
    t.r.st.NPARAM = 2;
    t.r.st.WORD[1].set("DISPLY");
    t.r.st.CARD.set("/ON");
    PPDISP(t.r);
    EXPECT_TRUE(t.r.fl.LDISP);
    t.r.st.CARD.set("/MACHINE READY");
    PPDISP(t.r);
    EXPECT_EQ(t.listing(), std::vector<std::string>{std::string(kNotWritten)});
    EXPECT_TRUE(t.con.out.empty());
  }
}

TEST(Pprint, Messages) {
  struct Case {
    std::string line;
    bool disp;
    std::string key;  // SET/PPRINT,TXTKEY
    std::vector<std::string> nc;
    std::string console;
  };
  const Case cases[] = {
      {"PPRINT(CHECK PART)", false, "", {"(CHECK PART)     "}, "(CHECK PART"},
      {"PPRINT(CHECK PART)", true, "", {"((CHECK PART))     "}, "(CHECK PART)"},
      {"PPRINT CHECK PART", false, "", {}, " CHECK PART"},
      {"PPRINT CHECK PART", true, "", {"( CHECK PART)     "}, " CHECK PART"},
      {"PPRINT/CHECK PART", false, "", {}, "/CHECK PART"},
      {"PPRINT(NO CLOSE", false, "", {"(NO CLOSE)     "}, "(NO CLOSE"},
      // The key anywhere in the text, whatever the switch says.
      {"PPRINT/FOR SETUP ONLY", false, "SETUP", {"(/FOR SETUP ONLY)     "}, "/FOR SETUP ONLY"},
      {"PPRINT/FOR SET UP ONLY", false, "SETUP", {}, "/FOR SET UP ONLY"},
      // Only the first 66 columns are read.
      {"PPRINT/" + longText(65) + " SETUP", false, "SETUP", {}, "/" + longText(65)},
      {"PPRINT/" + longText(80), true, "", {"(/" + longText(65) + ")     "}, "/" + longText(65)},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.fl.LDISP = c.disp;
    t.r.ch.PPRKEY.set(c.key);
    t.textStatement(c.line);
    PPPPRI(t.r);
    EXPECT_EQ(t.nc(), c.nc) << c.line;
    EXPECT_EQ(t.console(), std::vector<std::string>{c.console}) << c.line;
  }
}

TEST(Pprint, OpeningWithItsInnerBlank) {
  WordRun t(kRegs);
  t.r.ch.COMOPN.set("(* X");
  t.r.ch.COMCLS.set("*)");
  t.textStatement("PPRINT(NOTE)");
  PPPPRI(t.r);
  EXPECT_EQ(t.nc(), std::vector<std::string>{"(* XNOTE*)    "});
}

TEST(Dprint, PrintCommand) {
  struct Case {
    std::string line;
    std::string out;
  };
  const Case cases[] = {
      {"DPRINT/X IS READY", "DPRNT[X*IS*READY]"},
      {"DPRINT X  IS READY   ", "DPRNT[X**IS*READY]"},
      {"DPRINTREADY", "DPRNT[READY]"},
      {"DPRINT/", "DPRNT[]"},
      {"DPRINT/" + longText(80), "DPRNT[" + longText(71) + "]"},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.textStatement(c.line);
    PPDPRI(t.r);
    EXPECT_EQ(t.nc(), std::vector<std::string>{c.out}) << c.line;
    EXPECT_EQ(t.listing(), std::vector<std::string>{c.out}) << c.line;
    EXPECT_EQ(t.console(), std::vector<std::string>{c.out}) << c.line;
  }
}

TEST(Insert, MachineCodeAsWritten) {
  struct Case {
    std::string line;
    bool seqOn;
    double seqno;
    std::string out;
    double next;  // the sequence number after
  };
  const Case cases[] = {
      {"INSERT/G80G49", true, 12, "N0012 G80G49", 13},
      {"INSERT/G80G49", false, 12, "N0012 G80G49", 13},  // numbered whether or not
      {"INSERT/G80G49", true, 9999, "N9999 G80G49", 10000},  // no wrap-around here
      // Five digits take the place of the blank.
      {"INSERT/G80G49", true, 10000, "N10000G80G49", 10001},
      {"INSERT/G80G49", true, 99999, "N99999G80G49", 100000},
      {"INSERTG80G49", true, 12, "G80G49", 12},
      {"INSERT G80", true, 12, " G80", 12},
      {"INSERT/" + longText(80), true, 12, "N0012 " + longText(65), 13},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.fl.LSEQNO = c.seqOn;
    t.r.rs.SEQNO = c.seqno;
    t.r.rs.SEQINC = 1;
    t.r.reg.preset(RN_N1, c.seqno);
    t.textStatement(c.line);
    PPINSE(t.r);
    EXPECT_EQ(t.nc(), std::vector<std::string>{c.out}) << c.line;
    EXPECT_EQ(t.r.rs.SEQNO, c.next) << c.line;
    EXPECT_EQ(t.r.reg.value(RN_N1), c.next) << c.line;
  }
}

// A sequence number of six digits has no field in the sequence word: the
// line is refused with error 41 and a line that names the number, nothing
// is written, and the number does not advance.
TEST(Insert, ASequenceNumberNoFieldHoldsRefusesTheLine) {
  struct Case {
    double seqno;
    const char* line;
  };
  const Case cases[] = {
      {100000, " ### SEQUENCE NUMBER      100000.0000 DOES NOT FIT THE INSERTED LINE: THE LINE IS NOT WRITTEN"},
      {99999.5, " ### SEQUENCE NUMBER       99999.5000 DOES NOT FIT THE INSERTED LINE: THE LINE IS NOT WRITTEN"},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.rs.SEQNO = c.seqno;
    t.r.rs.SEQINC = 1;
    t.textStatement("INSERT/G80G49");
    PPINSE(t.r);
    EXPECT_EQ(t.nc(), std::vector<std::string>{}) << c.seqno;
    EXPECT_EQ(t.r.rs.SEQNO, c.seqno);
    EXPECT_EQ(t.r.ctl.NERR, 1);
    const std::vector<std::string> lst = t.listing();
    EXPECT_NE(std::find(lst.begin(), lst.end(), c.line), lst.end()) << c.seqno;
  }
}

TEST(Insert, ListingAndTheNextBlock) {
  WordRun t(kRegs);
  t.r.rs.SEQNO = 12;
  t.r.rs.SEQINC = 1;
  t.r.reg.preset(RN_N1, 12);
  t.textStatement("INSERT/G80G49");
  PPINSE(t.r);
  t.r.reg.set(RN_M2, 9);
  NCOUT(t.r);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N0012 G80G49", "N13 M9"}));
  // The block's listing line keeps the blank after its last word.
  EXPECT_EQ(t.listing(), (std::vector<std::string>{"  ENTER PPINSE", "G80G49", "N13 M9 "}));
  // Not part of the program size: only the block counts.
  EXPECT_EQ(t.r.ctl.NBYTES, 7);
}

TEST(Plabel, OneBlock) {
  WordRun t(kRegs);
  t.r.rs.CLRPLN = 5;
  t.textStatement("PLABEL/G1(0) Z1(CLEARP) M2(9)");
  PPPLAB(t.r);
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 G0 Z5. M9"});
}

TEST(Plabel, QuotedTextIsNoBlock) {
  WordRun t(kRegs);
  t.r.reg.set(RN_M2, 9);  // waiting for the next block
  t.textStatement("PLABEL/\"G65 P9000\"");
  PPPLAB(t.r);
  t.textStatement("PLABEL/'MSG'");
  PPPLAB(t.r);
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G65 P9000", "N1 MSG"}));
  EXPECT_TRUE(t.marked(RN_M2));
}

TEST(TextWords, HelpScreens) {
  struct Case {
    Handler h;
    std::size_t lines;
    std::string title, underline, example;  // the example is the last line but one
  };
  const Case cases[] = {
      {PPINSE, 15, "INSERT machine code function.", "=============================",
       "INSERT/G80G49          ===>     N12G80G49"},
      {PPPPRI, 12, "PPRINT message function.", "========================",
       "PPRINT(THIS IS A MESSAGE)  ===> (THIS IS A MESSAGE)"},
  };
  for (const Case& c : cases) {
    WordRun t(kRegs);
    t.r.fl.LHELP = true;
    t.textStatement("INSERT/G80");
    c.h(t.r);
    std::vector<std::string> con = t.console();
    ASSERT_EQ(con.size(), c.lines) << c.title;
    EXPECT_EQ(con[0], std::string(12, ' ') + pad(c.title, 80));
    EXPECT_EQ(con[1], std::string(12, ' ') + pad(c.underline, 80));
    EXPECT_EQ(con[c.lines - 2], std::string(12, ' ') + pad(c.example, 80)) << c.title;
    EXPECT_TRUE(t.nc().empty()) << c.title;
    EXPECT_TRUE(t.listing().empty()) << c.title;
  }
}

}  // namespace
}  // namespace zem
