// NC block output through the real program: user syntax writing numbered
// blocks, text lines, sequence numbers, register limits and macro-file calls,
// with a small configuration written for these tests
// (tests/e2e/fixtures/OUT1.CFG).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/install.h"
#include "tests/support/summary.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

// A whole output compared with the lines it should be shows where it
// differs, however long it is: the unified diff of its first differing
// lines, as the output guard shows a changed output.
TEST(WholeOutputs, ADifferenceShowsAsAUnifiedDiff) {
  std::vector<std::string> expected;
  for (int n = 1; n <= 40; ++n) expected.push_back("N" + std::to_string(n) + " G1 X" + std::to_string(n) + ".");
  std::vector<std::string> written = expected;
  written[34] = "N35 G1 X53.";
  const testing::AssertionResult r = sameLines("written", "expected", written, expected);
  EXPECT_FALSE(r);
  EXPECT_EQ(std::string(r.message()),
            "written is not expected:\n"
            "--- expected\n"
            "+++ written\n"
            "@@ -32,7 +32,7 @@\n"
            " N32 G1 X32.\n"
            " N33 G1 X33.\n"
            " N34 G1 X34.\n"
            "-N35 G1 X35.\n"
            "+N35 G1 X53.\n"
            " N36 G1 X36.\n"
            " N37 G1 X37.\n"
            " N38 G1 X38.\n");
  EXPECT_TRUE(sameLines("written", "expected", expected, expected));
}

// The statement echo of a line: its ISN line, then the line in 120 columns.
std::vector<std::string> stmt(int isn, const std::string& line) { return {echo(isn), pad(line, 120)}; }

// The time line of a block: " TIME = " at column 53, the block's time and
// the total.
std::string timeLine(const std::string& block, const std::string& total) {
  return std::string(52, ' ') + " TIME = " + block + "  " + total;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The listing from the first statement of the main pass on.
std::vector<std::string> mainPass(const std::string& listing) {
  std::vector<std::string> l = lines(listing);
  auto at = std::find(l.begin(), l.end(), echo(1));
  return std::vector<std::string>(at, l.end());
}

// Lines of the status file, without those of handlers this build does not
// have yet.
std::vector<std::string> status(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : lines(text))
    if (l.find("NOT YET SUPPORTED") == std::string::npos) out.push_back(l);
  return out;
}

void install(const Install& in, const std::string& name) {
  std::filesystem::copy_file(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, in.cfg(name));
}

const std::string kOpened = "*** OPENED AND READING CONFIGURATION FILE: OUT1.CFG        ";
const std::string kNoFrom = "%%% WARNING - MISSING FROM COMMAND ------------  ISN =         0";
const std::string kPause = " ENTER ANY CHARACTER TO CLOSE WINDOW";

// A part program without MODE: user-syntax statements write numbered
// blocks. The configuration starts the numbers at 9985 in steps of 5, so
// they start again at 5 after 9995. Every word a macro item sets is
// written, also when a modal register keeps its value; a register whose
// letter is "~" is never written, and a block that would hold nothing but
// its number is not written (and takes no number). A
// double-quoted text goes out as it stands, an apostrophe text numbered. A
// feed over the register's maximum is reported and written all the same.
TEST(BlockOutput, UserSyntaxWritesNumberedBlocks) {
  Install in;
  install(in, "OUT1.CFG");
  in.put("part.apt",
         "PARTNO/OUTPUT TEST\n"
         "MACHIN/OUT1\n"
         "COOLNT/THRU\n"
         "MOVE/1,2,3\n"
         "MOVE/1,2,3\n"
         "MARK/7\n"
         "NOTE\n"
         "TEXT\n"
         "MOVE/1,2.5,3\n"
         "FEED/600\n"
         "SEQNO/OFF\n"
         "FEED/400\n"
         "SEQNO/ON\n"
         "FEED/300\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;

  EXPECT_LINES(lines(in.get("part.VRX")), (std::vector<std::string>{
                                           "N9985 M8",
                                           "N9990 G01 X1. Y2. Z3.",
                                           "N9995 G01 X1. Y2. Z3.",
                                           "(SETUP CHECKED)",
                                           "N5 (NUMBERED NOTE)",
                                           "N10 G01 X1. Y2.5 Z3.",
                                           "N15 F600.",
                                           "F400.",
                                           "N20 F300.",
                                       }));

  const std::string over = "!!! ERROR!  - DATA GREATER THAN REGISTER LIMIT-  ISN =        10";
  // From the load point (0, 0, 10) to (1, 2, 3): 7.348 units at the default
  // feed 5; then 0.5 units.
  EXPECT_EQ(mainPass(in.get("part.NCList")),
            join({
                stmt(1, "PARTNO/OUTPUT TEST"),
                {pad("PARTNO/OUTPUT TEST", 120)},
                stmt(2, "MACHIN/OUT1"),
                stmt(3, "COOLNT/THRU"),
                {"N9985 M8 "},
                stmt(4, "MOVE/1,2,3"),
                {"N9990 G01 X1. Y2. Z3. ", timeLine("    1.470", " 1.47    ")},
                stmt(5, "MOVE/1,2,3"),
                {"N9995 G01 X1. Y2. Z3. "},
                stmt(6, "MARK/7"),
                stmt(7, "NOTE"),
                {"(SETUP CHECKED)"},
                stmt(8, "TEXT"),
                stmt(9, "MOVE/1,2.5,3"),
                {"N10 G01 X1. Y2.5 Z3. ", timeLine("    0.100", " 1.57    ")},
                stmt(10, "FEED/600"),
                {over, " ADDRESS F          PROGRAMMED =     600.0000    MAXIMUM =     500.0000", "N15 F600. "},
                stmt(11, "SEQNO/OFF"),
                stmt(12, "FEED/400"),
                {"F400. "},
                stmt(13, "SEQNO/ON"),
                stmt(14, "FEED/300"),
                {"N20 F300. "},
                stmt(15, "FINI"),
                {"", "   1 WARNINGS FOUND DURING POSTPROCESSING", "   1 ERRORS FOUND DURING POSTPROCESSING"},
            }));
  EXPECT_LINES(status(in.get("part.NCStat")),
            concat(concat({kOpened, "", kNoFrom, over},
                          emptySummaries("       TOTAL     0.0000     1.0000     0.0000     2.5000     0.0000     3.0000")),
                   {"   1 WARNINGS FOUND DURING POSTPROCESSING", "   1 ERRORS FOUND DURING POSTPROCESSING"}));
}

// A macro file called with parameters: its statements take the call's
// values (a default line adds CLEAR and leaves DEPTH as called), it numbers
// its own statements from 1, and the statement after TERMAC continues the
// part program's numbers.
TEST(BlockOutput, MacroFileCallWithParameters) {
  Install in;
  install(in, "OUT1.CFG");
  install(in, "DRILL1.MAC");
  in.put("part.apt",
         "PARTNO/MACRO CALL\n"
         "MACHIN/OUT1\n"
         "CALL/DRILL1,XPOS,1,YPOS,2,DEPTH,-0.5,RATE,250\n"
         "MARK/1\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;

  EXPECT_LINES(lines(in.get("part.VRX")), (std::vector<std::string>{
                                           "N9985 G01 X1. Y2. Z0.5",
                                           "N9990 F250.",
                                           "N9995 G01 X1. Y2. Z-0.5",
                                           "N5 G01 X1. Y2. Z0.5",
                                       }));
  // (0, 0, 10) to (1, 2, 0.5) is 9.760 units at feed 5; then 1 unit twice.
  EXPECT_EQ(mainPass(in.get("part.NCList")),
            join({
                stmt(1, "PARTNO/MACRO CALL"),
                {pad("PARTNO/MACRO CALL", 120)},
                stmt(2, "MACHIN/OUT1"),
                stmt(3, "CALL/DRILL1,XPOS,1,YPOS,2,DEPTH,-0.5,RATE,250"),
                {"XPOS   =     1.0000", "YPOS   =     2.0000", "DEPTH  =    -0.5000", "RATE   =   250.0000"},
                stmt(1, "DRILL1 = MACRO/ DEPTH=1, CLEAR=0.5"),
                stmt(2, "$$ One hole at XPOS, YPOS: down from the clearance to DEPTH and back."),
                stmt(2, "MOVE/XPOS,YPOS,CLEAR"),
                {"N9985 G01 X1. Y2. Z0.5 ", timeLine("    1.952", " 1.95    ")},
                stmt(3, "FEED/RATE"),
                {"N9990 F250. "},
                stmt(4, "MOVE/XPOS,YPOS,DEPTH"),
                {"N9995 G01 X1. Y2. Z-0.5 ", timeLine("    0.200", " 2.15    ")},
                stmt(5, "MOVE/XPOS,YPOS,CLEAR"),
                {"N5 G01 X1. Y2. Z0.5 ", timeLine("    0.200", " 2.35    ")},
                stmt(6, "TERMAC"),
                stmt(4, "MARK/1"),
                stmt(5, "FINI"),
                {"", "   1 WARNINGS FOUND DURING POSTPROCESSING", "", " TOTAL MACHINING TIME  =  2.35    ",
                 " PROGRAM SIZE IN BYTES =       79"},
            }));
  EXPECT_LINES(status(in.get("part.NCStat")),
            concat(concat({kOpened, "", kNoFrom},
                          emptySummaries("       TOTAL     0.0000     1.0000     0.0000     2.0000    -0.5000     0.5000")),
                   {"   1 WARNINGS FOUND DURING POSTPROCESSING", "", " TOTAL MACHINING TIME  =  2.35    ",
                    " PROGRAM SIZE IN BYTES =       79"}));
}

// The values of a CALL/ hold everywhere in the macro file: in the words of
// its statements and in a PLABEL text, where the default line supplies only
// what the call leaves out (CLEAR); and the text statement right after the
// default line is read like any other. On every machine the call writes
// what the same statements written out with those values write.
TEST(BlockOutput, MacroFileCallValuesBeatTheDefaults) {
  const std::string head = "PARTNO/MACRO\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1\nSPINDL/RPM,3000,CLW\nFEDRAT/10,IPM\n"
                           "GOTO/0,0,2\n";
  for (const std::string program : {"Halvetor", "Drunmere", "Tovrick", "Salquin"}) {
    SCOPED_TRACE(program);
    Install call;
    writeFile(call.cfg("MAC2.MAC"),
              "MAC2 = MACRO/ DEPTH=9, CLEAR=5\nPPRINT(AFTER THE DEFAULTS)\nPLABEL/\"(D=DEPTH C=CLEAR)\"\n"
              "GOTO/0,0,DEPTH\nTERMAC\n");
    call.put("part.apt", "MACHIN/" + program + "\n" + head + "CALL/MAC2,DEPTH,0.5\nFINI\n");
    Result res = call.post(program, {"part.apt"});
    ASSERT_EQ(res.exitCode, 0) << res.console;
    Install inline_;
    inline_.put("part.apt", "MACHIN/" + program + "\n" + head +
                                "PPRINT(AFTER THE DEFAULTS)\nPLABEL/\"(D=0.5 C=5)\"\nGOTO/0,0,0.5\nFINI\n");
    res = inline_.post(program, {"part.apt"});
    ASSERT_EQ(res.exitCode, 0) << res.console;
    const std::vector<std::string> nc = lines(call.get("part.VRX"));
    EXPECT_LINES(nc, lines(inline_.get("part.VRX")));
    EXPECT_TRUE(has(nc, "(D=0.5 C=5)"));
    EXPECT_TRUE(std::any_of(nc.begin(), nc.end(),
                            [](const std::string& l) { return l.rfind("(AFTER THE DEFAULTS)", 0) == 0; }));
  }
}

// A CALL/ of a macro file that is not there ends the run after the pause;
// what was written before is in the files.
TEST(BlockOutput, MissingMacroFileEndsTheRun) {
  Install in;
  install(in, "OUT1.CFG");
  in.put("part.apt", "MACHIN/OUT1\nCOOLNT/THRU\nCALL/NOSUCH,A,1\nMARK/1\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 2);
  const std::string missing = pad(in.cfg("NOSUCH.MAC"), 256) + " NOT FOUND!";
  std::vector<std::string> con = lines(res.console);
  ASSERT_GE(con.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(con.end() - 4, con.end()),
            (std::vector<std::string>{missing, " POSTPROCESSING ABORTED!", "", kPause}));
  EXPECT_LINES(lines(in.get("part.VRX")), (std::vector<std::string>{"N9985 M8"}));
  EXPECT_EQ(mainPass(in.get("part.NCList")),
            join({stmt(1, "MACHIN/OUT1"), stmt(2, "COOLNT/THRU"), {"N9985 M8 "},
                  stmt(3, "CALL/NOSUCH,A,1"), {missing}}));
  // No PARTNO in this program: warning 23 of the part-number pre-pass.
  const std::string noPartno = "%%% WARNING - MISSING PARTNO COMMAND ----------  ISN =         0";
  EXPECT_LINES(status(in.get("part.NCStat")), (std::vector<std::string>{kOpened, noPartno, "", kNoFrom, missing}));
}

// A macro name that reaches outside the macro folder is not looked for.
TEST(BlockOutput, MacroNameWithAPathIsNotFound) {
  Install in;
  install(in, "OUT1.CFG");
  install(in, "DRILL1.MAC");
  in.put("part.apt", "MACHIN/OUT1\nCALL/..\\cfg\\DRILL1\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 2);
  EXPECT_NE(res.console.find("..\\cfg\\D.MAC"), std::string::npos) << res.console;
  EXPECT_NE(res.console.find(" NOT FOUND!"), std::string::npos);
}

const std::string kSyntaxBlocks[] = {"G54", "M19", "M8"};

// The user syntax of the shipped configuration: work offset, spindle orient
// and through-spindle coolant, each one block in the order of the statements.
TEST(BlockOutput, ShippedUserSyntax) {
  Install in;
  in.put("part.apt",
         "PARTNO/SYNTAX\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nFIXTUR/54\nSPINDL/ORIENT\nCOOLNT/THRU\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  // The words of each block after its sequence number.
  std::vector<std::string> words;
  for (const std::string& l : lines(in.get("part.VRX"))) {
    std::size_t b = l.find(' ');
    if (l.rfind("N", 0) == 0 && b != std::string::npos) words.push_back(l.substr(b + 1));
  }
  auto at = std::search(words.begin(), words.end(), std::begin(kSyntaxBlocks), std::end(kSyntaxBlocks));
  EXPECT_NE(at, words.end()) << in.get("part.VRX");
}

}  // namespace
}  // namespace zem::test
