// What the control holds after the blocks that end a mode, read back by
// LinuxCNC's rs274 on the three mills: a tool change right after CUTCOM/OFF
// (whose G40 waits for the next move) is no change under cutter radius
// compensation, and a retract to a height at the feed right after a canned
// cycle moves at the programmed feed, not at the cycle's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/readback.h"
#include "tests/support/rs274.h"

namespace zem::test {
namespace {

const Mill* const kMills[] = {&kHalvetorMill, &kDrunmereMill, &kTovrickMill};

// Halvetor as shipped (its compensation takes the offset numbers of the
// tools): the tool change test's table-table mill.
const Mill kHalvetorShipped = {"Halvetor", nullptr, "MACHIN/Halvetor\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n"};

// Cutter compensation on a contour, CUTCOM/OFF and at once a tool change:
// the interpreter reads the change (it refuses one under compensation) and
// the tool after it goes where the program sends it.
TEST(ControlModesReadback, ToolChangeRightAfterCutcomOff) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Row {
    const char* name;
    const char* change;  // the statements between CUTCOM/OFF and the next move
  };
  const Row rows[] = {
      {"LOADTL", "LOADTL/2\n"},
      {"SELECT then LOADTL", "SELECT/TOOL,3\nLOADTL/2\n"},
  };
  for (const Mill* m : {&kHalvetorShipped, &kDrunmereMill, &kTovrickMill})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(m->program) + " " + row.name);
      const std::string body = std::string("GOTO/0,0,1,0,0,1\nRAPID\nGOTO/-1,-1,0\nCUTCOM/LEFT\nGOTO/0,0,0\n") +
                               "GOTO/2,0,0\nGOTO/2,2,0\nCUTCOM/OFF\n" + row.change + preambleSpindle(*m) +
                               "RAPID\nGOTO/3,3,1\nGOTO/3,3,0\n";
      Readback rb;
      readBack(rs, *m, body, rb);
      ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
      // The last cut: down to the part at (3, 3).
      const PathMove* last = nullptr;
      for (const PathMove& mv : rb.path)
        if (mv.call == "STRAIGHT_FEED") last = &mv;
      ASSERT_NE(last, nullptr) << rb.in.get("part.VRX");
      const P3 shift = shiftOf(rs, *m);
      // (Z stands where the tool change left it, in machine terms: the cut
      // goes down by 1 from the height the program sends it to.)
      EXPECT_NEAR(last->to[0], 3 + shift[0], 0.0011) << rb.in.get("part.VRX");
      EXPECT_NEAR(last->to[1], 3 + shift[1], 0.0011) << rb.in.get("part.VRX");
      EXPECT_NEAR(last->from[2] - last->to[2], 1, 0.0011) << rb.in.get("part.VRX");
    }
}

// A hole at the cycle's feed, CYCLE/OFF and RETRCT/z at the feed: every
// move at the feed after the hole runs at the programmed feed.
TEST(ControlModesReadback, RetractAfterACycleAtTheProgrammedFeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "SET/CYCLE,DEPTH,ABS\n"
      "GOTO/0,0,1,0,0,1\n"
      "CYCLE/DRILL,DEPTH,1,CLEAR,.1,IPM,5\n"
      "GOTO/1,1,0\n"
      "CYCLE/OFF\n"
      "RETRCT/3\n";
  for (const Mill* m : kMills) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb, false, "", true);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftOf(rs, *m);
    std::size_t bottom = rb.path.size();
    for (std::size_t k = 0; k < rb.path.size(); ++k)
      if (std::fabs(rb.path[k].to[2] - (shift[2] - 1.0)) < 1e-4) bottom = k;
    ASSERT_LT(bottom, rb.path.size()) << rb.in.get("part.VRX");
    EXPECT_NEAR(rb.path[bottom].feed, 5, 1e-6) << "the hole\n" << rb.in.get("part.VRX");
    int fed = 0;
    for (std::size_t k = bottom + 1; k < rb.path.size(); ++k) {
      if (rb.path[k].call != "STRAIGHT_FEED") continue;
      ++fed;
      EXPECT_NEAR(rb.path[k].feed, preambleFeed(*m), 1e-6) << "move " << k << "\n" << rb.in.get("part.VRX");
    }
    EXPECT_GE(fed, 1) << rb.in.get("part.VRX");
    // The retract ends at its height.
    EXPECT_NEAR(rb.path.back().to[2], shift[2] + 3.0, 0.0011) << rb.in.get("part.VRX");
  }
}

}  // namespace
}  // namespace zem::test
