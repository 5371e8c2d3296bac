// Tool change: the sequence of the first and later changes, the retract, what
// the change arms for the next move, the next-tool choice, the statement's
// keywords and their errors.
#include <algorithm>

#include "core/kernel/help.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem::test {
namespace {

// The comment field of a tool change: 64 characters.
std::string field(const std::string& s) { return pad(s, 64); }

struct ToolChange : WordRun {
  ToolChange() {
    macro(MAC_TLCHG1, {"TPRINT>", "T1(),M1()"});
    macro(MAC_TLCHG, {"TPRINT", "T1(),M1()", "T2(NEXTL)"});
    macro(MAC_RETRCT, {"M3(5),M2(9)", "G1(0),Z1(HOMEZ)"});
    r.rs.CUTDIA = 0.5;
  }
  void order(std::initializer_list<double> tools) {
    int n = 0;
    for (double t : tools) r.tl.TLSEQ[++n] = t;
    r.is.NTLSEQ = n;
  }
};

TEST(ToolChange, FirstChangeWalksTlchg1WithoutRetract) {
  ToolChange t;
  t.order({5, 7});
  t.r.is.NTLDAT = 1;  // the row of a CUTTER
  t.r.fl.LHOME = false;  // even away from home, the first change does not retract
  t.run(PPLOAD, "LOADTL/5,LENGTH,3.25");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{
                        "N1 T5 M6 " + field("( TOOL= 5 DIA= 0.5000 LENGTH= 3.2500    )     "),
                    }));
  const zem::Run& r = t.r;
  EXPECT_EQ(r.rs.TOOLNO, 5);
  EXPECT_EQ(r.rs.TOOLNX, 7);
  EXPECT_EQ(r.rs.TLLEN, 3.25);
  EXPECT_EQ(r.rs.TLOFNO, 5);
  EXPECT_EQ(r.is.ITLSEQ, 1);
  EXPECT_EQ(r.rs.TOTTIM, static_cast<double>(0.1f));  // the change's tenth of a minute
  // Tool-table columns 1, 6 and 7 of the current row.
  EXPECT_EQ(r.tl.TOOLTB[1][1], 5);
  EXPECT_EQ(r.tl.TOOLTB[1][6], 3.25);
  EXPECT_EQ(r.tl.TOOLTB[1][7], 5);
  // Armed for the next move: restart block, rapid, a G1 value that matches
  // no motion code; the old tool's spindle and coolant forgotten.
  EXPECT_TRUE(r.fl.LRESTR);
  EXPECT_TRUE(r.fl.LRAPID);
  EXPECT_EQ(t.value(RN_G1), static_cast<double>(-99.999f));
  EXPECT_FALSE(t.marked(RN_G1));
  EXPECT_EQ(r.rs.SPDRPM, 9000);
  EXPECT_EQ(t.value(RN_S1), 9000);
  EXPECT_EQ(t.value(RN_M3), 3);
  EXPECT_EQ(r.is.ISPDIR, 0);
  EXPECT_EQ(r.rs.COOLST, 0);
  EXPECT_EQ(t.value(RN_H1), 5);
  EXPECT_EQ(t.value(RN_G10), 54);
}

TEST(ToolChange, LaterChangeRetractsThenWalksTlchg) {
  ToolChange t;
  t.order({5, 7});
  t.run(PPLOAD, "LOADTL/5");
  t.r.fl.LHOME = false;  // a move since
  t.r.rs.FEED = 12.5;
  t.run(PPLOAD, "LOAD/TOOL,7");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{
                        "N1 T5 M6 " + field("( TOOL= 5 DIA= 0.5000 LENGTH= 0.0000    )     "),
                        "N2 M5 M9",
                        "N3 G0 Z10",
                        field("( TOOL= 7 DIA= 0.5000 LENGTH= 0.0000    )     "),
                        "N4 T7 M6",
                        "N5 T5",
                    }));
  EXPECT_TRUE(t.r.fl.LHOME);
  EXPECT_EQ(t.value(RN_Z1), 10);  // the load point's Z
  EXPECT_EQ(t.value(RN_F1), 12.5);  // the feed goes with the restart block
  EXPECT_EQ(t.r.is.ITLSEQ, 2);
}

TEST(ToolChange, NoSecondRetractWhenHome) {
  ToolChange t;
  t.run(PPLOAD, "LOADTL/5");
  t.r.fl.LHOME = true;  // RETRCT or GOHOME since, no move
  t.run(PPLOAD, "LOADTL/6");
  std::vector<std::string> nc = t.nc();
  ASSERT_EQ(nc.size(), 4u);
  EXPECT_EQ(nc[2], "N2 T6 M6");
  EXPECT_EQ(nc[3], "N3 T0");  // no next tool without a tool order
}

TEST(ToolChange, NextToolChoice) {
  // Tools used in the order 1, 2, 2, 4: a tool that follows itself is passed
  // over; after the last change the next tool is the first of the program.
  struct Case {
    std::vector<double> order;
    std::vector<double> next;  // TOOLNX after each change
  };
  for (const Case& c : {Case{{1, 2, 2, 4}, {2, 4, 4, 1}}, Case{{3, 3}, {0, 3}}, Case{{8}, {8}}}) {
    ToolChange t;
    int n = 0;
    for (double v : c.order) t.r.tl.TLSEQ[++n] = v;
    t.r.is.NTLSEQ = n;
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      t.run(PPLOAD, "LOADTL/" + std::to_string(static_cast<int>(c.order[i])));
      EXPECT_EQ(t.r.rs.TOOLNX, c.next[i]) << "change " << i + 1;
    }
  }
}

TEST(ToolChange, UncountedLoadAdvancesTheOrder) {
  // LOAD/ADJUST,7,TOOL,3 is not in the pre-pass's tool order, but it is a
  // change: from then on the next tool is taken one entry further along.
  ToolChange t;
  t.order({1, 2, 4});
  t.run(PPLOAD, "LOADTL/1");
  t.run(PPLOAD, "LOAD/ADJUST,7,TOOL,3");
  EXPECT_EQ(t.r.rs.TOOLNX, 4);
  t.run(PPLOAD, "LOADTL/2");
  EXPECT_EQ(t.r.rs.TOOLNX, 1);
}

TEST(ToolChange, SelectAutoPresetsTheNextTool) {
  ToolChange t;
  t.order({5, 7});
  t.r.fl.LSELAU = true;
  t.run(PPLOAD, "LOADTL/5");
  EXPECT_EQ(t.value(RN_T2), 7);
}

TEST(ToolChange, LengthOffsetNumber) {
  struct Case {
    std::string stmt;
    double tool, offset;
  };
  for (const Case& c : {Case{"LOAD/TOOL,3", 3, 3}, Case{"LOAD/ADJUST,7,TOOL,3", 3, 7},
                        Case{"LOAD/TOOL,3,ADJUST,7", 3, 7}, Case{"LOADTL/4,OSETNO,9", 4, 9},
                        Case{"LOAD/MILL,6", 6, 6}, Case{"LOAD/DRILL,8,LENGTH,2", 8, 8}}) {
    ToolChange t;
    t.r.is.NTLDAT = 1;
    t.run(PPLOAD, c.stmt);
    EXPECT_EQ(t.r.rs.TOOLNO, c.tool) << c.stmt;
    EXPECT_EQ(t.r.rs.TLOFNO, c.offset) << c.stmt;
    EXPECT_EQ(t.value(RN_H1), c.offset) << c.stmt;
    EXPECT_EQ(t.r.tl.TOOLTB[1][7], c.offset) << c.stmt;
  }
}

// The tool length and the right-angle head's offsets are lengths of the
// part program's units: both are scaled (25.4 here), the first non-zero
// offset negated.
TEST(ToolChange, LengthAndSetoolAreScaled) {
  struct Case {
    std::string stmt;
    double x, y;
    std::string line;  // listing line, or empty
  };
  for (const Case& c : {Case{"LOAD/TOOL,3,SETOOL,2,0,5", -50.8, 0, ""}, Case{"LOAD/TOOL,3,SETOOL,0,3,5", 0, -76.2, ""},
                        Case{"LOAD/TOOL,3,SETOOL,1,2,0", -25.4, 50.8, "%%% ERROR: ONE SETOOL X&Y VALUE MUST BE 0.0"},
                        Case{"LOAD/TOOL,3,SETOOL,0,0,LENGTH,2", 0, 0,
                             "%%% ERROR: BOTH SETOOL X&Y VALUES CAN NOT BE 0.0"}}) {
    ToolChange t;
    t.macro(MAC_TLCHG1, {});  // no blocks in the listing
    t.r.rs.UNITFC = 25.4;
    t.run(PPLOAD, c.stmt);
    EXPECT_DOUBLE_EQ(t.r.tl.SETOOL[1], c.x) << c.stmt;
    EXPECT_DOUBLE_EQ(t.r.tl.SETOOL[2], c.y) << c.stmt;
    std::vector<std::string> lst = t.listing();
    EXPECT_EQ(lst.empty() ? "" : lst[0], c.line) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmt;
  }
  ToolChange t;
  t.r.rs.UNITFC = 25.4;
  t.run(PPLOAD, "LOADTL/3,LENGTH,2");
  EXPECT_DOUBLE_EQ(t.r.rs.TLLEN, 50.8);
}

TEST(ToolChange, LoadtlWithTwoNumbersIsNoChange) {
  ToolChange t;
  t.run(PPLOAD, "LOADTL/5,1");
  EXPECT_EQ(t.r.is.ITLSEQ, 0);
  EXPECT_FALSE(t.r.fl.LRESTR);
  EXPECT_TRUE(t.nc().empty());
  t.run(PPLOAD, "LOADTL/5,LENGTH,1");
  EXPECT_EQ(t.r.is.ITLSEQ, 1);
}

TEST(ToolChange, Errors) {
  struct Case {
    std::string stmt;
    std::string msg;  // the message line
    double toolno;    // TOOLNO afterwards
  };
  const std::string e30 = msgLine(false, "- TOOL NUMBER TO LARGE ------------ ", 1);
  for (const Case& c : {Case{"LOADTL/19", e30, 19}, Case{"LOAD/TOOL,25", e30, 25},
                        Case{"LOAD/TOOL,3,5", msgLine(false, "- SYNTAX, PARAMETER WORD EXPECTED - ", 1), 3},
                        Case{"LOAD/TOOL,3,LENGTH", msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 1), 3},
                        Case{"LOADTL/3,WIDTH,2",
                             std::string("!!! ERROR!  - INVALID COMMAND PARAMETER ====>   WIDTH  ISN =         1"), 3}}) {
    ToolChange t;
    t.run(PPLOAD, c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    EXPECT_EQ(t.r.rs.TOOLNO, c.toolno) << c.stmt;
    EXPECT_EQ(t.r.is.ITLSEQ, 1) << c.stmt;  // the change counts
    EXPECT_FALSE(t.r.fl.LRESTR) << c.stmt;  // the next move is not armed
    EXPECT_TRUE(t.nc().empty()) << c.stmt;
    EXPECT_EQ(t.listing(), std::vector<std::string>{c.msg}) << c.stmt;
  }
}

// A tool number that is no whole number names no tool of the changer (its
// T word would call another): the statement is refused with error 41 and
// skipped whole. No retract, no count, the tool in the spindle kept; the
// tool-order pre-pass passes it over as well.
TEST(ToolChange, AToolNumberThatIsNoWholeNumberIsRefused) {
  const std::string e41 = msgLine(false, "- PARAMETER VALUE INVALID---------- ", 1);
  for (const char* stmt : {"LOADTL/2.5", "LOAD/DRILL,2.5,LENGTH,3", "LOAD/ADJUST,7,TOOL,2.5", "LOADTL/-0.5,LENGTH,3"}) {
    ToolChange t;
    t.r.is.ITLSEQ = 1;  // a later change: it would retract first
    t.r.fl.LHOME = false;
    t.r.rs.TOOLNO = 4;
    t.run(PPLOAD, stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << stmt;
    EXPECT_EQ(t.r.rs.TOOLNO, 4.0) << stmt;
    EXPECT_EQ(t.r.is.ITLSEQ, 1) << stmt;
    EXPECT_FALSE(t.r.fl.LRESTR) << stmt;
    EXPECT_FALSE(t.r.fl.LHOME) << stmt;
    EXPECT_TRUE(t.nc().empty()) << stmt;
    EXPECT_EQ(t.listing(), std::vector<std::string>{e41}) << stmt;
  }
  EXPECT_TRUE(wholeToolNumber(3.0));
  EXPECT_FALSE(wholeToolNumber(2.5));
}

TEST(ToolChange, ToolAlreadyInSpindle) {
  ToolChange t;
  t.macro(MAC_TLCHG1, {});
  t.macro(MAC_TLCHG, {});
  t.run(PPLOAD, "LOAD/TOOL,3");
  t.run(PPLOAD, "LOAD/TOOL,3");
  EXPECT_EQ(t.r.is.ITLSEQ, 2);  // the change is made all the same
  EXPECT_EQ(t.listing(), (std::vector<std::string>{
                             " REQUESTED TOOL ALREADY IN SPINDLE = ",
                             " CURRENT TOOL IN SPINDLE =                  3.",
                             " TOOL BEING REQUESTED    =                  3.",
                         }));
}

TEST(ToolChange, ManualLoad) {
  ToolChange t;
  t.r.ch.TPRTXT.set(" (FACE MILL)     _");
  t.run(PPLOAD, "LOAD/TOOL,3,MANUAL");
  EXPECT_EQ(t.nc(), std::vector<std::string>{"(MANUALLY LOAD TOOL  3.)"});
  EXPECT_TRUE(t.r.fl.LRESTR);
  EXPECT_EQ(t.r.ch.TPRTXT.trim(), " (FACE MILL)     _");  // kept for the next automatic change
  EXPECT_EQ(t.value(RN_T1), kUnset);
}

TEST(ToolChange, TprintTextServesOneChange) {
  ToolChange t;
  t.textStatement("TPRINT/FACE MILL D50");
  PPTPRI(t.r);
  t.run(PPLOAD, "LOADTL/2");
  t.run(PPLOAD, "LOADTL/3");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{
                        "N1 T2 M6 " + field("(FACE MILL D50)     "),
                        field("( TOOL= 3 DIA= 0.5000 LENGTH= 0.0000    )     "),
                        "N2 T3 M6",
                        "N3 T0",
                    }));
}

// A number too wide for its field of the tool comment gives up its
// decimals, then its point; the operator reads the whole number. The tool
// number's point is blanked where it has one. A number whose whole part
// does not fit leaves the comment without a number: the change is refused,
// reported with error 41 and a line that names the number, and nothing of
// it is written.
TEST(ToolChange, NumbersOfTheToolCommentKeepTheirDigits) {
  const std::string refused = " DOES NOT FIT THE TOOL COMMENT: THE TOOL CHANGE IS NOT CARRIED OUT";
  struct Case {
    const char* stmt;
    double cutdia;
    std::string nc;       // the change's line; empty: refused
    std::string listing;  // the refusal's line
  };
  const Case cases[] = {
      {"LOADTL/123", 0.5, "N1 T123 M6 " + field("( TOOL=123DIA= 0.5000 LENGTH= 0.0000    )     "), ""},
      {"LOAD/TOOL,124,MANUAL", 0.5, "(MANUALLY LOAD TOOL 124)", ""},
      {"LOADTL/7,LENGTH,100", 125, "N1 T7 M6 " + field("( TOOL= 7 DIA=125.000 LENGTH=100.000    )     "), ""},
      {"LOADTL/7,LENGTH,99.99996", 99.99996, "N1 T7 M6 " + field("( TOOL= 7 DIA=100.000 LENGTH=100.000    )     "), ""},
      {"LOADTL/7,LENGTH,-2500.5", 12345.678, "N1 T7 M6 " + field("( TOOL= 7 DIA=12345.7 LENGTH=-2500.5    )     "), ""},
      {"LOADTL/7,LENGTH,1234567", 0.5, "N1 T7 M6 " + field("( TOOL= 7 DIA= 0.5000 LENGTH=1234567    )     "), ""},
      // A number that shows as zero is a zero: no sign.
      {"LOADTL/7,LENGTH,-0.00004", -0.00001, "N1 T7 M6 " + field("( TOOL= 7 DIA= 0.0000 LENGTH= 0.0000    )     "), ""},
      {"LOADTL/1000", 0.5, "", " ### TOOL NUMBER        1000.0000" + refused},
      {"LOAD/TOOL,1000,MANUAL", 0.5, "", " ### TOOL NUMBER        1000.0000" + refused},
      {"LOADTL/7,LENGTH,12345678", 0.5, "", " ### TOOL LENGTH    12345678.0000" + refused},
      {"LOADTL/7,LENGTH,-1000000", 0.5, "", " ### TOOL LENGTH    -1000000.0000" + refused},
      {"LOADTL/7", 10000000, "", " ### CUTTER DIAMETER    10000000.0000" + refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stmt);
    ToolChange t;
    t.r.rs.TLMAX = 9999;
    t.r.rs.CUTDIA = c.cutdia;
    t.run(PPLOAD, c.stmt);
    EXPECT_EQ(t.nc(), c.nc.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.nc});
    EXPECT_EQ(t.r.ctl.NERR, c.nc.empty() ? 1 : 0);
    // No restart is armed for a tool that never came.
    EXPECT_EQ(t.r.fl.LRESTR, !c.nc.empty());
    if (!c.nc.empty()) continue;
    const std::vector<std::string> lst = t.listing();
    EXPECT_NE(std::find(lst.begin(), lst.end(), c.listing), lst.end());
  }
}

TEST(ToolChange, SequenceControlLines) {
  ToolChange t;
  t.r.rs.TLMAX = 99;
  // SEQNO/OFF governs the next block only; RESET zeroes the rotary axes;
  // LTRADR changes a letter address; a pending text without a block after it
  // is dropped.
  t.macro(MAC_TLCHG1, {"SEQNO/OFF", "T1(),M1()", "G1(0),Z1(HOMEZ)", "RESET", "LTRADR 15 D", "T2(CURTL)",
                       "TPRINT>"});
  t.r.rot.ROTB = 90;
  t.r.reg.asWritten(RN_C1, 90);
  t.run(PPLOAD, "LOADTL/12");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"T12 M6", "N1 G0 Z10", "N2 D12"}));
  std::vector<std::string> lst = t.listing();
  EXPECT_EQ(std::count(lst.begin(), lst.end(), "<<<<< RESET ROTARY AXIS >>>>>"), 1);
  EXPECT_EQ(t.r.rot.ROTB, 0);
  EXPECT_EQ(t.r.reg.last(RN_C1), 0);
  EXPECT_TRUE(t.r.fl.LSEQNO);
}

TEST(ToolChange, HelpScreen) {
  ToolChange t;
  t.r.fl.LHELP = true;
  t.run(PPLOAD, "LOADTL/5");
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 19u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("LOADTL definition.", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + pad("==================", 80));
  EXPECT_EQ(con[17], std::string(12, ' ') + pad("LOAD/ DRILL, 1        ===>      N10 T01 M06", 80));
  EXPECT_EQ(t.r.is.ITLSEQ, 0);
  EXPECT_TRUE(t.nc().empty());
}

}  // namespace
}  // namespace zem::test
