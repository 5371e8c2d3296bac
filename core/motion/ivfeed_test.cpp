// Inverse-time numbers of moves that turn a table.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zem::test
