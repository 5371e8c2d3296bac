// Cycles expanded into moves (CYCLE/EXPAND; on the three-axis mill and the
// head-head machine also every drilling cycle after a CYCLE/MILL or THREAD),
// read back as the machine moves: every hole is drilled to its depth, the
// first after a tool change too, and an arc between two holes starts at the
// top of the hole before it and runs in its plane, as the part program has
// it. The mills are read by LinuxCNC's rs274 (tools of length 0: a position
// is the tip's), the head-head machine through its heads' forward
// kinematics (tests/support/head_kinematics.h). Halvetor, which drills the
// same holes with the canned cycle, reads back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/head_kinematics.h"
#include "tests/support/posting.h"
#include "tests/support/readback.h"
#include "tests/support/rs274.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

constexpr double kTol = 0.0011;

// The part program: holes 10 deep (R level 2 above their tops at Z0) at
// X10, X30 and X50, with `between` between the first two (a circle
// record's end point is no hole); `expand` the statement that makes the
// cycle one of moves.
std::string part(const std::string& program, const std::string& expand, const std::string& between) {
  return "PARTNO EXPANDED\nMACHIN/" + program +
         ",UNITS,MM,OUT,MM\nFROM/0,0,150\nCUTTER/10,0\nLOADTL/1,LENGTH,100\nSPINDL/RPM,2500,CLW\n"
         "FEDRAT/300,MMPM\n" +
         expand + "RAPID\nGOTO/10,10,20\nCYCLE/DRILL,DEPTH,10,CLEAR,2,MMPM,100\nGOTO/10,10,0\n" + between +
         "GOTO/30,10,0\nGOTO/50,10,0\nCYCLE/OFF\nRAPID\nGOTO/50,10,50\nFINI\n";
}

// Ways of making the cycle one of moves, for the machines that have them.
struct Expand {
  const char* name;
  const char* apt;
};
const Expand kExpands[] = {
    {"Expand", "CYCLE/EXPAND\n"},
    // A milled bore first: the drilling cycles after it are expanded.
    {"AfterMill",
     "RAPID\nGOTO/80,80,20\nCYCLE/MILL,DIAMTR,20,DEPTH,5,PITCH,2,MMPM,200,CLEAR,2\nGOTO/80,80,0\nCYCLE/OFF\n"},
    // A milled thread first, the same.
    {"AfterThread", "RAPID\nGOTO/80,80,20\nCYCLE/THREAD,DIAMTR,20,DEPTH,5,PITCH,2,MMPM,200\nGOTO/80,80,0\nCYCLE/OFF\n"},
};

// What goes between the first two holes.
struct Between {
  const char* name;
  const char* apt;
  int arcNormal;  // the plane of the arc (2 XY); -1: none
  bool holeAt30;  // the GOTO/30,10,0 after it is a hole (not the arc's end point)
  double hole = 0;  // the X of a hole of its own (0: none)
};
const Between kBetweens[] = {
    {"ToolChange", "CUTTER/8,0\nLOADTL/2,LENGTH,90\nSPINDL/RPM,2500,CLW\n", -1, true},
    {"ArcXY", "CIRCLE/20,10,0,0,0,1,10,0,0,0,0\n", 2, false},
    // A hole in incremental mode, and back to absolute positions.
    {"IncrThenAbsol", "MODE/INCR\nGOTO/20,10,0\nMODE/ABSOL\n", -1, true, 20},
};

struct Case {
  const char* program;
  const Expand* expand;
  const Between* between;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.program << c.expand->name << c.between->name; }
std::string caseName(const ::testing::TestParamInfo<Case>& i) {
  return std::string(i.param.program) + i.param.expand->name + i.param.between->name;
}

std::vector<Case> cases(std::initializer_list<const char*> programs, bool afterMill) {
  std::vector<Case> out;
  for (const char* program : programs)
    for (const Expand& e : kExpands) {
      if (!afterMill && std::string(e.name) != "Expand") continue;
      for (const Between& b : kBetweens) out.push_back({program, &e, &b});
    }
  return out;
}

// Holes are at X10, X30 (unless it is an arc's end point), X50 on Y10
// (and the one of its own of what goes between),
// bottoms at Z-10.
std::vector<double> holes(const Between& b) {
  std::vector<double> xs = {10};
  if (b.hole != 0) xs.push_back(b.hole);
  if (b.holeAt30) xs.push_back(30);
  xs.push_back(50);
  return xs;
}

class ExpandedRs274 : public ::testing::TestWithParam<Case> {};

TEST_P(ExpandedRs274, EveryHoleIsDrilledAndTheArcRunsAtTheTop) {
  const Case& c = GetParam();
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  Posting p(c.program, part(c.program, c.expand->apt, c.between->apt));
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::string nc = p.in.get("part.VRX");
  const std::vector<PathMove> path = pathOf(runRs274(rs, p.in, "part.VRX"));
  for (double x : holes(*c.between)) {
    bool drilled = false;
    for (const PathMove& mv : path)
      drilled = drilled || (mv.call == "STRAIGHT_FEED" && std::fabs(mv.to[0] - x) <= kTol &&
                            std::fabs(mv.to[1] - 10) <= kTol && std::fabs(mv.to[2] + 10) <= kTol);
    EXPECT_TRUE(drilled) << "the hole at X" << x << " is not drilled\n" << nc;
  }
  if (c.between->arcNormal < 0) return;
  // The arcs about (20, 10) (a milled bore's are about (80, 80)).
  std::vector<PathMove> arcs;
  for (const PathMove& a : arcsOf(path))
    if (std::fabs(a.centre[0] - 20) <= kTol) arcs.push_back(a);
  ASSERT_EQ(arcs.size(), 1u) << nc;
  const PathMove& arc = arcs[0];
  const P3 start{10, 10, 0}, end{30, 10, 0}, centre{20, 10, 0};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(arc.from[a], start[a], kTol) << "the arc's start\n" << nc;
    EXPECT_NEAR(arc.to[a], end[a], kTol) << "the arc's end\n" << nc;
    if (a != arc.normal) {
      EXPECT_NEAR(arc.centre[a], centre[a], kTol) << "the arc's centre\n" << nc;
    }
  }
  EXPECT_EQ(arc.normal, c.between->arcNormal) << nc;
}

INSTANTIATE_TEST_SUITE_P(Mills, ExpandedRs274, ::testing::ValuesIn(cases({"Tovrick", "Halvetor"}, false)), caseName);
INSTANTIATE_TEST_SUITE_P(ThreeAxisAfterMill, ExpandedRs274,
                         ::testing::ValuesIn([] {
                           std::vector<Case> all = cases({"Tovrick"}, true), out;
                           for (const Case& c : all)
                             if (std::string(c.expand->name) != "Expand") out.push_back(c);
                           return out;
                         }()),
                         caseName);

// A quarter turn in YZ between expanded holes, up from the top of the first
// one (the three-axis mill with a configuration that writes the planes):
// the arc starts on its circle, at the hole's top, and the holes after it
// are drilled.
TEST(ExpandedCycle, AYzArcBetweenHolesStartsAtTheHoleTop) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  Readback rb;
  readBack(rs, kTovrickMill,
           "CYCLE/EXPAND\nRAPID\nGOTO/1,1,2\nCYCLE/DRILL,DEPTH,1,CLEAR,.2,IPM,8\nGOTO/1,1,0\n"
           "INDIRV/0,0,1\nGOFWD/(CYLNDR/1,2,0,1,0,0,1),ON,(PLANE/(POINT/1,2,0),$\n  (POINT/1,2,1),(POINT/2,2,0))\n"
           "GOTO/1,3,0\nGOTO/1,5,0\nCYCLE/OFF\nRAPID\nGOTO/1,5,5\n",
           rb);
  ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
  const std::string nc = rb.in.get("part.VRX");
  const P3 shift = shiftOf(rs, kTovrickMill);
  for (double y : {1.0, 3.0, 5.0}) {
    bool drilled = false;
    for (const PathMove& mv : rb.path)
      drilled = drilled || (mv.call == "STRAIGHT_FEED" && std::fabs(mv.to[0] - 1 - shift[0]) <= kTol &&
                            std::fabs(mv.to[1] - y - shift[1]) <= kTol && std::fabs(mv.to[2] + 1 - shift[2]) <= kTol);
    EXPECT_TRUE(drilled) << "the hole at Y" << y << " is not drilled\n" << nc;
  }
  const std::vector<PathMove> arcs = arcsOf(rb.path);
  ASSERT_EQ(arcs.size(), 1u) << nc;
  expectNear(arcs[0].from, plus({1, 1, 0}, shift), "the arc's start\n" + nc);
  expectNear(arcs[0].to, plus({1, 2, 1}, shift), "the arc's end\n" + nc);
  for (int a = 1; a < 3; ++a) EXPECT_NEAR(arcs[0].centre[a], (a == 1 ? 2 : 0) + shift[a], kTol) << nc;
  EXPECT_EQ(arcs[0].normal, 0) << nc;
}

// The head-head machine: the tip of every block through the heads' forward
// kinematics (the pivot 150 mm above the gauge line, tools 100 and 90 mm
// long). A block in machine coordinates (G53) leaves the height unknown
// until a Z word places the pivot again.
class ExpandedHead : public ::testing::TestWithParam<Case> {};

TEST_P(ExpandedHead, EveryHoleIsDrilledAndTheArcRunsAtTheTop) {
  const Case& c = GetParam();
  Posting p("Drunmere", part("Drunmere", c.expand->apt, c.between->apt));
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::string text = p.in.get("part.VRX");
  // The second tool is 10 mm shorter.
  double comp = 250;
  const std::vector<head::TipStop> stops = head::tipStops(lines(text), [&](const std::string& b) {
    if (b.find("T2 M6") != std::string::npos) comp = 240;
    if (b.find("T1 M6") != std::string::npos) comp = 250;
    return comp;
  });
  std::vector<head::V3> feedEnds;
  std::vector<std::pair<head::V3, head::V3>> arcs;  // start, end
  for (std::size_t k = 0; k < stops.size(); ++k) {
    const head::TipStop& s = stops[k];
    if (s.motion == 1) feedEnds.push_back(s.tip);
    // (A milled bore's arcs lie about (80, 80).)
    if ((s.motion == 2 || s.motion == 3) && k > 0 && s.tip[0] < 60) arcs.push_back({stops[k - 1].tip, s.tip});
  }
  for (double x : holes(*c.between)) {
    bool drilled = false;
    for (const head::V3& e : feedEnds)
      drilled = drilled || (std::fabs(e[0] - x) <= kTol && std::fabs(e[1] - 10) <= kTol && std::fabs(e[2] + 10) <= kTol);
    EXPECT_TRUE(drilled) << "the hole at X" << x << " is not drilled\n" << text;
  }
  if (c.between->arcNormal < 0) return;
  ASSERT_EQ(arcs.size(), 1u) << text;
  const head::V3 start{10, 10, 0}, end{30, 10, 0};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(arcs[0].first[a], start[a], kTol) << "the arc's start\n" << text;
    EXPECT_NEAR(arcs[0].second[a], end[a], kTol) << "the arc's end\n" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Drunmere, ExpandedHead, ::testing::ValuesIn(cases({"Drunmere"}, true)), caseName);

}  // namespace
}  // namespace zem::test
