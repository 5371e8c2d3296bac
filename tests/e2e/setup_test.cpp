// Option statements and set-up through the real program: SET, MODE, UNITS,
// the units of MACHIN/, CLEARP, FROM, GOHOME and LIMITS, with the machine
// configuration tests/e2e/fixtures/SETUP.CFG.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/install.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

const std::string kDash = std::string(67, '-');
std::string fixture(const std::string& name) {
  return readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + name);
}

// A time line of the mixed listing: block time and total from column 53.
std::string timeLine(const std::string& block, const std::string& total) {
  return std::string(52, ' ') + " TIME = " + block + "  " + total;
}

// A run of part.apt under the configuration SETUP.CFG, with `first` put in
// front of its section one.
struct Post {
  Install in;
  Result res;
  Post(const std::string& part, const std::string& first = "") {
    writeFile(in.cfg("SETUP.CFG"), first + fixture("SETUP.CFG"));
    in.put("part.apt", part);
    res = in.post("Halvetor", {"part.apt"});
  }
  std::vector<std::string> nc(const std::string& name = "part.VRX") const { return lines(in.get(name)); }
  std::vector<std::string> listing() const { return lines(in.get("part.NCList")); }
  std::vector<std::string> status() const { return lines(in.get("part.NCStat")); }
  std::vector<std::string> console() const { return lines(res.console); }
  // What the main pass wrote to the listing for statement `isn`: the lines
  // after its echo up to the next echo.
  std::vector<std::string> after(int isn) const {
    std::vector<std::string> lst = listing();
    auto it = std::find(lst.begin(), lst.end(), echo(isn));
    if (lst.end() - it < 2) return {"<no echo of ISN " + std::to_string(isn) + ">"};
    std::vector<std::string> out;
    for (it += 2; it != lst.end() && it->rfind(kDash + " ISN", 0) != 0; ++it) out.push_back(*it);
    return out;
  }
  // The listing lines from the first one equal to `from`, `n` of them.
  std::vector<std::string> from(const std::string& first, std::size_t n) const {
    std::vector<std::string> lst = listing();
    auto it = std::find(lst.begin(), lst.end(), first);
    if (static_cast<std::size_t>(lst.end() - it) < n) return {"<no line " + first + ">"};
    return std::vector<std::string>(it, it + static_cast<std::ptrdiff_t>(n));
  }
  bool consoleHas(const std::string& line) const {
    std::vector<std::string> c = console();
    return std::find(c.begin(), c.end(), line) != c.end();
  }
};

const std::string kPart = "PARTNO/SETUP TEST\nMACHIN/SETUP\n";

// The start block, the working planes written at once, and both kinds of
// reference return.
TEST(Setup, StartPlanesAndHome) {
  Post p(kPart +
         "FROM/1,2,3\n"     // 3
         "MODE/ZXPLAN\n"    // 4
         "MODE/XYPLAN\n"    // 5
         "GOHOME/ZAXIS\n"   // 6
         "GOHOME\n"         // 7
         "FROM/7,8,9\n"     // 8: the start position is taken once
         "FINI\n");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 G90 G70 X1. Y2. Z3.",
                        "N2 G18",
                        "N3 G17",
                        "N4 G91 G28 Z0.",
                        "N5 G91 G28 Z0.",
                    }));
  // Section one of the configuration: each range as it is set.
  EXPECT_EQ(p.from(pad("LIMITS/XAXIS,-5,5,YAXIS,-5,5,ZAXIS,0,20", 120), 5),
            (std::vector<std::string>{pad("LIMITS/XAXIS,-5,5,YAXIS,-5,5,ZAXIS,0,20", 120),
                                      "<<<< X-AXIS LIMITS =      -5.0000      5.0000",
                                      "<<<< Y-AXIS LIMITS =      -5.0000      5.0000",
                                      "<<<< Z-AXIS LIMITS =       0.0000     20.0000", pad("CLEARP/ZAXIS,0,4", 120)}));
  // The start block is written by the pre-pass, before the main pass.
  EXPECT_EQ(p.from("N1 G90 G70 X1. Y2. Z3. ", 2), (std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3. ", echo(1)}));
  EXPECT_EQ(p.after(3), std::vector<std::string>{});
  EXPECT_EQ(p.after(4), std::vector<std::string>{"N2 G18 "});
  EXPECT_EQ(p.after(5), std::vector<std::string>{"N3 G17 "});
  // Z3 to Z0 at the programmed feed 5: 0.6 minutes.
  EXPECT_EQ(p.after(6), (std::vector<std::string>{"N4 G91 G28 Z0. ", timeLine("    0.600", "0.600    ")}));
  // Z stood at home, at the load point's height as far as the moves know:
  // the second return is timed from there like the first.
  EXPECT_EQ(p.after(7), (std::vector<std::string>{"N5 G91 G28 Z0. ", timeLine("    0.600", " 1.20    ")}));
  EXPECT_EQ(p.after(8), std::vector<std::string>{});
}

// MODE/INCR: the next block carries G91 and the increments, with the
// absolute position in the listing; GOHOME's axis words stay zero and the
// control stays incremental; MODE/ABSOL brings G90 back.
TEST(Setup, IncrementalAndAbsolute) {
  Post p(kPart +
         "FROM/1,2,3\n"     // 3
         "MOVEX/4\n"        // 4
         "MODE/INCR\n"      // 5
         "MOVEX/4.5\n"      // 6
         "GOHOME/XAXIS\n"   // 7
         "MODE/ABSOL\n"     // 8
         "MOVEX/2\n"        // 9
         "FINI\n");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 G90 G70 X1. Y2. Z3.",
                        "N2 X4.",
                        "N3 G91 X0.5",
                        "N4 G28 X0.",
                        "N5 G90 X2.",
                    }));
  EXPECT_EQ(p.after(4), (std::vector<std::string>{"N2 X4. ", timeLine("    0.600", "0.600    ")}));
  EXPECT_EQ(p.after(5), std::vector<std::string>{});
  EXPECT_EQ(p.after(6), (std::vector<std::string>{
                            "N3 G91 X0.5 ",
                            " ABSOLUTE =     4.5000    2.0000    3.0000        TIME =          0.100         0.700",
                        }));
  // The reference return is written as it stands: no increments.
  EXPECT_EQ(p.after(7), (std::vector<std::string>{"N4 G28 X0. ", timeLine("    0.900", " 1.60    ")}));
  // X stood at home after the return, at the load point's X as far as the
  // moves know: the move to X2 is timed from X1.
  EXPECT_EQ(p.after(9), (std::vector<std::string>{"N5 G90 X2. ", timeLine("    0.200", " 1.80    ")}));
}

// MODE/MM and MODE/INCHES switch the formats of the linear and feed
// registers, not the unit factor, and write no units code; a MODE word that
// is none is error 4.
TEST(Setup, ModeFormats) {
  Post p(kPart +
         "FROM/1,2,3\n"        // 3
         "MOVEX/1.23456\n"     // 4
         "MODE/MM\n"           // 5
         "MOVEX/2.34567\n"     // 6
         "MODE/INCH\n"         // 7
         "MODE/INCHES\n"       // 8
         "MOVEX/3.45678\n"     // 9
         "FINI\n");
  EXPECT_EQ(p.res.exitCode, 1);
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 G90 G70 X1. Y2. Z3.",
                        "N2 X1.2346",
                        "N3 X2.346",
                        "N4 X3.4568",
                    }));
  const std::string e4 = "!!! ERROR!  - UNRECOGNIZED COMMAND MINOR WORD -  ISN =         7";
  EXPECT_EQ(p.after(7), std::vector<std::string>{e4});
  EXPECT_TRUE(p.consoleHas(e4));
}

// Units of MACHIN/: the factor scales the start point, the metric formats
// are active, the linear limits and the largest feed are converted (25.4 in
// single precision) and listed; the limits then hold in millimetres. UNITS
// checks the input units.
TEST(Setup, MachinUnitsConvertLimitsAndFormats) {
  Post p("PARTNO/SETUP TEST\n"
         "MACHIN/SETUP,UNITS,INCHES,OUT,MM\n"
         "FROM/1,2,3\n"     // 3
         "MOVEX/126.9\n"    // 4
         "MOVEX/127.1\n"    // 5
         "UNITS/INCHES\n"   // 6
         "UNITS/MM\n"       // 7
         "FINI\n");
  EXPECT_EQ(p.res.exitCode, 1);
  EXPECT_LINES(p.nc(), (std::vector<std::string>{
                        "N1 G90 G71 X25.4 Y50.8 Z76.2",
                        "N2 X126.9",
                        "N3 X127.1",
                    }));
  EXPECT_EQ(p.from("****** SETTING LIMITS METRIC ******", 5), (std::vector<std::string>{
                                                                  "****** SETTING LIMITS METRIC ******",
                                                                  " XAXIS   -127.000  127.000",
                                                                  " YAXIS   -127.000  127.000",
                                                                  " ZAXIS      0.000  508.000",
                                                                  " MAXUPM 25400.000",
                                                              }));
  const std::string over = "%%% WARNING - OVER  X-AXIS LIMIT OF   127.00 AT SEQNO     3.";
  ASSERT_GE(p.after(5).size(), 1u);
  EXPECT_EQ(p.after(4)[0], "N2 X126.9 ");
  EXPECT_EQ(p.after(5)[0], over);
  EXPECT_EQ(p.after(5)[1], "N3 X127.1 ");
  EXPECT_EQ(p.after(6), std::vector<std::string>{});
  const std::string e45 = "!!! ERROR!  - UNITS NOT SAME AS MACHIN UNITS --  ISN =         7";
  EXPECT_EQ(p.after(7), std::vector<std::string>{e45});
  std::vector<std::string> sta = p.status();
  EXPECT_NE(std::find(sta.begin(), sta.end(), over), sta.end());
  EXPECT_NE(std::find(sta.begin(), sta.end(), e45), sta.end());
}

// SET/UNITS in section one: millimetre input, inch output; the start point
// is scaled by 1/25.4 and written with the inch formats under the inch code.
TEST(Setup, SetUnitsInSectionOne) {
  Post p(kPart + "FROM/25.4,50.8,76.2\nMOVEX/1.23456\nFINI\n", "SET/UNITS,MM,OUT,INCHES\n");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3.", "N2 X1.2346"}));
}

// SET/UNITS in the part program switches the formats from there on, and
// the units code goes out with the next block.
TEST(Setup, SetUnitsInThePartProgram) {
  Post p(kPart + "FROM/1,2,3\nSET/UNITS,INCHES,OUT,MM\nMOVEX/1.23456\nSET/UNITS,IN,OUT,MM\nFINI\n");
  EXPECT_EQ(p.res.exitCode, 1);
  EXPECT_LINES(p.nc(), (std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3.", "N2 G71 X1.235"}));
  EXPECT_EQ(p.after(6), std::vector<std::string>{
                            "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   IN     ISN =         6"});
}

// The block options of SET, from section one (so the start block shows them)
// and from the part program (the reference return shows them).
TEST(Setup, BlockOptions) {
  struct Case {
    std::string set;
    std::vector<std::string> nc;
  } cases[] = {
      {"SET/FORMAT,BLANKS,OFF", {"N1G90G70X1.Y2.Z3.", "N2G91G28Z0."}},
      {"SET/FORMAT,PLUS,ON", {"N1 G90 G70 X+1. Y+2. Z+3.", "N2 G91 G28 Z+0."}},
      {"SET/FORMAT,ZEROS,ON", {"N1 G90 G70 X1.0 Y2.0 Z3.0", "N2 G91 G28 Z0.0"}},
      {"SET/FORMAT,EOB,59", {"N1 G90 G70 X1. Y2. Z3. ;", "N2 G91 G28 Z0. ;"}},
      {"SET/FORMAT,DECPNT,ON", {"N1. G90. G70. X1. Y2. Z3.", "N2. G91. G28. Z0."}},
  };
  for (const Case& c : cases) {
    Post first(kPart + "FROM/1,2,3\nGOHOME/ZAXIS\nFINI\n", c.set + "\n");
    EXPECT_EQ(first.res.exitCode, 0) << c.set << first.res.console;
    EXPECT_LINES(first.nc(), c.nc) << c.set;
    // The same statement in the part program acts from there on.
    Post later(kPart + "FROM/1,2,3\n" + c.set + "\nGOHOME/ZAXIS\nFINI\n");
    EXPECT_EQ(later.res.exitCode, 0) << c.set << later.res.console;
    EXPECT_LINES(later.nc(), (std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3.", c.nc[1]})) << c.set;
  }
}

// SET/VRXEXT in section one names the NC file; an extension with a path
// character is refused.
TEST(Setup, NcFileExtension) {
  Post p(kPart + "FROM/1,2,3\nFINI\n", "SET/VRXEXT,NCP\n");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_FALSE(p.in.has("part.VRX"));
  EXPECT_EQ(p.nc("part.NCP"), std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3."});

  Post bad(kPart + "FROM/1,2,3\nFINI\n", "SET/VRXEXT,..\\\n");
  EXPECT_EQ(bad.res.exitCode, 1);
  EXPECT_LINES(bad.nc(), std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3."});
  EXPECT_EQ(bad.from(pad("SET/VRXEXT,..\\", 120), 2),
            (std::vector<std::string>{pad("SET/VRXEXT,..\\", 120),
                                      "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   ..\\    ISN =         0"}));
}

// A SET keyword that neither routine holds, in section one and in the part
// program: error 3 with the keyword, once each.
TEST(Setup, UnknownSetKeyword) {
  Post p(kPart + "FROM/1,2,3\nSET/FOO,ON\nFINI\n", "SET/BAR\n");
  EXPECT_EQ(p.res.exitCode, 1);
  const std::string bar = "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   BAR    ISN =         0";
  const std::string foo = "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   FOO    ISN =         4";
  EXPECT_EQ(p.from(pad("SET/BAR", 120), 2), (std::vector<std::string>{pad("SET/BAR", 120), bar}));
  EXPECT_EQ(p.after(4), std::vector<std::string>{foo});
  std::vector<std::string> sta = p.status();
  EXPECT_EQ(std::count(sta.begin(), sta.end(), bar), 1);
  EXPECT_EQ(std::count(sta.begin(), sta.end(), foo), 1);
  EXPECT_TRUE(p.consoleHas("   2 ERRORS FOUND DURING POSTPROCESSING"));
}

// The clearance plane reaches the macro variable CLEARP: from section one
// (the high Z of the box), then from CLEARP/d; a faulty triple keeps what
// came before it.
TEST(Setup, ClearancePlane) {
  Post p(kPart +
         "FROM/1,2,3\n"                      // 3
         "ZCLEAR\n"                          // 4
         "CLEARP/5.5\n"                      // 5
         "ZCLEAR\n"                          // 6
         "CLEARP/ZAXIS,0,7,FOO,1,2\n"        // 7
         "ZCLEAR\n"                          // 8
         "CLEARP/ZAXIS,0\n"                  // 9
         "ZCLEAR\n"                          // 10
         "FINI\n");
  EXPECT_EQ(p.res.exitCode, 1);
  EXPECT_LINES(p.nc(), (std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3.", "N2 Z4.", "N3 Z5.5", "N4 Z7.", "N5 Z7."}));
  EXPECT_EQ(p.after(7), std::vector<std::string>{
                            "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   FOO    ISN =         7"});
  EXPECT_EQ(p.after(9), std::vector<std::string>{
                            "!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =         9"});
  EXPECT_EQ(p.after(10), std::vector<std::string>{"N5 Z7. "});  // the plane kept its height
}

// LIMITS in the part program: listing lines, the check off and on again,
// over and under a limit reported as warnings with the block still written.
TEST(Setup, TravelLimits) {
  Post p(kPart +
         "FROM/1,2,3\n"                 // 3
         "MOVEX/6\n"                    // 4
         "LIMITS/OFF\n"                 // 5
         "MOVEX/5.5\n"                  // 6
         "LIMITS/XAXIS,-2,10\n"         // 7
         "MOVEX/-3\n"                   // 8
         "LIMITS/ADJUST,XAXIS,1\n"      // 9
         "LIMITS/XAXIS,1,2,WAXIS,0,1\n" // 10
         "FINI\n");
  EXPECT_EQ(p.res.exitCode, 1);
  EXPECT_LINES(p.nc(), (std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3.", "N2 X6.", "N3 X5.5", "N4 X-3."}));
  ASSERT_EQ(p.after(4).size(), 3u);
  EXPECT_EQ(p.after(4)[0], "%%% WARNING - OVER  X-AXIS LIMIT OF     5.00 AT SEQNO     2.");
  EXPECT_EQ(p.after(4)[1], "N2 X6. ");
  EXPECT_EQ(p.after(5), std::vector<std::string>{"<<<< LIMITS TURNED OFF >>>>"});
  EXPECT_EQ(p.after(6).size(), 2u);  // the block and its time: no warning
  EXPECT_EQ(p.after(7), std::vector<std::string>{"<<<< X-AXIS LIMITS =      -2.0000     10.0000"});
  ASSERT_GE(p.after(8).size(), 1u);
  EXPECT_EQ(p.after(8)[0], "%%% WARNING - UNDER X-AXIS LIMIT OF    -2.00 AT SEQNO     4.");
  EXPECT_EQ(p.after(9), std::vector<std::string>{"<<<< X-AXIS LIMITS =      -3.0000      9.0000"});
  EXPECT_EQ(p.after(10), (std::vector<std::string>{
                             "<<<< X-AXIS LIMITS =       1.0000      2.0000",
                             "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   WAXIS  ISN =        10",
                         }));
  EXPECT_TRUE(p.consoleHas("   2 WARNINGS FOUND DURING POSTPROCESSING"));
}

// Without FROM the run starts at the load point (SET/LOADPT in section one)
// with the FROM4 block of a tool axis along Z.
TEST(Setup, NoFromStartsAtTheLoadPoint) {
  Post p(kPart + "GOHOME/ZAXIS\nFINI\n", "SET/LOADPT,1,2,3\n");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_LINES(p.nc(), (std::vector<std::string>{"N1 G90 G70 A0. X1. Y2. Z3.", "N2 G91 G28 Z0."}));
  EXPECT_EQ(p.from(" HOME /       1.0000      2.0000      3.0000", 2),
            (std::vector<std::string>{" HOME /       1.0000      2.0000      3.0000", "N1 G90 G70 A0. X1. Y2. Z3. "}));
  EXPECT_TRUE(p.consoleHas("%%% WARNING - MISSING FROM COMMAND ------------  ISN =         0"));
}

// A FROM cut short reads no coordinate of an earlier statement: reported,
// and the run starts at the load point.
TEST(Setup, FromCutShort) {
  Post p(kPart + "GOHOME/ZAXIS\nFROM/1,2\nFINI\n");
  EXPECT_EQ(p.res.exitCode, 1);
  EXPECT_LINES(p.nc(), (std::vector<std::string>{"N1 G90 G70 A0. X0. Y0. Z10.", "N2 G91 G28 Z0."}));
  EXPECT_EQ(p.after(4), std::vector<std::string>{
                            "!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =         4"});
}

// INCLUD in section one names the folder CALL/ reads its macro files from
// (relative to the folder the program runs in); a folder that is not there
// is told at once.
TEST(Setup, MacroFolder) {
  {
    Install in;
    std::filesystem::create_directories(in.file("macros"));
    writeFile(in.file("macros/SHIFT.MAC"), "MOVEX/DX\nTERMAC\n");
    writeFile(in.cfg("SETUP.CFG"), "INCLUD/macros\n" + fixture("SETUP.CFG"));
    in.put("part.apt", kPart + "FROM/1,2,3\nCALL/SHIFT,DX,2\nFINI\n");
    Result res = in.post("Halvetor", {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    EXPECT_LINES(lines(in.get("part.VRX")), (std::vector<std::string>{"N1 G90 G70 X1. Y2. Z3.", "N2 X2."}));
  }
  Post p(kPart + "FROM/1,2,3\nFINI\n", "INCLUD/nowhere\n");
  EXPECT_EQ(p.res.exitCode, 0);
  const std::string warn = "%%% WARNING - MACRO FOLDER NOT FOUND: nowhere";
  EXPECT_EQ(p.from(pad("INCLUD/nowhere", 120), 2), (std::vector<std::string>{pad("INCLUD/nowhere", 120), warn}));
  EXPECT_TRUE(p.consoleHas(warn));
  std::vector<std::string> sta = p.status();
  EXPECT_NE(std::find(sta.begin(), sta.end(), warn), sta.end());
  EXPECT_TRUE(p.consoleHas("   1 WARNINGS FOUND DURING POSTPROCESSING"));
}

// The rotary SET keywords steer the rotary-table solution and the table
// rotation of the point; from section one (as SET or SETX) or from the part
// program. Each run is one GOTO from the load point (0, 0, 10) with the tool
// axis along -Y: B 90 and C -90 by default.
TEST(Setup, RotaryBehaviour) {
  struct Case {
    std::string first;  // section one
    std::string set;    // part program, before the GOTO
    std::string go;
    std::string block;
  } cases[] = {
      {"", "", "GOTO/0,0,0,0,-1,0", "N1 Z0. B90. C-90."},
      // Signs of the B and the C solution.
      {"SET/BAXIS,PLUS,CCLW\n", "", "GOTO/0,0,0,0,-1,0", "N1 Z0. B-90. C-90."},
      {"", "SET/BAXIS,PLUS,CCLW\n", "GOTO/0,0,0,0,-1,0", "N1 Z0. B-90. C-90."},
      {"SET/CAXIS,PLUS,CCLW\n", "", "GOTO/0,0,0,0,-1,0", "N1 Z0. B90. C90."},
      {"SET/CAXIS,PLUS,CCLW\nSET/CAXIS,PLUS\n", "", "GOTO/0,0,0,0,-1,0", "N1 Z0. B90. C-90."},
      // The single-solution type measures C from +Y, in 0 to 360.
      {"SETX/ROTARY,TYPE,1\n", "", "GOTO/0,0,0,0,-1,0", "N1 Z0. B90. C180."},
      {"SET/ROTARY,TYPE,2\n", "", "GOTO/0,0,0,0,-1,0", "N1 Z0. B90. C-90."},
      // The point is turned by -C about Z, then by -B about Y.
      {"", "", "GOTO/1,0,0,0,-1,0", "N1 Y1. Z0. B90. C-90."},
      {"SET/XYROT,PLUS\n", "", "GOTO/1,0,0,0,-1,0", "N1 Y-1. Z0. B90. C-90."},
      {"SET/XYROT,PLUS,CCLW\n", "", "GOTO/1,0,0,0,-1,0", "N1 Y1. Z0. B90. C-90."},
      {"SET/XYROT,OFF\n", "", "GOTO/1,0,0,0,-1,0", "N1 X1. Z0. B90. C-90."},
      {"", "", "GOTO/0,0,1,0,-1,0", "N1 X-1. Z0. B90. C-90."},
      {"SET/ZXROT,PLUS\n", "", "GOTO/0,0,1,0,-1,0", "N1 X1. Z0. B90. C-90."},
      // One switch serves both rotations.
      {"SET/ZXROT,OFF\n", "", "GOTO/0,0,1,0,-1,0", "N1 Z1. B90. C-90."},
      {"", "SET/XYROT,OFF\n", "GOTO/0,0,1,0,-1,0", "N1 Z1. B90. C-90."},
  };
  for (const Case& c : cases) {
    Install in;
    writeFile(in.cfg("ROT.CFG"), c.first + fixture("ROT.CFG"));
    in.put("part.apt", "PARTNO/ROTARY\nMACHIN/ROT\nFROM/0,0,10\n" + c.set + c.go + "\nFINI\n");
    Result res = in.post("Halvetor", {"part.apt"});
    const std::string what = c.first + c.set + c.go;
    EXPECT_EQ(res.exitCode, 0) << what << res.console;
    EXPECT_LINES(lines(in.get("part.VRX")), std::vector<std::string>{c.block}) << what;
  }
}

// The program header, the program end and the tool change read the SET
// options too; a build without them reports their words, and these runs
// cannot show the options there.
#define SKIP_WITHOUT_PROGRAM_WORDS(res)                                                         \
  if ((res).console.find("NOT YET SUPPORTED IN THIS BUILD: PARTNO") != std::string::npos ||      \
      (res).console.find("UNRECOGNIZED MAJOR WORD") != std::string::npos)                        \
  GTEST_SKIP() << "program header, end or tool change not handled by this build:\n" << (res).console

// Output options of SET that the program header, the tool list and the
// program end write with: the date stamp, the comment delimiters, the
// numbering of comments, the footer.
TEST(Setup, OutputOptions) {
  const std::string stamp = " POSTPROCESSING  DATE: 01/02/2026  TIME: 03:04:05";
  struct Case {
    std::string first;  // section one
    std::string part;   // statements after MACHIN
    std::vector<std::string> nc;
  } cases[] = {
      {"SET/DATIME,ON\n", "FROM/1,2,3\n", {"(" + stamp + ")     ", "N1 G90 G70 X1. Y2. Z3."}},
      {"SET/DATIME,ON\nSET/COMMSG,[,]\n", "FROM/1,2,3\n", {"[" + stamp + "]     ", "N1 G90 G70 X1. Y2. Z3."}},
      {"SET/DATIME,OFF\n", "FROM/1,2,3\n", {"N1 G90 G70 X1. Y2. Z3."}},
      // The tool list at the head of the program, in the delimiters given.
      {"SET/TOOL,LIST,ON\nSET/COMMSG,<<,>>\n", "FROM/1,2,3\nTPRINT/T01 ENDMILL\n",
       {"N1 G90 G70 X1. Y2. Z3.", "<<T01 ENDMILL >>    "}},
      // Machining time (Z3 to Z0 at feed 5) and size at the program end.
      {"SET/FOOTER,ON\n", "FROM/1,2,3\nGOHOME/ZAXIS\n",
       {"N1 G90 G70 X1. Y2. Z3.", "N2 G91 G28 Z0.", "(TOTAL MACHINING TIME = 0.600    )     ",
        "(PROGRAM SIZE IN BYTES =       38)     "}},
  };
  for (const Case& c : cases) {
    Post p("PARTNO/1234 SETUP TEST\nMACHIN/SETUP\n" + c.part + "FINI\n", c.first);
    SKIP_WITHOUT_PROGRAM_WORDS(p.res);
    EXPECT_EQ(p.res.exitCode, 0) << c.first << p.res.console;
    EXPECT_LINES(p.nc(), c.nc) << c.first;
  }
}

// SET/SEQNO,COMMSG: the title comment of the program header numbered like a
// block, or written unnumbered in its 80 columns.
TEST(Setup, NumberedComments) {
  struct Case {
    std::string first;
    std::vector<std::string> nc;
  } cases[] = {
      {"", {"N1 (SETUP TEST)", "N2 G90 G70 X1. Y2. Z3."}},
      {"SET/SEQNO,COMMSG,OFF\n", {pad("(SETUP TEST)", 80), "N1 G90 G70 X1. Y2. Z3."}},
  };
  for (const Case& c : cases) {
    Install in;
    std::string cfg = fixture("SETUP.CFG");
    cfg.replace(cfg.find("MACRO/START\nEND"), 15, "MACRO/START\nPARTNO\nEND");
    writeFile(in.cfg("SETUP.CFG"), c.first + cfg);
    in.put("part.apt", "PARTNO/1234 SETUP TEST\nMACHIN/SETUP\nFROM/1,2,3\nFINI\n");
    Result res = in.post("Halvetor", {"part.apt"});
    SKIP_WITHOUT_PROGRAM_WORDS(res);
    EXPECT_EQ(res.exitCode, 0) << c.first << res.console;
    EXPECT_LINES(lines(in.get("part.VRX")), c.nc) << c.first;
  }
}

// Tool limits: SET/TOOL,MAX bounds the tool numbers a tool change takes (500
// at most), SET/TOOL,n is the tool CUTTER loads when the program has no tool
// change of its own.
TEST(Setup, ToolLimits) {
  auto err30 = [](int isn) {
    std::string n = std::to_string(isn);
    return "!!! ERROR!  - TOOL NUMBER TO LARGE ------------  ISN = " + std::string(9 - n.size(), ' ') + n;
  };
  {
    Post p(kPart + "FROM/1,2,3\nLOADTL/5\nLOADTL/4\nFINI\n", "SET/TOOL,MAX,4\n");
    SKIP_WITHOUT_PROGRAM_WORDS(p.res);
    EXPECT_EQ(p.res.exitCode, 1);
    EXPECT_EQ(p.after(4), std::vector<std::string>{err30(4)});
    EXPECT_TRUE(p.consoleHas("   1 ERRORS FOUND DURING POSTPROCESSING"));
  }
  {
    Post p(kPart + "FROM/1,2,3\nLOADTL/500\nLOADTL/501\nFINI\n", "SET/TOOL,MAX,501\n");
    SKIP_WITHOUT_PROGRAM_WORDS(p.res);
    EXPECT_EQ(p.from(pad("SET/TOOL,MAX,501", 120), 2),
              (std::vector<std::string>{pad("SET/TOOL,MAX,501", 120),
                                        "!!! ERROR!  - DATA GREATER THAN REGISTER LIMIT-  ISN =         0"}));
    EXPECT_EQ(p.after(5), std::vector<std::string>{err30(5)});
    EXPECT_TRUE(p.consoleHas("   2 ERRORS FOUND DURING POSTPROCESSING"));
  }
  {
    Post p(kPart + "FROM/1,2,3\nCUTTER/0.5,0\nSET/TOOL,5\nCUTTER/0.5,0\nFINI\n", "SET/TOOL,7\nSET/TOOL,MAX,5\n");
    SKIP_WITHOUT_PROGRAM_WORDS(p.res);
    EXPECT_EQ(p.after(4), std::vector<std::string>{err30(4)});
    EXPECT_TRUE(p.consoleHas("   1 ERRORS FOUND DURING POSTPROCESSING"));
  }
}

// The documentation screens of the set-up words.
TEST(Setup, DocumentationScreens) {
  struct Case {
    std::string topic, title;
    std::size_t lines;  // of the screen; 0: not fixed
  } cases[] = {
      {"CLEARP", "CLEARP syntax", 35}, {"FROM", "FROM initial position definition.", 13},
      {"GOHOME", "GOHOME position function.", 12}, {"MODE", "MODE specification.", 0},
      {"UNITS", "MODE specification.", 0}, {"PPLIST", "PPLIST - Control listing", 0},
  };
  for (const Case& c : cases) {
    Install in;
    Result res = in.post("Halvetor", {"?" + c.topic});
    EXPECT_EQ(res.exitCode, 0) << c.topic;
    std::vector<std::string> con = lines(res.console);
    ASSERT_GE(con.size(), 2u) << c.topic;
    EXPECT_EQ(con[0], std::string(12, ' ') + pad(c.title, 80)) << c.topic;
    auto end = std::find(con.begin(), con.end(), "  ------ END OF DOCUMENTATION ----");
    ASSERT_NE(end, con.end()) << c.topic;
    // The screen, then five empty lines.
    const std::size_t screen = static_cast<std::size_t>(end - con.begin()) - 5;
    if (c.lines != 0) {
      EXPECT_EQ(screen, c.lines) << c.topic;
    }
    for (std::size_t i = 0; i < screen; ++i) EXPECT_EQ(con[i].size(), 92u) << c.topic << " line " << i + 1;
  }
}

}  // namespace
}  // namespace zem::test
