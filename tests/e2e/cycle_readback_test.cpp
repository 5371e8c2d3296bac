// Canned and helical cycles read back as a control runs them: LinuxCNC's
// rs274 expands every canned-cycle block into its moves, and the holes it
// drills, the depth of each peck, where the tool goes between holes, the
// spindle's turning in a tapped hole and the arcs of the milling cycles are
// checked against the part program's cycle statements, on each program that
// shares the core's cycle code (tests/support/readback.h for the machines).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/readback.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

// Where the interpreter has the tool at the part point `at` from which the
// first hole is approached, less that point.
P3 shiftAt(const std::vector<PathMove>& path, const P3& at) {
  return shiftBefore(path, at, [&](const PathMove& m) { return m.to[0] != at[0] || m.to[1] != at[1]; });
}

// The places (X, Y) where a feed move goes down to `bottom` or below: the
// holes drilled.
std::vector<std::array<double, 2>> holesOf(const std::vector<PathMove>& path, double bottom) {
  std::vector<std::array<double, 2>> holes;
  for (const PathMove& m : path)
    if (m.call == "STRAIGHT_FEED" && m.to[2] < m.from[2] && m.to[2] <= bottom + 1e-6) holes.push_back({m.to[0], m.to[1]});
  return holes;
}

// A hole drilled, then CYCLE/EXPAND and a second hole, then CYCLE/OFF and two
// plain moves: whatever the machine made of the second hole (a canned block
// on Halvetor and Drunmere, explicit moves on Tovrick), after CYCLE/OFF the
// control drills no more.
TEST(CycleReadback, NoHoleAfterTheCancel) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "SET/CYCLE,DEPTH,ABS\n"
      "GOTO/0,0,1,0,0,1\n"
      "CYCLE/DRILL,DEPTH,1,CLEAR,.1,IPM,10\n"
      "GOTO/1,1,0\n"
      "CYCLE/EXPAND\n"
      "GOTO/2,1,0\n"
      "CYCLE/OFF\n"
      "GOTO/3,1,1\n"
      "GOTO/4,1,1\n";
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    const auto holes = holesOf(rb.path, shift[2] - 1.0);
    EXPECT_EQ(holes, (std::vector<std::array<double, 2>>{{1, 1}, {2, 1}})) << rb.in.get("part.VRX");
    ASSERT_FALSE(rb.path.empty());
    expectNear(rb.path.back().to, plus({4, 1, 1}, shift), "last move");
  }
}

// A peck cycle with the return to the initial level, cancelled and resumed
// with CYCLE/ON: the resumed hole still pecks by its step (G83 with its Q,
// four pecks to depth 1 by 0.3) and still returns to the initial level (Z1),
// not to the R plane.
TEST(CycleReadback, ResumedCycleKeepsItsWords) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "SET/CYCLE,DEPTH,ABS\n"
      "GOTO/0,0,1,0,0,1\n"
      "CYCLE/DEEP,STEP,.3,DEPTH,1,CLEAR,.1,IPM,8,RTRCTO,1\n"
      "GOTO/1,1,0\n"
      "CYCLE/OFF\n"
      "CYCLE/ON\n"
      "GOTO/2,1,0\n"
      "CYCLE/OFF\n"
      "GOTO/3,1,1\n";
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    for (double x : {1.0, 2.0}) {
      // The feeds down at the hole: one per peck, none deeper than a step
      // below the last.
      std::vector<double> pecks;
      double top = 0;
      for (const PathMove& mv : rb.path) {
        if (std::fabs(mv.to[0] - (x + shift[0])) > 1e-6 || std::fabs(mv.from[0] - mv.to[0]) > 1e-6) continue;
        if (mv.call == "STRAIGHT_FEED" && mv.to[2] < mv.from[2]) pecks.push_back(mv.to[2] - shift[2]);
        top = mv.to[2] - shift[2];  // where the hole leaves the tool
      }
      EXPECT_EQ(pecks.size(), 4u) << "hole at X" << x << "\n" << rb.in.get("part.VRX");
      for (std::size_t i = 1; i < pecks.size(); ++i) EXPECT_LE(pecks[i - 1] - pecks[i], 0.3 + 1e-6) << "X" << x;
      if (!pecks.empty()) EXPECT_NEAR(pecks.back(), -1.0, 0.0011) << "X" << x;
      EXPECT_NEAR(top, 1.0, 0.0011) << "X" << x << ": the return level";
    }
  }
}

// The Z and R words of every block of a cycle that writes them.
std::vector<std::array<double, 2>> depthWords(const std::vector<std::string>& nc) {
  const std::regex z(" Z(-?[0-9.]+)"), r(" R(-?[0-9.]+)");
  std::vector<std::array<double, 2>> out;
  bool in = false;
  for (const std::string& l : nc) {
    if (l.find("G81") != std::string::npos) in = true;
    if (l.find("G80") != std::string::npos) in = false;
    std::smatch mz, mr;
    if (in && std::regex_search(l, mz, z) && std::regex_search(l, mr, r))
      out.push_back({std::stod(mz[1]), std::stod(mr[1])});
  }
  return out;
}

// SET/CYCLE,DEPTH,INCR (the start setting): the depth and the R plane are
// written from each hole's top, in the first block and in a later block for
// a hole with another top alike: every Z is -1 and every R 0.1.
TEST(CycleReadback, IncrementalDepthHasOneMeaningThroughTheCycle) {
  const std::string body =
      "SET/CYCLE,DEPTH,INCR\n"
      "GOTO/0,0,1,0,0,1\n"
      "CYCLE/DRILL,DEPTH,1,CLEAR,.1,IPM,10\n"
      "GOTO/1,1,0\n"
      "GOTO/2,1,-.5\n"
      "GOTO/3,1,-.25\n"
      "CYCLE/OFF\n";
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    postOn(*m, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const auto words = depthWords(lines(rb.in.get("part.VRX")));
    EXPECT_GE(words.size(), 2u) << rb.in.get("part.VRX");
    for (const auto& w : words) {
      EXPECT_EQ(w[0], -1.0) << rb.in.get("part.VRX");
      EXPECT_EQ(w[1], 0.1) << rb.in.get("part.VRX");
    }
  }
}

// Two holes tapped with the spindle counter-clockwise and written as moves:
// the tap goes down turning as programmed, comes out turning the other way,
// and the next hole is entered turning as programmed again.
TEST(CycleReadback, ExpandedTapTurnsBackToTheProgrammedDirection) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "SPINDL/RPM,500,CCLW\n"
      "GOTO/0,0,1,0,0,1\n"
      "CYCLE/EXPAND\n"
      "CYCLE/TAP,DEPTH,.5,CLEAR,.1,LEAD,.05\n"
      "GOTO/1,1,0\n"
      "GOTO/2,1,0\n"
      "CYCLE/OFF\n";
  for (const Mill* m : {&kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb, true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    std::string turning, afterLastUp;
    int down = 0, up = 0;
    std::size_t k = 0;  // the path's move for each motion call
    for (const Canon& c : rb.canon) {
      if (c.call.find("SPINDLE") != std::string::npos) {
        turning = c.call;
        if (up == 2 && afterLastUp.empty()) afterLastUp = c.call;
        continue;
      }
      if (c.call.rfind("SELECT_PLANE", 0) == 0) continue;
      const PathMove& mv = rb.path.at(k++);
      if (mv.call != "STRAIGHT_FEED" || mv.from[2] == mv.to[2]) continue;
      const bool inHole = std::fmin(mv.from[2], mv.to[2]) < shift[2] - 1e-6;
      if (!inHole) continue;
      if (mv.to[2] < mv.from[2]) {
        ++down;
        EXPECT_EQ(turning, "START_SPINDLE_COUNTERCLOCKWISE") << "into the hole at X" << mv.to[0];
      } else {
        ++up;
        EXPECT_EQ(turning, "START_SPINDLE_CLOCKWISE") << "out of the hole at X" << mv.to[0];
      }
    }
    EXPECT_EQ(down, 2) << rb.in.get("part.VRX");
    EXPECT_EQ(up, 2);
    EXPECT_EQ(afterLastUp, "START_SPINDLE_COUNTERCLOCKWISE") << "after the last hole";
  }
}

// A word of the NC program whose value the control would read as zero:
// F0 stops a feed or faults the control, Q0 a peck that never pecks.
bool zeroWord(const std::vector<std::string>& nc, std::string& which) {
  const std::regex word(" ([FQ])(-?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+))(?= |$)");
  for (const std::string& l : nc) {
    for (std::sregex_iterator i(l.begin(), l.end(), word), e; i != e; ++i) {
      const std::string v = (*i)[2];
      if (v.find_first_of("123456789") == std::string::npos) {
        which = l;
        return true;
      }
    }
  }
  return false;
}

// Zero leads, feeds and pecks in a cycle statement, on all four programs: a
// lead of 0, a thread count whose lead shows as 0, a peck step that shows as
// Q0 are error 41; a feed of 0 is the feed error where the machine holds no
// feed limits (Tovrick, Salquin), and raised to the lowest feed with a
// warning where it does (Halvetor, Drunmere). A refused statement arms no
// cycle: the point after it is a plain move. No block carries F0 or Q0.
TEST(CycleReadback, NoZeroLeadFeedOrPeck) {
  struct Prog {
    const char* program;
    std::string cfg;  // a test machine below tests/e2e/fixtures, or the shipped one
    std::string head, hole, after;
    bool feedLimits;
  };
  const std::string mill = "GOTO/0,0,1,0,0,1\n";
  const Prog progs[] = {
      {"Halvetor", "CYC1.CFG", kHalvetorMill.preamble + mill, "GOTO/1,1,0\n", "GOTO/1,1,1\n", true},
      {"Drunmere", "head/HH5.CFG", kDrunmereMill.preamble + mill, "GOTO/1,1,0\n", "GOTO/1,1,1\n", true},
      {"Tovrick", "tovrick/T3M.CFG", kTovrickMill.preamble + mill, "GOTO/1,1,0\n", "GOTO/1,1,1\n", false},
      {"Salquin", "",
       "PARTNO 1001 SHAFT\nMACHIN/Salquin,UNITS,INCHES,OUT,INCHES\nFROM/5,0,5\n"
       "TURRET/FACE,5,ADJUST,5,QUADRT,0\nSPINDL/RPM,1200,CLW\nGOTO/0,0,0.3\n",
       "GOTO/0,0,0\n", "GOTO/0,0,0.5\n", false},
  };
  struct Stmt {
    std::string text;
    bool feed;     // a feed of 0 (not a lead or a step): the feed error
    bool limited;  // the feed goes through the machine's feed limits
    bool mills;    // a cycle the turning centre has not
  };
  const Stmt stmts[] = {
      {"CYCLE/TAP,DEPTH,.5,CLEAR,.1,LEAD,0", false, false, false},
      {"CYCLE/TAP,DEPTH,.5,CLEAR,.1,TPI,10000000", false, false, false},
      {"CYCLE/DEEP,DEPTH,0.75,STEP,0.00004,CLEAR,.1,IPM,6", false, false, false},
      {"CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,0", true, true, false},
      {"CYCLE/DRILL,.5,.1,0,0", true, false, false},  // the short form: no feed limits
      {"CYCLE/MILL,DIAMTR,1,DEPTH,.5,PITCH,.1,IPM,0,CLEAR,.1", true, true, true},
  };
  const std::regex cycleCode("G(7[346]|8[1-9])\\b");
  for (const Prog& p : progs) {
    for (const Stmt& s : stmts) {
      if (s.mills && std::string(p.program) == "Salquin") continue;
      SCOPED_TRACE(std::string(p.program) + ": " + s.text);
      Install in;
      if (!p.cfg.empty()) installCfg(in, p.cfg);
      in.put("part.apt", p.head + s.text + "\n" + p.hole + "CYCLE/OFF\n" + p.after + "FINI\n");
      const Result res = in.post(p.program, {"part.apt"});
      const std::vector<std::string> nc = lines(in.get("part.VRX"));
      const std::vector<std::string> listing = lines(in.get("part.NCList"));
      std::string which;
      EXPECT_FALSE(zeroWord(nc, which)) << which;
      const bool refused = !(s.limited && p.feedLimits);
      EXPECT_EQ(res.exitCode, refused ? 1 : 0) << res.console;
      if (!refused) continue;
      const std::string error = s.feed ? "!!! ERROR!  - FEDRAT REQUESTED BELOW MINIMUM --"
                                       : "!!! ERROR!  - PARAMETER VALUE INVALID----------";
      EXPECT_TRUE(std::any_of(listing.begin(), listing.end(),
                              [&](const std::string& l) { return l.rfind(error, 0) == 0; }))
          << in.get("part.NCList");
      for (const std::string& l : nc) EXPECT_FALSE(std::regex_search(l, cycleCode)) << l;
    }
  }
}

// The helical cycles under SET/CIRCLE,FULL,RADIUS and, on Halvetor, without
// a rapid rate: every turn is a whole circle about the hole's centre at the
// pass radius 0.25 (cutter 0.5 in a hole of 1), written so that the control
// can cut it (centre words, not a radius), and the moves back to the centre
// and out of the hole carry a feed the control can run, or go at rapid.
TEST(CycleReadback, HelicalCyclesCutWholeTurnsAndNoZeroFeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "CUTTER/.5,0\n"
      "SPINDL/RPM,1000,CLW\n"
      "SET/CIRCLE,FULL,RADIUS\n"
      "GOTO/3,3,1,0,0,1\n"
      "GOTO/3,3,0\n"
      "CYCLE/MILL,DIAMTR,1,DEPTH,.2,PITCH,.1,IPM,10,CLEAR,.1\n"
      "GOTO/3,3,0\n"
      "CYCLE/OFF\n"
      "GOTO/5,3,0\n"
      "CYCLE/THREAD,DIAMTR,1,DEPTH,.3,PITCH,.1,IPM,10\n"
      "GOTO/5,3,0\n"
      "CYCLE/OFF\n"
      "GOTO/5,3,1\n";
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    std::string which;
    EXPECT_FALSE(zeroWord(lines(rb.in.get("part.VRX")), which)) << which;
    const P3 shift = shiftAt(rb.path, {3, 3, 1});
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    EXPECT_GE(arcs.size(), 5u) << rb.in.get("part.VRX");
    for (const PathMove& a : arcs) {
      const double x = a.centre[0] - shift[0] < 4 ? 3 : 5;
      EXPECT_NEAR(a.centre[0], x + shift[0], 0.0011);
      EXPECT_NEAR(a.centre[1], 3 + shift[1], 0.0011);
      EXPECT_NEAR(a.radiusAt(a.to), 0.25, 0.0011);
      EXPECT_NEAR(std::fabs(a.turned), 360.0, 0.01);
    }
  }
}

// A bore milled on a helix starts where the positioning block leaves the
// tool, at the hole's clearance height, whatever height the tool stood at
// when the cycle was given (above the clearance, or down in a pocket): the
// first turn neither climbs to that height nor drops from it steeper than
// the pitch, every turn goes down at most one pitch, and the last ends at
// the depth.
TEST(CycleReadback, AHelixStartsAtTheClearanceItWasTakenTo) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  for (const char* before : {"1", "-0.3"}) {
    const std::string body = std::string("CUTTER/.5,0\nSPINDL/RPM,1000,CLW\nGOTO/0,0,1,0,0,1\nGOTO/0,0,") + before +
                             "\nCYCLE/MILL,DIAMTR,1,DEPTH,.5,PITCH,.1,IPM,10,CLEAR,.1\nGOTO/3,3,0\nCYCLE/OFF\n"
                             "GOTO/3,3,1\n";
    for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
      SCOPED_TRACE(std::string(m->program) + ", the tool at Z" + before);
      Readback rb;
      readBack(rs, *m, body, rb);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const P3 shift = shiftAt(rb.path, {0, 0, std::stod(before)});
      std::vector<PathMove> turns;
      for (const PathMove& a : arcsOf(rb.path))
        if (a.from[2] != a.to[2]) turns.push_back(a);
      ASSERT_FALSE(turns.empty()) << rb.in.get("part.VRX");
      EXPECT_NEAR(turns.front().from[2] - shift[2], 0.1, 1e-4) << rb.in.get("part.VRX");
      for (const PathMove& a : turns) {
        EXPECT_LT(a.to[2], a.from[2]) << "a turn that climbs, N" << a.n;
        EXPECT_LE(a.from[2] - a.to[2], 0.1 + 1e-4) << "a turn steeper than the pitch, N" << a.n;
      }
      EXPECT_NEAR(turns.back().to[2] - shift[2], -0.5, 1e-4);
    }
  }
}

// The helical cycles mill in the machine's XY plane: along a tilted tool
// the head-head machine refuses the hole (error 8) rather than write it as a
// drilled hole or as circles the tilted tool would not cut as programmed.
TEST(CycleReadback, HelicalCycleAlongATiltedToolIsRefused) {
  Readback rb;
  postOn(kDrunmereMill,
         "CUTTER/.5,0\n"
         "GOTO/0,-1,1,0,-0.5,0.8660254\n"
         "CYCLE/MILL,DIAMTR,1,DEPTH,.2,PITCH,.1,IPM,10,CLEAR,.1\n"
         "GOTO/0,0,0\n"
         "CYCLE/OFF\n",
         rb);
  EXPECT_EQ(rb.res.exitCode, 1) << rb.res.console;
  const std::vector<std::string> listing = lines(rb.in.get("part.NCList"));
  EXPECT_TRUE(std::any_of(listing.begin(), listing.end(), [](const std::string& l) {
    return l.rfind("!!! ERROR!  - TOOL AXIS NOT NORMAL TO XY PLANE-", 0) == 0;
  })) << rb.in.get("part.NCList");
  const std::regex feed("\\bG0?[123]\\b");
  for (const std::string& l : lines(rb.in.get("part.VRX")))
    EXPECT_FALSE(std::regex_search(l, feed)) << "no feed into the hole: " << l;
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// What the part program does after its canned cycle, as the control runs
// it. The control leaves the tool at the return level of the last hole (the
// R plane, or the initial level with RTRCTO), holding the cycle's feed: the
// next moves must state the Z and the feed they need. Each case ends with
// two moves whose places and feed the interpreter must show: a point at the
// last hole's bottom height (the height the postprocessor once took the
// tool to stand at), an arc after the cycle (the control would cut it at
// the cycle's feed), a radius word in incremental mode after the R plane
// of a cycle, and a cycle after an arc in another plane (the control would
// drill along the other axis).
TEST(CycleReadback, TheMovesAfterACycleStartFromWhereTheCycleLeftTheTool) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const Mill* mill;
    std::string body;
    P3 start;                 // the first point: where the shift is measured
    std::array<P3, 2> ends;   // the last two moves' ends
    bool arc;                 // the last move is an arc about `centre`, turning `turned`
    P3 centre;
    double turned;
  };
  const std::string hole = "GOTO/0,0,2\nCYCLE/DRILL,DEPTH,0.5,CLEAR,0.2,IPM,8";
  const std::string holes = "\nGOTO/-2,0,0\nGOTO/-1.5,2,1.5\nCYCLE/OFF\n";
  // To the bottom height of the last hole (Z1), then along it.
  const std::string level = "GOTO/-1,-2,1\nGOTO/-1,-3,1\n";
  // To (1, 0, 1), then a quarter circle about (0, 0) counter-clockwise.
  const std::string arc = "GOTO/1,0,1\nCIRCLE/0,0,1,0,0,-1,1,0,0,0,0\nGOTO/0,1,1\n";
  const std::string incr = "GOTO/1,0,1\nMODE/INCR\nSET/CIRCLE,FULL,RADIUS\nCIRCLE/0,0,1,0,0,-1,1,0,0,0,0\nGOTO/0,1,1\n";
  std::vector<Case> cases;
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    cases.push_back({m, hole + ",RTRCTO,1" + holes + level, {0, 0, 2}, {{{-1, -2, 1}, {-1, -3, 1}}}, false, {}, 0});
    cases.push_back({m, hole + holes + level, {0, 0, 2}, {{{-1, -2, 1}, {-1, -3, 1}}}, false, {}, 0});
    cases.push_back({m, hole + holes + arc, {0, 0, 2}, {{{1, 0, 1}, {0, 1, 1}}}, true, {0, 0, 1}, 90});
  }
  for (const Mill* m : {&kDrunmereMill, &kTovrickMill})
    cases.push_back({m, hole + holes + incr, {0, 0, 2}, {{{1, 0, 1}, {0, 1, 1}}}, true, {0, 0, 1}, 90});
  // A YZ half circle from (0, 0, 0) over (0, 1, 1), then a hole at (2, 2).
  const std::string yz =
      "GOTO/0,0,0\nINDIRV/0,1,0\nGOFWD/(CYLNDR/0,0,1,1,0,0,1),ON,(PLANE/(POINT/0,0,1),$\n  (POINT/0,0,2),(POINT/1,0,1))\n" +
      hole + "\nGOTO/2,2,0\nCYCLE/OFF\nGOTO/3,3,2\n";
  for (const Mill* m : {&kHalvetorMill, &kTovrickMill})
    cases.push_back({m, yz, {0, 0, 2}, {{{2, 2, -0.5}, {3, 3, 2}}}, false, {}, 0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.mill->program + std::string(":\n") + c.body);
    Readback rb;
    readBack(rs, *c.mill, "SET/CYCLE,DEPTH,ABS\n" + c.body, rb, false, "", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, c.start);
    ASSERT_GE(rb.path.size(), 2u) << rb.in.get("part.VRX");
    const std::string program = rb.in.get("part.VRX");
    if (c.arc) {
      const PathMove& a = rb.path.back();
      ASSERT_TRUE(a.arc()) << program;
      expectNear(a.from, plus(c.ends[0], shift), "the arc's start");
      expectNear(a.to, plus(c.ends[1], shift), "the arc's end");
      EXPECT_NEAR(a.radiusAt(a.from), 1.0, 0.0011) << program;
      EXPECT_NEAR(a.radiusAt(a.to), 1.0, 0.0011) << program;
      EXPECT_NEAR(a.turned, c.turned, 0.01) << program;
      for (int k = 0; k < 2; ++k) EXPECT_NEAR(a.centre[k], c.centre[k] + shift[k], 0.0011) << program;
      // The programmed feed, not the cycle's.
      EXPECT_EQ(a.feed, preambleFeed(*c.mill)) << program;
    } else if (c.ends[0][2] < 0) {
      // The hole drilled along Z at its point.
      const auto holes = holesOf(rb.path, c.ends[0][2] + shift[2]);
      EXPECT_EQ(holes, (std::vector<std::array<double, 2>>{{c.ends[0][0] + shift[0], c.ends[0][1] + shift[1]}}))
          << program;
      expectNear(rb.path.back().to, plus(c.ends[1], shift), "the point after the hole");
    } else {
      // One feed move to each point: Z goes out after the cycle.
      const PathMove& first = rb.path[rb.path.size() - 2];
      const PathMove& second = rb.path.back();
      EXPECT_EQ(first.call, "STRAIGHT_FEED") << program;
      expectNear(first.to, plus(c.ends[0], shift), "the point after the cycle");
      expectNear(second.to, plus(c.ends[1], shift), "the point after it");
    }
  }
}

}  // namespace
}  // namespace zem::test
