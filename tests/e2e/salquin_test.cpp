// Salquin, the turning centre, through the real program: what a run writes
// to the console, the listing, the status file and the NC program, with a
// small lathe configuration of the test's own (fixtures/salquin/L2.CFG) and
// the outputs written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/support/install.h"
#include "tests/support/posting.h"
#include "tests/support/summary.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

// A part program posted with a test configuration (the run's clock fixed at
// 2026-01-02 03:04:05).
struct Post : Posting {
  explicit Post(const std::string& apt, const std::string& cfg = "L2.CFG", const std::string& input = "")
      : Posting("Salquin", apt, "part", cfg.empty() ? "" : "tests/e2e/fixtures/salquin/" + cfg, input) {}
  // The listing's block lines and time lines, in order.
  std::vector<std::string> blocksAndTimes() const {
    std::vector<std::string> out;
    const std::regex block("N[0-9]+ .*|                                                     TIME = .*");
    for (const std::string& l : listing())
      if (std::regex_match(l, block)) out.push_back(l);
    return out;
  }
};

const std::string kNotice = "Zemlot NC postprocessors are licensed to Quillmont, Inc; do not copy them.";
// The program's name held in its field of 6, as the lathe holds its names.
const std::string kTitle = pad("Salqui 2-Axis Horizontal Turning Center - Zemlot Salquin", 80);
const std::string kPrep = pad("prepared for Quillmont, Inc by Varnic 64-bit 31-JAN-2013", 80);
const std::string kUpdate = pad(" L2 TEST LATHE", 73);

// The time line of a block: from column 53, the block's time and the total.
std::string timeLine(const std::string& times) { return std::string(52, ' ') + " TIME = " + times; }

// The console of a run that ends with the success banner.
std::vector<std::string> successConsole(const std::string& time, const std::string& size) {
  return {"",
          "INPUT FILE  = part.apt        ",
          "LIST FILE   = part.NCList     ",
          "STATUS FILE = part.NCStat     ",
          "",
          " ** OPENED AND READING CONFIGURATION FILE: L2.CFG      ",
          kUpdate,
          "",
          pad("DATA FILE   = part.VRX", 270),
          kNotice,
          kTitle,
          kPrep,
          "",
          "",
          "  ************************************************",
          "  **  SUCCESSFUL TERMINATION OF POSTPROCESSING  **",
          "  ************************************************",
          "",
          " TOTAL MACHINING TIME  = " + time,
          " PROGRAM SIZE IN BYTES = " + size,
          "",
          " ENTER ANY CHARACTER TO CLOSE WINDOW"};
}

// A turned part: a turret change with its text, constant surface speed
// under its clamp, feed per revolution, facing past the centre line, a
// taper, two arcs (clockwise and counter-clockwise in the ZX plane), a
// second tool with the retract and its restart at direct speed, a thread,
// the reference return and the program end.
TEST(Salquin, TurnedPart) {
  Post p(
      "PARTNO SHAFT 1\n"
      "MACHIN/L2\n"
      "FROM/5,0,5\n"
      "TPRINT/OD TURN\n"
      "TURRET/FACE,1,ADJUST,1\n"
      "SPINDL/MAXRPM,2500\n"
      "SPINDL/SFM,400,CLW\n"
      "COOLNT/ON\n"
      "FEDRAT/0.01,IPR\n"
      "RAPID\n"
      "GOTO/1.1,0,0.1\n"
      "GOTO/1.1,0,0\n"
      "GOTO/-0.02,0,0\n"
      "RAPID\n"
      "GOTO/0.9,0,0.1\n"
      "GOTO/0.9,0,-1\n"
      "TAPER/NEXT\n"
      "GOTO/1,0,-1.5\n"
      "INDIRV/0,0,-1\n"
      "TLON,GOFWD/(CYLNDR/1.25,0,-1.5,0,1,0,0.25),TANTO,(PLANE/(POINT/1.25,0,-1.75),PERPTO,(VECTOR/0,1,0))\n"
      "INDIRV/1,0,0\n"
      "TLON,GOFWD/(CYLNDR/1.25,0,-2.0,0,1,0,0.25),TANTO,(PLANE/(POINT/1.5,0,-2.0),PERPTO,(VECTOR/0,1,0))\n"
      "TPRINT/THREAD\n"
      "TURRET/FACE,3,ADJUST,3\n"
      "SPINDL/RPM,600,CLW\n"
      "GOTO/0.8,0,0.2\n"
      "GOTO/0.73,0,0.2\n"
      "THREAD/TURN,16\n"
      "GOTO/0.73,0,-1\n"
      "RAPID\n"
      "GOTO/0.8,0,-1\n"
      "RAPID\n"
      "GOTO/0.8,0,0.2\n"
      "GOHOME\n"
      "FINI\n");
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;

  // The header of START: the title numbered 1. The first tool's text rides
  // on its turret word; the clamp goes out before the restart's G96; the
  // restart is the first move, at rapid. X is a diameter (facing ends at
  // past the centre line); the taper mark U0 rides on the move after
  // TAPER/NEXT; the arcs give I (radial, a radius) and K (axial). The second
  // change retracts to the home point (X10. Z5., the FROM point), writes
  // the tool text on a line of its own, and restarts at direct speed; G32
  // carries the lead.
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "%",
                        "N1 (SHAFT 1)",
                        "N2 G90 G20 ",
                        "N3 T0101 (OD TURN)",
                        "N4 G92 S2500 ",
                        "N5 G54 G96 S400 M03 ",
                        "N6 G0 X2.2 Z0.1 M08 ",
                        "N7 G01 G95 Z0. F0.01 ",
                        "N8 X-0.04 ",
                        "N9 G0 X1.8 Z0.1 ",
                        "N10 G01 Z-1. ",
                        "N11 X2. Z-1.5 U0. ",
                        "N12 G02 X2.5 Z-1.75 I0.25 K0. ",
                        "N13 G03 X3. Z-2. I0. K-0.25 ",
                        "N14 M09 ",
                        "N15 G0 X10. Z5. ",
                        pad("(THREAD)", 119),
                        "N16 T0303 ",
                        "N17 G54 G97 S600 M03 ",
                        "N18 G0 X1.6 Z0.2 M08 ",
                        "N19 G01 G95 X1.46 F0.01 ",
                        "N20 G32 Z-1. F0.0625 ",
                        "N21 G0 X1.6 ",
                        "N22 Z0.2 ",
                        "N23 G28 U0. W0. ",
                        "N24 M09 ",
                        "N25 M05 ",
                        "N26 M30 ",
                        "%",
                    }));

  // Times: the radial travel (half the X difference) and Z; rapid at 200 a
  // minute; feed per revolution times the spindle speed, under constant
  // surface speed 400 * 3.82 / the mean diameter (the clamp 2500 above it);
  // the thread at lead * 600.
  EXPECT_EQ(p.blocksAndTimes(), (std::vector<std::string>{
                                    "N2 G90 G20 ",
                                    "N3 T0101 ",
                                    "N4 G92 S2500 ",
                                    "N5 G54 G96 S400 M03 ",
                                    "N6 G0 X2.2 Z0.1 M08 ",
                                    timeLine("     0.031     0.031"),
                                    "N7 G01 G95 Z0. F0.01 ",
                                    timeLine("     0.014     0.046"),
                                    "N8 X-0.04 ",
                                    timeLine("     0.082     0.128"),
                                    "N9 G0 X1.8 Z0.1 ",
                                    timeLine("     0.005     0.132"),
                                    "N10 G01 Z-1. ",
                                    timeLine("     0.130     0.262"),
                                    "N11 X2. Z-1.5 U0. ",
                                    timeLine("     0.063     0.325"),
                                    "N12 G02 X2.5 Z-1.75 I0.25 K0. ",
                                    timeLine("     0.052     0.377"),
                                    "N13 G03 X3. Z-2. I0. K-0.25 ",
                                    timeLine("     0.064     0.441"),
                                    "N14 M09 ",
                                    "N15 G0 X10. Z5. ",
                                    timeLine("     0.039     0.480"),
                                    "N16 T0303 ",
                                    "N17 G54 G97 S600 M03 ",
                                    "N18 G0 X1.6 Z0.2 M08 ",
                                    timeLine("     0.032     0.512"),
                                    "N19 G01 G95 X1.46 F0.01 ",
                                    timeLine("     0.012     0.524"),
                                    "N20 G32 Z-1. F0.0625 ",
                                    timeLine("     0.032     0.556"),
                                    "N21 G0 X1.6 ",
                                    timeLine("     0.000     0.556"),
                                    "N22 Z0.2 ",
                                    timeLine("     0.006     0.562"),
                                    "N23 G28 U0. W0. ",
                                    "N24 M09 ",
                                    "N25 M05 ",
                                    "N26 M30 ",
                                }));

  // The size counts every block with its blank, not the text lines.
  EXPECT_LINES(lines(p.res.console), successConsole("      0.56", "     391"));
}

// The drilling cycles on the centre line under the tail stock: each canned
// cycle as one block (per-minute feed with G94 while per-revolution feed is
// in force, the depth and R level as absolute Z values), the tapping cycle
// by the spindle's direction, a chip-breaking cycle written as moves and
// rapid out of its hole to the clearance point, the cancel blocks, the tail
// stock in and out.
TEST(Salquin, DrillingCyclesAndTailStock) {
  Post p(
      "PARTNO DRILLS\n"
      "MACHIN/L2\n"
      "FROM/5,0,5\n"
      "TURRET/FACE,5,ADJUST,5\n"
      "SPINDL/RPM,800,CLW\n"
      "FEDRAT/0.004,IPR\n"
      "GOTO/0,0,0.5\n"
      "TLSTCK/IN,3.25\n"
      "CYCLE/DRILL,DEPTH,1,CLEAR,0.1,IPM,4\n"
      "GOTO/0,0,0\n"
      "CYCLE/DEEP,STEP,0.25,DEPTH,1.5,CLEAR,0.1,IPM,3\n"
      "GOTO/0,0,0\n"
      "CYCLE/CBORE,DEPTH,0.5,CLEAR,0.1,DWELL,0.5\n"
      "GOTO/0,0,0\n"
      "SPINDL/RPM,500,CCLW\n"
      "CYCLE/TAP,DEPTH,0.5,CLEAR,0.2,TPI,20\n"
      "GOTO/0,0,0\n"
      "CYCLE/BORE,DEPTH,0.75,CLEAR,0.1,IPM,2\n"
      "GOTO/0,0,0\n"
      "CYCLE/OFF\n"
      "CYCLE/BRKCHP,STEP,0.4,DEPTH,1,CLEAR,0.1,IPM,6\n"
      "CYCLE/EXPAND,ON\n"
      "GOTO/0,0,0\n"
      "CYCLE/OFF\n"
      "TLSTCK/OUT\n"
      "RAPID\n"
      "GOTO/0,0,1\n"
      "FINI\n");
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "%",
                        "N1 (DRILLS)",
                        "N2 G90 G20 ",
                        "N3 T0505 ",
                        "N4 G54 G97 S800 M03 ",
                        "N5 G0 X0. Z0.5 M09 ",
                        "#56154 =   3.2500",
                        "N6 M841 ",
                        "N7 M741 ",
                        "N8 G81 G94 X0. Z-1. R0.1 F4. ",
                        "N9 G83 X0. Z-1.5 R0.1 Q0.25 F3. ",
                        "N10 G82 X0. Z-0.5 R0.1 P0.5 F5. ",
                        "N11 S500 M04 ",
                        "N12 G74 X0. Z-0.5 R0.2 F25. ",
                        "N13 G76 X0. Z-0.75 R0.1 F2. ",
                        "N14 G80 ",
                        "N15 G0 Z0.1 ",
                        "N16 G01 Z-0.4 F6. ",
                        "N17 Z-0.3 F100. ",
                        "N18 Z-0.8 F6. ",
                        "N19 Z-0.7 F100. ",
                        "N20 Z-1. F6. ",
                        "N21 G0 Z0.1 ",
                        "N22 G80 ",
                        "N23 M32 ",
                        "N24 G0 Z1. ",
                        "N25 M09 ",
                        "N26 M05 ",
                        "N27 M30 ",
                        "%",
                    }));
  // The control variable line goes to the listing after its statement too.
  const std::vector<std::string> lst = p.listing();
  EXPECT_NE(std::find(lst.begin(), lst.end(), "#56154 =   3.2500"), lst.end());
  // The pecks are timed from the block before each: 0.27 minutes with the
  // restart's rapid (the way out of the chip-breaking hole and the rapid
  // after it cover the same 2 inches as one rapid from the bottom).
  EXPECT_LINES(lines(p.res.console), successConsole("      0.27", "     397"));
}

// Options and offsets: radius programming, a work offset given while the
// restart waits, the G92 datum, metric formats, the origin shift, travel
// limits with their listing and warning, LIMITS/ADJUST, ORIGIN/FIXTUR with
// ADJUST, GOHOME/UAXIS, the optional skip and the restart it arms, and the
// errors of forms the lathe does not take.
TEST(Salquin, OptionsOffsetsAndLimits) {
  Post p(
      "PARTNO OPTIONS\n"                  // 1
      "MACHIN/L2\n"                       // 2
      "FROM/5,0,5\n"                      // 3
      "SET/XCOORD,RADIUS\n"               // 4
      "TURRET/FACE,2,ADJUST,2\n"          // 5
      "SPINDL/RPM,1000,CLW\n"             // 6
      "ORIGIN/FIXTUR,2\n"                 // 7
      "GOTO/1,0,0.1\n"                    // 8
      "ORIGIN/DATUM,1,0,0.1\n"            // 9
      "SET/XCOORD,DIAMTR\n"               // 10
      "MODE/MM\n"                         // 11
      "FEDRAT/0.0125,IPR\n"               // 12
      "GOTO/1.2345,0,-0.5\n"              // 13
      "MODE/INCHES\n"                     // 14
      "ORIGIN/0.5,0.25\n"                 // 15
      "GOTO/1.25,0,-0.5\n"                // 16
      "LIMITS/XAXIS,-1,4,ZAXIS,-10,1\n"   // 17
      "GOTO/2.5,0,-0.5\n"                 // 18
      "LIMITS/OFF\n"                      // 19
      "LIMITS/ADJUST,1,2,0\n"             // 20
      "LIMITS/ADJUST,1,2\n"               // 21
      "LIMITS/YAXIS,0,1\n"                // 22
      "ORIGIN/FIXTUR,54\n"                // 23
      "ORIGIN/FIXTUR,1,ADJUST,1,1,0\n"    // 24
      "GOHOME/UAXIS,2.5\n"                // 25
      "GOHOME/XAXIS\n"                    // 26
      "SET/ZANAL,ON\n"                    // 27
      "OPSKIP/ON\n"                       // 28
      "GOTO/2,0,-0.5\n"                   // 29
      "OPSKIP/OFF\n"                      // 30
      "GOTO/2,0,-0.6\n"                   // 31
      "FINI\n");                          // 32
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  // The restart writes the offset given while it waited; X a radius until
  // XCOORD,DIAMTR. MODE/MM after the first move is refused (the control
  // was told inches): the numbers stay inches, in their formats. The origin
  // shift moves Z by 0.5 and X by 0.25 (before
  // doubling). The optional skip marks the block; OPSKIP/OFF arms the
  // restart, whose blocks follow unmarked. After the reference return the
  // next move writes every axis: the control no longer stands at the last Z
  // written in the part's frame.
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "%",
                        "N1 (OPTIONS)",
                        "N2 G90 G20 ",
                        "N3 T0202 ",
                        "N4 G55 G97 S1000 M03 ",
                        "N5 G0 X1. Z0.1 M09 ",
                        "N6 G92 X1. Z0.1 ",
                        "N7 G01 G95 X2.469 Z-0.5 F0.0125 ",
                        "N8 X2. Z-1. ",
                        "N9 X4.5 ",
                        "N10 G107 ",
                        "N11 G54 ",
                        "N12 G28 U2.5 ",
                        "/N13 X3.5 Z-1. ",
                        "N14 G54 G97 S1000 M03 ",
                        "N15 G0 X3.5 Z-1.1 M09 ",
                        "N16 M09 ",
                        "N17 M05 ",
                        "N18 M30 ",
                        "%",
                    }));
  const std::vector<std::string> lst = p.listing();
  // LIMITS: the X and Z ranges after each statement that set them.
  EXPECT_TRUE(has(lst, "<<<< X-AXIS LIMITS =      -1.0000      4.0000"));
  EXPECT_TRUE(has(lst, "<<<< Z-AXIS LIMITS =     -10.0000      1.0000"));
  EXPECT_TRUE(has(lst, "%%% WARNING - OVER  X-AXIS LIMIT OF     4.00 AT SEQNO     9."));
  EXPECT_TRUE(has(lst, "<<<< X-AXIS LIMITS =      -2.0000      3.0000"));
  EXPECT_TRUE(has(lst, "<<<< Z-AXIS LIMITS =     -12.0000     -1.0000"));
  // ORIGIN/FIXTUR,m,ADJUST,a,b,c: X by a, Z by b.
  EXPECT_TRUE(has(lst, "<<<< X-AXIS LIMITS =      -3.0000      2.0000"));
  EXPECT_TRUE(has(lst, "<<<< Z-AXIS LIMITS =     -13.0000     -2.0000"));
  EXPECT_TRUE(has(lst, "!!! ERROR!  - UNITS NOT SAME AS MACHIN UNITS --  ISN =    11"));
  EXPECT_TRUE(has(lst, "!!! ERROR!  - SYNTAX, PARAMETER WORD EXPECTED -  ISN =    21"));
  EXPECT_TRUE(has(lst, "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   YAXIS  ISN =    22"));
  EXPECT_TRUE(has(lst, "%%% ERROR INVALID PARAMETER ===> XAXIS           "));
  EXPECT_TRUE(has(lst, "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   ZANAL  ISN =    27"));
  // The console: the message lines and the GOHOME error line; four errors
  // counted by the message routine and one by GOHOME itself.
  const std::string con = p.res.console;
  EXPECT_NE(con.find("\n %%% ERROR INVALID PARAMETER ===> XAXIS           \n"), std::string::npos) << con;
  EXPECT_NE(con.find("\n   5 ERRORS FOUND DURING POSTPROCESSING\n"), std::string::npos) << con;
}

// The configuration reader: the lathe's register names (no A3, M10 read as
// M1), its macro names (RESTAR4 stored as RESTAR, GOHOMX and GOHOMZ), the
// feed limits of the F1 line, and its stops.
TEST(Salquin, ConfigurationReader) {
  const std::string l2 = readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/salquin/L2.CFG");
  auto variant = [&](const std::string& from, const std::string& to) {
    EXPECT_NE(l2.find(from), std::string::npos) << from;
    return replacedOnce(l2, from, to);
  };
  const std::string apt = "PARTNO CFG\nMACHIN/L3\nFROM/5,0,5\nFINI\n";
  struct Case {
    std::string cfg;
    int exit;
    std::string console;  // a line the console shows
  } cases[] = {
      // A rotary register line of the mills is no register of the lathe.
      {variant("REGDEF/M0,", "REGDEF/A3,A,414,414,T,-9,9\nREGDEF/M0,"), 2, " ### INVALID REGISTER:A3              "},
      // M10 is read as M1: its group line needs its 7 words.
      {variant("REGDEF/M1,M,220,220,F,6", "REGDEF/M10,M,220,220,F,6,7"), 2, " ### INVALID # PARAMETERS REGISTER=M1 "},
      {variant("REGDEF/M1,M,220,220,F,6", "REGDEF/M10,M,220,220,F,6"), 0, ""},
      // RESTAR4 is stored as RESTAR.
      {variant("MACRO/RESTAR\n", "MACRO/RESTAR4\n"), 0, ""},
      {variant("MACRO/PRGEND", "MACRO/MOVEW\nEND\nMACRO/PRGEND"), 2, " ### UNKNOWN SEQUENCE MACRO=MOVEW"},
      // The end of the file in section two.
      {l2.substr(0, l2.find("REGDEF/X1")), 2, "%%% WARNING - ATTEMPED READ PAST END OF FILE --  ISN =     0"},
  };
  for (const Case& c : cases) {
    Install in;
    writeFile(in.cfg("L3.CFG"), c.cfg);
    in.put("part.apt", apt);
    const Result res = in.post("Salquin", {"part.apt"});
    EXPECT_EQ(res.exitCode, c.exit) << res.console;
    if (!c.console.empty()) {
      EXPECT_NE(res.console.find(c.console), std::string::npos) << res.console;
    }
  }

  // The F1 line's range is the range of the feed per minute.
  Install in;
  writeFile(in.cfg("L3.CFG"), l2);
  in.put("part.apt", "PARTNO CFG\nMACHIN/L3\nFROM/5,0,5\nFEDRAT/500,IPM\nFEDRAT/0.5,IPR\nFINI\n");
  const Result res = in.post("Salquin", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_NE(res.console.find("%%% WARNING - FEDRAT REQUESTED EXCEEDS MAXIMUM-  ISN =     4"), std::string::npos)
      << res.console;
  EXPECT_EQ(res.console.find("ISN =     5"), std::string::npos) << res.console;
}

// Without a configuration of its name the lathe reads the shipped
// configuration of its own name, held in 6 characters (Salqui.CFG); without
// that either it asks, and "q" ends the run.
TEST(Salquin, ConfigurationSearch) {
  Post p("PARTNO SEARCH\nMACHIN/LATHE7\nFROM/5,0,5\nFINI\n", "");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_NE(p.res.console.find("** MACHIN/LATHE7 CONFIGURATION NOT FOUND!"), std::string::npos) << p.res.console;
  EXPECT_NE(p.res.console.find(" ** OPENED AND READING CONFIGURATION FILE: Salqui.CFG"), std::string::npos)
      << p.res.console;

  Install in;
  std::filesystem::remove(in.cfg("Salqui.CFG"));
  in.put("part.apt", "PARTNO SEARCH\nMACHIN/LATHE7\nFROM/5,0,5\nFINI\n");
  const Result res = in.post("Salquin", {"part.apt"}, "quit\n");
  EXPECT_EQ(res.exitCode, 2) << res.console;
  EXPECT_NE(res.console.find("*** TERMINATING POSTPROCESSING ***"), std::string::npos) << res.console;
}

}  // namespace
}  // namespace zem::test
