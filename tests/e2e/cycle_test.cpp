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
// again with CYCLE/ON, which keeps its values but no longer is a peck cycle
// by its type word, so macro line 1 writes it (without the step).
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
                                                         "G83 G99 X3. Y2. Z-0.75 R0.1 F8",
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

}  // namespace
}  // namespace zem::test
