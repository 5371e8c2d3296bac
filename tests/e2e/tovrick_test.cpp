// Tovrick, the 3-axis mill, through the real program: what a run writes to
// the console, the listing, the status file and the NC program, with a
// small configuration of the test's own (fixtures/tovrick/T3.CFG) and the
// outputs written by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/install.h"
#include "tests/support/posting.h"
#include "tests/support/summary.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

// A part program posted with the test configuration T3 (the run's clock
// fixed at 2026-01-02 03:04:05).
struct Post : Posting {
  explicit Post(const std::string& apt, const std::string& cfg = "T3.CFG")
      : Posting("Tovrick", apt, "part", "tests/e2e/fixtures/tovrick/" + cfg) {}
};

const std::string kTitle = pad("T3     3-Axis Vertical Machining Center - Zemlot Tovrick", 80);
const std::string kPrep = pad("prepared for Quillmont, Inc by Varnic 64-bit 22-NOV-2014", 80);
const std::string kOpened = "*** OPENED AND READING CONFIGURATION FILE: T3.CFG      ";
const std::string kNote = pad(" T3 FIXTURE", 73);
const std::string kDate = " POSTPROCESSING  DATE: 01/02/2026  TIME: 03:04:05";

// A run without motion: the header from START (the program number line with
// the title comment, a quoted line), the date stamp, the FROM macro with the
// FROM point, spindle and coolant blocks, the program end and the summary.
TEST(Tovrick, RunWithoutMotion) {
  Post p(
      "PARTNO 1234 OPERATION A\n"
      "MACHIN/T3\n"
      "FROM/1,2,3\n"
      "SET/TOOL,1\n"
      "SPINDL/RPM,1500,CLW\n"
      "COOLNT/FLOOD\n"
      "SPINDL/OFF\n"
      "COOLNT/OFF\n"
      "FINI\n");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;

  // The program number line: "O", the number, the title comment in its 80
  // columns. The blocks keep the blank after their last word. The end: the
  // retract to the load point, which the FROM point became; no move, no
  // time. The size counts the eight blocks with their blanks.
  const std::string title = "O1234" + pad("(OPERATION A)", 80);
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        title,
                        "(T3 FIXTURE)",
                        "(" + kDate + ")     ",
                        "N1 G90 G20 X1. Y2. Z3. ",
                        "N2 S1500 M3 ",
                        "N3 M8 ",
                        "N4 M5 ",
                        "N5 M9 ",
                        "N6 M5 M9 ",
                        "N7 G0 Z3. ",
                        "N8 M2 ",
                        "(TOTAL MACHINING TIME =       0.00)     ",
                        "(PROGRAM SIZE IN BYTES =       78)     ",
                    }));

  const std::vector<std::string> summary = {"", " TOTAL MACHINING TIME  =       0.00",
                                            " PROGRAM SIZE IN BYTES =       78"};
  EXPECT_LINES(lines(p.res.console), concat({
                                             "",
                                             "INPUT FILE  = part.apt        ",
                                             "LIST FILE   = part.NCList     ",
                                             "STATUS FILE = part.NCStat     ",
                                             "",
                                             " ** OPENED AND READING CONFIGURATION FILE: T3.CFG      ",
                                             kNote,
                                             "",
                                             pad("DATA FILE   = part.VRX", 270),
                                             kTitle,
                                             kPrep,
                                             "",  // after the program header
                                             "",
                                             "  ************************************************",
                                             "  **  SUCCESSFUL TERMINATION OF POSTPROCESSING  **",
                                             "  ************************************************",
                                         },
                                         concat(summary, {"", " ENTER ANY CHARACTER TO CLOSE WINDOW"})));

  EXPECT_LINES(p.listing(), concat({
                                    kOpened,
                                    "<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>",
                                    kNote,
                                    "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
                                    "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
                                    "<<<<< BEGIN SECTION FOUR PROCESSING >>>>>",
                                    "**** FOUND END OF CONFIGURATION FILE ****",
                                    std::string(64, '-'),
                                    std::string(74, '-'),
                                    kTitle,
                                    kPrep,
                                    std::string(74, '-'),
                                    title,
                                    "(T3 FIXTURE)",
                                    pad(kDate, 55),
                                    "N1 G90 G20 X1. Y2. Z3. ",
                                    echo(1, 6),
                                    pad("PARTNO 1234 OPERATION A", 120),
                                    echo(2, 6),
                                    pad("MACHIN/T3", 120),
                                    echo(3, 6),
                                    pad("FROM/1,2,3", 120),
                                    echo(4, 6),
                                    pad("SET/TOOL,1", 120),
                                    echo(5, 6),
                                    pad("SPINDL/RPM,1500,CLW", 120),
                                    "  **** SPINDLE RPM =      1500.",
                                    "N2 S1500 M3 ",
                                    echo(6, 6),
                                    pad("COOLNT/FLOOD", 120),
                                    "N3 M8 ",
                                    echo(7, 6),
                                    pad("SPINDL/OFF", 120),
                                    "N4 M5 ",
                                    echo(8, 6),
                                    pad("COOLNT/OFF", 120),
                                    "N5 M9 ",
                                    echo(9, 6),
                                    pad("FINI", 120),
                                    "N6 M5 M9 ",
                                    "N7 G0 Z3. ",
                                    "N8 M2 ",
                                },
                                summary));

  // The run-wide travel starts at 0 and takes in the FROM block.
  EXPECT_LINES(p.status(),
            concat(concat({kOpened, "", pad(kDate, 55)},
                          emptySummaries("       TOTAL     0.0000     1.0000     0.0000     2.0000     0.0000     3.0000")),
                   summary));
}

// ---------------------------------------------------------------- motion

// The listing's time line of a block: the block's time and the total, F10.3
// each, from column 53.
std::string timeLine(const std::string& block, const std::string& total) {
  return std::string(52, ' ') + " TIME = " + std::string(10 - block.size(), ' ') + block +
         std::string(10 - total.size(), ' ') + total;
}

// The block and time lines of the listing.
std::vector<std::string> blocksOf(const std::vector<std::string>& lst) {
  std::vector<std::string> out;
  for (const std::string& l : lst)
    if ((!l.empty() && l[0] == 'N') || l.find(" TIME = ") != std::string::npos) out.push_back(l);
  return out;
}

// The travel and cutting tool summaries with one tool row each.
std::vector<std::string> summaries(const std::string& travel, const std::string& total, const std::string& cutter) {
  std::vector<std::string> s = emptySummaries(total);
  // The empty row of each summary is the tool's row.
  s[10] = travel;
  s[24] = cutter;
  return s;
}

const std::string kTool1 = "(TOOL= 1 DIA= 0.5000 LENGTH= 3.0000 )" + std::string(27, ' ');

// A tool change, the restart block at the first point, a plunge and feed
// moves, a rapid that rises (Z first), the program end.
TEST(TovrickMotion, ToolChangeRestartFeedAndRapid) {
  Post p(
      "PARTNO T3M MOTION\n"
      "MACHIN/T3M\n"
      "FROM/0,0,4\n"
      "CUTTER/0.5\n"
      "LOADTL/1,LENGTH,3\n"
      "SPINDL/RPM,2000,CLW\n"
      "COOLNT/FLOOD\n"
      "RAPID\n"
      "GOTO/1,1,1\n"
      "GOTO/1,1,0.1\n"
      "FEDRAT/10,IPM\n"
      "GOTO/1,1,-0.25\n"
      "GOTO/3,1,-0.25\n"
      "RAPID\n"
      "GOTO/3,2,1\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 (T3M MOTION)",
                        // FROM: absolute, the FROM point.
                        "N2 G90 X0. Y0. Z4. ",
                        // The first change walks TLCHG1: no retract; the tool text in
                        // its fixed parentheses, a blank in front of it.
                        "N3 T1 M6 " + kTool1,
                        // The restart at the first point, a rapid: work offset,
                        // spindle, X and Y, length compensation on the way down with
                        // the coolant chosen after the change.
                        "N4 G54 S2000 M3 ",
                        "N5 G0 X1. Y1. ",
                        "N6 G43 Z1. H1 M8 ",
                        // The first feed move: feed per minute, then the move at the
                        // feed in force (5 at start), then the programmed feed.
                        "N7 G94 ",
                        "N8 G1 Z0.1 F5. ",
                        "N9 Z-0.25 F10. ",
                        "N10 X3. ",
                        // A rapid that rises: Z first, then X and Y (X unchanged).
                        "N11 G0 Z1. ",
                        "N12 Y2. ",
                        "N13 M5 M9 ",
                        "N14 M2 ",
                    }));
  // Rapids at 200 a minute, feed moves at the feed in force; the tool change
  // takes 0.1.
  EXPECT_EQ(blocksOf(p.listing()), (std::vector<std::string>{
                                       "N2 G90 X0. Y0. Z4. ",
                                       "N3 T1 M6 ",
                                       timeLine("0.100", "0.100"),
                                       "N4 G54 S2000 M3 ",
                                       "N5 G0 X1. Y1. ",
                                       timeLine("0.007", "0.107"),
                                       "N6 G43 Z1. H1 M8 ",
                                       timeLine("0.015", "0.122"),
                                       "N7 G94 ",
                                       "N8 G1 Z0.1 F5. ",
                                       timeLine("0.180", "0.302"),
                                       "N9 Z-0.25 F10. ",
                                       timeLine("0.035", "0.337"),
                                       "N10 X3. ",
                                       timeLine("0.200", "0.537"),
                                       "N11 G0 Z1. ",
                                       timeLine("0.006", "0.543"),
                                       "N12 Y2. ",
                                       timeLine("0.005", "0.548"),
                                       "N13 M5 M9 ",
                                       "N14 M2 ",
                                   }));
  // The run's travel starts at the first point (the FROM block's Z4 is not
  // in it); the tool's from the restart.
  EXPECT_LINES(p.status(),
            concat(concat({"*** OPENED AND READING CONFIGURATION FILE: T3M.CFG     ", ""},
                          summaries("      1.0000     1.0000     3.0000     1.0000     2.0000    -0.2500     1.0000",
                                    "       TOTAL     1.0000     3.0000     1.0000     2.0000    -0.2500     1.0000",
                                    "      1.0000     0.5000     0.0000     0.0000     0.0000     3.0000     1.0000")),
                   {"", " TOTAL MACHINING TIME  =       0.55", " PROGRAM SIZE IN BYTES =      156"}));
}

// Each drilling cycle's first point writes its block through its CYCLE
// macro line (depth and R level absolute, SET/CYCLE,DEPTH,ABS); further
// points their position, a new Z the depth and R level again; a new CYCLE
// statement needs no cancel; CYCLE/OFF writes the cancel and the rapid
// after it states G0.
TEST(TovrickMotion, CannedCycles) {
  Post p(
      "PARTNO CYCLES\n"
      "MACHIN/T3M\n"
      "FROM/0,0,2\n"
      "SPINDL/RPM,1000,CLW\n"
      "RAPID\n"
      "GOTO/1,1,1\n"
      "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8\n"
      "GOTO/1,1,0\n"
      "GOTO/2,1,0\n"
      "GOTO/2,1,-0.5\n"
      "CYCLE/DEEP,STEP,.2,DEPTH,1,CLEAR,.1,IPM,6,RTRCTO,1\n"
      "GOTO/3,1,0\n"
      "CYCLE/CBORE,DEPTH,.25,CLEAR,.1,IPM,5,DWELL,1.5\n"
      "GOTO/4,1,0\n"
      "CYCLE/TAP,DEPTH,.5,CLEAR,.2,TPI,20\n"
      "GOTO/5,1,0\n"
      "CYCLE/OFF\n"
      "RAPID\n"
      "GOTO/5,1,1\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 (CYCLES)",
                        "N2 G90 X0. Y0. Z2. ",
                        "N3 S1000 M3 ",
                        // A rapid that falls: X and Y first, Z last.
                        "N4 G0 X1. Y1. ",
                        "N5 Z1. ",
                        "N6 G81 G99 X1. Y1. Z-0.5 R0.1 F8. ",
                        "N7 X2. ",
                        "N8 Z-1. R-0.4 ",
                        // RTRCTO,1: G98; the peck step through line 2.
                        "N9 G83 G98 X3. Y1. Z-1. R0.1 Q0.2 F6. ",
                        // The dwell goes out by itself.
                        "N10 G82 G99 X4. Y1. Z-0.25 R0.1 P1.5 F5. ",
                        // A clockwise spindle taps with G84; 20 threads per inch at
                        // 1000 rpm are 50 a minute.
                        "N11 G84 G99 X5. Y1. Z-0.5 R0.2 F50. ",
                        "N12 G80 ",
                        "N13 G0 Z1. ",
                        "N14 M5 M9 ",
                        "N15 M2 ",
                    }));
}

// Expanded drilling cycles (positioning moves at the largest feed), a
// helical bore and a thread of two radial passes.
TEST(TovrickMotion, ExpandedAndHelicalCycles) {
  Post p(
      "PARTNO EXPANDED\n"
      "MACHIN/T3M\n"
      "FROM/0,0,2\n"
      "CUTTER/0.5\n"
      "LOADTL/1\n"
      "FEDRAT/MAXIPM,100\n"
      "SPINDL/RPM,1000,CLW\n"
      "SET/CYCLE,EXPAND,ON\n"
      "RAPID\n"
      "GOTO/1,1,1\n"
      "CYCLE/DEEP,STEP,.4,DEPTH,1,CLEAR,.1,IPM,6\n"
      "GOTO/1,1,0\n"
      "CYCLE/BRKCHP,STEP,.4,DEPTH,1,CLEAR,.1,IPM,6\n"
      "GOTO/2,1,0\n"
      "CYCLE/OFF\n"
      "SET/CYCLE,EXPAND,OFF\n"
      "RAPID\n"
      "GOTO/3,1,0.1\n"
      "CYCLE/MILL,DIAMTR,1.0,DEPTH,.5,PITCH,.1,IPM,20,CLEAR,.1\n"
      "GOTO/3,1,0\n"
      "CYCLE/OFF\n"
      "CYCLE/THREAD,2,DIAMTR,.7,DEPTH,.2,PITCH,.1,IPM,5,CLEAR,.2,NPASS,2,STEP,.02\n"
      "GOTO/5,1,0\n"
      "CYCLE/OFF\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 (EXPANDED)",
                        "N2 G90 X0. Y0. Z2. ",
                        "N3 T1 M6 (TOOL= 1 DIA= 0.5000 LENGTH= 0.0000 )" + std::string(27, ' '),
                        // No coolant chosen: none in the restart.
                        "N4 G54 S1000 M3 ",
                        "N5 G0 X1. Y1. ",
                        "N6 G43 Z1. H1 ",
                        // DEEP: rapid to the R level, each peck out to it and back
                        // down to 0.05 above the last depth; the last peck is the
                        // depth; the tool is at the R level after it.
                        "N7 Z0.1 ",
                        "N8 G1 Z-0.4 F6. ",
                        "N9 Z0.1 F100. ",
                        "N10 Z-0.35 ",
                        "N11 Z-0.8 F6. ",
                        "N12 Z0.1 F100. ",
                        "N13 Z-0.75 ",
                        "N14 Z-1. F6. ",
                        "N15 Z0.1 F100. ",
                        // BRKCHP: a 0.05 back-off after each peck, the retract last.
                        "N16 G0 X2. ",
                        "N17 G1 Z-0.4 F6. ",
                        "N18 Z-0.35 F100. ",
                        "N19 Z-0.8 F6. ",
                        "N20 Z-0.75 F100. ",
                        "N21 Z-1. F6. ",
                        "N22 Z0.1 F100. ",
                        "N23 G0 X3. ",
                        // MILL: radius 0.5 - 0.25; from the height the statement was
                        // read at (0.1), 0.6 deep: six turns of 0.1, a circle at the
                        // bottom, back at half the largest feed, out at the largest.
                        // The positioning block moves nothing: not written.
                        "N24 G1 X3.25 F20.  (FEED MILL TO RADIAL DEPTH)",
                        "N25 G3 Z0. I-0.25 J0. ",
                        "N26 G3 Z-0.1 I-0.25 J0. ",
                        "N27 G3 Z-0.2 I-0.25 J0. ",
                        "N28 G3 Z-0.3 I-0.25 J0. ",
                        "N29 G3 Z-0.4 I-0.25 J0. ",
                        "N30 G3 Z-0.5 I-0.25 J0. ",
                        "N31 G3 I-0.25 J0. ",
                        "N32 G1 X3. F50. ",
                        "N33 Z0.1 F100.(RETRACT MILL FROM HOLE)",
                        // THREAD, direction 2: counter-clockwise; radius 0.35 -
                        // 0.25, passes at 0.08 and 0.1; two pitches up from the
                        // bottom, each pass from the clearance down at the centre.
                        "N34 G0 X5. Z0.2  (POSITION THREAD MILL TO CENTER AT CLEARANCE)",
                        "N35 G1 Z-0.2 F50. ",
                        "N36 G1 X5.08 F5.  (FEED THREAD MILL INT0 THREAD)",
                        "N37 G3 Z-0.1 I-0.08 J0. ",
                        "N38 G3 Z0. I-0.08 J0. ",
                        "N39 G0 X5. ",
                        "N40 G0 Z0.2  (POSITION THREAD MILL TO CENTER AT CLEARANCE)",
                        "N41 G1 Z-0.2 F50. ",
                        "N42 G1 X5.1 F5.  (FEED THREAD MILL INT0 THREAD)",
                        "N43 G3 Z-0.1 I-0.1 J0. ",
                        "N44 G3 Z0. I-0.1 J0. ",
                        "N45 G0 X5. ",
                        "N46 Z0.2 F100.  (RETRACT THREAD MILL TO CLEAR Z)",
                        "N47 M5 M9 ",
                        "N48 M2 ",
                    }));
}

// Arcs in the three planes (the plane word when it changes), a helix of
// 2.5 turns written as three full turns, an arc whose end lies off its
// radius reported with error 27 and its four lines and not written.
TEST(TovrickMotion, Circles) {
  Post p(
      "PARTNO CIRCLES\n"
      "MACHIN/T3M\n"
      "FROM/0,0,1\n"
      "SPINDL/RPM,1000,CLW\n"
      "FEDRAT/10,IPM\n"
      "GOTO/1,0,0\n"
      "INDIRV/0,1,0\n"
      "GOFWD/(CIRCLE/0,0,0,1),ON,(LINE/0,0,0,-1,0,0)\n"
      "CIRCLE/0,0,0,0,0,-1,1,0,0,0,0\n"
      "GOTO/1,0,0\n"
      "CIRCLE/0,0,0,0,1,0\n"
      "GOTO/0,0,1\n"
      "CIRCLE/0,0,0,1,0,0\n"
      "GOTO/0,1,0\n"
      "GOTO/1,0,0\n"
      "INDIRV/0,1,0\n"
      "GOFWD/(CIRCLE/0,0,0,1),ON,2.5,INTOF,(LINE/0,0,0,1,0,-1)\n"
      "CIRCLE/0,0,-1,0,0,-1,1,0,0,0,0\n"
      "GOTO/0,1.01,-1\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 (CIRCLES)",
                        "N2 G90 X0. Y0. Z1. ",
                        "N3 S1000 M3 ",
                        "N4 G94 ",
                        "N5 G1 X1. Z0. F10. ",
                        // INDIRV +Y at +X: counter-clockwise; X and Y modal, the
                        // motion code and the centre in every arc block.
                        "N6 G17 ",
                        "N7 G3 X-1. I-1. J0. ",
                        // The axis against the tool axis: counter-clockwise.
                        "N8 G3 X1. I1. J0. ",
                        // The ZX plane: axis +Y, clockwise; centre words I and K.
                        "N9 G18 ",
                        "N10 G2 X0. Z1. I-1. K0. ",
                        // The YZ plane: axis +X, clockwise; centre words J and K.
                        "N11 G19 ",
                        "N12 G2 Y1. Z0. J0. K-1. ",
                        "N13 G1 X1. Y0. ",
                        // 2.5 turns: three, each a full circle to the end point's X
                        // and Y, Z in equal steps from the centre's Z to the end's.
                        "N14 G17 ",
                        "N15 G3 Z-0.3333 I-1. J0. ",
                        "N16 G3 Z-0.6667 I-1. J0. ",
                        "N17 G3 Z-1. I-1. J0. ",
                        // The arc off its radius: nothing, the run fails.
                        "N18 M5 M9 ",
                        "N19 M2 ",
                    }));
  const std::vector<std::string> lst = p.listing();
  const std::string err = "!!! ERROR!  - START POINT OFF CIRCLE RADIUS ---  ISN =    19";
  auto at = std::find(lst.begin(), lst.end(), err);
  ASSERT_NE(at, lst.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 5), (std::vector<std::string>{
                                                      err,
                                                      " TOLERANCE     =     0.0050",
                                                      " CIRCLE RADIUS =     1.0000",
                                                      " START RADIUS  =     1.0000",
                                                      " END RADIUS    =     1.0100",
                                                  }));
}

// Circle records under a unit factor and under a TRACUT that shifts: the
// record of centre, axis and radius is scaled as its start point is; a
// record of centre, axis and radius with its end on the next GOTO moves the
// tool to its end, so that the next record starts there; the axis of a
// record is turned by the matrix, never shifted.
TEST(TovrickMotion, CircleRecordsScaledAndTurned) {
  Post scaled(
      "PARTNO SCALED\n"
      "MACHIN/T3M,UNITS,INCHES,OUT,2\n"
      "FROM/0,0,1\n"
      "SPINDL/RPM,1000,CLW\n"
      "FEDRAT/10,IPM\n"
      "GOTO/1,0,0\n"
      "CIRCLE/0,0,0,0,0,1,1,0,0,0,0\n"
      "GOTO/0,-1,0\n"
      "CIRCLE/0,0,0,0,0,1,1\n"
      "GOTO/-1,0,0\n"
      "CIRCLE/0,0,0,0,0,1,1\n"
      "GOTO/0,1,0\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(scaled.res.exitCode, 0) << scaled.res.console;
  EXPECT_LINES(scaled.nc(), (std::vector<std::string>{
                             "N1 (SCALED)",
                             "N2 G90 X0. Y0. Z2. ",
                             "N3 S1000 M3 ",
                             "N4 G94 ",
                             "N5 G1 X2. Z0. F20. ",
                             // Centre, radius and end twice the part program's, as
                             // the start: a quarter clockwise (the axis with the
                             // tool axis).
                             "N6 G17 ",
                             "N7 G2 X0. Y-2. I-2. J0. ",
                             // The short record turns the way its axis points, from
                             // where the last arc ended.
                             "N8 G3 X-2. Y0. I0. J2. ",
                             // And the next from the end of that one.
                             "N9 G3 X0. Y2. I2. J0. ",
                             "N10 M5 M9 ",
                             "N11 M2 ",
                         }));

  Post turned(
      "PARTNO TURNED\n"
      "MACHIN/T3M\n"
      "FROM/0,0,1\n"
      "SPINDL/RPM,1000,CLW\n"
      "FEDRAT/10,IPM\n"
      "GOTO/1,0,0\n"
      "TRACUT/TRANSL,1,0,0\n"
      "GOTO/1,0,0\n"
      "CIRCLE/0,0,0,0,0,1,1,0,0,0,0\n"
      "GOTO/0,-1,0\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(turned.res.exitCode, 0) << turned.res.console;
  EXPECT_LINES(turned.nc(), (std::vector<std::string>{
                             "N1 (TURNED)",
                             "N2 G90 X0. Y0. Z1. ",
                             "N3 S1000 M3 ",
                             "N4 G94 ",
                             "N5 G1 X1. Z0. F10. ",
                             "N6 X2. ",
                             // Centre and end shifted by 1 in X; the axis still +Z:
                             // the XY plane, clockwise.
                             "N7 G17 ",
                             "N8 G2 X1. Y-1. I-1. J0. ",
                             "N9 M5 M9 ",
                             "N10 M2 ",
                         }));
}

// Macro files: the CAM system's jump point dropped while a macro file runs
// (the look-ahead reads the part program's next statement and gives it
// back); cycle points as calls of the cycle's macro file with the named
// values in a quoted PLABEL; the cancel as NOMORE; the rapid home
// convention: above CLIPZ dropped, just below it the RETRCT macro.
TEST(TovrickMotion, MacroFilesAndJumpPoints) {
  Install in;
  writeFile(in.cfg("T3M.CFG"), readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/tovrick/T3M.CFG"));
  writeFile(in.cfg("JUMP.MAC"),
            "RAPID\n"
            "GOTO/3,3,1\n"
            "TERMAC\n");
  writeFile(in.cfg("DRILL.MAC"),
            "PLABEL/\"(DRILL RTP RFP DPH UPM)\"\n"
            "PLABEL/G9(81) X1() Y1() F1()\n"
            "TERMAC\n");
  writeFile(in.cfg("NOMORE.MAC"),
            "PLABEL/G9(80)\n"
            "TERMAC\n");
  in.put("part.apt",
         "PARTNO MACROS\n"
         "MACHIN/T3M\n"
         "FROM/0,0,4\n"
         "SPINDL/RPM,1000,CLW\n"
         "SET/CAT2PT,ON\n"
         "RAPID\n"
         "GOTO/1,1,1\n"
         "CALL/JUMP\n"
         "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8,RTRCTO,1\n"
         "GOTO/3,3,0\n"
         "GOTO/4,3,0\n"
         "CYCLE/OFF\n"
         "SET/CYCMAC,ON\n"
         "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,6\n"
         "GOTO/1,1,0\n"
         "GOTO/2,1,0\n"
         "CYCLE/OFF\n"
         "RAPID\n"
         "GOTO/0,0,99\n"
         "RAPID\n"
         "GOTO/0,0,97\n"
         "FINI\n");
  Result res = in.post("Tovrick", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_LINES(lines(in.get("part.VRX")), (std::vector<std::string>{
                                           "N1 (MACROS)",
                                           "N2 G90 X0. Y0. Z4. ",
                                           "N3 S1000 M3 ",
                                           // The rapid is followed by no cycle: kept.
                                           "N4 G0 X1. Y1. ",
                                           "N5 Z1. ",
                                           // The macro's rapid to 3,3,1 is dropped: the cycle
                                           // returns by itself (RTRCTO,1: G98).
                                           "N6 G81 G98 X3. Y3. Z-0.5 R0.1 F8. ",
                                           "N7 X4. ",
                                           "N8 G80 ",
                                           // The call DRILL,RTP,0,RFP,0,CLR,0.1,DPH,0.5,...,UPM,6
                                           // (RTP: the Z of the last point before the CYCLE
                                           // statement): the values in the quoted text without a
                                           // last point; X and Y flagged by the point, the feed
                                           // placed.
                                           "(DRILL 0 0 0.5 6)",
                                           "N9 G81 X1. Y1. F6. ",
                                           // Later points of the modal cycle: their position.
                                           "N10 X2. ",
                                           "N11 G80 ",
                                           // GOTO/0,0,99 dropped; 0,0,97 walks RETRCT to HOMEZ,
                                           // the FROM point's Z; the cancel left the motion code
                                           // as G80.
                                           "N12 G0 Z4. ",
                                           "N13 M5 M9 ",
                                           "N14 M2 ",
                                       }));
  const std::vector<std::string> lst = lines(in.get("part.NCList"));
  auto from = [&](const std::string& l) { return std::find(lst.begin(), lst.end(), l); };
  // The macro file numbers its statements from 1; the drop is listed after
  // its GOTO; the part program goes on after the CALL/.
  auto at = from(echo(2, 6));
  while (at != lst.end() && at + 1 != lst.end() && at[1] != pad("GOTO/3,3,1", 120)) at = std::find(at + 1, lst.end(), echo(2, 6));
  ASSERT_NE(at, lst.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 7), (std::vector<std::string>{
                                                     echo(2, 6),
                                                     pad("GOTO/3,3,1", 120),
                                                     "--- REMOVED CATIA MFG_JUMP_DIST GOTO",
                                                     echo(3, 6),
                                                     pad("TERMAC", 120),
                                                     echo(9, 6),
                                                     pad("CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8,RTRCTO,1", 120),
                                                 }));
  EXPECT_NE(from("%%% WARNING - REMOVED CATIA TOOL CHANGE POINT -  ISN =    19"), lst.end());
}

// Work offsets, the origin shift, the feed scale with its plunge block,
// cutter compensation started on a move along Z alone, the cancel with D0,
// TRACUT, a tool axis off the vertical, the retracts and a CUTTER after the
// tool change.
TEST(TovrickMotion, OffsetsScaleCompensationAndRetract) {
  Post p(
      "PARTNO SETUP\n"
      "MACHIN/T3M\n"
      "FROM/0,0,4\n"
      "CUTTER/0.5\n"
      "LOADTL/2,LENGTH,4\n"
      "ORIGIN/FIXTUR,2\n"
      "SPINDL/RPM,1000,CLW\n"
      "ORIGIN/10,5,2\n"
      "RAPID\n"
      "GOTO/11,6,3\n"
      "FEDRAT/SCALE,0.5\n"
      "FEDRAT/10,IPM\n"
      "GOTO/11,6,2.5\n"
      "FEDRAT/SCALE,1\n"
      "CUTCOM/LEFT,2\n"
      "GOTO/11,6,2.4\n"
      "GOTO/13,6,2.4\n"
      "SET/CUTCOM,ZERO\n"
      "CUTCOM/OFF\n"
      "GOTO/13,7,2.4\n"
      "TRACUT/TRANSL,1,0,0\n"
      "GOTO/13,7,2.4\n"
      "TRACUT/NOMORE\n"
      "GOTO/13,7,2.4,0.6,0,0.8\n"
      "RAPID\n"
      "RETRCT\n"
      "RETRCT/TLLEN,ON\n"
      "RETRCT/5\n"
      "RETRCT\n"
      "RETRCT/TLLEN,OFF\n"
      "ORIGIN/FIXTUR,3\n"
      "CUTTER/0.6\n"
      "GOTO/13,7,5\n"
      "GOTO/14,7,5\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 (SETUP)",
                        "N2 G90 X0. Y0. Z4. ",
                        "N3 T2 M6 (TOOL= 2 DIA= 0.5000 LENGTH= 4.0000 )" + std::string(27, ' '),
                        // FIXTUR,2 while the restart is due: 2 + 53, written by the
                        // restart; the point less the origin 10,5,2.
                        "N4 G55 S1000 M3 ",
                        "N5 G0 X1. Y1. ",
                        "N6 G43 Z1. H2 ",
                        // Scale 0.5: the plunge first gets the scaled feed with "_",
                        // in place of the block's last blank, then the feed mode, then
                        // the move, which states its feed again: a control takes no
                        // feed over a change of feed mode.
                        "N7 F5._",
                        "N8 G94 ",
                        "N9 G1 Z0.5 F5. ",
                        // The compensation starts on a move along Z alone: X and Y
                        // are written anyway; the scale is 1 again.
                        "N10 G41 X1. Y1. Z0.4 F10. D2 ",
                        "N11 X3. ",
                        // The cancel under SET/CUTCOM,ZERO writes D0.
                        "N12 G40 Y2. D0 ",
                        // TRACUT shifts X by 1 after the origin.
                        "N13 X4. ",
                        // The axis 0.6,0,0.8 is reported; the point goes as programmed.
                        "N14 X3. ",
                        // RETRCT: the clearance plane 2 at rapid, which takes the
                        // RAPID; RETRCT/5 and then the plane (G0 still in force),
                        // each less the tool length 4.
                        "N15 G0 Z2. ",
                        "N16 Z1. ",
                        "N17 Z-2. ",
                        // FIXTUR,3 with no restart due: written at once.
                        "N18 G56 ",
                        // No rapid pending: the move rises (5 - 2) at the feed.
                        "N19 G1 Z3. ",
                        "N20 X4. ",
                        "N21 M5 M9 ",
                        "N22 M2 ",
                    }));
  const std::vector<std::string> lst = p.listing();
  auto count = [&](const std::string& prefix) {
    return std::count_if(lst.begin(), lst.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("%%% WARNING - CUTCOM NOT FOLLOWED BY XY MOVE --  ISN =    16"), 1);
  // The CUTTER after the tool change: reported at the next point only.
  EXPECT_EQ(count("%%% WARNING - MISSING LOAD/TOOL COMMAND -------  ISN =    33"), 1);
  EXPECT_EQ(count("%%% WARNING - MISSING LOAD/TOOL COMMAND"), 1);
  const std::string err = "!!! ERROR!  - TOOL AXIS NOT NORMAL TO XY PLANE-  ISN =    24";
  auto at = std::find(lst.begin(), lst.end(), err);
  ASSERT_NE(at, lst.end());
  EXPECT_EQ(at[1], " TOOL VECTOR K-COMP =   0.8000");
}

// SET options in the part program: the work offset for the restart, the
// plus sign, the tool length added to every Z, cycles written whole at
// every point, the height of the CAM system's tool-change points, no
// warning for a move with the spindle off; three statements refused. After
// MULTAX the restart and the program end take their 4-axis macros.
TEST(TovrickMotion, SetOptions) {
  Post p(
      "PARTNO SETS\n"
      "MACHIN/T3M\n"
      "FROM/0,0,4\n"
      "SET/ORIGIN,2\n"
      "SET/FORMAT,PLUS,ON\n"
      "SET/TLCOMP,ON\n"
      "SET/CYCLE,MODAL,OFF\n"
      "SET/CLIPZ,50\n"
      "SET/NOSPIN,WARNG,OFF\n"
      "SET/CYCLE,EXPAND,YES\n"
      "SET/FORMAT,ZEROS,ON\n"
      "SET/TLAXIS,0,0,1\n"
      "MULTAX\n"
      "CUTTER/0.5\n"
      "LOADTL/1,LENGTH,3\n"
      "RAPID\n"
      "GOTO/1,1,1\n"
      "FEDRAT/10,IPM\n"
      "GOTO/1,1,0.5\n"
      "SPINDL/RPM,1000,CLW\n"
      "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8\n"
      "GOTO/1,1,0\n"
      "GOTO/2,1,0\n"
      "CYCLE/OFF\n"
      "RAPID\n"
      "GOTO/0,0,51\n"
      "RAPID\n"
      "GOTO/0,0,49\n"
      "FINI\n",
      "T3M.CFG");
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 (SETS)",
                        // The FROM block comes from the pass before the SET statements.
                        "N2 G90 X0. Y0. Z4. ",
                        "N3 T1 M6 " + kTool1,
                        // RESTAR4 with the work offset 2 + 53 and Z 1 + 3; the
                        // registers in the table's order.
                        "N4 G0 G43 G55 X+1. Y+1. Z+4. H1 ",
                        // No spindle: no warning.
                        "N5 G94 ",
                        "N6 G1 Z+3.5 F10. ",
                        "N7 S1000 M3 ",
                        // Each point writes the whole cycle block.
                        "N8 G81 G99 X+1. Y+1. Z+2.5 R+3.1 F8. ",
                        "N9 G81 G99 X+2. Y+1. Z+2.5 R+3.1 F8. ",
                        "N10 G80 ",
                        // 51 is above CLIPZ: dropped; 49 is within 2 of it: RETRCT to
                        // the FROM point's Z.
                        "N11 G0 Z+4. ",
                        "N12 M9 ",
                        "N13 M30 ",
                    }));
  const std::vector<std::string> lst = p.listing();
  EXPECT_TRUE(has(lst, "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   EXPAND ISN =    10"));
  EXPECT_TRUE(has(lst, "!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =    11"));
  EXPECT_TRUE(has(lst, "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   TLAXIS ISN =    12"));
  EXPECT_TRUE(has(lst, "%%% WARNING - REMOVED CATIA TOOL CHANGE POINT -  ISN =    26"));
  EXPECT_EQ(std::count_if(lst.begin(), lst.end(),
                          [](const std::string& l) { return l.find("MACHINING WITH SPINDLE OFF") != std::string::npos; }),
            0);
}

}  // namespace
}  // namespace zem::test
