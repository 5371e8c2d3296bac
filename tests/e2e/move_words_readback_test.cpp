// The feed and the motion code of every move, read back as a control reads
// them (LinuxCNC's rs274, tests/support/readback.h) on the three mills:
// every cut runs at the feed the part program gives, converted from a feed
// per revolution at the spindle speed and from the part program's units,
// whatever moved before it (an arc, a canned cycle, a tool change, a
// rapid), and every block that moves after an arc moves the way the part
// program means, not as part of the arc.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/readback.h"

namespace zem::test {
namespace {

const Mill* const kMills[] = {&kHalvetorMill, &kDrunmereMill, &kTovrickMill};

std::string show(const PathMove& m) {
  return m.call + " to (" + std::to_string(m.to[0]) + ", " + std::to_string(m.to[1]) + ", " +
         std::to_string(m.to[2]) + ")";
}

// Every feed move and arc of the path after the last move that ends at the
// part point `from` (shifted as the machine writes it) runs at `feed`
// (within `tol`); there are `arcs` arcs among them and at least one
// straight feed move.
void expectFeeds(const Readback& rb, const P3& shift, const P3& from, double feed, int arcs, double tol = 0.05) {
  std::size_t i = rb.path.size();
  for (std::size_t k = 0; k < rb.path.size(); ++k)
    if (std::fabs(rb.path[k].to[0] - from[0] - shift[0]) < 0.0011 &&
        std::fabs(rb.path[k].to[1] - from[1] - shift[1]) < 0.0011 &&
        std::fabs(rb.path[k].to[2] - from[2] - shift[2]) < 0.0011)
      i = k;
  ASSERT_LT(i, rb.path.size()) << "never at the start\n" << rb.in.get("part.VRX");
  int arcsSeen = 0, straight = 0;
  for (++i; i < rb.path.size(); ++i) {
    const PathMove& m = rb.path[i];
    if (m.call == "STRAIGHT_TRAVERSE") continue;
    (m.arc() ? arcsSeen : straight) += 1;
    EXPECT_NEAR(m.feed, feed, tol) << show(m) << "\n" << rb.in.get("part.VRX");
  }
  EXPECT_EQ(arcsSeen, arcs) << rb.in.get("part.VRX");
  EXPECT_GE(straight, 1) << rb.in.get("part.VRX");
}

// Arcs and moves under a feed per revolution run at that feed times the
// spindle speed, in the feed per minute every GOTO runs at: an arc right
// after a canned cycle (which had its own feed), an arc among feed moves,
// and a spindle speed changed in between. 0.004 per revolution at 1000 rpm
// is 4 a minute; at 1500 rpm 6.
TEST(MoveWordsReadback, ArcsAtTheFeedPerRevolution) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "GOTO/1,0,0.5,0,0,1\nFEDRAT/IPR,0.004\nCYCLE/DRILL,DEPTH,0.3,CLEAR,0.1,IPM,5\nGOTO/1,0,0\nCYCLE/OFF\n"
      "CIRCLE/0,0,0.1,0,0,1,1\nGOTO/0,-1,0.1\nGOTO/0,-2,0.1\nCIRCLE/0,-1,0.1,0,0,1,1\nGOTO/-1,-1,0.1\n";
  for (const Mill* m : kMills) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb, false, "", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftOf(rs, *m);
    expectFeeds(rb, shift, {1, 0, 0.1}, 4.0, 2);
  }
  const std::string speed =
      "GOTO/1,0,0,0,0,1\nFEDRAT/IPR,0.004\nGOTO/1,0,-0.1\nSPINDL/RPM,1500,CLW\n"
      "CIRCLE/0,0,-0.1,0,0,1,1\nGOTO/0,-1,-0.1\nGOTO/0,-2,-0.1\n";
  for (const Mill* m : kMills) {
    SCOPED_TRACE(m->program + std::string(" speed change"));
    Readback rb;
    readBack(rs, *m, speed, rb, false, "", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftOf(rs, *m);
    expectFeeds(rb, shift, {1, 0, -0.1}, 6.0, 1);
  }
}

// An arc before any FEDRAT runs at the feed a GOTO in its place runs at
// (the start feed), not at a feed per revolution nobody programmed.
TEST(MoveWordsReadback, ArcBeforeAnyFeedRunsAtTheStartFeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  // Each mill on its own: a failed check ends its case only.
  auto check = [&](const Mill* m) {
    SCOPED_TRACE(m->program);
    const MillVariant v(*m, "", toolAndSpindle(*m));
    Readback arc, line;
    readBack(rs, v.mill, "RAPID\nGOTO/1,0,0,0,0,1\nCIRCLE/0,0,0,0,0,-1,1,0,0,0,0\nGOTO/0,1,0\n", arc, false, "", true);
    readBack(rs, v.mill, "RAPID\nGOTO/1,0,0,0,0,1\nGOTO/0,1,0\n", line, false, "", true);
    EXPECT_EQ(arc.res.exitCode, 0) << arc.res.console;
    const std::vector<PathMove> arcs = arcsOf(arc.path);
    ASSERT_EQ(arcs.size(), 1u) << arc.in.get("part.VRX");
    ASSERT_FALSE(line.path.empty());
    EXPECT_GT(line.path.back().feed, 0.0) << line.in.get("part.VRX");
    EXPECT_EQ(arcs[0].feed, line.path.back().feed) << arc.in.get("part.VRX") << line.in.get("part.VRX");
  };
  for (const Mill* m : kMills) check(m);
}

// A feed per revolution in one unit system written in the other: the feed
// per minute follows every spindle speed with the unit factor (0.1 mm a
// revolution at 1000 rpm is 3.94 inches a minute; 0.0062 inch a revolution
// at 800 rpm is 126 mm a minute), and is held to FEDRAT/MAXIPM with its
// warning (0.1 mm at 12000 rpm, 47.2 inches a minute, over a largest feed
// of 40 inches, which the millimetre part program gives as 1016).
TEST(MoveWordsReadback, FeedPerRevolutionAcrossUnitsAndSpeeds) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    std::string units, body;
    P3 from;
    double feed;
    int arcs;
    bool warned;  // warning 19
  };
  const Case cases[] = {
      {",UNITS,MM,OUT,INCHES",
       "GOTO/25.4,0,0,0,0,1\nFEDRAT/IPR,0.1\nGOTO/25.4,0,-2.54\nSPINDL/RPM,1000,CLW\nGOTO/50.8,0,-2.54\n"
       "CIRCLE/25.4,0,-2.54,0,0,-1,25.4,0,0,0,0\nGOTO/25.4,25.4,-2.54\n",
       {1, 0, -0.1}, 0.1 * 1000 / 25.4, 1, false},
      {",UNITS,INCHES,OUT,MM",
       "GOTO/1,0,0,0,0,1\nFEDRAT/IPR,0.0062\nGOTO/1,0,-0.1\nSPINDL/RPM,800,CLW\nGOTO/2,0,-0.1\n"
       "CIRCLE/1,0,-0.1,0,0,-1,1,0,0,0,0\nGOTO/1,1,-0.1\n",
       {25.4, 0, -2.54}, 0.0062 * 800 * 25.4, 1, false},
      {",UNITS,MM,OUT,INCHES",
       "GOTO/25.4,0,0,0,0,1\nFEDRAT/MAXIPM,1016\nFEDRAT/IPR,0.1\nGOTO/25.4,0,-2.54\nSPINDL/RPM,12000,CLW\n"
       "GOTO/50.8,0,-2.54\n",
       {1, 0, -0.1}, 40.0, 0, true},
  };
  for (const Mill* m : kMills) {
    for (const Case& c : cases) {
      SCOPED_TRACE(m->program + c.units + "\n" + c.body);
      const MillVariant v(*m, c.units, toolAndSpindle(*m, 3000));
      Readback rb;
      readBack(rs, v.mill, c.body, rb, false, "", true);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      const P3 shift = shiftOf(rs, v.mill, unitFactor(c.units));
      expectFeeds(rb, shift, c.from, c.feed, c.arcs);
      EXPECT_EQ(rb.res.console.find("- FEDRAT REQUESTED EXCEEDS MAXIMUM-") != std::string::npos, c.warned)
          << rb.res.console;
    }
  }
}

// FEDRAT/IPR whose product at the spindle speed equals the feed in force
// still sets the feed per revolution: a later speed changes the feed (0.005
// at 1000 rpm is the start feed 5; at 2000 rpm it is 10); FEDRAT/f equal to
// the feed per revolution gives still ends that mode; and in another unit
// system the product is converted (0.005 inch at 1000 rpm is 127 mm a
// minute, not 5).
TEST(MoveWordsReadback, FeedPerRevolutionEqualToTheFeedInForce) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    std::string units, body;
    P3 from;  // output units
    double feed;
  };
  const Case cases[] = {
      {"", "GOTO/1,0,0,0,0,1\nFEDRAT/IPR,0.005\nGOTO/1,0,-0.1\nSPINDL/RPM,2000,CLW\nGOTO/2,0,-0.1\nGOTO/2,1,-0.1\n",
       {1, 0, -0.1}, 10.0},
      // And the other way round: a feed per minute equal to the one the feed
      // per revolution gives ends that mode; the next speed leaves it.
      {"",
       "GOTO/1,0,0,0,0,1\nFEDRAT/IPR,0.01\nGOTO/1,0,-0.1\nFEDRAT/10\nSPINDL/RPM,2000,CLW\nGOTO/2,0,-0.1\n"
       "GOTO/2,1,-0.1\n",
       {1, 0, -0.1}, 10.0},
      {",UNITS,INCHES,OUT,MM", "GOTO/1,0,0,0,0,1\nFEDRAT/IPR,0.005\nGOTO/1,0,-0.1\nGOTO/2,0,-0.1\n", {25.4, 0, 0}, 127.0},
  };
  for (const Mill* m : kMills) {
    for (const Case& c : cases) {
      SCOPED_TRACE(m->program + c.units + "\n" + c.body);
      const MillVariant v(*m, c.units, toolAndSpindle(*m));
      Readback rb;
      readBack(rs, v.mill, c.body, rb, false, "", true);
      EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
      expectFeeds(rb, shiftOf(rs, v.mill, unitFactor(c.units)), c.from, c.feed, 0);
    }
  }
}

// The first feed move after a tool change runs at the programmed feed when
// a rapid comes between and a milled bore before the change left its own
// feeds on the control (the bore ends at the largest feed).
TEST(MoveWordsReadback, FeedAfterAToolChangeAndARapid) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body =
      "GOTO/1,0,0.5,0,0,1\nGOTO/1,0,0.4\nCYCLE/MILL,DIAMTR,1,DEPTH,0.5,CLEAR,0.1,PITCH,0.1,IPM,5\nGOTO/1,0,0\n"
      "CYCLE/OFF\nCUTTER/0.5,0\nLOADTL/2\nGOTO/0,0,1\nRAPID\nGOTO/1,1,1\nGOTO/2,1,0\nGOTO/3,1,0\n";
  auto check = [&](const Mill* m) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb, false, "", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    ASSERT_GE(rb.path.size(), 2u);
    // The last two moves: the feed move from (1, 1, 1) and the one after it.
    for (std::size_t i = rb.path.size() - 2; i < rb.path.size(); ++i) {
      EXPECT_EQ(rb.path[i].call, "STRAIGHT_FEED") << rb.in.get("part.VRX");
      EXPECT_EQ(rb.path[i].feed, preambleFeed(*m)) << show(rb.path[i]) << "\n" << rb.in.get("part.VRX");
    }
  };
  for (const Mill* m : kMills) check(m);
}

// A feed per minute is rounded once, to the decimals of the F word (one
// decimal in millimetres on every test mill): 222.249995 is F222.2.
TEST(MoveWordsReadback, FeedRoundedOnceToTheFWord) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  auto check = [&](const Mill* m) {
    SCOPED_TRACE(m->program);
    const MillVariant v(*m, ",UNITS,MM,OUT,MM", toolAndSpindle(*m));
    Readback rb;
    readBack(rs, v.mill, "GOTO/0,0,0,0,0,1\nFEDRAT/222.249995,MMPM\nGOTO/10,0,0\n", rb, false, "", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    ASSERT_FALSE(rb.path.empty());
    EXPECT_EQ(rb.path.back().call, "STRAIGHT_FEED");
    EXPECT_NEAR(rb.path.back().feed, 222.2, 1e-9) << rb.in.get("part.VRX");
  };
  for (const Mill* m : kMills) check(m);
}

// After an arc (or a canned cycle's cancel) every block that moves states
// how it moves: RETRCT/z and the three-axis mill's RETRCT straight up, a
// configured retract sequence whose line names no motion code, and the
// first GOTO after them. The interpreter would read a Z word alone as an
// arc without a centre, or refuse it after the cancel; it must move
// straight up to the retract height.
TEST(MoveWordsReadback, BlocksAfterAnArcStateTheirMotion) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string arc = "GOTO/1,0,0,0,0,1\nCIRCLE/0,0,0,0,0,1,1\nGOTO/0,-1,0\n";
  const std::string cycle = "GOTO/0,-1,1\nCYCLE/DRILL,DEPTH,0.3,CLEAR,0.1,IPM,5\nGOTO/0,-1,0\nCYCLE/OFF\n";
  struct Case {
    std::string body;
    double z;  // machine Z the retract goes to
    bool tovrickOnly;
  };
  const Case cases[] = {
      {arc + "RETRCT/2\nGOTO/1,-1,2\n", 2, false},
      {cycle + "RETRCT/3\nGOTO/1,-1,3\n", 3, false},
      {arc + "RETRCT\nGOTO/1,-1,2\n", 2, true},  // up to the clearance plane (CLEARP/2 in its configuration)
  };
  auto check = [&](const Mill* m, const Case& c) {
    SCOPED_TRACE(m->program + std::string(":\n") + c.body);
    Readback rb;
    readBack(rs, *m, c.body, rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const P3 shift = shiftOf(rs, *m);
    // The last two moves: straight up at (0, -1) to the retract height (a
    // machine Z, as RETRCT gives it), then over to (1, -1).
    ASSERT_GE(rb.path.size(), 2u);
    const PathMove& up = rb.path[rb.path.size() - 2];
    EXPECT_FALSE(up.arc()) << rb.in.get("part.VRX");
    const P3 at = plus({0, -1, 0}, shift);
    expectNear(up.from, {at[0], at[1], up.from[2]}, "retract start");
    expectNear(up.to, {at[0], at[1], c.z}, "retract end");
    expectNear(rb.path.back().to, plus({1, -1, c.z}, shift), "next point");
  };
  for (const Mill* m : kMills)
    for (const Case& c : cases)
      if (!c.tovrickOnly || m == &kTovrickMill) check(m, c);
}

// Installs the mill's configuration with its RETRCT sequence made one bare
// Z line (Z1(2): Z2 with no code of its own).
void bareRetract(const Mill& m, Readback& rb) {
  std::string cfg = readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + m.cfg);
  const std::size_t at = cfg.find("MACRO/RETRCT\n");
  if (at != std::string::npos) cfg.erase(at, cfg.find("END\n", at) + 4 - at);
  cfg.insert(cfg.find("MACRO/"), "MACRO/RETRCT\nZ1(2)\nEND\n");
  writeFile(rb.in.cfg(std::filesystem::path(m.cfg).filename().string()), cfg);
}

// The last move of the path goes straight up to Z2.
void expectStraightUpToZ2(const Readback& rb) {
  ASSERT_FALSE(rb.path.empty()) << rb.in.get("part.VRX");
  const PathMove& up = rb.path.back();
  EXPECT_FALSE(up.arc()) << rb.in.get("part.VRX");
  EXPECT_NEAR(up.to[0], up.from[0], 1e-9) << rb.in.get("part.VRX");
  EXPECT_NEAR(up.to[1], up.from[1], 1e-9) << rb.in.get("part.VRX");
  EXPECT_NEAR(up.to[2], 2.0, 1e-9) << rb.in.get("part.VRX");
}

// A retract sequence of the configuration whose line moves Z with no code
// of its own (Z1(2) alone), run by RETRCT after an arc on the 5-axis
// machines and by a tool change after an arc on the three-axis mill: the
// block moves straight up.
TEST(MoveWordsReadback, RetractSequenceAfterAnArcMovesStraight) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  auto check = [&](const Mill* m) {
    SCOPED_TRACE(m->program);
    Readback rb;
    bareRetract(*m, rb);
    const bool tovrick = m == &kTovrickMill;
    readBack(rs, *m, std::string("GOTO/1,0,0,0,0,1\nCIRCLE/0,0,0,0,0,1,1\nGOTO/0,-1,0\n") + (tovrick ? "LOADTL/2\n" : "RETRCT\n"), rb);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    expectStraightUpToZ2(rb);
  };
  for (const Mill* m : kMills) check(m);
}

// A straight block the part program gives no feed for, right after a move
// that tilts the tool (written in inverse time): RETRCT/z, and the
// configuration's retract sequence as one bare Z line. In inverse time a
// control refuses a linear block without its own number; the block goes
// back to feed per minute and moves straight up at the programmed feed.
TEST(MoveWordsReadback, StraightBlockAfterInverseTimeCarriesAFeed) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string tilt = "GOTO/1,0,0,0,0,1\nGOTO/1,0,-0.1,0,0.0998,0.995\n";
  auto check = [&](const Mill* m, bool sequence) {
    SCOPED_TRACE(m->program + std::string(sequence ? ": RETRCT sequence" : ": RETRCT/2"));
    Readback rb;
    if (sequence) bareRetract(*m, rb);
    readBack(rs, *m, tilt + (sequence ? "RETRCT\n" : "RETRCT/2\n"), rb, false, "", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    expectStraightUpToZ2(rb);
    ASSERT_FALSE(rb.path.empty());
    EXPECT_EQ(rb.path.back().call, "STRAIGHT_FEED") << rb.in.get("part.VRX");
    EXPECT_EQ(rb.path.back().feed, preambleFeed(*m)) << rb.in.get("part.VRX");
  };
  for (const Mill* m : {&kHalvetorG91Mill, &kDrunmereMill})
    for (bool sequence : {false, true}) check(m, sequence);
}

// An arc after an inverse-time move goes back to feed per minute first, also
// where MODE/INCR has written G91 since through the register that carries
// the feed mode: the control is still in G93 and would cut the arc in a
// tenth of a minute. On the machines whose configuration writes G93/G94 and
// G90/G91 (the table-table machine's G91 test configuration, the head-head
// one).
TEST(MoveWordsReadback, ArcAfterInverseTimeAndIncrements) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  // A feed move that tilts the tool (inverse time), a rapid back to the
  // upright tool, then the arc in incremental mode.
  const std::string body =
      "GOTO/1,0,0,0,0,1\nGOTO/1,0,-0.1,0,0.0998,0.995\nRAPID\nGOTO/1,0,-0.1,0,0,1\nMODE/INCR\n"
      "CIRCLE/0,0,-0.1,0,0,-1,1,0,0,0,0\nGOTO/0,1,-0.1\nMODE/ABSOL\n";
  auto check = [&](const Mill* m) {
    SCOPED_TRACE(m->program);
    Readback rb;
    readBack(rs, *m, body, rb, false, "", true);
    EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
    const std::vector<PathMove> arcs = arcsOf(rb.path);
    ASSERT_EQ(arcs.size(), 1u) << rb.in.get("part.VRX");
    EXPECT_EQ(arcs[0].feed, preambleFeed(*m)) << rb.in.get("part.VRX");
    const std::string nc = rb.in.get("part.VRX");
    // G94 between the inverse-time move and the arc.
    const std::size_t g93 = nc.rfind("G93"), g94 = nc.rfind("G94"), arc = nc.find("G03");
    ASSERT_NE(arc, std::string::npos) << nc;
    EXPECT_TRUE(g93 != std::string::npos && g94 != std::string::npos && g93 < g94 && g94 < arc) << nc;
  };
  for (const Mill* m : {&kHalvetorG91Mill, &kDrunmereMill}) check(m);
}

}  // namespace
}  // namespace zem::test
