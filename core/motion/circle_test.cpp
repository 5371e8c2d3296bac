// Circle records and circular interpolation: the layouts a CAM system
// writes, read from a part program by the main loop's dispatch, and the
// blocks they give in each plane and output mode.
#include <gtest/gtest.h>

#include <functional>

#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/motion/circle.h"
#include "tests/support/motion_run.h"

namespace zem {
namespace {

using test::has;
using test::message;
using test::MotionRun;
using test::pad;

const std::string kTxt16 = "- INVALID CIRCULAR SYNTAX --------- ";
const std::string kTxt17 = "- INVALID CIRCULAR PLANE ---------- ";
const std::string kTxt27 = "- START POINT OFF CIRCLE RADIUS --- ";

struct Case {
  const char* name;
  std::array<double, 3> start;
  const char* program;
  std::vector<std::string> nc;
  std::function<void(Run&)> setup = nullptr;
};

// clang-format off
const Case kCases[] = {
  // Canonical CIRCLE (centre, axis, radius and four more values) and its
  // end point on the next statement. The axis against the tool axis is
  // counter-clockwise, along it clockwise (the long way round here).
  {"CanonicalXyCcw", {10, 0, 0}, "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\n",
   {"G17", "G03 X0. Y10. I-10. J0."}},
  {"CanonicalXyCw", {10, 0, 0}, "CIRCLE/0,0,0,0,0,1,10,0,0,0,0\nGOTO/0,10,0\n",
   {"G17", "G02 X0. Y10. I-10. J0."}},
  {"CanonicalXyRadius", {10, 0, 0}, "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\n",
   {"G17", "G03 X0. Y10. R10"}, [](Run& r) { r.fl.LCRAD = true; }},
  {"CanonicalAbsoluteCentre", {10, 0, 0}, "CIRCLE/2,3,0,0,0,-1,10,0,0,0,0\nGOTO/12,3,0\n",
   {"G17", "G03 X12. Y3. I2. J3."}, [](Run& r) { r.fl.LCINCR = false; r.geo.CLAST = {-8, 3, 0, 0, 0, 1}; }},
  // Full circle: the end on the start; TIMES does not make a helix without depth.
  {"FullCircle", {10, 0, 0}, "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0,TIMES,3\nGOTO/10,0,0\n",
   {"G17", "G03 X10. Y0. I-10. J0."}},
  // Centre and axis only: the radius is measured; the axis names the ZX plane.
  {"MeasuredZxCw", {10, 0, 0}, "CIRCLE/0,0,0,0,1,0\nGOTO/0,0,10\n",
   {"G18", "G02 X0. Z10. I-10. K0."}},
  {"MeasuredZxCcw", {10, 0, 0}, "CIRCLE/0,0,0,0,-1,0\nGOTO/0,0,10\n",
   {"G18", "G03 X0. Z10. I-10. K0."}},
  // Three quarters of a turn (G3 in ZX turns from Z towards X): past half a
  // turn the radius is negative, or the control cuts the short arc.
  {"MeasuredZxRadius", {10, 0, 0}, "CIRCLE/0,0,0,0,-1,0\nGOTO/0,0,10\n",
   {"G18", "G03 X0. Z10. R-10"}, [](Run& r) { r.fl.LCRAD = true; }},
  // Drive statements: the direction comes from INDIRV.
  {"DriveXyHelpExample", {20, 11, 0},
   "INDIRV/0,1,0\nTLON,GOFWD/(CIRCLE/16,11,0,4),ON,(LINE/16,11,0,16,15,0)\n",
   {"G17", "G03 X16. Y15. I-4. J0."}},
  {"DriveXyCw", {10, 0, 0}, "INDIRV/0,-1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,(LINE/0,0,0,0,-10,0)\n",
   {"G17", "G02 X0. Y-10. I-10. J0."}},
  {"CylinderYzCcw", {0, 5, 0},
   "INDIRV/0,0,1\nGOFWD/(CYLNDR/0,0,0,1,0,0,5),ON,(PLANE/(POINT/0,0,0),(POINT/0,0,5),(POINT/1,0,0))\n",
   {"G19", "G03 Y0. Z5. J-5. K0."}},
  {"CylinderYzCw", {0, 5, 0},
   "INDIRV/0,0,-1\nGOFWD/(CYLNDR/0,0,0,1,0,0,5),ON,(PLANE/(POINT/0,0,0),(POINT/0,0,5),(POINT/1,0,0))\n",
   {"G19", "G02 Y0. Z5. J-5. K0."}},
  {"CylinderYzRadius", {0, 5, 0},
   "INDIRV/0,0,1\nGOFWD/(CYLNDR/0,0,0,1,0,0,5),ON,(PLANE/(POINT/0,0,0),(POINT/0,0,5),(POINT/1,0,0))\n",
   {"G19", "G03 Y0. Z5. R5"}, [](Run& r) { r.fl.LCRAD = true; }},
  // The other drive layouts: a cylinder in the ZX plane with a turn word
  // (layout 7), TLON forms with a turn word (10, 11), with the end point as
  // the last of 31 words (13), and a helix of two turns in 33 words (14).
  {"CylinderZxTurnWord", {0, 0, 5},
   "INDIRV/1,0,0\nGOFWD/(CYLNDR/0,0,0,0,1,0,5),ON,1,INTOF,(PLANE/(POINT/0,0,0),(POINT/5,0,0),(POINT/0,1,0))\n",
   {"G18", "G03 X5. Z0. I0. K-5."}},
  {"TlonCircleTurnWord", {5, 0, 0}, "INDIRV/0,1,0\nTLON,GOFWD/(CIRCLE/0,0,0,5),ON,1,INTOF,(LINE/0,0,0,0,5,0)\n",
   {"G17", "G03 X0. Y5. I-5. J0."}},
  {"TlonCylinderYz", {0, 0, 5},
   "INDIRV/0,1,0\nTLON,GOFWD/(CYLNDR/0,0,0,1,0,0,5),ON,1,INTOF,(PLANE/(POINT/0,0,0),(POINT/0,5,0),(POINT/1,0,0))\n",
   {"G19", "G02 Y5. Z0. J0. K-5."}},
  {"TlonCylinderEndLast", {5, 0, 0},
   "INDIRV/0,1,0\nTLON,GOFWD/(CYLNDR/0,0,0,0,0,1,5),ON,(PLANE/(POINT/0,0,0),(POINT/5,0,0),(POINT/0,0,1)),$\n"
   "  ON,2,INTOF,LINE,0,5,0\n",
   {"G17", "G03 X0. Y5. I-5. J0."}},
  {"TlonCylinderHelix", {5, 0, 0},
   "INDIRV/0,1,0\nTLON,GOFWD/(CYLNDR/0,0,0,0,0,1,5),ON,2,INTOF,(PLANE/(POINT/0,0,0),(POINT/5,0,0),$\n"
   "  (POINT/0,0,1)),ON,INTOF,LINE,9,5,0,-4\n",
   {"G17", "G03 X5. Y0. Z-2. I-5. J0.", "X5. Y0. Z-4. I-5. J0."}},
  // The tool length goes onto Z, in the YZ plane an in-plane axis.
  {"CylinderYzToolLength", {0, 5, 0},
   "INDIRV/0,0,1\nGOFWD/(CYLNDR/0,0,0,1,0,0,5),ON,(PLANE/(POINT/0,0,0),(POINT/0,0,5),(POINT/1,0,0))\n",
   {"G19", "G03 Y0. Z7. J-5. K0."}, [](Run& r) { r.fl.LTLCMP = true; r.rs.TLLEN = 2; }},
  // MOVARC with its GOTO: direction from the axis and the tool axis.
  {"MovarcXyHalf", {10, 0, 0}, "MOVARC/CIRCLE,0,0,0,10,0,0,1\nGOTO/-10,0,0\n",
   {"G17", "G03 X-10. Y0. I-10. J0."}},
  // A MOVARC written like a GOFWD of 14 words is read as one.
  {"MovarcReadAsDrive", {10, 0, 0}, "INDIRV/0,1,0\nMOVARC/CIRCLE,0,0,0,10,ON,LINE,0,0,0,0,10,0\n",
   {"G17", "G03 X0. Y10. I-10. J0."}},
  // Helix: three turns over the start, each one pitch down; X and Y are
  // written in every block, the motion code once.
  {"HelixThreeTurns", {10, 0, 0}, "INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,3,INTOF,(LINE/0,0,0,10,0,-3)\n",
   {"G17", "G03 X10. Y0. Z-1. I-10. J0.", "X10. Y0. Z-2. I-10. J0.", "X10. Y0. Z-3. I-10. J0."}},
  // A whole turn ends where it starts: a radius cannot tell it, the centre
  // words can, whatever SET/CIRCLE asks for.
  {"HelixTurnsWithRadiusSet", {10, 0, 0}, "INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,3,INTOF,(LINE/0,0,0,10,0,-3)\n",
   {"G17", "G03 X10. Y0. Z-1. I-10. J0.", "X10. Y0. Z-2. I-10. J0.", "X10. Y0. Z-3. I-10. J0."},
   [](Run& r) { r.fl.LCRAD = true; }},
  // A turn count of 2.5 to an end half a turn on, as a circle record's
  // TIMES,2.5 counts it: two whole turns down to the end's depth, then the
  // half turn to the end.
  {"HelixPartTurn", {10, 0, 0}, "INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,2.5,INTOF,(LINE/0,0,0,-10,0,-5)\n",
   {"G17", "G03 X10. Y0. Z-2.5 I-10. J0.", "X10. Y0. Z-5. I-10. J0.", "X-10. Y0. I-10. J0."}},
  // A PITCH statement sets the depth per turn, but no turn goes below the
  // end point: the third turn stays at its depth.
  {"HelixPitch", {10, 0, 0}, "INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,3,INTOF,(LINE/0,0,0,10,0,-3)\n",
   {"G17", "G03 X10. Y0. Z-1.5 I-10. J0.", "X10. Y0. Z-3. I-10. J0.", "X10. Y0. I-10. J0."},
   [](Run& r) { r.rs.PITCH = 1.5; }},
  // Quadrants: one block per quadrant crossed.
  {"QuadrantsCcw", {10, 0, 0}, "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/-10,0,0\n",
   {"G17", "G03 X0. Y10. I-10. J0.", "X-10. Y0. I0. J-10."}, [](Run& r) { r.fl.LCQUAD = true; }},
  {"QuadrantsCwOneBlock", {10, 0, 0}, "CIRCLE/0,0,0,0,0,1,10,0,0,0,0\nGOTO/0,-10,0\n",
   {"G17", "G02 X0. Y-10. I-10. J0."}, [](Run& r) { r.fl.LCQUAD = true; }},
  {"QuadrantsRadius", {10, 0, 0}, "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/-10,0,0\n",
   {"G17", "G03 X0. Y10. R10", "X-10. Y0. R10"}, [](Run& r) { r.fl.LCQUAD = true; r.fl.LCRAD = true; }},
};
// clang-format on

class CircleBlocks : public testing::TestWithParam<Case> {};

TEST_P(CircleBlocks, Written) {
  const Case& c = GetParam();
  MotionRun t(c.program);
  t.at(c.start[0], c.start[1], c.start[2]);
  t.feeding();
  if (c.setup) c.setup(t.r);
  t.all();
  EXPECT_EQ(t.nc(), c.nc);
  EXPECT_EQ(t.r.ctl.NERR, 0);
  EXPECT_EQ(t.r.ctl.NWARN, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CircleBlocks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The head-head machine writes both axes of the arc's plane in every arc
// block (a YZ arc carries its Z even when the register holds it already;
// the table-table machine leaves a modal Z out), and lists the record at
// an odd debug level.
TEST(Circle, HeadHeadPlaneAxesAndTrace) {
  const std::string arc =
      "INDIRV/0,0,1\nGOFWD/(CYLNDR/0,0,0,1,0,0,5),ON,(PLANE/(POINT/0,0,0),(POINT/0,0,5),(POINT/1,0,0))\n";
  for (const bool head : {false, true}) {
    MotionRun t(arc);
    if (head) t.r.prog = &programOf(ProgId::Drunmere);
    t.r.is.DBGLVL = 1;
    t.at(0, 5, 0);
    t.r.reg.asWritten(RN_Z1, 5.0);  // Z stands at the arc's end already
    t.feeding();
    t.all();
    // (The head-head machine keeps the blank after a block's last word.)
    const std::vector<std::string> want =
        head ? std::vector<std::string>{"G19 ", "G03 Y0. Z5. J-5. K0. "} : std::vector<std::string>{"G19", "G03 Y0. J-5. K0."};
    EXPECT_EQ(t.nc(), want) << head;
    const auto l = t.listing();
    EXPECT_EQ(has(l, "  ENTER PPCIRC"), head);
    EXPECT_EQ(has(l, " CSTPT   =     0.000000    5.000000    0.000000"), head);
    EXPECT_EQ(has(l, " CIRAD   =     5.000000"), head);
  }
}

// After a circle the next motion starts at its end, and a following arc in
// the same plane writes no second plane word.
TEST(Circle, NextArcStartsAtTheEnd) {
  MotionRun t("CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\nCIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/-10,0,0\n");
  t.at(10, 0, 0);
  t.feeding();
  t.all();
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G17", "G03 X0. Y10. I-10. J0.", "X-10. Y0. I0. J-10."}));
  EXPECT_EQ(t.r.geo.CLAST[0], -10.0);
  EXPECT_EQ(t.r.geo.CLAST[1], 0.0);
  EXPECT_EQ(t.r.st.ISN, 5);  // four statements, the fifth read met the end
}

// The sweep of a canonical record becomes the number of turns.
TEST(Circle, SweepGivesTurns) {
  MotionRun t("CIRCLE/1,2,0,0,0,1,3,0,0,0,0\nGOTO/4,2,0\n");
  t.at(-2, 2, 0);
  t.feeding();
  t.all();
  EXPECT_TRUE(has(t.listing(), " NTURNS =       0.5000"));
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G17", "G02 X4. Y2. I3. J0."}));
}

TEST(Circle, HelixListing) {
  MotionRun t("INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,3,INTOF,(LINE/0,0,0,10,0,-3)\n");
  t.at(10, 0, 0);
  t.all();
  const auto l = t.listing();
  EXPECT_TRUE(has(l, "**** HELICAL DEPTH =     3.000000"));
  EXPECT_TRUE(has(l, "**** HELICAL INTERPOLATION ****"));
  EXPECT_TRUE(has(l, "**** HELICAL PITCH =     1.000000"));
}

// The feed goes out with the first arc block when it is due.
TEST(Circle, FeedWithTheArc) {
  MotionRun t("CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\n");
  t.at(10, 0, 0);
  t.r.fl.LFDOUT = true;
  t.r.is.IFMODE = 1;
  t.r.rs.FEED = 12.5;
  t.all();
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G17", "G03 X0. Y10. I-10. J0. F12.5"}));
  EXPECT_FALSE(t.r.fl.LFDOUT);
}

// Continuation points: each is listed; the last is the end point; the
// statement after them goes back to the main loop.
TEST(Circle, ContinuationPoints) {
  MotionRun t("CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n-10,0,0\n0,-10,0\nGOTO/5,5,5\n");
  t.at(10, 0, 0);
  t.feeding();
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.r.st.ISN, 4);
  // The loop reads GOTO/5,5,5 again, with its own number.
  ++t.r.st.ISN;
  int nw = 0, nlines = 0;
  APTRX(t.r, t.r.f.apt, nw, nlines);
  EXPECT_EQ(t.r.st.ISN, 5);
  EXPECT_EQ(nw, 4);
  EXPECT_EQ(t.r.st.WORD[1].trim(), "GOTO");
  EXPECT_EQ(t.r.st.PARAM[2], 5.0);
  const auto l = t.listing();
  EXPECT_TRUE(has(l, std::string(67, '-') + " ISN =      3"));
  EXPECT_TRUE(has(l, " -10.00000   0.00000   0.00000"));
  EXPECT_TRUE(has(l, std::string(67, '-') + " ISN =      4"));
  EXPECT_TRUE(has(l, "   0.00000 -10.00000   0.00000"));
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G17", "G03 X0. Y-10. I-10. J0."}));
  EXPECT_EQ(t.r.geo.CLAST[1], -10.0);
}

// A CIRCLE right after the end-point GOTO: both go back to the main loop.
TEST(Circle, EndPointGotoPutBackBeforeACircle) {
  MotionRun t("CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/-10,0,0\n");
  t.at(10, 0, 0);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.r.st.ISN, 1);
  ++t.r.st.ISN;
  int nw = 0, nlines = 0;
  APTRX(t.r, t.r.f.apt, nw, nlines);
  EXPECT_EQ(t.r.st.WORD[1].trim(), "GOTO");
  EXPECT_EQ(t.r.st.PARAM[3], 10.0);
  EXPECT_EQ(t.r.st.ISN, 2);
}

// A statement continued over several lines goes back whole.
TEST(Circle, PutBackStatementOfSeveralLines) {
  MotionRun t("CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\nGOTO/1,2,$\n3,0,0,1\n");
  t.at(10, 0, 0);
  ASSERT_TRUE(t.next());
  ++t.r.st.ISN;
  int nw = 0, nlines = 0;
  APTRX(t.r, t.r.f.apt, nw, nlines);
  EXPECT_EQ(t.r.st.WORD[1].trim(), "GOTO");
  EXPECT_EQ(t.r.st.PARAM[2], 0.0);  // the end-point GOTO came back first
  EXPECT_EQ(t.r.st.PARAM[3], 10.0);
  APTRX(t.r, t.r.f.apt, nw, nlines);
  EXPECT_EQ(nlines, 2);
  EXPECT_EQ(nw, 7);
  EXPECT_EQ(t.r.st.PARAM[4], 3.0);
}

// Far into a long program, more lines than the reader keeps for stepping
// back lie behind; putting a statement back still steps over its own lines
// only.
TEST(Circle, PutBackDeepInALongProgram) {
  std::string program;
  for (int i = 0; i < 5000; ++i) program += "INTOL/0.01\n";
  program += "CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/-10,0,0\n";
  MotionRun t(program);
  t.at(10, 0, 0);
  for (int i = 0; i < 5001; ++i) ASSERT_TRUE(t.next());
  EXPECT_EQ(t.r.st.ISN, 5001);  // the CIRCLE; its GOTO and the next CIRCLE went back
  ++t.r.st.ISN;
  int nw = 0, nlines = 0;
  APTRX(t.r, t.r.f.apt, nw, nlines);
  EXPECT_EQ(t.r.st.WORD[1].trim(), "GOTO");
  EXPECT_EQ(t.r.st.PARAM[3], 10.0);
}

// Blank lines between the record and its end point take numbers and are
// passed over.
TEST(Circle, BlankLineBeforeTheEndPoint) {
  MotionRun t("CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\n\nGOTO/0,10,0\n");
  t.at(10, 0, 0);
  t.feeding();
  t.all();
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G17", "G03 X0. Y10. I-10. J0."}));
  EXPECT_EQ(t.r.st.ISN, 4);
}

// ---------------------------------------------------------------- faults

TEST(Circle, NoLayoutIsError16) {
  MotionRun t("CIRCLE/0,0,0,0,0,1,7.25,COUNTERCLOCKWISE\nGOTO/7.25,0,0\n");
  t.at(10, 0, 0);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
  EXPECT_TRUE(has(t.listing(), message(-16, kTxt16, 1)));
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

// Values the layout takes must be numbers on the statement.
TEST(Circle, WordWhereANumberBelongsIsError16) {
  MotionRun t("GOFWD/(CIRCLE/0,0,0,R),ON,(LINE/0,0,0,0,10,0)\n");
  t.at(10, 0, 0);
  t.all();
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(Circle, SkewedAxisOfADriveIsDropped) {
  MotionRun t("GOFWD/(CYLNDR/0,0,0,.7,.7,.14,5),ON,(PLANE/(POINT/0,0,0),(POINT/0,0,5),(POINT/1,0,0))\n");
  t.at(0, 5, 0);
  t.all();
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
  const auto l = t.listing();
  EXPECT_TRUE(has(l, message(-17, kTxt17, 1)));
  EXPECT_TRUE(has(l, " CIRCLE/CYLINDER VECTOR =    0.7000   0.7000   0.1400"));
  EXPECT_TRUE(has(l, "       TOOL AXIS VECTOR =    0.0000   0.0000   1.0000"));
  EXPECT_EQ(t.r.geo.CLAST[1], 5.0);  // the tool did not move
}

TEST(Circle, RadiusOverTheLimitLeavesAStraightMove) {
  MotionRun t("CIRCLE/0,0,0,0,0,1,10000,0,0,0,0\nGOTO/0,10,0\n");
  t.at(10, 0, 0);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.r.st.ISN, 1);  // the GOTO is left for the main loop
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
  EXPECT_TRUE(has(t.listing(), "WARNING: CIRCLE RADIUS    10000.000 EXCEEDS LIMIT, LINEARIZED"));
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
}

// An end point that cannot lie on the circle through the start gives an arc
// no control can cut: reported, dropped, the tool stays at the start.
TEST(Circle, EndPointOffTheCircleIsDropped) {
  MotionRun t("CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,12,0\n");
  t.at(10, 0, 0);
  t.all();
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
  EXPECT_TRUE(has(t.listing(), message(-27, kTxt27, 2)));
  EXPECT_EQ(t.r.geo.CLAST[0], 10.0);
  EXPECT_EQ(t.r.geo.CLAST[1], 0.0);
}

// The measured layout lists the two radii when they differ.
TEST(Circle, MeasuredRadiiDiffer) {
  MotionRun t("CIRCLE/0,0,0,0,0,1\nGOTO/0,10.5,0\n");
  t.at(10, 0, 0);
  t.all();
  const auto l = t.listing();
  EXPECT_TRUE(has(l, "CENTER POINT =     0.0000    0.0000    0.0000"));
  EXPECT_TRUE(has(l, "START POINT  =    10.0000    0.0000    0.0000"));
  EXPECT_TRUE(has(l, "END POINT    =     0.0000   10.5000    0.0000"));
  EXPECT_TRUE(has(l, " COMPUTED START RADIUS =    10.0000"));
  EXPECT_TRUE(has(l, " COMPUTED END RADIUS   =    10.5000"));
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
}

// A statement after the 8-word CIRCLE that is no GOTO goes back to the main
// loop; the circle is dropped.
TEST(Circle, NoGotoAfterTheCircle) {
  MotionRun t("CIRCLE/0,0,0,0,0,1,10\nFEDRAT/20\n");
  t.at(10, 0, 0);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.r.st.ISN, 1);
  EXPECT_TRUE(has(t.listing(), " %%% INVALID SYNTAX AFTER CIRCLE"));
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
}

TEST(Circle, NoMoveAfterMovarc) {
  MotionRun t("MOVARC/CIRCLE,0,0,0,10,0,0,1\nRAPID\n");
  t.at(10, 0, 0);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.r.st.ISN, 1);
  EXPECT_TRUE(has(t.listing(), " %%% INVALID MOVE BLOCK AFTER MOVARC"));
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
}

TEST(Circle, EndOfFileBeforeTheEndPointStops) {
  MotionRun t("CIRCLE/0,0,0,0,0,1,10\n");
  t.at(10, 0, 0);
  EXPECT_EQ(t.stops([&] { t.next(); }), kExitFatal);
  const auto l = t.listing();
  EXPECT_TRUE(has(l, "*** CIRCLE NOT FOLLOWED BY END POINT GOTO"));
  EXPECT_TRUE(has(l, message(-7, "- INVALID COMMAND SYNTAX ---------- ", 2)));
}

// A turn count no block count can hold is refused.
TEST(Circle, HelixOfTooManyTurns) {
  MotionRun t("INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,99999,INTOF,(LINE/0,0,0,10,0,-3)\n");
  t.at(10, 0, 0);
  t.all();
  EXPECT_EQ(t.nc(), std::vector<std::string>{});
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

// The axis and centre words are found by their names, wherever their lines
// stand: with the table's order reversed, an arc in XY and one in ZX write
// the same words as with the usual order, in the configuration's order.
TEST(Circle, AxisAndCentreRegistersFoundByName) {
  MotionRun t("CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\nGOTO/10,0,0\nCIRCLE/0,0,0,0,1,0\nGOTO/0,0,10\n", "",
              "SEQNO/OFF\n",
              "REGDEF/N1,N,410,410,F,1,9999\nREGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\nREGDEF/G2,G,220,220,T,17,18,19\n"
              "REGDEF/Z1,Z,434,433,T,-99,99\nREGDEF/Y1,Y,434,433,T,-99,99\nREGDEF/X1,X,434,433,T,-99,99\n"
              "REGDEF/K1,K,434,433,F,-99,99\nREGDEF/J1,J,434,433,F,-99,99\nREGDEF/I1,I,434,433,F,-99,99\n");
  t.at(10, 0, 0);
  t.all();
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G17", "G03 Y10. X0. J0. I-10.", "G01 Y0. X10.", "G18",
                                              "G02 Z10. X0. K0. I-10."}));
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

TEST(Circle, SpindleOffIsWarned) {
  MotionRun t("CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\n");
  t.at(10, 0, 0);
  t.r.is.ISPDIR = 0;
  t.all();
  EXPECT_EQ(t.r.ctl.NWARN, 1);
  EXPECT_EQ(t.nc().size(), 2u);
}

// ---------------------------------------------------------------- radius words

// The centre a control derives from the written start, end and radius word,
// against the programmed one: up to half a turn the centre lies to the left
// of the chord of a counter-clockwise arc, past it (R negative) to the
// right; near half a turn rounded words move it far; a chord longer than
// twice the radius gives none.
TEST(Circle, RadiusFixesCentre) {
  struct Case {
    double s[2], e[2], R;
    bool ccw;
    double c[2], tol;
    bool fixes;
  };
  const Case cases[] = {
      {{10, 0}, {0, 10}, 10, true, {0, 0}, 1e-4, true},
      {{10, 0}, {0, 10}, 10, false, {0, 0}, 1e-4, false},  // clockwise: the centre at (10, 10)
      {{10, 0}, {0, 10}, 10, false, {10, 10}, 1e-4, true},
      {{10, 0}, {0, -10}, -10, true, {0, 0}, 1e-4, true},  // three quarters counter-clockwise
      {{7.071, 7.071}, {-7.071, -7.071}, 10.0, true, {0, 0}, 1e-3, false},  // 10.0003 rounded: 0.044 off
      {{10, 0}, {-10, 0}, 10, true, {0, 0}, 1e-4, true},   // an exact half turn
      {{10, 0}, {-10, 0}, 9.999, true, {0, 0}, 1e-3, false},  // the radius does not reach
  };
  for (const Case& c : cases)
    EXPECT_EQ(radiusFixesCentre(c.s, c.e, c.R, c.ccw, c.c, c.tol), c.fixes)
        << c.s[0] << "," << c.s[1] << " -> " << c.e[0] << "," << c.e[1] << " R" << c.R;
}

// ---------------------------------------------------------------- GETQ, LLANG

TEST(Circle, Getq) {
  const Vec3 o{0, 0, 0};
  EXPECT_EQ(GETQ(o, o), 7);
  EXPECT_EQ(GETQ(o, {1, 0, 0}), 1);
  EXPECT_EQ(GETQ(o, {1, 1, 0}), 2);
  EXPECT_EQ(GETQ(o, {0, 1, 0}), 3);
  EXPECT_EQ(GETQ(o, {-1, 1, 0}), 4);
  EXPECT_EQ(GETQ(o, {-1, 0, 0}), 5);
  EXPECT_EQ(GETQ(o, {-1, -1, 0}), 6);
  EXPECT_EQ(GETQ(o, {0, -1, 0}), 7);
  EXPECT_EQ(GETQ(o, {1, -1, 0}), 8);
}

TEST(Circle, Llang) {
  const Vec3 c{0, 0, 0}, p1{3, 0, 0}, p2{0, 3, 0};
  // The degree factor is the reciprocal of 0.0174532925, a little more than
  // 180 / pi.
  EXPECT_NEAR(LLANG(c, p1, p2, 1), 90.0, 1e-6);
  EXPECT_NEAR(LLANG(c, p1, p2, 2), 270.0, 1e-6);
  EXPECT_DOUBLE_EQ(LLANG(c, p1, p2, 0), 0.0);
  EXPECT_NEAR(LLANG(c, p2, p1, 0), 90.0, 1e-6);
  EXPECT_DOUBLE_EQ(LLANG(c, p1, p1, 1), 0.0);
  EXPECT_DOUBLE_EQ(LLANG(c, p1, p1, 2), 0.0);
  EXPECT_NEAR(LLANG(c, {0, -3, 0}, p1, 0), 270.0, 1e-6);
}

TEST(Circle, HelpScreen) {
  test::TestRun t;
  t.r.fl.LHELP = true;
  PPCIRC(t.r);
  const auto out = test::lines(t.con.out);
  ASSERT_EQ(out.size(), 56u);
  EXPECT_EQ(out[0], std::string(12, ' ') + pad("CIRCLE & CYLNDR syntax", 80));
  EXPECT_EQ(out[1], std::string(12, ' ') + pad("======================", 80));
  for (const std::string& l : out) EXPECT_EQ(l.size(), 92u);
  EXPECT_NE(t.con.out.find("G03 X16. Y15. I-4. J0. "), std::string::npos);
}

}  // namespace
}  // namespace zem
