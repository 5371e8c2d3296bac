// Circles through the real program: arcs in the three planes and both
// directions, a helix and a full circle, written with the small inch
// configuration tests/e2e/fixtures/CYC1.CFG. Expected blocks are worked out
// from the circle records by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/install.h"
#include "tests/support/text.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

void install(const Install& in, const std::string& name) {
  std::filesystem::copy_file(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, in.cfg(name));
}

// From the start position (0, 0, 0), a chain of arcs:
//  1. XY, counter-clockwise by INDIRV, about (-1, 0) to (-1, 1);
//  2. XY, clockwise (axis +Z), radius measured, about (-1, 2) to (-2, 2);
//  3. ZX, clockwise (axis +Y) about (-2, 2, 1) to (-1, 2, 1);
//  4. ZX, counter-clockwise (axis -Y) about (0, 2, 1) to (0, 2, 2);
//  5. YZ, clockwise by INDIRV, cylinder about X through (0, 2, 1) to (0, 3, 1);
//  6. YZ, counter-clockwise the long way, about (0, 3, 0) to (0, 4, 0);
//  7. XY helix of two turns about (0, 5) down to Z -0.5;
//  8. XY full circle, clockwise, about (1, 4).
// The plane word comes when the plane changes; the motion code when it
// changes; X and Y in every arc block, the normal axis only when it moves
// (the first arc sets Z, which no move has set before). The first arc
// carries the feed, the start feed of a program without FEDRAT, as a GOTO
// in its place would: the control has been given none.
TEST(Circles, ArcsInThreePlanes) {
  Install in;
  install(in, "CYC1.CFG");
  in.put("arcs.apt",
         "MACHIN/CYC1\n"
         "INDIRV/0,1,0\n"
         "GOFWD/(CIRCLE/-1,0,0,1),ON,(LINE/-1,0,0,-1,1,0)\n"
         "CIRCLE/-1,2,0,0,0,1\n"
         "GOTO/-2,2,0\n"
         "CIRCLE/-2,2,1,0,1,0\n"
         "GOTO/-1,2,1\n"
         "CIRCLE/0,2,1,0,-1,0\n"
         "GOTO/0,2,2\n"
         "INDIRV/0,1,0\n"
         "GOFWD/(CYLNDR/0,2,1,1,0,0,1),ON,(PLANE/(POINT/0,2,1),(POINT/0,3,1),$\n"
         "  (POINT/1,2,1))\n"
         "INDIRV/0,-1,0\n"
         "TLON,GOFWD/(CYLNDR/0,3,0,1,0,0,1),TANTO,(PLANE/(POINT/0,4,0),PERPTO,$\n"
         "  (VECTOR/0,1,0))\n"
         "INDIRV/1,0,0\n"
         "GOFWD/(CIRCLE/0,5,0,1),ON,2,INTOF,(LINE/0,5,0,0,4,-.5)\n"
         "INDIRV/0,1,0\n"
         "TLON,GOFWD/(CIRCLE/1,4,-.5,1),ON,1,INTOF,(LINE/1,4,-.5,0,4,-.5)\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"arcs.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_LINES(lines(in.get("arcs.VRX")), (std::vector<std::string>{
                                           "G17",
                                           "G03 X-1. Y1. Z0. I-1. J0. F5",
                                           "G02 X-2. Y2. I0. J1.",
                                           "G18",
                                           "X-1. Z1. I0. K1.",
                                           "G03 X0. Z2. I1. K0.",
                                           "G19",
                                           "G02 Y3. Z1. J0. K-1.",
                                           "G03 Y4. Z0. J0. K-1.",
                                           "G17",
                                           "X0. Y4. Z-0.25 I0. J1.",
                                           "X0. Y4. Z-0.5 I0. J1.",
                                           "G02 X0. Y4. I1. J0.",
                                       }));
  const std::vector<std::string> l = lines(in.get("arcs.NCList"));
  EXPECT_TRUE(has(l, "**** HELICAL DEPTH =     0.500000"));
  EXPECT_TRUE(has(l, "**** HELICAL INTERPOLATION ****"));
  EXPECT_TRUE(has(l, "**** HELICAL PITCH =     0.250000"));
  // The spindle never turns in this program: every arc says so.
  const std::string spindle = "%%% WARNING - MACHINING WITH SPINDLE OFF ------  ISN = ";
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(spindle, 0) == 0; }), 8);
}

// Canonical CIRCLE records after a GOTO with a tool axis: the axis against
// the tool is counter-clockwise, along it clockwise. The output forms of
// SET/CIRCLE one after another: radius, quadrants with incremental centres,
// absolute centres.
TEST(Circles, OutputFormsOfSetCircle) {
  Install in;
  install(in, "CYC1.CFG");
  in.put("forms.apt",
         "MACHIN/CYC1\n"
         "SPINDL/RPM,1000,CLW\n"
         "GOTO/10,0,0,0,0,1\n"
         "SET/CIRCLE,FULL,RADIUS\n"
         "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\n"
         "GOTO/0,10,0\n"
         "CIRCLE/0,0,0,0,0,1,10,0,0,0,0\n"
         "GOTO/10,0,0\n"
         "SET/CIRCLE,QUADRT,OFFSET,INCR\n"
         "CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\n"
         "GOTO/-10,0,0\n"
         "SET/CIRCLE,FULL,OFFSET,ABS\n"
         "CIRCLE/0,0,0,0,0,1,10,0,0,0,0\n"
         "GOTO/0,10,0\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"forms.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  std::vector<std::string> nc = lines(in.get("forms.VRX"));
  nc.erase(nc.begin(), std::find(nc.begin(), nc.end(), "G17"));
  EXPECT_EQ(nc, (std::vector<std::string>{
                    "G17",
                    "G03 X0. Y10. R10.",
                    "G02 X10. Y0. R10.",
                    "G03 X0. Y10. I-10. J0.",
                    "X-10. Y0. I0. J-10.",
                    "G02 X0. Y10. I0. J0.",
                }));
}

// An arc is cut per minute. After moves in inverse time the feed mode goes
// back to G94 before the arc, and the arc carries its feed: left in G93 the
// control would read F10 as "this arc in a tenth of a minute", or refuse the
// block for want of an F word. Shipped configuration, inverse time locked on
// for a plain 50 mm move at 500 mm/min: 0.1 minute, F10.
TEST(Circles, ArcAfterInverseTimeGoesBackToPerMinute) {
  Install in;
  in.put("ivt.apt",
         "PARTNO/ARC AFTER INVERSE TIME\n"
         "MACHIN/Halvetor,UNITS,MM,OUT,MM\n"
         "FROM/0,0,100\n"
         "LOADTL/1\n"
         "SPINDL/RPM,1000,CLW\n"
         "FEDRAT/500\n"
         "RAPID\n"
         "GOTO/0,0,10,0,0,1\n"
         "GOTO/0,0,0\n"
         "FEDRAT/INVERS,LOCK\n"
         "GOTO/50,0,0\n"
         "FEDRAT/INVERS,UNLOCK\n"
         "CIRCLE/50,10,0,0,0,1,10\n"
         "GOTO/60,10,0\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"ivt.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  std::vector<std::string> nc = lines(in.get("ivt.VRX"));
  auto at = std::find_if(nc.begin(), nc.end(), [](const std::string& l) { return l.find("G93") != std::string::npos; });
  ASSERT_NE(at, nc.end()) << in.get("ivt.VRX");
  // The quarter circle about (50, 10) from (50, 0), counter-clockwise about
  // +Z, ends at (60, 10): centre 0, 10 from the start.
  const std::vector<std::string> want = {"G93", "X50. F10.", "G94", "G3 X60. Y10. I0. J10. F500."};
  std::vector<std::string> got;
  for (auto it = at; it != nc.end() && got.size() < want.size(); ++it) got.push_back(it->substr(it->find(' ') + 1));
  EXPECT_EQ(got, want);
}

// A circle at the end of the program has no end point: the run stops with
// its files closed and the statements before it written.
TEST(Circles, CircleWithoutEndPointStops) {
  Install in;
  install(in, "CYC1.CFG");
  in.put("open.apt",
         "MACHIN/CYC1\n"
         "INDIRV/0,1,0\n"
         "GOFWD/(CIRCLE/-1,0,0,1),ON,(LINE/-1,0,0,-1,1,0)\n"
         "CIRCLE/0,0,0,0,0,1,1\n");
  Result res = in.post("Halvetor", {"open.apt"});
  EXPECT_EQ(res.exitCode, 2) << res.console;
  EXPECT_LINES(lines(in.get("open.VRX")), (std::vector<std::string>{"G17", "G03 X-1. Y1. Z0. I-1. J0. F5"}));
  const std::vector<std::string> l = lines(in.get("open.NCList"));
  EXPECT_TRUE(has(l, "*** CIRCLE NOT FOLLOWED BY END POINT GOTO"));
  EXPECT_TRUE(has(l, "!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =         5"));
}

// A CIRCLE record whose axis lies across the tool (on the lathe: across
// the plane of its slides, the spindle seen as the tool), or tilted out of
// every plane of the machine, fails the axis test when it is read and
// cannot be cut once its end point is read: one arc refused, one error
// counted, on every program, and nothing of it written. (The tilted
// record's start and end lie on its circle in space; measured in the XY
// plane, where it cannot be cut, the start would seem off its radius.)
TEST(Circles, ARecordRefusedForItsAxisIsOneError) {
  const std::string tilted =
      "GOTO/0.3895,2.5019,2.1007\n"
      "CIRCLE/0.3740,2.5019,1.9767,0.9922779,0.0000000,-0.1240347,0.1250,0.0060,0.5000,0.7500,0.1200\n"
      "GOTO/0.3738,2.6269,1.9747\n";
  struct Case {
    std::string program, head, circle;
  } cases[] = {
      {"Salquin", "TURRET/FACE,1,ADJUST,1\n", "CIRCLE/0.5,0,-0.25,0,0,1,0.25\nGOTO/0.75,0,-0.25\n"},
      {"Tovrick", "LOADTL/1\n", "CIRCLE/0.5,0,-0.25,1,0,0,0.25\nGOTO/0.5,0,-0.5\n"},
      {"Halvetor", "LOADTL/1\n", "CIRCLE/0.5,0,-0.25,1,0,0,0.25\nGOTO/0.5,0,-0.5\n"},
      {"Drunmere", "LOADTL/1\n", "CIRCLE/0.5,0,-0.25,1,0,0,0.25\nGOTO/0.5,0,-0.5\n"},
      {"Tovrick", "LOADTL/1\n", tilted},
      {"Halvetor", "LOADTL/1\n", tilted},
      {"Drunmere", "LOADTL/1\n", tilted},
  };
  for (const Case& c : cases) {
    Install in;
    in.put("arc.apt", "PARTNO ACROSS\nMACHIN/" + c.program + "\nFROM/5,0,5\n" + c.head +
                          "SPINDL/RPM,1000,CLW\nFEDRAT/10,IPM\nGOTO/0.5,0,0\n" + c.circle + "FINI\n");
    const Result res = in.post(c.program, {"arc.apt"});
    EXPECT_EQ(res.exitCode, 1) << c.program << res.console;
    const std::vector<std::string> con = lines(res.console);
    EXPECT_EQ(std::count_if(con.begin(), con.end(),
                            [](const std::string& l) { return l.find("INVALID CIRCULAR PLANE") != std::string::npos; }),
              1)
        << c.program << res.console;
    EXPECT_TRUE(has(con, "   1 ERRORS FOUND DURING POSTPROCESSING")) << c.program << res.console;
    const std::string nc = in.get("arc.VRX");
    EXPECT_EQ(nc.find(" G2 "), std::string::npos) << c.program << nc;
    EXPECT_EQ(nc.find(" G3 "), std::string::npos) << c.program << nc;
    EXPECT_EQ(nc.find(" G02 "), std::string::npos) << c.program << nc;
    EXPECT_EQ(nc.find(" G03 "), std::string::npos) << c.program << nc;
  }
}

// "?CIRCLE" and "?CYCLE" show the two screens and close as every
// documentation run does; nothing is written to the work folder.
TEST(Circles, Documentation) {
  struct Topic {
    const char* word;
    std::size_t lines;
    std::string title, underline;
  };
  for (const Topic& t : {Topic{"?CIRCLE", 56, "CIRCLE & CYLNDR syntax", "======================"},
                         Topic{"?CYCLE", 86, "CYCLE syntax", "============"}}) {
    Install in;
    Result res = in.post("Halvetor", {t.word});
    EXPECT_EQ(res.exitCode, 0);
    const std::vector<std::string> con = lines(res.console);
    ASSERT_EQ(con.size(), t.lines + 5 + 4) << t.word;
    const std::string indent(12, ' ');
    std::string title = t.title, underline = t.underline;
    title.resize(80, ' ');
    underline.resize(80, ' ');
    EXPECT_EQ(con[0], indent + title);
    EXPECT_EQ(con[1], indent + underline);
    EXPECT_EQ(con[t.lines + 5], "  ------ END OF DOCUMENTATION ----");
    EXPECT_EQ(con[t.lines + 6], " Enter to close window.");
    EXPECT_TRUE(std::filesystem::is_empty(in.work()));
  }
}

}  // namespace
}  // namespace zem::test
