// Inverse-time numbers of moves that turn a table.
#include <gtest/gtest.h>

#include <cmath>

#include "core/kernel/run.h"
#include "core/motion/motion.h"
#include "tests/support/test_run.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

struct Case {
  double length, feed;  // tip move along Z and programmed feed per minute
  double ivt;           // number written
  Lines listing;
};

const std::string kCapped = " WARNING *** EXCEEDED MAXIMUM INVERSE TIME NUMBER USED MAX 9999.0";

TEST(Ivfeed, NumberIsTheReciprocalOfTheMoveTimeCappedAt9999) {
  const Case cases[] = {
      {10.0, 100.0, 10.0, {}},
      {2.5, 50.0, 20.0, {}},
      // Shorter than the floor of 1.0E-4 minutes: capped, the tip moves at 0.001 x 9999.
      {0.001, 100.0, 9999.0, {kCapped, " *** RE-COMPUTED TIP FEED RATE =   10.0 IPM"}},
      // The tables turn, the tip stands.
      {0.0, 100.0, 9999.0, {kCapped, " *** RE-COMPUTED TIP FEED RATE =    0.0 IPM"}},
      // 0.01 held in single precision lies just above the floor: 10000.0002, capped.
      {0.01, 100.0, 9999.0, {kCapped, " *** RE-COMPUTED TIP FEED RATE =  100.0 IPM"}},
  };
  for (const Case& c : cases) {
    TestRun t;
    t.r.geo.CLAST = {1, 2, 3, 0, 0, 1};
    t.r.geo.CUTPT = {1, 2, 3 + c.length};
    t.r.rs.FEED = c.feed;
    double ivt = -1;
    EXPECT_TRUE(IVFEED(t.r, ivt));
    EXPECT_DOUBLE_EQ(ivt, c.ivt) << c.length;
    EXPECT_EQ(t.listing(), c.listing) << c.length;
    EXPECT_EQ(t.r.ctl.NWARN, 0);  // the cap is not counted
  }
}

TEST(Ivfeed, StraightTipDistanceInAllThreeAxes) {
  TestRun t;
  t.r.geo.CLAST = {0, 0, 0, 0, 0, 1};
  t.r.geo.CUTPT = {3, 4, 12};  // 13 long
  t.r.rs.FEED = 130;
  double ivt = 0;
  EXPECT_TRUE(IVFEED(t.r, ivt));
  EXPECT_DOUBLE_EQ(ivt, 10.0);
}

TEST(Ivfeed, NoNumberFromAZeroOrNegativeFeed) {
  for (double feed : {0.0, -5.0}) {
    TestRun t;
    t.r.geo.CUTPT = {0, 0, 1};
    t.r.rs.FEED = feed;
    double ivt = 7;
    EXPECT_FALSE(IVFEED(t.r, ivt));
    EXPECT_EQ(ivt, 7);
    EXPECT_EQ(t.listing(), Lines{});
  }
}

// The heads' form: the tip's time, or the heads' time at their largest
// speed when that is longer; the distance, rate, time and number listed for
// every move.
TEST(Ivfeed, HeadsKeepToTheirSpeed) {
  struct C {
    const char* name;
    Vec3 p0, a0, p, a;
    double feed, db, dc, maxDpm, cutDepth;
    double ivt;
    Lines listing;
  } cases[] = {
      // Tip 2 at 10: 0.2 minutes; C 5 at 100 a minute: 0.05. The tip's time.
      {"TipBinds", {0, 0, 0}, {0, 0, 1}, {2, 0, 0}, {0, 0, 1}, 10, 0, 5, 100, 0, 5,
       {"DIST =    2.0000   RATE =   10.0000   TIME(min) =    0.2000   1/TIME =    5.0000"}},
      // The heads' time: 30 degrees at 100 a minute, 0.3 minutes.
      {"HeadsBind", {0, 0, 0}, {0, 0, 1}, {2, 0, 0}, {0, 0, 1}, 10, 30, 30, 100, 0, 1.0 / 0.3,
       {"%%%WARNING: EXCEEDED MAX DPM, USED MAXIMUM",
        "DIST =    2.0000   RATE =   10.0000   TIME(min) =    0.2000   1/TIME =    3.3333",
        " *** RE-COMPUTED TIP FEED RATE =    6.7 IPM"}},
      // A tool turning about its tip through 90 degrees, measured 1 up the
      // tool: sqrt(2) at 10.
      {"CutDepth", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 10, 90, 0, 10000, 1.0, 10.0 / std::sqrt(2.0),
       {"  0.00000 DISTANCE AT TOOL TIP RE-COMPUTED TO   1.41421 AT CUT DEPTH",
        "DIST =    1.4142   RATE =   10.0000   TIME(min) =    0.1414   1/TIME =    7.0711"}},
      // A tiny move and no heads' limit: the largest number.
      {"Tiny", {0, 0, 0}, {0, 0, 1}, {0.0001, 0, 0}, {0, 0, 1}, 10, 0, 0, 0, 0, 9999,
       {"DIST =    0.0001   RATE =   10.0000   TIME(min) =    0.0000   1/TIME = 9999.0000",
        " WARNING *** EXCEEDED MAXIMUM INVERSE TIME NUMBER USED MAX",
        " *** RE-COMPUTED TIP FEED RATE =    1.0 IPM"}},
  };
  for (const C& c : cases) {
    TestRun t;
    t.r.geo.CLAST = {c.p0[0], c.p0[1], c.p0[2], c.a0[0], c.a0[1], c.a0[2]};
    t.r.geo.CUTPT = c.p;
    t.r.geo.TLVEC = c.a;
    t.r.rs.FEED = c.feed;
    RotaryTiming heads;
    heads.DB = c.db;
    heads.DC = c.dc;
    heads.maxDpm = c.maxDpm;
    heads.cutDepth = c.cutDepth;
    double ivt = -1;
    EXPECT_TRUE(IVFEED(t.r, ivt, heads)) << c.name;
    EXPECT_NEAR(ivt, c.ivt, 1e-9) << c.name;
    EXPECT_EQ(t.listing(), c.listing) << c.name;
  }
  // No feed, no time: nothing.
  TestRun t;
  t.r.rs.FEED = 0;
  double ivt = 7;
  EXPECT_FALSE(IVFEED(t.r, ivt, RotaryTiming{}));
  EXPECT_EQ(ivt, 7.0);
}

}  // namespace
}  // namespace zem::test
