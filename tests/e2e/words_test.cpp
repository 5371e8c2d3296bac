// The postprocessor words through the real program: tool changes with their
// retract and the restart block of the move after them; compensation, clamps,
// stops, skips, codes, texts, retract, Z home and probing with the machine
// configuration tests/e2e/fixtures/WORDS.CFG; and the documentation screens
// of the words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/install.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

// An inch machine with a tool changer: retract to the home Z, the tool
// change (the second one with the tool text on a line of its own), and the
// restart of the first move after a change.
const std::string kConfig =
    "SEQNO/1\n"
    "EOT\n"
    "REGDEF/N1,N,410,410,F,1,9999\n"
    "REGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n"
    "REGDEF/G8,G,220,220,T,43,44,49\n"
    "REGDEF/G10,G,220,220,T,52,53,54,55,56,57,58,59,92\n"
    "REGDEF/G3,G,220,220,T,90,91\n"
    "REGDEF/X1,X,434,433,T,-99,99\n"
    "REGDEF/Y1,Y,434,433,T,-99,99\n"
    "REGDEF/Z1,Z,434,433,T,-99,99\n"
    "REGDEF/B1,B,333,333,T,-360,360\n"
    "REGDEF/C1,C,333,333,T,-360,360\n"
    "REGDEF/F1,F,414,413,T,0,99999\n"
    "REGDEF/S1,S,510,510,T,0,99999\n"
    "REGDEF/T1,T,210,210,F,0,99\n"
    "REGDEF/T2,T,210,210,F,0,99\n"
    "REGDEF/H1,H,210,210,F,0,99\n"
    "REGDEF/M3,M,210,210,F,5,3,4,19,21,22,41,42\n"
    "REGDEF/M1,M,210,210,F,6\n"
    "REGDEF/M2,M,210,210,F,9,8,7,8,8,8,8\n"
    "EOT\n"
    "MACRO/RETRCT\n"
    "M3(5) M2(9)\n"
    "G1(0) Z1(HOMEZ)\n"
    "END\n"
    "MACRO/TLCHG1\n"
    "T1() M1()\n"
    "END\n"
    "MACRO/TLCHG\n"
    "TPRINT\n"
    "T1() M1()\n"
    "END\n"
    "MACRO/RESTAR4\n"
    "G10() T2()\n"
    "S1() M3()\n"
    "G1(0) X1() Y1() B1() C1()\n"
    "G8() H1() Z1() M2()\n"
    "END\n"
    "EOT\n"
    "EOF\n";

TEST(ToolWords, ChangesRetractAndRestart) {
  Install in;
  writeFile(in.cfg("W5.CFG"), kConfig);
  in.put("part.apt",
         "MACHIN/W5,UNITS,INCHES,OUT,INCHES\n"
         "CUTTER/0.5,0,0,0,0,0,2\n"
         "LOADTL/1,LENGTH,4\n"
         "GOTO/1,2,3,0,0,1\n"
         "CUTTER/0.25,0,0,0,59,0,1\n"
         "LOADTL/2\n"
         "SPINDL/RPM,1200,CCLW\n"
         "COOLNT/MIST\n"
         "GOTO/1,2,3\n"
         "FEDRAT/10\n"
         "GOTO/1,2,2\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_LINES(lines(in.get("part.VRX")),
            (std::vector<std::string>{
                // The first change: TLCHG1, no retract.
                "N1 T1 M6",
                // Its restart: the next tool and the work offset; no spindle
                // and no coolant were chosen since the change, so their words
                // are left out of the second line, which then holds nothing
                // to write and is no block.
                "N2 G54 T2",
                "N3 G0 X1. Y2. B0. C0.",
                "N4 G43 Z3. H1",
                // The second change: retract to the home Z, the tool text
                // line, the change block; the last change names the first
                // tool as the next one.
                "N5 M5 M9",
                "N6 G0 Z10.",
                pad("( TOOL= 2 DIA= 0.2500 LENGTH= 0.0000    )     ", 64),
                "N7 T2 M6",
                // Its restart carries the speed, direction and coolant given
                // after the change.
                "N8 G54 T1",
                "N9 S1200 M4",
                "N10 G0 X1. Y2. B0. C0.",
                "N11 G43 Z3. H2 M7",
                // The first feed move: feed mode, linear code, the feed.
                "N12 G94",
                "N13 G01 Z2. F10",
            }));
}

// A part program that uses every word of the set-up, text, stop and code
// families once.
const std::string kWordsPart =
    "PARTNO/WORDS TEST\n"
    "MACHIN/WORDS,UNITS,INCHES,OUT,INCHES\n"
    "PPRINT/SETUP: VISE ON TABLE\n"
    "FROM/0,0,10\n"
    "LOADTL/1,LENGTH,4\n"
    "SPINDL/RPM,1000,CLW\n"
    "COOLNT/FLOOD\n"
    "RAPID\n"
    "GOTO/1,2,3,0,0,1\n"
    "CLAMP/ON\n"
    "CUTCOM/LEFT\n"
    "FEDRAT/10\n"
    "GOTO/2,2,3\n"
    "CUTCOM/OFF\n"
    "GOTO/3,2,3\n"
    "OPSKIP/ON\n"
    "GOTO/3,3,3\n"
    "OPSKIP/OFF\n"
    "AUXFUN/50\n"
    "PPRINT(CHECK PART)\n"
    "PPRINT/NOTE: HOLD TOLERANCE\n"
    "PPRINT/NO COMMENT\n"
    "DISPLY/SIDE 1 DONE\n"
    "DPRINT/PART DONE\n"
    "INSERT/G65P9000\n"
    "INSERTM30\n"
    "PLABEL/M2(9) M3(5)\n"
    "NOCYCL\n"
    "RAPID\n"
    "GOTO/4,3,5\n"
    "OPSTOP\n"
    "PREFUN/17\n"
    "RAPID\n"
    "RETRCT/6\n"
    "RETRCT\n"
    "RETRCT\n"
    "ZHOME\n"
    "RESET\n"
    "CLAMP/OFF\n"
    "PROBE/ACTIVE,ON\n"
    "STOP\n"
    "END\n"
    "FINI\n";

TEST(Words, PartProgram) {
  Install in;
  std::filesystem::copy_file(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/WORDS.CFG", in.cfg("WORDS.CFG"));
  in.put("part.apt", kWordsPart);
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_LINES(lines(in.get("part.VRX")),
            (std::vector<std::string>{
                // The set-up sheet: the PPRINT texts before the first tool.
                "N1 (SETUP: VISE ON TABLE)",
                "N2 T1 M6",
                // The restart at rapid, then the tables clamped.
                "N3 G54 T1",
                "N4 G0 X1. Y2. B0. C0.",
                "N5 G43 Z3. S1000 H1 M3 M8",
                "N6 M10",
                "N7 M12",
                // Compensation left with the offset of tool 1 on the first
                // feed move, cancelled on the next one (no D word).
                "N8 G94",
                "N9 G01 G41 X2. F10 D1",
                "N10 G40 X3.",
                // A skipped block; after the skip the next block brings the
                // length code and the offset back (X, Y, Z and the feed are
                // unchanged).
                "/N11 Y3.",
                "N12 G43 H1 M50",
                // Texts: PPRINT in parentheses, PPRINT with the key; DISPLY
                // numbered; DPRINT; INSERT numbered and as written.
                "(CHECK PART)     ",
                "(/NOTE: HOLD TOLERANCE)     ",
                "N13 (SIDE 1 DONE)",
                "DPRNT[PART*DONE]",
                "N0014 G65P9000",
                "M30",
                // PLABEL: one block in register order.
                "N15 M5 M9",
                // The rapid lifts Z first (with the L0 of NOCYCL), then X.
                "N16 G0 Z5. L0",
                "N17 X4.",
                "N18 M1",
                "N19 G17",
                // RETRCT/z at rapid; RETRCT through its sequence (whose
                // lines write every word they name), once.
                "N20 G0 Z6.",
                "N21 M5 M9",
                "N22 G0 Z10.",
                // ZHOME: the rapid code is in force; the cancel code too.
                "N23 G28 G91 Z0. M5",
                "N24 M9",
                "N25 G54 G80 G90",
                "N26 M11",
                "N27 M13",
                "N28 M43 (TURN PROBE ON)",
                "N29 M0",
            }));
  std::vector<std::string> lst = lines(in.get("part.NCList"));
  // The configuration's DISPLY comes before the NC file is open.
  EXPECT_TRUE(has(lst, " %%% NC FILE NOT OPEN YET: OUTPUT NOT WRITTEN"));
  EXPECT_TRUE(has(lst, "  RESETTING ROTARY AXES TO ZERO"));
  EXPECT_TRUE(has(lst, "  ENTER PPINSE"));
  std::vector<std::string> con = lines(res.console);
  // PPRINT texts go to the console whether or not they reach the NC program.
  EXPECT_TRUE(has(con, "/SETUP: VISE ON TABLE"));
  EXPECT_TRUE(has(con, "(CHECK PART"));
  EXPECT_TRUE(has(con, "/NO COMMENT"));
  EXPECT_TRUE(has(con, "DPRNT[PART*DONE]"));
  EXPECT_EQ(res.console.find("UNRECOGNIZED"), std::string::npos);
}

// Faulty statements are reported, skipped, and fail the run.
TEST(Words, FaultyStatements) {
  Install in;
  std::filesystem::copy_file(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/WORDS.CFG", in.cfg("WORDS.CFG"));
  in.put("part.apt",
         "PARTNO/FAULTS\n"
         "MACHIN/WORDS,UNITS,INCHES,OUT,INCHES\n"
         "FROM/0,0,10\n"
         "LOADTL/1\n"
         "GOTO/1,2,3,0,0,1\n"
         "CUTCOM/LEFT,D\n"
         "AUXFUN\n"
         "CLAMP/TIGHT\n"
         "RETRCT/AUTO,YES\n"
         "PROBE/ON\n"
         "LOOP/START\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  std::vector<std::string> con = lines(res.console);
  EXPECT_TRUE(has(con, "!!! ERROR!  - INVALID SYNTAX, NUMBER EXPECTED -  ISN =         6"));
  EXPECT_TRUE(has(con, "!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =         7"));
  EXPECT_TRUE(has(con, "!!! ERROR!  - UNRECOGNIZED COMMAND MINOR WORD -  ISN =         8"));
  EXPECT_TRUE(has(con, "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   YES    ISN =         9"));
  EXPECT_TRUE(has(con, "!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =        10"));
  // The part-count loop is no word of this program.
  EXPECT_TRUE(has(con, "!!! ERROR!  - UNRECOGNIZED MAJOR WORD ========> LOOP   ISN =        11"));
  EXPECT_TRUE(has(con, "   6 ERRORS FOUND DURING POSTPROCESSING"));
}

// A tool number that is no whole number names no tool of the changer: on
// every mill the change is refused (error 41) as one past the tool table,
// and no T word (of tool 3, where 2.5 would round) reaches the control.
TEST(ToolWords, AToolNumberThatIsNoWholeNumberIsRefused) {
  for (const char* prog : {"Halvetor", "Drunmere", "Tovrick"}) {
    SCOPED_TRACE(prog);
    Install in;
    in.put("part.apt", std::string("PARTNO/T\nMACHIN/") + prog + "\nFROM/0,0,10\nLOADTL/2.5\nLOADTL/2,LENGTH,4\nFINI\n");
    Result res = in.post(prog, {"part.apt"});
    EXPECT_EQ(res.exitCode, 1) << res.console;
    EXPECT_NE(res.console.find("!!! ERROR!  - PARAMETER VALUE INVALID---------- "), std::string::npos) << res.console;
    const std::string nc = in.get("part.VRX");
    EXPECT_EQ(nc.find("T3 "), std::string::npos) << nc;
    // The next change, of a whole tool, is made.
    EXPECT_NE(nc.find("T2 M6"), std::string::npos) << nc;
  }
}

// The settings the run reads before the part program's first statement (the
// NC file's name, the tool list at its head) act from the configuration: in
// a part program, on every program, each is a warning, and the NC program
// is the one the configuration asks for, under its own name.
TEST(SetWords, SettingsReadBeforeTheMainPassAreReportedInAPartProgram) {
  for (const char* prog : {"Halvetor", "Drunmere", "Tovrick", "Salquin"}) {
    SCOPED_TRACE(prog);
    Install in;
    in.put("part.apt", std::string("PARTNO/T\nMACHIN/") + prog + "\nFROM/0,0,10\nSET/VRXEXT,NC\nSET/TOOL,LIST,ON\nFINI\n");
    Result res = in.post(prog, {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    const std::vector<std::string> con = lines(res.console);
    for (const char* w : {"%%% WARNING - SET/VRXEXT ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED",
                          "%%% WARNING - SET/TOOL,LIST ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED"})
      EXPECT_EQ(std::count(con.begin(), con.end(), w), 1) << w << "\n" << res.console;
    EXPECT_TRUE(in.has("part.VRX"));
    EXPECT_FALSE(in.has("part.NC"));
  }
}

// RETRCT/AUTO,ON where a program sets its switches, before the first move
// (the tool stands at home): the rapid that tilts the table with the tool
// below the clearance plane retracts first.
TEST(Words, AutomaticRetractSetAtHomeHolds) {
  Install in;
  in.put("part.apt",
         "PARTNO/AUTO RETRACT\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nFROM/0,0,100\nCUTTER/10,0\nLOADTL/1\n"
         "RETRCT/AUTO,ON\nCLEARP/50\nSPINDL/RPM,1000,CLW\nFEDRAT/500\nGOTO/0,0,10,0,0,1\nRAPID\n"
         "GOTO/5,0,10,0,-0.5,0.8660254\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  ASSERT_EQ(res.exitCode, 0) << res.console;
  const std::vector<std::string> nc = lines(in.get("part.VRX"));
  // The retract to Z50 comes before the table turns.
  auto retract = std::find_if(nc.begin(), nc.end(), [](const std::string& l) {
    return l.find("Z50.(AUTOMATIC TOOL RETRACT)") != std::string::npos;
  });
  auto tilt = std::find_if(nc.begin(), nc.end(), [](const std::string& l) { return l.find(" B30.") != std::string::npos; });
  ASSERT_NE(retract, nc.end());
  ASSERT_NE(tilt, nc.end());
  EXPECT_LT(retract - nc.begin(), tilt - nc.begin());
}

TEST(ToolWords, DocumentationScreens) {
  struct Case {
    std::string topic;
    std::size_t lines;
    std::string title, underline;
  };
  for (const Case& c : {Case{"COOLNT", 28, "COOLNT syntax.", "=============="},
                        Case{"CUTTER", 29, "CUTTER syntax", "============="},
                        Case{"DWELL", 14, "Machining DWELL definition.", "==========================="},
                        Case{"END", 14, "END of program.", "==============="},
                        Case{"FEDRAT", 19, "Machining Feedrate definition.", "=============================="},
                        Case{"FINI", 11, "End postprocessing.", "==================="},
                        Case{"LOAD", 19, "LOADTL definition.", "=================="},
                        Case{"PARTNO", 11, "PARTNO definition.", "=================="},
                        Case{"SPINDL", 18, "SPINDLE control definition.", "==========================="},
                        Case{"AUXFUN", 20, "AUXFUN syntax", "============="},
                        Case{"CUTCOM", 34, "CUTCOM syntax", "============="},
                        Case{"INSERT", 15, "INSERT machine code function.", "============================="},
                        Case{"NOCYCL", 12, "NOCYCL No CYCLE next point", "============================"},
                        Case{"OPSKIP", 12, "OPSKIP function.", "================"},
                        Case{"OPSTOP", 11, "Optional stop function.", "======================="},
                        Case{"PPRINT", 12, "PPRINT message function.", "========================"},
                        Case{"PREFUN", 13, "PREFUN preparatory functions", "============================"},
                        Case{"RETRCT", 10, "RETRCT Retract command", "======================"},
                        Case{"STOP", 11, "Stop function.", "=============="},
                        Case{"ZHOME", 8, "ZHOME position function.", "========================="}}) {
    Install in;
    Result res = in.post("Halvetor", {"?" + c.topic});
    EXPECT_EQ(res.exitCode, 0) << c.topic;
    std::vector<std::string> con = lines(res.console);
    // The screen, five empty lines, the end line, the closing line, the pause.
    ASSERT_EQ(con.size(), c.lines + 9) << c.topic;
    EXPECT_EQ(con[0], std::string(12, ' ') + pad(c.title, 80)) << c.topic;
    EXPECT_EQ(con[1], std::string(12, ' ') + pad(c.underline, 80)) << c.topic;
    EXPECT_EQ(con[c.lines + 5], "  ------ END OF DOCUMENTATION ----") << c.topic;
    EXPECT_TRUE(std::filesystem::is_empty(in.work())) << c.topic;
  }
}

// RAPID is a topic without a screen: found, and nothing shown.
TEST(Words, RapidTopicShowsNothing) {
  Install in;
  Result res = in.post("Halvetor", {"?RAPID"});
  EXPECT_EQ(res.exitCode, 0);
  std::vector<std::string> con = lines(res.console);
  ASSERT_GE(con.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(con[static_cast<std::size_t>(i)], "") << i;
  EXPECT_EQ(con[5], "  ------ END OF DOCUMENTATION ----");
}

}  // namespace
}  // namespace zem::test
