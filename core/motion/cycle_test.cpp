// The CYCLE statement and the first point of a cycle: the values a
// statement takes, the cycle block through the CYCLE macro, the helical
// MILL and THREAD holes, the cancel block, and the statements that are
// refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "core/kernel/errmsg.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/motion/cycle.h"
#include "tests/support/motion_run.h"

namespace zem {
namespace {

using test::has;
using test::message;
using test::MotionRun;
using Lines = std::vector<std::string>;

// The statement alone, dispatched like the main loop does it.
struct Stmt : MotionRun {
  explicit Stmt(const std::string& program, const std::string& macros = test::kCycleMacro)
      : MotionRun(program, macros) {
    at(0, 0, 0);
  }
};

// ---------------------------------------------------------------- canned cycles at their first point

// The example of the help screen: the cycle block of macro line 1, Z not
// written, depth and R plane relative to the point.
TEST(Cycle, DrillAtItsFirstPoint) {
  Stmt t("CYCLE/DRILL,DEPTH,1.0,CLEAR,.06,IPM,10\n");
  t.all();
  EXPECT_TRUE(t.r.cyc.LCYCMV);
  t.cyclePoint(5.0, 7.5, 0.0);
  EXPECT_EQ(t.nc(), Lines{"G81 X5. Y7.5 Z-1. R.06 F10"});
  EXPECT_TRUE(t.r.cyc.LCYCON);
  EXPECT_FALSE(t.r.fl.LCYEXP);
  EXPECT_EQ(t.r.reg.value(RN_G1), 81.0);
  const auto l = t.listing();
  EXPECT_TRUE(has(l, "  ENTER PPCYCL"));
  EXPECT_TRUE(has(l, "  EXIT PPCYCL"));
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
}

// The head-head machine: the depth without its sign, and the entry and exit
// lines (with the case) only at an odd debug level.
TEST(Cycle, HeadHeadDepthAndTrace) {
  for (int level : {0, 1}) {
    Stmt t("CYCLE/DRILL,DEPTH,-1.0,CLEAR,.06,IPM,10\n");
    t.r.prog = &programOf(ProgId::Drunmere);
    t.r.is.DBGLVL = level;
    t.all();
    EXPECT_EQ(t.r.cyc.ZDPTH, 1.0);
    const auto l = t.listing();
    EXPECT_EQ(has(l, "  ENTER PPCYCL"), level == 1) << level;
    EXPECT_EQ(has(l, "  ICASE =    1"), level == 1) << level;
    EXPECT_EQ(has(l, "  EXIT PPCYCL"), level == 1) << level;
  }
  // Halvetor keeps the sign.
  Stmt t("CYCLE/DRILL,DEPTH,-1.0,CLEAR,.06,IPM,10\n");
  t.all();
  EXPECT_EQ(t.r.cyc.ZDPTH, -1.0);
}

struct PointCase {
  const char* name;
  const char* statement;
  std::array<double, 3> point;
  std::string block;
  std::function<void(Run&)> setup = nullptr;
};

// clang-format off
const PointCase kPoints[] = {
  // Depth and clearance from the point's Z with SET/CYCLE,DEPTH,ABS; a
  // negative depth goes down all the same.
  {"AbsoluteDepth", "CYCLE/DRILL,DEPTH,1,CLEAR,.1\n", {1, 2, 2}, "G81 X1. Y2. Z1. R2.1 F5",
   [](Run& r) { r.fl.LCYDIN = false; }},
  {"NegativeDepth", "CYCLE/DRILL,DEPTH,-1,CLEAR,.1\n", {1, 2, 2}, "G81 X1. Y2. Z-1. R.1 F5"},
  // A dwell marks P1 even though the macro line does not name it.
  {"Dwell", "CYCLE/DRILL,DEPTH,1,CLEAR,.1,DWELL,1.5\n", {1, 2, 0}, "G81 X1. Y2. Z-1. R.1 P1.5 F5"},
  {"DwellRevolutions", "CYCLE/CBORE,DEPTH,1,CLEAR,.1,DWELL,REV,5\n", {1, 2, 0}, "G82 X1. Y2. Z-1. R.1 P0.3 F5"},
  // Peck drilling: macro line 2 with the return level and the step.
  {"Deep", "CYCLE/DRILL,DEEP,STEP,.1,DEPTH,1,CLEAR,.1\n", {1, 2, 0}, "G83 G99 X1. Y2. Z-1. R.1 Q0.1 F5"},
  {"BreakChipReturnToInitialLevel", "CYCLE/BRKCHP,STEP,.2,DEPTH,1,CLEAR,.1,RTRCTO,1\n", {1, 2, 0},
   "G73 G98 X1. Y2. Z-1. R.1 Q0.2 F5"},
  {"DeepReturnAuto", "CYCLE/DEEP,DEEP,DECR,.2,FEDTO,1,RAPTO,.1,RETURN,AUTO\n", {1, 2, 0},
   "G83 G98 X1. Y2. Z-1. R.1 Q0.2 F5"},
  // Tapping: macro line 3; the feed is the pitch times the spindle speed.
  {"TapFeedFromPitch", "CYCLE/TAP,DEPTH,.5,CLEAR,.1,UPR,.05\n", {1, 2, 0}, "G84 X1. Y2. Z-0.5 R.1 L0.05 F25",
   [](Run& r) { r.rs.SPDRPM = 500; }},
  {"TapCounterClockwise", "CYCLE/TAP,DEPTH,.5,CLEAR,.1,LEAD,.05\n", {1, 2, 0}, "G74 X1. Y2. Z-0.5 R.1 L0. F25",
   [](Run& r) { r.rs.SPDRPM = 500; r.is.ISPDIR = -1; }},
  {"TapThreadsPerInch", "CYCLE/TAP,DEPTH,.5,CLEAR,.1,TPI,20,PITCH,.05\n", {1, 2, 0}, "G84 X1. Y2. Z-0.5 R.1 L0.05 F30",
   [](Run& r) { r.rs.SPDRPM = 600; }},
  // Countersink: the depth from the diameter and the tool angle.
  {"CountersinkHalfDiameter", "CYCLE/CSINK,DIAMTR,.5,CLEAR,.1\n", {1, 2, 0}, "G82 X1. Y2. Z-0.25 R.1 F5"},
  {"BoreFeedPerRevolution", "CYCLE/BORE,DEPTH,1,CLEAR,.1,IPR,.004\n", {1, 2, 0}, "G85 X1. Y2. Z-1. R.1 F4"},
  {"Bore7", "CYCLE/BORE7,DEPTH,1,CLEAR,.1\n", {1, 2, 0}, "G87 X1. Y2. Z-1. R.1 F5"},
  {"Ream", "CYCLE/REAM,DEPTH,1,CLEAR,.1\n", {1, 2, 0}, "G85 X1. Y2. Z-1. R.1 F5"},
  // Short forms: depth and clearance, and with a feed.
  {"ShortForm", "CYCLE/DRILL,1.0,0.06\n", {1, 2, 0}, "G81 X1. Y2. Z-1. R.06 F5"},
  {"ShortFormWithFeed", "CYCLE/DRILL,1.0,0.06,12,0\n", {1, 2, 0}, "G81 X1. Y2. Z-1. R.06 F12"},
};
// clang-format on

class CyclePoints : public testing::TestWithParam<PointCase> {};

TEST_P(CyclePoints, Block) {
  const PointCase& c = GetParam();
  Stmt t(c.statement);
  if (c.setup) c.setup(t.r);
  t.all();
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
  ASSERT_TRUE(t.r.cyc.LCYCMV);
  t.cyclePoint(c.point[0], c.point[1], c.point[2]);
  EXPECT_EQ(t.nc(), Lines{c.block});
}

INSTANTIATE_TEST_SUITE_P(Statements, CyclePoints, testing::ValuesIn(kPoints),
                         [](const testing::TestParamInfo<PointCase>& i) { return std::string(i.param.name); });

TEST(Cycle, CountersinkDepthFromTheToolAngle) {
  Stmt t("CYCLE/CSINK,DIAMTR,.5,TLANGL,90\n");
  t.all();
  // 0.25 / tan(0.7853982): the angle constant is not exactly 180 / pi.
  EXPECT_NEAR(t.r.cyc.ZDPTH, 0.24999998, 5e-9);
  EXPECT_LT(t.r.cyc.ZDPTH, 0.25);
  EXPECT_TRUE(t.r.cyc.LCYCMV);
}

// A positive depth wins over the diameter.
TEST(Cycle, CountersinkWithDepth) {
  Stmt t("CYCLE/CSINK,CSINK,DEPTH,.3,DIAMTR,.5\n");
  t.all();
  EXPECT_EQ(t.r.cyc.ZDPTH, 0.3);
  EXPECT_EQ(t.r.cyc.CYCCOD, 82.0);
}

// Values carry over; feed and dwell belong to each statement; every new
// statement starts from the R-plane return.
TEST(Cycle, ValuesCarryOver) {
  Stmt t("CYCLE/DEEP,STEP,.1,DEPTH,1,CLEAR,.2,RTRCTO,1,DWELL,2\nCYCLE/DRILL,IPM,20\n");
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.r.ctl.NERR, 1);  // DEEP has no DWELL
  t.all();
  const Cycle& c = t.r.cyc;
  EXPECT_EQ(c.CYCCOD, 81.0);
  EXPECT_EQ(c.ZDPTH, 1.0);
  EXPECT_EQ(c.ZCLR, 0.2);
  EXPECT_EQ(c.CYSTEP, 0.1);
  EXPECT_EQ(c.CYFEED, 20.0);
  EXPECT_EQ(c.CYDWEL, 0.0);
  EXPECT_EQ(c.CYRETN, 99.0);
}

// ---------------------------------------------------------------- cancel and resume

TEST(Cycle, CancelledAndResumed) {
  Stmt t("CYCLE/DRILL,DEPTH,1,CLEAR,.1\nCYCLE/OFF\nCYCLE/ON\n");
  ASSERT_TRUE(t.next());
  t.cyclePoint(1, 2, 0);
  ASSERT_TRUE(t.next());  // OFF: the cancel block of line 4
  EXPECT_FALSE(t.r.cyc.LCYCON);
  EXPECT_FALSE(t.r.cyc.LCYCMV);
  // The next move states its motion code: the cancel counts as the last
  // one written.
  EXPECT_EQ(t.r.reg.value(RN_G1), 80.0);
  EXPECT_EQ(t.r.reg.last(RN_G1), 80.0);
  // The tool stands where the control returned it: the R plane (G99).
  EXPECT_EQ(t.r.reg.value(RN_Z1), 0.1);
  EXPECT_EQ(t.r.reg.last(RN_Z1), 0.1);
  ASSERT_TRUE(t.next());  // ON: armed again with the same values and type
  EXPECT_TRUE(t.r.cyc.LCYCMV);
  EXPECT_EQ(t.r.cyc.CYCTYP.trim(), "DRILL");
  t.cyclePoint(3, 2, 0);
  EXPECT_EQ(t.nc(), (Lines{"G81 X1. Y2. Z-1. R.1 F5", "G80", "G81 X3. Y2. Z-1. R.1 F5"}));
}

// The cancel block is written even when no cycle is active; not after a
// helical cycle, and not while cycles are expanded.
TEST(Cycle, CancelBlockOnlyForCannedCycles) {
  {
    Stmt t("CYCLE/OFF\n");
    t.all();
    EXPECT_EQ(t.nc(), Lines{"G80"});
  }
  {
    Stmt t("CYCLE/EXPAND\nCYCLE/OFF\n");
    t.all();
    EXPECT_TRUE(t.r.fl.LCYEXP);
    EXPECT_EQ(t.nc(), Lines{});
  }
  {
    Stmt t("CYCLE/EXPAND\nCYCLE/EXPAND,OFF\nCYCLE/OFF\n");
    t.all();
    EXPECT_FALSE(t.r.fl.LCYEXP);
    EXPECT_FALSE(t.r.cyc.LCYCMV);
    EXPECT_EQ(t.nc(), Lines{"G80"});
  }
  {
    Stmt t("CYCLE/MILL,DIAMTR,1,DEPTH,.5,PITCH,.1\nCYCLE/OFF\n");
    t.all();
    EXPECT_EQ(t.nc(), Lines{});
  }
}

// Under SET/CYCMAC,ON the cancel is a call of the macro file NOMORE.
TEST(Cycle, CancelThroughTheNomoreMacro) {
  Stmt t("CYCLE/OFF\n");
  t.r.fl.LCYMAC = true;
  ++t.r.st.ISN;
  int nw = 0, nlines = 0;
  APTRX(t.r, t.r.f.apt, nw, nlines);
  t.r.st.NPARAM = nw;
  t.r.reg.preset(RN_Z2, -1.0);
  PPCYCL(t.r, 1);
  EXPECT_TRUE(t.r.fl.LMCALL);
  // The next move states G and Z: where the macro file's holes left the
  // tool is not known.
  EXPECT_EQ(t.r.reg.last(RN_G1), 80.0);
  EXPECT_TRUE(t.r.reg.stale(RN_Z1));
  EXPECT_EQ(t.r.st.NPARAM, 2);
  EXPECT_EQ(t.r.st.WORD[1].trim(), "CALL");
  EXPECT_EQ(t.r.st.WORD[2].trim(), "NOMORE");
  EXPECT_FALSE(t.r.st.LNUM[2]);
  EXPECT_EQ(t.nc(), Lines{});
}

// ---------------------------------------------------------------- helical cycles

// One pass: rapid above the hole, out to the radius, six descending circles
// to the depth, one flat circle, back to the centre at half the rapid
// rate, out of the hole at the rapid rate.
TEST(Cycle, HelicalHoleMilling) {
  Stmt t("CYCLE/MILL,DIAMTR,1,DEPTH,.5,PITCH,.1,IPM,10,CLEAR,.1\n");
  t.r.rs.CUTDIA = 0.5;
  t.r.rs.RAPRAT = 100;
  t.all();
  ASSERT_TRUE(t.r.cyc.LCYCMV);
  t.cyclePoint(2, 3, 0);
  // The helix starts at the clearance height the tool was taken to: 0.6
  // down in six turns of the pitch asked for.
  EXPECT_EQ(t.nc(), (Lines{"G0 X2. Y3. Z0.1", "G01 X2.25 F10", "G03 Z0. I-0.25 J0.", "Z-0.1 I-0.25 J0.",
                           "Z-0.2 I-0.25 J0.", "Z-0.3 I-0.25 J0.", "Z-0.4 I-0.25 J0.", "Z-0.5 I-0.25 J0.",
                           "I-0.25 J0.", "G01 X2. F50", "Z0.1 F100"}));
  EXPECT_TRUE(t.r.fl.LCYEXP);
  EXPECT_TRUE(t.r.cyc.LCYCON);
  EXPECT_EQ(t.r.reg.value(RN_G1), 999.0);
}

// Direction value 2: clockwise arcs. Every arc is a whole turn, which a
// radius cannot tell: centre words even under SET/CIRCLE,...,RADIUS.
TEST(Cycle, HelicalHoleMillingClockwiseByRadius) {
  Stmt t("CYCLE/MILL,2,DIAMTR,1,DEPTH,.1,PITCH,.1,IPM,10,CLEAR,.1\n");
  t.r.rs.CUTDIA = 0.5;
  t.r.rs.RAPRAT = 100;
  t.r.fl.LCRAD = true;
  t.all();
  t.cyclePoint(2, 3, 0);
  // 0.2 from the clearance height down: a whole number of pitches, so one
  // turn more at a smaller pitch (never a steeper one).
  EXPECT_EQ(t.nc(), (Lines{"G0 X2. Y3. Z0.1", "G01 X2.25 F10", "G02 Z0.0333 I-0.25 J0.", "Z-0.0333 I-0.25 J0.",
                           "Z-0.1 I-0.25 J0.", "I-0.25 J0.", "G01 X2. F50", "Z0.1 F100"}));
}

// More passes than the radius holds: warning 27, the passes that fit.
TEST(Cycle, HelicalPassesReduced) {
  Stmt t("CYCLE/MILL,DIAMTR,1,DEPTH,.1,PITCH,.1,IPM,10,CLEAR,.1,NPASS,3,STEP,.1\n");
  t.r.rs.CUTDIA = 0.5;
  t.r.rs.RAPRAT = 100;
  t.all();
  t.cyclePoint(2, 3, 0);
  const Lines nc = t.nc();
  EXPECT_EQ(nc[1], "G01 X2.05 F10");
  EXPECT_TRUE(has(nc, "X2.15 F10"));
  EXPECT_TRUE(has(nc, "X2.25 F10"));
  EXPECT_EQ(nc.size(), 1u + 3u * 7u);  // each pass: out, three turns, the bottom, back, up
  const auto l = t.listing();
  EXPECT_TRUE(has(l, message(27, "- START POINT OFF CIRCLE RADIUS --- ", 2)));
  EXPECT_TRUE(has(l, " HELSTP =       0.1000"));
}

// Thread milling: down at rapid to one pitch above the bottom... of nine
// turns, nine circles to the bottom, out; the GOTO's block takes Z back to
// where the statement found it.
TEST(Cycle, HelicalThreadMilling) {
  Stmt t("CYCLE/THREAD,DIAMTR,1,DEPTH,1,PITCH,.1,IPM,10\n");
  t.r.rs.CUTDIA = 0.5;
  t.r.rs.RAPRAT = 100;
  t.r.cyc.ZCLR = 0.1;
  t.all();
  ASSERT_TRUE(t.r.cyc.LCYCMV);
  t.cyclePoint(2, 3, 0);
  EXPECT_EQ(t.nc(), (Lines{"G0 X2. Y3. Z0.1", "Z-0.1", "G01 X2.25 F10", "G03 Z-0.2 I-0.25 J0.", "Z-0.3 I-0.25 J0.",
                           "Z-0.4 I-0.25 J0.", "Z-0.5 I-0.25 J0.", "Z-0.6 I-0.25 J0.", "Z-0.7 I-0.25 J0.",
                           "Z-0.8 I-0.25 J0.", "Z-0.9 I-0.25 J0.", "Z-1. I-0.25 J0.", "G01 X2. F50", "Z0.1 F100",
                           "Z0."}));
  EXPECT_EQ(t.r.reg.value(RN_G1), 998.0);
}

// ---------------------------------------------------------------- refused statements

struct Refused {
  const char* name;
  const char* statement;
  Msg msg;  // reported as an error
  std::string word;
  std::function<void(Run&)> setup = nullptr;
};

// clang-format off
const Refused kRefused[] = {
  {"NumberForAKeyword", "CYCLE/DRILL,DEPTH,1,.5\n", Msg::ParameterWordExpected, ""},
  {"NumberForAKeywordOfMill", "CYCLE/MILL,DIAMTR,1,DEPTH,1,.5\n", Msg::NumberExpected, ""},
  {"KeywordAtTheEnd", "CYCLE/DRILL,CLEAR,.1,DEPTH\n", Msg::NumberExpected, ""},
  {"WordForAValue", "CYCLE/DRILL,DEPTH,CLEAR,.1\n", Msg::NumberExpected, ""},
  {"ReturnWord", "CYCLE/DRILL,DEPTH,1,RTRCTO,UP\n", Msg::NumberExpected, ""},
  {"DwellRevAtTheEnd", "CYCLE/DRILL,DEPTH,1,DWELL,REV\n", Msg::NumberExpected, ""},
  {"UnknownType", "CYCLE/SPOT,DEPTH,1\n", Msg::InvalidParameter, "SPOT"},
  {"OffsetNotAccepted", "CYCLE/FBORE,CLEAR,.1,DEPTH,1,OFFSET,.01\n", Msg::InvalidParameter, "OFFSET"},
  {"RaptoNotForMill", "CYCLE/MILL,DIAMTR,1,RAPTO,.1\n", Msg::InvalidParameter, "RAPTO"},
  {"StepsNotForMill", "CYCLE/MILL,DIAMTR,1,PITCH,.1,STEPS,.1\n", Msg::InvalidParameter, "STEPS"},
  {"TapWithSpindleOff", "CYCLE/TAP,DEPTH,.5\n", Msg::SpindleOffForTapping, "", [](Run& r) { r.is.ISPDIR = 0; }},
  {"CountersinkWithoutSize", "CYCLE/CSINK,CLEAR,.1\n", Msg::NoCsinkDepth, ""},
  // Values no cycle can be machined with.
  {"DeepWithoutStep", "CYCLE/DEEP,DEPTH,1,CLEAR,.1\n", Msg::InvalidValue, ""},
  {"MillWithoutPitch", "CYCLE/MILL,DIAMTR,1,DEPTH,1\n", Msg::InvalidValue, ""},
  {"MillWithoutRadialStep", "CYCLE/MILL,DIAMTR,1,DEPTH,1,PITCH,.1,STEP,0\n", Msg::InvalidValue, ""},
  {"ThreadShallowerThanTwoPitches", "CYCLE/THREAD,DIAMTR,1,DEPTH,.15,PITCH,.1\n", Msg::InvalidValue, ""},
  {"ZeroThreadsPerInch", "CYCLE/TAP,DEPTH,.5,TPI,0\n", Msg::InvalidValue, ""},
  {"DwellRevolutionsWithoutSpeed", "CYCLE/DRILL,DEPTH,1,DWELL,REV,2\n", Msg::InvalidValue, "",
   [](Run& r) { r.rs.SPDRPM = 0; }},
  {"CycleAlone", "CYCLE\n", Msg::WrongParameterCount, ""},
};
// clang-format on

class CycleRefused : public testing::TestWithParam<Refused> {};

TEST_P(CycleRefused, NotArmed) {
  const Refused& c = GetParam();
  Stmt t(c.statement);
  if (c.setup) c.setup(t.r);
  t.all();
  EXPECT_FALSE(t.r.cyc.LCYCMV);
  EXPECT_EQ(t.r.ctl.NERR, 1);
  char scratch[64];
  const MsgFace face = messageFace(c.msg, t.r.prog->bit(), scratch);
  EXPECT_TRUE(has(t.listing(), message(-face.number, std::string(face.text), 1, c.word)));
}

INSTANTIATE_TEST_SUITE_P(Statements, CycleRefused, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<Refused>& i) { return std::string(i.param.name); });

// A cycle armed before a failing statement stays armed.
TEST(Cycle, EarlierCycleStaysArmed) {
  Stmt t("CYCLE/DRILL,DEPTH,1,CLEAR,.1\nCYCLE/DRILL,DEPTH,2,.5\n");
  t.all();
  EXPECT_TRUE(t.r.cyc.LCYCMV);
  EXPECT_EQ(t.r.cyc.ZDPTH, 2.0);
}

TEST(Cycle, FeedLimits) {
  {
    Stmt t("CYCLE/DRILL,DEPTH,1,IPM,2000\n");
    t.all();
    EXPECT_EQ(t.r.cyc.CYFEED, 1000.0);
    EXPECT_EQ(t.r.ctl.NWARN, 1);
    EXPECT_TRUE(t.r.cyc.LCYCMV);
  }
  {
    // ON before any cycle has no cycle to turn on: refused, nothing armed.
    Stmt t("CYCLE/ON\n");
    t.all();
    EXPECT_EQ(t.r.ctl.NERR, 1);
    EXPECT_EQ(t.r.ctl.NWARN, 0);
    EXPECT_FALSE(t.r.cyc.LCYCMV);
  }
  {
    // The short form keeps the programmed feed as it is.
    Stmt t("CYCLE/DRILL,1.0,0.06\n");
    t.r.rs.FEED = 2000;
    t.all();
    EXPECT_EQ(t.r.cyc.CYFEED, 2000.0);
    EXPECT_EQ(t.r.ctl.NWARN, 0);
  }
}

// A hole no larger than the cutter cannot be milled: reported at the point,
// nothing written, the tool stays at its level.
TEST(Cycle, HelixRefusedAtThePoint) {
  Stmt t("CYCLE/MILL,DIAMTR,1,DEPTH,.5,PITCH,.1,IPM,10,CLEAR,.1\n");
  t.r.rs.CUTDIA = 1.0;
  t.all();
  t.cyclePoint(2, 3, 5);
  EXPECT_EQ(t.nc(), Lines{"X2. Y3."});
  EXPECT_EQ(t.r.reg.value(RN_Z1), 0.0);
  EXPECT_FALSE(t.r.cyc.LCYCON);
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

// A comment where the cycle block should be stops the run.
TEST(Cycle, CommentLineInTheMacroStops) {
  Stmt t("CYCLE/DRILL,DEPTH,1\n", "MACRO/CYCLE\n$$ G9() X1() Y1()\nEND\n");
  t.all();
  EXPECT_EQ(t.stops([&] { t.cyclePoint(1, 2, 0); }), kExitFatal);
  const auto l = t.listing();
  EXPECT_TRUE(has(l, "!!! ERROR: COMMENT IS INVALID IN CYCLE MACRO"));
  EXPECT_TRUE(has(l, "           POST-PROCESSING TERMINATED"));
  EXPECT_NE(t.con.out.find("!!! ERROR: COMMENT IS INVALID IN CYCLE MACRO\n           POST-PROCESSING TERMINATED\n"),
            std::string::npos);
}

TEST(Cycle, HelpScreen) {
  test::TestRun t;
  t.r.fl.LHELP = true;
  PPCYCL(t.r, 1);
  const auto out = test::lines(t.con.out);
  ASSERT_EQ(out.size(), 86u);
  EXPECT_EQ(out[0], std::string(12, ' ') + "CYCLE syntax" + std::string(68, ' '));
  EXPECT_EQ(out[1], std::string(12, ' ') + "============" + std::string(68, ' '));
  for (const std::string& l : out) EXPECT_EQ(l.size(), 92u);
  EXPECT_NE(t.con.out.find("G81 X5. Y7.5 Z-1. R.06 F10"), std::string::npos);
  EXPECT_NE(t.con.out.find("   Word address and format of G9,Z2,R1 & Q1 register."), std::string::npos);
  EXPECT_FALSE(t.r.cyc.LCYCMV);
}

}  // namespace
}  // namespace zem
