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

#include "tests/support/install.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kFixtures = std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/head/";

struct Posted {
  Result res;
  Lines nc, listing, status;
};

// Posts a part program (a fixture name or the text itself) with HH5.
Posted post(const std::string& part, bool text = false) {
  Install in;
  std::filesystem::copy_file(kFixtures + "HH5.CFG", in.cfg("HH5.CFG"));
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
                         // Direct: absolute, W negative downwards.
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
  EXPECT_EQ(lines(p.res.console),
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


// ---------------------------------------------------------------- forward kinematics

namespace fk {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The spindle axis of head angles B and C (degrees).
std::array<double, 3> axis(double b, double c) {
  return {std::sin(b * kDeg) * std::cos(c * kDeg), std::sin(b * kDeg) * std::sin(c * kDeg), std::cos(b * kDeg)};
}

// The value of a word in a block ("X-1.5" in "G01 Y2."), if present.
bool word(const std::string& block, char letter, double& v) {
  std::istringstream in(block);
  std::string w;
  while (in >> w) {
    if (w.size() > 1 && w[0] == letter && (std::isdigit(static_cast<unsigned char>(w[1])) || w[1] == '-' || w[1] == '.')) {
      v = std::stod(w.substr(1));
      return true;
    }
  }
  return false;
}

}  // namespace fk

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
    const double b = (25.0 + 15.0 * std::sin(s * 0.05)) * fk::kDeg;
    const double c = (150.0 + s * 1.4) * fk::kDeg;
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
    const std::array<double, 3> a = fk::axis(B, C);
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
      fk::word(blk, 'X', X);
      fk::word(blk, 'Y', Y);
      fk::word(blk, 'Z', Z);
      fk::word(blk, 'B', B);
      if (fk::word(blk, 'C', C)) {
        // C is written continuously: never half a turn in one block, but
        // for the whole turn back with the tool out of the box.
        if (!unwinding) EXPECT_LT(std::fabs(C - lastC), 180.0) << blk;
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
  const double cy = std::cos(5 * fk::kDeg), sy = std::sin(5 * fk::kDeg);
  const double cz = std::cos(35 * fk::kDeg), sz = std::sin(35 * fk::kDeg);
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
    const double b = (25.0 + 5.0 * std::sin(s * 0.1)) * fk::kDeg;
    const double c = (-60.0 + s * 7.0) * fk::kDeg;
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
    const std::array<double, 3> a = fk::axis(B, C);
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
      fk::word(blk, 'X', X);
      fk::word(blk, 'Y', Y);
      fk::word(blk, 'Z', Z);
      fk::word(blk, 'B', B);
      fk::word(blk, 'C', C);
      if (retracting && gotoSeen > 0) {
        // The tip leaves the last point up along the last (moved) axis.
        ++retracts;
        retracting = false;
        const Point& p = want[static_cast<std::size_t>(gotoSeen - 1)];
        const std::array<double, 3> a = fk::axis(B, C);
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
