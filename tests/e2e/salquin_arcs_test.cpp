// Salquin's arcs through the real program, read back as an ISO lathe reads
// them in G18 (X a diameter, G3 from +Z towards +X, I radial as a radius, K
// axial, or R): every arc the part program asks for is one block that ends
// on its circle, about the programmed centre, turning the programmed way;
// an arc the lathe cannot cut as programmed is reported and not written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/lathe_nc.h"
#include "tests/support/posting.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

constexpr double kTol = 0.00051;

const std::string kL2 = "tests/e2e/fixtures/salquin/L2.CFG";

// The part program around one arc: `setup`, the tool at `start` (radius
// 0.5, Z 0; feed per revolution, spindle on), `arc` (the statements of the
// arc), then a move to radius 0.75, Z -1.
std::string around(const std::string& setup, const std::string& arc, const std::string& machine = "L2",
                   const std::string& start = "GOTO/0.5,0,0\n", const std::string& after = "GOTO/0.75,0,-1\n") {
  return "PARTNO ARC\nMACHIN/" + machine +
         "\nFROM/5,0,5\nTURRET/FACE,1,ADJUST,1\nSPINDL/RPM,600,CLW\nFEDRAT/0.01,IPR\n" + setup + start + arc +
         after + "FINI\n";
}

// The one arc of the NC program: it ends at (er, ez), about (cr, cz), turning
// `sense`, and its start and end lie on its circle.
void expectArc(const std::vector<std::string>& nc, double er, double ez, double cr, double cz, int sense,
               const std::string& what) {
  const std::vector<LatheMove> arcs = latheArcs(nc);
  ASSERT_EQ(arcs.size(), 1u) << what;
  const LatheMove& a = arcs[0];
  EXPECT_NEAR(a.r, er, kTol) << what;
  EXPECT_NEAR(a.z, ez, kTol) << what;
  EXPECT_NEAR(a.cr, cr, kTol) << what;
  EXPECT_NEAR(a.cz, cz, kTol) << what;
  EXPECT_NEAR(fromCentre(a, a.sr, a.sz), fromCentre(a, a.r, a.z), kTol) << what;
  EXPECT_EQ(a.sense, sense) << what;
}

// The one-line circle forms (CIRCLE as the second or the third word, with
// and without a number of turns) lie in the lathe's plane, their sense from
// INDIRV: from the start on the +Z side of the centre, a travel towards +X
// turns from +Z towards +X (G3), towards -X the other way (G2). The move
// after the arc starts at its end, not at the corner.
TEST(SalquinArcs, OneLineCircleFormsInTheLathesPlane) {
  struct Case {
    std::string setup, arc;
    double er, ez, cr, cz;
    int sense;
    std::string start = "GOTO/0.5,0,0\n", after = "GOTO/0.75,0,-1\n";
  } cases[] = {
      {"", "INDIRV/1,0,0\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n", 0.75, -0.25,
       0.5, -0.25, 1},
      {"", "INDIRV/1,0,0\nGOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n", 0.75, -0.25, 0.5,
       -0.25, 1},
      {"", "INDIRV/1,0,0\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,2,INTOF,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n", 0.75,
       -0.25, 0.5, -0.25, 1},
      {"", "INDIRV/1,0,0\nGOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,2,INTOF,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n", 0.75, -0.25,
       0.5, -0.25, 1},
      {"", "INDIRV/-1,0,0\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,(LINE/0.5,0,-0.25,0.25,0,-0.25)\n", 0.25, -0.25,
       0.5, -0.25, -1},
      // The lathe's profile drawn in the XY plane (x axial, y radial).
      {"SET/SPINDL,AXIS,X\n", "INDIRV/0,1,0\nTLON,GOFWD/(CIRCLE/-0.25,0.5,0,0.25),ON,(LINE/-0.25,0.5,0,-0.25,0.75,0)\n",
       0.75, -0.25, 0.5, -0.25, 1, "GOTO/0,0.5,0\n", "GOTO/-1,0.75,0\n"},
  };
  for (const Case& c : cases) {
    Posting p("Salquin", around(c.setup, c.arc, "L2", c.start, c.after), "part", kL2);
    ASSERT_EQ(p.res.exitCode, 0) << c.arc << p.res.console;
    expectArc(p.nc(), c.er, c.ez, c.cr, c.cz, c.sense, c.arc);
    const std::vector<LatheMove> moves = latheMoves(p.nc());
    ASSERT_GE(moves.size(), 2u) << c.arc;
    const LatheMove& last = moves.back();
    EXPECT_FALSE(last.arc) << c.arc;
    EXPECT_NEAR(last.r, 0.75, kTol) << c.arc;
    EXPECT_NEAR(last.z, -1.0, kTol) << c.arc;
  }
}

// A cylinder whose axis follows the spindle holds no arc of the lathe's
// plane: the plane error, not an off-radius report, and no arc.
TEST(SalquinArcs, AnArcOutsideTheLathesPlaneIsAPlaneError) {
  Posting p("Salquin",
            around("", "INDIRV/1,0,0\nTLON,GOFWD/(CYLNDR/0.5,0,-0.25,0,0,1,0.25),TANTO,"
                       "(PLANE/(POINT/0.75,0,-0.25),PERPTO,(VECTOR/0,0,1))\n"),
            "part", kL2);
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_NE(p.res.console.find("!!! ERROR!  - INVALID CIRCULAR PLANE ----------  ISN =     9"), std::string::npos)
      << p.res.console;
  EXPECT_EQ(p.res.console.find("START POINT OFF CIRCLE RADIUS"), std::string::npos) << p.res.console;
  EXPECT_TRUE(latheArcs(p.nc()).empty());
}

// A radius that does not fit the arc's ends (or a start at the centre):
// error 27 with the tolerance and the three radii in the listing, and no
// arc (R0.3 would cut another circle). The radius that fits is written and
// read back on its circle.
TEST(SalquinArcs, ARadiusThatDoesNotFitTheEndsIsNotWritten) {
  auto arc = [](const std::string& radius) {
    return "INDIRV/1,0,0\nTLON,GOFWD/(CYLNDR/0.5,0,-0.25,0,1,0," + radius +
           "),TANTO,(PLANE/(POINT/0.75,0,-0.25),PERPTO,(VECTOR/0,1,0))\n";
  };
  struct Case {
    std::string radius, start, circleRadius, startRadius;
  } cases[] = {
      {"0.3", "GOTO/0.5,0,0\n", "0.3000", "0.2500"},
      // The tool at the centre.
      {"0.25", "GOTO/0.5,0,-0.25\n", "0.2500", "0.0000"},
  };
  for (const Case& c : cases) {
    Posting off("Salquin", around("SET/CIRCLE,FULL,RADIUS\n", arc(c.radius), "L2", c.start), "part", kL2);
    EXPECT_EQ(off.res.exitCode, 1) << off.res.console;
    EXPECT_NE(off.res.console.find("!!! ERROR!  - START POINT OFF CIRCLE RADIUS ---  ISN =    10"), std::string::npos)
        << off.res.console;
    const std::vector<std::string> lst = off.listing();
    const std::vector<std::string> radii = {" TOLERANCE     =     0.0050", " CIRCLE RADIUS =     " + c.circleRadius,
                                            " START RADIUS  =     " + c.startRadius, " END RADIUS    =     0.2500"};
    auto at = std::search(lst.begin(), lst.end(), radii.begin(), radii.end());
    EXPECT_NE(at, lst.end()) << "the four radius lines, in order: " << c.radius;
    EXPECT_TRUE(latheArcs(off.nc()).empty());
  }

  Posting fits("Salquin", around("SET/CIRCLE,FULL,RADIUS\n", arc("0.25")), "part", kL2);
  ASSERT_EQ(fits.res.exitCode, 0) << fits.res.console;
  expectArc(fits.nc(), 0.75, -0.25, 0.5, -0.25, 1, "R0.25");
}

// SET/CIRCLE,FULL,RADIUS and half a turn over a chord at 45 degrees about
// (radius 1, Z -1): the radius 0.70716 and the ends written to four
// decimals (R0.7072 over a chord of 1.41428) give a centre 0.009 off the programmed one, so the arc carries
// its centre words and turns about the programmed centre; the quarter after
// it keeps its radius word.
TEST(SalquinArcs, AHalfTurnByRadiusKeepsItsCentre) {
  const std::string arc =
      "INDIRV/1,0,-1\nTLON,GOFWD/(CIRCLE/1,0,-1,0.70716),ON,(LINE/1,0,-1,0.499962,0,-1.500038)\n";
  Posting p("Salquin", around("SET/CIRCLE,FULL,RADIUS\n", arc, "L2", "GOTO/1.500038,0,-0.499962\n"), "part", kL2);
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  expectArc(p.nc(), 0.5, -1.5, 1, -1, 1, "half turn");
  Posting quarter("Salquin", around("SET/CIRCLE,FULL,RADIUS\n", "INDIRV/1,0,0\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),"
                                    "ON,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n"),
                  "part", kL2);
  ASSERT_EQ(quarter.res.exitCode, 0) << quarter.res.console;
  expectArc(quarter.nc(), 0.75, -0.25, 0.5, -0.25, 1, "quarter");
  bool radius = false;
  for (const std::string& l : quarter.nc()) radius = radius || l.find(" R0.25") != std::string::npos;
  EXPECT_TRUE(radius) << "the quarter keeps its radius word";
}

// In incremental mode (MODE/INCR, G91) the X and Z words are increments and
// the radius word stays the arc's radius: two quarter circles of radius
// 0.25 with R words, read back with the increments added up, each end on
// its circle about the programmed centre, turning the programmed way.
TEST(SalquinArcs, RadiusWordsInIncrementalModeAreRadii) {
  Posting p("Salquin",
            around("SET/CIRCLE,FULL,RADIUS\n",
                   "MODE/INCR\nINDIRV/1,0,0\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n"
                   "INDIRV/0,0,-1\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,(LINE/0.5,0,-0.25,0.5,0,-0.5)\n"),
            "part", kL2);
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::vector<LatheMove> arcs = latheArcs(p.nc());
  ASSERT_EQ(arcs.size(), 2u);
  const struct {
    double er, ez;
  } ends[] = {{0.75, -0.25}, {0.5, -0.5}};
  for (std::size_t i = 0; i < 2; ++i) {
    const LatheMove& a = arcs[i];
    EXPECT_NEAR(a.r, ends[i].er, kTol) << "arc " << i + 1;
    EXPECT_NEAR(a.z, ends[i].ez, kTol) << "arc " << i + 1;
    EXPECT_NEAR(a.cr, 0.5, kTol) << "arc " << i + 1;
    EXPECT_NEAR(a.cz, -0.25, kTol) << "arc " << i + 1;
    EXPECT_EQ(a.sense, 1) << "arc " << i + 1;
  }
}

// An arc ends where a GOTO of its end point puts the tool: its X word is the
// diameter rounded as X words are, not a rounded radius doubled (which
// differs in the last digit), so a GOTO to the arc's end moves nothing.
// End points whose diameter rounds apart from twice the rounded radius: in
// millimetres from an inch part program (0.0688 in, 1.74752 mm), and in a
// metric part program (radius 12.3455).
TEST(SalquinArcs, AnArcEndsWhereAGotoOfItsEndPutsTheTool) {
  struct Case {
    std::string machine, start, arc, end;
    double diameter, z;  // the end as the X and Z words should give it
    double afterZ;       // where the move after the GOTO goes
  } cases[] = {
      {"Salquin,UNITS,INCHES,OUT,MM", "GOTO/0.3914,0,0\n",
       "INDIRV/-0.7071,0,-0.7071\nTLON,GOFWD/(CIRCLE/0.25,0,0.1414,0.2),ON,(LINE/0.25,0,0.1414,0.0688,0,0.2259)\n",
       "GOTO/0.0688,0,0.2259\n", 3.49504, 5.73786, -25.4},
      {"Salquin,UNITS,MM,OUT,MM", "GOTO/15,0,-5\n",
       "INDIRV/0,0,1\nTLON,GOFWD/(CIRCLE/10,0,-5,5),ON,(LINE/10,0,-5,12.3455,0,-0.5844)\n",
       "GOTO/12.3455,0,-0.5844\n", 24.691, -0.5844, -30},
  };
  for (const Case& c : cases) {
    const std::string after = c.afterZ == -30 ? "GOTO/20,0,-30\n" : "GOTO/0.75,0,-1\n";
    Posting p("Salquin", around("", c.arc + c.end, c.machine, c.start, after));
    ASSERT_EQ(p.res.exitCode, 0) << c.arc << p.res.console;
    const std::vector<LatheMove> moves = latheMoves(p.nc());
    auto arc = std::find_if(moves.begin(), moves.end(), [](const LatheMove& m) { return m.arc; });
    ASSERT_NE(arc, moves.end()) << c.arc;
    EXPECT_NEAR(arc->r * 2, c.diameter, 0.0006) << c.arc;
    EXPECT_NEAR(arc->z, c.z, 0.0006) << c.arc;
    // The next move is the one after the GOTO to the arc's end.
    ASSERT_NE(arc + 1, moves.end()) << c.arc;
    EXPECT_NEAR((arc + 1)->z, c.afterZ, 0.0006) << c.arc;
  }
}

// An arc starts where its start point puts the tool, as a GOTO of it would:
// right after a tool change the restart brings the tool from the change
// position to the start (the arc is not cut from there), and after a new
// tip quadrant (other nose offsets) a move takes it to the start with the
// new offsets. The quarter circle about radius 0.5, Z -0.25 from radius
// 0.5, Z 0 to radius 0.75, Z -0.25, with the nose offsets of quadrant 3
// (CUTTER/0.0626: -0.0313 radial and axial) or 1 (+0.0313 both).
TEST(SalquinArcs, AnArcStartsWhereItsStartPutsTheTool) {
  const std::string arc =
      "INDIRV/1,0,0\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n";
  struct Case {
    std::string between;  // after the GOTO to the arc's start
    double nose;          // the offset, radial and axial, of the arc
  } cases[] = {
      {"TURRET/FACE,2,ADJUST,2,QUADRT,3\n", -0.0313},
      {"TURRET/QUADRT,1\n", 0.0313},
  };
  for (const Case& c : cases) {
    Posting p("Salquin",
              around("TURRET/QUADRT,3\nCUTTER/0.0626\n", c.between + arc, "Salquin", "GOTO/0.5,0,0\n"));
    ASSERT_EQ(p.res.exitCode, 0) << c.between << p.res.console;
    const std::vector<LatheMove> moves = latheMoves(p.nc());
    auto a = std::find_if(moves.begin(), moves.end(), [](const LatheMove& m) { return m.arc; });
    ASSERT_NE(a, moves.end()) << c.between;
    EXPECT_NEAR(a->sr, 0.5 + c.nose, kTol) << c.between;
    EXPECT_NEAR(a->sz, 0.0 + c.nose, kTol) << c.between;
    EXPECT_NEAR(a->cr, 0.5 + c.nose, kTol) << c.between;
    EXPECT_NEAR(a->cz, -0.25 + c.nose, kTol) << c.between;
    EXPECT_NEAR(a->r, 0.75 + c.nose, kTol) << c.between;
    EXPECT_NEAR(a->z, -0.25 + c.nose, kTol) << c.between;
    EXPECT_EQ(a->sense, 1) << c.between;
  }
}

// The lathe has no helical circles and no radius limit: a CIRCLE record
// with TIMES is no lathe record (error 16, no arc); a radius of 9999.9 is
// an arc like any other, neither linearised nor given a number of turns.
TEST(SalquinArcs, NoTurnsAndNoRadiusLimit) {
  Posting times("Salquin", around("", "CIRCLE/0.5,0,-0.25,0,-1,0,0.25,0,0,0,0,TIMES,2\nGOTO/0.75,0,-0.25\n"), "part",
                kL2);
  EXPECT_EQ(times.res.exitCode, 1) << times.res.console;
  EXPECT_NE(times.res.console.find("!!! ERROR!  - INVALID CIRCULAR SYNTAX ---------  ISN =     8"), std::string::npos)
      << times.res.console;
  EXPECT_TRUE(latheArcs(times.nc()).empty());

  // A quarter circle of the 12-word record: its axis against the tool
  // (-Y of the part, the lathe's plane seen from behind) turns it from +Z
  // towards +X.
  Posting quarter("Salquin", around("", "CIRCLE/0.5,0,-0.25,0,-1,0,0.25,0,0,0,0\nGOTO/0.75,0,-0.25\n"), "part", kL2);
  ASSERT_EQ(quarter.res.exitCode, 0) << quarter.res.console;
  expectArc(quarter.nc(), 0.75, -0.25, 0.5, -0.25, 1, "quarter");
  for (const std::string& l : quarter.listing()) EXPECT_EQ(l.find(" NTURNS ="), std::string::npos) << l;

  // Radius 9999.9 about a centre on the centre line, 9999.9 behind the
  // start (the tool at radius 0, Z 0): the arc to radius 0.6 ends 0.000018
  // behind the start in Z (the K word needs the test configuration's wider
  // limits).
  Install& in = quarter.in;
  writeFile(in.cfg("WIDE.CFG"), replacedOnce(readFile(std::string(ZEM_SOURCE_DIR) + "/" + kL2),
                                              "REGDEF/K1,K,414,513,F,-99,99", "REGDEF/K1,K,414,513,F,-10000,10000"));
  in.put("wide.apt",
         around("", "CIRCLE/0,0,-9999.9,0,-1,0,9999.9,0,0,0,0\nGOTO/0.6,0,-0.000018\n", "WIDE", "GOTO/0,0,0\n"));
  const Result res = in.post("Salquin", {"wide.apt"});
  ASSERT_EQ(res.exitCode, 0) << res.console;
  const std::vector<std::string> nc = lines(in.get("wide.VRX"));
  expectArc(nc, 0.6, 0.0, 0.0, -9999.9, 1, "radius 9999.9");
  for (const std::string& l : lines(in.get("wide.NCList"))) {
    EXPECT_EQ(l.find("LINEARIZED"), std::string::npos) << l;
    EXPECT_EQ(l.find(" NTURNS ="), std::string::npos) << l;
  }
}

}  // namespace
}  // namespace zem::test
