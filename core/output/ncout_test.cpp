#include <gtest/gtest.h>

#include <string>

#include "core/kernel/kernel.h"
#include "core/output/output.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

// A run with the milling registers and an NC file.
struct Out {
  TestRun t;
  Run& r = t.r;
  Out() {
    test::millRegisters(r);
    t.openNc();
    r.is.LSTMOD = 0;  // only the tests of the listing look at it
    r.is.ISPDIR = 1;  // the spindle turns: a feed block cuts with it
  }
  void set(RegName n, double v) { r.reg.set(n, v); }
  std::vector<std::string> nc() { return t.nc(); }
};

std::string col(int c, const std::string& s) { return std::string(static_cast<std::size_t>(c - 1), ' ') + s; }

TEST(Ncout, BlockWithDefaults) {
  Out o;
  o.r.is.LSTMOD = 2;
  o.r.rs.SEQNO = 10;
  o.r.reg.r[1].VARNIC = 10;
  o.set(RN_G1, 1);
  o.set(RN_X1, 1.5);
  o.set(RN_Y1, 2.0);
  NCOUT(o.r);
  EXPECT_EQ(o.r.ctl.NBYTES, 17);
  EXPECT_DOUBLE_EQ(o.r.rs.BLKTIM, 0.0);       // cleared after the block
  EXPECT_DOUBLE_EQ(o.r.rs.TOTTIM, 0.5);       // 2.5 units at feed 5
  EXPECT_EQ(o.r.rs.SEQNO, 11);
  EXPECT_EQ(o.r.reg.r[1].VARNIC, 11);
  EXPECT_TRUE(o.r.reg.marked(1));
  for (int k = 2; k <= 8; ++k) EXPECT_FALSE(o.r.reg.marked(k)) << k;
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N10 G01 X1.5 Y2."}));
  EXPECT_EQ(o.t.listing(), (std::vector<std::string>{"N10 G01 X1.5 Y2. ", col(53, " TIME =     0.500  0.500    ")}));
}

TEST(Ncout, ModalWordsAreNotRepeated) {
  Out o;
  o.set(RN_G1, 1);
  o.set(RN_X1, 1.0);
  o.set(RN_S1, 1200);
  NCOUT(o.r);
  // X within the rounding of its format, G unchanged: only Y and the S word
  // (not modal) go out.
  o.set(RN_G1, 1);
  o.set(RN_X1, 1.00004);
  o.set(RN_Y1, 2.0);
  o.set(RN_S1, 1200);
  NCOUT(o.r);
  // A forced word: its last value changed although the value did not.
  o.set(RN_X1, 1.0);
  o.r.reg.r[o.r.reg.idx(RN_X1)].NCLAST = 99999.0;
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 G01 X1. S1200", "N2 Y2. S1200", "N3 X1."}));
  EXPECT_EQ(o.r.reg.value(RN_X1), 1.0);  // rounded in place
}

TEST(Ncout, OnlyTheSequenceNumberWritesNothing) {
  Out o;
  o.r.rs.BLKTIM = 0.25;
  o.set(RN_X1, 1.0);
  NCOUT(o.r);
  o.r.rs.BLKTIM = 0.25;
  o.set(RN_X1, 1.0);  // unchanged: suppressed
  NCOUT(o.r);
  EXPECT_EQ(o.r.rs.SEQNO, 2);
  EXPECT_DOUBLE_EQ(o.r.rs.BLKTIM, 0.25);  // kept for the next block
  EXPECT_TRUE(o.r.reg.marked(1));
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 X1."}));
}

TEST(Ncout, UnsetValueIsNotWritten) {
  Out o;
  o.set(RN_X1, kUnset);
  o.set(RN_Y1, 1.0);
  NCOUT(o.r);
  EXPECT_FALSE(o.r.reg.marked(RN_X1));
  EXPECT_EQ(o.r.ctl.NERR, 0);  // and no travel checked for it
  EXPECT_EQ(o.r.rs.XLOW, 0.0);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 Y1."}));
}

TEST(Ncout, TildeRegisterIsNeverWritten) {
  // Alone, it makes no block: a block of nothing but its number is not
  // written, and the number is kept for the next one.
  Out o;
  test::defineRegister(o.r, {RN_O1, "~", 410, true, 0, 9999});
  o.set(RN_O1, 5);
  NCOUT(o.r);
  EXPECT_EQ(o.r.rs.SEQNO, 1);
  o.set(RN_O1, 6);
  o.set(RN_X1, 1.0);
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 X1."}));
}

TEST(Ncout, TextFollowsTheBlock) {
  struct Case {
    bool eob;
    std::string text;
    std::string line;
    int bytes;
  };
  const Case cases[] = {
      {false, "(AUTOMATIC TOOL RETRACT)", "N20 G00 Z10.(AUTOMATIC TOOL RETRACT)", 13},
      {true, "(AUTOMATIC TOOL RETRACT)", "N20 G00 Z10. (AUTOMATIC TOOL RETRACT)", 14},
      {true, "", "N20 G00 Z10. ;", 14},
      {false, std::string("(CUT") + '\0' + "OFF)", "N20 G00 Z10.(CUT", 13},
  };
  for (const Case& c : cases) {
    Out o;
    o.r.fl.LEOB = c.eob;
    o.r.ch.EOBCH.set(";");
    o.r.rs.SEQNO = 20;
    o.r.reg.r[1].VARNIC = 20;
    o.set(RN_G1, 0);
    o.set(RN_Z1, 10);
    NCOUT(o.r, c.text);
    EXPECT_EQ(o.r.ctl.NBYTES, c.bytes) << c.line;
    EXPECT_EQ(o.nc(), (std::vector<std::string>{c.line}));
  }
}

TEST(Ncout, OptionalSkipComesFirst) {
  Out o;
  o.r.fl.LOPSKP = true;
  o.set(RN_X1, 1.5);
  NCOUT(o.r);
  o.r.fl.LSEQNO = false;
  o.set(RN_X1, 2.5);
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"/N1 X1.5", "/X2.5"}));
}

// The sequence number leads the block from anywhere in the table, marked
// for the block or not, with optional skip or without; every other word
// keeps its place, none lost and none twice.
TEST(Ncout, TheSequenceNumberLeadsFromAnywhereInTheTable) {
  struct Case {
    bool seqMarked, skip;
    std::string line;
  };
  const Case cases[] = {
      {true, false, "N7 G01 X1.5 Y2. Z3."},
      {false, false, "N7 G01 X1.5 Y2. Z3."},
      {true, true, "/N7 G01 X1.5 Y2. Z3."},
      {false, true, "/N7 G01 X1.5 Y2. Z3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + (c.seqMarked ? ", number marked" : ", number not marked"));
    Out o;
    test::registerTable(o.r, {{RN_G1, "G", 260, true, 0, 99},
                              {RN_X1, "X", 434, true, -9999, 9999},
                              {RN_N1, "N", 410, false, 0, 9999},
                              {RN_Y1, "Y", 434, true, -9999, 9999},
                              {RN_Z1, "Z", 434, true, -9999, 9999}});
    o.r.reg.unmark(1);  // the table's first register is no sequence number here
    o.r.rs.SEQNO = 7;
    o.r.reg.preset(RN_N1, 7);
    if (c.seqMarked) o.r.reg.mark(RN_N1);
    o.r.fl.LOPSKP = c.skip;
    o.set(RN_G1, 1);
    o.set(RN_X1, 1.5);
    o.set(RN_Y1, 2.0);
    o.set(RN_Z1, 3.0);
    NCOUT(o.r);
    EXPECT_EQ(o.nc(), (std::vector<std::string>{c.line}));
    for (RegName n : {RN_G1, RN_X1, RN_Y1, RN_Z1}) EXPECT_FALSE(o.r.reg.marked(n)) << kRegNames[n];
  }
}

TEST(Ncout, SwitchesOfTheWordFormat) {
  Out o;
  o.r.fl.LPLUS = true;
  o.r.fl.LZEROS = true;
  o.r.fl.LBLANK = false;
  o.set(RN_X1, 1.5);
  o.set(RN_Y1, -2.0);
  o.set(RN_Z1, 3.0);
  o.set(RN_S1, 100);  // no "+" for a spindle speed
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1X+1.5Y-2.0Z+3.0S100"}));
}

TEST(Ncout, MachiningTime) {
  struct Case {
    double g, feed, x;
    double time;
  };
  const Case cases[] = {
      {0, 5, 10, 0.05},         // rapid at 200 units a minute
      {1, 0, 10, 0.0},          // no feed: no time
      {1, 10, 10, 1.0},         // feed move
      {0, 5, 200000, 0.0},      // longer than 100000: not timed
  };
  for (const Case& c : cases) {
    Out o;
    o.r.rs.XMIN = -1e6;
    o.r.rs.XMAX = 1e6;
    o.r.reg.r[o.r.reg.idx(RN_X1)].REGMAX = 1e6;
    o.r.reg.r[o.r.reg.idx(RN_X1)].REGFMT = 612;
    o.r.rs.FEED = c.feed;
    o.set(RN_G1, c.g);
    o.set(RN_X1, c.x);
    NCOUT(o.r);
    EXPECT_DOUBLE_EQ(o.r.rs.TOTTIM, c.time) << c.g << " " << c.feed << " " << c.x;
  }
}

TEST(Ncout, LengthIsMeasuredFromTheStartOfTheStatement) {
  Out o;
  o.r.rs.FEED = 10;
  o.r.op.POSOUT = {0, 0, 0, 0};
  o.set(RN_G1, 1);
  o.set(RN_X1, 3);
  NCOUT(o.r);
  o.set(RN_X1, 3);
  o.set(RN_Y1, 4);
  NCOUT(o.r);  // the second block of the statement: 5 units from the start
  EXPECT_DOUBLE_EQ(o.r.rs.TOTTIM, 0.3 + 0.5);
}

TEST(Ncout, TravelLimitsAndTotalTravel) {
  Out o;
  o.r.fl.LLIMIT = true;
  o.set(RN_X1, 12);
  NCOUT(o.r);
  o.set(RN_X1, -9);  // inside the limits, but 21 from 12: over the 20 of travel
  NCOUT(o.r);
  o.set(RN_Z1, -31);
  NCOUT(o.r);
  EXPECT_EQ(o.r.ctl.NWARN, 2);
  EXPECT_EQ(o.r.ctl.NERR, 1);
  const std::vector<std::string> want = {
      "%%% WARNING - OVER  X-AXIS LIMIT OF    10.00 AT SEQNO     1.",
      "%%% EXCEEDED X-AXIS TOTAL TRAVEL AT SEQNO     2.",
      "%%% WARNING - UNDER Z-AXIS LIMIT OF   -30.00 AT SEQNO     3.",
  };
  EXPECT_EQ(o.t.status(), want);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 X12.", "N2 X-9.", "N3 Z-31."}));  // written all the same
}

TEST(Ncout, FirstXBeyondTheTotalTravel) {
  Out o;
  o.set(RN_X1, 25);
  NCOUT(o.r);
  EXPECT_EQ(o.r.ctl.NERR, 1);
  EXPECT_EQ(o.t.status(), (std::vector<std::string>{"%%% EXCEEDED X-AXIS TOTAL TRAVEL AT SEQNO     1."}));
}

TEST(Ncout, TravelExtremesPerTool) {
  Out o;
  o.r.is.NTLDAT = 2;
  o.set(RN_X1, 3);
  o.set(RN_Z1, 5);
  NCOUT(o.r);
  o.set(RN_X1, -2);
  o.set(RN_Y1, 7);
  NCOUT(o.r);
  const double* row = o.r.tl.TOOLTB[2];
  EXPECT_EQ(row[8], -2);
  EXPECT_EQ(row[9], 3);
  EXPECT_EQ(row[10], 0);
  EXPECT_EQ(row[11], 7);
  EXPECT_EQ(row[12], 0);
  EXPECT_EQ(row[13], 5);
  EXPECT_EQ(o.r.tl.TOOLTB[1][9], 0);
  EXPECT_EQ(o.r.rs.XLOW, -2);
  EXPECT_EQ(o.r.rs.XHIGH, 3);
  EXPECT_EQ(o.r.rs.ZHIGH, 5);
}

TEST(Ncout, RegisterRangeIsReported) {
  Out o;
  o.r.is.LSTMOD = 2;
  o.set(RN_F1, 600);
  o.set(RN_M3, 300);  // M words are not range-checked
  NCOUT(o.r);
  o.set(RN_S1, -5);
  NCOUT(o.r);
  EXPECT_EQ(o.r.ctl.NERR, 2);
  const std::string high = "!!! ERROR!  - DATA GREATER THAN REGISTER LIMIT-  ISN =         0";
  const std::string low = "!!! ERROR!  - DATA LESS THAN REGISTER LIMIT ---  ISN =         0";
  EXPECT_EQ(o.t.listing(), (std::vector<std::string>{
                               high,
                               " ADDRESS F          PROGRAMMED =     600.0000    MAXIMUM =     500.0000",
                               "N1 F600. M300 ",
                               low,
                               " ADDRESS S          PROGRAMMED =      -5.0000    MINIMUM =       0.0000",
                               "N2 S-5 ",
                           }));
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 F600. M300", "N2 S-5"}));
}

TEST(Ncout, IncrementalMode) {
  Out o;
  o.r.is.LSTMOD = 2;
  o.r.fl.LINCR = true;
  o.r.rs.FEED = 10;
  o.r.op.POSOUT = {1, 1, 1, 0};
  o.r.reg.r[o.r.reg.idx(RN_Y1)].VARNIC = 1;
  o.r.reg.r[o.r.reg.idx(RN_Z1)].VARNIC = 1;
  o.set(RN_G1, 1);
  o.set(RN_X1, 4);
  o.set(RN_Y1, 5);
  NCOUT(o.r);
  EXPECT_EQ(o.r.reg.value(RN_X1), 4);  // absolute again after the block
  EXPECT_EQ(o.r.reg.value(RN_Y1), 5);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 G01 X3. Y4."}));
  EXPECT_EQ(o.t.listing(),
            (std::vector<std::string>{"N1 G01 X3. Y4. ",
                                      " ABSOLUTE =     4.0000    5.0000    1.0000        TIME =          0.500         0.500"}));
}

// A block in machine coordinates is read in absolute mode only: in
// incremental mode it carries the absolute code. The axis it moved stands
// where no increment counts from: the next move states its positions in
// absolute mode, and the block after it the incremental code again.
TEST(Ncout, MachineCoordinatesInAbsoluteMode) {
  Out o;
  test::registerTable(o.r, {{RN_N1, "N", 410, false, 0, 9999},
                            {RN_G1, "G", 210, true, 0, 99},
                            {RN_G10, "G", 210, true, 0, 99},
                            {RN_G3, "G", 210, true, 0, 99},
                            {RN_X1, "X", 434, true, -9999, 9999},
                            {RN_Z1, "Z", 434, true, -9999, 9999}});
  zem::Run& r = o.r;
  r.geo.LOADPT = {0, 0, 10, 0};
  r.fl.LINCR = true;
  // MODE/INCR: the incremental code with the next move.
  r.op.POSOUT = {0, 0, 1, 0};
  o.set(RN_G3, 91);
  o.set(RN_X1, 1);
  NCOUT(r);
  // The retract to the machine's Z zero.
  o.set(RN_G1, 0);
  o.set(RN_G10, 53);
  o.set(RN_Z1, 0);
  NCOUT(r);
  EXPECT_EQ(r.reg.value(RN_Z1), 10);
  // The next moves, each a statement of its own: the first says where it
  // goes.
  r.op.POSOUT = {1, 0, 10, 0};
  o.set(RN_X1, 2);
  o.set(RN_Z1, 0.5);
  NCOUT(r);
  r.op.POSOUT = {2, 0, 0.5, 0};
  o.set(RN_X1, 3);
  NCOUT(r);
  // Nothing moves: no block, and no positioning code alone.
  r.op.POSOUT = {3, 0, 0.5, 0};
  o.set(RN_X1, 3);
  NCOUT(r);
  // In absolute mode a block in machine coordinates needs no code.
  r.fl.LINCR = false;
  o.set(RN_G3, 90);
  o.set(RN_X1, 4);
  NCOUT(r);
  o.set(RN_G10, 53);
  o.set(RN_Z1, 0);
  NCOUT(r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 G91 X1.", "N2 G0 G53 G90 Z0.", "N3 X2. Z0.5", "N4 G91 X1.",
                                              "N5 G90 X4.", "N6 G53 Z0."}));
}

TEST(Ncout, SequenceNumbersWrap) {
  Out o;
  o.r.rs.SEQNO = 9990;
  o.r.rs.SEQINC = 10;
  o.r.reg.r[1].VARNIC = 9990;
  o.set(RN_X1, 1);
  NCOUT(o.r);
  o.set(RN_X1, 2);
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N9990 X1.", "N10 X2."}));
}

TEST(Ncout, SuspendedOutputWritesAndCountsNothing) {
  Out o;
  o.r.is.LSTMOD = 2;
  o.r.fl.LPCOFF = true;
  o.r.rs.BLKTIM = 0.5;
  o.set(RN_X1, 1);
  NCOUT(o.r);
  EXPECT_EQ(o.r.ctl.NBYTES, 0);
  EXPECT_EQ(o.r.rs.TOTTIM, 0);
  EXPECT_EQ(o.r.rs.BLKTIM, 0);
  EXPECT_EQ(o.r.rs.SEQNO, 1);
  EXPECT_TRUE(o.t.listing().empty());
  // A word counts as written only when a block wrote it: once output goes
  // on, the same X is written (and it is the only block of the file).
  o.r.fl.LPCOFF = false;
  o.set(RN_X1, 1);
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 X1."}));
}

// A setting line of the configuration, read before the NC file is open:
// the block only sets state.
// A value at or past -100000 is a value: the block writes its word (the
// travel extremes take it in), and where the register cannot hold it the
// register limits say so. Nothing a statement gives is taken for "none".
TEST(Ncout, FarNegativeValuesAreWritten) {
  struct Case {
    double v;
    const char* nc;
  };
  const Case cases[] = {{-100000.0, "N1 X-100000. Y1."}, {-100000.5, "N1 X-100000.5 Y1."}, {-2.5e6, "N1 X-2500000. Y1."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    Out o;
    // A register wide enough for the number, and limits that take it.
    Reg& x = o.r.reg.r[o.r.reg.idx(RN_X1)];
    x.REGFMT = 731;
    x.REGMIN = -1e7;
    o.set(RN_X1, c.v);
    o.set(RN_Y1, 1.0);
    NCOUT(o.r);
    EXPECT_EQ(o.nc(), (std::vector<std::string>{c.nc}));
    EXPECT_EQ(o.r.rs.XLOW, c.v);
    EXPECT_EQ(o.r.reg.last(RN_X1), c.v);
  }
  // In the register's own format -100000 is too wide: reported, not lost.
  Out o;
  o.set(RN_X1, -100000.0);
  NCOUT(o.r);
  EXPECT_GE(o.r.ctl.NERR, 1);
  ASSERT_EQ(o.nc().size(), 1u);
  EXPECT_NE(o.nc()[0].find('X'), std::string::npos);
}

TEST(Ncout, BeforeTheNcFileIsOpen) {
  TestRun t;
  test::millRegisters(t.r);
  t.r.reg.set(RN_S1, 1200);
  t.r.reg.set(RN_M3, 3);
  NCOUT(t.r);
  TXTOUT(t.r, 1, "(TEXT)");
  EXPECT_EQ(t.r.ctl.NBYTES, 0);
  EXPECT_EQ(t.r.rs.SEQNO, 1);
  // Not written, so the first block that carries the speed writes it.
  EXPECT_EQ(t.r.reg.r[t.r.reg.idx(RN_S1)].NCLAST, kUnset);
  EXPECT_FALSE(t.r.reg.marked(RN_S1));
  EXPECT_EQ(t.listing(), (std::vector<std::string>{" %%% NC FILE NOT OPEN YET: OUTPUT NOT WRITTEN",
                                                   " %%% NC FILE NOT OPEN YET: OUTPUT NOT WRITTEN"}));
}

TEST(Ncout, EditTurnsUnderscoreAndApostrophe) {
  Out o;
  test::defineRegister(o.r, {RN_M10, "M_'", 210, false, 0, 99});
  o.set(RN_M10, 5);
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 M \"5"}));
}

TEST(Ncout, EndOfBlockAloneIsDropped) {
  Out o;
  test::defineRegister(o.r, {RN_O1, "~", 410, true, 0, 9999});
  o.r.fl.LSEQNO = false;
  o.r.fl.LEOB = true;
  o.r.ch.EOBCH.set(";");
  o.r.rs.BLKTIM = 0.2;
  o.set(RN_O1, 5);
  NCOUT(o.r);
  EXPECT_EQ(o.r.ctl.NBYTES, 0);
  EXPECT_DOUBLE_EQ(o.r.rs.BLKTIM, 0.2);
  EXPECT_TRUE(o.nc().empty());
}

TEST(Ncout, TheTableEndsAtTheFirstBlankLetter) {
  Out o;
  Reg& past = o.r.reg.r[10];  // after the end mark (register 9 has no letter)
  o.r.reg.letter(10, "Q");
  past.REGFMT = 410;
  past.VARNIC = 5;
  o.r.reg.mark(10);
  o.set(RN_X1, 1);
  NCOUT(o.r);
  EXPECT_TRUE(o.r.reg.marked(10));  // never reached
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 X1."}));
}

// A letter address that becomes blank ends the table there; the registers
// behind it write no word (not even a pending block's) until it has a
// letter again.
TEST(Ncout, TheTableEndMovesWithItsLetters) {
  Out o;
  const int y = o.r.reg.idx(RN_Y1);
  o.r.reg.letter(y, Text<8>());
  o.set(RN_X1, 1);
  o.set(RN_Z1, 2);
  NCOUT(o.r);
  EXPECT_TRUE(o.r.reg.marked(RN_Z1));  // behind the end: never reached
  FLUSH(o.r);                          // nothing of the table is pending
  o.r.reg.letter(y, "Y");
  o.set(RN_Y1, 3);
  NCOUT(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 X1.", "N2 Y3. Z2."}));
}

TEST(Ncout, LongBlockIsWrittenWhole) {
  Out o;
  const RegName more[] = {RN_M10, RN_M11, RN_M12, RN_M13, RN_M14, RN_M15, RN_M16, RN_M17, RN_M18, RN_M19, RN_M20};
  for (RegName n : more) {
    test::defineRegister(o.r, {n, "M", 510, false, 0, 99999});
    o.set(n, 12345);
  }
  o.set(RN_X1, 1.2345);
  NCOUT(o.r);
  std::string want = "N1 X1.2345";
  for (int i = 0; i < 11; ++i) want += " M12345";
  EXPECT_EQ(o.nc(), (std::vector<std::string>{want}));
  EXPECT_EQ(o.r.ctl.NBYTES, static_cast<int>(want.size()) + 1);
}

TEST(Ncout, ColumnListing) {
  Out o;
  LAYOUT(o.r);
  o.r.is.LSTMOD = 1;
  test::defineRegister(o.r, {RN_B1, "B", 434, true, -360, 360});
  o.r.fl.LOPSKP = true;
  o.set(RN_G1, 1);
  o.set(RN_X1, -1.5);
  o.set(RN_F1, 20);
  NCOUT(o.r);
  o.set(RN_B1, 90);
  o.set(RN_S1, 1000);
  NCOUT(o.r);
  std::string first(130, ' ');
  first.replace(0, 3, "/N1");
  first.replace(8, 3, "G01");
  first.replace(21, 5, "X-1.5");
  first.replace(91, 4, "F20.");
  std::string second(130, ' ');
  second.replace(0, 3, "/N2");
  second.replace(100, 5, "S1000");  // B comes after S in the table
  EXPECT_EQ(o.t.listing(), (std::vector<std::string>{first, " %%% WARNING, LETTER ADDRESS NOT PRINTABLE", second}));
  EXPECT_EQ(o.r.ctl.NWARN, 0);
}

TEST(Ncout, ColumnHeader) {
  TestRun t;
  LAYOUT(t.r);
  EXPECT_EQ(t.r.ch.TXTC.sv(),
            " N----- G--G--G--G-- X+--.---- Y+--.---- Z+--.---- I/R-.---- J/Q-.---- K/P-.---- A/L--.--- F----.-- S----- "
            "T---- D-- H-- M--");
}

TEST(Flush, WritesOnlyAPendingBlock) {
  Out o;
  FLUSH(o.r);
  o.set(RN_Z1, 2);
  FLUSH(o.r);
  FLUSH(o.r);
  EXPECT_EQ(o.nc(), (std::vector<std::string>{"N1 Z2."}));
}

}  // namespace
}  // namespace zem
