// The lathe's words that prepare the next move or write a block of their
// own: THREAD, PITCH, TAPER, SPINDL, FEDRAT, TLSTCK, GOHOME, the lathe SET
// keywords, MODE and OPSKIP, and the drilling cycle statements.
#include <gtest/gtest.h>

#include <algorithm>

#include "machines/turning/turning.h"
#include "tests/support/cfg_run.h"
#include "tests/support/lathe_run.h"

namespace zem::test {
namespace {

// A lathe run without macros of its own; a test that needs one adds it. Dropping the empty listing
// lines lets a test compare all the reports of its statements, in order, with one list.
struct Lathe : LatheRun {
  // The listing lines that follow "!!!"/"%%%" messages or the statement's own reports.
  std::vector<std::string> reports() {
    std::vector<std::string> out;
    for (const std::string& l : listing())
      if (!l.empty()) out.push_back(l);
    return out;
  }
};

// Builds the listing line of a numbered message. Only the sign of n counts: above zero is a
// warning, otherwise an error. The statement number is set right in five places, so 1 becomes four
// blanks and a 1. It must not have more than five digits, because the padding is an unsigned
// difference.
std::string err(int n, std::string_view text, int isn, std::string_view word = {}) {
  std::string w(word);
  if (!w.empty()) w.resize(6, ' ');
  std::string num = std::to_string(isn);
  return std::string(n > 0 ? "%%% WARNING " : "!!! ERROR!  ") + std::string(text) + w + " ISN = " +
         std::string(5 - num.size(), ' ') + num;
}

// ---------------------------------------------------------------- THREAD, PITCH, TAPER

TEST(LatheThread, LeadFromThreadsPerInchOrPitch) {
  // Eight threads per inch are a lead of 1 / 8 = 0.125, which is already in F2 before a move is
  // made.
  Lathe t;
  t.line("THREAD/TURN,8");
  EXPECT_EQ(t.lt().TLEAD, 0.125);
  EXPECT_TRUE(t.lt().LTHRED);
  EXPECT_EQ(t.value(RN_F2), 0.125);
  // Without a number THREAD/TURN takes the lead that PITCH stored, so PITCH has to come first; the
  // cases below show the same statement refused while the lead is still 0.
  Lathe p;
  p.line("PITCH/0.0625");
  p.line("THREAD/TURN");
  EXPECT_EQ(p.lt().TLEAD, 0.0625);
  EXPECT_TRUE(p.lt().LTHRED);
}

TEST(LatheThread, FormsThatCutNoThreadAreErrors) {
  // Statement, then the listing line it leaves (the count is always one error).
  struct Case {
    std::string_view stmt;
    std::string report;
  } cases[] = {
      {"THREAD/OFF", "  INVALID THREAD SYNTAX"},
      {"PITCH/0.1,2", "  INVALID PITCH SYNTAX"},
      {"PITCH", "  INVALID PITCH SYNTAX"},
      {"THREAD/TURN", err(-41, "- PARAMETER VALUE INVALID---------- ", 1)},  // no lead yet
      {"THREAD/TURN,0", err(-41, "- PARAMETER VALUE INVALID---------- ", 1)},
      {"PITCH/0", err(-41, "- PARAMETER VALUE INVALID---------- ", 1)},
      {"PITCH/-0.1", err(-41, "- PARAMETER VALUE INVALID---------- ", 1)},
      {"TAPER/OFF", err(-7, "- INVALID COMMAND SYNTAX ---------- ", 1)},
  };
  for (const Case& c : cases) {
    // A new run for each case, since a lead left by another statement would make the bare
    // THREAD/TURN valid.
    Lathe t;
    t.line(c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    EXPECT_FALSE(t.lt().LTHRED) << c.stmt;
    EXPECT_FALSE(t.lt().LTAPER) << c.stmt;
    // A refused statement stores nothing: PITCH/0.1,2 does not leave its 0.1 behind for a later
    // THREAD/TURN to use.
    EXPECT_EQ(t.lt().TLEAD, 0.0) << c.stmt;
    EXPECT_EQ(t.reports(), std::vector<std::string>{c.report}) << c.stmt;
  }
}

// ---------------------------------------------------------------- SPINDL

TEST(LatheSpindle, BlocksOfEachForm) {
  // G96, G97 and S are written only when they change: a second SPINDL/800 gives no block, and a
  // bare number keeps the mode in force, or writes S alone when no mode was chosen. SPINDL/ON
  // brings back the direction that was running before OFF, here M04. A range code goes out in a
  // block ahead of the speed, while RANGE with limits behind it, as in HIGH,0,500, writes nothing
  // and is no error.
  struct Case {
    std::vector<std::string_view> stmts;
    std::vector<std::string> nc;
  } cases[] = {
      {{"SPINDL/RPM,600,CLW"}, {"G97 S600 M03 "}},
      {{"SPINDL/600,RPM,CLW"}, {"G97 S600 M03 "}},
      {{"SPINDL/SFM,300,CCLW"}, {"G96 S300 M04 "}},
      {{"SPINDL/RPM,600", "SPINDL/800"}, {"G97 S600 ", "S800 "}},
      {{"SPINDL/SFM,300", "SPINDL/800", "SPINDL/800"}, {"G96 S300 ", "S800 "}},
      {{"SPINDL/500", "SPINDL/OFF"}, {"S500 ", "M05 "}},
      {{"SPINDL/SFM,300,CCLW", "SPINDL/OFF", "SPINDL/ON"}, {"G96 S300 M04 ", "M05 ", "M04 "}},
      {{"SPINDL/RANGE,HIGH"}, {"M42 "}},
      {{"SPINDL/RPM,600,CLW,RANGE,HIGH"}, {"M42 ", "G97 S600 M03 "}},
      {{"SPINDL/RANGE,HIGH,0,500"}, {}},
      // The clamp goes out before constant surface speed starts.
      {{"SPINDL/MAXRPM,3000"}, {"G92 S3000 "}},
      {{"SPINDL/RPM,500", "SPINDL/MAXRPM,3000", "SPINDL/SFM,400,CLW"}, {"G97 S500 ", "G92 S3000 ", "G96 S400 M03 "}},
  };
  for (const Case& c : cases) {
    // Each case starts from a control that has been told no mode, speed or direction, or its first
    // block would lack words.
    Lathe t;
    for (std::string_view s : c.stmts) t.line(s);
    EXPECT_EQ(t.nc(), c.nc) << c.stmts.back();
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmts.back();
  }
}

TEST(LatheSpindle, StateOfConstantSurfaceSpeedAndRange) {
  Lathe t;
  t.line("SPINDL/SFM,300,CCLW");
  EXPECT_TRUE(t.r.fl.LCSS);
  EXPECT_EQ(t.lt().ISPMOD, 2);
  // Counterclockwise is -1 and clockwise 1; the drilling cycles read the same field.
  EXPECT_EQ(t.r.is.ISPDIR, -1);
  EXPECT_EQ(t.r.rs.SPDSMM, 300.0);
  t.line("SPINDL/RANGE,HIGH");
  EXPECT_EQ(t.r.is.SPDRNG, 2);
  t.line("SPINDL/RANGE,LOW");
  EXPECT_EQ(t.r.is.SPDRNG, 1);
}

// While the restart is pending the words stay in their registers and no block goes out. Range and
// direction share M3, so the later direction code, 3, overwrites the range code there; the range
// itself survives in SPDRNG.
TEST(LatheSpindle, WhileARestartWaitsOnlyTheValuesAreSet) {
  Lathe t;
  t.r.fl.LRESTR = true;
  t.line("SPINDL/RPM,600,CLW,RANGE,HIGH");
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.value(RN_M3), 3.0);  // the range code in M3 replaced by the direction
  EXPECT_EQ(t.value(RN_S1), 600.0);
  EXPECT_EQ(t.r.is.SPDRNG, 2);
}

TEST(LatheSpindle, BeforeTheStartPositionOnlyTheRangeActs) {
  Lathe t;
  // Takes back the start position that the fixture otherwise has in place.
  t.r.fl.LFROM = false;
  t.line("SPINDL/RPM,600,CLW");
  t.line("FEDRAT/10,IPM");
  t.line("SPINDL/RANGE,HIGH");
  EXPECT_EQ(t.nc(), std::vector<std::string>{"M42 "});
  // Speed and feed mode still hold their start values, so the two statements were dropped and not
  // merely kept back. They raise no block and leave nothing for later.
  EXPECT_EQ(t.r.rs.SPDRPM, 1000.0);
  EXPECT_EQ(t.r.is.IFMODE, 0);
}

TEST(LatheSpindle, NoGearRangesIsAWarning) {
  Lathe t;
  // With no gear ranges there is no range code to write, so the statement costs a warning and no
  // block. It is counted in NWARN, not as an error.
  t.r.gm.MGEAR1 = 0;
  t.line("SPINDL/RANGE,HIGH");
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.r.ctl.NWARN, 1);
  EXPECT_EQ(t.reports(), std::vector<std::string>{err(38, "- CHUCK SPINDLE HAS NO RANGES ----- ", 1)});
}

TEST(LatheSpindle, UnrecognizedWordsAreErrors) {
  // A direction word that is none still leaves the speed block.
  struct Case {
    std::string_view stmt;
    std::vector<std::string> nc;
  } cases[] = {{"SPINDL/XYZ,600", {}}, {"SPINDL/RPM,600,SIDEWAYS", {"G97 S600 "}}, {"SPINDL/FAST", {}}};
  for (const Case& c : cases) {
    Lathe t;
    t.line(c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    // Only the first report is compared, since a statement may leave further lines behind it. The
    // speed of RPM,600,SIDEWAYS is still written because it was read before the bad word, while
    // XYZ,600 and FAST give no speed at all.
    EXPECT_EQ(t.reports().front(), "  UNRECOGNIZED MINOR WORD") << c.stmt;
    EXPECT_EQ(t.nc(), c.nc) << c.stmt;
  }
}

// ---------------------------------------------------------------- FEDRAT

TEST(LatheFeed, FeedsPerMinuteAndPerRevolutionStayApart) {
  // The default is held in single precision, so a plain 0.01 would differ by more than the
  // comparison allows. The raised value 0.0010000000474974513 in the table is 0.001 in single
  // precision for the same reason.
  const double pr = static_cast<double>(0.01f);  // the default feed per revolution
  // A feed raised to the machine's lowest is a warning; one not above
  // zero, or a bare number before any mode is chosen, is refused with an
  // error and changes nothing.
  struct Case {
    // The mode is 1 per minute, -1 per revolution and 0 while none is chosen. Each mode has its
    // own feed, so a statement in one leaves the other's value alone: after 0.02,IPR a bare 0.03
    // changes only feedpr. 0.5,IPM is raised to 1, but 0.000001 counts as zero and is refused.
    // While threading is on, FEDRAT changes nothing and reports nothing.
    std::vector<std::string_view> stmts;
    double feed, feedpr;
    int mode;
    int warnings = 0, errors = 0;
  } cases[] = {
      {{"FEDRAT/8,IPM"}, 8, pr, 1},
      {{"FEDRAT/IPM,8"}, 8, pr, 1},
      {{"FEDRAT/0.5,IPM"}, 1.0, pr, 1, 1, 0},
      {{"FEDRAT/0.000001,IPM"}, 5, pr, 0, 0, 1},
      {{"FEDRAT/0.0005,IPR"}, 5, 0.0010000000474974513, -1, 1, 0},
      {{"FEDRAT/5"}, 5, pr, 0, 0, 1},
      {{"FEDRAT/0.02,IPR", "FEDRAT/0.03"}, 5, 0.03, -1},
      {{"FEDRAT/0.02,IPR", "FEDRAT/0"}, 5, 0.02, -1, 0, 1},
      {{"FEDRAT/20,MMPM"}, 20, pr, 1},
      {{"THREAD/TURN,8", "FEDRAT/10,IPM"}, 5, pr, 0},
  };
  for (const Case& c : cases) {
    Lathe t;
    for (std::string_view s : c.stmts) t.line(s);
    EXPECT_DOUBLE_EQ(t.r.rs.FEED, c.feed) << c.stmts.back();
    EXPECT_DOUBLE_EQ(t.r.rs.FEEDPR, c.feedpr) << c.stmts.back();
    EXPECT_EQ(t.r.is.IFMODE, c.mode) << c.stmts.back();
    EXPECT_EQ(t.r.ctl.NWARN, c.warnings) << c.stmts.back();
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmts.back();
  }
}

TEST(LatheFeed, LimitsOfTheRegisterLinesAndOpenLimits) {
  Lathe t;
  // The limits are read at each FEDRAT, so one set between two statements holds from the next one
  // on: 200 comes down to 100, and later 1.5 goes up to 2.
  t.r.rs.FPMMAX = 100;
  t.line("FEDRAT/200,IPM");
  EXPECT_EQ(t.r.rs.FEED, 100.0);
  t.r.rs.FPMMIN = 2;
  t.line("FEDRAT/1.5,IPM");
  EXPECT_EQ(t.r.rs.FEED, 2.0);
  // No per-revolution limits given: open.
  t.line("FEDRAT/5,IPR");
  EXPECT_EQ(t.r.rs.FEEDPR, 5.0);
  // Both reports are warnings, of statements 1 and 2. The third statement leaves none, which shows
  // that the limits per minute do not touch a feed per revolution.
  EXPECT_EQ(t.reports(), (std::vector<std::string>{err(19, "- FEDRAT REQUESTED EXCEEDS MAXIMUM- ", 1),
                                                   err(20, "- FEDRAT REQUESTED BELOW MINIMUM -- ", 2)}));
}

TEST(LatheFeed, AnUnknownWordIsAnErrorAndCancelsTheRapid) {
  Lathe t;
  t.line("RAPID");
  t.line("FEDRAT/8,XYZ");
  // The rapid is cancelled even though the statement ends in an error, so the move after a
  // misspelt FEDRAT is not made at rapid.
  EXPECT_FALSE(t.r.fl.LRAPID);
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.reports(), std::vector<std::string>{" UNRECOGNIZED MINOR WORD =XYZ             "});
}

// ---------------------------------------------------------------- TLSTCK

// The stroke and the load point of the configuration's settings are inches,
// as its travel limits; the length of TLSTCK/IN is the part program's:
// with inch input and metric output, 3.25 inches less a stroke of 0.25
// inch is 76.2 mm.
TEST(LatheTailStock, LengthAndStrokeInTheirUnits) {
  CfgRun t({}, ProgId::Salquin);
  t.cfg("M.CFG", config("SEQNO/OFF\nSET/TLSTCK,STROKE,0.25\nSET/LOADPT,5,0,5\n",
                        "REGDEF/N1,N,410,410,F,1,9999\nREGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n"
                        "REGDEF/X1,X,414,513,T,-999,999\nREGDEF/Z1,Z,414,513,T,-999,999\n"
                        "REGDEF/M0,M,220,220,F,0,999\n"));
  t.machin("MACHIN/M,UNITS,INCHES,OUT,MM\nTLSTCK/IN,3.25\nFINI\n");
  ASSERT_EQ(t.read(), -1);
  // 0.25 inch x 25.4 = 6.35 mm, and the load point's 5 inches become 127 mm. The conversion is
  // done once the input is read, before any statement is carried out.
  EXPECT_DOUBLE_EQ(turning::lathe(t.r).tailStroke, 6.35);
  EXPECT_EQ(t.r.geo.LOADPT, (std::array<double, 4>{127.0, 0.0, 127.0, 0.0}));
  int nw = 0, nlines = 0;
  // The record is fetched and its word count set by hand, because the handler is called directly
  // here and not through the dispatcher.
  APTRX(t.r, t.r.f.apt, nw, nlines);
  t.r.st.NPARAM = nw;
  t.openNc();
  turning::PPTLST(t.r);
  // 3.25 x 25.4 = 82.55, less 6.35 is 76.2. Taking the stroke off before converting it would give
  // 82.3.
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"#56154 =  76.2000", "M841 ", "M741 "}));
}

TEST(LatheTailStock, InAndOut) {
  // The number has a field of eight characters behind the equals sign. 1000 with four decimals
  // needs nine, so it is written with three; 99999999 fills the field with no room for a point.
  // The length line comes ahead of M841 and M741. INSIDE and OUTER pass because only the start of
  // the word is compared. IN without a length is an error and writes neither the line nor the
  // codes.
  struct Case {
    std::string_view stmt;
    std::vector<std::string> nc;
    int errors;
  } cases[] = {
      {"TLSTCK/IN,3.25", {"#56154 =   3.2500", "M841 ", "M741 "}, 0},
      {"TLSTCK/IN,-1.5", {"#56154 =  -1.5000", "M841 ", "M741 "}, 0},
      {"TLSTCK/INSIDE,2", {"#56154 =   2.0000", "M841 ", "M741 "}, 0},
      {"TLSTCK/OUT", {"M32 "}, 0},
      {"TLSTCK/OUTER", {"M32 "}, 0},
      // A length too wide for four decimals gives them up, the last first.
      {"TLSTCK/IN,1000", {"#56154 = 1000.000", "M841 ", "M741 "}, 0},
      {"TLSTCK/IN,12345.678", {"#56154 = 12345.68", "M841 ", "M741 "}, 0},
      {"TLSTCK/IN,-250.25", {"#56154 = -250.250", "M841 ", "M741 "}, 0},
      {"TLSTCK/IN,99999999", {"#56154 = 99999999", "M841 ", "M741 "}, 0},
      {"TLSTCK/IN,-1234567", {"#56154 = -1234567", "M841 ", "M741 "}, 0},
      {"TLSTCK/UP", {}, 1},
      {"TLSTCK/IN", {}, 1},
  };
  for (const Case& c : cases) {
    Lathe t;
    t.line(c.stmt);
    EXPECT_EQ(t.nc(), c.nc) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
  }
}

// A length whose whole part does not fit the control variable's field is
// refused: error 41 and a line that names it, and neither the line nor the
// codes that bring the tail stock in are written.
TEST(LatheTailStock, ALengthNoFieldHoldsIsRefused) {
  // Both values need nine characters without any decimals, one more than the field has. The minus
  // sign takes a place, so the negative limit is a digit shorter than the positive one.
  struct Case {
    std::string_view stmt;
    std::string line;
  } cases[] = {
      {"TLSTCK/IN,100000000",
       " ### TAIL-STOCK LENGTH   100000000.0000 DOES NOT FIT THE CONTROL VARIABLE #56154: THE TAIL STOCK IS NOT BROUGHT IN"},
      {"TLSTCK/IN,-10000000",
       " ### TAIL-STOCK LENGTH   -10000000.0000 DOES NOT FIT THE CONTROL VARIABLE #56154: THE TAIL STOCK IS NOT BROUGHT IN"},
  };
  for (const Case& c : cases) {
    Lathe t;
    t.line(c.stmt);
    EXPECT_EQ(t.nc(), std::vector<std::string>{}) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    const std::vector<std::string> lst = t.listing();
    // The line is searched for and not compared with the whole listing, since the report of error
    // 41 stands there too.
    EXPECT_NE(std::find(lst.begin(), lst.end(), c.line), lst.end()) << c.stmt;
  }
}

TEST(LatheTailStock, TheStrokeComesOffTheLength) {
  Lathe t;
  // The stroke stays in force for later TLSTCK/IN statements; a run without this SET writes 3.2500
  // for the same length.
  t.line("SET/TLSTCK,STROKE,0.25");
  t.line("TLSTCK/IN,3.25");
  EXPECT_EQ(t.nc().front(), "#56154 =   3.0000");
}

// ---------------------------------------------------------------- GOHOME

TEST(LatheGohome, MacrosOfEachForm) {
  // The form of the statement picks the macro: both axes, X alone or Z alone. The number behind
  // UAXIS goes into the U register ahead of the walk, and without one U is 0, which is still
  // written as U0. and not left out.
  struct Case {
    std::string_view stmt;
    std::string nc;
  } cases[] = {
      {"GOHOME", "G28 U0. W0. "},
      {"GOHOME/UAXIS,2.5", "G28 U2.5 "},
      {"GOHOME/UAXIS", "G28 U0. "},
      {"GOHOME/WAXIS", "G28 W0. "},
  };
  for (const Case& c : cases) {
    Lathe t;
    t.macro(MAC_GOHOME, {"G8(28) U1() W1()"});
    t.macro(MAC_GOHOMX, {"G8(28) U1()"});
    t.macro(MAC_GOHOMZ, {"G8(28) W1()"});
    t.line(c.stmt);
    EXPECT_EQ(t.nc(), std::vector<std::string>{c.nc}) << c.stmt;
  }
}

TEST(LatheGohome, AnotherAxisIsAnErrorOnTheListingAndTheConsole) {
  Lathe t;
  // The lathe's home moves are named by their incremental axes, so XAXIS is refused although the
  // machine has an X axis. The console shows the listing's line behind one blank.
  t.line("GOHOME/XAXIS");
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.reports(), std::vector<std::string>{"%%% ERROR INVALID PARAMETER ===> XAXIS           "});
  EXPECT_EQ(t.console(), std::vector<std::string>{" %%% ERROR INVALID PARAMETER ===> XAXIS           "});
}

// ---------------------------------------------------------------- SET

TEST(LatheSet, KeywordsOfTheTurningCentre) {
  // Several of these keywords are refused because this machine does not take them, such as ZANAL,
  // FORMAT and CUTCOM; they count as errors and are not passed over. A shortened or incomplete
  // form, as DIA or SPINDL,X, is refused too.
  struct Case {
    std::string_view stmt;
    int errors;
  } cases[] = {{"SET/XCOORD,RADIUS", 0}, {"SET/XCOORD,DIAMTR", 0},  {"SET/XCOORD,DIA", 1},
               {"SET/SPINDL,AXIS,XAXIS", 0}, {"SET/SPINDL,X", 1}, {"SET/RANGE,SAME", 0},
               {"SET/RANGE,MAYBE", 1},   {"SET/TLSTCK,STROKE,1", 0}, {"SET/ZANAL,ON", 1},
               {"SET/TOOLPT,1,2,3", 0},  {"SET/TOOL,5", 0},          {"SET/FORMAT,LZERO,ON", 1},
               {"SET/CYCLE,MODAL,ON", 1}, {"SET/PPRINT,TXTKEY,A", 1}, {"SET/CUTCOM,REGSTR,ZERO,ON", 1}};
  for (const Case& c : cases) {
    Lathe t;
    t.line(c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
  }
  // One run carries through all the checks below, so their order matters: each SET starts from the
  // state that the one before it left.
  Lathe t;
  t.line("SET/XCOORD,DIA");
  EXPECT_TRUE(t.r.fl.LDIAM);
  t.line("SET/XCOORD,RADIUS");
  EXPECT_FALSE(t.r.fl.LDIAM);
  t.line("SET/SPINDL,AXIS,XAXIS");
  EXPECT_EQ(t.lt().SPAXIS, 'X');
  t.line("SET/RANGE,HIGH");
  EXPECT_EQ(t.lt().RNGREQ, 2);
  EXPECT_EQ(t.r.is.SPDRNG, 2);
  t.line("SET/RANGE,SAME");
  // SAME withdraws the request: at 0 a turret change leaves the range as it is, while 2 would put
  // the high range in force again. The current range goes back to 1 at once.
  EXPECT_EQ(t.lt().RNGREQ, 0);
  EXPECT_EQ(t.r.is.SPDRNG, 1);
  t.line("SET/TOOL,5");
  // The number 5 is accepted without an error but does not reach TLSET; the limit needs its
  // keyword, as in the next statement.
  EXPECT_EQ(t.r.rs.TLSET, 1.0);
  t.line("SET/TOOL,MAX,900");
  EXPECT_EQ(t.r.rs.TLMAX, 900.0);
  t.line("SET/LOADPT,1,2,3,4");
  // The fourth value is not taken, and its place stays 0.
  EXPECT_EQ(t.r.geo.LOADPT, (std::array<double, 4>{1, 2, 3, 0}));
}

// ---------------------------------------------------------------- MODE, OPSKIP

TEST(LatheMode, FormatsOfTheLathesRegisters) {
  // The register formats follow the output unit and are replaced each time MODE changes it. F2 is
  // checked in both directions, which shows that going back to inches does not leave the metric
  // format in place.
  Lathe t;
  t.line("MODE/MM");
  EXPECT_EQ(t.r.reg.r[t.r.reg.idx(RN_X1)].REGFMT, 313);
  EXPECT_EQ(t.r.reg.r[t.r.reg.idx(RN_F1)].REGFMT, 510);
  EXPECT_EQ(t.r.reg.r[t.r.reg.idx(RN_F2)].REGFMT, 114);
  EXPECT_EQ(t.r.is.MCHTOL, 3);
  t.line("MODE/INCHES");
  EXPECT_EQ(t.r.reg.r[t.r.reg.idx(RN_F2)].REGFMT, 116);
  // MODE wants the unit written out: INCHES is taken, the short IN is an error.
  t.line("MODE/IN");
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(LatheOpskip, OffArmsTheRestart) {
  Lathe t;
  t.line("OPSKIP/ON");
  EXPECT_TRUE(t.r.fl.LOPSKP);
  t.line("OPSKIP/OFF");
  EXPECT_FALSE(t.r.fl.LOPSKP);
  // Blocks written while the skip was on may be passed over at the machine, so the next move has
  // to state its words afresh.
  EXPECT_TRUE(t.r.fl.LRESTR);
  // OPSKIP without ON or OFF costs a warning and no error.
  t.line("OPSKIP");
  EXPECT_EQ(t.r.ctl.NWARN, 1);
}

// ---------------------------------------------------------------- CYCLE statements

TEST(LatheCycle, StatementsOfTheDrillingCycles) {
  // Derived values: a countersink without DEPTH goes half its diameter deep, 0.5 / 2 = 0.25, and a
  // given DEPTH wins. A dwell of 2 revolutions at 600 rpm lasts 2 x 60 / 600 = 0.2. A tap's feed
  // is speed times lead, 500 / 20 = 25 or 500 x 0.05 = 25, so SPINDL must come before it; the code
  // is 84 clockwise and 74 counterclockwise. Without a feed of its own a cycle takes the feed per
  // minute in force, here 5.
  struct Case {
    std::vector<std::string_view> stmts;
    double code, depth, clear, feed, dwell;
    bool armed;
    int errors;
  } cases[] = {
      {{"CYCLE/DRILL,DEPTH,1.0,CLEAR,0.06,IPM,10"}, 81, 1, 0.06, 10, 0, true, 0},
      {{"CYCLE/DRILL,1.0,0.06"}, 81, 1, 0.06, 5, 0, true, 0},
      {{"CYCLE/DRILL,1.0,0.06,12,IPM"}, 81, 1, 0.06, 12, 0, true, 0},
      {{"CYCLE/CSINK,DIAMTR,0.5,CLEAR,0.1"}, 82, 0.25, 0.1, 5, 0, true, 0},
      {{"CYCLE/CSINK,DIAMTR,0.5,CLEAR,0.1,DEPTH,0.1"}, 82, 0.1, 0.1, 5, 0, true, 0},
      {{"CYCLE/CSINK,CLEAR,0.1"}, 0, 0, 0.1, 5, 0, false, 1},
      {{"CYCLE/BORE,DEPTH,1,CLEAR,0.1"}, 76, 1, 0.1, 5, 0, true, 0},
      {{"CYCLE/DEEP,STEP,0.2,DEPTH,1,CLEAR,0.1"}, 83, 1, 0.1, 5, 0, true, 0},
      {{"CYCLE/DEEP,DEPTH,1,CLEAR,0.1"}, 83, 1, 0.1, 5, 0, false, 1},  // no peck step
      {{"SPINDL/RPM,600,CLW", "CYCLE/CBORE,DEPTH,1,CLEAR,0.1,DWELL,REV,2"}, 82, 1, 0.1, 5, 0.2, true, 0},
      {{"SPINDL/RPM,500,CLW", "CYCLE/TAP,DEPTH,1,CLEAR,0.1,TPI,20"}, 84, 1, 0.1, 25, 0, true, 0},
      {{"SPINDL/RPM,500,CCLW", "CYCLE/TAP,DEPTH,1,CLEAR,0.1,LEAD,0.05"}, 74, 1, 0.1, 25, 0, true, 0},
      {{"SPINDL/RPM,500,CLW", "CYCLE/TAP,DEPTH,1,CLEAR,0.1,IPR,0.05"}, 84, 1, 0.1, 25, 0, true, 0},
      {{"CYCLE/TAP,DEPTH,1,CLEAR,0.1,TPI,20"}, 0, 0, 0, 0, 0, false, 1},  // spindle off
      {{"CYCLE/REAM,DEPTH,1"}, 0, 0, 0, 0, 0, false, 1},
      {{"CYCLE/DRILL,DEPTH,1,RTRCTO,1"}, 81, 1, 0, 5, 0, false, 1},
      {{"CYCLE/DRILL,DEPTH,1,CLEAR,0.1", "CYCLE/OFF", "CYCLE/EXPAND,ON"}, 81, 1, 0.1, 5, 0, true, 0},
  };
  for (const Case& c : cases) {
    Lathe t;
    // Only the fourth line has text; it is the one that CYCLE/OFF walks to write its cancel block.
    t.macro(MAC_CYCLE, {"", "", "", "G9()"});
    for (std::string_view s : c.stmts) t.line(s);
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmts.back();
    EXPECT_EQ(t.r.cyc.LCYCMV, c.armed) << c.stmts.back();
    // A refused statement may have stored some of its values before the error was found, so for
    // these rows only the error count and the armed state are compared.
    if (c.errors) continue;
    EXPECT_EQ(t.r.cyc.CYCCOD, c.code) << c.stmts.back();
    EXPECT_DOUBLE_EQ(t.r.cyc.ZDPTH, c.depth) << c.stmts.back();
    EXPECT_DOUBLE_EQ(t.r.cyc.ZCLR, c.clear) << c.stmts.back();
    EXPECT_DOUBLE_EQ(t.r.cyc.CYFEED, c.feed) << c.stmts.back();
    EXPECT_DOUBLE_EQ(t.r.cyc.CYDWEL, c.dwell) << c.stmts.back();
  }
}

// EXPAND,ON arms the last cycle again, even after CYCLE/OFF, but only if there has been one. The
// order of the statements below therefore decides what each check can show.
TEST(LatheCycle, ExpandSwitchAndCancel) {
  Lathe t;
  t.macro(MAC_CYCLE, {"", "", "", "G9()"});
  // Before any cycle there is none to arm: only the switch.
  t.line("CYCLE/EXPAND,ON");
  EXPECT_TRUE(t.r.fl.LCYEXP);
  EXPECT_FALSE(t.r.cyc.LCYCMV);
  t.line("CYCLE/DRILL,DEPTH,1,CLEAR,0.1,IPM,5");
  t.line("CYCLE/EXPAND,ON");
  EXPECT_TRUE(t.r.cyc.LCYCMV);
  t.line("CYCLE/EXPAND,NO");
  EXPECT_FALSE(t.r.fl.LCYEXP);
  t.line("CYCLE/EXPAND,ON");
  // The cancel block is written also while cycles are expanded.
  t.line("CYCLE/OFF");
  EXPECT_FALSE(t.r.cyc.LCYCMV);
  // The only block of the whole run: a cycle statement just stores its values and waits for a
  // point, and no GOTO follows here.
  EXPECT_EQ(t.nc(), std::vector<std::string>{"G80 "});
  // No trace lines of the handler in the lathe's listing.
  for (const std::string& l : t.listing()) EXPECT_EQ(l.find("PPCYCL"), std::string::npos) << l;
}

}  // namespace
}  // namespace zem::test
