// Canned cycles through the real program with the small inch configuration
// tests/e2e/fixtures/CYC1.CFG (its CYCLE macro: line 1 drilling, line 2
// peck drilling, line 3 tapping, line 4 the cancel). Expected blocks are
// worked out by hand from the cycle statements and points.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/install.h"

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

}  // namespace
}  // namespace zem::test
