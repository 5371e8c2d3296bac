// The shipped example part program through the real program: the whole NC
// program, the status file and the listing lines that matter, written by
// hand; and LinuxCNC's rs274 interpreter reading the NC program, every move
// it reports ending where our listing says the machine is, every arc turning
// about the centre of the part program's circle, every hole of the canned
// cycle drilled where the part program puts it and to its depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The example and its configuration posted in a fresh install folder (the
// run's clock fixed at 2026-01-02 03:04:05).
struct Example : PostedExample {
  Example() : PostedExample("Halvetor", "halvetor", "bracket") {}
};

// A tool change block with the tool text of its TPRINT, a 64-character comment.
std::string toolChange(const std::string& block, const std::string& text) { return block + " " + pad(text, 64); }

const std::string kDate = " POSTPROCESSING  DATE: 01/02/2026  TIME: 03:04:05";

// The NC program, block by block as the postprocessor builds it from the part
// program and the shipped configuration (metric formats, blanks between words,
// sequence numbers from the title line on).
const std::vector<std::string> kNc = {
    // START: the quoted line, the title line numbered 1, the safe start block;
    // then the stamp of SET/DATIME and the FROM macro.
    "(HALVETOR 5-AXIS TABLE-TABLE MILL - ISO CONTROL)",
    "N1 (BRACKET 5-AXIS OP10)",
    "N2 G17 G40 G49 G80 G90 G94",
    "(" + kDate + ")     ",
    "N3 G90 G21",
    // T1: the first tool change walks TLCHG1 without a retract; the first
    // move is the restart block at rapid, B and C written, the spindle and
    // coolant held since the change.
    toolChange("N4 T1 M6", "(T1 FACE MILL D50)     "),
    "N5 G54 T2",
    "N6 S2000 M3",
    "N7 G0 X-80. Y-15. B0. C0.",
    "N8 G43 Z5. H1 M8",
    "N9 G94",
    "N10 G1 Z0. F300.",
    "N11 X80. F600.",
    "N12 Y15.",
    "N13 X-80.",
    // RAPID: the tool leaves at rapid.
    "N14 G0 Z50.",
    // T2: retract, TLCHG, restart at B45 C-90.
    "N15 G40 M5 M9",
    "N16 G0 G49 G53 Z0.",
    toolChange("N17 T2 M6", "(T2 BALL MILL D10 CHAMFER)     "),
    "N18 G54 T3",
    "N19 S6000 M3",
    "N20 G0 X21.213 Y-55. B45. C-90.",
    "N21 G43 Z28.284 H2 M7",
    "N22 G1 Z21.213 F900.",
    "N23 Y45.",
    // The C table turns: inverse-time feed, 900 / 7.071 and 900 / 5.
    "N24 G93",
    "N25 X37.5 Y17.678 Z37.5 C-45. F127.3",
    "N26 X35.355 Y-20. Z35.355 C0. F180.",
    "N27 G94",
    "N28 Y35. F900.",
    // RAPID: the tool leaves at rapid.
    "N29 G0 Z49.497",
    // T3: retract, TLCHG, restart at B30 C-90; the next tool is T4.
    "N30 G40 M5 M9",
    "N31 G0 G49 G53 Z0.",
    toolChange("N32 T3 M6", "(T3 DRILL D8.5)     "),
    "N33 G54 T4",
    "N34 S3000 M3",
    "N35 G0 X15. Y-20. B30. C-90.",
    "N36 G43 Z40. H3 M8",
    // Approach, drill, dwell; out of the hole and over to the next at rapid.
    "N37 G1 Z15. F1500.",
    "N38 Z-5. F250.",
    "N39 G4 P1.5",
    "N40 G0 Z40.",
    "N41 Y20.",
    // The dwell code left the feed-mode register: 94 again before the
    // approach.
    "N42 G94",
    "N43 G1 Z15. F1500.",
    "N44 Z-5. F250.",
    "N45 G4 P1.5",
    "N46 G0 Z40.",
    // T4: the tables back to zero at the restart. The plane is XY since the
    // start block; the pocket arcs turn counter-clockwise (axis against the
    // tool) with incremental centres: a full circle at R6, then R12 in two
    // halves. X and Y stand in every arc block, the motion code once. The
    // dwell left its code in the feed-mode register: 94 again before the
    // first feed move.
    "N47 G40 M5 M9",
    "N48 G0 G49 G53 Z0.",
    toolChange("N49 T4 M6", "(T4 END MILL D12 POCKET)     "),
    "N50 G54 T5",
    "N51 S5000 M3",
    "N52 G0 X0. Y0. B0. C0.",
    "N53 G43 Z5. H4 M8",
    "N54 G94",
    "N55 G1 Z-3. F200.",
    "N56 X6. F600.",
    "N57 G3 X6. Y0. I-6. J0.",
    "N58 G1 X12.",
    "N59 G3 X-12. Y0. I-12. J0.",
    "N60 X12. Y0. I12. J0.",
    "N61 G1 X0.",
    "N62 G0 Z5.",
    // T5, the last of the order, names the first tool as the next. The peck
    // cycle's first point: cycle and return codes, the hole, the bottom and
    // the R plane as absolute Z values (the configuration's
    // SET/CYCLE,DEPTH,ABS), the step and the feed of macro line 2; the
    // further holes their X alone; after the cancel the rapid out states G0.
    "N63 G40 M5 M9",
    "N64 G0 G49 G53 Z0.",
    toolChange("N65 T5 M6", "(T5 DRILL D6.8)     "),
    "N66 G54 T1",
    "N67 S4000 M3",
    "N68 G0 X-36. Y22. B0. C0.",
    "N69 G43 Z10. H5 M8",
    "N70 G83 G99 X-36. Y22. Z-15. R2. Q4. F300.",
    "N71 X-12.",
    "N72 X12.",
    "N73 X36.",
    "N74 G80",
    "N75 G0 Z10.",
    // SPINDL/OFF, COOLNT/OFF, END through PRGEND4 with the first tool and
    // the program-end code, then the footer of FINI.
    "N76 M5",
    "N77 M9",
    "N78 G40 M5 M9",
    "N79 G0 G49 G53 Z0.",
    "N80 G0 B0. C0.",
    "N81 T1 M6",
    "N82 M2",
    // The time: T1 0.1 + 81.39 and 245 at 200 (restart) + 5/300 + 350/600
    // + 50 at 200 (out at rapid); T2 50 at 200 (retract) + 0.1 + 123.06 and
    // 221.72 at 200 + 7.071 + 100 + 35.74 + 37.80 + 55 at 900 + 14.142 at
    // 200; T3 49.497 at 200 + 0.1 + 58.65 and 210 at 200, each hole
    // 25/1500 + 20/250 + 1.5 s + 45 at 200, the move over 40 at 200; T4 40
    // at 200 + 0.1 + 25 and 245 at 200 + 8/200 + (6 + 6 + 24 + 24 + 12)/600
    // + 8 at 200; T5 5 at 200 + 0.1 + 42.19 and 240 at 200, the holes 3 x
    // 24 at the feed in force (600), 8 at 200 from the R plane the holes
    // return to; the end's retract 10 at 200: 11.17 in all. A rapid block holds G0 where a
    // feed block held its F word, and the G94 before the pocket is new.
    "(TOTAL MACHINING TIME =  11.2    )     ",
    "(PROGRAM SIZE IN BYTES =     1237)     ",
};

TEST(Example, NcProgram) {
  Example ex;
  EXPECT_EQ(ex.res.exitCode, 0) << ex.res.console;
  EXPECT_LINES(ex.nc(), kNc);
}

TEST(Example, StatusFile) {
  Example ex;
  const std::vector<std::string> travel = {
      // Each row starts at 0; the retract before a change counts
      // for the row of the CUTTER in front of it.
      "      1.0000   -80.0000    80.0000   -15.0000    15.0000     0.0000    50.0000",
      "      2.0000     0.0000    37.5000   -55.0000    45.0000     0.0000    49.4970",
      "      3.0000     0.0000    15.0000   -20.0000    20.0000    -5.0000    40.0000",
      "      4.0000   -12.0000    12.0000     0.0000     0.0000    -3.0000     5.0000",
      // The cycle's bottom is the depth register, not Z: the Z
      // of the drill row is that of its moves.
      "      5.0000   -36.0000    36.0000     0.0000    22.0000     0.0000    10.0000",
  };
  const std::vector<std::string> tools = {
      "      1.0000    50.0000     0.0000     0.0000    40.0000   120.0000     1.0000",
      "      2.0000    10.0000     5.0000     0.0000    30.0000    95.0000     2.0000",
      "      3.0000     8.5000     0.0000   118.0000    60.0000   140.0000     3.0000",
      "      4.0000    12.0000     0.0000     0.0000    35.0000   110.0000     4.0000",
      "      5.0000     6.8000     0.0000   118.0000    50.0000   130.0000     5.0000",
  };
  EXPECT_LINES(ex.status(), concat(concat({
                              "*** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    ",
                              "",
                              pad(kDate, 55),
                          },
                          summaries(travel,
                                    "       TOTAL   -80.0000    80.0000   -55.0000    45.0000    -5.0000    50.0000",
                                    tools)),
                   {
                      "",
                      " TOTAL MACHINING TIME  =  11.2    ",
                      " PROGRAM SIZE IN BYTES =     1237",
                   }));
}

TEST(Example, ListingLines) {
  Example ex;
  const std::vector<std::string> lst = ex.listing();
  // Every block of the NC program stands in the listing as it was built, with
  // the blank after its last word and without its comment, in the same order.
  std::vector<std::string> blocks;
  for (const std::string& l : kNc) {
    if (l.rfind("N", 0) != 0 || l.rfind("N1 (", 0) == 0) continue;
    std::size_t c = l.find(" (");
    blocks.push_back((c == std::string::npos ? l : l.substr(0, c)) + " ");
  }
  std::vector<std::string> listed;
  for (const std::string& l : lst)
    if (std::regex_match(l, std::regex("N[0-9]+ .*"))) listed.push_back(l);
  EXPECT_EQ(listed, blocks);
  // The speed of each SPINDL statement, the stamp, the end of the run.
  std::vector<std::string> picked;
  for (const std::string& l : lst)
    if (l.find("SPINDLE RPM") != std::string::npos || l.find("POSTPROCESSING  DATE") != std::string::npos)
      picked.push_back(l);
  EXPECT_EQ(picked, (std::vector<std::string>{
                        pad(kDate, 55),
                        "  **** SPINDLE RPM =      2000.",
                        "  **** SPINDLE RPM =      6000.",
                        "  **** SPINDLE RPM =      3000.",
                        "  **** SPINDLE RPM =      5000.",
                        "  **** SPINDLE RPM =      4000.",
                    }));
  ASSERT_GE(lst.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lst.end() - 3, lst.end()),
            (std::vector<std::string>{"", " TOTAL MACHINING TIME  =  11.2    ", " PROGRAM SIZE IN BYTES =     1237"}));
}

// ---------------------------------------------------------------- rs274

// The machine position after each block of the listing: the X, Y, Z, B and C
// words written so far (an axis not yet written is unknown). While a canned
// cycle is in force (from its G73-G89 word to G80) a block is a hole: its Z
// word is the hole's bottom, not a position. A block in G2 or G3 is an arc
// about its start plus I and J.
struct Position {
  std::map<char, double> axis;
  bool hole = false;       // a point of a canned cycle
  double bottom = 0;       // the hole's bottom
  bool arc = false;        // a circular move
  double centre[2] = {};   // its centre, X and Y
};

std::map<int, Position> listedPositions(const std::vector<std::string>& lst, std::set<int>& moving) {
  std::map<int, Position> at;
  Position cur;
  int motion = -1;  // modal motion code: 0, 1, 2, 3, or a cycle code
  double bottom = 0;
  const std::regex block("/?N([0-9]+) (.*)");
  for (const std::string& l : lst) {
    std::smatch m;
    if (!std::regex_match(l, m, block)) continue;
    const int n = std::stoi(m[1]);
    const Position start = cur;
    std::istringstream words(m[2].str());
    std::string w;
    bool moved = false;
    double ij[2] = {};
    while (words >> w) {
      const char c = w[0];
      const double v = std::stod(w.substr(1));
      const bool cycle = motion == 73 || motion == 74 || motion == 76 || (motion >= 81 && motion <= 89);
      if (c == 'G') {
        const int g = static_cast<int>(v);
        if (g <= 3 || g == 73 || g == 74 || g == 76 || (g >= 81 && g <= 89)) motion = g;
        if (g == 80) motion = -1;
      } else if (c == 'Z' && cycle) {
        bottom = v;
        moved = true;
      } else if (c == 'X' || c == 'Y' || c == 'Z' || c == 'B' || c == 'C') {
        cur.axis[c] = v;
        moved = true;
      } else if (c == 'I' || c == 'J') {
        ij[c - 'I'] = v;
      }
    }
    Position p = cur;
    p.hole = moved && (motion == 73 || motion == 74 || motion == 76 || (motion >= 81 && motion <= 89));
    p.bottom = bottom;
    p.arc = moved && (motion == 2 || motion == 3);
    if (p.arc) {
      p.centre[0] = start.axis.at('X') + ij[0];
      p.centre[1] = start.axis.at('Y') + ij[1];
    }
    at[n] = p;
    if (moved) moving.insert(n);
  }
  return at;
}

TEST(Example, Rs274ReadsTheNcProgram) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());

  Example ex;
  ASSERT_EQ(ex.res.exitCode, 0) << ex.res.console;
  const std::vector<Canon> canon = runRs274(rs, ex.in, "bracket.VRX");

  std::set<int> moving;
  const std::map<int, Position> ours = listedPositions(ex.listing(), moving);
  ASSERT_FALSE(ours.empty());
  auto check = [&](int n, const std::pair<char, double>* end, int count) {
    auto it = ours.find(n);
    if (it == ours.end()) {
      ADD_FAILURE() << "block N" << n << " is not in the listing";
      return ours.end();
    }
    for (int k = 0; k < count; ++k) {
      auto a = it->second.axis.find(end[k].first);
      if (a == it->second.axis.end()) continue;  // not written yet: the interpreter's start value
      EXPECT_NEAR(end[k].second, a->second, 0.00051) << end[k].first << " of N" << n;
    }
    return it;
  };

  std::set<int> reported;
  std::map<int, double> deepest;  // lowest Z the interpreter reaches in each hole
  int moves = 0, arcs = 0;
  for (const Canon& c : canon) {
    const int n = c.n;
    if (c.call == "STRAIGHT_TRAVERSE" || c.call == "STRAIGHT_FEED") {
      reported.insert(n);
      const std::vector<double>& v = c.v;
      ASSERT_GE(v.size(), 6u);
      auto it = ours.find(n);
      if (it != ours.end() && it->second.hole) {
        // Down to the bottom and back out, always on the hole's X and Y.
        const std::pair<char, double> end[] = {{'X', v[0]}, {'Y', v[1]}, {'B', v[4]}, {'C', v[5]}};
        check(n, end, 4);
        deepest[n] = deepest.count(n) ? std::min(deepest[n], v[2]) : v[2];
        continue;
      }
      ++moves;
      const std::pair<char, double> end[] = {{'X', v[0]}, {'Y', v[1]}, {'Z', v[2]}, {'B', v[4]}, {'C', v[5]}};
      check(n, end, 5);
    } else if (c.call == "ARC_FEED") {
      // XY plane: end X, end Y, centre X, centre Y, turn, end Z, A, B, C.
      ++arcs;
      reported.insert(n);
      const std::vector<double>& v = c.v;
      ASSERT_GE(v.size(), 9u);
      const std::pair<char, double> end[] = {{'X', v[0]}, {'Y', v[1]}, {'Z', v[5]}, {'B', v[7]}, {'C', v[8]}};
      auto it = check(n, end, 5);
      if (it == ours.end()) continue;
      EXPECT_TRUE(it->second.arc) << "N" << n;
      EXPECT_NEAR(v[2], it->second.centre[0], 0.00051) << "centre X of N" << n;
      EXPECT_NEAR(v[3], it->second.centre[1], 0.00051) << "centre Y of N" << n;
      // The pocket's arcs turn about its centre, the part zero (0, 0), counter-
      // clockwise, at the pocket's depth.
      EXPECT_NEAR(v[2], 0.0, 0.00051) << "N" << n;
      EXPECT_NEAR(v[3], 0.0, 0.00051) << "N" << n;
      EXPECT_EQ(static_cast<int>(v[4]), 1) << "N" << n;
      EXPECT_NEAR(v[5], -3.0, 0.00051) << "N" << n;
    }
  }
  EXPECT_EQ(moves, 40);  // each straight move of the NC program
  EXPECT_EQ(arcs, 3);    // the pocket's full circle and its two halves

  // The holes of the peck cycle: where the part program puts them, each
  // drilled to the bottom it names.
  std::vector<std::pair<double, double>> holes;
  for (const auto& [n, p] : ours) {
    if (!p.hole) continue;
    holes.push_back({p.axis.at('X'), p.axis.at('Y')});
    ASSERT_TRUE(deepest.count(n)) << "hole N" << n << " is not drilled by rs274";
    EXPECT_NEAR(deepest[n], p.bottom, 0.00051) << "N" << n;
    EXPECT_NEAR(p.bottom, -15.0, 0.00051) << "N" << n;
  }
  EXPECT_EQ(holes, (std::vector<std::pair<double, double>>{{-36, 22}, {-12, 22}, {12, 22}, {36, 22}}));

  // Every block that moves an axis is a move of the interpreter too.
  for (int n : moving) EXPECT_TRUE(reported.count(n)) << "N" << n << " moves no axis in rs274";
}

}  // namespace
}  // namespace zem::test
