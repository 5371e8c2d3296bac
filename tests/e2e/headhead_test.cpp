// Drunmere's head-head motion through the real program, on hand-made part
// programs and the test machine HH5 (tests/e2e/fixtures/head): a C head
// carrying a B head, a W quill, inch output, lengths to 4 decimals, angles
// to 3, no block numbers, a clearance box of X and Y -20..20, Z -10..10.
// Every expected block is worked out from the machine's geometry: B =
// acos K, C = atan2(J, I) or the mirror solution, the linear axes at the
// tip plus the compensation along the tool axis (pivot length, tool length
// under TLCOMP) plus TRANS, inverse time = 1 / the longer of the tip's time
// and the heads' time at 360 degrees a minute. Lines end with the blank
// that follows a block's last word on this machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "tests/support/head_kinematics.h"
#include "tests/support/install.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kFixtures = std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/head/";

struct Posted {
  Result res;
  Lines nc, listing, status;
};

// Posts a part program (a fixture name or the text itself) with HH5, or
// with the configuration text `cfg` in its place.
Posted post(const std::string& part, bool text = false, const std::string& cfg = "") {
  Install in;
  writeFile(in.cfg("HH5.CFG"), cfg.empty() ? readFile(kFixtures + "HH5.CFG") : cfg);
  in.put("part.apt", text ? part : readFile(kFixtures + part));
  Posted p;
  p.res = in.post("Drunmere", {"part.apt"});
  p.nc = lines(in.get("part.VRX"));
  p.listing = lines(in.get("part.NCList"));
  p.status = lines(in.get("part.NCStat"));
  return p;
}

// The lines of `have` that are also in `want`, in their order: the listing
// lines a test looks for, wherever the others fall.
Lines among(const Lines& have, const Lines& want) {
  Lines out;
  for (const std::string& h : have)
    if (has(want, h)) out.push_back(h);
  return out;
}

const std::string kNoFrom = "%%% WARNING - MISSING FROM COMMAND ------------  ISN =         0";

TEST(HeadHead, VerticalAndTiltedAxesWithPivotAndToolLength) {
  Posted p = post("tilt.apt");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_EQ(p.nc, (Lines{
                      "T01 M06 ",
                      // Restart at rapid: next tool, spindle, the heads
                      // upright, the pivot 10 above the tip at Z 3.
                      "G54 S1000 T01 M03 ",
                      "G0 X1. Y2. W0. B0. C0. ",
                      "G43 Z13. H01 M08 ",
                      // Down to Z 1 along the stored axis, per minute.
                      "G94 ",
                      "G01 Z11. F20. ",
                      // Tilt to (0.28, 0, 0.96), B 16.26 C 0, while the tip
                      // moves 2: 0.1 minute, the heads need 16.26 / 360.
                      "G93 ",
                      "X5.8 Z10.6 B16.26 F10. ",
                      // The mirror of C 180: C 0 with B -16.26 is nearer.
                      // The tip stands: the heads' 32.52 degrees take 0.0903
                      // minutes.
                      "X0.2 B-16.26 F11.1 ",
                      // No turn: per minute again, the feed written anew.
                      "G94 ",
                      "X2.2 F20. ",
                      // Rapid upright; C stays where it stands.
                      "G0 X5. Z15. B0. ",
                      // SET/ZANAL,ON: down with X first, up with Z first.
                      "X8. ",
                      "Z11. ",
                      "Z30. ",
                      "Y5. ",
                  }));
  EXPECT_EQ(among(p.listing, {"DIST =    2.0000   RATE =   20.0000   TIME(min) =    0.1000   1/TIME =   10.0000",
                              "%%%WARNING: EXCEEDED MAX DPM, USED MAXIMUM",
                              "DIST =    0.0000   RATE =   20.0000   TIME(min) =    0.0000   1/TIME =   11.0701",
                              " *** RE-COMPUTED TIP FEED RATE =    0.0 IPM"}),
            (Lines{"DIST =    2.0000   RATE =   20.0000   TIME(min) =    0.1000   1/TIME =   10.0000",
                   "%%%WARNING: EXCEEDED MAX DPM, USED MAXIMUM",
                   "DIST =    0.0000   RATE =   20.0000   TIME(min) =    0.0000   1/TIME =   11.0701",
                   " *** RE-COMPUTED TIP FEED RATE =    0.0 IPM"}));
}

TEST(HeadHead, SolutionsNearHalfATurnAndTheBPreference) {
  Posted p = post("solutions.apt");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_EQ(p.nc, (Lines{
                      "T01 M06 ",
                      "G54 S1000 T01 M03 ",
                      // acos 0.8 = 36.87; C 0 from the restart C.
                      "G0 X0. Y0. W0. B36.87 C0. ",
                      "G43 Z0. H01 ",
                      // C 90 and C -90 lie equally far from 0: solution 1.
                      "C90. ",
                      // C 180 and C 0 lie equally far from 90: solution 1.
                      "C180. ",
                      // atan2(-0.0001, -0.6) = -179.99: wound on past 180.
                      "C180.01 ",
                      // (0.6, 0, 0.8) from C 180.01: C 0 lies half a turn
                      // away, the mirror (C -180 = 180, B -36.87) next to it.
                      "B-36.87 C180. ",
                      // MODE/BAXIS,PLUS waits for a rapid: this feed move
                      // keeps the nearer B -20 (C 180).
                      "G93 ",
                      "G01 B-20. F21.3 ",
                      // The rapid takes the plus side and uses it up.
                      "G0 B20. C0.017 ",
                      "C0. ",
                      "B36.87 C90. ",
                      // Upright: C stays at 90 ...
                      "B0. ",
                      "B36.87 ",
                      // ... unless MODE/CAXIS,UNWIND,ON brings it home.
                      "B0. C0. ",
                  }));
  EXPECT_TRUE(has(p.listing, "DIST =    0.0000   RATE =   20.0000   TIME(min) =    0.0000   1/TIME =   21.3397"));
}

TEST(HeadHead, CWoundPastItsTravelUnwindsOutOfTheClearanceBox) {
  Posted p = post("unwind.apt");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  // The tool at B 30 turns about its tip at the origin, C in steps of 50
  // degrees; TRANS 1 and the pivot 6 up the tool: X = 1 + 3 cos C,
  // Y = 3 sin C, Z = 6 cos 30.
  const Lines want = {
      "T01 M06 ",
      "G54 S1000 T01 M03 ",
      "G0 X4. Y0. W0. B30. C0. ",
      "G43 Z5.1962 H01 ",
      // 50 degrees at 360 a minute each: 1 / 0.1389.
      "G93 ",
      "G01 X2.9284 Y2.2981 C50. F7.2 ",
      "X0.4791 Y2.9544 C100. F7.2 ",
      "X-1.5981 Y1.5 C150. F7.2 ",
      "X-1.8191 Y-1.0261 C200. F7.2 ",
      "X-0.0261 Y-2.8191 C250. F7.2 ",
      // C 310 lies past 300. The tool leaves along its axis (-0.171,
      // -0.4698, 0.866) and meets the top of the box at (-1.9747, -5.4253,
      // 10); the head's pivot stands 6 further up the tool, shifted by
      // TRANS.
      "(RETRACTING TOOL)",
      "G94 X-2.0007 Y-8.2444 Z15.1962 F100. ",
      // C a whole turn back towards 0, at the heads' speed.
      "(UNWINDING C-AXIS)",
      "C-110. F360. ",
      "(REPOSITION TOOL)",
      "X-0.0261 Y-2.8191 Z5.1962 F20. ",
      // On from there: C -50, 60 degrees at 360 a minute.
      "G93 ",
      "X2.9284 Y-2.2981 C-50. F6. ",
  };
  EXPECT_EQ(p.nc, want);
  const Lines notes = {"%%% WARNING - C-AXIS OVER TRAVEL LIMIT --------  ISN =        14",
                       "--- MAXIMUM C-AXIS =      300.000",
                       "--- TOTAL C-AXIS   =      310.000",
                       " XPT =     -1.97465    -5.42532    10.00000",
                       "      ***  RETRACTING TOOL",
                       "      ***  UNWINDING C-AXIS",
                       "TEMPB =       30.000",
                       "TEMPC =      -50.000",
                       "VARNIC(B1) =       30.000",
                       "VARNIC(C1) =     -110.000",
                       "      ***  REPOSITION TOOL"};
  EXPECT_EQ(among(p.listing, notes), notes);
  EXPECT_EQ(among(p.status, notes), (Lines{notes[0], notes[4], notes[5], notes[10]}));
  const Lines con = lines(p.res.console);
  EXPECT_EQ(among(con, notes), (Lines{notes[0], notes[4], notes[5], notes[10]}));

  // At rapid the head takes the direct angle: no retract, C -50.
  std::string text = readFile(kFixtures + "unwind.apt");
  text.insert(text.rfind("GOTO/"), "RAPID\n");
  Posted r = post(text, true);
  EXPECT_EQ(r.res.exitCode, 0) << r.res.console;
  EXPECT_EQ(r.nc.back(), "G0 X2.9284 Y-2.2981 C-50. ");
  EXPECT_FALSE(has(r.nc, "(RETRACTING TOOL)"));
}

TEST(HeadHead, UnwindWithoutAWayOutOfTheBoxFails) {
  // The tool stands outside the clearance box: no exit point; the move is
  // written wound past the travel, and the run fails.
  std::string text = readFile(kFixtures + "unwind.apt");
  text.replace(text.find("TRANS/1,0,0"), 11, "TRANS/1,0,0\nCLEARP/XAXIS,5,20");
  Posted p = post(text, true);
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_EQ(p.nc.back(), "X2.9284 Y-2.2981 C310. F6. ");
  EXPECT_TRUE(has(p.status, "!!! ERROR!  - C-AXIS OVER TRAVEL LIMIT --------  ISN =        15"));
  EXPECT_TRUE(has(p.listing, "%%%ERROR: CAN NOT RETRACT TOOL. CURRENT TOOL"));
}

TEST(HeadHead, ToolAxisChangeSubdividedUnderLintol) {
  Posted p = post("subdiv.apt");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  // B 0 to 3 about the tip, pivot point 10 up the tool: it travels
  // 10 * 2 sin 1.5 = 0.5235 against a tip at rest. The chord of sagitta
  // 0.001 on a radius of 10 is 0.14142: 4 steps, the pivot in equal steps
  // on its straight path, B 0.75 apart; the last step is the point itself.
  // The way back with LINTOL off is one block.
  EXPECT_EQ(p.nc, (Lines{
                      "T01 M06 ",
                      "G54 S1000 T01 M03 ",
                      "G0 X0. Y0. W0. B0. C0. ",
                      "G43 Z10. H01 ",
                      "G94 ",
                      "G01 X0.1309 Z9.9992 B0.75 F20. ",
                      "X0.2618 Z9.9966 B1.5 ",
                      "X0.3926 Z9.9923 B2.25 ",
                      "X0.5234 Z9.9863 B3. ",
                      "X0. Z10. B0. ",
                  }));
}

TEST(HeadHead, RightAngleHead) {
  Posted p = post("rightangle.apt");
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_EQ(p.nc, (Lines{
                      "T02 M06 ",
                      "G54 S1000 T03 M03 ",
                      // X head, cutter (0.7071, 0, 0.7071): the spindle at
                      // right angles in that plane, pointing up: B -45 C 0;
                      // the head 5 back along the cutter.
                      "G0 X3.5355 Y0. W0. B-45. C0. ",
                      "G43 Z3.5355 H02 ",
                      // Cutter (0, -1, 0): the spindle upright, C points the
                      // cutter (-90); the tip moves 7.07 at 20.
                      "G93 ",
                      "G01 X0. Y-5. Z0. B0. C-90. F2.8 ",
                      // Cutter straight down: the spindle lies along the
                      // cutter's C, B 90.
                      "Y0. Z-5. B90. F2.8 ",
                      "G0 Z0. ",
                      "T03 M06 ",
                      // Y head after a tool change without SPINDL: no
                      // spindle words in the restart. Cutter (1, 0, 0): C 90
                      // half a turn from -atan2(1, 0), B where it stands,
                      // the head 25 along the cutter.
                      "G54 T02 ",
                      "G0 X25. Y0. W0. B90. C90. ",
                      "G43 Z0. H03 ",
                      "G01 X0. Y25. C180. F0.6 ",
                  }));
  EXPECT_TRUE(has(p.listing, "<<< XSOLV =    2"));
  EXPECT_TRUE(has(p.listing, "*GOTO/   3.53553   0.00000   3.53553  -0.70711   0.00000   0.70711"));
  // The Y head cannot take a cutter out of the horizontal: no motion.
  const std::string e18 = "!!! ERROR!  - TOOL AXIS INVALID ---------------  ISN =        12";
  for (const Lines* l : {&p.listing, &p.status}) {
    EXPECT_TRUE(has(*l, e18));
    EXPECT_TRUE(has(*l, "!!!ERROR: UNATTAINABLE TOOL AXIS"));
  }
  EXPECT_NE(p.res.console.find("!!!ERROR: UNATTAINABLE TOOL AXIS"), std::string::npos);
  EXPECT_TRUE(has(p.status, "%%% WARNING - CAXIS UNDEFINABLE. USING CURRENT C ISN =         8"));
  EXPECT_TRUE(has(p.status, "%%% WARNING - BAXIS UNDEFINABLE. USING CURRENT B ISN =        11"));
}

TEST(HeadHead, CycleExpandedAlongATiltedAxis) {
  Posted p = post("holes.apt");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  // Every position is the hole plus d along (0, -0.5, 0.866): the R level
  // at d = 0.1 (0, -0.05, 0.0866), the bottom at d = -1 (0, 0.5, -0.866).
  EXPECT_EQ(p.nc, (Lines{
                      "T01 M06 ",
                      "G54 S1000 T01 M03 ",
                      "G0 X0. Y-1. W0. B30. C-90. ",
                      "G43 Z1. H01 ",
                      "G94 ",
                      "Y-0.05 Z0.0866 ",
                      "G01 Y0.5 Z-0.866 F10. ",
                      "Y-0.05 Z0.0866 F100. ",
                      "G0 X2. ",
                      "G01 Y0.5 Z-0.866 F10. ",
                      "Y-0.05 Z0.0866 F100. ",
                      // CYCLE/OFF: nothing to cancel on the control.
                      "G0 Y-1. Z1. ",
                      // DEEP, step 0.4: pecks to -0.4, -0.8 and -1, out to
                      // the R level after each, back to 0.05 above the last.
                      "X4. Y-0.05 Z0.0866 ",
                      "G01 Y0.2 Z-0.3464 F10. ",
                      "Y-0.05 Z0.0866 F100. ",
                      "Y0.175 Z-0.3031 ",
                      "Y0.4 Z-0.6928 F10. ",
                      "Y-0.05 Z0.0866 F100. ",
                      "Y0.375 Z-0.6495 ",
                      "Y0.5 Z-0.866 F10. ",
                      "Y-0.05 Z0.0866 F100. ",
                  }));
}

TEST(HeadHead, WAxisMoves) {
  Posted p = post("wmove.apt");
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_EQ(p.nc, (Lines{"T01 M06 ",
                         // Direct: absolute, W negative downwards; the block
                         // ends as every other block of the machine: its "_"
                         // comment is turned into a blank.
                         "G90 W-20. ",
                         // INCR: W -15; the MOVEW sequence writes W1 = 5.
                         "G53 W5. ",
                         // MCHSYS: machine coordinates. G53 acts in its own
                         // block only: without it the control would take
                         // W-10 in the program's frame.
                         "G53 W-10. ",
                         // Past the stroke 33.662: written, and the run fails.
                         "W-40. "}));
  EXPECT_TRUE(has(p.status, "!!! ERROR!  - CRITICAL DATA INVALID -----------  ISN =         7"));
  EXPECT_TRUE(has(p.status, "!!! ERROR!  - SYNTAX, PARAMETER WORD EXPECTED -  ISN =         8"));
  EXPECT_TRUE(has(p.listing, " PROGRAMMED ABSOLUTE W-AXIS =  -40.0000"));
  EXPECT_TRUE(has(p.listing, " USED MAXIMUM ABSOLUTE W-AXIS VALUE."));
}

// The shipped configuration's MOVEW sequence writes the code the statement
// gives the quill's move: the increment of MOVE/WAXIS,INCR under G91 (the
// quill goes down by it, from -2 to -3 and -4), a position under G90, and
// after an increment the next block states G90 again. The direct form's
// block ends as every other block.
TEST(HeadHead, ShippedQuillIncrementIsIncremental) {
  Install in;
  in.put("part.apt",
         "PARTNO/QUILL\n"
         "MACHIN/Drunmere\n"
         "FROM/0,0,10\n"
         "MOVE/WAXIS,ABSOL,-2\n"
         "MOVE/WAXIS,INCR,-1\n"
         "MOVE/WAXIS,INCR,-1\n"
         "MOVE/WAXIS,ABSOL,-1\n"
         "MOVE/WAXIS,INCR,-1\n"
         "MOVE/WAXIS,-5\n"
         "FINI\n");
  Result res = in.post("Drunmere", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  const Lines nc = lines(in.get("part.VRX"));
  const Lines want = {"N4 G0 G90 W-2. ", "N5 G0 G91 W-1. ", "N6 G0 G91 W-1. ", "N7 G0 G90 W-1. ",
                      "N8 G0 G91 W-1. ", "N9 G90 W-5. "};
  auto at = std::find(nc.begin(), nc.end(), want.front());
  ASSERT_NE(at, nc.end()) << in.get("part.VRX");
  EXPECT_EQ(Lines(at, at + std::min<std::ptrdiff_t>(nc.end() - at, 6)), want) << in.get("part.VRX");
}

TEST(HeadHead, SetOptionsAndTheRunsConsole) {
  Posted p = post(
      "PARTNO/HEAD SET\n"
      "MACHIN/HH5\n"
      "SET/ZSHIFT,0.5\n"
      "SET/PIVOTZ,2,OFF\n"
      "SET/ROTARY,TYPE,2\n"
      "LOADTL/1,LENGTH,4\n"
      "GOTO/1,2,3,0.6,0,0.8\n"
      "FINI\n",
      true);
  EXPECT_EQ(p.res.exitCode, 1);
  // The Z shift is in force despite its error; the pivot length is not
  // added (OFF).
  EXPECT_EQ(p.nc, (Lines{"T01 M06 ", "G54 T01 ", "G0 X1. Y2. W0. B36.87 C0. ", "G43 Z2.5 H01 "}));
  EXPECT_LINES(lines(p.res.console),
            (Lines{"",
                   "INPUT FILE  = part.apt        ",
                   "LIST FILE   = part.NCList     ",
                   "STATUS FILE = part.NCStat     ",
                   "",
                   " ** OPENED AND READING CONFIGURATION FILE: HH5.CFG         ",
                   "",
                   "DATA FILE   = part.VRX" + std::string(248, ' '),
                   "Drunmere     5-axis Vertical Machining Center - Machine Kinematic Quessel       ",
                   "prepared for Quillmont, Inc by Varnic 64-bit 04-OCT-2018                        ",
                   "",
                   kNoFrom,
                   "!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =         3",
                   "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   ROTARY ISN =         5",
                   "",
                   "   1 WARNINGS FOUND DURING POSTPROCESSING",
                   "   2 ERRORS FOUND DURING POSTPROCESSING",
                   "",
                   "  **************************************************",
                   "  ** UNSUCCESSFUL TERMINATION OF POSTPROCESSING !! *",
                   "  **************************************************",
                   "",
                   "  ---------------------------------------------",
                   "  Edit .NCStat file for ERROR & TRAVEL Summary ",
                   "  Edit .NCList file for details using Find !!! ",
                   "  ---------------------------------------------",
                   "",
                   " ENTER ANY CHARACTER TO CLOSE WINDOW"}));
}

TEST(HeadHead, NoToolAxisYetIsTheSpindles) {
  // A GOTO without an axis before any was given: (0, 0, 1), no NaN.
  Posted p = post("PARTNO/HEAD AXIS\nMACHIN/HH5\nLOADTL/1\nGOTO/1,2,3\nFINI\n", true);
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_EQ(p.nc, (Lines{"T01 M06 ", "G54 T01 ", "G0 X1. Y2. W0. B0. C0. ", "G43 Z3. H01 "}));
  EXPECT_TRUE(has(p.listing, "<< TLAXIS =     0.000000    0.000000    1.000000"));
}

TEST(HeadHead, SpecificationScreenHasTheHeadRevisions) {
  Install in;
  Result res = in.post("Drunmere", {"?LEVEL"});
  EXPECT_EQ(res.exitCode, 0);
  const Lines con = lines(res.console);
  ASSERT_GE(con.size(), 38u);
  auto help = [](const std::string& s) { return std::string(12, ' ') + s + std::string(80 - s.size(), ' '); };
  EXPECT_EQ(con[28], help("30SEP13 Force output of F1 feed rate after G93"));
  EXPECT_EQ(con[29], help("27JUL18 Add Circular Interp in G18,G19 Planes for ADRIVE"));
  EXPECT_EQ(con[30], help("27JUL18 Add XPANDed cycles support for ADRIVE"));
  EXPECT_EQ(con[31], help("27JUL18 Corrected CUTCOM & CUTCF variables to CDC & CDCF"));
  EXPECT_EQ(con[32], help("\f"));
  EXPECT_EQ(con[37], help("\f"));
  EXPECT_EQ(con[38], "");
}


// ---------------------------------------------------------------- read back
//
// The tests below read what the run wrote back through the head's forward
// kinematics (tests/support/head_kinematics.h), not through its text: after
// the blocks of a GOTO the tool tip and axis are the programmed ones.

const std::string kPart = "PARTNO/HEAD READ BACK\nMACHIN/HH5\n";

// Every GOTO of a run: the programmed point and tool axis (the last given
// when the statement gives none), and the machine's axes after its blocks.
struct Reached {
  std::string text;
  head::V3 point, axis;
  head::Pose pose;
  std::vector<std::string> blocks;
};
std::vector<Reached> reached(const Posted& p) {
  std::vector<Reached> out;
  head::Pose pose;
  head::V3 axis{0, 0, 1};
  for (const head::Stmt& s : head::statements(p.listing, p.nc)) {
    for (const std::string& b : s.blocks) pose.take(b);
    const std::vector<double> v = head::numbers(s.text);
    if (s.text.rfind("GOTO/", 0) != 0 || v.size() < 3) continue;
    if (v.size() >= 6) {
      const double n = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
      axis = {v[3] / n, v[4] / n, v[5] / n};
    }
    out.push_back({s.text, {v[0], v[1], v[2]}, axis, pose, s.blocks});
  }
  return out;
}

void expectNear(const head::V3& have, const head::V3& want, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(have[k], want[k], tol) << what << " " << k;
}

// A tool axis straight down: the head turns the spindle over, B half a turn
// to the side the B travel holds (to neither: B 180 with its travel error),
// C where it stands; the pivot and tool length go along the real spindle
// axis. Never B 0 with the tool turned over.
TEST(HeadHead, ToolPointingDownTurnsTheSpindleOver) {
  const struct {
    const char* limits;
    int exit;
    double b;
  } cases[] = {
      {"", 1, 180.0},  // +-110
      {"LIMITS/BAXIS,-100,185\n", 0, 180.0},
      {"LIMITS/BAXIS,-185,100\n", 0, -180.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limits);
    Posted p = post(kPart + c.limits +
                        "SET/PIVOTZ,6\nSET/TLCOMP,ON\nLOADTL/1,LENGTH,4\nSPINDL/RPM,1000\nFEDRAT/10\n"
                        "GOTO/1,2,3,0,0,1\nGOTO/1,2,-5,0,0,-1\nFINI\n",
                    true);
    EXPECT_EQ(p.res.exitCode, c.exit) << p.res.console;
    head::Frame f;
    f.comp = 6 + 4;
    for (const Reached& g : reached(p)) {
      SCOPED_TRACE(g.text);
      expectNear(g.pose.tip(f), g.point, 1e-4, "tip");
      expectNear(g.pose.axis(), g.axis, 1e-9, "axis");
    }
    EXPECT_EQ(reached(p).back().pose.B, c.b);
    EXPECT_EQ(has(p.status, "!!! ERROR!  - B-AXIS OVER TRAVEL LIMIT --------  ISN =         9"), c.exit == 1);
  }
}

// A right-angle head's cutter tip and axis after each block: the tip lies
// the head's offset back along its cutter from the head, which lies the
// compensation back along the spindle from the pivot.
head::V3 cutterTip(const head::Pose& pose, const head::Frame& f, head::RightAngle h, double stored) {
  const head::V3 t = pose.tip(f), c = head::cutter(h, stored, pose.B, pose.C);
  const double o = std::fabs(stored);
  return {t[0] - o * c[0], t[1] - o * c[1], t[2] - o * c[2]};
}

// Round a bore twice with a right-angle head: C follows the cutter round,
// wound on continuously, and never past its travel: where it would pass
// 300 the cut stops, the tool goes straight up out of the clearance box, C
// turns a whole turn back and the tool comes down where it was. Every point
// read back is the programmed one.
TEST(HeadHead, RightAngleHeadRoundABoreKeepsCWithinItsTravel) {
  const struct {
    const char* setool;
    head::RightAngle head;
    double stored;
  } heads[] = {
      {"SETOOL,-2,0", head::RightAngle::X, 2},
      {"SETOOL,2,0", head::RightAngle::X, -2},
      {"SETOOL,0,-2", head::RightAngle::Y, 2},
      {"SETOOL,0,2", head::RightAngle::Y, -2},
  };
  std::ostringstream bore;
  bore << std::fixed << std::setprecision(7);
  for (int k = 0; k <= 16; ++k) {
    const double a = k * 45.0 * head::kDeg;
    bore << "GOTO/" << 4 * std::cos(a) << "," << 4 * std::sin(a) << ",-1," << std::cos(a) << "," << std::sin(a)
         << ",0\n";
  }
  for (const auto& h : heads) {
    SCOPED_TRACE(h.setool);
    Posted p = post(kPart + "LOADTL/1," + h.setool + "\nSPINDL/RPM,1000\nFEDRAT/10\n" + bore.str() + "FINI\n", true);
    EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
    head::Frame f;
    for (const Reached& g : reached(p)) {
      SCOPED_TRACE(g.text);
      expectNear(cutterTip(g.pose, f, h.head, h.stored), g.point, 2e-4, "tip");
      expectNear(head::cutter(h.head, h.stored, g.pose.B, g.pose.C), g.axis, 1e-4, "cutter");
    }
    int unwinds = 0;
    head::Pose pose;
    for (std::size_t k = 0; k < p.nc.size(); ++k) {
      const head::Pose before = pose;
      double c = 0;
      if (head::word(p.nc[k], 'C', c)) {
        EXPECT_LE(std::fabs(c), 300.0) << p.nc[k];
      }
      pose.take(p.nc[k]);
      if (k > 0 && p.nc[k - 1] == "(RETRACTING TOOL)") {
        ++unwinds;
        // Straight up.
        EXPECT_EQ(pose.X, before.X) << p.nc[k];
        EXPECT_EQ(pose.Y, before.Y) << p.nc[k];
        EXPECT_GT(pose.Z, before.Z) << p.nc[k];
      }
    }
    EXPECT_GE(unwinds, 1);
  }
}

// An X head whose cutter turns from (-0.7071, 0, 0.7071) to (0.7071, 0,
// 0.7071): C half a turn either way, a tie that must not wind C on to 360
// (past the travel, into an unwind). And an unwind that starts where the
// head's spindle lies horizontal (the cutter straight down) still takes the
// tool straight up, not sideways along the spindle through the part.
TEST(HeadHead, RightAngleHeadTieAndUnwindFromAHorizontalSpindle) {
  head::Frame f;
  Posted tie = post(kPart +
                        "LOADTL/1,SETOOL,-3,0\nSPINDL/RPM,1000\nFEDRAT/10\n"
                        "GOTO/0,0,0,-0.7071068,0,0.7071068\nGOTO/5,0,0,0.7071068,0,0.7071068\nFINI\n",
                    true);
  EXPECT_EQ(tie.res.exitCode, 0) << tie.res.console;
  EXPECT_FALSE(has(tie.nc, "(RETRACTING TOOL)"));
  const auto t = reached(tie);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_LE(std::fabs(t[1].pose.C - t[0].pose.C), 180.0);
  for (const Reached& g : t) {
    SCOPED_TRACE(g.text);
    expectNear(cutterTip(g.pose, f, head::RightAngle::X, 3), g.point, 2e-4, "tip");
    expectNear(head::cutter(head::RightAngle::X, 3, g.pose.B, g.pose.C), g.axis, 1e-4, "cutter");
  }

  Posted un = post(kPart +
                       "LOADTL/1,SETOOL,-3,0\nSPINDL/RPM,1000\nFEDRAT/10\n"
                       "GOTO/4,0,-1,1,0,0\nGOTO/0,4,-1,0,1,0\nGOTO/-4,0,-1,-1,0,0\nGOTO/0,-4,-1,0,-1,0\n"
                       "GOTO/0,-4,-1,0,0,-1\nGOTO/2.4,-3.2,-1,0.6,-0.8,0\nFINI\n",
                   true);
  EXPECT_EQ(un.res.exitCode, 0) << un.res.console;
  for (const Reached& g : reached(un)) {
    SCOPED_TRACE(g.text);
    expectNear(cutterTip(g.pose, f, head::RightAngle::X, 3), g.point, 2e-4, "tip");
    expectNear(head::cutter(head::RightAngle::X, 3, g.pose.B, g.pose.C), g.axis, 1e-4, "cutter");
  }
  const auto at = std::find(un.nc.begin(), un.nc.end(), "(RETRACTING TOOL)");
  ASSERT_NE(at, un.nc.end());
  head::Pose before;
  for (auto l = un.nc.begin(); l != at; ++l) before.take(*l);
  head::Pose after = before;
  after.take(*(at + 1));
  EXPECT_EQ(before.B, 90.0);  // the spindle horizontal
  EXPECT_EQ(after.X, before.X) << *(at + 1);
  EXPECT_EQ(after.Y, before.Y) << *(at + 1);
  EXPECT_GT(after.Z, before.Z) << *(at + 1);
}

// The first move after loading a right-angle head places C at the head's
// own angle for the cutter: an X head's horizontal cutter (0, -1, 0) at
// C 270 (its angles run 0 to 360), a Y head's cutter (0, 1, 0) with the
// offset -25 at C -180 (its angles run -180 to 180).
TEST(HeadHead, RightAngleHeadPlacedAtItsOwnAngle) {
  const struct {
    const char* setool;
    head::RightAngle head;
    double stored;
    const char* move;
    double c;
  } cases[] = {
      {"SETOOL,-2,0", head::RightAngle::X, 2, "GOTO/0,-4,-1,0,-1,0", 270.0},
      {"SETOOL,0,25", head::RightAngle::Y, -25, "GOTO/0,4,-1,0,1,0", -180.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setool);
    Posted p = post(kPart + "LOADTL/1," + c.setool + "\nSPINDL/RPM,1000\nFEDRAT/10\n" + c.move + "\nFINI\n", true);
    EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
    const Reached g = reached(p).back();
    EXPECT_EQ(g.pose.C, c.c);
    expectNear(cutterTip(g.pose, head::Frame{}, c.head, c.stored), g.point, 2e-4, "tip");
    expectNear(head::cutter(c.head, c.stored, g.pose.B, g.pose.C), g.axis, 1e-4, "cutter");
  }
}

// One arc read as an ISO control reads it: the plane its G17, G18 or G19
// chose (the normal +Z, +Y, +X), G2 clockwise about that normal, the end
// the block's axes, the centre the start plus I, J, K.
struct Arc {
  head::V3 normal{};
  bool clockwise = false;
  head::V3 start{}, centre{}, end{};
  bool found = false;
};
Arc arcOf(const Lines& nc, const head::Frame& f, const head::V3& shift = {}) {
  Arc a;
  head::Pose pose;
  head::V3 normal{0, 0, 1};
  for (const std::string& l : nc) {
    if (head::hasG(l, 17)) normal = {0, 0, 1};
    if (head::hasG(l, 18)) normal = {0, 1, 0};
    if (head::hasG(l, 19)) normal = {1, 0, 0};
    const bool g2 = head::hasG(l, 2), g3 = head::hasG(l, 3);
    if (g2 || g3) {
      a.found = true;
      a.normal = normal;
      a.clockwise = g2;
      const head::V3 s = pose.tip(f);
      a.start = {s[0] - shift[0], s[1] - shift[1], s[2] - shift[2]};
      const char letters[3] = {'I', 'J', 'K'};
      for (int k = 0; k < 3; ++k) {
        double off = 0;
        head::word(l, letters[k], off);
        a.centre[k] = a.start[k] + off;
      }
      pose.take(l);
      const head::V3 e = pose.tip(f);
      a.end = {e[0] - shift[0], e[1] - shift[1], e[2] - shift[2]};
      return a;
    }
    pose.take(l);
  }
  return a;
}

// The arc as programmed: a circle record of 12 words turns clockwise about
// its own axis, so the control turns clockwise about the plane's normal
// when the axis points along it, counter-clockwise when against it.
void expectArc(const Arc& a, const head::V3& centre, const head::V3& axis, double radius, const head::V3& end) {
  ASSERT_TRUE(a.found);
  const double along = a.normal[0] * axis[0] + a.normal[1] * axis[1] + a.normal[2] * axis[2];
  EXPECT_NEAR(std::fabs(along), 1.0, 1e-9) << "the plane of the arc";
  EXPECT_EQ(a.clockwise, along > 0) << "the way round";
  expectNear(a.centre, centre, 1e-4, "centre");
  expectNear(a.end, end, 1e-4, "end");
  auto radial = [&](const head::V3& p) {
    double s = 0;
    for (int k = 0; k < 3; ++k)
      if (a.normal[k] == 0) s += (p[k] - a.centre[k]) * (p[k] - a.centre[k]);
    return std::sqrt(s);
  };
  EXPECT_NEAR(radial(a.start), radius, 1e-4);
  EXPECT_NEAR(radial(a.end), radius, 1e-4);
}

// HH5 with its plane register: the arcs name their plane.
std::string withPlanes() {
  std::string cfg = readFile(kFixtures + "HH5.CFG");
  const std::string g1 = "REGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n";
  cfg.insert(cfg.find(g1) + g1.size(), "REGDEF/G2,G,220,220,T,17,18,19\n");
  return cfg;
}

// Arcs of the 12-word record in each plane with the tool upright: the
// direction of the record (clockwise about its axis) holds whether the
// axis lies along the tool or across it. A record in no plane of the
// machine is refused (error 17) and nothing of it is written.
TEST(HeadHead, CircleRecordsInEveryPlaneAcrossAnUprightTool) {
  const struct {
    const char* name;
    head::V3 start, axis, end;
  } cases[] = {
      {"XY about +Z", {5, 0, 0}, {0, 0, 1}, {0, 5, 0}},  {"XY about -Z", {5, 0, 0}, {0, 0, -1}, {0, 5, 0}},
      {"ZX about -Y", {5, 0, 0}, {0, -1, 0}, {0, 0, 5}}, {"ZX about +Y", {5, 0, 0}, {0, 1, 0}, {0, 0, 5}},
      {"YZ about +X", {0, 5, 0}, {1, 0, 0}, {0, 0, 5}},  {"YZ about -X", {0, 5, 0}, {-1, 0, 0}, {0, 0, 5}},
  };
  head::Frame f;
  f.comp = 6 + 4;
  auto num = [](double v) {
    std::ostringstream o;
    o << v;
    return o.str();
  };
  auto pt = [&](const head::V3& v) { return num(v[0]) + "," + num(v[1]) + "," + num(v[2]); };
  const std::string head =
      kPart + "SET/PIVOTZ,6\nSET/TLCOMP,ON\nLOADTL/1,LENGTH,4\nSPINDL/RPM,1000\nFEDRAT/10\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Posted p = post(head + "GOTO/" + pt(c.start) + ",0,0,1\nCIRCLE/0,0,0," + pt(c.axis) + ",5,0,0,0,0\nGOTO/" +
                        pt(c.end) + "\nFINI\n",
                    true, withPlanes());
    EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
    expectArc(arcOf(p.nc, f), {0, 0, 0}, c.axis, 5, c.end);
  }
  Posted tilted = post(head + "GOTO/5,0,0,0,0,1\nCIRCLE/0,0,0,0.6,0,0.8,5,0,0,0,0\nGOTO/-5,0,0\nFINI\n", true,
                       withPlanes());
  EXPECT_EQ(tilted.res.exitCode, 1);
  EXPECT_TRUE(has(tilted.status, "!!! ERROR!  - INVALID CIRCULAR PLANE ----------  ISN =        10"));
  EXPECT_FALSE(arcOf(tilted.nc, f).found) << tilted.nc.back();
}

// A right-angle head cutting an arc: the head drives the circle its offset
// further along the cutter, the centre and the end shifted with the start.
TEST(HeadHead, RightAngleHeadArcsAreShiftedByTheHead) {
  const struct {
    const char* setool;
    head::RightAngle head;
  } heads[] = {{"SETOOL,-3,0", head::RightAngle::X}, {"SETOOL,0,-3", head::RightAngle::Y}};
  for (const auto& h : heads) {
    SCOPED_TRACE(h.setool);
    Posted p = post(kPart + "LOADTL/1," + h.setool +
                        "\nSPINDL/RPM,1000\nFEDRAT/10\nGOTO/5,0,-1,1,0,0\nCIRCLE/0,0,-1,0,0,1,5,0,0,0,0\n"
                        "GOTO/0,5,-1\nFINI\n",
                    true, withPlanes());
    EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
    // The cutter stays along +X: the head stands 3 further along it.
    expectArc(arcOf(p.nc, head::Frame{}, {3, 0, 0}), {0, 0, -1}, {0, 0, 1}, 5, {0, 5, -1});
    const Reached g = reached(p).back();
    expectNear(head::cutter(h.head, 3, g.pose.B, g.pose.C), {1, 0, 0}, 1e-6, "cutter");
  }
}

// The first feed move before any tool change (error 36, the move still
// made): the heads turn from their start angles, B 0 and C 0, not from the
// registers' "no value". Upright they do not turn: feed per minute. Tilted
// 30 degrees they turn for 1/12 minute at 360 degrees a minute, longer than
// the tip takes at 200: inverse time 12.
TEST(HeadHead, FirstMoveBeforeAToolChangeTurnsTheHeadsFromTheirStart) {
  const struct {
    const char* move;
    int mode;
    double f, b;
  } cases[] = {
      {"GOTO/1,0,0,0,0,1", 94, 200, 0},
      {"GOTO/1,0,0,0.5,0,0.8660254", 93, 12, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.move);
    Posted p = post(kPart + "FEDRAT/200\n" + c.move + "\nFINI\n", true);
    EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
    EXPECT_TRUE(has(p.status, "!!! ERROR!  - ATTEMPED READ PAST END OF FILE --  ISN =         4"));
    ASSERT_EQ(p.nc.size(), 2u);
    EXPECT_TRUE(head::hasG(p.nc[0], c.mode)) << p.nc[0];
    double f = 0;
    EXPECT_TRUE(head::word(p.nc[1], 'F', f)) << p.nc[1];
    EXPECT_EQ(f, c.f) << p.nc[1];
    const Reached g = reached(p).back();
    EXPECT_EQ(g.pose.B, c.b);
    expectNear(g.pose.tip(head::Frame{}), g.point, 1e-4, "tip");
    expectNear(g.pose.axis(), g.axis, 1e-4, "axis");
  }
  // A C travel narrower than the first move's turn (C 60 against 40): no
  // whole turn back from C 0 can help, so there is no unwind; the move is
  // written as solved with its travel error.
  Posted p = post(kPart + "LIMITS/CAXIS,-40,40\nFEDRAT/200\nGOTO/1,0,0,0.25,0.4330127,0.8660254\nFINI\n", true);
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_FALSE(has(p.nc, "(UNWINDING C-AXIS)"));
  EXPECT_TRUE(has(p.status, "!!! ERROR!  - C-AXIS OVER TRAVEL LIMIT --------  ISN =         5"));
  const Reached g = reached(p).back();
  EXPECT_EQ(g.pose.C, 60.0);
  expectNear(g.pose.tip(head::Frame{}), g.point, 1e-4, "tip");
  expectNear(g.pose.axis(), g.axis, 1e-4, "axis");
}

// A hole expanded along a tilted tool right after an inverse-time move
// whose number equals the cycle's feed: the feed goes back to per minute,
// and the first feed block after the switch carries its F (the number the
// control holds is an inverse time). The hole goes 0.8 deep along the axis.
TEST(HeadHead, ExpandedHoleAfterInverseTimeWritesItsFeed) {
  for (const char* cycle : {"CYCLE/DEEP,DEPTH,0.8,STEP,0.4,IPM,0.5,CLEAR,0.1", "CYCLE/DRILL,DEPTH,0.8,IPM,0.5,CLEAR,0.1"}) {
    SCOPED_TRACE(cycle);
    Posted p = post(kPart +
                        "LOADTL/1\nSPINDL/RPM,1000\nFEDRAT/0.5\nGOTO/0,0,1,0,0,1\n"
                        "GOTO/1,0,1,0.1,0,0.99498744\n" +
                        cycle + "\nGOTO/1.52,2.64,0,0.1,0,0.99498744\nCYCLE/OFF\nFINI\n",
                    true);
    EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
    const Reached hole = reached(p).back();
    // Feed blocks after a change of feed mode, as a control reads them.
    int mode = 0, motion = 0;
    bool switched = false, checked = false;
    head::Pose pose;
    double deepest = 0;
    for (const std::string& l : p.nc) {
      for (int g : {93, 94})
        if (head::hasG(l, g)) {
          switched = switched || (mode != 0 && mode != g);
          mode = g;
        }
      for (int g : {0, 1})
        if (head::hasG(l, g)) motion = g;
      if (!pose.take(l) || motion != 1) continue;
      if (switched) {
        double f = 0;
        EXPECT_TRUE(head::word(l, 'F', f)) << l;
        EXPECT_EQ(f, 0.5) << l;
        switched = false;
        checked = true;
      }
      const head::V3 t = pose.tip(head::Frame{});
      double d = 0;
      for (int k = 0; k < 3; ++k) d += (t[k] - hole.point[k]) * hole.axis[k];
      deepest = std::min(deepest, d);
    }
    EXPECT_TRUE(checked);
    EXPECT_NEAR(deepest, -0.8, 1e-4);
  }
}


// ---------------------------------------------------------------- forward kinematics

// A generated simultaneous 5-axis program: the tool axis changes at every
// point, tilting between 10 and 40 degrees and swinging about Z through
// more than a turn and a half, so C crosses 180 again and again and winds
// past its travel (at 300) in the cut. Pivot and tool-length compensation,
// ORIGIN, TRANS and a Z shift are in force; the second half runs under
// LINTOL. After the blocks of every GOTO the machine's X, Y, Z, B, C, taken
// back through the head's forward kinematics, give the programmed tip and
// axis within the output rounding.
TEST(HeadHead, ForwardKinematicsGiveBackEveryProgrammedPoint) {
  struct Point {
    double x, y, z, i, j, k;
  };
  std::vector<Point> pts;
  std::ostringstream apt;
  apt << std::fixed << std::setprecision(7);
  apt << "PARTNO/HEAD KINEMATICS\nMACHIN/HH5\nSET/PIVOTZ,6\nSET/TLCOMP,ON\nSET/ZSHIFT,0.25,GAGEZ,ON\n"
      << "ORIGIN/1,-2,0.5\nTRANS/0.5,0.25,-1\nLOADTL/1,LENGTH,4\nSPINDL/RPM,8000\nFEDRAT/40\n";
  const int n = 400;
  for (int s = 0; s < n; ++s) {
    if (s == n / 2) apt << "LINTOL/0.0005\n";
    const double b = (25.0 + 15.0 * std::sin(s * 0.05)) * head::kDeg;
    const double c = (150.0 + s * 1.4) * head::kDeg;
    const double a = s * 0.03;
    Point p{3.0 * std::cos(a), 3.0 * std::sin(a), 0.5 * std::sin(s * 0.02), std::sin(b) * std::cos(c),
            std::sin(b) * std::sin(c), std::cos(b)};
    apt << "GOTO/" << p.x << "," << p.y << "," << p.z << "," << p.i << "," << p.j << "," << p.k << "\n";
    pts.push_back(p);
  }
  apt << "FINI\n";
  Posted run = post(apt.str(), true);
  ASSERT_TRUE(run.res.exitCode == 0) << run.res.console;

  // The blocks of each statement: the listing holds the echo of every
  // statement and, after it, the blocks it wrote, as the NC file has them.
  const std::array<double, 3> origin{1, -2, 0.5}, trans{0.5, 0.25, -1};
  const double comp = 6 + 4, zshift = 0.25;
  double X = 0, Y = 0, Z = 0, B = 0, C = 0;
  std::size_t nc = 0;
  int gotoSeen = -1;
  int unwinds = 0;
  auto check = [&](int g) {
    if (g < 0) return;
    SCOPED_TRACE("GOTO " + std::to_string(g + 1));
    const Point& p = pts[static_cast<std::size_t>(g)];
    const std::array<double, 3> a = head::spindle(B, C);
    const double tip[3] = {X - comp * a[0] + origin[0] - trans[0], Y - comp * a[1] + origin[1] - trans[1],
                           Z + zshift - comp * a[2] + origin[2] - trans[2]};
    EXPECT_NEAR(tip[0], p.x, 3e-4);
    EXPECT_NEAR(tip[1], p.y, 3e-4);
    EXPECT_NEAR(tip[2], p.z, 3e-4);
    EXPECT_NEAR(a[0], p.i, 3e-5);
    EXPECT_NEAR(a[1], p.j, 3e-5);
    EXPECT_NEAR(a[2], p.k, 3e-5);
  };
  double lastC = 0;
  bool unwinding = false;
  for (const std::string& l : run.listing) {
    // The comment lines of an unwind go to the NC file only.
    while (nc < run.nc.size() && run.nc[nc].rfind("(", 0) == 0) {
      if (run.nc[nc] == "(UNWINDING C-AXIS)") {
        ++unwinds;
        unwinding = true;
      }
      ++nc;
    }
    if (nc < run.nc.size() && l == run.nc[nc]) {
      const std::string& blk = run.nc[nc++];
      head::word(blk, 'X', X);
      head::word(blk, 'Y', Y);
      head::word(blk, 'Z', Z);
      head::word(blk, 'B', B);
      if (head::word(blk, 'C', C)) {
        // C is written continuously: never half a turn in one block, but
        // for the whole turn back with the tool out of the box.
        if (!unwinding) {
          EXPECT_LT(std::fabs(C - lastC), 180.0) << blk;
        }
        unwinding = false;
        EXPECT_LE(std::fabs(C), 300.0) << blk;
        lastC = C;
      }
    } else if (l.rfind("GOTO/", 0) == 0 || l.rfind("FINI", 0) == 0) {
      check(gotoSeen);
      ++gotoSeen;
    }
  }
  EXPECT_EQ(gotoSeen, n);
  EXPECT_GE(unwinds, 1);  // C went past its travel in the cut, and came back
}

// TRACUT moves the cutter path before the heads are solved for it: after
// the blocks of every GOTO the machine's X, Y, Z, B, C, taken back through
// the head's forward kinematics, give the programmed tip and axis moved by
// the matrix, worked out here from the statements (a turn of 5 degrees
// about Y, then 35 about Z, then a shift) about the ORIGIN point. C winds
// past its travel on the way: the tool leaves along the moved axis.
TEST(HeadHead, TracutMovesTipAndAxisBeforeTheHeads) {
  struct Point {
    double x, y, z, i, j, k;
  };
  const std::array<double, 3> origin{1, -2, 0.5};
  const double cy = std::cos(5 * head::kDeg), sy = std::sin(5 * head::kDeg);
  const double cz = std::cos(35 * head::kDeg), sz = std::sin(35 * head::kDeg);
  auto turn = [&](double x, double y, double z) {
    const double x1 = cy * x + sy * z, z1 = -sy * x + cy * z;  // about Y
    return std::array<double, 3>{cz * x1 - sz * y, sz * x1 + cz * y, z1};  // then about Z
  };
  std::vector<Point> want;
  std::ostringstream apt;
  apt << std::fixed << std::setprecision(7);
  apt << "PARTNO/HEAD TRACUT\nMACHIN/HH5\nSET/PIVOTZ,6\nORIGIN/1,-2,0.5\nLOADTL/1\nSPINDL/RPM,8000\nFEDRAT/40\n"
      << "TRACUT/ZXROT,5\nTRACUT/XYROT,35\nTRACUT/TRANSL,1,2,0.5\n";
  const int n = 60;
  for (int s = 0; s < n; ++s) {
    const double b = (25.0 + 5.0 * std::sin(s * 0.1)) * head::kDeg;
    const double c = (-60.0 + s * 7.0) * head::kDeg;
    const Point p{2.0 * std::cos(s * 0.1), 2.0 * std::sin(s * 0.1), 0.3 * std::sin(s * 0.05),
                  std::sin(b) * std::cos(c), std::sin(b) * std::sin(c), std::cos(b)};
    apt << "GOTO/" << p.x << "," << p.y << "," << p.z << "," << p.i << "," << p.j << "," << p.k << "\n";
    const std::array<double, 3> q = turn(p.x - origin[0], p.y - origin[1], p.z - origin[2]);
    const std::array<double, 3> a = turn(p.i, p.j, p.k);
    want.push_back({q[0] + 1 + origin[0], q[1] + 2 + origin[1], q[2] + 0.5 + origin[2], a[0], a[1], a[2]});
  }
  apt << "FINI\n";
  Posted run = post(apt.str(), true);
  ASSERT_EQ(run.res.exitCode, 0) << run.res.console;

  const double comp = 6;
  double X = 0, Y = 0, Z = 0, B = 0, C = 0;
  std::size_t nc = 0;
  int gotoSeen = -1;
  auto check = [&](int g) {
    if (g < 0) return;
    SCOPED_TRACE("GOTO " + std::to_string(g + 1));
    const Point& p = want[static_cast<std::size_t>(g)];
    const std::array<double, 3> a = head::spindle(B, C);
    EXPECT_NEAR(X - comp * a[0] + origin[0], p.x, 3e-4);
    EXPECT_NEAR(Y - comp * a[1] + origin[1], p.y, 3e-4);
    EXPECT_NEAR(Z - comp * a[2] + origin[2], p.z, 3e-4);
    EXPECT_NEAR(a[0], p.i, 3e-5);
    EXPECT_NEAR(a[1], p.j, 3e-5);
    EXPECT_NEAR(a[2], p.k, 3e-5);
  };
  int retracts = 0;
  bool retracting = false;
  for (const std::string& l : run.listing) {
    // The comment lines of an unwind go to the NC file only.
    while (nc < run.nc.size() && run.nc[nc].rfind("(", 0) == 0) retracting |= run.nc[nc++] == "(RETRACTING TOOL)";
    if (nc < run.nc.size() && l == run.nc[nc]) {
      const std::string& blk = run.nc[nc++];
      head::word(blk, 'X', X);
      head::word(blk, 'Y', Y);
      head::word(blk, 'Z', Z);
      head::word(blk, 'B', B);
      head::word(blk, 'C', C);
      if (retracting && gotoSeen > 0) {
        // The tip leaves the last point up along the last (moved) axis.
        ++retracts;
        retracting = false;
        const Point& p = want[static_cast<std::size_t>(gotoSeen - 1)];
        const std::array<double, 3> a = head::spindle(B, C);
        const double d[3] = {X - comp * a[0] + origin[0] - p.x, Y - comp * a[1] + origin[1] - p.y,
                             Z - comp * a[2] + origin[2] - p.z};
        const double along = d[0] * p.i + d[1] * p.j + d[2] * p.k;
        EXPECT_GT(along, 0.0) << blk;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], along * (&p.i)[k], 1e-3) << blk;
      }
    } else if (l.rfind("GOTO/", 0) == 0 || l.rfind("FINI", 0) == 0) {
      check(gotoSeen);
      ++gotoSeen;
    }
  }
  EXPECT_EQ(gotoSeen, n);
  EXPECT_GE(retracts, 1);
}

}  // namespace
}  // namespace zem::test
