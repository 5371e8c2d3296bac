// Salquin's motion where the control, not a word of ours, last placed the
// tool, read back as an ISO lathe control reads the NC program
// (tests/support/lathe_nc.h: X a diameter, after a drilling cycle the tool
// at the R level) and by LinuxCNC's rs274 in diameter mode: after a
// drilling cycle the next move goes where the part program sends it,
// cancelled or not; the home point of RETRCT, the tool changes and the
// program end lies where the FROM puts it in the spindle's own frame. The
// shipped configuration (X first, then Z to the home point; cycle depth and
// R level absolute).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/lathe_nc.h"
#include "tests/support/lathe_rs274.h"
#include "tests/support/posting.h"
#include "tests/support/rs274.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

constexpr double kTol = 0.00051;

// Where a move of the NC program ends: radius and Z (the bottom of a hole).
struct End {
  double r, z;
  bool hole = false;
};

// The moves of the NC program `stem`.VRX as our reading takes them, in
// order, against `want`; then the same program through rs274, each block of
// it where our reading has it.
void expectMoves(const Install& in, const std::string& stem, const std::vector<End>& want, const std::string& what) {
  const std::vector<std::string> nc = lines(in.get(stem + ".VRX"));
  const std::vector<LatheMove> have = latheMoves(nc);
  std::string seen;
  for (const LatheMove& m : have) seen += " (" + std::to_string(m.r) + ", " + std::to_string(m.z) + ")";
  ASSERT_EQ(have.size(), want.size()) << what << ":" << seen;
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(have[k].r, want[k].r, kTol) << what << ", move " << k << ":" << seen;
    EXPECT_NEAR(have[k].z, want[k].z, kTol) << what << ", move " << k << ":" << seen;
    EXPECT_EQ(have[k].hole, want[k].hole) << what << ", move " << k;
  }

  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty() || rs.dir.empty()) return;
  const LatheRead read = expectRs274Reads(rs, in, nc, stem + ".ngc", kTol);
  EXPECT_EQ(read.moves + read.arcs + read.holes, static_cast<int>(want.size())) << what;
}

// A hole drilled on the centre line at Z0 from the drill's position at Z0.5
// (depth 0.5, R level 0.1; the tool change position X10. Z5.): whatever
// follows the cycle block starts where the control left the tool, at the
// R level, and goes where the part program sends it: back to Z0.5 and on,
// down to the hole's top, to the change position of a tool change. With a
// CYCLE/OFF between or without.
TEST(SalquinReadback, TheMoveAfterADrillingCycleGoesWhereItIsSent) {
  const std::string drillAt05 = "GOTO/0,0,0.5\n";
  struct Case {
    std::string what, before, cycle, after;
    std::vector<End> want;
  } cases[] = {
      {"drill, back out to Z0.5, on to Z2", drillAt05, "CYCLE/DRILL,DEPTH,0.5,CLEAR,0.1,IPM,4\nGOTO/0,0,0\n",
       "GOTO/0,0,0.5\nGOTO/0,0,2\n",
       {{0, 0.5}, {0, -0.5, true}, {0, 0.5}, {0, 2}, {5, 2}, {5, 5}}},
      {"the same with CYCLE/OFF", drillAt05, "CYCLE/DRILL,DEPTH,0.5,CLEAR,0.1,IPM,4\nGOTO/0,0,0\nCYCLE/OFF\n",
       "GOTO/0,0,0.5\nGOTO/0,0,2\n",
       {{0, 0.5}, {0, -0.5, true}, {0, 0.5}, {0, 2}, {5, 2}, {5, 5}}},
      {"deep hole, down to its top, up to Z0.5", drillAt05,
       "CYCLE/DEEP,STEP,0.2,DEPTH,0.5,CLEAR,0.1,IPM,4\nGOTO/0,0,0\n", "GOTO/0,0,0\nGOTO/0,0,0.5\n",
       {{0, 0.5}, {0, -0.5, true}, {0, 0}, {0, 0.5}, {5, 0.5}, {5, 5}}},
      // The drill comes from the change position's Z: the retract of the
      // next tool change goes up to it from the R level before the turret
      // indexes.
      {"drill from Z5, then a tool change", "GOTO/0,0,5\n", "CYCLE/DRILL,DEPTH,0.5,CLEAR,0.1,IPM,4\nGOTO/0,0,0\n",
       "TURRET/FACE,1,ADJUST,1\nSPINDL/RPM,1000,CLW\nGOTO/1,0,1\n",
       {{0, 5}, {0, -0.5, true}, {5, 0.1}, {5, 5}, {1, 1}, {5, 1}, {5, 5}}},
  };
  for (const Case& c : cases) {
    Posting p("Salquin", "PARTNO HOLE\nMACHIN/Salquin\nFROM/5,0,5\nTURRET/FACE,7,ADJUST,7\nSPINDL/RPM,1500,CLW\n" +
                             c.before + c.cycle + c.after + "FINI\n");
    ASSERT_EQ(p.res.exitCode, 0) << c.what << p.res.console;
    expectMoves(p.in, p.stem, c.want, c.what);
  }
}

// FROM/3,5,1 with the spindle along X is the home point radius 5 (X10.),
// Z 3: the tool goes there before each tool change and at the end of the
// program. The FROM is a point of the spindle axis in force where it
// stands: a SET/SPINDL ahead of it, the configuration's axis, or, with the
// SET after it, the axis before the SET (radius 3, Z 1).
TEST(SalquinReadback, TheHomePointIsInTheSpindlesFrame) {
  const std::string alongX = "GOTO/0.1,0.6,0\n", alongZ = "GOTO/0.6,0,0.1\n";
  struct Case {
    std::string what, machine, before, after, point;
    double homeR, homeZ;
  } cases[] = {
      {"SET/SPINDL,AXIS,X ahead of the FROM", "Salquin", "SET/SPINDL,AXIS,X\n", "", alongX, 5, 3},
      {"SET/SPINDL,AXIS,X after the FROM", "Salquin", "", "SET/SPINDL,AXIS,X\n", alongX, 3, 1},
      {"the spindle along Z", "Salquin", "", "", alongZ, 3, 1},
      {"the configuration's X", "SPINX", "", "", alongX, 5, 3},
      {"the configuration's X, SET/SPINDL,AXIS,Z ahead of the FROM", "SPINX", "SET/SPINDL,AXIS,Z\n", "", alongZ, 3, 1},
  };
  const std::string shipped = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/salquin/Salqui.CFG");
  for (const Case& c : cases) {
    const std::string apt = "PARTNO HOME\nMACHIN/" + c.machine + "\n" + c.before + "FROM/3,5,1\n" + c.after +
                            "TURRET/FACE,1,ADJUST,1\nSPINDL/RPM,1000,CLW\n" + c.point +
                            "TURRET/FACE,2,ADJUST,2\nSPINDL/RPM,1000,CLW\n" + c.point + "FINI\n";
    Install in;
    writeFile(in.cfg("SPINX.CFG"), replacedOnce(shipped, "SET/SPINDL,AXIS,Z", "SET/SPINDL,AXIS,X"));
    in.put("part.apt", apt);
    const Result res = in.post("Salquin", {"part.apt"});
    ASSERT_EQ(res.exitCode, 0) << c.what << res.console;
    // The point (radius 0.6, Z 0.1) after each tool change, the change
    // position X first, then Z, before the second and at the end.
    const double r = c.homeR, z = c.homeZ;
    expectMoves(in, "part", {{0.6, 0.1}, {r, 0.1}, {r, z}, {0.6, 0.1}, {r, 0.1}, {r, z}}, c.what);
  }
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// A RETRCT/z right after an arc moves straight along Z: the block states its
// motion code (G1: the linear move of the feed the arc ran at), or the
// control would read a Z word alone as part of the arc. Then the tool goes
// where the next GOTO sends it, and home at the end.
TEST(SalquinReadback, ARetractAfterAnArcMovesStraight) {
  Posting p("Salquin",
            "PARTNO ARC\nMACHIN/Salquin\nFROM/5,0,5\nTURRET/FACE,7,ADJUST,7\nSPINDL/RPM,1500,CLW\nFEDRAT/0.01,IPR\n"
            "GOTO/0.5,0,0\nINDIRV/1,0,0\nTLON,GOFWD/(CIRCLE/0.5,0,-0.25,0.25),ON,(LINE/0.5,0,-0.25,0.75,0,-0.25)\n"
            "RETRCT/2\nGOTO/0.75,0,-1\nFINI\n");
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::vector<LatheMove> moves = latheMoves(lines(p.in.get(p.stem + ".VRX")));
  ASSERT_GE(moves.size(), 3u);
  EXPECT_TRUE(moves[1].arc);
  EXPECT_FALSE(moves[2].arc);
  EXPECT_EQ(moves[2].motion, 1);
  expectMoves(p.in, p.stem, {{0.5, 0}, {0.75, -0.25}, {0.75, 2}, {0.75, -1}, {5, -1}, {5, 5}}, "retract after an arc");
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// A retract at the feed right after a thread moves at the programmed feed:
// the threading block's F word left the lead on the control, so the retract
// block states the feed again (per revolution or per minute, as
// programmed), as the next feed move does. Read by our reading and by
// rs274 (the lead the feed in force after the thread).
TEST(SalquinReadback, ARetractAfterAThreadMovesAtTheProgrammedFeed) {
  struct Case {
    const char* what;
    const char* feed;     // the FEDRAT statement
    const char* retract;  // the retract statements
    double want;          // the F word in force for the retract (the lead is 0.083333)
  };
  const Case cases[] = {
      {"to a height, per revolution", "FEDRAT/0.006,IPR", "RETRCT/0.9", 0.006},
      {"to the clearance plane, per revolution", "FEDRAT/0.006,IPR", "CLEARP/0.9\nRETRCT", 0.006},
      {"to a height, per minute", "FEDRAT/4,IPM", "RETRCT/0.9", 4},
  };
  const Rs274 rs = prepareRs274();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Posting p("Salquin", std::string("PARTNO THREAD\nMACHIN/Salquin\nFROM/5,0,5\nTURRET/FACE,3,ADJUST,3\n"
                                     "SPINDL/RPM,600,CLW\n") +
                             c.feed + "\nRAPID\nGOTO/0.8,0,0.25\nGOTO/0.735,0,0.25\nTHREAD/TURN,12\n"
                             "GOTO/0.735,0,-0.85\n" + c.retract + "\nGOTO/0.8,0,1\nFINI\n");
    ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
    const std::vector<std::string> nc = lines(p.in.get(p.stem + ".VRX"));
    std::vector<int> order;
    const std::map<int, LatheMove> moves = latheMoves(nc, order);
    // The thread, then the retract straight along Z to 0.9.
    std::size_t k = 0;
    while (k < order.size() && moves.at(order[k]).motion != 32) ++k;
    ASSERT_LT(k + 1, order.size()) << p.in.get(p.stem + ".VRX");
    const LatheMove& back = moves.at(order[k + 1]);
    EXPECT_EQ(back.motion, 1);
    EXPECT_NEAR(back.z, 0.9, kTol);
    EXPECT_NEAR(back.r, 0.735, kTol);
    EXPECT_NEAR(back.f, c.want, 1e-6) << p.in.get(p.stem + ".VRX");
    expectMoves(p.in, p.stem, {{0.8, 0.25}, {0.735, 0.25}, {0.735, -0.85}, {0.735, 0.9}, {0.8, 1}, {5, 1}, {5, 5}},
                c.what);

    if (!rs.skip.empty() || rs.dir.empty()) continue;
    p.in.put("feed.ngc", forRs274(nc));
    double rate = -1;
    bool seen = false;
    for (const Canon& cn : runRs274(rs, p.in, "feed.ngc", {.feeds = true})) {
      if (cn.call == "SET_FEED_RATE") rate = cn.v.at(0);
      if (cn.n != order[k + 1] || cn.call != "STRAIGHT_FEED") continue;
      seen = true;
      EXPECT_NEAR(rate, c.want, 1e-4) << "rs274";
    }
    EXPECT_TRUE(seen) << "rs274 reads no feed move for N" << order[k + 1];
  }
}

}  // namespace
}  // namespace zem::test
