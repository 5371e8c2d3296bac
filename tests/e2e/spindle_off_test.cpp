// A cut with the spindle standing still, on every program: the feed move,
// arc or cycle that cuts first after the part program stopped the spindle
// (or before it ever started it) is warning 35 "MACHINING WITH SPINDLE
// OFF", once for the stretch until a spindle word starts it again; the
// blocks are written all the same. Read back by LinuxCNC's rs274 (the
// lathe in diameter mode), the stretches of cuts the interpreter makes
// with the spindle still are as many as the warnings, and the expected
// count of each case is hand-counted from its statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/lathe_rs274.h"
#include "tests/support/readback.h"
#include "tests/support/test_run.h"

namespace zem::test {
namespace {

// The times the console reports warning 35.
int warnings35(const std::string& console) {
  int n = 0;
  const std::string text = "%%% WARNING - MACHINING WITH SPINDLE OFF";
  for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1)) ++n;
  return n;
}

// The stretches of cuts made with the spindle still: a cut while it does
// not turn starts one, unless one is running; the spindle turning ends it.
int stillStretches(const std::vector<PathMove>& path) {
  int n = 0;
  bool in = false;
  for (const PathMove& mv : path) {
    if (mv.turning) {
      in = false;
      continue;
    }
    const bool cut = mv.call == "STRAIGHT_FEED" || mv.arc();
    if (cut && !in) ++n;
    in = in || cut;
  }
  return n;
}

struct Case {
  const char* name;
  const char* body;  // after the mill's machine, tool and feed; the spindle is for the body to start
  int warnings;
};

const Case kMillCases[] = {
    {"NeverStarted", "GOTO/1,0,0\nGOTO/2,0,0\nGOTO/3,0,0\n", 1},
    {"StoppedThenFeedMoves", "SPINDL/RPM,1000,CLW\nGOTO/1,0,0\nSPINDL/OFF\nGOTO/2,0,0\nGOTO/3,0,0\n", 1},
    {"TwoStretches",
     "SPINDL/OFF\nGOTO/1,0,0\nSPINDL/RPM,1000,CLW\nGOTO/2,0,0\nSPINDL/OFF\nGOTO/3,0,0\nGOTO/4,0,0\n", 2},
    {"RapidsAreNoCut", "SPINDL/OFF\nRAPID\nGOTO/1,0,1\nRAPID\nGOTO/1,0,0\nSPINDL/RPM,1000,CLW\nGOTO/2,0,0\n", 0},
    {"AnArc", "SPINDL/RPM,1000,CLW\nGOTO/2,0,0\nSPINDL/OFF\nCIRCLE/3,0,0,0,0,-1,1,0,0,0,0\nGOTO/4,0,0\n", 1},
    {"ACycle",
     "SPINDL/RPM,1000,CLW\nRAPID\nGOTO/0,0,1\nSPINDL/OFF\nCYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,5\nGOTO/1,1,0\n"
     "GOTO/2,1,0\nCYCLE/OFF\n",
     1},
    {"StartedNoWarning", "SPINDL/RPM,1000,CLW\nGOTO/1,0,0\nGOTO/2,0,0\n", 0},
};

struct OnMill {
  const Mill* mill;
  const Case* c;
};
std::vector<OnMill> millCases() {
  std::vector<OnMill> out;
  for (const Mill* m : {&kHalvetorMill, &kDrunmereMill, &kTovrickMill})
    for (const Case& c : kMillCases) out.push_back({m, &c});
  return out;
}
std::string millCaseName(const ::testing::TestParamInfo<OnMill>& i) {
  return std::string(i.param.mill->program) + i.param.c->name;
}

// The test mill's preamble without its spindle: the machine, the tool where
// it loads one, the feed.
std::string withoutSpindle(const Mill& m) {
  std::string pre = m.preamble;
  const std::size_t at = pre.find("SPINDL/");
  return pre.erase(at, pre.find('\n', at) + 1 - at);
}

class SpindleOff : public ::testing::TestWithParam<OnMill> {};

TEST_P(SpindleOff, TheFirstCutOfAStretchIsWarned) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const OnMill& p = GetParam();
  const std::string pre = withoutSpindle(*p.mill);
  const Mill mill{p.mill->program, p.mill->cfg, pre.c_str()};
  Readback rb;
  readBack(rs, mill, std::string("RAPID\nGOTO/0,0,1\n") + p.c->body, rb, true);
  const std::string nc = rb.in.get("part.VRX");
  EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
  EXPECT_EQ(warnings35(rb.res.console), p.c->warnings) << rb.res.console << nc;
  EXPECT_EQ(stillStretches(rb.path), p.c->warnings) << nc;
}

INSTANTIATE_TEST_SUITE_P(Mills, SpindleOff, ::testing::ValuesIn(millCases()), millCaseName);

// The turning centre: its tool change starts the spindle; a SPINDL/OFF
// after it stops it for the feed moves, arcs and drilling cycle that
// follow, until SPINDL/ON.
TEST(SpindleOff, TheLathesFirstCutOfAStretchIsWarned) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const Case cases[] = {
      {"FeedMovesAndACycle",
       "SPINDL/OFF\nGOTO/1.2,0,0\nGOTO/1.2,0,-1\nRAPID\nGOTO/0,0,0.5\nCYCLE/DRILL,DEPTH,.3,CLEAR,.3,IPM,3\n"
       "GOTO/0,0,0\nCYCLE/OFF\n",
       1},
      {"OnBetween", "SPINDL/OFF\nGOTO/1.2,0,0\nSPINDL/ON\nGOTO/1.2,0,-1\nSPINDL/OFF\nGOTO/1.4,0,-1\n", 2},
      {"AnArc", "GOTO/1.2,0,0\nSPINDL/OFF\nCIRCLE/1.2,0,-0.5,0,1,0,0.5\nGOTO/1.2,0,-1\n", 1},
      {"Turning", "GOTO/1.2,0,0\nGOTO/1.2,0,-1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install in;
    in.put("part.apt", std::string("PARTNO OFF\nMACHIN/Salquin\nFROM/5,0,5\nTURRET/FACE,1,ADJUST,1\n") +
                           "SPINDL/RPM,600,CLW\nFEDRAT/5,IPM\nRAPID\nGOTO/1.2,0,0.2\n" + c.body + "FINI\n");
    const Result res = in.post("Salquin", {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    EXPECT_EQ(warnings35(res.console), c.warnings) << res.console << in.get("part.VRX");
    in.put("part.ngc", forRs274(lines(in.get("part.VRX"))));
    const std::vector<PathMove> path = pathOf(runRs274(rs, in, "part.ngc", {.spindle = true}));
    EXPECT_EQ(stillStretches(path), c.warnings) << in.get("part.VRX");
  }
}

}  // namespace
}  // namespace zem::test
