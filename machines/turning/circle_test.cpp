// The lathe circle: arcs of the part program's lathe plane written as one
// G2/G3 block in Z and X with the centre as I (radial, a radius) and K
// (axial), or as a radius; arcs outside the plane refused.
#include <gtest/gtest.h>

#include "tests/support/lathe_run.h"

namespace zem::test {
namespace {

struct Lathe : LatheRun {
  Lathe() { r.is.ISPDIR = 1; }
  // The quarter arc of radius 0.5 about radial 1, axial -0.5 from (1, 0, 0):
  // one of the two ways round, by the direction of travel at the start.
  std::vector<std::string> quarter(std::string_view indirv) {
    line("GOTO/1,0,0");
    line(std::string("INDIRV/") + std::string(indirv));
    line("TLON,GOFWD/CYLNDR/1,0,-0.5,0,1,0,0.5,TANTO,PLANE/POINT/1.5,0,-0.5,PERPTO,VECTOR/0,1,0");
    std::vector<std::string> out = nc();
    out.erase(out.begin());  // the GOTO's block
    return out;
  }
};

TEST(LatheCircle, DirectionAsTheControlReadsTheZxPlane) {
  // Travel towards +X at the start: counter-clockwise from +Z towards +X.
  Lathe ccw;
  EXPECT_EQ(ccw.quarter("1,0,0"), std::vector<std::string>{"G03 X3. Z-0.5 I0. K-0.5 "});
  // Towards -X: the long way round, clockwise.
  Lathe cw;
  EXPECT_EQ(cw.quarter("-1,0,0"), std::vector<std::string>{"G02 X3. Z-0.5 I0. K-0.5 "});
  EXPECT_EQ(cw.r.ctl.NERR + cw.r.ctl.NWARN, 0);
  // The end is the current point of the macros.
  EXPECT_EQ(cw.r.geo.FROMPT[0], 3.0);
  EXPECT_EQ(cw.r.geo.FROMPT[2], -0.5);
}

TEST(LatheCircle, ThePartProgramInItsXyPlaneWithSpindleAxisX) {
  // Axial x, radial y: the same arc drawn in the XY plane.
  Lathe t;
  t.line("SET/SPINDL,AXIS,X");
  t.line("GOTO/0,1,0");
  t.line("INDIRV/0,1,0");
  t.line("TLON,GOFWD/CYLNDR/-0.5,1,0,0,0,1,0.5,TANTO,PLANE/POINT/-0.5,1.5,0,PERPTO,VECTOR/0,0,1");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X2. Z0. F0.01 ", "G03 X3. Z-0.5 I0. K-0.5 "}));
}

TEST(LatheCircle, RadiusAndAbsoluteCentreForms) {
  struct Case {
    std::string_view set, indirv, nc;
  } cases[] = {
      {"SET/CIRCLE,FULL,RADIUS", "1,0,0", "G03 X3. Z-0.5 R0.5 "},
      {"SET/CIRCLE,FULL,RADIUS", "-1,0,0", "G02 X3. Z-0.5 R-0.5 "},  // past half a turn
      {"SET/CIRCLE,FULL,OFFSET,ABS", "1,0,0", "G03 X3. Z-0.5 I1. K-0.5 "},
  };
  for (const Case& c : cases) {
    Lathe t;
    t.line(c.set);
    EXPECT_EQ(t.quarter(c.indirv), std::vector<std::string>{std::string(c.nc)}) << c.set;
  }
}

TEST(LatheCircle, RadiusModeAndNoseOffsets) {
  // Radius programming writes the radial end as it stands; the nose offsets
  // move the end point, the centre offsets stay.
  Lathe t;
  t.line("SET/XCOORD,RADIUS");
  t.lt().NOSEX = 0.01;
  t.lt().NOSEZ = -0.01;
  EXPECT_EQ(t.quarter("1,0,0"), std::vector<std::string>{"G03 X1.51 Z-0.51 I0. K-0.5 "});
}

TEST(LatheCircle, QuadrantSplitInTheLathePlane) {
  // Half a turn counter-clockwise from +Z to -Z about the centre: through +X.
  Lathe t;
  t.line("SET/CIRCLE,QUADRT,OFFSET,INCR");
  t.line("GOTO/1,0,0");
  t.line("INDIRV/1,0,0");
  t.line("TLON,GOFWD/CYLNDR/1,0,-0.5,0,1,0,0.5,TANTO,PLANE/POINT/1,0,-1,PERPTO,VECTOR/0,1,0");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X2. Z0. F0.01 ", "G03 X3. Z-0.5 I0. K-0.5 ",
                                              "X2. Z-1. I-0.5 K0. "}));
}

TEST(LatheCircle, AnArcOutsideTheLathePlaneIsNotCut) {
  // A cylinder about Z on a part turned about Z lies across the spindle:
  // the plane error.
  Lathe t;
  t.line("GOTO/1,0,0");
  t.line("INDIRV/0,1,0");
  t.line("TLON,GOFWD/CYLNDR/0,0,0,0,0,1,1,TANTO,PLANE/POINT/0,1,0,PERPTO,VECTOR/0,0,1");
  EXPECT_EQ(t.nc(), std::vector<std::string>{"G01 G95 X2. Z0. F0.01 "});
  EXPECT_EQ(t.r.ctl.NERR, 1);
  bool planeError = false;
  for (const std::string& l : t.listing())
    planeError = planeError || l.rfind("!!! ERROR!  - INVALID CIRCULAR PLANE", 0) == 0;
  EXPECT_TRUE(planeError);
}

TEST(LatheCircle, AStartOffTheRadiusIsNotCut) {
  Lathe t;
  t.line("GOTO/1.2,0,0");
  t.line("INDIRV/1,0,0");
  t.line("TLON,GOFWD/CYLNDR/1,0,-0.5,0,1,0,0.5,TANTO,PLANE/POINT/1.5,0,-0.5,PERPTO,VECTOR/0,1,0");
  EXPECT_EQ(t.nc().size(), 1u);
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(LatheCircle, FeedAndSpindleWarning) {
  Lathe t;
  t.r.is.ISPDIR = 0;
  t.line("GOTO/1,0,0");
  t.line("FEDRAT/8,IPM");
  t.line("INDIRV/1,0,0");
  t.line("TLON,GOFWD/CYLNDR/1,0,-0.5,0,1,0,0.5,TANTO,PLANE/POINT/1.5,0,-0.5,PERPTO,VECTOR/0,1,0");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"G01 G95 X2. Z0. F0.01 ", "G03 G94 X3. Z-0.5 I0. K-0.5 F8. "}));
  EXPECT_EQ(t.r.ctl.NWARN, 1);  // machining with the spindle off
}

}  // namespace
}  // namespace zem::test
