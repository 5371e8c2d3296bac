// Program end and run summaries: END, REWIND and FINI write the program end
// once, FINI's footer, and the travel and cutting tool summaries.
#include "core/words/words.h"
#include "tests/support/summary.h"
#include "tests/support/word_run.h"

namespace zem::test {
namespace {

struct End : WordRun {
  End() {
    macro(MAC_PRGEND, {"M2(9)", "T2(),M1()", "M5()"});
    macro(MAC_PRGEND4, {"G1(0),B1(0),C1(0)", "T2(),M1()", "M5()"});
  }
};

TEST(ProgramEnd, EndThenFiniWritesItOnce) {
  End t;
  t.r.rs.TOOLNX = 3;
  t.run(PPEND, "END");
  PPFINI(t.r);
  t.run(PPEND, "END");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 M9", "N2 T3 M6", "N3 M2"}));
  EXPECT_TRUE(t.r.fl.LEND);
}

TEST(ProgramEnd, RewindThenEndEndsWithTheRewindCode) {
  End t;
  t.r.rs.TOOLNX = 3;
  t.run(PPREWI, "REWIND");
  t.run(PPEND, "END");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 M9", "N2 T3 M6", "N3 M30"}));
}

TEST(ProgramEnd, FourAxisEndAfterMotion) {
  End t;
  t.r.fl.LMOVAR = true;  // a GOTO or FROM was met
  PPFINI(t.r);
  // No next tool known: T2 and M1 stay out of the block, which is then empty.
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 G0 B0 C0", "N2 M2"}));
}

TEST(ProgramEnd, Footer) {
  struct Case {
    double time;
    int bytes;
    std::string timeLine, sizeLine;
  };
  for (const Case& c : {Case{12.5, 1234, "(TOTAL MACHINING TIME =  12.5    )     ",
                             "(PROGRAM SIZE IN BYTES =     1234)     "},
                        Case{1234, 7, "(TOTAL MACHINING TIME = 0.123E+04)     ",
                             "(PROGRAM SIZE IN BYTES =        7)     "},
                        Case{0.25, 123456789, "(TOTAL MACHINING TIME = 0.250    )     ",
                             "(PROGRAM SIZE IN BYTES = ********)     "}}) {
    End t;
    t.macro(MAC_PRGEND, {});
    t.r.fl.LFOOTR = true;
    t.r.rs.TOTTIM = c.time;
    t.r.ctl.NBYTES = c.bytes;
    PPFINI(t.r);
    EXPECT_EQ(t.nc(), (std::vector<std::string>{c.timeLine, c.sizeLine}));
    EXPECT_EQ(t.r.ctl.NBYTES, c.bytes);  // the footer is not counted
  }
}

TEST(ProgramEnd, Summaries) {
  End t;
  t.macro(MAC_PRGEND, {});
  // Two rows: tool 12 with its cutter and travel, tool 3 that never moved.
  double* a = t.r.tl.TOOLTB[1];
  a[1] = 12; a[2] = 0.5; a[3] = 0.0625; a[4] = 118; a[5] = 5; a[6] = 3.25; a[7] = 12;
  a[8] = -1.5; a[9] = 10; a[10] = 0; a[11] = 7.25; a[12] = -0.5; a[13] = 10;
  double* b = t.r.tl.TOOLTB[2];
  b[1] = 3; b[2] = 1000000;  // too wide for its field
  t.r.is.NTLDAT = 2;
  t.r.rs.XLOW = -1.5; t.r.rs.XHIGH = 10;
  t.r.rs.YLOW = 0;    t.r.rs.YHIGH = 7.25;
  t.r.rs.ZLOW = -0.5; t.r.rs.ZHIGH = 10;
  PPFINI(t.r);
  const std::vector<std::string> travel = {
      "     12.0000    -1.5000    10.0000     0.0000     7.2500    -0.5000    10.0000",
      "      3.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
  };
  const std::vector<std::string> tools = {
      "     12.0000     0.5000     0.0625   118.0000     5.0000     3.2500    12.0000",
      "      3.0000***********     0.0000     0.0000     0.0000     0.0000     0.0000",
  };
  EXPECT_EQ(t.status(),
            summaries(travel, "       TOTAL    -1.5000    10.0000     0.0000     7.2500    -0.5000    10.0000", tools));
}

TEST(ProgramEnd, HelpScreens) {
  struct Case {
    Handler h;
    std::size_t lines;
    std::string title, underline;
  };
  for (const Case& c : {Case{PPEND, 14, "END of program.", "==============="},
                        Case{PPFINI, 11, "End postprocessing.", "==================="}}) {
    End t;
    t.r.fl.LHELP = true;
    c.h(t.r);
    std::vector<std::string> con = t.console();
    ASSERT_EQ(con.size(), c.lines) << c.title;
    EXPECT_EQ(con[0], std::string(12, ' ') + pad(c.title, 80));
    EXPECT_EQ(con[1], std::string(12, ' ') + pad(c.underline, 80));
    EXPECT_FALSE(t.r.fl.LEND);
    EXPECT_TRUE(t.nc().empty());
    EXPECT_TRUE(t.status().empty());
  }
}

}  // namespace
}  // namespace zem::test
