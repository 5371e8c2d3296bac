// What the control holds after the blocks that end a mode, read back by
// LinuxCNC's rs274 on the three mills: a tool change right after CUTCOM/OFF
// (whose G40 waits for the next move) is no change under cutter radius
// compensation, a tool change under compensation leaves it off at the
// change and on again for the contour after it, and a retract to a height
// at the feed right after a canned cycle moves at the programmed feed, not
// at the cycle's.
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

// The mills of the compensation tests, the contour they start with
// (compensation on the left from (-1, -1): along X to (2, 0), up along Y to
// (2, 2)), and the tool changes that follow it (the second one selects a
// tool first).
const Mill* const kCompensationMills[] = {&kHalvetorShipped, &kDrunmereMill, &kTovrickMill};
constexpr const char* kContour = "GOTO/0,0,1,0,0,1\nRAPID\nGOTO/-1,-1,0\nCUTCOM/LEFT\nGOTO/0,0,0\nGOTO/2,0,0\nGOTO/2,2,0\n";
struct Change {
  const char* name;
  const char* statements;
};
const Change kChanges[] = {
    {"LOADTL", "LOADTL/2\n"},
    {"SELECT then LOADTL", "SELECT/TOOL,3\nLOADTL/2\n"},
};

// `test(mill, change)` on every mill with every change, traced by both.
template <class Test>
void eachChange(Test test) {
  for (const Mill* m : kCompensationMills)
    for (const Change& c : kChanges) {
      SCOPED_TRACE(std::string(m->program) + " " + c.name);
      test(*m, c);
    }
}

// Cutter compensation on a contour, CUTCOM/OFF and at once a tool change:
// the interpreter reads the change (it refuses one under compensation) and
// the tool after it goes where the program sends it.
TEST(ControlModesReadback, ToolChangeRightAfterCutcomOff) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  eachChange([&rs](const Mill& m, const Change& row) {
    const std::string body = std::string(kContour) + "CUTCOM/OFF\n" + row.statements + preambleSpindle(m) +
                             "RAPID\nGOTO/3,3,1\nGOTO/3,3,0\n";
    Readback rb;
    readBack(rs, m, body, rb);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    // The last cut: down to the part at (3, 3).
    const PathMove* last = nullptr;
    for (const PathMove& mv : rb.path)
      if (mv.call == "STRAIGHT_FEED") last = &mv;
    ASSERT_NE(last, nullptr) << rb.in.get("part.VRX");
    const P3 shift = shiftOf(rs, m);
    // (Z stands where the tool change left it, in machine terms: the cut
    // goes down by 1 from the height the program sends it to.)
    EXPECT_NEAR(last->to[0], 3 + shift[0], 0.0011) << rb.in.get("part.VRX");
    EXPECT_NEAR(last->to[1], 3 + shift[1], 0.0011) << rb.in.get("part.VRX");
    EXPECT_NEAR(last->from[2] - last->to[2], 1, 0.0011) << rb.in.get("part.VRX");
  });
}

// Cutter compensation on a contour and a tool change with no CUTCOM/OFF
// before it: the interpreter reads the change (it refuses one under
// compensation), and the contour after it is cut compensated on the side
// the program gave, by the tool's radius, as the contour before it (every
// tool of the interpreter's table measures the same).
TEST(ControlModesReadback, ToolChangeUnderCutterCompensation) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  eachChange([&rs](const Mill& m, const Change& row) {
    // Left of a path along X, then up along Y: the tool runs above the
    // first leg and left of the second, by its radius.
    const std::string body = std::string(kContour) + row.statements + preambleSpindle(m) +
                             "RAPID\nGOTO/3,3,0\nGOTO/5,3,0\nGOTO/5,5,0\nCUTCOM/OFF\nGOTO/6,6,1\n";
    Readback rb;
    postOn(m, body, rb);
    ASSERT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const std::string ngc = withoutWords(rb.in, "part.VRX", 'W');
    rb.in.put(ngc, rb.in.get(ngc) + "M2\n");
    rb.path = pathOf(runRs274(rs, rb.in, ngc, {.toolDiameter = 0.02}));
    std::vector<P3> cuts;
    for (const PathMove& mv : rb.path)
      if (mv.call == "STRAIGHT_FEED") cuts.push_back(mv.to);
    // Before the change: the leg along X and the leg along Y; after it
    // the same two legs, then the move away with compensation off.
    ASSERT_GE(cuts.size(), 5u) << rb.in.get("part.VRX");
    const P3 shift = shiftOf(rs, m);
    const std::size_t n = cuts.size();
    const P3& alongX = cuts[n - 5];
    const double radius = alongX[1] - shift[1];
    EXPECT_GT(radius, 0.005) << "the leg along X before the change\n" << rb.in.get("part.VRX");
    const P3& before = cuts[n - 4];
    EXPECT_NEAR(before[0], 2 - radius + shift[0], 0.0011) << "the leg along Y before the change";
    const P3& afterX = cuts[n - 3];
    EXPECT_NEAR(afterX[0], 5 - radius + shift[0], 0.0011) << "the leg along X after the change\n"
                                                          << rb.in.get("part.VRX");
    EXPECT_NEAR(afterX[1], 3 + radius + shift[1], 0.0011) << "the leg along X after the change\n"
                                                          << rb.in.get("part.VRX");
    const P3& afterY = cuts[n - 2];
    EXPECT_NEAR(afterY[0], 5 - radius + shift[0], 0.0011) << "the leg along Y after the change\n"
                                                          << rb.in.get("part.VRX");
    EXPECT_NEAR(afterY[1], 5 + shift[1], 0.0011) << "the leg along Y after the change";
    // (Z as the model above: the contour's level is where the change left
    // the machine's Z, the move away rises 1 above it.)
    EXPECT_NEAR(cuts[n - 1][0], 6 + shift[0], 0.0011) << "the move away";
    EXPECT_NEAR(cuts[n - 1][1], 6 + shift[1], 0.0011) << "the move away";
    EXPECT_NEAR(cuts[n - 1][2] - afterY[2], 1, 0.0011) << "the move away";
  });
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
