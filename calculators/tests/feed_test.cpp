// Inverse-time feed of one move, checked against figures worked by hand.
#include <gtest/gtest.h>

#include <string>

#include "bexlune/feed.h"
#include "common/display.h"

namespace zem::bexlune {
namespace {

std::string shown(double v, int decimals = 4) { return shop::displayText(v, decimals).value_or("?"); }

struct FrnCase {
  const char* what;
  Position previous, current;
  double feed;
  bool seconds;
  // Expected texts of DX, DY, DZ, DR (arc), Dist, Time, IVT.
  const char *dx, *dy, *dz, *arc, *dist, *time, *frn;
};

TEST(InverseTimeFeed, WorkedExamples) {
  const FrnCase cases[] = {
      // Linear move of (1, 1, 1) at 12 per minute: distance sqrt 3,
      // time sqrt(3)/12 minutes, FRN 12/sqrt 3.
      {"linear, minutes", {0, 0, 0, 0}, {1, 1, 1, 0}, 12, false,
       "1", "1", "1", "0", "1.7321", "0.1443", "6.9282"},
      // The same in seconds: time x 60, FRN per second.
      {"linear, seconds", {0, 0, 0, 0}, {1, 1, 1, 0}, 12, true,
       "1", "1", "1", "0", "1.7321", "8.6603", "0.1155"},
      // Quarter turn at radius 100 (X): arc = 0.25 x 200 x 3.14159.
      {"rotary at X 100", {100, 0, 0, 0}, {100, 0, 0, 90}, 12, false,
       "0", "0", "0", "157.0795", "157.0795", "13.09", "0.0764"},
      // Half turn backwards at radius 50 in Z: the radius is taken in the
      // X-Z plane, the arc carries the sign of the turn.
      {"rotary at Z 50, negative", {0, 0, 50, 0}, {0, 0, 50, -180}, 100, false,
       "0", "0", "0", "-157.0795", "157.0795", "1.5708", "0.6366"},
      // Radius 5 at the start (3, 0, 4) and 10 at the end (6, 0, 8), turn
      // 36 degrees: arc = 0.1 x 15 x 3.14159 = 4.712385, distance
      // sqrt(9 + 16 + 4.712385^2) = 6.870704.
      {"rotary with changing radius", {3, 0, 4, 0}, {6, 0, 8, 36}, 10, false,
       "3", "0", "4", "4.7124", "6.8707", "0.6871", "1.4555"},
      {"rotary with changing radius, seconds", {3, 0, 4, 0}, {6, 0, 8, 36}, 10, true,
       "3", "0", "4", "4.7124", "6.8707", "41.2242", "0.0243"},
      // Y plays no part in the radius: only the linear Y move counts here.
      {"Y is no radius", {0, 7, 0, 10}, {0, 10, 0, 100}, 6, false,
       "0", "3", "0", "0", "3", "0.5", "2"},
  };
  for (const FrnCase& c : cases) {
    SCOPED_TRACE(c.what);
    FrnResult r{};
    ASSERT_EQ(inverseTimeFeed(c.previous, c.current, c.feed, c.seconds, r), Fault::none);
    EXPECT_EQ(shown(r.dx), c.dx);
    EXPECT_EQ(shown(r.dy), c.dy);
    EXPECT_EQ(shown(r.dz), c.dz);
    EXPECT_EQ(shown(r.arc), c.arc);
    EXPECT_EQ(shown(r.distance), c.dist);
    EXPECT_EQ(shown(r.time), c.time);
    EXPECT_EQ(shown(r.frn), c.frn);
  }
}

TEST(InverseTimeFeed, ArcUsesPiToFiveDecimals) {
  FrnResult r{};
  ASSERT_EQ(inverseTimeFeed({100, 0, 0, 0}, {100, 0, 0, 90}, 12, false, r), Fault::none);
  EXPECT_DOUBLE_EQ(r.arc, 0.25 * (200 * 3.14159));
  EXPECT_EQ(r.frn, 1 / r.time);
}

TEST(InverseTimeFeed, RefusesZeroFeedAndZeroLengthMove) {
  FrnResult r{};
  EXPECT_EQ(inverseTimeFeed({0, 0, 0, 0}, {1, 1, 1, 0}, 0, false, r), Fault::zeroFeed);
  EXPECT_EQ(inverseTimeFeed({1, 2, 3, 4}, {1, 2, 3, 4}, 12, false, r), Fault::zeroDistance);
  // A turn about a point on the axis itself (radius 0) has no length either.
  EXPECT_EQ(inverseTimeFeed({0, 5, 0, 0}, {0, 5, 0, 90}, 12, true, r), Fault::zeroDistance);
  // Everything 0, as after Clear: the feed is reported first.
  EXPECT_EQ(inverseTimeFeed({0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, r), Fault::zeroFeed);
}

TEST(FeedPerMinute, WorkedExamples) {
  struct Case {
    Position previous, current;
    double frn;
    const char *dx, *dy, *dz, *dist, *time, *feed;
  };
  const Case cases[] = {
      // Distance 3 (1, 2, 2); FRN 5: feed 15, time 0.2.
      {{0, 0, 0, 0}, {1, 2, 2, 0}, 5, "1", "2", "2", "3", "0.2", "15"},
      // The rotary angles take no part.
      {{0, 0, 0, 30}, {1, 2, 2, 250}, 5, "1", "2", "2", "3", "0.2", "15"},
      // Distance 5 (3, 4, 0) backwards; FRN 0.5: feed 2.5, time 2.
      {{4, 5, 1, 0}, {1, 1, 1, 0}, 0.5, "-3", "-4", "0", "5", "2", "2.5"},
      // Feed written with three decimals: sqrt 2 x 3 = 4.242641.
      {{0, 0, 0, 0}, {1, 0, 1, 0}, 3, "1", "0", "1", "1.4142", "0.3333", "4.243"},
  };
  for (const Case& c : cases) {
    UpmResult r{};
    ASSERT_EQ(feedPerMinute(c.previous, c.current, c.frn, r), Fault::none);
    EXPECT_EQ(shown(r.dx), c.dx);
    EXPECT_EQ(shown(r.dy), c.dy);
    EXPECT_EQ(shown(r.dz), c.dz);
    EXPECT_EQ(shown(r.distance), c.dist);
    EXPECT_EQ(shown(r.time), c.time);
    EXPECT_EQ(shown(r.feed, 3), c.feed);
  }
}

TEST(FeedPerMinute, RefusesZeroFrn) {
  UpmResult r{};
  EXPECT_EQ(feedPerMinute({0, 0, 0, 0}, {1, 2, 2, 0}, 0, r), Fault::zeroFrn);
  // A move of no length at a real FRN is a feed of 0, not a fault.
  ASSERT_EQ(feedPerMinute({1, 1, 1, 0}, {1, 1, 1, 0}, 4, r), Fault::none);
  EXPECT_EQ(r.feed, 0);
  EXPECT_EQ(r.time, 0.25);
}

}  // namespace
}  // namespace zem::bexlune
