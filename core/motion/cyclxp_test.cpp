// Expanded canned cycles: the blocks of one hole for each kind of cycle,
// worked out by hand from the cycle's values, along Z and along a tilted
// tool axis, with and without rotary words; and the values no hole can be
// written with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/motion/cycle.h"
#include "tests/support/motion_run.h"

namespace zem {
namespace {

using Lines = std::vector<std::string>;

// Feed-mode, motion and dwell codes, the axes, the tables, the dwell, the
// feed and the spindle code, in block order.
const std::string kRegs =
    "REGDEF/N1,N,410,410,F,1,9999\n"
    "REGDEF/G3,G,210,210,T,90,91\n"
    "REGDEF/G1,G,210,210,T,0,1,2,3,4,0,0\n"
    "REGDEF/G9,G,210,210,T,80,73,74,75,76,81,82,83,84,85,86,87,88,89\n"
    "REGDEF/X1,X,434,433,T,-9999,9999\n"
    "REGDEF/Y1,Y,434,433,T,-9999,9999\n"
    "REGDEF/Z1,Z,434,433,T,-9999,9999\n"
    "REGDEF/B1,B,433,433,T,-360,360\n"
    "REGDEF/C1,C,433,433,T,-9999,9999\n"
    "REGDEF/P1,P,433,433,F,0,999\n"
    "REGDEF/F1,F,411,411,T,0,9999\n"
    "REGDEF/M3,M,210,210,F,5,3,4,19,21,22,41,42\n";

// The cycle values of one hole; the tool stands at (0, 0, 2) after a feed
// move at F10, the rapid traverse rate is 100.
struct Hole {
  const char* type;
  double depth, clear, step = 0, dwell = 0;
  double retn = 99;    // 99: back to the R level; 98: to the clearance plane
  double clrpln = 0;
  double g3 = kUnset;  // value of the feed-mode register before the hole
};

struct XRun : test::MotionRun {
  explicit XRun(const Hole& h) : MotionRun("", "", "SEQNO/OFF\n", kRegs) {
    at(0, 0, 2);
    auto written = [&](RegName n, double v) { r.reg.asWritten(n, v); };
    written(RN_G1, 1);
    written(RN_F1, 10);
    if (h.g3 > kUnset) written(RN_G3, h.g3);
    Cycle& c = r.cyc;
    c.CYCTYP.set(h.type);
    c.ZDPTH = h.depth;
    c.ZCLR = h.clear;
    c.CYSTEP = h.step;
    c.CYDWEL = h.dwell;
    c.CYRETN = h.retn;
    c.CYFEED = 5;
    r.rs.CLRPLN = h.clrpln;
    r.rs.RAPRAT = 100;
    r.is.ANGTOL = 3;
  }
  Lines drill(const Vec3& top, const Vec3& axis = {0, 0, 1}, CycleRotary* rot = nullptr) {
    CYCLXP(r, top, axis, rot);
    return nc();
  }
  Lines drillWith(const Vec3& top, const ExpandRules& rules) {
    CYCLXP(r, top, {0, 0, 1}, nullptr, rules);
    return nc();
  }
};

struct Case {
  const char* name;
  Hole hole;
  Lines blocks;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Hole top (1, 2, 0), tool axis along Z; R level c, depth d, step q, return
// level L (the R level for code 99, else the clearance plane, never below c).
// clang-format off
const Case kCases[] = {
  // c 0.1, d 0.25, q 0.1, L = c: pecks to -0.1, -0.2 and -0.25, each followed
  // by the way out to c at rapid rate, and back into the hole 0.05 above the
  // peck while depth remains; no final retract, the tool is at c.
  {"DeepPecks", {"DEEP", 0.25, 0.1, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.1 F5",
    "Z0.1 F100",
    "Z-0.05",
    "Z-0.2 F5",
    "Z0.1 F100",
    "Z-0.15",
    "Z-0.25 F5",
    "Z0.1 F100"}},
  // A depth that is a multiple of the step ends on the last full peck.
  {"DeepExactMultiple", {"DEEP", 0.3, 0.1, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.1 F5",
    "Z0.1 F100",
    "Z-0.05",
    "Z-0.2 F5",
    "Z0.1 F100",
    "Z-0.15",
    "Z-0.3 F5",
    "Z0.1 F100"}},
  // Return to a clearance plane of 1: rapid to 1 first, the pecks, then the
  // retract back to 1.
  {"DeepToClearancePlane", {"DEEP", 0.25, 0.1, 0.2, 0, 98, 1.0}, {
    "G0 X1. Y2. Z1.",
    "G1 Z-0.2 F5",
    "Z0.1 F100",
    "Z-0.15",
    "Z-0.25 F5",
    "Z0.1 F100",
    "Z1."}},
  // Chip breaking: back off 0.05 after each peck, out only at the end (a
  // clearance plane below c leaves L at c).
  {"BreakChip", {"BRKCHP", 0.25, 0.1, 0.1, 0, 98, 0.05}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.1 F5",
    "Z-0.05 F100",
    "Z-0.2 F5",
    "Z-0.15 F100",
    "Z-0.25 F5",
    "Z0.1 F100"}},
  // No step: the whole depth in one peck.
  {"DeepWithoutStep", {"DEEP", 0.25, 0.1, 0}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.25 F5",
    "Z0.1 F100"}},
  // A negative depth pecks once, above the top.
  {"DeepNegativeDepth", {"DEEP", -0.25, 0.1, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z0.25 F5",
    "Z0.1 F100"}},
  // Return code 99 with c 0.1: ream down, feed out to c, and nothing more.
  {"ReamReturnToR", {"REAM", 0.5, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "Z0.1"}},
  // Return code 98 and a clearance plane of 1: down to c at rapid rate, ream,
  // feed out to c, the retract to 1 above the top.
  {"ReamToClearancePlane", {"REAM", 0.5, 0.1, 0, 0, 98, 1.0}, {
    "G0 X1. Y2. Z1.",
    "G1 Z0.1 F100",
    "Z-0.5 F5",
    "Z0.1",
    "Z1. F100"}},
  // Tapping: spindle reverse at the bottom, out at the feed, forward again.
  {"Tap", {"TAP", 0.5, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "M4",
    "Z0.1",
    "M3"}},
  {"TapToClearancePlane", {"TAP", 0.5, 0.1, 0, 0, 98, 1.0}, {
    "G0 X1. Y2. Z1.",
    "G1 Z0.1 F100",
    "Z-0.5 F5",
    "M4",
    "Z0.1",
    "Z1. F100",
    "M3"}},
  // Boring: spindle stop at the bottom, out at rapid rate, spindle on.
  {"Bore", {"BORE", 0.5, 0.1, 0, 0, 98, 1.0}, {
    "G0 X1. Y2. Z1.",
    "G1 Z0.1 F100",
    "Z-0.5 F5",
    "M5",
    "Z1. F100",
    "M3"}},
  {"Bore7", {"BORE7", 0.5, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "M5",
    "Z0.1 F100",
    "M3"}},
  // Counterbore: the dwell block, then the retract (the motion word is the
  // one last written, so it is not repeated).
  {"CounterboreDwell", {"CBORE", 0.5, 0.1, 0, 1.5}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "G4 P1.5",
    "Z0.1 F100"}},
  {"CountersinkNoDwell", {"CSINK", 0.5, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "G4 P0.",
    "Z0.1 F100"}},
  {"Drill", {"DRILL", 0.5, 0.1}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "Z0.1 F100"}},
  // Feed per minute before the hole: a value of 94 or more becomes 94 and is
  // written at once; inverse time stays.
  {"PerRevolutionToPerMinute", {"DRILL", 0.5, 0.1, 0, 0, 99, 0, 95}, {
    "G94",
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "Z0.1 F100"}},
  {"InverseTimeStays", {"DRILL", 0.5, 0.1, 0, 0, 99, 0, 93}, {
    "G0 X1. Y2. Z0.1",
    "G1 Z-0.5 F5",
    "Z0.1 F100"}},
};
// clang-format on

class CyclxpBlocks : public ::testing::TestWithParam<Case> {};

TEST_P(CyclxpBlocks, AlongZ) {
  const Case& c = GetParam();
  XRun t(c.hole);
  EXPECT_EQ(t.drill({1, 2, 0}), c.blocks);
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
}

INSTANTIATE_TEST_SUITE_P(Cyclxp, CyclxpBlocks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// B and C go into the first block, rounded in place to the angle decimals.
TEST(Cyclxp, RotaryWordsInTheFirstBlock) {
  XRun t({"DRILL", 0.5, 0.1});
  CycleRotary rot{30.00049, -90.0006};
  EXPECT_EQ(t.drill({1, 2, 0}, {0, 0, 1}, &rot), (Lines{"G0 X1. Y2. Z0.1 B30. C-90.001", "G1 Z-0.5 F5", "Z0.1 F100"}));
  EXPECT_EQ(rot.B, 30.0);
  EXPECT_EQ(rot.C, -90.001);
}

// Along a tilted tool axis (0.6, 0, 0.8) every position is the top plus d
// times the axis: c 0.1 gives (0.06, 0, 0.08), the depth 0.5 (-0.3, 0, -0.4);
// Y stays where the tool is.
TEST(Cyclxp, AlongTheToolAxis) {
  XRun t({"DRILL", 0.5, 0.1});
  EXPECT_EQ(t.drill({0, 0, 0}, {0.6, 0, 0.8}), (Lines{"G0 X0.06 Z0.08", "G1 X-0.3 Z-0.4 F5", "X0.06 Z0.08 F100"}));
}

TEST(Cyclxp, PecksAlongTheToolAxis) {
  XRun t({"BRKCHP", 0.25, 0.1, 0.1});
  EXPECT_EQ(t.drill({0, 0, 0}, {0, -1, 0}), (Lines{"G0 Y-0.1 Z0.", "G1 Y0.1 F5", "Y0.05 F100", "Y0.2 F5",
                                                   "Y0.15 F100", "Y0.25 F5", "Y-0.1 F100"}));
}

// A machine whose feeds need G94 whatever else the feed-mode register holds
// (inverse time, a dwell, a positioning code) writes it before the hole.
TEST(Cyclxp, PerMinuteUnlessTheRegisterHolds94) {
  struct C {
    double g3;
    bool block;
  } cases[] = {{93, true}, {90, true}, {4, true}, {95, true}, {94, false}};
  for (const C& c : cases) {
    Hole h{"DRILL", 0.5, 0.1};
    h.g3 = c.g3;
    XRun t(h);
    const Lines blocks = t.drillWith({1, 2, 0}, ExpandRules{.perMinuteUnless94 = true});
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front() == "G94", c.block) << c.g3;
  }
}

// The feed to depth carries its feed word even when the register holds the
// cycle feed already (a value stored without being written).
TEST(Cyclxp, FeedToDepthWritten) {
  for (bool written : {false, true}) {
    XRun t({"DRILL", 0.5, 0.1});
    t.r.reg.preset(RN_F1, 5);  // the cycle feed, stored; 10 was written last
    const Lines blocks = t.drillWith({1, 2, 0}, ExpandRules{.feedToDepthWritten = written});
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1], written ? "G1 Z-0.5 F5" : "G1 Z-0.5") << written;
  }
}

// The trace: the hole's values on entry, a line before each move.
TEST(Cyclxp, TraceLines) {
  XRun t({"DEEP", 0.25, 0.1, 0.2});
  t.drillWith({1, 2, 0}, ExpandRules{.trace = true});
  const Lines l = t.listing();
  const Lines want = {"  ENTER CYCLXP",
                      "  ----------------------------------------",
                      " CUTTER LOCATION X-AXIS =   1.0000",
                      " CUTTER LOCATION Y-AXIS =   2.0000",
                      " CUTTER LOCATION Z-AXIS =   0.0000",
                      " CUTTER LOCATION B-AXIS =   0.0000",
                      " CUTTER LOCATION C-AXIS =   0.0000",
                      " TOOL VECTOR I-COMP     =   0.0000",
                      " TOOL VECTOR J-COMP     =   0.0000",
                      " TOOL VECTOR K-COMP     =   1.0000",
                      " RTN    =  99.0000",
                      " CLEARP =   0.0000",
                      " ZCLR   =   0.1000",
                      " ZDPTH  =   0.2500",
                      " ZDLTA  =   0.2000",
                      " CLRD   =   0.0000",
                      "<<<< POSITION AT CLEARANCE DISTANCE",
                      "<<<< CYCLE DEEP (APPROACH)",
                      "<<<< CYCLE DEEP (FEED)",
                      "<<<< CYCLE DEEP (RETRCT)",
                      "<<<< CYCLE DEEP (REPOSITION IN HOLE)",
                      "<<<< CYCLE DEEP (FEED)",
                      "<<<< CYCLE DEEP (RETRCT)"};
  // From the entry on, the trace lines (the blocks and their time lines
  // stand between them).
  Lines traced;
  bool in = false;
  for (const std::string& s : l) {
    in = in || s == "  ENTER CYCLXP";
    if (in && (s.rfind(" ", 0) == 0 || s.rfind("<", 0) == 0) && s.find("TIME =") == std::string::npos)
      traced.push_back(s);
  }
  EXPECT_EQ(traced, want);
}

// Values no hole can be written with: error 41 and no block.
TEST(Cyclxp, RefusedValues) {
  {
    // Ten thousand pecks and more: no control is given such a hole.
    XRun t({"DEEP", 1.0, 0.1, 0.00001});
    EXPECT_EQ(t.drill({1, 2, 0}), Lines{});
    EXPECT_EQ(t.r.ctl.NERR, 1);
  }
  {
    XRun t({"DRILL", std::numeric_limits<double>::infinity(), 0.1});
    EXPECT_EQ(t.drill({1, 2, 0}), Lines{});
    EXPECT_EQ(t.r.ctl.NERR, 1);
  }
  {
    XRun t({"DRILL", 0.5, 0.1});
    EXPECT_EQ(t.drill({std::nan(""), 2, 0}), Lines{});
    EXPECT_EQ(t.r.ctl.NERR, 1);
  }
}

}  // namespace
}  // namespace zem
