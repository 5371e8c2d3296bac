// Canned cycles through the real program with the small inch configuration
// tests/e2e/fixtures/CYC1.CFG (its CYCLE macro: line 1 drilling, line 2
// peck drilling, line 3 tapping, line 4 the cancel). Expected blocks are
// worked out by hand from the cycle statements and points.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/install.h"
#include "tests/support/posting.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

void install(const Install& in, const std::string& name) {
  std::filesystem::copy_file(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, in.cfg(name));
}

// The NC lines from the first one that begins with `first` on: what the
// moves before the cycles write belongs to the milling GOTO.
std::vector<std::string> from(const std::vector<std::string>& nc, const std::string& first) {
  auto at = std::find_if(nc.begin(), nc.end(), [&](const std::string& l) { return l.rfind(first, 0) == 0; });
  return std::vector<std::string>(at, nc.end());
}

// Three holes drilled at the top Z 0: the first point writes the whole
// cycle block, the later ones their X alone. After the cancel the next move
// states its motion code. A peck cycle at two holes; cancelled, then armed
// again with CYCLE/ON, which keeps its values and its type: macro line 2
// writes it with its step.
TEST(Cycles, DrillingPeckingCancelAndResume) {
  Install in;
  install(in, "CYC1.CFG");
  in.put("holes.apt",
         "MACHIN/CYC1\n"
         "GOTO/0,0,1,0,0,1\n"
         "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,10\n"
         "GOTO/1,1,0\n"
         "GOTO/2,1,0\n"
         "GOTO/3,1,0\n"
         "CYCLE/OFF\n"
         "GOTO/3,1,1\n"
         "CYCLE/DEEP,STEP,.1,DEPTH,.75,CLEAR,.1,IPM,8\n"
         "GOTO/1,2,0\n"
         "GOTO/2,2,0\n"
         "CYCLE/OFF\n"
         "CYCLE/ON\n"
         "GOTO/3,2,0\n"
         "CYCLE/OFF\n"
         "GOTO/3,2,1\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"holes.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_EQ(from(lines(in.get("holes.VRX")), "G81"), (std::vector<std::string>{
                                                         "G81 G99 X1. Y1. Z-0.5 R0.1 F10",
                                                         "X2.",
                                                         "X3.",
                                                         "G80",
                                                         "G01 Z1. F5",
                                                         "G83 G99 X1. Y2. Z-0.75 R0.1 Q0.1 F8",
                                                         "X2.",
                                                         "G80",
                                                         "G83 G99 X3. Y2. Z-0.75 R0.1 Q0.1 F8",
                                                         "G80",
                                                         "G01 Z1. F5",
                                                     }));
  // Every CYCLE statement and every first point enter and leave the handler.
  const std::vector<std::string> l = lines(in.get("holes.NCList"));
  EXPECT_EQ(std::count(l.begin(), l.end(), "  ENTER PPCYCL"), 9);
  EXPECT_EQ(std::count(l.begin(), l.end(), "  EXIT PPCYCL"), 9);
}

// A statement that cannot arm a cycle is reported; the points after it are
// ordinary moves.
TEST(Cycles, PeckCycleWithoutStepIsRefused) {
  Install in;
  install(in, "CYC1.CFG");
  in.put("nostep.apt",
         "MACHIN/CYC1\n"
         "GOTO/0,0,1,0,0,1\n"
         "CYCLE/DEEP,DEPTH,.75,CLEAR,.1\n"
         "GOTO/1,2,1\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"nostep.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  const std::vector<std::string> nc = lines(in.get("nostep.VRX"));
  ASSERT_FALSE(nc.empty());
  EXPECT_EQ(nc.back(), "X1. Y2.");
  const std::vector<std::string> l = lines(in.get("nostep.NCList"));
  EXPECT_NE(std::find(l.begin(), l.end(), "!!! ERROR!  - PARAMETER VALUE INVALID----------  ISN =         3"),
            l.end());
}

// Tapping with the feed from the pitch at 500 rpm (0.05 x 500 = 25), a
// later hole deeper (its bottom and R plane from its own Z under
// SET/CYCLE,DEPTH,ABS), cancelled through the macro file NOMORE under
// SET/CYCMAC,ON; then a hole milled with a helix (cutter 0.5, hole 1: pass
// radius 0.25; depth 0.5 at pitch 0.1 gives six turns of 0.0833) and a
// thread milled (depth 1 at pitch 0.1: nine turns up from the bottom), both
// leaving at half and full rapid rate (SET/RAPID,100). After the helical
// cycles CYCLE/OFF writes nothing.
TEST(Cycles, TappingHelicalMillingAndThreading) {
  Install in;
  install(in, "CYC1.CFG");
  install(in, "NOMORE.MAC");
  in.put("helix.apt",
         "MACHIN/CYC1\n"
         "SET/CYCLE,DEPTH,ABS\n"
         "SET/RAPID,100\n"
         "CUTTER/.5,0\n"
         "GOTO/0,0,1,0,0,1\n"
         "SPINDL/RPM,500,CLW\n"
         "CYCLE/TAP,DEPTH,.5,CLEAR,.1,UPR,.05\n"
         "GOTO/1,1,0\n"
         "GOTO/2,1,-.25\n"
         "SET/CYCMAC,ON\n"
         "CYCLE/OFF\n"
         "SET/CYCMAC,OFF\n"
         "GOTO/2,1,1\n"
         "GOTO/3,3,0\n"
         "CYCLE/MILL,DIAMTR,1,DEPTH,.5,PITCH,.1,IPM,10,CLEAR,.1\n"
         "GOTO/3,3,0\n"
         "CYCLE/OFF\n"
         "GOTO/5,3,0\n"
         "CYCLE/THREAD,DIAMTR,1,DEPTH,1,PITCH,.1,IPM,10\n"
         "GOTO/5,3,0\n"
         "CYCLE/OFF\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"helix.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_EQ(from(lines(in.get("helix.VRX")), "G84"),
            (std::vector<std::string>{
                "G84 G99 X1. Y1. Z-0.5 R0.1 F25", "X2. Z-0.75 R-0.15", "G80",
                // The first move after the cancel: motion code, Z, and the feed
                // still due since the restart.
                "G01 Z1. F5", "X3. Y3. Z0.",
                // MILL: up to the clearance, out to the pass radius, six turns
                // of the pitch from there down, one at the bottom, back to the
                // centre, out.
                "G0 Z0.1", "G01 X3.25 F10", "G03 Z0. I-0.25 J0.", "Z-0.1 I-0.25 J0.", "Z-0.2 I-0.25 J0.",
                "Z-0.3 I-0.25 J0.", "Z-0.4 I-0.25 J0.", "Z-0.5 I-0.25 J0.", "I-0.25 J0.", "G01 X3. F50",
                "Z0.1 F100",
                // To the thread's hole at the programmed feed.
                "X5. Z0. F5",
                // THREAD: rapid down to nine pitches above the bottom, nine turns.
                "G0 Z0.1", "Z-0.1", "G01 X5.25 F10", "G03 Z-0.2 I-0.25 J0.", "Z-0.3 I-0.25 J0.", "Z-0.4 I-0.25 J0.",
                "Z-0.5 I-0.25 J0.", "Z-0.6 I-0.25 J0.", "Z-0.7 I-0.25 J0.", "Z-0.8 I-0.25 J0.", "Z-0.9 I-0.25 J0.",
                "Z-1. I-0.25 J0.", "G01 X5. F50", "Z0.1 F100", "Z0."}));
  // The cancel came from the macro file: its statement, numbered 1 there.
  const std::vector<std::string> l = lines(in.get("helix.NCList"));
  std::string cycoff = "CYCOFF";
  cycoff.resize(120, ' ');
  const auto at = std::find(l.begin(), l.end(), cycoff);
  ASSERT_NE(at, l.end());
  EXPECT_EQ(*(at - 1), std::string(67, '-') + " ISN =         1");
  EXPECT_EQ(*(at + 1), "G80 ");
}

// One helical bore posted on the table-table mill (CYC1.CFG, rapid rate 100)
// and on the 3-axis mill (its motion fixture, largest feed 100), each case
// after a feed move to (1, 1, 0) with a 0.5 cutter (1 where the hole is no
// larger than the cutter): the blocks from that move on, and the listing
// lines the case reports. The 3-axis mill writes the motion code and the
// centre words in every block of the hole, comments its blocks, feeds in
// and out at the largest feed, approaches as the control moves when no
// RAPID is pending, makes its step smaller where the passes do not fit the
// radius, measures the descent from the clearance level it added (0.5 +
// 0.1 - 0.5 falls short of 0.1: less than one pitch of 0.2 to go, one
// turn), and writes nothing for a hole it cannot mill.
struct HelicalCase {
  const char* name;
  const char* program;
  double cutter;
  const char* statement;  // the CYCLE statement, for a hole at (3, 3, z)
  double z;
  std::vector<std::string> nc;       // from the feed move to (1, 1, 0) on
  std::vector<std::string> listing;  // lines the listing holds
};

// clang-format off
const HelicalCase kHelicalCases[] = {
  {"PassesOverTheRadius", "Halvetor", .5, "CYCLE/MILL,DIAMTR,1,DEPTH,.1,PITCH,.5,IPM,10,CLEAR,.1,NPASS,2,STEP,.2", 0,
   // Two passes of 0.2 reach the radius 0.25: the passes that fit, at
   // 0.05 and 0.25; one turn of 0.2 from the clearance height.
   {"G01 X1. Y1. Z0. F5",
    "G0 X3. Y3. Z0.1",
    "G01 X3.05 F10", "G03 Z-0.1 I-0.05 J0.", "I-0.05 J0.", "G01 X3. F50", "Z0.1 F100",
    "X3.25 F10", "G03 Z-0.1 I-0.25 J0.", "I-0.25 J0.", "G01 X3. F50", "Z0.1 F100"},
   {"- START POINT OFF CIRCLE RADIUS ---", " HELSTP =       0.2000"}},
  {"PassesOverTheRadius", "Tovrick", .5, "CYCLE/MILL,DIAMTR,1,DEPTH,.1,PITCH,.5,IPM,10,CLEAR,.1,NPASS,2,STEP,.2", 0,
   // The step 0.25 / 2: passes at 0.125 and 0.25.
   {"N8 G1 X1. Y1. Z0. F5. ",
    "N9 X3. Y3. Z0.1  (POSITION MILL TO CENTER AT CLEARANCE)",
    "N10 G1 X3.125 F10.  (FEED MILL TO RADIAL DEPTH)", "N11 G3 Z-0.1 I-0.125 J0. ", "N12 G3 I-0.125 J0. ",
    "N13 G1 X3. F50. ", "N14 Z0.1 F100. ",
    "N15 G1 X3.25 F10.  (FEED MILL TO RADIAL DEPTH)", "N16 G3 Z-0.1 I-0.25 J0. ", "N17 G3 I-0.25 J0. ",
    "N18 G1 X3. F50. ", "N19 Z0.1 F100.(RETRACT MILL FROM HOLE)",
    "N20 M5 M9 ", "N21 M2 "},
   {"%%% WARNING: NPASS X STEP > HOLE RADIUS", " RECOMPUTED STEP =    0.1250"}},
  {"DescentOfWholePitches", "Halvetor", .5, "CYCLE/MILL,DIAMTR,1,DEPTH,.1,PITCH,.2,IPM,10,CLEAR,.1", .5,
   // 0.2 down from 0.6, a whole number of pitches: two turns of 0.1.
   {"G01 X1. Y1. Z0. F5",
    "G0 X3. Y3. Z0.6",
    "G01 X3.25 F10", "G03 Z0.5 I-0.25 J0.", "Z0.4 I-0.25 J0.", "I-0.25 J0.", "G01 X3. F50", "Z0.6 F100"},
   {}},
  {"DescentOfWholePitches", "Tovrick", .5, "CYCLE/MILL,DIAMTR,1,DEPTH,.1,PITCH,.2,IPM,10,CLEAR,.1", .5,
   {"N8 G1 X1. Y1. Z0. F5. ",
    "N9 X3. Y3. Z0.6  (POSITION MILL TO CENTER AT CLEARANCE)",
    "N10 G1 X3.25 F10.  (FEED MILL TO RADIAL DEPTH)", "N11 G3 Z0.4 I-0.25 J0. ", "N12 G3 I-0.25 J0. ",
    "N13 G1 X3. F50. ", "N14 Z0.6 F100.(RETRACT MILL FROM HOLE)",
    "N15 M5 M9 ", "N16 M2 "},
   {}},
  {"HoleNoLargerThanTheCutter", "Halvetor", 1, "CYCLE/MILL,DIAMTR,1,DEPTH,.1,PITCH,.2,IPM,10,CLEAR,.1", 0,
   // Error 41; the tool goes to the point at its level.
   {"G01 X1. Y1. Z0. F5", "X3. Y3."},
   {"- PARAMETER VALUE INVALID"}},
  {"HoleNoLargerThanTheCutter", "Tovrick", 1, "CYCLE/MILL,DIAMTR,1,DEPTH,.1,PITCH,.2,IPM,10,CLEAR,.1", 0,
   // Error 41; nothing is written for the point.
   {"N8 G1 X1. Y1. Z0. F5. ", "N9 M5 M9 ", "N10 M2 "},
   {"- PARAMETER VALUE INVALID"}},
};
// clang-format on

class HelicalHoles : public ::testing::TestWithParam<HelicalCase> {};

TEST_P(HelicalHoles, OnEachMill) {
  const HelicalCase& c = GetParam();
  const bool tovrick = std::string(c.program) == "Tovrick";
  char cutter[32], hole[64];
  std::snprintf(cutter, sizeof cutter, tovrick ? "CUTTER/%g\n" : "CUTTER/%g,0\n", c.cutter);
  std::snprintf(hole, sizeof hole, "GOTO/3,3,%g\n", c.z);
  const std::string head = tovrick ? std::string("MACHIN/T3M\nFROM/0,0,2\n") + cutter +
                                         "LOADTL/1\nFEDRAT/MAXIPM,100\nSPINDL/RPM,1000,CLW\nFEDRAT/5\nRAPID\nGOTO/0,0,1\n"
                                   : std::string("MACHIN/CYC1\nSET/RAPID,100\n") + cutter + "GOTO/0,0,1,0,0,1\n";
  const std::string apt = head + "GOTO/1,1,0\n" + c.statement + "\n" + hole + "CYCLE/OFF\nFINI\n";
  Posting p(c.program, apt, "part", tovrick ? "tests/e2e/fixtures/tovrick/T3M.CFG" : "tests/e2e/fixtures/CYC1.CFG");
  const std::vector<std::string> nc = p.nc();
  const auto at = std::find(nc.begin(), nc.end(), c.nc.front());
  EXPECT_LINES(std::vector<std::string>(at, nc.end()), c.nc);
  const std::vector<std::string> l = p.listing();
  for (const std::string& want : c.listing)
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const std::string& s) { return s.find(want) != std::string::npos; }))
        << want;
}

INSTANTIATE_TEST_SUITE_P(Cycles, HelicalHoles, ::testing::ValuesIn(kHelicalCases),
                         [](const auto& i) { return std::string(i.param.name) + "On" + i.param.program; });

}  // namespace
}  // namespace zem::test
