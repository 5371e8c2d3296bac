// Circles cut into chords: the blocks of a quarter circle worked out by
// hand, and for quarter, half, long and full circles in both senses that
// every chord end lies on the arc, every chord is shorter than the
// tolerance (and so within it of the arc), and the chords go round the
// programmed arc once; and the tolerances and records that cannot be cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/motion/circle.h"
#include "tests/support/motion_run.h"

namespace zem {
namespace {

using Lines = std::vector<std::string>;

constexpr double kPi = 3.141592653589793;

// A circle record about the origin in the XY plane, the tool at its start
// (brought there by a feed move at the programmed feed).
struct Arc {
  Vec3 start, end, dir;
  double radius, tol;
};

struct LRun : test::MotionRun {
  explicit LRun(const Arc& a) : MotionRun("") {
    at(a.start[0], a.start[1], a.start[2]);
    feeding();
    r.geo.CSTPT = a.start;
    r.geo.CIREND = a.end;
    r.geo.CIRPT = {0, 0, 0};
    r.geo.CIRVT = a.dir;
    r.rs.CIRAD = a.radius;
    r.rs.LINTOL = a.tol;
  }
  Lines cut() {
    PPLINC(r);
    return nc();
  }
};

// The chord ends of the blocks: X and Y carry over from the block before
// when a block leaves them out.
std::vector<Vec3> ends(const Lines& blocks, Vec3 at) {
  std::vector<Vec3> out;
  for (const std::string& b : blocks) {
    for (std::size_t k = 0; k < b.size(); ++k) {
      if ((b[k] == 'X' || b[k] == 'Y') && (k == 0 || b[k - 1] == ' '))
        at[b[k] == 'X' ? 0 : 1] = std::strtod(b.c_str() + k + 1, nullptr);
    }
    out.push_back(at);
  }
  return out;
}

// Every chord end on the circle (to the four decimals written), every chord
// shorter than the tolerance and its sagitta within it, each chord turning
// the programmed way by less than half a circle, `sweep` degrees in all
// (positive counter-clockwise).
void expectChords(const Arc& a, const Lines& blocks, double sweep) {
  const std::vector<Vec3> pts = ends(blocks, a.start);
  ASSERT_FALSE(pts.empty());
  Vec3 prev = a.start;
  double total = 0;
  for (const Vec3& p : pts) {
    EXPECT_NEAR(std::hypot(p[0], p[1]), a.radius, 1e-4) << p[0] << " " << p[1];
    const double c = std::hypot(p[0] - prev[0], p[1] - prev[1]);
    EXPECT_LT(c, a.tol + 2e-4);
    const double sagitta = a.radius - std::sqrt(std::max(0.0, a.radius * a.radius - c * c / 4));
    EXPECT_LE(sagitta, a.tol);
    double turn = (std::atan2(p[1], p[0]) - std::atan2(prev[1], prev[0])) * 180 / kPi;
    if (sweep > 0 && turn <= 0) turn += 360;
    if (sweep < 0 && turn >= 0) turn -= 360;
    EXPECT_LT(std::fabs(turn), 180.0);
    total += turn;
    prev = p;
  }
  EXPECT_NEAR(total, sweep, 1e-3);
  EXPECT_NEAR(pts.back()[0], a.end[0], 1e-9);
  EXPECT_NEAR(pts.back()[1], a.end[1], 1e-9);
}

// The quarter circle from (10, 0) to (0, 10), chords below 5: 90 degrees
// (chord 14.14) halved to 45 (7.65) and to 22.5 (3.90), written; from there
// 67.5 (11.11) to 33.75 (5.81) to 16.875 (2.93), written at 39.375; then
// 50.625 (8.55) to 25.3125 (4.38), written at 64.6875; the rest (4.38) to
// the end.
TEST(Pplinc, QuarterCircle) {
  const Arc a{{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, 10, 5};
  LRun t(a);
  const Lines blocks = t.cut();
  EXPECT_EQ(blocks, (Lines{"G01 X9.2388 Y3.8268", "X7.7301 Y6.3439", "X4.2756 Y9.0399", "X0. Y10."}));
  expectChords(a, blocks, 90);
  const Lines lst = t.listing();
  const auto from = std::find(lst.begin(), lst.end(), " --- LINEAR INTERPOLATION OF CIRCLE ON ---");
  ASSERT_GE(lst.end() - from, 11);
  const Lines l(from, lst.end());
  EXPECT_EQ(Lines(l.begin(), l.begin() + 11), (Lines{
                                                  " --- LINEAR INTERPOLATION OF CIRCLE ON ---",
                                                  " 10 TEMP1       =     10.00000     0.00000     0.00000",
                                                  " CHORD1 =    T",
                                                  " 20 TEMP2       =      0.00000    10.00000     0.00000",
                                                  "***** CHORD LENGTH =     14.14214*****",
                                                  " CHORD MID-PNT  =      5.00000     5.00000     0.00000",
                                                  " NORMAL VECTOR  =      0.70711     0.70711     0.00000",
                                                  " ARC DIRECTION  =      0.70711",
                                                  " ADJUST VECTOR  =      0.70711     0.70711     0.00000",
                                                  " ARC MIDPOINT   =      7.07107     7.07107     0.00000",
                                                  " CHORD1 =    F",
                                              }));
  EXPECT_TRUE(test::has(l, " INTERPOLATION CUT LENGTH =       3.9018"));
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
}

// A chord already shorter than the tolerance: one block to the end.
TEST(Pplinc, ShortArcInOneChord) {
  const Arc a{{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, 10, 15};
  LRun t(a);
  EXPECT_EQ(t.cut(), Lines{"G01 X0. Y10."});
}

// The chords cut at the programmed feed whatever feed the control holds (a
// canned cycle's before them): the first one carries its F word.
TEST(Pplinc, ChordsCutAtTheProgrammedFeed) {
  const Arc a{{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, 10, 15};
  LRun t(a);
  t.r.rs.FEED = 14.4;
  t.r.reg.asWritten(RN_F1, 16.4);
  EXPECT_EQ(t.cut(), Lines{"G01 X0. Y10. F14.4"});
}

// Above twice the radius no chord may span a half circle: a full circle
// becomes three chords (90, 225 and 360 degrees), a 270 degree arc two.
TEST(Pplinc, ToleranceAboveTheDiameter) {
  {
    const Arc a{{10, 0, 0}, {10, 0, 0}, {0, 1, 0}, 10, 25};
    LRun t(a);
    const Lines blocks = t.cut();
    EXPECT_EQ(blocks, (Lines{"G01 X0. Y10.", "X-7.0711 Y-7.0711", "X10. Y0."}));
    expectChords(a, blocks, 360);
  }
  {
    const Arc a{{10, 0, 0}, {0, -10, 0}, {0, 1, 0}, 10, 20};
    LRun t(a);
    const Lines blocks = t.cut();
    EXPECT_EQ(blocks, (Lines{"G01 X-7.0711 Y7.0711", "X0. Y-10."}));
    expectChords(a, blocks, 270);
  }
}

struct Case {
  const char* name;
  Arc arc;
  double sweep;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// clang-format off
const Case kCases[] = {
  {"QuarterFine",           {{10, 0, 0},  {0, 10, 0},   {0, 1, 0},   10, 0.5},   90},
  {"QuarterClockwise",      {{0, 10, 0},  {10, 0, 0},   {1, 0, 0},   10, 0.5},  -90},
  // The chord through the centre: the travel decides the side.
  {"HalfCircle",            {{10, 0, 0},  {-10, 0, 0},  {0, 1, 0},   10, 5},    180},
  {"HalfCircleClockwise",   {{10, 0, 0},  {-10, 0, 0},  {0, -1, 0},  10, 5},   -180},
  {"ThreeQuarters",         {{10, 0, 0},  {0, -10, 0},  {0, 1, 0},   10, 3},    270},
  {"FullCircle",            {{10, 0, 0},  {10, 0, 0},   {0, 1, 0},   10, 5},    360},
  {"FullCircleClockwise",   {{0, -10, 0}, {0, -10, 0},  {-1, 0, 0},  10, 2},   -360},
  // Chords near the end shorter than the full-circle test: still once round.
  {"FullCircleFineChords",  {{1, 0, 0},   {1, 0, 0},    {0, 1, 0},   1, 0.008}, 360},
};
// clang-format on

class PplincArcs : public ::testing::TestWithParam<Case> {};

TEST_P(PplincArcs, ChordsOnTheArcWithinTolerance) {
  const Case& c = GetParam();
  LRun t(c.arc);
  expectChords(c.arc, t.cut(), c.sweep);
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
}

INSTANTIATE_TEST_SUITE_P(Pplinc, PplincArcs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Pplinc, HalfCircleTakesTheTravelSide) {
  LRun t({{10, 0, 0}, {-10, 0, 0}, {0, -1, 0}, 10, 15});
  EXPECT_EQ(t.cut(), (Lines{"G01 X0. Y-10.", "X-10. Y0."}));
  EXPECT_TRUE(test::has(t.listing(), " ZERO LENGTH VECTOR USE INDIRV"));
}

// Records and tolerances no chords can be cut with: error 41, no block.
TEST(Pplinc, RefusedRecords) {
  const Arc kRefused[] = {
      {{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, 10, 0},        // no tolerance
      {{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, 10, -1},       // a negative one
      {{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, 10, 0.0001},   // a million chords
      {{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, 0, 5},         // no radius
      {{10, 0, 0}, {0, 10, 0}, {1, 0, 0}, 10, 5},        // travel along the radius
      {{10, 0, 0}, {0, 10, 0}, {0, 0, 0}, 10, 5},        // no travel direction
      {{10, 0, 0}, {0, 10, 0}, {0, 1, 0}, std::nan(""), 5},
      {{10, 0, 0}, {0, 5, 0}, {0, 1, 0}, 10, 0.5},       // an end no chord on the circle reaches
      {{10, 0, 0}, {0, 0, 10}, {0, 1, 0}, 10, 0.5},      // an end on the sphere, off the plane of travel
  };
  for (const Arc& a : kRefused) {
    LRun t(a);
    EXPECT_EQ(t.cut(), Lines{}) << a.radius << " " << a.tol;
    EXPECT_EQ(t.r.ctl.NERR, 1);
    EXPECT_TRUE(test::has(t.listing(), test::message(-41, "- PARAMETER VALUE INVALID---------- ", 0)));
  }
}

}  // namespace
}  // namespace zem
