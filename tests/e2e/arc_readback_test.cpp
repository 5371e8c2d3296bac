// Arcs read back as a control reads them: LinuxCNC's rs274 interprets the NC
// program, and every arc it cuts is checked against the part program's
// circle (its centre, where it ends, the degrees it turns and which way).
// Each mill that writes its arcs through the core's circle writer is run
// (Halvetor, Drunmere, Tovrick: tests/support/readback.h). The machines
// write a point of the part at another place (Drunmere's pivot along the
// tool): the expected places are shifted by where the interpreter finds the
// tool at the arcs' start point.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/readback.h"

namespace zem::test {
namespace {

// Where the interpreter has the tool at the part point `at` from which the
// first arc starts, less that point.
P3 shiftOf(const std::vector<PathMove>& path, const P3& at) {
  return shiftBefore(path, at, [](const PathMove& m) { return m.arc(); });
}

// The arc's centre in its plane (along the normal an arc has none).
void expectCentre(const PathMove& a, const P3& want, const std::string& what) {
  for (int k = 0; k < 3; ++k)
    if (k != a.normal) {
      EXPECT_NEAR(a.centre[k], want[k], 0.0011) << what << " centre axis " << k;
    }
}

// One arc as the part program asks for it: centre, end and the degrees
// turned (positive counter-clockwise in the XY plane).
struct WantArc {
  P3 centre, end;
  double turned;
};

// SET/CIRCLE,FULL,RADIUS: arcs of a quarter, three quarters (both ways), a
// half and a whole turn about (0, 0), radius 10, from (10, 0, 0); then a
// helix of two turns down to Z-2. Past half a turn a radius word must be
// negative, and a whole turn cannot be told by a radius at all: the control
// must cut each arc about the programmed centre to the programmed end.
TEST(ArcReadback, RadiusWordsCutTheProgrammedArcsOnEveryMill) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "GOTO/10,0,0,0,0,1\n"
      "SET/CIRCLE,FULL,RADIUS\n"
      "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\n"  // counter-clockwise (axis against the tool)
      "GOTO/0,-10,0\n"
      "CIRCLE/0,0,0,0,0,1,10,0,0,0,0\n"  // clockwise
      "GOTO/-10,0,0\n"
      "CIRCLE/0,0,0,0,0,1,10,0,0,0,0\n"
      "GOTO/0,-10,0\n"
      "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\n"
      "GOTO/0,10,0\n"
      "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\n"
      "GOTO/0,10,0\n"
      "INDIRV/-1,0,0\n"
      "GOFWD/(CIRCLE/0,0,0,10),ON,2,INTOF,(LINE/0,0,0,0,10,-2)\n";
  const std::vector<WantArc> want = {
      {{0, 0, 0}, {0, -10, 0}, 270}, {{0, 0, 0}, {-10, 0, 0}, -90}, {{0, 0, 0}, {0, -10, 0}, -270},
      {{0, 0, 0}, {0, 10, 0}, 180},  {{0, 0, 0}, {0, 10, 0}, 360},   {{0, 0, 0}, {0, 10, -1}, 360},
      {{0, 0, 0}, {0, 10, -2}, 360},
  };
  // Each mill on its own: a failed check ends its case only.
  auto check = [&](const Mill& m) {
    SCOPED_TRACE(m.program);
    Readback rb;
    readBack(rs, m, body, rb);
    const P3 shift = shiftOf(rb.path, {10, 0, 0});
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    ASSERT_EQ(arcs.size(), want.size()) << rb.in.get("part.VRX");
    for (std::size_t i = 0; i < want.size(); ++i) {
      const std::string what = "arc " + std::to_string(i + 1);
      EXPECT_EQ(arcs[i].normal, 2) << what;
      expectCentre(arcs[i], plus(want[i].centre, shift), what);
      expectNear(arcs[i].to, plus(want[i].end, shift), what + " end");
      EXPECT_NEAR(arcs[i].turned, want[i].turned, 0.01) << what;
    }
  };
  for (const Mill& m : {kHalvetorMill, kDrunmereMill, kTovrickMill}) check(m);
}

// Arcs that start where the part program stands and turn as programmed
// whatever came before them:
// - in incremental mode (MODE/INCR) the axes go out as increments and the
//   radius word stays the arc's radius: three arcs of radius 10 about
//   (0, 0), a quarter, a quarter and a half turn counter-clockwise (the
//   second and third radius equal to the one before: as increments they
//   would be R0). The table-table test machine has no G90/G91 register:
//   its increments cannot be read as such;
// - right after a tool change the restart that brings the new tool back
//   (work offset, length offset, position) comes before the arc, not after
//   it: a quarter circle about (0, 0, -1) from (10, 0, -1) starts at its
//   start, in its plane.
TEST(ArcReadback, ArcsStartAtTheirStartAfterIncrementsAndToolChanges) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    std::string body;
    P3 start;
    std::vector<WantArc> want;
    std::vector<const Mill*> mills;
  } cases[] = {
      {"GOTO/10,0,0,0,0,1\nSET/CIRCLE,FULL,RADIUS\nMODE/INCR\nCIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\n"
       "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/-10,0,0\nCIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/10,0,0\nMODE/ABSOL\n",
       {10, 0, 0},
       {{{0, 0, 0}, {0, 10, 0}, 90}, {{0, 0, 0}, {-10, 0, 0}, 90}, {{0, 0, 0}, {10, 0, 0}, 180}},
       {&kDrunmereMill, &kTovrickMill}},
      {"GOTO/10,0,-1,0,0,1\nLOADTL/2\nCIRCLE/0,0,-1,0,0,-1,10,0,0,0,0\nGOTO/0,10,-1\n",
       {10, 0, -1},
       {{{0, 0, -1}, {0, 10, -1}, 90}},
       {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}},
  };
  for (const Case& c : cases) {
    for (const Mill* m : c.mills) {
      SCOPED_TRACE(m->program + std::string(": ") + c.body);
      Readback rb;
      readBack(rs, *m, c.body, rb);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const std::vector<PathMove> arcs = arcsOf(rb.path);
      ASSERT_EQ(arcs.size(), c.want.size()) << rb.in.get("part.VRX");
      // Where the machine writes the part's points, from the first arc's end.
      const P3& end = c.want[0].end;
      const P3 shift = {arcs[0].to[0] - end[0], arcs[0].to[1] - end[1], arcs[0].to[2] - end[2]};
      expectNear(arcs[0].from, plus(c.start, shift), "start");
      for (std::size_t i = 0; i < c.want.size(); ++i) {
        const std::string what = "arc " + std::to_string(i + 1);
        expectCentre(arcs[i], plus(c.want[i].centre, shift), what);
        expectNear(arcs[i].to, plus(c.want[i].end, shift), what + " end");
        EXPECT_NEAR(arcs[i].turned, c.want[i].turned, 0.01) << what;
      }
    }
  }
}

// A circle record whose start or end lies off its radius is reported (error
// 27, the run fails) and not written: a control refuses an arc whose ends
// lie at two radii from its centre and stops the program there. The tool
// stays at the arc's start, and the next GOTO goes from there to its own
// point with every word it needs (its X equals the dropped arc's end X, and
// the tool never went there). Records of radius 1 about (0, 0, 0): from
// (2, 0, 0), twice the radius, to (0, 1, 0); from (1, 0, 0) to (0, 1.5, 0).
TEST(ArcReadback, AnArcOffItsRadiusIsNotWrittenAndTheProgramReadsOn) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  // Each from a point above the start (the rapid of a restart), down to the
  // start at feed, the record, the next GOTO.
  const struct {
    P3 start;
    std::string body;
  } cases[] = {
      {{2, 0, 0},
       "GOTO/2,0,1,0,0,1\nGOTO/2,0,0\nCIRCLE/0,0,0,0,0,-1,1,0.006,0.5,0.75,0.12\nGOTO/0,1,0\nGOTO/0,3,0\n"},
      {{1, 0, 0}, "GOTO/1,0,1,0,0,1\nGOTO/1,0,0\nCIRCLE/0,0,0,0,0,-1,1,0,0,0,0\nGOTO/0,1.5,0\nGOTO/0,3,0\n"},
  };
  const P3 next = {0, 3, 0};
  for (const auto& c : cases) {
    for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
      SCOPED_TRACE(m->program + std::string(":\n") + c.body);
      Readback rb;
      readBack(rs, *m, c.body, rb);
      EXPECT_EQ(rb.res.exitCode, 1) << rb.res.console;
      EXPECT_NE(rb.res.console.find("- START POINT OFF CIRCLE RADIUS ---"), std::string::npos) << rb.res.console;
      EXPECT_TRUE(arcsOf(rb.path).empty()) << rb.in.get("part.VRX");
      // The last two feed moves, one after the other: down to the start
      // (where the machine writes the part's points: its shift), then on to
      // the next point.
      std::size_t last = rb.path.size();
      while (last > 0 && rb.path[last - 1].call != "STRAIGHT_FEED") --last;
      ASSERT_GE(last, 2u) << rb.in.get("part.VRX");
      const PathMove& down = rb.path[last - 2];
      const PathMove& on = rb.path[last - 1];
      ASSERT_EQ(down.call, "STRAIGHT_FEED") << rb.in.get("part.VRX");
      const P3 shift = {down.to[0] - c.start[0], down.to[1] - c.start[1], down.to[2] - c.start[2]};
      expectNear(down.from, plus(plus(c.start, {0, 0, 1}), shift), "above the start");
      expectNear(on.to, plus(next, shift), "the next point");
    }
  }
}

// Helices with a number of turns: the last block ends at the programmed end
// point and no block goes below its depth, and the first turn goes down by
// the pitch. TIMES,2.5 from (10, 0, -3) to (-10, 0, -8) about (0, 0, -3)
// counter-clockwise: two and a half turns, the depth shared by the two
// whole ones (the first down to Z-5.5, the half turn flat); with
// PITCH/1.5 three turns from Z-8 to Z-11 (the pitch would take them to
// -12.5), and with PITCH/.5 three turns (the first to Z-8.5) that must still
// reach Z-11. The pitch is a length of the part program: in millimetres
// written in inches the first turn goes down by .5 mm.
TEST(ArcReadback, HelicesEndAtTheEndPointAndNoDeeper) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const Mill* mill;
    std::string units, body;
    P3 start, end;
    double firstZ, turned;
  };
  const std::string times = "CIRCLE/0,0,-3,0,0,-1,10,0,0,0,0,TIMES,2.5\nGOTO/-10,0,-8\n";
  const std::string pitch = "CIRCLE/0,0,-8,0,0,-1,10,0,0,0,0,TIMES,3\nGOTO/-10,0,-11\n";
  const Case cases[] = {
      {&kHalvetorMill, "", "GOTO/10,0,-3,0,0,1\n" + times, {10, 0, -3}, {-10, 0, -8}, -5.5, 900},
      {&kDrunmereMill, "", "GOTO/10,0,-3,0,0,1\n" + times, {10, 0, -3}, {-10, 0, -8}, -5.5, 900},
      {&kHalvetorMill, "", "GOTO/-10,0,-8,0,0,1\nPITCH/1.5\n" + pitch, {-10, 0, -8}, {-10, 0, -11}, -9.5, 1080},
      {&kHalvetorMill, "", "GOTO/-10,0,-8,0,0,1\nPITCH/.5\n" + pitch, {-10, 0, -8}, {-10, 0, -11}, -8.5, 1080},
      {&kHalvetorMill, ",UNITS,MM,OUT,INCHES", "GOTO/-10,0,-8,0,0,1\nPITCH/.5\n" + pitch, {-10, 0, -8},
       {-10, 0, -11}, -8.5, 1080},
      {&kHalvetorMill, ",UNITS,INCHES,OUT,MM", "GOTO/-10,0,-8,0,0,1\nPITCH/.5\n" + pitch, {-10, 0, -8},
       {-10, 0, -11}, -8.5, 1080},
  };
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.mill->program + c.units + std::string(": ") + c.body);
    const MillVariant v(*c.mill, c.units, toolAndSpindle(*c.mill) + "FEDRAT/10\n");
    const double f = unitFactor(c.units);
    const auto scaled = [f](const P3& p) { return P3{p[0] * f, p[1] * f, p[2] * f}; };
    Readback rb;
    readBack(rs, v.mill, c.body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftOf(rb.path, scaled(c.start));
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    ASSERT_FALSE(arcs.empty());
    double turned = 0;
    for (const PathMove& a : arcs) {
      expectCentre(a, shift, "helix");
      EXPECT_NEAR(a.radiusAt(a.to), 10.0 * f, 0.0011);
      EXPECT_GE(a.to[2], c.end[2] * f + shift[2] - 1e-9) << "below the end";
      turned += a.turned;
    }
    EXPECT_NEAR(arcs.front().to[2], c.firstZ * f + shift[2], 0.0011) << rb.in.get("part.VRX");
    expectNear(arcs.back().to, plus(scaled(c.end), shift), "end");
    EXPECT_NEAR(turned, c.turned, 0.01);
  };
  for (const Case& c : cases) check(c);
}

// The degrees from the arc's start to p, the way the arc turns.
double turnedTo(const PathMove& a, const P3& p) {
  constexpr int kFirst[3] = {1, 2, 0}, kSecond[3] = {2, 0, 1};
  const int i = kFirst[a.normal], j = kSecond[a.normal];
  const double deg = 180.0 / 3.14159265358979323846;
  const double a0 = std::atan2(a.from[j] - a.centre[j], a.from[i] - a.centre[i]) * deg;
  const double a1 = std::atan2(p[j] - a.centre[j], p[i] - a.centre[i]) * deg;
  const double ccw = std::fmod(a1 - a0 + 720.0, 360.0);
  return a.turned > 0 ? ccw : std::fmod(360.0 - ccw, 360.0);
}

// An arc's start, end and centre go through the frames a GOTO of the same
// points goes through. Halvetor with ORIGIN/10,0,0 and the tables turned
// for the tool axis: the arc is posted, then GOTOs of its start, of a point
// a quarter turn along it and of its end with the same tool axis; the
// interpreter must find the arc from the first GOTO's place to the last
// one's, about a centre as far from all three as the circle's radius, and
// passing the quarter point on its way.
TEST(ArcReadback, ArcPointsGoThroughTheGotosFrames) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    std::string axis;  // i, j, k of every point
    std::string circle, start, quarter, end;
  };
  // B30 (tool in XZ) and B30 C90 (tool in YZ); each circle of radius 3 turns
  // clockwise about the tool axis.
  const Case cases[] = {
      {"0.5,0,0.8660254", "CIRCLE/10,0,1,0.5,0,0.8660254,3,0,0,0,0", "12.598076,0,-0.5", "10,-3,1",
       "7.401924,0,2.5"},
      {"0,0.5,0.8660254", "CIRCLE/10,0,0,0,0.5,0.8660254,3,0,0,0,0", "13,0,0", "10,-2.5980762,1.5",
       "10,2.5980762,-1.5"},
  };
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.circle);
    const std::string head = "ORIGIN/10,0,0\nGOTO/" + c.start + "," + c.axis + "\n";
    Readback arc, gotos;
    readBack(rs, kHalvetorMill, head + c.circle + "\nGOTO/" + c.end + "\n", arc);
    readBack(rs, kHalvetorMill,
             head + "GOTO/" + c.quarter + "," + c.axis + "\nGOTO/" + c.end + "," + c.axis + "\n", gotos);
    EXPECT_EQ(arc.res.exitCode, 0) << arc.res.console;
    const std::vector<PathMove> arcs = arcsOf(arc.path);
    ASSERT_EQ(arcs.size(), 1u) << arc.in.get("part.VRX");
    ASSERT_GE(gotos.path.size(), 3u) << gotos.in.get("part.VRX");
    const P3 start = gotos.path[gotos.path.size() - 3].to;
    const P3 quarter = gotos.path[gotos.path.size() - 2].to;
    const P3 end = gotos.path.back().to;
    const PathMove& a = arcs[0];
    expectNear(a.from, start, "start");
    expectNear(a.to, end, "end");
    EXPECT_NEAR(a.radiusAt(start), 3.0, 0.0011);
    EXPECT_NEAR(a.radiusAt(quarter), 3.0, 0.0011);
    EXPECT_NEAR(a.radiusAt(end), 3.0, 0.0011);
    EXPECT_NEAR(quarter[a.normal], a.from[a.normal], 0.0011) << "the quarter point lies in the arc's plane";
    EXPECT_LT(turnedTo(a, quarter), std::fabs(a.turned)) << "the arc passes the quarter point";
  };
  for (const Case& c : cases) check(c);
}

// Absolute centre words (SET/CIRCLE,...,ABS) in the frame of the arc's end
// point, as a GOTO of the centre would write it: with ORIGIN/5,2,0 and
// TRANS/1,1,0 a quarter circle about (5, 2) from (15, 2) to (5, 12) turns
// about the machine point ten to the left of where the tool starts. The
// interpreter reads the centre words as absolute (G90.1), as such a control
// is set up.
TEST(ArcReadback, AbsoluteCentresInTheGotosFrame) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "ORIGIN/5,2,0\nTRANS/1,1,0\nSET/CIRCLE,FULL,OFFSET,ABS\nGOTO/15,2,0,0,0,1\n"
      "CIRCLE/5,2,0,0,0,-1,10,0,0,0,0\nGOTO/5,12,0\n";
  auto check = [&](const Mill& m) {
    SCOPED_TRACE(m.program);
    Readback rb;
    readBack(rs, m, body, rb, false, "G90.1\n");
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    ASSERT_EQ(arcs.size(), 1u) << rb.in.get("part.VRX");
    const P3 start = arcs[0].from;
    expectCentre(arcs[0], plus(start, {-10, 0, 0}), "centre");
    expectNear(arcs[0].to, plus(start, {-10, 10, 0}), "end");
    EXPECT_NEAR(arcs[0].turned, 90.0, 0.01);
  };
  for (const Mill& m : {kHalvetorMill, kDrunmereMill, kTovrickMill}) check(m);
}

// SET/CIRCLE,QUADRT: one block per quadrant in the arc's own plane. A half
// circle in the ZX plane on Tovrick (clockwise about +Y from X1 to X-1,
// over Z1), the same in the YZ plane on Halvetor; and on Halvetor in XY by
// radius a whole turn from inside a quadrant and an arc of 350 degrees that
// starts and ends in one quadrant: every block at most a quarter turn, each
// on the circle, the last at the end point, the whole arc turned.
TEST(ArcReadback, QuadrantBlocksInTheArcsOwnPlane) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const Mill* mill;
    std::string body;
    P3 start, centre, end;
    int normal;
    double turned;
  };
  const std::string zx =
      "GOTO/1,0,0,0,0,1\nSET/CIRCLE,QUADRT,OFFSET,INCR\nINDIRV/0,0,1\n"
      "GOFWD/(CYLNDR/0,0,0,0,1,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/-1,0,0),$\n  (POINT/0,1,0))\n";
  const std::string yz =
      "GOTO/0,1,0,0,0,1\nSET/CIRCLE,QUADRT,OFFSET,INCR\nINDIRV/0,0,1\n"
      "GOFWD/(CYLNDR/0,0,0,1,0,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/0,-1,0),$\n  (POINT/1,0,0))\n";
  const double c30 = 10 * std::cos(30 * 3.14159265358979323846 / 180), s30 = 5;
  const double c20 = 10 * std::cos(20 * 3.14159265358979323846 / 180),
               s20 = 10 * std::sin(20 * 3.14159265358979323846 / 180);
  const std::string p30 = std::to_string(c30) + "," + std::to_string(s30);
  const std::string p20 = std::to_string(c20) + "," + std::to_string(s20);
  const std::string xy = "GOTO/" + p30 + ",0,0,0,1\nSET/CIRCLE,QUADRT,RADIUS\n" +
                         "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/" + p30 + ",0\n" +
                         "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/" + p20 + ",0\n";
  const Case cases[] = {
      {&kTovrickMill, zx, {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 1, -180},
      {&kHalvetorMill, yz, {0, 1, 0}, {0, 0, 0}, {0, -1, 0}, 0, 180},
      {&kHalvetorMill, xy, {c30, s30, 0}, {0, 0, 0}, {c20, s20, 0}, 2, 360 + 350},
  };
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.mill->program + std::string(": ") + c.body);
    Readback rb;
    readBack(rs, *c.mill, c.body, rb);
    const P3 shift = shiftOf(rb.path, c.start);
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    ASSERT_FALSE(arcs.empty()) << rb.in.get("part.VRX");
    const double radius = std::sqrt((c.start[0] - c.centre[0]) * (c.start[0] - c.centre[0]) +
                                    (c.start[1] - c.centre[1]) * (c.start[1] - c.centre[1]) +
                                    (c.start[2] - c.centre[2]) * (c.start[2] - c.centre[2]));
    double turned = 0;
    for (const PathMove& a : arcs) {
      EXPECT_EQ(a.normal, c.normal);
      expectCentre(a, plus(c.centre, shift), "quadrant");
      EXPECT_NEAR(a.radiusAt(a.to), radius, 0.0011);
      EXPECT_LE(std::fabs(a.turned), 90.01);
      turned += a.turned;
    }
    expectNear(arcs.back().to, plus(c.end, shift), "end");
    EXPECT_NEAR(turned, c.turned, 0.02);
  };
  for (const Case& c : cases) check(c);
}

// A turn count means the same on every mill: a helix about (0, 0) of
// radius 1 from (1, 0, 0) to (0, 1, -0.6), counter-clockwise, reaches its
// end the second time after one whole turn and a quarter (450 degrees),
// whether the drive statement's ON,2 or the circle record's TIMES,2 counts
// it (the three-axis machine has no TIMES); the third time after 810. Every
// arc about the centre, on the circle, none below the end.
TEST(ArcReadback, TurnCountsMeanTheSameOnEveryMill) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* form;
    double turned;
    bool times;  // the circle record with TIMES
  };
  const Case cases[] = {
      {"INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,1),ON,2,INTOF,(LINE/0,0,0,0,1,-.6)\n", 450, false},
      {"INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,1),ON,3,INTOF,(LINE/0,0,0,0,1,-.6)\n", 810, false},
      {"INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,1),ON,1,INTOF,(LINE/0,0,0,0,1,-.6)\n", 90, false},
      {"CIRCLE/0,0,0,0,0,-1,1,0,0,0,0,TIMES,2\nGOTO/0,1,-.6\n", 450, true},
  };
  for (const Case& c : cases) {
    for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
      if (c.times && m == &kTovrickMill) continue;
      SCOPED_TRACE(std::string(m->program) + ": " + c.form);
      Readback rb;
      readBack(rs, *m, std::string("GOTO/1,0,0,0,0,1\n") + c.form, rb);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const P3 shift = shiftOf(rb.path, {1, 0, 0});
      const std::vector<PathMove> arcs = arcsOf(rb.path);
      ASSERT_FALSE(arcs.empty()) << rb.in.get("part.VRX");
      double turned = 0;
      for (const PathMove& a : arcs) {
        expectCentre(a, shift, "helix");
        EXPECT_NEAR(a.radiusAt(a.to), 1.0, 0.0011);
        EXPECT_GE(a.to[2], -0.6 + shift[2] - 1e-9) << "below the end";
        turned += a.turned;
      }
      expectNear(arcs.back().to, plus({0, 1, -0.6}, shift), "end");
      EXPECT_NEAR(turned, c.turned, 0.01) << rb.in.get("part.VRX");
    }
  }
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// Every arc and every feed move runs at the programmed feed, whatever the
// blocks before it left on the control: an arc as the first cut after the
// tool change's restart and a rapid (no block had written a feed yet), a
// feed move after a feed-mode block that an arc before it did not need (a
// control takes no feed over a change of feed mode).
TEST(ArcReadback, EveryCutRunsAtTheProgrammedFeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string bodies[] = {
      "GOTO/0,0,1,0,0,1\nRAPID\nGOTO/1,0,0\nCIRCLE/0,0,0,0,0,-1,1,0,0,0,0\nGOTO/0,1,0\nGOTO/0,2,0\n",
      "FEDRAT/35\nGOTO/0,0,1,0,0,1\nINDIRV/0,1,0\nGOFWD/(CIRCLE/-1,0,1,1),ON,(LINE/-1,0,1,0,0,1)\nRAPID\n"
      "GOTO/2,2,0\nGOTO/3,2,0\nGOTO/3,3,0\n",
  };
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    for (const std::string& body : bodies) {
      SCOPED_TRACE(m->program + std::string(":\n") + body);
      Readback rb;
      readBack(rs, *m, body, rb, false, "", true);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const double feed = body.rfind("FEDRAT/35", 0) == 0 ? 35 : preambleFeed(*m);
      int arcs = 0, feeds = 0;
      for (const PathMove& mv : rb.path) {
        if (mv.call == "STRAIGHT_TRAVERSE") continue;
        (mv.arc() ? arcs : feeds) += 1;
        EXPECT_EQ(mv.feed, feed) << mv.call << " to (" << mv.to[0] << ", " << mv.to[1] << ", " << mv.to[2] << ")\n"
                                 << rb.in.get("part.VRX");
      }
      EXPECT_EQ(arcs, 1) << rb.in.get("part.VRX");
      EXPECT_GE(feeds, 1) << rb.in.get("part.VRX");
    }
  }
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// The test mill with its centre words I, J and K modal: the configuration's
// REGDEF lines of I1, J1 and K1 with T in their modal column, installed
// over the fixture. A control takes an arc's centre from its own block, so
// every arc block must carry its centre words whatever the block before it
// wrote.
void modalCentres(const Install& in, const Mill& m) {
  std::string cfg = readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + m.cfg);
  for (const char* reg : {"REGDEF/I1,", "REGDEF/J1,", "REGDEF/K1,"}) {
    const std::size_t at = cfg.find(reg);
    if (at == std::string::npos) continue;
    const std::size_t modal = cfg.find(",F,", at);
    if (modal < cfg.find('\n', at)) cfg.replace(modal, 3, ",T,");
  }
  writeFile(in.cfg(std::filesystem::path(m.cfg).filename().string()), cfg);
}

// SET/CIRCLE,QUADRT: every quadrant block turns about the programmed centre,
// also when its centre words equal the last ones written: quarter circles
// about two centres one after the other (incremental centres I-1 J0 twice),
// two quarters about one centre with absolute centres (I0 J0 twice), half
// circles in the ZX and YZ planes, and a helix of three turns with absolute
// centres. On every mill, with its own configuration and with centre words
// made modal.
TEST(ArcReadback, QuadrantBlocksCarryTheirCentre) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    std::string body;
    std::vector<WantArc> want;  // centre, end, degrees turned (all blocks of the arc)
    int normal;
    bool planes;    // needs G18/G19 (not on the head-head test machine)
    bool absolute;  // absolute centres: the interpreter is set up for them (G90.1)
  };
  const std::string two = "FEDRAT/10\nGOTO/1,0,0,0,0,1\nCIRCLE/0,0,0,0,0,1,1\nGOTO/0,1,0\nGOTO/2,1,0\n"
                          "CIRCLE/1,1,0,0,0,1,1\nGOTO/1,2,0\n";
  const std::string abs = "FEDRAT/10\nGOTO/1,0,0,0,0,1\nCIRCLE/0,0,0,0,0,1,1\nGOTO/0,1,0\n"
                          "CIRCLE/0,0,0,0,0,1,1\nGOTO/-1,0,0\n";
  const std::string zx = "FEDRAT/10\nGOTO/1,0,0,0,0,1\nINDIRV/0,0,1\n"
                         "GOFWD/(CYLNDR/0,0,0,0,1,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/-1,0,0),(POINT/0,1,0))\n"
                         "INDIRV/0,0,-1\n"
                         "GOFWD/(CYLNDR/0,0,0,0,1,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/1,0,0),(POINT/0,1,0))\n";
  const std::string yz = "FEDRAT/10\nGOTO/0,1,0,0,0,1\nINDIRV/0,0,1\n"
                         "GOFWD/(CYLNDR/0,0,0,1,0,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/0,-1,0),(POINT/1,0,0))\n"
                         "INDIRV/0,0,-1\n"
                         "GOFWD/(CYLNDR/0,0,0,1,0,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/0,1,0),(POINT/1,0,0))\n";
  const std::string helix = "FEDRAT/10\nGOTO/1,0,0,0,0,1\nINDIRV/0,1,0\n"
                            "GOFWD/(CIRCLE/0,0,0,1),ON,3,INTOF,(LINE/0,0,0,1,0,-0.3)\n";
  const Case cases[] = {
      {"SET/CIRCLE,QUADRT,OFFSET\n" + two, {{{0, 0, 0}, {0, 1, 0}, 90}, {{1, 1, 0}, {1, 2, 0}, 90}}, 2, false, false},
      {"SET/CIRCLE,QUADRT,OFFSET,ABS\n" + abs, {{{0, 0, 0}, {0, 1, 0}, 90}, {{0, 0, 0}, {-1, 0, 0}, 90}}, 2, false, true},
      {"SET/CIRCLE,QUADRT,OFFSET,ABS\n" + zx, {{{0, 0, 0}, {-1, 0, 0}, -180}, {{0, 0, 0}, {1, 0, 0}, -180}}, 1, true, true},
      {"SET/CIRCLE,QUADRT,OFFSET,ABS\n" + yz, {{{0, 0, 0}, {0, -1, 0}, 180}, {{0, 0, 0}, {0, 1, 0}, 180}}, 0, true, true},
      {"SET/CIRCLE,QUADRT,OFFSET,ABS\n" + helix, {{{0, 0, 0}, {1, 0, -0.3}, 1080}}, 2, false, true},
  };
  auto check = [&](const Mill& m, const P3& shift, const Case& c, bool modal) {
    SCOPED_TRACE(m.program + std::string(modal ? " (modal centre words):\n" : ":\n") + c.body);
    Readback rb;
    if (modal) modalCentres(rb.in, m);
    readBack(rs, m, c.body, rb, false, c.absolute ? "G90.1\n" : "");
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    std::size_t i = 0;
    for (std::size_t w = 0; w < c.want.size(); ++w) {
      double turned = 0;
      const std::string what = "arc " + std::to_string(w + 1);
      for (; i < arcs.size() && std::fabs(turned) < std::fabs(c.want[w].turned) - 0.01; ++i) {
        EXPECT_EQ(arcs[i].normal, c.normal) << what << "\n" << rb.in.get("part.VRX");
        expectCentre(arcs[i], plus(c.want[w].centre, shift), what);
        EXPECT_LE(std::fabs(arcs[i].turned), 90.01) << what;
        turned += arcs[i].turned;
      }
      EXPECT_NEAR(turned, c.want[w].turned, 0.02) << what << "\n" << rb.in.get("part.VRX");
      ASSERT_GT(i, 0u) << rb.in.get("part.VRX");
      expectNear(arcs[i - 1].to, plus(c.want[w].end, shift), what + " end");
    }
    EXPECT_EQ(i, arcs.size()) << rb.in.get("part.VRX");
  };
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill}) {
    const P3 shift = shiftOf(rs, *m);
    for (const Case& c : cases)
      if (!c.planes || m != &kDrunmereMill)
        for (const bool modal : {false, true}) check(*m, shift, c, modal);
  }
}

// An arc's start, centre and end are rounded once, after ORIGIN, TRANS and
// the head's pivot, as a GOTO of the same points is: a whole helical turn
// about a centre with four decimals in millimetres with ORIGIN/9.8044 stays
// a whole turn from the point the GOTO before it reached (rounded before
// the shift, it was a sliver of 0.003 degrees with a 5 mm plunge), and on
// the three-axis mill a whole circle in millimetres from an inch program
// (the record was rounded to four decimals first, then to three).
TEST(ArcReadback, WholeTurnsEndWhereTheyStart) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const Mill* mill;
    std::string units, body;
    P3 start, end;  // output units, part frame shifted by ORIGIN
    double turned;
  };
  const std::string helix =
      "FEDRAT/250,MMPM\nORIGIN/9.8044,0,0\nGOTO/-48.7172,90.2716,0,0,0,1\nINDIRV/0.3578,-0.9338,0\n"
      "GOFWD/(CIRCLE/-69.2099,82.4205,0,21.9452),ON,1,INTOF,(LINE/-69.2099,82.4205,-5,-48.7172,90.2716,-5)\n"
      "GOTO/-48.7172,90.2716,10\n";
  const std::string circle =
      "FEDRAT/10,IPM\nGOTO/1.000018,0,0,0,0,1\nCIRCLE/0,0,0,0,0,-1,1.000018,0,0,0,0\nGOTO/1.000018,0,0\n"
      "GOTO/2,0,0\n";
  const Case cases[] = {
      {&kHalvetorMill, ",UNITS,MM,OUT,MM", helix, {-58.5216, 90.2716, 0}, {-58.5216, 90.2716, -5}, -360},
      {&kDrunmereMill, ",UNITS,MM,OUT,MM", helix, {-58.5216, 90.2716, 0}, {-58.5216, 90.2716, -5}, -360},
      {&kTovrickMill, ",UNITS,MM,OUT,MM", helix, {-58.5216, 90.2716, 0}, {-58.5216, 90.2716, -5}, -360},
      {&kHalvetorMill, ",UNITS,INCHES,OUT,MM", circle, {25.4004572, 0, 0}, {25.4004572, 0, 0}, 360},
      {&kDrunmereMill, ",UNITS,INCHES,OUT,MM", circle, {25.4004572, 0, 0}, {25.4004572, 0, 0}, 360},
      {&kTovrickMill, ",UNITS,INCHES,OUT,MM", circle, {25.4004572, 0, 0}, {25.4004572, 0, 0}, 360},
  };
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.mill->program + c.units + "\n" + c.body);
    const MillVariant v(*c.mill, c.units, toolAndSpindle(*c.mill));
    Readback rb;
    readBack(rs, v.mill, c.body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftOf(rs, v.mill, unitFactor(c.units));
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    ASSERT_FALSE(arcs.empty()) << rb.in.get("part.VRX");
    // The arc starts where the GOTO before it left the tool, turns the whole
    // way and ends there again (to the three decimals written).
    expectNear(arcs.front().from, plus(c.start, shift), "start");
    double turned = 0;
    for (const PathMove& a : arcs) turned += a.turned;
    EXPECT_NEAR(turned, c.turned, 0.01) << rb.in.get("part.VRX");
    expectNear(arcs.back().to, plus(c.end, shift), "end");
    EXPECT_NEAR(arcs.back().to[0], arcs.front().from[0], 1e-9) << rb.in.get("part.VRX");
    EXPECT_NEAR(arcs.back().to[1], arcs.front().from[1], 1e-9) << rb.in.get("part.VRX");
  };
  for (const Case& c : cases) check(c);
}

// SET/CIRCLE,FULL,RADIUS with an arc within rounding of half a turn: from
// the rounded end points and radius a control puts the centre far from the
// programmed one (R 10.0003 mm over a chord at 45 degrees: 0.044 mm), so
// the arc carries its centre words; a quarter circle keeps its radius word.
// Millimetres with three decimals and inches with four.
TEST(ArcReadback, HalfTurnsByRadiusKeepTheirCentre) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    std::string units;
    double r, c45;  // the radius and its projection at 45 degrees, as written in the statements
  };
  const Case cases[] = {
      {",UNITS,MM,OUT,MM", 10.0003, 7.07128},
      {"", 1.00003, 0.707128},
  };
  auto check = [&](const Mill& m, const Case& c) {
    SCOPED_TRACE(m.program + c.units);
    const std::string r = std::to_string(c.r), p = std::to_string(c.c45);
    const std::string body = "FEDRAT/10\nGOTO/" + p + "," + p + ",0,0,0,1\nSET/CIRCLE,FULL,RADIUS\n" +
                             "CIRCLE/0,0,0,0,0,-1," + r + ",0,0,0,0\nGOTO/-" + p + ",-" + p + ",0\n" +
                             "CIRCLE/0,0,0,0,0,-1," + r + ",0,0,0,0\nGOTO/" + p + ",-" + p + ",0\n";
    const MillVariant v(m, c.units, toolAndSpindle(m));
    Readback rb;
    readBack(rs, v.mill, body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftOf(rs, v.mill);
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    ASSERT_EQ(arcs.size(), 2u) << rb.in.get("part.VRX");
    expectCentre(arcs[0], shift, "half turn");
    EXPECT_NEAR(std::fabs(arcs[0].turned), 180.0, 0.01);
    expectNear(arcs[0].to, plus({-c.c45, -c.c45, 0}, shift), "half turn end");
    expectCentre(arcs[1], shift, "quarter turn");
    EXPECT_NEAR(arcs[1].turned, 90.0, 0.01);
    EXPECT_NE(rb.in.get("part.VRX").find(" R"), std::string::npos) << "the quarter keeps its radius word";
  };
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill})
    for (const Case& c : cases) check(*m, c);
}

// A flat arc stays flat on the head-head machine whose pivot length has
// more decimals than the output: with the shipped configuration (pivot
// 5.90551181) an arc at Z-1.26116 rounded before the pivot shift came out a
// unit of the last decimal below the GOTO before it, a helix of its own, and
// the next move climbed back. Arc and GOTOs now end at one Z.
TEST(ArcReadback, AFlatArcStaysFlatAfterThePivotShift) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const Mill shipped = {"Drunmere", kDrunmereMill.cfg, "MACHIN/Drunmere\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/20\n"};
  Readback rb;
  readBack(rs, shipped,
           "GOTO/10,0,-1.26116,0,0,1\nCIRCLE/0,0,-1.26116,0,0,-1,10,0,0,0,0\nGOTO/0,10,-1.26116\nGOTO/0,11,-1.26116\n",
           rb);
  EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
  const std::vector<PathMove> arcs = arcsOf(rb.path);
  ASSERT_EQ(arcs.size(), 1u) << rb.in.get("part.VRX");
  EXPECT_EQ(arcs[0].to[2], arcs[0].from[2]) << rb.in.get("part.VRX");
  // The move to (0, 11) stays at the arc's Z.
  const auto next = std::find_if(rb.path.begin(), rb.path.end(),
                                 [](const PathMove& m) { return std::fabs(m.to[1] - 11.0) < 1e-9; });
  ASSERT_NE(next, rb.path.end()) << rb.in.get("part.VRX");
  EXPECT_EQ(next->to[2], arcs[0].to[2]) << rb.in.get("part.VRX");
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// Cutter compensation after an arc in the ZX or the YZ plane, on the three
// shipped mills: the control offsets in the plane in force, so the XY plane
// of the contour is in force when the compensation starts (the control
// would offset the contour in ZX, or refuse it in YZ).
TEST(ArcReadback, CompensationAfterAnArcInAnotherPlaneOffsetsInXY) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* plane;
    std::string body;
  };
  const Case cases[] = {
      {"ZX",
       "RAPID\nGOTO/1,0,0,0,0,1\nINDIRV/0,0,1\n"
       "GOFWD/(CYLNDR/0,0,0,0,1,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/-1,0,0),$\n  (POINT/0,1,0))\n"
       "CUTCOM/LEFT\nGOTO/-1,2,0\nGOTO/-3,2,0\nCUTCOM/OFF\nGOTO/-3,4,0\n"},
      {"YZ",
       "RAPID\nGOTO/0,1,0,0,0,1\nINDIRV/0,0,1\n"
       "GOFWD/(CYLNDR/0,0,0,1,0,0,1),ON,(PLANE/(POINT/0,0,0),(POINT/0,-1,0),$\n  (POINT/1,0,0))\n"
       "CUTCOM/LEFT\nGOTO/2,-1,0\nGOTO/2,-3,0\nCUTCOM/OFF\nGOTO/4,-3,0\n"},
  };
  for (const char* program : {"Halvetor", "Drunmere", "Tovrick"}) {
    const std::string preamble =
        std::string("MACHIN/") + program + "\nCUTTER/0.25,0\nLOADTL/1,LENGTH,3\nSPINDL/RPM,3000,CLW\nFEDRAT/10,IPM\n";
    const Mill shipped{program, nullptr, preamble.c_str()};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " after an arc in " + c.plane);
      Readback rb;
      // The shipped machines work in inches.
      readBack(rs, shipped, c.body, rb, false, "G20\n");
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const std::string nc = rb.in.get("part.VRX");
      ASSERT_NE(nc.find("G41"), std::string::npos) << nc;
      std::size_t lastArc = rb.canon.size();
      for (std::size_t i = 0; i < rb.canon.size(); ++i)
        if (rb.canon[i].call == "ARC_FEED") lastArc = i;
      ASSERT_LT(lastArc, rb.canon.size()) << nc;
      std::string plane;
      bool fed = false;
      for (std::size_t i = 0; i < rb.canon.size() && !fed; ++i) {
        if (rb.canon[i].call.rfind("SELECT_PLANE", 0) == 0) plane = rb.canon[i].call;
        fed = i > lastArc && rb.canon[i].call == "STRAIGHT_FEED";
      }
      EXPECT_TRUE(fed) << nc;
      EXPECT_EQ(plane, "SELECT_PLANE XY") << nc;
    }
  }
}

}  // namespace
}  // namespace zem::test
