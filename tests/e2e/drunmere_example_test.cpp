// Drunmere's shipped example through the real program with the shipped
// configuration: the whole NC program written by hand from the machine's
// geometry, the status file's messages, and LinuxCNC's rs274 interpreter
// reading the NC program, every move it reports ending where the blocks
// say the machine goes.
//
// The geometry of the example (examples/drunmere/housing.apt, metric): the
// linear axes address the B pivot, 150 up the spindle from its nose, and
// each tool is LENGTH longer: a tip at P with the tool along A is written
// at P + (150 + length) A. B = acos K and C = atan2(J, I), or the mirror
// (-B, C +- 180) when its C lies nearer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/install.h"
#include "tests/support/nc_positions.h"
#include "tests/support/posting.h"
#include "tests/support/rs274.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

struct Example : PostedExample {
  Example() : PostedExample("Drunmere", "drunmere", "housing") {}
};

// A tool change block with its tool text, a 64-character comment.
std::string toolChange(const std::string& block, const std::string& text) { return block + " " + pad(text, 64); }

const Lines kNc = {
    // START, FROM (metric, absolute).
    "(DRUNMERE 5-AXIS HEAD-HEAD MILL - ISO CONTROL)",
    "N1 (HOUSING 5-AXIS OP10)",
    "N2 G17 G40 G49 G80 G90 G94 ",
    "N3 G90 G21 ",
    // T1 face mill, length 120: the pivot 270 above the tip. Restart at
    // rapid: next tool, spindle, X Y with the quill and the heads at zero,
    // then Z down with the coolant, the control's length compensation off.
    toolChange("N4 T1 M6", "(T1 FACE MILL D50)"),
    "N5 G54 T2 ",
    "N6 S2000 M3 ",
    "N7 G0 X-70. Y-15. W0. B0. C0. ",
    "N8 G49 Z275. M8 ",
    "N9 G94 ",
    "N10 G1 Z270. F300. ",
    "N11 X70. F600. ",
    "N12 Y15. ",
    "N13 X-70. ",
    "N14 G0 Z300. ",
    // T2 ball mill, length 95: 245 up the tool. The tool leans 20 degrees
    // out from the boss (radius 42 at the tip): X, Y = (42 + 245 sin 20)
    // (cos, sin) of the angle, Z = -2 + 245 cos 20 = 228.225.
    "N15 G40 M5 M9 ",
    "N16 G0 G53 Z0. W0. ",
    toolChange("N17 T2 M6", "(T2 BALL MILL D10 CHAMFER)"),
    "N18 G54 T3 ",
    "N19 S6000 M3 ",
    "N20 G0 X125.795 Y0. W0. B20. C0. ",
    "N21 G49 Z240.225 M7 ",
    "N22 G1 Z228.225 F900. ",
    // C turns 18 degrees a point: at 360 degrees a minute 0.05 minutes,
    // longer than the tip's 13.14 at 600: inverse time 20.
    "N23 G93 ",
    "N24 X119.638 Y38.873 C18. F20. ",
    "N25 X101.77 Y73.94 C36. F20. ",
    "N26 X73.94 Y101.77 C54. F20. ",
    "N27 X38.873 Y119.638 C72. F20. ",
    "N28 X0. Y125.795 C90. F20. ",
    "N29 X-38.873 Y119.638 C108. F20. ",
    "N30 X-73.94 Y101.77 C126. F20. ",
    "N31 X-101.77 Y73.94 C144. F20. ",
    "N32 X-119.638 Y38.873 C162. F20. ",
    "N33 X-125.795 Y0. C180. F20. ",
    "N34 X-119.638 Y-38.873 C198. F20. ",
    "N35 X-101.77 Y-73.94 C216. F20. ",
    "N36 X-73.94 Y-101.77 C234. F20. ",
    "N37 X-38.873 Y-119.638 C252. F20. ",
    "N38 X0. Y-125.795 C270. F20. ",
    "N39 X38.873 Y-119.638 C288. F20. ",
    // 306 lies past the head's 300: out along the tool from the tip at 288
    // (12.979, -39.944, -2) to the top of the clearance box, (18.828,
    // -57.944, 50), the pivot 245 further up the tool; C a turn back
    // (288 - 360) at the heads' speed; back down at the cutting feed.
    "(RETRACTING TOOL)",
    "N40 G94 X44.721 Y-137.638 Z280.225 F400. ",
    "(UNWINDING C-AXIS)",
    "N41 C-72. F360. ",
    "(REPOSITION TOOL)",
    "N42 X38.873 Y-119.638 Z228.225 F600. ",
    "N43 G93 ",
    "N44 X73.94 Y-101.77 C-54. F20. ",
    "N45 X101.77 Y-73.94 C-36. F20. ",
    "N46 X119.638 Y-38.873 C-18. F20. ",
    "N47 X125.795 Y0. C0. F20. ",
    "N48 X119.638 Y38.873 C18. F20. ",
    "N49 G0 Z260.225 ",
    // T3 drill, length 140: 290 up the tool (0, -0.5, 0.866), B 30 C -90.
    // The holes run along the tool: the R level 3 and the bottom 12 down
    // the tool from the hole tops (x, -55, -4.124), each a move.
    "N50 G40 M5 M9 ",
    "N51 G0 G53 Z0. W0. ",
    toolChange("N52 T3 M6", "(T3 DRILL D8.5)"),
    "N53 G54 T4 ",
    "N54 S3000 M3 ",
    "N55 G0 X-20. Y-207. W0. B30. C-90. ",
    "N56 G49 Z259.147 M8 ",
    "N57 G94 ",
    "N58 Y-201.5 Z249.621 ",
    "N59 G1 Y-194. Z236.631 F200. ",
    "N60 Y-201.5 Z249.621 F400. ",
    "N61 G0 X0. ",
    "N62 G1 Y-194. Z236.631 F200. ",
    "N63 Y-201.5 Z249.621 F400. ",
    "N64 G0 X20. ",
    "N65 G1 Y-194. Z236.631 F200. ",
    "N66 Y-201.5 Z249.621 F400. ",
    "N67 G0 Y-207. Z259.147 ",
    // T4 end mill, length 110: 260 above the tip, upright. The pocket's
    // arcs turn counter-clockwise about the centre with incremental
    // centres, the plane XY since the start block.
    "N68 G40 M5 M9 ",
    "N69 G0 G53 Z0. W0. ",
    toolChange("N70 T4 M6", "(T4 END MILL D12 POCKET)"),
    "N71 G54 T1 ",
    "N72 S5000 M3 ",
    "N73 G0 X0. Y0. W0. B0. C0. ",
    "N74 G49 Z265. M8 ",
    "N75 G1 Z257. F200. ",
    "N76 X6. F600. ",
    "N77 G3 X6. Y0. I-6. J0. ",
    "N78 G1 X12. ",
    "N79 G3 X-12. Y0. I-12. J0. ",
    "N80 X12. Y0. I12. J0. ",
    "N81 G1 X0. ",
    "N82 G0 Z290. ",
    // Spindle and coolant off, the quill down to its parking position (its
    // block ends as every other: no "_" reaches the control), the program
    // end (heads to zero, the first tool back in the spindle).
    "N83 M5 ",
    "N84 M9 ",
    "N85 G90 W-50. ",
    "N86 G40 M5 M9 ",
    "N87 G0 G53 Z0. W0. ",
    "N88 G0 B0. C0. ",
    "N89 T1 M6 ",
    "N90 M2 ",
    "(TOTAL MACHINING TIME =  13.6    )     ",
    "(PROGRAM SIZE IN BYTES =     1817)     ",
};

TEST(DrunmereExample, NcProgram) {
  Example ex;
  EXPECT_EQ(ex.res.exitCode, 0) << ex.res.console;
  EXPECT_LINES(ex.nc(), kNc);
}

TEST(DrunmereExample, StatusFileTellsTheUnwind) {
  Example ex;
  Lines said;
  for (const std::string& l : ex.status())
    if (l.find("ISN =") != std::string::npos || l.find("***  ") != std::string::npos) said.push_back(l);
  EXPECT_EQ(said, (Lines{"%%% WARNING - C-AXIS OVER TRAVEL LIMIT --------  ISN =        46",
                         "      ***  RETRACTING TOOL", "      ***  UNWINDING C-AXIS", "      ***  REPOSITION TOOL"}));
}

// ---------------------------------------------------------------- rs274

TEST(DrunmereExample, Rs274ReadsTheNcProgram) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());

  Example ex;
  ASSERT_EQ(ex.res.exitCode, 0) << ex.res.console;
  // The standalone interpreter knows the axes X Y Z A B C only: the quill's
  // W words are taken out for it (they stand in blocks of their own or with
  // the restart's X and Y), with the "_" that ends a quill block;
  // everything else goes in as written.
  std::string ngc;
  const std::regex wword(" W-?[0-9.]+_?");
  for (const std::string& l : ex.nc()) ngc += std::regex_replace(l, wword, "") + "\n";
  ex.in.put("housing.ngc", ngc);

  // Every move ends where our blocks put the axes; inverse-time moves, the
  // unwind and the arcs included.
  const auto ours = positions(ex.nc());
  constexpr char kOrder[6] = {'X', 'Y', 'Z', 'A', 'B', 'C'};
  int moves = 0, arcs = 0;
  std::set<int> reported;
  for (const Canon& c : runRs274(rs, ex.in, "housing.ngc")) {
    std::vector<double> v = c.v;
    if (c.call == "ARC_FEED") {
      ++arcs;
      // End X, end Y, centre X, centre Y, turn, end Z, A, B, C.
      ASSERT_GE(v.size(), 9u) << "N" << c.n;
      v = {v[0], v[1], v[5], v[6], v[7], v[8]};
    } else if (c.call == "STRAIGHT_TRAVERSE" || c.call == "STRAIGHT_FEED") {
      ++moves;
    } else {
      continue;
    }
    reported.insert(c.n);
    ASSERT_TRUE(ours.count(c.n)) << c.call << " of N" << c.n;
    ASSERT_GE(v.size(), 6u) << c.call << " of N" << c.n;
    for (int k = 0; k < 6; ++k) {
      auto a = ours.at(c.n).find(kOrder[k]);
      if (a == ours.at(c.n).end()) continue;  // not written yet: the interpreter's start value
      EXPECT_NEAR(v[static_cast<std::size_t>(k)], a->second, 0.00051) << kOrder[k] << " of N" << c.n;
    }
  }
  EXPECT_EQ(arcs, 3);  // the pocket's full circle and its two halves
  EXPECT_EQ(moves, 59);
  // Every block that writes an axis is a move of the interpreter: the cut,
  // the retract, the unwind, the way back, the holes.
  const std::regex axis(" [XYZBC]-?[0-9.]+");
  for (const std::string& l : ex.nc()) {
    std::smatch m;
    if (!std::regex_match(l, m, std::regex("N([0-9]+) (.*)")) || !std::regex_search(l, axis)) continue;
    EXPECT_TRUE(reported.count(std::stoi(m[1]))) << l;
  }
}

}  // namespace
}  // namespace zem::test
