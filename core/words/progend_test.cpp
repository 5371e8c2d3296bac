// Program end and run summaries: END, REWIND and FINI write the program end
// once, FINI's footer, and the travel and cutting tool summaries.
#include <algorithm>

#include "core/words/words.h"
#include "tests/support/summary.h"
#include "tests/support/word_run.h"

namespace zem::test {
namespace {

struct End : WordRun {
  explicit End(ProgId id = ProgId::Halvetor) : WordRun(kIsoRegs, id) {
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
                        Case{0.25, 99999999, "(TOTAL MACHINING TIME = 0.250    )     ",
                             "(PROGRAM SIZE IN BYTES = 99999999)     "}}) {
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

// The footer's numbers in their fields: a machining time too wide for two
// decimals (the fixed field of Tovrick and Salquin) gives up decimals, then
// its point; a number whose whole part does not fit leaves its comment out,
// with error 41 and a line that names it. Never asterisks.
TEST(ProgramEnd, FooterNumbersKeepTheirDigitsOrTheirCommentIsLeftOut) {
  const std::string kTime = "(TOTAL MACHINING TIME = ";
  const std::string kSize = "(PROGRAM SIZE IN BYTES = ";
  struct Case {
    ProgId prog;
    double time;
    int bytes;
    std::vector<std::string> nc;
    const char* refused;  // the listing line of a comment left out
  };
  const Case cases[] = {
      {ProgId::Tovrick, 12345678.9, 7, {kTime + "12345678.9)     ", kSize + "       7)     "}, nullptr},
      {ProgId::Salquin, 12345678.9, 7, {kTime + "12345678.9)     ", kSize + "       7)     "}, nullptr},
      {ProgId::Tovrick, 123456789.25, 7, {kTime + "123456789.)     ", kSize + "       7)     "}, nullptr},
      {ProgId::Salquin, 9999999999.4, 7, {kTime + "9999999999)     ", kSize + "       7)     "}, nullptr},
      {ProgId::Tovrick, 10000000000.0, 7, {kSize + "       7)     "},
       " ### TOTAL MACHINING TIME 10000000000.0000 DOES NOT FIT ITS FOOTER COMMENT: THE COMMENT IS NOT WRITTEN"},
      {ProgId::Salquin, 10000000000.0, 7, {kSize + "       7)     "},
       " ### TOTAL MACHINING TIME 10000000000.0000 DOES NOT FIT ITS FOOTER COMMENT: THE COMMENT IS NOT WRITTEN"},
      {ProgId::Halvetor, 12.5, 100000000, {kTime + " 12.5    )     "},
       " ### PROGRAM SIZE IN BYTES   100000000.0000 DOES NOT FIT ITS FOOTER COMMENT: THE COMMENT IS NOT WRITTEN"},
      {ProgId::Drunmere, 12.5, 123456789, {kTime + " 12.5    )     "},
       " ### PROGRAM SIZE IN BYTES   123456789.0000 DOES NOT FIT ITS FOOTER COMMENT: THE COMMENT IS NOT WRITTEN"},
      {ProgId::Tovrick, 1.5, 123456789, {kTime + "      1.50)     "},
       " ### PROGRAM SIZE IN BYTES   123456789.0000 DOES NOT FIT ITS FOOTER COMMENT: THE COMMENT IS NOT WRITTEN"},
      {ProgId::Salquin, 1.5, 123456789, {kTime + "      1.50)     "},
       " ### PROGRAM SIZE IN BYTES   123456789.0000 DOES NOT FIT ITS FOOTER COMMENT: THE COMMENT IS NOT WRITTEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.prog)) + " " + std::to_string(c.time) + " " +
                 std::to_string(c.bytes));
    End t(c.prog);
    t.macro(MAC_PRGEND, {});
    t.r.fl.LFOOTR = true;
    t.r.rs.TOTTIM = c.time;
    t.r.ctl.NBYTES = c.bytes;
    PPFINI(t.r);
    EXPECT_EQ(t.nc(), c.nc);
    EXPECT_EQ(t.r.ctl.NERR, c.refused ? 1 : 0);
    const std::vector<std::string> lst = t.listing();
    if (c.refused) {
      EXPECT_NE(std::find(lst.begin(), lst.end(), c.refused), lst.end());
    }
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
