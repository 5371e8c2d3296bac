// Tovrick's shipped example, plate.apt, through the real program with the
// shipped configuration: the whole NC program and the status file written
// by hand; and LinuxCNC's rs274 interpreter reading the NC program, every
// move ending where our listing says the machine is, every arc turning about
// the centre of the part program's circle in its plane, every hole drilled
// or tapped where the part program puts it and to its depth.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/install.h"
#include "tests/support/posting.h"
#include "tests/support/rs274.h"
#include "tests/support/summary.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

struct Plate : PostedExample {
  Plate() : PostedExample("Tovrick", "tovrick", "plate") {}
};

// A tool change block: the TPRINT text in its 64-character field.
std::string toolChange(const std::string& block, const std::string& text) { return block + " " + pad(text, 64); }

const std::string kDate = " POSTPROCESSING  DATE: 01/02/2026  TIME: 03:04:05";

// The NC program as the shipped configuration builds it: inch formats,
// blanks after the words, sequence numbers on comment lines too.
const std::vector<std::string> kNc = {
    // START: the quoted line, the title numbered 1, the safe start block;
    // the stamp of SET/DATIME; the FROM macro (absolute, inch).
    "(TOVRICK 3-AXIS VERTICAL MILL - ISO CONTROL)",
    "N1 (PLATE OP10)",
    "N2 G17 G40 G49 G80 G90 G94 ",
    "(" + kDate + ")     ",
    "N3 G90 G20 ",
    // T1: TLCHG1 without a retract; the restart at the first point with the
    // next tool of SELECT/TOOL,AUTO. The feed mode is 94 since the start
    // block: no G94 of its own.
    toolChange("N4 T1 M6", "(T1 FACE MILL D2.0)"),
    "N5 G54 T2 ",
    "N6 S3000 M3 ",
    "N7 G0 X-1.5 Y0.75 ",
    "N8 G43 Z0.1 H1 M8 ",
    "N9 G1 Z0. F20. ",
    "N10 X5.5 F40. ",
    "N11 Y2.25 ",
    "N12 X-1.5 ",
    "N13 G0 Z1. ",
    // T2: RETRCT, TLCHG, restart.
    "N14 G40 M5 M9 ",
    "N15 G0 G49 G53 Z0. ",
    toolChange("N16 T2 M6", "(T2 END MILL D0.5)"),
    "N17 G54 T3 ",
    "N18 S6000 M3 ",
    "N19 G0 X3.35 Y1.5 ",
    "N20 G43 Z0.1 H2 M8 ",
    "N21 G1 Z0. F10. ",
    // The helical entry: INDIRV +Y at +X of the centre, counter-clockwise;
    // two full turns down to -0.2, then the circle at the bottom.
    "N22 G3 Z-0.1 I-0.35 J0. ",
    "N23 G3 Z-0.2 I-0.35 J0. ",
    "N24 G3 I-0.35 J0. F30. ",
    "N25 G1 X3. ",
    "N26 G0 Z0.1 ",
    "N27 X1.25 Y0.25 ",
    "N28 G1 Z-0.1 F10. ",
    // The boss clockwise (axis +Z: G2) with the compensation started on the
    // first move; centres incremental from each arc's start.
    "N29 G41 Y0.75 F25. D2 ",
    "N30 X0.75 ",
    "N31 G2 X0.5 Y1. I0. J0.25 ",
    "N32 G1 Y2. ",
    "N33 G2 X0.75 Y2.25 I0.25 J0. ",
    "N34 G1 X1.75 ",
    "N35 G2 X2. Y2. I0. J-0.25 ",
    "N36 G1 Y1. ",
    "N37 G2 X1.75 Y0.75 I-0.25 J0. ",
    "N38 G1 X1.25 ",
    "N39 G40 Y0.25 ",
    // The roll-off in the ZX plane: axis -Y, counter-clockwise; centre words
    // I and K.
    "N40 G18 ",
    "N41 G3 X1.5 Z0.15 I0.25 K0. ",
    "N42 G0 Z1. ",
    // T3: the drilling cycle's first point writes the whole block; the cycle
    // point brings the XY plane back. Depth and R level absolute.
    "N43 G40 M5 M9 ",
    "N44 G0 G49 G53 Z0. ",
    toolChange("N45 T3 M6", "(T3 DRILL D0.25)"),
    "N46 G54 T4 ",
    "N47 S2500 M3 ",
    "N48 G0 X3.25 Y0.5 ",
    "N49 G43 Z0.5 H3 M8 ",
    "N50 G17 G81 G99 X3.25 Y0.5 Z-0.5 R0.1 F8. ",
    "N51 X3.75 ",
    "N52 G83 G99 X3.75 Y2.5 Z-0.75 R0.1 Q0.15 F6. ",
    "N53 X3.25 ",
    "N54 G80 ",
    "N55 G0 Z1. ",
    // T4: 20 threads per inch at 500 rpm: 25 a minute.
    "N56 G40 M5 M9 ",
    "N57 G0 G49 G53 Z0. ",
    toolChange("N58 T4 M6", "(T4 TAP 1/4-20)"),
    "N59 G54 T5 ",
    "N60 S500 M3 ",
    "N61 G0 X3.25 Y0.5 ",
    "N62 G43 Z0.5 H4 M8 ",
    "N63 G84 G99 X3.25 Y0.5 Z-0.4 R0.2 F25. ",
    "N64 X3.75 ",
    "N65 G80 ",
    "N66 G0 Z1. ",
    // T5, the last of the order, names the first as the next. The bore:
    // radius 0.375 - 0.1875; from 0.1, where the statement was read, to
    // -0.35: 0.45 / 0.1 gives 4 + 1 turns of 0.09; the circle at the
    // bottom; back at half the largest feed (200), out at the largest. The
    // positioning block moves nothing and is not written.
    "N67 G40 M5 M9 ",
    "N68 G0 G49 G53 Z0. ",
    toolChange("N69 T5 M6", "(T5 END MILL D0.375 BORE)"),
    "N70 G54 T1 ",
    "N71 S5000 M3 ",
    "N72 G0 X1.25 Y1.5 ",
    "N73 G43 Z0.1 H5 M8 ",
    "N74 G1 X1.4375 F15.  (FEED MILL TO RADIAL DEPTH)",
    "N75 G3 Z0.01 I-0.1875 J0. ",
    "N76 G3 Z-0.08 I-0.1875 J0. ",
    "N77 G3 Z-0.17 I-0.1875 J0. ",
    "N78 G3 Z-0.26 I-0.1875 J0. ",
    "N79 G3 Z-0.35 I-0.1875 J0. ",
    "N80 G3 I-0.1875 J0. ",
    "N81 G1 X1.25 F100. ",
    "N82 Z0.1 F200.(RETRACT MILL FROM HOLE)",
    "N83 G0 Z1. ",
    // SPINDL/OFF, COOLNT/OFF, END through PRGEND with the first tool.
    "N84 M5 ",
    "N85 M9 ",
    "N86 G40 M5 M9 ",
    "N87 G0 G49 G53 Z0. ",
    "N88 T1 M6 ",
    "N89 M2 ",
    // Each block's move from where the statement started, at 200 for rapids
    // and at the programmed feed otherwise; 0.1 for each change. The
    // restarts go down from the load point's Z (4), where the tool change
    // leaves Z. The size: the numbered blocks with their last blank, without
    // the texts they carry.
    "(TOTAL MACHINING TIME =       1.65)     ",
    "(PROGRAM SIZE IN BYTES =     1453)     ",
};

TEST(TovrickExample, NcProgram) {
  Plate p;
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), kNc);
}

TEST(TovrickExample, StatusFile) {
  Plate p;
  const std::vector<std::string> travel = {
      // Each row starts at the tool's restart point; the retract
      // before a change, written after the next CUTTER, counts
      // for the next tool, whose restart starts its row again.
      // Z of the cycle blocks is their depth word, not a position.
      "      1.0000    -1.5000     5.5000     0.7500     2.2500     0.0000     1.0000",
      "      2.0000     0.5000     3.3500     0.2500     2.2500    -0.2000     1.0000",
      "      3.0000     3.2500     3.7500     0.5000     2.5000     0.5000     1.0000",
      "      4.0000     3.2500     3.7500     0.5000     0.5000     0.5000     1.0000",
      "      5.0000     1.2500     1.4375     1.5000     1.5000    -0.3500     1.0000",
  };
  const std::vector<std::string> tools = {
      "      1.0000     2.0000     0.0000     0.0000     0.0000     4.2500     1.0000",
      "      2.0000     0.5000     0.0000     0.0000     0.0000     3.5000     2.0000",
      "      3.0000     0.2500     0.0000     0.0000     0.0000     5.0000     3.0000",
      "      4.0000     0.2500     0.0000     0.0000     0.0000     4.5000     4.0000",
      "      5.0000     0.3750     0.0000     0.0000     0.0000     3.7500     5.0000",
  };
  EXPECT_LINES(p.status(), concat(concat({
                              "*** OPENED AND READING CONFIGURATION FILE: Tovrick.CFG ",
                              "",
                              pad(kDate, 55),
                          },
                          summaries(travel,
                                    "       TOTAL    -1.5000     5.5000     0.2500     2.5000    -0.3500     1.0000",
                                    tools)),
                   {
                      "",
                      " TOTAL MACHINING TIME  =       1.65",
                      " PROGRAM SIZE IN BYTES =     1453",
                   }));
}

// ---------------------------------------------------------------- rs274

// The machine position after each block of the listing: the X, Y and Z
// written so far. While a canned cycle is in force (from its G73-G89 word
// to G80) a block is a hole and its Z word the hole's bottom. A block in G2
// or G3 is an arc about its start plus I, J, K in the plane of the last
// G17, G18 or G19.
struct Position {
  std::map<char, double> axis;
  bool moved = false;  // the block writes an axis
  bool hole = false;
  double bottom = 0;
  bool arc = false;
  std::map<char, double> centre;  // the arc's centre, the two axes of its plane
};

bool cycleCode(int g) { return g == 73 || g == 74 || g == 76 || (g >= 81 && g <= 89); }

std::map<int, Position> listedPositions(const std::vector<std::string>& lst) {
  std::map<int, Position> at;
  Position cur;
  int motion = -1, plane = 17;
  double bottom = 0;
  const std::regex block("N([0-9]+) (.*)");
  for (const std::string& l : lst) {
    std::smatch m;
    if (!std::regex_match(l, m, block) || m[2].str().rfind("(", 0) == 0) continue;
    const Position start = cur;
    std::istringstream words(m[2].str());
    std::string w;
    bool moved = false;
    std::map<char, double> ijk;
    while (words >> w) {
      const char c = w[0];
      const double v = std::stod(w.substr(1));
      if (c == 'G') {
        const int g = static_cast<int>(v);
        if (g <= 3 || cycleCode(g)) motion = g;
        if (g == 80) motion = -1;
        if (g >= 17 && g <= 19) plane = g;
      } else if (c == 'Z' && cycleCode(motion)) {
        bottom = v;
        moved = true;
      } else if (c == 'X' || c == 'Y' || c == 'Z') {
        cur.axis[c] = v;
        moved = true;
      } else if (c == 'I' || c == 'J' || c == 'K') {
        ijk[c] = v;
      }
    }
    Position p = cur;
    p.moved = moved;
    p.hole = moved && cycleCode(motion);
    p.bottom = bottom;
    p.arc = (motion == 2 || motion == 3) && !ijk.empty();
    if (p.arc) {
      const char axes[3][2] = {{'X', 'Y'}, {'Z', 'X'}, {'Y', 'Z'}};
      for (char a : axes[plane - 17]) p.centre[a] = start.axis.at(a) + ijk['I' + (a - 'X')];
    }
    at[std::stoi(m[1])] = p;
  }
  return at;
}

TEST(TovrickExample, Rs274ReadsTheNcProgram) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());

  Plate p;
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::vector<Canon> canon = runRs274(rs, p.in, "plate.VRX");
  const std::map<int, Position> ours = listedPositions(p.listing());
  ASSERT_FALSE(ours.empty());

  // The part program's circles, in the order the arcs come: the pocket's
  // helix and bottom circle about (3, 1.5), counter-clockwise; the boss's
  // corners clockwise; the roll-off about X1.5 Z-0.1 in the ZX plane; the
  // bore's helix and bottom circle about (1.25, 1.5). Each with the Z (for
  // the roll-off the Y) it ends at.
  struct Circle {
    char plane;  // 'Z' for XY (the axis), 'Y' for ZX
    double c1, c2;  // centre: X and Y, or Z and X
    int turn;  // 1 counter-clockwise, -1 clockwise
    double axisEnd;
  };
  const Circle kCircles[] = {
      {'Z', 3, 1.5, 1, -0.1},      {'Z', 3, 1.5, 1, -0.2},      {'Z', 3, 1.5, 1, -0.2},
      {'Z', 0.75, 1.0, -1, -0.1},  {'Z', 0.75, 2.0, -1, -0.1},  {'Z', 1.75, 2.0, -1, -0.1},
      {'Z', 1.75, 1.0, -1, -0.1},  {'Y', -0.1, 1.5, 1, 0.25},   {'Z', 1.25, 1.5, 1, 0.01},
      {'Z', 1.25, 1.5, 1, -0.08},  {'Z', 1.25, 1.5, 1, -0.17},  {'Z', 1.25, 1.5, 1, -0.26},
      {'Z', 1.25, 1.5, 1, -0.35},  {'Z', 1.25, 1.5, 1, -0.35},
  };

  auto ourBlock = [&](int n) {
    auto it = ours.find(n);
    EXPECT_NE(it, ours.end()) << "block N" << n << " is not in the listing";
    return it;
  };
  auto near = [](std::map<char, double> have, char a, double v, int n) {
    auto it = have.find(a);
    if (it == have.end()) return;  // not written yet: the interpreter's start value
    EXPECT_NEAR(v, it->second, 0.00051) << a << " of N" << n;
  };

  char plane = 'Z';
  std::size_t arcs = 0;
  std::set<int> reported, straight;
  std::map<int, double> deepest;  // lowest Z the interpreter reaches in each hole
  for (const Canon& c : canon) {
    if (c.call.rfind("SELECT_PLANE", 0) == 0) {
      plane = c.call == "SELECT_PLANE XY" ? 'Z' : c.call == "SELECT_PLANE XZ" ? 'Y' : 'X';
      continue;
    }
    reported.insert(c.n);
    auto it = ourBlock(c.n);
    if (it == ours.end()) continue;
    const Position& at = it->second;
    const std::vector<double>& v = c.v;
    if (c.call != "ARC_FEED") {
      ASSERT_GE(v.size(), 3u);
      near(at.axis, 'X', v[0], c.n);
      near(at.axis, 'Y', v[1], c.n);
      if (at.hole) {
        deepest[c.n] = deepest.count(c.n) ? std::min(deepest[c.n], v[2]) : v[2];
      } else {
        near(at.axis, 'Z', v[2], c.n);
        straight.insert(c.n);
      }
      continue;
    }
    // ARC_FEED: the two ends in the plane, the two centre values, the turn,
    // the end on the axis; in the ZX plane the first of each pair is Z.
    ASSERT_GE(v.size(), 6u);
    ASSERT_LT(arcs, std::size(kCircles)) << "N" << c.n;
    const Circle& k = kCircles[arcs++];
    EXPECT_EQ(plane, k.plane) << "N" << c.n;
    EXPECT_TRUE(at.arc) << "N" << c.n;
    const char a1 = plane == 'Z' ? 'X' : 'Z', a2 = plane == 'Z' ? 'Y' : 'X';
    near(at.axis, a1, v[0], c.n);
    near(at.axis, a2, v[1], c.n);
    near(at.axis, plane, v[5], c.n);
    near(at.centre, a1, v[2], c.n);
    near(at.centre, a2, v[3], c.n);
    EXPECT_NEAR(v[2], k.c1, 0.00051) << "N" << c.n;
    EXPECT_NEAR(v[3], k.c2, 0.00051) << "N" << c.n;
    EXPECT_EQ(static_cast<int>(v[4]), k.turn) << "N" << c.n;
    EXPECT_NEAR(v[5], k.axisEnd, 0.00051) << "N" << c.n;
  }
  EXPECT_EQ(arcs, std::size(kCircles));
  EXPECT_EQ(straight.size(), 39u);  // the straight moves of the NC program outside the cycles

  // The holes: drilled at (3.25, 0.5) and (3.75, 0.5) to 0.5, peck drilled
  // at (3.75, 2.5) and (3.25, 2.5) to 0.75, tapped in the first two to 0.4.
  struct Hole {
    double x, y, bottom;
  };
  std::vector<Hole> holes;
  for (const auto& [n, at] : ours) {
    if (!at.hole) continue;
    ASSERT_TRUE(deepest.count(n)) << "hole N" << n << " is not drilled by rs274";
    EXPECT_NEAR(deepest[n], at.bottom, 0.00051) << "N" << n;
    holes.push_back({at.axis.at('X'), at.axis.at('Y'), deepest[n]});
  }
  const Hole kHoles[] = {{3.25, 0.5, -0.5}, {3.75, 0.5, -0.5}, {3.75, 2.5, -0.75},
                         {3.25, 2.5, -0.75}, {3.25, 0.5, -0.4}, {3.75, 0.5, -0.4}};
  ASSERT_EQ(holes.size(), std::size(kHoles));
  for (std::size_t i = 0; i < holes.size(); ++i) {
    EXPECT_NEAR(holes[i].x, kHoles[i].x, 0.00051) << i;
    EXPECT_NEAR(holes[i].y, kHoles[i].y, 0.00051) << i;
    EXPECT_NEAR(holes[i].bottom, kHoles[i].bottom, 0.00051) << i;
  }

  // Every block that moves an axis is a move of the interpreter too.
  for (const auto& [n, at] : ours)
    if (at.moved) {
      EXPECT_TRUE(reported.count(n)) << "N" << n << " moves no axis in rs274";
    }
}

}  // namespace
}  // namespace zem::test
