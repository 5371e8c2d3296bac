// Canned and helical cycles read back as a control runs them: LinuxCNC's
// rs274 expands every canned-cycle block into its moves, and the holes it
// drills, the depth of each peck, where the tool goes between holes, the
// spindle's turning in a tapped hole and the arcs of the milling cycles are
// checked against the part program's cycle statements, on each program that
// shares the core's cycle code (tests/support/readback.h for the machines).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/draw.h"
#include "tests/support/head_kinematics.h"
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
// four pecks to depth 1 by 0.3); the first hole returns to the initial
// level (Z1), the resumed one to the R plane (Z0.1), as after every CYCLE
// statement that does not ask for the initial level.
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
      if (!pecks.empty()) {
        EXPECT_NEAR(pecks.back(), -1.0, 0.0011) << "X" << x;
      }
      EXPECT_NEAR(top, x == 1.0 ? 1.0 : 0.1, 0.0011) << "X" << x << ": the return level";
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

// The helical cycles under SET/CIRCLE,FULL,RADIUS and under
// SET/CIRCLE,FULL,OFFSET,ABS (the control set up for absolute centres,
// G90.1), each over two holes and, on Halvetor, without a rapid rate: at
// every hole each turn is a whole circle about that hole's centre at the
// pass radius 0.25 (cutter 0.5 in a hole of 1), written so that the control
// can cut it (centre words, not a radius; the centre itself under ABS), the
// helix reaches the hole's depth and goes no deeper, nothing cuts the part
// away from the holes (a further hole is milled as the first, never drilled
// at a feed through the part from the one before), and the moves back to
// the centre and out of the hole carry a feed the control can run, or go at
// rapid.
TEST(CycleReadback, HelicalCyclesCutWholeTurnsAndNoZeroFeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Form {
    const char* circle;
    const char* setup;
  };
  const Form forms[] = {{"FULL,RADIUS", ""}, {"FULL,OFFSET,ABS", "G90.1\n"}};
  struct Hole {
    double x, y, bottom;
  };
  const Hole holes[] = {{3, 3, -0.2}, {3, 6, -0.2}, {6, 3, -0.3}, {6, 6, -0.3}};
  for (const Form& f : forms) {
    const std::string body = std::string("CUTTER/.5,0\nSPINDL/RPM,1000,CLW\nSET/CIRCLE,") + f.circle +
                             "\n"
                             "GOTO/0,0,1,0,0,1\n"
                             "GOTO/3,3,1\n"
                             "GOTO/3,3,0\n"
                             "CYCLE/MILL,DIAMTR,1,DEPTH,.2,PITCH,.1,IPM,10,CLEAR,.1\n"
                             "GOTO/3,3,0\n"
                             "GOTO/3,6,0\n"
                             "CYCLE/OFF\n"
                             "GOTO/6,3,0\n"
                             "CYCLE/THREAD,DIAMTR,1,DEPTH,.3,PITCH,.1,IPM,10\n"
                             "GOTO/6,3,0\n"
                             "GOTO/6,6,0\n"
                             "CYCLE/OFF\n"
                             "GOTO/6,6,1\n";
    for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
      SCOPED_TRACE(m->program + std::string(", SET/CIRCLE,") + f.circle);
      Readback rb;
      readBack(rs, *m, body, rb, false, f.setup);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const std::string program = rb.in.get("part.VRX");
      std::string which;
      EXPECT_FALSE(zeroWord(lines(program), which)) << which;
      const P3 shift = shiftAt(rb.path, {0, 0, 1});
      // The hole a place belongs to: the nearest one.
      auto holeOf = [&](const P3& p) {
        const Hole* best = &holes[0];
        for (const Hole& h : holes)
          if (std::hypot(p[0] - shift[0] - h.x, p[1] - shift[1] - h.y) <
              std::hypot(p[0] - shift[0] - best->x, p[1] - shift[1] - best->y))
            best = &h;
        return best;
      };
      std::vector<double> deepest(std::size(holes), 1e9);
      for (const PathMove& a : rb.path) {
        const Hole* h = holeOf(a.to);
        const double offCentre = std::hypot(a.to[0] - shift[0] - h->x, a.to[1] - shift[1] - h->y);
        // Below the part's top: within the hole, never below its bottom.
        if (a.to[2] - shift[2] < -1e-4) {
          EXPECT_LE(offCentre, 0.25 + 0.0011) << "a cut away from the holes, N" << a.n << "\n" << program;
          EXPECT_GE(a.to[2] - shift[2], h->bottom - 1e-4) << "below the hole's bottom, N" << a.n;
          deepest[static_cast<std::size_t>(h - holes)] = std::fmin(deepest[static_cast<std::size_t>(h - holes)],
                                                                    a.to[2] - shift[2]);
        }
        if (!a.arc()) continue;
        EXPECT_NEAR(a.centre[0], h->x + shift[0], 0.0011) << "N" << a.n << "\n" << program;
        EXPECT_NEAR(a.centre[1], h->y + shift[1], 0.0011) << "N" << a.n;
        EXPECT_NEAR(a.radiusAt(a.to), 0.25, 0.0011) << "N" << a.n;
        EXPECT_NEAR(std::fabs(a.turned), 360.0, 0.01) << "N" << a.n;
      }
      for (std::size_t k = 0; k < std::size(holes); ++k)
        EXPECT_NEAR(deepest[k], holes[k].bottom, 1e-4) << "the hole at X" << holes[k].x << " Y" << holes[k].y;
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

// ---------------------------------------------------------------- feeds per revolution and spindle speeds

// The feed of the first feed move down into the hole at (x, y); 0 when no
// feed move goes down there.
double feedDownAt(const std::vector<PathMove>& path, double x, double y) {
  for (const PathMove& m : path)
    if (m.call == "STRAIGHT_FEED" && m.to[2] < m.from[2] && std::fabs(m.to[0] - x) <= 1e-4 &&
        std::fabs(m.to[1] - y) <= 1e-4)
      return m.feed;
  return 0;
}

// A cycle feed given per revolution or by a thread's lead is a feed per
// minute only at one speed: after every change of the spindle speed the
// next hole is drilled (or tapped) at the feed per revolution times the new
// speed, on every mill, whether the cycle stays on through the change or
// is turned off and on again around it. Generated programs: a cycle of
// one of those feeds at one speed, holes, changes of the speed between
// them. Read back, each hole is fed down at its own speed's feed.
TEST(CycleReadback, GeneratedFeedsPerRevolutionFollowTheSpindleSpeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Form {
    const char* statement;  // the cycle statement up to its feed
    const char* feed;       // the feed word and value, %g of the feed per revolution
    bool tpi;               // the value is threads per inch
  };
  const Form forms[] = {
      {"CYCLE/TAP,DEPTH,.5,CLEAR,.1,", "TPI,%g", true},
      {"CYCLE/TAP,DEPTH,.5,CLEAR,.1,", "LEAD,%g", false},
      {"CYCLE/TAP,DEPTH,.5,CLEAR,.1,", "IPR,%g", false},
      {"CYCLE/DRILL,DEPTH,.4,CLEAR,.1,", "IPR,%g", false},
      {"CYCLE/DEEP,DEPTH,.4,CLEAR,.1,STEP,.15,", "IPR,%g", false},
  };
  constexpr double kLeads[] = {0.025, 0.04, 0.05, 0.0625};  // 40, 25, 20, 16 to the inch
  constexpr int kSpeeds[] = {200, 300, 450, 600, 800};
  const Mill* mills[] = {&kHalvetorMill, &kDrunmereMill, &kTovrickMill};
  const int count = programCount(18);
  int reported = 0;
  for (int n = 0; n < count && reported < 3; ++n) {
    Draw d(static_cast<std::uint32_t>(n + 1) * 69069u + seedShift());
    const Mill& mill = *mills[static_cast<std::size_t>(n) % 3];
    const Form& form = d.pick(forms);
    const double lead = d.pick(kLeads);
    int rpm = d.pick(kSpeeds);
    char feed[40];
    std::snprintf(feed, sizeof feed, form.feed, form.tpi ? 1.0 / lead : lead);
    std::ostringstream apt;
    apt << "SPINDL/RPM," << rpm << ",CLW\nSET/CYCLE,DEPTH,ABS\nRAPID\nGOTO/0,0,1,0,0,1\n"
        << form.statement << feed << "\n";
    struct Hole {
      double x, y, feed;
    };
    std::vector<Hole> holes;
    const int holeCount = 2 + static_cast<int>(d.below(3));
    for (int h = 0; h < holeCount; ++h) {
      if (h > 0 && d.below(4) != 0) {
        // Another speed; now and then with the cycle off around it.
        int next = d.pick(kSpeeds);
        if (next == rpm) next = rpm == 200 ? 300 : 200;
        rpm = next;
        const bool aside = d.below(3) == 0;
        if (aside) apt << "CYCLE/OFF\n";
        apt << "SPINDL/RPM," << rpm << ",CLW\n";
        if (aside) apt << "CYCLE/ON\n";
      }
      const Hole hole{1.0 + h, static_cast<double>(d.below(3)), lead * rpm};
      apt << "GOTO/" << hole.x << "," << hole.y << ",0\n";
      holes.push_back(hole);
    }
    apt << "CYCLE/OFF\nGOTO/0,0,1\n";
    SCOPED_TRACE(std::string(mill.program) + ", program " + std::to_string(n) + ":\n" + apt.str());
    Readback rb;
    readBack(rs, mill, apt.str(), rb, false, "", true);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    std::ostringstream faults;
    for (const Hole& h : holes) {
      const double f = feedDownAt(rb.path, h.x + shift[0], h.y + shift[1]);
      // (The F word's decimals: one on the head-head machine.)
      if (std::fabs(f - h.feed) > 0.051)
        faults << "hole at X" << h.x << " Y" << h.y << " fed at " << f << ", not " << h.feed << "\n";
    }
    if (faults.str().empty()) continue;
    ++reported;
    ADD_FAILURE() << faults.str() << rb.in.get("part.VRX");
  }
}

// The tap of the fault as the shop met it, on every mill and the turning
// centre: 20 threads to the inch at 600 rpm, a second hole after the
// speed went down to 300 (or, on the turning centre, the cycle turned on
// again at 200 after a first hole at 300). The second hole's cycle block
// carries the feed at its own speed; the mills' read back tap it at that
// feed.
TEST(CycleReadback, ATapAfterASpeedChangeFollowsItsThread) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const Mill* mill;
    const char* units;  // on the MACHIN statement
    const char* feed;   // the tap's lead
    const char* change; // between the holes
    double first, second;  // the feeds of the two holes, output units a minute
    double scale;          // output units per part-program unit
  };
  const Case cases[] = {
      {&kTovrickMill, "", "TPI,20", "SPINDL/RPM,300,CLW\n", 30, 15, 1},
      {&kTovrickMill, "", "LEAD,.05", "CYCLE/OFF\nSPINDL/RPM,300,CLW\nCYCLE/ON\n", 30, 15, 1},
      {&kTovrickMill, "", "IPR,.05", "SPINDL/RPM,300,CLW\n", 30, 15, 1},
      {&kHalvetorMill, "", "TPI,20", "SPINDL/RPM,300,CLW\n", 30, 15, 1},
      {&kHalvetorMill, ",UNITS,MM,OUT,MM", "MMPR,1.25", "SPINDL/RPM,300,CLW\n", 750, 375, 1},
      {&kHalvetorMill, "", "LEAD,.05", "CYCLE/OFF\nSPINDL/RPM,300,CLW\nCYCLE/ON\n", 30, 15, 1},
      {&kDrunmereMill, "", "IPR,.05", "SPINDL/RPM,300,CLW\n", 30, 15, 1},
      {&kDrunmereMill, ",UNITS,MM,OUT,MM", "MMPR,1.25", "SPINDL/RPM,300,CLW\n", 750, 375, 1},
      {&kDrunmereMill, "", "TPI,20", "CYCLE/OFF\nSPINDL/RPM,300,CLW\nCYCLE/ON\n", 30, 15, 1},
  };
  for (const Case& c : cases) {
    // Metric programs go to millimetres: the holes 25.4 apart.
    const double u = std::string(c.units).empty() ? 1.0 : 25.4;
    MillVariant v(*c.mill, c.units, toolAndSpindle(*c.mill, 600));
    std::ostringstream apt;
    apt << "SET/CYCLE,DEPTH,ABS\nRAPID\nGOTO/0,0," << u << ",0,0,1\nCYCLE/TAP,DEPTH," << 0.5 * u << ",CLEAR,"
        << 0.2 * u << "," << c.feed << "\nGOTO/" << u << "," << u << ",0\n"
        << c.change << "GOTO/" << 2 * u << "," << u << ",0\nCYCLE/OFF\nGOTO/0,0," << u << "\n";
    SCOPED_TRACE(std::string(c.mill->program) + c.units + ":\n" + apt.str());
    Readback rb;
    readBack(rs, v.mill, apt.str(), rb, false, "", true);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, u * c.scale});
    EXPECT_NEAR(feedDownAt(rb.path, u + shift[0], u + shift[1]), c.first, 1e-6) << rb.in.get("part.VRX");
    EXPECT_NEAR(feedDownAt(rb.path, 2 * u + shift[0], u + shift[1]), c.second, 1e-6) << rb.in.get("part.VRX");
  }
  struct Lathe {
    const char* units;
    const char* feed;
    const char* change;
    double first, second;
  };
  const Lathe lathes[] = {
      {"", "TPI,20", "CYCLE/OFF\nSPINDL/RPM,200,CLW\nCYCLE/ON\n", 15, 10},
      {"", "LEAD,.05", "SPINDL/RPM,200,CLW\nCYCLE/ON\n", 15, 10},
      {",UNITS,MM,OUT,MM", "MMPR,1.25", "SPINDL/RPM,200,CLW\nCYCLE/ON\n", 375, 250},
  };
  for (const Lathe& c : lathes) {
    const double u = std::string(c.units).empty() ? 1.0 : 25.4;
    std::ostringstream apt;
    apt << "PARTNO TAP\nMACHIN/Salquin" << c.units << "\nFROM/" << 5 * u << ",0," << 5 * u
        << "\nTURRET/FACE,5,ADJUST,5,QUADRT,0\nSPINDL/RPM,300,CLW\nGOTO/0,0," << 0.5 * u << "\nCYCLE/TAP,DEPTH,"
        << 0.5 * u << ",CLEAR," << 0.1 * u << "," << c.feed << "\nGOTO/0,0,0\n"
        << c.change << "GOTO/0,0," << -0.5 * u << "\nCYCLE/OFF\nFINI\n";
    SCOPED_TRACE(std::string("Salquin") + c.units + ":\n" + apt.str());
    Install in;
    in.put("part.apt", apt.str());
    const Result res = in.post("Salquin", {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    std::vector<double> feeds;
    for (const std::string& l : lines(in.get("part.VRX"))) {
      double f = 0;
      if (head::hasG(l, 84) && head::word(l, 'F', f)) feeds.push_back(f);
    }
    EXPECT_EQ(feeds, (std::vector<double>{c.first, c.second})) << in.get("part.VRX");
  }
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

namespace zem::test {
namespace {

// What the interpreter does at the place (x, y): the moves that stay there
// from the first that arrives over it until the tool leaves it.
struct HoleSeen {
  bool found = false;
  double rplane = 0;     // where the first feed down starts
  double bottom = 1e9;   // the lowest point
  bool fed = false;      // a feed takes the tool to the lowest point
  double leave = 0;      // the height the tool leaves the place at
  double dwell = 0;      // seconds dwelt at the lowest point
};

HoleSeen holeAt(const std::vector<PathMove>& path, double x, double y) {
  auto at = [&](const P3& p) { return std::fabs(p[0] - x) <= 1e-4 && std::fabs(p[1] - y) <= 1e-4; };
  HoleSeen h;
  std::size_t i = 0;
  while (i < path.size() && !at(path[i].to)) ++i;
  if (i == path.size()) return h;
  h.found = true;
  h.leave = path[i].to[2];
  bool firstFeed = true;
  for (++i; i < path.size() && at(path[i].from) && at(path[i].to); ++i) {
    const PathMove& m = path[i];
    if (m.call == "STRAIGHT_FEED" && m.to[2] < m.from[2] && firstFeed) {
      h.rplane = m.from[2];
      firstFeed = false;
    }
    if (m.to[2] < h.bottom - 1e-9) {
      h.bottom = m.to[2];
      h.fed = m.call == "STRAIGHT_FEED";
      h.dwell = 0;
    }
    if (std::fabs(m.to[2] - h.bottom) <= 1e-9) h.dwell += m.dwell;
    h.leave = m.to[2];
  }
  return h;
}

// A canned cycle under MODE/INCR, read back as a control in G91 reads it:
// each hole drilled at its place from the R plane to its bottom and left at
// its return level, the first hole and each repeat alike, at a new top Z,
// after a radius-form arc (whose R word the cycle's must not count from),
// and with a second cycle statement (G83, G98) while the first is still in
// force (the control keeps the initial level Z2 it started from). After the
// cancel the moves go on from the last return level, in G91 and in G90.
TEST(CycleReadback, IncrementalModeDrillsEveryHoleWhereProgrammed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "SET/CYCLE,DEPTH,ABS\n"
      "GOTO/0,0,2,0,0,1\n"
      "GOTO/1,0,2\n"
      "SET/CIRCLE,FULL,RADIUS\n"
      "CIRCLE/0,0,2,0,0,-1,1,0,0,0,0\n"
      "GOTO/0,1,2\n"
      "MODE/INCR\n"
      "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8\n"
      "GOTO/1,1,0\n"
      "GOTO/2,1,0\n"
      "GOTO/2,3,-.5\n"
      "CYCLE/DEEP,STEP,.2,DEPTH,.4,CLEAR,.2,IPM,6,RTRCTO,1\n"
      "GOTO/3,3,.5\n"
      "GOTO/4,3,0\n"
      "CYCLE/OFF\n"
      "GOTO/4,4,1\n"
      "MODE/ABSOL\n"
      "GOTO/5,4,1\n";
  struct Hole {
    double x, y, rplane, bottom, leave;
  };
  const Hole holes[] = {
      {1, 1, 0.1, -0.5, 0.1}, {2, 1, 0.1, -0.5, 0.1}, {2, 3, -0.4, -1.0, -0.4},
      {3, 3, 0.7, 0.1, 2.0},  {4, 3, 0.2, -0.4, 2.0},
  };
  for (const Mill* m : {&kHalvetorG91Mill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const std::string program = rb.in.get("part.VRX");
    const P3 shift = shiftAt(rb.path, {0, 0, 2});
    for (const Hole& h : holes) {
      const HoleSeen s = holeAt(rb.path, h.x + shift[0], h.y + shift[1]);
      if (!s.found) {
        ADD_FAILURE() << "no hole at X" << h.x << " Y" << h.y << "\n" << program;
        continue;
      }
      EXPECT_NEAR(s.rplane - shift[2], h.rplane, 1e-4) << "R plane at X" << h.x << " Y" << h.y << "\n" << program;
      EXPECT_NEAR(s.bottom - shift[2], h.bottom, 1e-4) << "bottom at X" << h.x << " Y" << h.y;
      EXPECT_TRUE(s.fed) << "X" << h.x << " Y" << h.y;
      EXPECT_NEAR(s.leave - shift[2], h.leave, 1e-4) << "return level at X" << h.x << " Y" << h.y;
    }
    ASSERT_GE(rb.path.size(), 2u);
    expectNear(rb.path[rb.path.size() - 2].to, plus({4, 4, 1}, shift), "the move after the cancel");
    expectNear(rb.path.back().to, plus({5, 4, 1}, shift), "the move in absolute mode");
  }
}

// CYCLE/ON after a cycle statement that was refused (error 3 on a word the
// cycle does not take) has no cycle to turn on: it is refused too (error
// 41), nothing drills, and the point after it is a plain move, on all four
// programs.
TEST(CycleReadback, NoRefusedCycleIsTurnedOn) {
  struct Prog {
    const char* program;
    std::string cfg, head, point;
  };
  const Prog progs[] = {
      {"Halvetor", "CYC1.CFG", kHalvetorMill.preamble + std::string("GOTO/0,0,1,0,0,1\n"), "GOTO/1,1,0\n"},
      {"Drunmere", "head/HH5.CFG", kDrunmereMill.preamble + std::string("GOTO/0,0,1,0,0,1\n"), "GOTO/1,1,0\n"},
      {"Tovrick", "tovrick/T3M.CFG", kTovrickMill.preamble + std::string("GOTO/0,0,1,0,0,1\n"), "GOTO/1,1,0\n"},
      {"Salquin", "",
       "PARTNO 1001 SHAFT\nMACHIN/Salquin,UNITS,INCHES,OUT,INCHES\nFROM/5,0,5\n"
       "TURRET/FACE,5,ADJUST,5,QUADRT,0\nSPINDL/RPM,1200,CLW\nGOTO/0,0,0.3\n",
       "GOTO/0,0,0\n"},
  };
  const std::regex cycleCode("G(7[346]|8[1-9])\\b");
  for (const Prog& p : progs) {
    for (const char* refused : {"CYCLE/DRILL,G98,DEPTH,.5,CLEAR,.1,IPM,5", "CYCLE/DEEP,DEPTH,.5,STEP"}) {
      SCOPED_TRACE(std::string(p.program) + ": " + refused);
      Install in;
      if (!p.cfg.empty()) installCfg(in, p.cfg);
      in.put("part.apt", p.head + refused + "\nCYCLE/ON\n" + p.point + "CYCLE/OFF\nFINI\n");
      const Result res = in.post(p.program, {"part.apt"});
      EXPECT_EQ(res.exitCode, 1) << res.console;
      const std::vector<std::string> listing = lines(in.get("part.NCList"));
      EXPECT_EQ(std::count_if(listing.begin(), listing.end(),
                              [](const std::string& l) { return l.rfind("!!! ERROR!  - PARAMETER VALUE INVALID", 0) == 0; }),
                1)
          << in.get("part.NCList");
      for (const std::string& l : lines(in.get("part.VRX"))) EXPECT_FALSE(std::regex_search(l, cycleCode)) << l;
    }
  }
}

// ---------------------------------------------------------------- holes along a tilted tool

// Where the head-head machine's tool tip goes as the interpreter drives the
// heads: each straight move's X, Y, Z less `comp` (the pivot length) along
// the spindle axis of its B and C (tests/support/head_kinematics.h).
struct Tip {
  P3 at{}, axis{};
  std::string call;
};
std::vector<Tip> tipsOf(const std::vector<Canon>& canon, double comp) {
  std::vector<Tip> out;
  for (const Canon& c : canon) {
    if (c.call != "STRAIGHT_TRAVERSE" && c.call != "STRAIGHT_FEED") continue;
    const head::V3 a = head::spindle(c.v.at(4), c.v.at(5));
    out.push_back({{c.v[0] - comp * a[0], c.v[1] - comp * a[1], c.v[2] - comp * a[2]}, {a[0], a[1], a[2]}, c.call});
  }
  return out;
}

double dot3(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 minus(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 times(const P3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

// A hole along a tilted axis: its top, its unit axis (away from the part)
// and its depth.
struct TiltedHole {
  P3 top, axis;
  double depth;
};

// Whether the tips drill `h`: a feed takes the tip to the bottom with the
// spindle along the axis, and every move that ends inside the part near the
// hole's line starts and ends on that line, no deeper than the bottom. The
// first fault, or empty.
std::string drills(const std::vector<Tip>& tips, const TiltedHole& h) {
  const double tol = 2e-3;
  // The interpreter starts with its axes at 0: the moves of the restart
  // before the tool stands at the program's first point are left out (the
  // first tip is the start).
  const P3 bottom = plus(h.top, times(h.axis, -h.depth));
  auto along = [&](const P3& p) { return dot3(minus(p, h.top), h.axis); };
  auto off = [&](const P3& p) {
    const P3 d = minus(p, h.top);
    return std::sqrt(std::fmax(dot3(d, d) - along(p) * along(p), 0.0));
  };
  bool reached = false;
  for (std::size_t i = 0; i < tips.size(); ++i) {
    const Tip& t = tips[i];
    if (off(t.at) > 0.2 || along(t.at) > -tol) continue;
    // Inside the part at the hole.
    std::ostringstream at;
    at << "(" << t.at[0] << ", " << t.at[1] << ", " << t.at[2] << ")";
    if (off(t.at) > tol) return "a tip inside the part off the hole's axis at " + at.str();
    if (i > 0 && off(tips[i - 1].at) > tol) return "a move into the hole from off its axis, to " + at.str();
    if (along(t.at) < -h.depth - tol) return "a tip below the hole's bottom at " + at.str();
    if (t.call == "STRAIGHT_FEED" && std::fabs(along(t.at) + h.depth) <= tol &&
        std::fabs(dot3(t.axis, h.axis) - 1.0) <= 1e-5)
      reached = true;
  }
  if (!reached) {
    std::ostringstream os;
    os << "the bottom (" << bottom[0] << ", " << bottom[1] << ", " << bottom[2] << ") is not reached along the axis";
    return os.str();
  }
  return "";
}

// The head-head machine with a pivot length, so that the tip lies off the
// point the axes address, as on a real head; the holes' levels as heights.
constexpr double kPivot = 5.0;
const std::string kPivotOn = "SET/PIVOTZ,5,ON\nSET/CYCLE,DEPTH,ABS\n";

// The tips from where the tool first stands at `start`.
std::vector<Tip> tipsFrom(const std::vector<Tip>& tips, const P3& start) {
  for (std::size_t i = 0; i < tips.size(); ++i) {
    const P3 d = minus(tips[i].at, start);
    if (dot3(d, d) < 1e-6) return std::vector<Tip>(tips.begin() + static_cast<std::ptrdiff_t>(i), tips.end());
  }
  ADD_FAILURE() << "the tool never stands at the first point";
  return {};
}

// A turn by TRACUT of a part point or direction: about Y by `zx` degrees,
// as TRACUT/ZXROT turns the cutter path (Z towards X).
P3 zxTurn(const P3& p, double deg) {
  const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  return {c * p[0] + s * p[2], p[1], -s * p[0] + c * p[2]};
}

// The holes of a cycle on an upright programmed axis under TRACUT/ZXROT,-20
// on Drunmere: the heads lean 20 degrees, and each hole is drilled along the
// leaning tool to its depth (the turned bottom), not straight down the
// machine's Z.
TEST(CycleReadback, UnderTracutTheTiltedHeadDrillsAlongItsAxis) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body = kPivotOn +
                           "TRACUT/ZXROT,-20\n"
                           "GOTO/0,0,1,0,0,1\n"
                           "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8\n"
                           "GOTO/0,0,0\n"
                           "GOTO/1,0,0\n"
                           "CYCLE/OFF\n"
                           "GOTO/1,0,1\n";
  Readback rb;
  readBack(rs, kDrunmereMill, body, rb);
  EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
  const std::vector<Tip> tips = tipsFrom(tipsOf(rb.canon, kPivot), zxTurn({0, 0, 1}, -20));
  const P3 axis = zxTurn({0, 0, 1}, -20);
  for (const P3 top : {P3{0, 0, 0}, P3{1, 0, 0}}) {
    const std::string fault = drills(tips, {zxTurn(top, -20), axis, 0.5});
    EXPECT_EQ(fault, "") << "the hole at X" << top[0] << "\n" << rb.in.get("part.VRX");
  }
}

// Generated programs on Drunmere: TRACUT turns about X, Y or Z, then a cycle
// of a random type (drill, peck, chip break, counterbore with a dwell, ream,
// tap, bore), clearance, depth and return level over one to three holes on
// the upright programmed axis, cancelled, sometimes turned on again for a
// further hole. Read back through the heads' forward kinematics: every hole
// is drilled along the turned tool axis to its turned bottom.
TEST(CycleReadback, GeneratedCyclesUnderTracutOnTheHeadHeadMachine) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  constexpr const char* kTypes[] = {"DRILL", "DEEP,STEP,.15", "BRKCHP,STEP,.2", "CBORE,DWELL,.5", "REAM",
                                    "TAP,LEAD,.02", "BORE"};
  constexpr const char* kDepths[] = {".25", ".4", ".6"};
  constexpr const char* kClears[] = {".1", ".2"};
  constexpr double kPlaces[] = {-1, -0.5, 0, 0.5, 1, 1.5};
  const int count = programCount(12);
  int reported = 0;
  for (int n = 0; n < count && reported < 3; ++n) {
    Draw d(static_cast<std::uint32_t>(n + 1) * 48271u + seedShift());
    // The turn: about Y (ZXROT), X (YZROT) or Z (XYROT, no tilt).
    constexpr const char* kTurns[] = {"ZXROT", "YZROT", "XYROT"};
    const std::string turn = d.pick(kTurns);
    const double deg = (d.below(2) ? 1.0 : -1.0) * static_cast<double>(10 + 5 * d.below(6));
    auto turned = [&](const P3& p) -> P3 {
      const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
      if (turn == "ZXROT") return {c * p[0] + s * p[2], p[1], -s * p[0] + c * p[2]};
      if (turn == "YZROT") return {p[0], c * p[1] - s * p[2], s * p[1] + c * p[2]};
      return {c * p[0] - s * p[1], s * p[0] + c * p[1], p[2]};
    };
    std::ostringstream apt;
    apt << kPivotOn << "TRACUT/" << turn << "," << deg << "\nGOTO/0,0,2,0,0,1\n";
    const std::string type = d.pick(kTypes), depth = d.pick(kDepths), clear = d.pick(kClears);
    apt << "CYCLE/" << type << ",DEPTH," << depth << ",CLEAR," << clear << (type.rfind("TAP", 0) == 0 ? "" : ",IPM,6")
        << (d.below(3) == 0 ? ",RTRCTO,1" : "") << "\n";
    std::vector<TiltedHole> holes;
    auto hole = [&]() {
      P3 at{d.pick(kPlaces), d.pick(kPlaces), static_cast<double>(d.below(3)) * 0.25 - 0.25};
      for (const TiltedHole& h : holes)
        if (std::fabs(dot3(minus(turned(at), h.top), turned({1, 0, 0}))) < 1e-9 &&
            std::fabs(dot3(minus(turned(at), h.top), turned({0, 1, 0}))) < 1e-9)
          at[0] += 2.5;  // one place, one hole
      apt << "GOTO/" << at[0] << "," << at[1] << "," << at[2] << "\n";
      holes.push_back({turned(at), turned({0, 0, 1}), std::stod(depth)});
    };
    const int first = 1 + static_cast<int>(d.below(3));
    for (int h = 0; h < first; ++h) hole();
    apt << "CYCLE/OFF\n";
    if (d.below(2)) {
      apt << "GOTO/3,3,2\nCYCLE/ON\n";
      hole();
      apt << "CYCLE/OFF\n";
    }
    apt << "GOTO/3,3,2\n";
    SCOPED_TRACE("program " + std::to_string(n) + ":\n" + apt.str());
    Readback rb;
    readBack(rs, kDrunmereMill, apt.str(), rb);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const std::vector<Tip> tips = tipsFrom(tipsOf(rb.canon, kPivot), turned({0, 0, 2}));
    for (const TiltedHole& h : holes) {
      const std::string fault = drills(tips, h);
      if (fault.empty()) continue;
      ++reported;
      ADD_FAILURE() << fault << "\n" << rb.in.get("part.VRX");
      break;
    }
  }
}

// ---------------------------------------------------------------- dwells and taps

// Expanded counterbores and countersinks (CYCLE/EXPAND), two holes of each:
// the interpreter dwells the programmed time at the bottom of every hole,
// the second of a cycle as the first (a P word without its G4 is no dwell:
// the interpreter refuses it).
TEST(CycleReadback, ExpandedHolesDwellAtEveryBottom) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "SET/CYCLE,DEPTH,ABS\n"
      "GOTO/0,0,1,0,0,1\n"
      "CYCLE/EXPAND,ON\n"
      "CYCLE/CBORE,DEPTH,.3,CLEAR,.1,IPM,8,DWELL,.5\n"
      "GOTO/1,0,0\n"
      "GOTO/2,0,0\n"
      "CYCLE/OFF\n"
      "CYCLE/CSINK,DIAMTR,.4,CLEAR,.1,IPM,8,DWELL,.25\n"
      "GOTO/3,0,0\n"
      "GOTO/4,0,0\n"
      "CYCLE/OFF\n"
      "GOTO/4,1,1\n";
  struct Hole {
    double x, bottom, dwell;
  };
  const Hole holes[] = {{1, -0.3, 0.5}, {2, -0.3, 0.5}, {3, -0.2, 0.25}, {4, -0.2, 0.25}};
  for (const Mill* m : {&kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb, false, "", false, true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    for (const Hole& h : holes) {
      const HoleSeen s = holeAt(rb.path, h.x + shift[0], shift[1]);
      ASSERT_TRUE(s.found) << "X" << h.x << "\n" << rb.in.get("part.VRX");
      EXPECT_NEAR(s.bottom - shift[2], h.bottom, 1e-4) << "X" << h.x;
      EXPECT_NEAR(s.dwell, h.dwell, 1e-6) << "the dwell at the bottom of X" << h.x << "\n" << rb.in.get("part.VRX");
    }
  }
}

// The turning centre's expanded counterbore, at two holes, with the
// shipped configuration and with one whose cycle code register is modal
// (LATHG9): every dwell block carries its dwell code (G4 with its P).
TEST(CycleReadback, TheLathesExpandedDwellsCarryTheirCode) {
  for (const char* machine : {"Salquin", "LATHG9"}) {
    SCOPED_TRACE(machine);
    Install in;
    std::string cfg = readFile(in.cfg("Salqui.CFG"));
    const std::string g9 = "REGDEF/G9,G,220,220,F,";
    ASSERT_NE(cfg.find(g9), std::string::npos);
    cfg.replace(cfg.find(g9), g9.size(), "REGDEF/G9,G,220,220,T,");
    writeFile(in.cfg("LATHG9.CFG"), cfg);
    in.put("part.apt", std::string("PARTNO DWELLS\nMACHIN/") + machine +
                           ",UNITS,INCHES,OUT,INCHES\nFROM/5,0,5\nTURRET/FACE,5,ADJUST,5,QUADRT,0\n"
                           "SPINDL/RPM,1200,CLW\nGOTO/0,0,0.5\nCYCLE/EXPAND,ON\n"
                           "CYCLE/CBORE,DEPTH,.3,CLEAR,.1,IPM,8,DWELL,.5\nGOTO/0,0,0\n"
                           "CYCLE/CBORE,DEPTH,.2,CLEAR,.1,IPM,8,DWELL,.5\nGOTO/0,0,-0.3\nCYCLE/OFF\n"
                           "GOTO/0,0,0.5\nFINI\n");
    const Result res = in.post("Salquin", {"part.apt"});
    ASSERT_EQ(res.exitCode, 0) << res.console;
    int dwells = 0;
    for (const std::string& l : lines(in.get("part.VRX"))) {
      double p = 0;
      if (!head::word(l, 'P', p)) continue;
      ++dwells;
      EXPECT_TRUE(head::hasG(l, 4)) << "a dwell without G4: " << l;
      EXPECT_EQ(p, 0.5) << l;
    }
    EXPECT_EQ(dwells, 2) << in.get("part.VRX");
  }
}

// A tap given in threads per inch (TPI,20 at 600 rpm, a lead of 1/20 inch)
// feeds at its lead in the output units whatever the input units: 762 mm a
// minute in millimetre output, from an inch or a millimetre part program,
// and 30 inches a minute in inch output. The mills read back: the tap goes
// down its hole at that feed; the turning centre's tapping block carries it
// (at 300 rpm, half the feed: its configuration holds F below 400).
TEST(CycleReadback, ATapsFeedIsItsLeadInTheOutputUnits) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Units {
    const char* units;
    double feed;
    double scale;  // of the part program's lengths in the output
  };
  const Units units[] = {{"INCHES,OUT,MM", 762.0, 25.4}, {"MM,OUT,MM", 762.0, 1.0}, {"INCHES,OUT,INCHES", 30.0, 1.0}};
  struct Prog {
    const Mill* mill;
    const char* machine;
  };
  const Prog mills[] = {{&kHalvetorMill, "CYC1"}, {&kDrunmereMill, "HH5"}, {&kTovrickMill, "T3M"}};
  for (const Units& u : units) {
    for (const Prog& p : mills) {
      SCOPED_TRACE(std::string(p.mill->program) + ", UNITS," + u.units);
      // The mill's preamble with the units on its MACHIN statement.
      std::string pre = p.mill->preamble;
      pre.replace(0, pre.find('\n'), std::string("MACHIN/") + p.machine + ",UNITS," + u.units);
      Readback rb;
      const std::string body = pre +
                               "SPINDL/RPM,600,CLW\nSET/CYCLE,DEPTH,ABS\nGOTO/0,0,1,0,0,1\n"
                               "CYCLE/TAP,DEPTH,.5,CLEAR,.1,TPI,20\nGOTO/1,1,0\nCYCLE/OFF\nGOTO/1,1,1\n";
      installCfg(rb.in, p.mill->cfg);
      rb.in.put("part.apt", body + "FINI\n");
      rb.res = rb.in.post(p.mill->program, {"part.apt"});
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const std::string ngc = withoutWords(rb.in, "part.VRX", 'W');
      rb.in.put(ngc, rb.in.get(ngc) + "M2\n");
      rb.path = pathOf(runRs274(rs, rb.in, ngc, {.feeds = true}));
      const P3 shift = shiftAt(rb.path, {0, 0, u.scale});
      bool down = false;
      for (const PathMove& mv : rb.path) {
        if (std::fabs(mv.to[0] - shift[0] - u.scale) > 1e-3 || mv.call != "STRAIGHT_FEED" || mv.to[2] >= mv.from[2])
          continue;
        down = true;
        EXPECT_NEAR(mv.feed, u.feed, 1e-6) << rb.in.get("part.VRX");
      }
      EXPECT_TRUE(down) << rb.in.get("part.VRX");
    }
    SCOPED_TRACE(std::string("Salquin, UNITS,") + u.units);
    Install in;
    in.put("part.apt", std::string("PARTNO TAP\nMACHIN/Salquin,UNITS,") + u.units +
                           "\nFROM/5,0,5\nTURRET/FACE,5,ADJUST,5,QUADRT,0\nSPINDL/RPM,300,CLW\nGOTO/0,0,0.5\n"
                           "CYCLE/TAP,DEPTH,.5,CLEAR,.1,TPI,20\nGOTO/0,0,0\nCYCLE/OFF\nFINI\n");
    const Result res = in.post("Salquin", {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    int taps = 0;
    for (const std::string& l : lines(in.get("part.VRX"))) {
      double f = 0;
      if (!head::hasG(l, 84) || !head::word(l, 'F', f)) continue;
      ++taps;
      EXPECT_NEAR(f, u.feed / 2, 1e-6) << l;
    }
    EXPECT_EQ(taps, 1) << in.get("part.VRX");
  }
}

// A milled bore right after an arc, and right after a cancelled drilling
// cycle: the move to the hole's centre is a straight move (the control
// holds an arc's code, or no motion code at all after the cancel), then the
// bore is milled there, on all three mills.
TEST(CycleReadback, AMilledHoleIsApproachedStraightAfterAnArcOrACancel) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string mill = "CYCLE/MILL,DIAMTR,.75,DEPTH,.2,PITCH,.1,IPM,10,CLEAR,.1\n";
  const std::string body = "CUTTER/.25,0\nSET/CYCLE,DEPTH,ABS\nGOTO/0,0,1,0,0,1\nGOTO/1,0,1\n"
                           "CIRCLE/0,0,1,0,0,-1,1,0,0,0,0\nGOTO/0,1,1\n" +
                           mill + "GOTO/2,2,0\nCYCLE/OFF\n"
                           "CYCLE/DRILL,DEPTH,.2,CLEAR,.1,IPM,8\nGOTO/4,2,0\nCYCLE/OFF\n" +
                           mill + "GOTO/6,2,0\nCYCLE/OFF\nGOTO/6,4,1\n";
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    for (double x : {2.0, 6.0}) {
      // The first move that ends over the hole's centre, and the turns there.
      bool approached = false;
      int turns = 0;
      for (const PathMove& mv : rb.path) {
        const bool centre = std::fabs(mv.to[0] - shift[0] - x) < 1e-4 && std::fabs(mv.to[1] - shift[1] - 2) < 1e-4;
        if (centre && !approached) {
          approached = true;
          EXPECT_FALSE(mv.arc()) << "the approach to X" << x << " is an arc, N" << mv.n << "\n" << rb.in.get("part.VRX");
          EXPECT_NEAR(mv.to[2] - shift[2], 0.1, 1e-4) << "X" << x;
        }
        if (mv.arc() && std::fabs(mv.centre[0] - shift[0] - x) < 1e-3) ++turns;
      }
      EXPECT_TRUE(approached) << "X" << x << "\n" << rb.in.get("part.VRX");
      EXPECT_GE(turns, 3) << "X" << x << "\n" << rb.in.get("part.VRX");
    }
  }
}

// A bore milled under MODE/INCR whose turns descend by a pitch that no
// word can write exactly (1.1 over 12 turns): each turn's increment makes up
// the rounding of the one before, so the helix ends at the depth, not a few
// rounding units below it, on all three mills.
TEST(CycleReadback, AnIncrementalHelixEndsAtItsDepth) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body = "CUTTER/.25,0\nGOTO/0,0,1,0,0,1\nGOTO/1,1,1\nMODE/INCR\n"
                           "CYCLE/MILL,DIAMTR,.75,DEPTH,1,PITCH,.1,IPM,10,CLEAR,.1\nGOTO/1,1,0\nGOTO/3,1,0\n"
                           "CYCLE/OFF\nGOTO/3,3,1\n";
  for (const Mill* m : {&kHalvetorG91Mill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    for (double x : {1.0, 3.0}) {
      double deepest = 1e9;
      for (const PathMove& mv : rb.path)
        if (std::hypot(mv.to[0] - shift[0] - x, mv.to[1] - shift[1] - 1) <= 0.25 + 1e-3)
          deepest = std::fmin(deepest, mv.to[2] - shift[2]);
      EXPECT_NEAR(deepest, -1.0, 1e-6) << "the bore at X" << x << "\n" << rb.in.get("part.VRX");
    }
    expectNear(rb.path.back().to, plus({3, 3, 1}, shift), "the move after the bores");
  }
}

// The shipped machines (installed with the programs; they work in inches).
const Mill kShippedHalvetor = {"Halvetor", nullptr, "MACHIN/Halvetor\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n"};
const Mill kShippedDrunmere = {"Drunmere", nullptr, "MACHIN/Drunmere\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/20\n"};
const Mill kShippedTovrick = {"Tovrick", nullptr, "MACHIN/Tovrick\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n"};

// A canned cycle meets a statement that is no point of it: an arc, which
// is cut at its programmed depth (the control's cycle ends before it and
// the tool comes down from the R plane to the last hole's top, where the
// arc starts), or a tool change, whose sequences end the control's cycle.
// The holes after it are drilled as the ones before it, each from its R
// plane to its bottom (the cycle stated whole again), and nothing is
// drilled anywhere else, on all three mills, in absolute and incremental
// mode; the tool changes on the shipped configurations, whose sequences
// change tools. The same with the cycle expanded into moves (CYCLE/EXPAND,
// or a milled bore or thread before it), in absolute mode: the arc starts
// at the top of the hole before it, and the first hole after the tool
// change is drilled.
TEST(CycleReadback, ACycleGoesOnAfterAnArcOrAToolChange) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  // The shipped machines, with the machine's zero at their load point (they
  // retract in machine coordinates).
  struct Shipped {
    const Mill* mill;
    const char* setup;
  };
  const Shipped shipped[] = {{&kShippedHalvetor, "G20 G10 L2 P1 Z-10\n"},
                             {&kShippedDrunmere, "G20 G10 L2 P1 Z-15.7480315\n"},
                             {&kShippedTovrick, "G20 G10 L2 P1 Z-4\n"}};
  struct Hole {
    double x, y, top;
  };
  struct Case {
    const Mill* mill;
    const char* setup;
    bool incr;
    bool arc;  // the arc case, else the tool change
    const char* expand;  // what makes the cycle one of moves ("": the canned cycle)
  };
  // A milled bore or thread at (-2, -2), shallower than the holes (after the
  // start point, which the readback takes the machine's shift at): the
  // drilling cycles after it are expanded on the machines that expand them.
  const std::string kExpands[] = {
      "", "CYCLE/EXPAND\n",
      std::string("RAPID\nGOTO/-2,-2,1\nCYCLE/MILL,DIAMTR,1,DEPTH,.2,PITCH,.1,IPM,8,CLEAR,.1\n") +
          "GOTO/-2,-2,0\nCYCLE/OFF\n",
      "RAPID\nGOTO/-2,-2,1\nCYCLE/THREAD,DIAMTR,1,DEPTH,.3,PITCH,.1,IPM,8\nGOTO/-2,-2,0\nCYCLE/OFF\n"};
  std::vector<Case> cases;
  for (bool incr : {false, true}) {
    for (const std::string& s : kExpands) {
      const char* expand = s.c_str();
      if (incr && *expand) continue;
      for (const Mill* m : {incr ? &kHalvetorG91Mill : &kHalvetorMill, &kDrunmereMill, &kTovrickMill})
        cases.push_back({m, "", incr, true, expand});
      for (const Shipped& s : shipped) cases.push_back({s.mill, s.setup, incr, false, expand});
    }
  }
  for (const Case& c : cases) {
    std::string body = std::string("SET/CYCLE,DEPTH,ABS\nRAPID\nGOTO/0,0,1,0,0,1\n") + c.expand;
    if (c.incr) body += "MODE/INCR\n";
    body += "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8\nGOTO/1,1,0\nGOTO/2,1,0\n";
    std::vector<Hole> holes = {{1, 1, 0}, {2, 1, 0}};
    if (c.arc) {
      // Half a turn counter-clockwise about (3, 1) to (4, 1), no hole there.
      body += "CIRCLE/3,1,0,0,0,-1,1,0,0,0,0\nGOTO/4,1,0\nGOTO/5,1,0\nGOTO/5,2,-.25\n";
      holes.push_back({5, 1, 0});
      holes.push_back({5, 2, -0.25});
    } else {
      body += "LOADTL/2\nSPINDL/RPM,1000,CLW\nGOTO/3,1,0\nGOTO/4,1,-.25\n";
      holes.push_back({3, 1, 0});
      holes.push_back({4, 1, -0.25});
    }
    body += "CYCLE/OFF\nGOTO/6,3,1\n";
    SCOPED_TRACE(std::string(c.mill->program) + (c.mill->cfg ? "" : " (shipped)") + ":\n" + body);
    Readback rb;
    readBack(rs, *c.mill, body, rb, false, c.setup, true);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const std::string program = rb.in.get("part.VRX");
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    std::vector<std::array<double, 2>> want;
    for (const Hole& h : holes) {
      want.push_back({h.x + shift[0], h.y + shift[1]});
      const HoleSeen s = holeAt(rb.path, h.x + shift[0], h.y + shift[1]);
      if (!s.found) {
        ADD_FAILURE() << "no hole at X" << h.x << " Y" << h.y << "\n" << program;
        continue;
      }
      EXPECT_NEAR(s.rplane - shift[2], h.top + 0.1, 1e-4) << "R plane at X" << h.x << " Y" << h.y << "\n" << program;
      EXPECT_NEAR(s.bottom - shift[2], h.top - 0.5, 1e-4) << "bottom at X" << h.x << " Y" << h.y << "\n" << program;
      EXPECT_TRUE(s.fed) << "X" << h.x << " Y" << h.y;
    }
    EXPECT_EQ(holesOf(rb.path, shift[2] - 0.5), want) << program;
    // The arcs about (3, 1) (a milled bore's are about (-2, -2)).
    std::vector<PathMove> arcs;
    for (const PathMove& a : arcsOf(rb.path))
      if (std::fabs(a.centre[0] - 3 - shift[0]) < 0.01) arcs.push_back(a);
    if (c.arc && arcs.size() != 1) {
      ADD_FAILURE() << arcs.size() << " arcs\n" << program;
    } else if (c.arc) {
      const PathMove& a = arcs[0];
      expectNear(a.from, plus({2, 1, 0}, shift), "the arc's start");
      expectNear(a.to, plus({4, 1, 0}, shift), "the arc's end");
      EXPECT_NEAR(a.turned, 180, 0.01) << program;
      for (int k = 0; k < 2; ++k) EXPECT_NEAR(a.centre[k], (k == 0 ? 3 : 1) + shift[k], 0.0011) << program;
      EXPECT_EQ(a.feed, preambleFeed(*c.mill)) << program;
    } else {
      EXPECT_TRUE(arcs.empty()) << program;
    }
    // The last cut (the shipped machines' program end retracts after it).
    std::size_t last = rb.path.size();
    while (last > 0 && rb.path[last - 1].call != "STRAIGHT_FEED") --last;
    if (last > 0) expectNear(rb.path[last - 1].to, plus({6, 3, 1}, shift), "the move after the cancel");
  }
}

// An arc between two holes ends at the top of the hole before it, below the
// R plane of the next hole and of the cycle's initial level: the tool goes
// back up to the cycle's initial level before the cycle is stated again
// there, so that the control keeps the level the cycle started from. The
// tool goes over to each hole at or above its R plane (the hole after the
// arc stands higher than the arc), never down into a hole below its bottom
// (the hole after that lies lower than the bottom of the hole before it),
// every hole is drilled from its R plane to its bottom, and a cycle that
// returns to its initial level returns there after the arc as before it: on
// the three test mills and the shipped ones, in absolute and incremental
// mode.
TEST(CycleReadback, AHoleAfterAnArcStartsFromTheCyclesInitialLevel) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Setup {
    const Mill* mill;
    const Mill* incrMill;  // the same machine writing G91
    const char* setup;
  };
  const Setup mills[] = {{&kHalvetorMill, &kHalvetorG91Mill, ""},
                         {&kDrunmereMill, &kDrunmereMill, ""},
                         {&kTovrickMill, &kTovrickMill, ""},
                         {&kShippedHalvetor, &kShippedHalvetor, "G20\n"},
                         {&kShippedDrunmere, &kShippedDrunmere, "G20\n"},
                         {&kShippedTovrick, &kShippedTovrick, "G20\n"}};
  struct Hole {
    double x, top;
    bool afterArc;  // (the tool leaves the hole before the arc down to its top)
  };
  // Tops at X1, X4 (above the arc's end, at X3) and X5 (below the bottom of
  // the hole at X4); the cycle starts at Z2.
  const Hole holes[] = {{1, -1, false}, {4, 0.5, true}, {5, -1, true}};
  const double initial = 2;
  for (const Setup& s : mills)
    for (bool incr : {false, true})
      for (bool toInitial : {false, true}) {
        const Mill& m = incr ? *s.incrMill : *s.mill;
        std::string body = "SET/CYCLE,DEPTH,ABS\nRAPID\nGOTO/0,0,2,0,0,1\n";
        if (incr) body += "MODE/INCR\n";
        body += std::string("CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8") + (toInitial ? ",RTRCTO,1" : "") + "\n";
        body += "GOTO/1,1,-1\nCIRCLE/2,1,-1,0,0,-1,1,0,0,0,0\nGOTO/3,1,-1\nGOTO/4,1,.5\nGOTO/5,1,-1\n"
                "CYCLE/OFF\nGOTO/6,3,1\n";
        SCOPED_TRACE(std::string(m.program) + (m.cfg ? "" : " (shipped)") + ":\n" + body);
        Readback rb;
        readBack(rs, m, body, rb, false, s.setup, true);
        ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
        const std::string program = rb.in.get("part.VRX");
        const P3 shift = shiftAt(rb.path, {0, 0, initial});
        for (const Hole& h : holes) {
          const double x = h.x + shift[0], y = 1 + shift[1];
          const double rplane = h.top + 0.1 + shift[2], bottom = h.top - 0.5 + shift[2];
          const HoleSeen seen = holeAt(rb.path, x, y);
          if (!seen.found) {
            ADD_FAILURE() << "no hole at X" << h.x << "\n" << program;
            continue;
          }
          EXPECT_NEAR(seen.rplane, rplane, 1e-4) << "R plane at X" << h.x << "\n" << program;
          EXPECT_NEAR(seen.bottom, bottom, 1e-4) << "bottom at X" << h.x << "\n" << program;
          if (toInitial && h.afterArc) {
            EXPECT_NEAR(seen.leave, initial + shift[2], 1e-4) << "left X" << h.x << "\n" << program;
          }
          for (const PathMove& mv : rb.path) {
            if (std::fabs(mv.to[0] - x) > 1e-4 || std::fabs(mv.to[1] - y) > 1e-4) continue;
            EXPECT_GE(mv.to[2], bottom - 1e-4) << mv.call << " below the bottom at X" << h.x << "\n" << program;
            // Over to the hole from elsewhere: above its R plane all the way.
            const bool over = std::fabs(mv.from[0] - x) > 1e-4 || std::fabs(mv.from[1] - y) > 1e-4;
            if (over) {
              EXPECT_GE(std::fmin(mv.from[2], mv.to[2]), rplane - 1e-4)
                  << mv.call << " over to X" << h.x << " below its R plane\n" << program;
            }
          }
        }
      }
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// ---------------------------------------------------------------- what the control holds between holes

// The holes a canned cycle drills, each from its R plane to its bottom, and
// no other place where a feed goes straight down to a bottom.
struct HoleAt {
  double x, y, rplane, bottom;
};
void expectHoles(const Readback& rb, const P3& shift, const std::vector<HoleAt>& want) {
  const std::string program = rb.in.get("part.VRX");
  double deepest = 1e9;
  for (const HoleAt& h : want) deepest = std::fmin(deepest, h.bottom);
  std::vector<std::array<double, 2>> places;
  for (const PathMove& mv : rb.path)
    if (mv.call == "STRAIGHT_FEED" && mv.to[2] < mv.from[2] && mv.to[2] <= shift[2] + deepest + 1e-6 &&
        std::fabs(mv.to[0] - mv.from[0]) <= 1e-6 && std::fabs(mv.to[1] - mv.from[1]) <= 1e-6)
      places.push_back({mv.to[0] - shift[0], mv.to[1] - shift[1]});
  std::vector<std::array<double, 2>> expected;
  for (const HoleAt& h : want) expected.push_back({h.x, h.y});
  ASSERT_EQ(places.size(), expected.size()) << program;
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_NEAR(places[i][0], expected[i][0], 1e-4) << "hole " << i + 1 << "\n" << program;
    EXPECT_NEAR(places[i][1], expected[i][1], 1e-4) << "hole " << i + 1 << "\n" << program;
  }
  for (const HoleAt& h : want) {
    const HoleSeen s = holeAt(rb.path, h.x + shift[0], h.y + shift[1]);
    if (!s.found) {
      ADD_FAILURE() << "no hole at X" << h.x << " Y" << h.y << "\n" << program;
      continue;
    }
    EXPECT_NEAR(s.rplane - shift[2], h.rplane, 1e-4) << "R plane at X" << h.x << " Y" << h.y << "\n" << program;
    EXPECT_NEAR(s.bottom - shift[2], h.bottom, 1e-4) << "bottom at X" << h.x << " Y" << h.y << "\n" << program;
    EXPECT_TRUE(s.fed) << "X" << h.x << " Y" << h.y << "\n" << program;
  }
}

// A retract between the holes of a canned cycle the control holds: a Z
// alone would be read as another hole (or refused: the R plane below the
// Z). The cycle is cancelled before the retract and stated whole at the
// next hole: every hole is drilled where programmed, and no other.
TEST(CycleReadback, ARetractBetweenHolesDrillsNoHoleOfItsOwn) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* between;
    std::vector<const Mill*> mills;
  };
  const Case cases[] = {
      {"RETRCT/1\n", {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}},
      // The three-axis machine's retract goes to its clearance plane.
      {"RETRCT\n", {&kTovrickMill}},
  };
  for (const Case& c : cases) {
    const std::string body = std::string("RAPID\nGOTO/0,0,1,0,0,1\nCYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,5\n") +
                             "GOTO/1,1,0\n" + c.between + "GOTO/3,1,0\nGOTO/4,1,0\nCYCLE/OFF\nRAPID\nGOTO/4,1,2\n";
    for (const Mill* m : c.mills) {
      SCOPED_TRACE(std::string(m->program) + " " + c.between);
      Readback rb;
      readBack(rs, *m, body, rb);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const P3 shift = shiftAt(rb.path, {0, 0, 1});
      expectHoles(rb, shift, {{1, 1, 0.1, -0.5}, {3, 1, 0.1, -0.5}, {4, 1, 0.1, -0.5}});
    }
  }
}

// A canned cycle after a five-axis move in inverse time, on the shipped
// five-axis machines: the control takes no cycle in inverse time (and one
// that does would read the cycle's feed as one), so the cycle goes out in
// feed per minute and the hole is drilled at its feed.
TEST(CycleReadback, ACycleAfterInverseTimeIsFedPerMinute) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string start = "CUTTER/0.25,0\nLOADTL/1,LENGTH,3\nSPINDL/RPM,3000,CLW\nFEDRAT/40,IPM\n";
  const std::string body =
      "RAPID\nGOTO/0,0,1,0,0,1\nGOTO/1,0,0.5,0.70711,0,0.70711\nRAPID\nGOTO/2,2,3,0,0,1\n"
      "CYCLE/DRILL,DEPTH,.5,CLEAR,.2,IPM,12,RTRCTO,2\nGOTO/2,2,0\nCYCLE/OFF\nRAPID\nGOTO/5,5,3\n";
  for (const char* program : {"Halvetor", "Drunmere"}) {
    SCOPED_TRACE(program);
    const std::string preamble = std::string("MACHIN/") + program + "\n" + start;
    const Mill shipped{program, nullptr, preamble.c_str()};
    Readback rb;
    // The shipped machines work in inches.
    readBack(rs, shipped, body, rb, false, "G20\n", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    expectHoles(rb, shift, {{2, 2, 0.2, -0.5}});
    bool fed = false;
    for (const PathMove& mv : rb.path)
      if (mv.call == "STRAIGHT_FEED" && std::fabs(mv.to[2] - shift[2] + 0.5) <= 1e-4) {
        fed = true;
        EXPECT_NEAR(mv.feed, 12.0, 1e-6) << rb.in.get("part.VRX");
      }
    EXPECT_TRUE(fed) << rb.in.get("part.VRX");
  }
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// A shipped mill posting a metric part program (MACHIN/<program>,UNITS,MM,
// OUT,MM, a 100 mm tool), read back in inches whatever units the program
// changes to. `shiftZ`: how far above the tip the machine writes Z (the
// head-head machine's pivot and tool length: 250 mm).
struct MetricMill {
  const char* program;
  double shiftZ;  // inches
};
constexpr MetricMill kMetricMills[] = {{"Halvetor", 0}, {"Drunmere", 250 / 25.4}, {"Tovrick", 0}};

void readBackMetric(const Rs274& rs, const MetricMill& m, const std::string& body, Readback& out) {
  out.in.put("part.apt", std::string("PARTNO HOLES\nMACHIN/") + m.program +
                             ",UNITS,MM,OUT,MM\nFROM/0,0,100\nCUTTER/10,0\nLOADTL/1,LENGTH,100\n"
                             "SPINDL/RPM,2000,CLW\nFEDRAT/300,MMPM\n" + body + "FINI\n");
  out.res = out.in.post(m.program, {"part.apt"});
  const std::string ngc = withoutWords(out.in, "part.VRX", 'W');
  out.in.put(ngc, "G21\n" + out.in.get(ngc));
  out.canon = runRs274(rs, out.in, ngc, {.inches = true});
  out.path = pathOf(out.canon);
}

constexpr double kMm = 1 / 25.4;

// A SET/UNITS that changes the output units between the holes of a canned
// cycle, under MODE/INCR from before the cycle or from after the change:
// the control's cycle is cancelled, and the cycle stated again at the next
// hole counts its R plane from where the tool stands (the R plane the last
// hole left it at): every hole from R 5 mm down to -10 mm.
TEST(CycleReadback, AUnitsChangeBetweenHolesKeepsTheirLevels) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* name;
    std::string body;
    std::vector<HoleAt> holes;
  };
  const HoleAt h1{10 * kMm, 10 * kMm, 5 * kMm, -10 * kMm}, h2{30 * kMm, 10 * kMm, 5 * kMm, -10 * kMm},
      h3{50 * kMm, 10 * kMm, 5 * kMm, -10 * kMm};
  const Case cases[] = {
      {"IncrementalBefore",
       "RAPID\nGOTO/10,10,20,0,0,1\nMODE/INCR\nCYCLE/DRILL,DEPTH,10,CLEAR,5,MMPM,100\nGOTO/10,10,0\n"
       "SET/UNITS,MM,OUT,INCHES\nGOTO/30,10,0\nCYCLE/OFF\nRAPID\nGOTO/60,40,50\n",
       {h1, h2}},
      {"IncrementalAfter",
       "RAPID\nGOTO/10,10,20,0,0,1\nCYCLE/DRILL,DEPTH,10,CLEAR,5,MMPM,100\nGOTO/10,10,0\n"
       "SET/UNITS,MM,OUT,INCHES\nMODE/INCR\nGOTO/30,10,0\nGOTO/50,10,0\nCYCLE/OFF\nRAPID\nGOTO/60,40,50\n",
       {h1, h2, h3}},
  };
  for (const MetricMill& m : kMetricMills)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.program) + " " + c.name);
      Readback rb;
      readBackMetric(rs, m, c.body, rb);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      expectHoles(rb, {0, 0, m.shiftZ}, c.holes);
    }
}

// A change of the output units between the holes of a canned cycle leaves
// the tool at the return level of the hole before, here below the R plane
// of the next one: the cycle stated again there must not take that level
// as its initial level. The R plane of the hole after lies between that
// level and the bottom of that hole: the tool goes over to it above the
// hole it leaves, never down into it below its bottom, and every hole is
// drilled from its R plane to its bottom, in absolute and incremental mode.
TEST(CycleReadback, AUnitsChangeBetweenHolesLeavesNoHoleBelowItsBottom) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  for (const std::string mode : {"", "MODE/INCR\n"})
    for (const MetricMill& m : kMetricMills) {
      SCOPED_TRACE(std::string(m.program) + " " + mode);
      Readback rb;
      readBackMetric(rs, m,
                     "SET/CYCLE,DEPTH,ABS\nRAPID\nGOTO/10,10,50,0,0,1\n" + mode +
                         "CYCLE/DRILL,DEPTH,10,CLEAR,5,MMPM,100\nGOTO/10,10,-12.5\nSET/UNITS,MM,OUT,INCHES\n"
                         "GOTO/30,10,25\nGOTO/50,10,5\nCYCLE/OFF\nRAPID\nGOTO/60,40,50\n",
                     rb);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const std::string program = rb.in.get("part.VRX");
      // (Each hole's lowest point is that of every move at its place until
      // the tool leaves it.)
      for (const HoleAt& h : {HoleAt{10 * kMm, 10 * kMm, -7.5 * kMm, -22.5 * kMm},
                              HoleAt{30 * kMm, 10 * kMm, 30 * kMm, 15 * kMm},
                              HoleAt{50 * kMm, 10 * kMm, 10 * kMm, -5 * kMm}}) {
        const HoleSeen seen = holeAt(rb.path, h.x, h.y);
        if (!seen.found) {
          ADD_FAILURE() << "no hole at X" << h.x << "\n" << program;
          continue;
        }
        // (Two units of the inch words' last decimal: the increments of G91
        // land on the levels to their rounding.)
        EXPECT_NEAR(seen.rplane - m.shiftZ, h.rplane, 2e-4) << "R plane at X" << h.x << "\n" << program;
        EXPECT_NEAR(seen.bottom - m.shiftZ, h.bottom, 2e-4) << "bottom at X" << h.x << "\n" << program;
        EXPECT_TRUE(seen.fed) << "X" << h.x << "\n" << program;
      }
    }
}

// Under MODE/INCR, an arc between the holes of a canned cycle (which
// cancels the control's cycle and moves the tool), then CYCLE/OFF, with or
// without a retract between: the next increment counts from where the arc
// (or the retract) left the tool, and the move ends at its point.
TEST(CycleReadback, TheCancelAfterAnArcBetweenHolesLeavesTheToolWhereItIs) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string start =
      "RAPID\nGOTO/10,10,20,0,0,1\nMODE/INCR\nCYCLE/DRILL,DEPTH,10,CLEAR,5,MMPM,100\nGOTO/10,10,0\n"
      "CIRCLE/20,10,0,0,0,1,10,0,0,0,0\nGOTO/30,10,0\n";
  for (const std::string between : {"", "RETRCT\n", "RETRCT/60\n"})
    for (const MetricMill& m : kMetricMills) {
      // (The head-head machine's retract height is one of its pivot, not
      // of the tip: left out here.)
      if (between == "RETRCT/60\n" && std::string(m.program) == "Drunmere") continue;
      SCOPED_TRACE(std::string(m.program) + " " + between);
      Readback rb;
      readBackMetric(rs, m, start + between + "CYCLE/OFF\nGOTO/30,10,2\n", rb);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      expectHoles(rb, {0, 0, m.shiftZ}, {{10 * kMm, 10 * kMm, 5 * kMm, -10 * kMm}});
      // After the arc the tool goes (by way of the retract) to the point.
      std::size_t i = rb.path.size();
      for (std::size_t k = 0; k < rb.path.size(); ++k)
        if (rb.path[k].arc()) i = k;
      ASSERT_LT(i, rb.path.size()) << rb.in.get("part.VRX");
      const P3 want = {30 * kMm, 10 * kMm, 2 * kMm + m.shiftZ};
      bool reached = false;
      for (++i; i < rb.path.size() && !reached; ++i) {
        const P3& to = rb.path[i].to;
        reached = std::fabs(to[0] - want[0]) <= 0.0011 && std::fabs(to[1] - want[1]) <= 0.0011 &&
                  std::fabs(to[2] - want[2]) <= 0.0011;
      }
      EXPECT_TRUE(reached) << "the move after the cancel never reaches its point\n" << rb.in.get("part.VRX");
    }
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// Generated programs on the five-axis mills (the test machines and the
// shipped ones): moves that tilt the tool (written in inverse time), then
// the tool upright again, at rapid or by one more feed move in inverse
// time, and a canned cycle over one to three holes, in absolute or in
// incremental mode. The control takes no cycle in inverse time: read back,
// every hole is drilled from its R plane to its bottom at the cycle's feed
// per minute.
TEST(CycleReadback, GeneratedCyclesAfterFiveAxisMovesAreFedPerMinute) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const Mill halvetorShipped{"Halvetor", nullptr, "MACHIN/Halvetor\nLOADTL/1,LENGTH,3\nSPINDL/RPM,1000,CLW\nFEDRAT/20\n"};
  const Mill drunmereShipped{"Drunmere", nullptr, "MACHIN/Drunmere\nLOADTL/1,LENGTH,3\nSPINDL/RPM,1000,CLW\nFEDRAT/20\n"};
  struct FiveAxisMill {
    const Mill* mill;
    const char* setup;  // the control's units (the shipped machines work in inches)
  };
  const FiveAxisMill mills[] = {
      {&kHalvetorG91Mill, ""}, {&kDrunmereMill, ""}, {&halvetorShipped, "G20\n"}, {&drunmereShipped, "G20\n"}};
  // (Tilts in the ZX plane towards +X: the table-table machine turns its B
  // table alone and leaves C at 0, so that the holes stay where the part
  // program has them in the machine's axes.)
  constexpr const char* kAxes[] = {"0.70711,0,0.70711", "0.0998,0,0.995", "0.5,0,0.86603"};
  constexpr const char* kCycles[] = {"DRILL", "DEEP,STEP,.15", "CBORE,DWELL,.5", "REAM", "BORE"};
  constexpr double kDepths[] = {0.25, 0.5};
  constexpr double kClears[] = {0.1, 0.2};
  constexpr int kFeeds[] = {4, 6, 12};
  const int count = programCount(16);
  int reported = 0;
  for (int n = 0; n < count && reported < 3; ++n) {
    Draw d(static_cast<std::uint32_t>(n + 1) * 40503u + seedShift());
    const FiveAxisMill& fm = mills[static_cast<std::size_t>(n) % std::size(mills)];
    std::ostringstream apt;
    apt << "SET/CYCLE,DEPTH,ABS\nRAPID\nGOTO/0,0,1,0,0,1\n";
    if (d.below(2)) apt << "FEDRAT/" << 10 * (1 + d.below(4)) << ",IPM\n";
    for (int t = 1 + static_cast<int>(d.below(2)); t > 0; --t)
      apt << "GOTO/" << 1 + d.below(2) << "," << d.below(3) << ",0.5," << d.pick(kAxes) << "\n";
    const int hx = 3 + static_cast<int>(d.below(2)), hy = static_cast<int>(d.below(3));
    apt << (d.below(2) ? "RAPID\n" : "") << "GOTO/" << hx << "," << hy << ",2,0,0,1\n";
    const double depth = d.pick(kDepths), clear = d.pick(kClears);
    const int feed = d.pick(kFeeds);
    if (d.below(2)) apt << "MODE/INCR\n";
    apt << "CYCLE/" << d.pick(kCycles) << ",DEPTH," << depth << ",CLEAR," << clear << ",IPM," << feed
        << (d.below(3) == 0 ? ",RTRCTO,2" : "") << "\n";
    struct Hole {
      double x, y, top;
    };
    std::vector<Hole> holes;
    for (int h = 1 + static_cast<int>(d.below(3)); h > 0; --h) {
      const Hole hole{static_cast<double>(hx + static_cast<int>(holes.size())), static_cast<double>(hy),
                      d.below(2) ? 0.0 : -0.5};
      apt << "GOTO/" << hole.x << "," << hole.y << "," << hole.top << "\n";
      holes.push_back(hole);
    }
    apt << "CYCLE/OFF\nGOTO/" << hx << "," << hy + 3 << ",2\n";
    SCOPED_TRACE(std::string(fm.mill->program) + (*fm.setup ? " (shipped)" : "") + ", program " +
                 std::to_string(n) + ":\n" + apt.str());
    Readback rb;
    readBack(rs, *fm.mill, apt.str(), rb, false, fm.setup, true);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftAt(rb.path, {0, 0, 1});
    std::ostringstream faults;
    for (const Hole& h : holes) {
      const HoleSeen s = holeAt(rb.path, h.x + shift[0], h.y + shift[1]);
      const double f = feedDownAt(rb.path, h.x + shift[0], h.y + shift[1]);
      if (!s.found || !s.fed) {
        faults << "no hole drilled at X" << h.x << " Y" << h.y << "\n";
      } else {
        if (std::fabs(s.rplane - shift[2] - (h.top + clear)) > 1e-4)
          faults << "hole at X" << h.x << ": R plane " << s.rplane - shift[2] << "\n";
        if (std::fabs(s.bottom - shift[2] - (h.top - depth)) > 1e-4)
          faults << "hole at X" << h.x << ": bottom " << s.bottom - shift[2] << "\n";
        if (std::fabs(f - feed) > 0.051) faults << "hole at X" << h.x << ": feed " << f << "\n";
      }
    }
    if (faults.str().empty()) continue;
    ++reported;
    ADD_FAILURE() << faults.str() << rb.in.get("part.VRX");
  }
}

}  // namespace
}  // namespace zem::test
