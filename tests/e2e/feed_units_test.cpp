// The machine's feeds and rates are physical: the same in either output
// unit, and the same whichever way the part program states its units.
// - The turning centre holds its feeds and leads to the ranges of its F1
//   and F2 register lines, which its configuration gives in inches: a
//   metric program is held to the same limits in millimetres.
// - The smallest feed a program starts with is a feed of the output units:
//   SET/UNITS ahead of the FROM raises no feed that MACHIN/...,UNITS leaves.
// - The machining time counts a rapid move at the same rate in either unit.
// Read back by LinuxCNC's rs274 (the lathe in diameter mode).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/lathe_nc.h"
#include "tests/support/lathe_rs274.h"
#include "tests/support/readback.h"
#include "tests/support/test_run.h"

namespace zem::test {
namespace {

int warnings(const std::string& console, const std::string& text) {
  int n = 0;
  for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1)) ++n;
  return n;
}

// ---------------------------------------------------------------- the lathe's limits

// Salqui.CFG: F1 (feed per minute) from 1 to 400 inches, F2 (per
// revolution, and a thread's lead) from 0.001 to 2 inches. A feed or lead
// near those limits, in a metric program or an inch program written in
// millimetres: the feed as programmed below the limit, the limit above it
// (warning 19); read back, the cut at that feed, the thread at its lead.
TEST(FeedUnits, TheLathesFeedLimitsAreTheSameInEitherUnit) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* units;  // MACHIN/Salquin...
    double u;           // part-program units per inch
    const char* body;   // from the tool at radius 1 inch, Z 0.2 inch
    int motion;         // of the last move: 1 a feed move, 32 a thread
    double f;           // its F word
    int aboveLimit;     // warnings 19
  };
  const Case cases[] = {
      {",UNITS,MM,OUT,MM", 25.4, "FEDRAT/508,MMPM\nGOTO/25.4,0,-25\n", 1, 508, 0},
      {",UNITS,MM,OUT,MM", 25.4, "FEDRAT/10000,MMPM\nGOTO/25.4,0,-25\n", 1, 10000, 0},
      {",UNITS,MM,OUT,MM", 25.4, "FEDRAT/11000,MMPM\nGOTO/25.4,0,-25\n", 1, 10160, 1},
      {",UNITS,MM,OUT,MM", 25.4, "FEDRAT/2.5,MMPR\nGOTO/25.4,0,-25\n", 1, 2.5, 0},
      {",UNITS,MM,OUT,MM", 25.4, "PITCH/2.5\nTHREAD/TURN\nGOTO/25.4,0,-25\n", 32, 2.5, 0},
      {",UNITS,INCHES,OUT,MM", 1, "FEDRAT/20,IPM\nGOTO/1,0,-1\n", 1, 508, 0},
      {",UNITS,INCHES,OUT,MM", 1, "THREAD/TURN,12\nGOTO/1,0,-1\n", 32, 2.1167, 0},
      {"", 1, "FEDRAT/20,IPM\nGOTO/1,0,-1\n", 1, 20, 0},
      {"", 1, "FEDRAT/433,IPM\nGOTO/1,0,-1\n", 1, 400, 1},
      {"", 1, "FEDRAT/0.08,IPR\nGOTO/1,0,-1\n", 1, 0.08, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("MACHIN/Salquin") + c.units + "\n" + c.body);
    auto at = [&](double inches) { return std::to_string(inches * c.u); };
    Install in;
    in.put("part.apt", std::string("PARTNO LIMITS\nMACHIN/Salquin") + c.units + "\nFROM/" + at(5) + ",0," + at(5) +
                           "\nTURRET/FACE,1,ADJUST,1\nSPINDL/RPM,600,CLW\nRAPID\nGOTO/" + at(1) + ",0," + at(0.2) +
                           "\n" + c.body + "FINI\n");
    const Result res = in.post("Salquin", {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    EXPECT_EQ(warnings(res.console, "FEDRAT REQUESTED EXCEEDS MAXIMUM"), c.aboveLimit) << res.console;
    const std::vector<std::string> nc = lines(in.get("part.VRX"));
    const std::vector<LatheMove> moves = latheMoves(nc);
    const LatheMove* last = nullptr;
    for (const LatheMove& m : moves)
      if (m.motion == c.motion) last = &m;
    ASSERT_NE(last, nullptr) << in.get("part.VRX");
    EXPECT_NEAR(last->f, c.f, 0.00051) << in.get("part.VRX");
    // Read back: every move where our reading has it, and the cut per
    // minute at its feed.
    expectRs274Reads(rs, in, nc, "part.ngc", 0.0011);
    if (c.motion == 1 && c.f > 10) {
      const std::vector<PathMove> path = pathOf(runRs274(rs, in, "part.ngc", {.feeds = true}));
      double fed = 0;
      for (const PathMove& mv : path)
        if (mv.call == "STRAIGHT_FEED") fed = mv.feed;
      EXPECT_NEAR(fed, c.f, 1e-6) << in.get("part.VRX");
    }
  }
}

// ---------------------------------------------------------------- the smallest feed

// A slow feed, stated in millimetres, on each mill with the units on the
// MACHIN statement and with SET/UNITS right after it (the test machines'
// programs have no FROM): written as given both ways, no warning; read
// back, the cut runs at it.
TEST(FeedUnits, SetUnitsAheadOfTheFromRaisesNoLegalSlowFeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const Mill* mill;
    const char* machine;
    double feed;  // millimetres a minute
  };
  const Case cases[] = {
      {&kTovrickMill, "T3M", 20},
      {&kHalvetorMill, "CYC1", 20},
      {&kDrunmereMill, "HH5", 2},
  };
  for (const Case& c : cases) {
    for (const char* how : {"MACHIN/%s,UNITS,MM,OUT,MM\n", "MACHIN/%s\nSET/UNITS,MM,OUT,MM\n"}) {
      char head[80];
      std::snprintf(head, sizeof head, how, c.machine);
      SCOPED_TRACE(std::string(head));
      const std::string pre = std::string(head) + toolAndSpindle(*c.mill);
      const Mill mill{c.mill->program, c.mill->cfg, pre.c_str()};
      Readback rb;
      readBack(rs, mill, "RAPID\nGOTO/0,0,5,0,0,1\nFEDRAT/" + std::to_string(c.feed) + ",MMPM\nGOTO/10,0,0\n", rb,
               false, "", true);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      EXPECT_EQ(warnings(rb.res.console, "FEDRAT REQUESTED BELOW MINIMUM"), 0) << rb.res.console;
      const PathMove* cut = nullptr;
      for (const PathMove& mv : rb.path)
        if (mv.call == "STRAIGHT_FEED") cut = &mv;
      ASSERT_NE(cut, nullptr) << rb.in.get("part.VRX");
      EXPECT_NEAR(cut->feed, c.feed, 1e-6) << rb.in.get("part.VRX");
    }
  }
}

// ---------------------------------------------------------------- machining time

double totalTime(const std::string& console) {
  const std::string key = " TOTAL MACHINING TIME  = ";
  const std::size_t at = console.find(key);
  return at == std::string::npos ? -1.0 : std::stod(console.substr(at + key.size()));
}

// A program, and the same with ten rapid moves of 10 inches (254 mm) more:
// 100 inches at rapid is half a minute more, in inch and in metric output,
// with the units on the MACHIN statement or set right after it. Read back,
// the rapids are the 100 inches.
TEST(FeedUnits, ARapidTakesTheSameTimeInEitherUnit) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Units {
    const char* machin;  // added to the MACHIN statement
    const char* set;     // ahead of the FROM
    double u;            // part-program units per inch
  };
  const Units units[] = {
      {"", "", 1},
      {",UNITS,MM,OUT,MM", "", 25.4},
      {"", "SET/UNITS,MM,OUT,MM\n", 25.4},
  };
  struct Mach {
    const Mill* mill;
    const char* machine;
  };
  for (const Mach& m : {Mach{&kTovrickMill, "T3M"}, Mach{&kHalvetorMill, "CYC1"}}) {
    for (const Units& u : units) {
      auto at = [&](double inches) { return std::to_string(inches * u.u); };
      const std::string pre = std::string("MACHIN/") + m.machine + u.machin + "\n" + u.set + toolAndSpindle(*m.mill);
      const Mill mill{m.mill->program, m.mill->cfg, pre.c_str()};
      const std::string base = "RAPID\nGOTO/0,0," + at(1) + ",0,0,1\nFEDRAT/" + at(10) +
                               "\nGOTO/0,0,0\nGOTO/" + at(2) + ",0,0\nRAPID\nGOTO/" + at(2) + ",0," + at(1) + "\n";
      std::string rapids;
      for (int k = 0; k < 5; ++k)
        rapids += "RAPID\nGOTO/" + at(12) + ",0," + at(1) + "\nRAPID\nGOTO/" + at(2) + ",0," + at(1) + "\n";
      SCOPED_TRACE(pre);
      Readback without, with;
      readBack(rs, mill, base, without);
      readBack(rs, mill, base + rapids, with);
      ASSERT_EQ(without.res.exitCode, 0) << without.res.console;
      ASSERT_EQ(with.res.exitCode, 0) << with.res.console;
      auto rapidLength = [](const std::vector<PathMove>& path) {
        double l = 0;
        for (const PathMove& mv : path)
          if (mv.call == "STRAIGHT_TRAVERSE")
            l += std::hypot(mv.to[0] - mv.from[0], mv.to[1] - mv.from[1], mv.to[2] - mv.from[2]);
        return l;
      };
      const double outPerInch = u.u == 1 ? 1.0 : 25.4;
      EXPECT_NEAR(rapidLength(with.path) - rapidLength(without.path), 100 * outPerInch, 0.01);
      EXPECT_NEAR(totalTime(with.res.console) - totalTime(without.res.console), 0.5, 0.011)
          << without.res.console << with.res.console;
    }
  }
}

}  // namespace
}  // namespace zem::test
