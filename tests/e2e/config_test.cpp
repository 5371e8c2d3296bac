// The machine configuration through the real program: finding it, reading
// it, its faults, and the pre-passes around it.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/install.h"
#include "tests/support/summary.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

// Runs the postprocessor in a new Install for each case and compares its exit code, console,
// listing (part.NCList), status file (part.NCStat) and NC file (part.VRX) with the expected text.
// The usual path is to put a part program, and sometimes a configuration file, into the Install,
// call post, then split the outputs with lines(). Tests share only the constants that follow, so
// they can run in any order. The five lines of kFileLines open the console of a posting run, which
// is why several tests start reading at index 5. Trailing blanks are part of the compared text.
const std::vector<std::string> kFileLines = {
    "",
    "INPUT FILE  = part.apt        ",
    "LIST FILE   = part.NCList     ",
    "STATUS FILE = part.NCStat     ",
    "",
};
const std::string kBanner1 = pad("Halvetor     5-axis Horizontal Machining Center - Machine Kinematic Ortolan", 80);
const std::string kBanner2 = pad("prepared for Quillmont, Inc by Varnic 64-bit 03-OCT-2018", 80);
// ISN 0 is below the first number the listing gives to a statement of the part program, which is
// 1; both of these warnings carry it.
const std::string kW21 = "%%% WARNING - MISSING FROM COMMAND ------------  ISN =         0";
const std::string kW37 = "%%% WARNING - NO MACHIN SYNTAX IN APT CLFILE --  ISN =         0";
// Ends the console of a run stopped by a configuration error and of the documentation request.
// Quitting at the prompt and exceeding the tool change limit end without it, and their tests rely
// on that.
const std::string kPause = " ENTER ANY CHARACTER TO CLOSE WINDOW";
const std::string kStop = " POSTPROCESSOR TERMINATED ON CONFIGURATION ERROR !";

// ---------------------------------------------------------------- the shipped configuration

TEST(Configuration, ShippedFoundByMachinName) {
  Install in;
  // The program deliberately has no FROM, so the warning in kW21 must appear and is the single one
  // counted at the end of this test.
  in.put("part.apt", "PARTNO/BRACKET OP10\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nINTOL/0.01\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  std::vector<std::string> con = lines(res.console);
  // ASSERT rather than EXPECT: on a shorter console the slice of seven lines taken next would run
  // past the end of the vector.
  ASSERT_GE(con.size(), 7u);
  EXPECT_LINES(std::vector<std::string>(con.begin(), con.begin() + 7),
            concat(kFileLines, {" ** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    ",
                                pad(" Halvetor.CFG  table-table 5-axis mill, ISO control, metric", 73)}));
  // Searched for in the whole console and not at fixed positions, unlike the first seven lines,
  // which are compared by index.
  EXPECT_TRUE(inOrder(con, {pad("DATA FILE   = part.VRX", 270), kBanner1, kBanner2, kW21}));
  std::vector<std::string> lst = lines(in.get("part.NCList"));
  EXPECT_TRUE(inOrder(lst, {
                               "*** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    ",
                               "<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>",
                               pad(" Halvetor.CFG  table-table 5-axis mill, ISO control, metric", 73),
                               pad("SET/SEQNO,COMMSG,ON", 120),
                               pad("SELECT/TOOL,AUTO", 120),
                               "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
                               "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
                               "<<<<< BEGIN SECTION FOUR PROCESSING >>>>>",
                               "**** FOUND END OF CONFIGURATION FILE ****",
                               std::string(64, '-'),
                               "****** SETTING LIMITS METRIC ******",
                               std::string(74, '-'),
                               kBanner1,
                               kBanner2,
                               std::string(74, '-'),
                           }))
      << in.get("part.NCList");
  // Nothing in the shipped file is faulty: no "###" line, and no counted
  // message but the missing FROM.
  for (const std::string& l : lst) EXPECT_EQ(l.find("###"), std::string::npos) << l;
  // rfind with position 0 matches only at the start of a line, so a line that has the same text
  // further in does not add to the count.
  EXPECT_EQ(std::count_if(lst.begin(), lst.end(), [](const std::string& l) { return l.rfind("%%% WARNING -", 0) == 0; }),
            1);
  EXPECT_TRUE(in.has("part.VRX"));
}

TEST(Configuration, DefaultIsTheProgramsOwn) {
  Install in;
  in.put("part.apt", "MACHIN/NOSUCH\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0);
  std::vector<std::string> con = lines(res.console);
  ASSERT_GE(con.size(), 8u);
  // Index 5 is the first line after kFileLines. The line that looks for the default fills the name
  // to 12 characters before the suffix (8 letters and 4 blanks), while the opened line has the
  // suffix right after the name and fills the whole file name to 16.
  EXPECT_EQ(std::vector<std::string>(con.begin() + 5, con.begin() + 8),
            (std::vector<std::string>{"** MACHIN/NOSUCH CONFIGURATION NOT FOUND!",
                                      "** LOOKING FOR Halvetor    .CFG AS DEFAULT",
                                      " ** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    "}));
}

// A MACHIN/ name with no configuration: the run goes on with the program's
// own, and whoever reads the listing or the status file (the console of a
// run started from a CAM system is gone) learns it; it counts as a warning.
TEST(Configuration, AFallbackToTheOwnConfigurationIsReported) {
  // Declaring the element as std::string converts each literal, so the == comparisons further down
  // compare text and not pointers.
  for (const std::string program : {"Halvetor", "Drunmere", "Tovrick", "Salquin"}) {
    SCOPED_TRACE(program);
    Install in;
    // FROM is given so that the missing FROM warning stays out and the fallback is the one warning
    // the status file counts.
    in.put("part.apt", "PARTNO/WRONG NAME\nMACHIN/Halvetr\nFROM/0,0,4\nFINI\n");
    Result res = in.post(program, {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    // The name in its field (12 characters on the 5-axis programs, 6 on the
    // others, where a longer name stands whole on the mill and is cut on the
    // lathe, which holds its names in 6).
    const std::size_t field = program == "Halvetor" || program == "Drunmere" ? 12 : 6;
    const bool cut = program == "Salquin";
    // Halvetor and Drunmere are filled from 8 to 12 characters; Tovrick has 7, more than its field
    // of 6, and stands whole; Salquin is cut to "Salqui".
    const std::string shown = cut ? program.substr(0, field) : program.size() < field ? pad(program, field) : program;
    // The misspelt name in the part program has 7 characters, so the program that cuts names to 6
    // reports it without its last letter.
    const std::string asked = cut ? "Halvet" : "Halvetr";
    const std::vector<std::string> said = {"** MACHIN/" + asked + " CONFIGURATION NOT FOUND!",
                                           "** LOOKING FOR " + shown + ".CFG AS DEFAULT"};
    for (const std::string& file : {in.get("part.NCList"), in.get("part.NCStat"), res.console})
      EXPECT_TRUE(inOrder(lines(file), said)) << file;
    EXPECT_TRUE(inOrder(lines(in.get("part.NCStat")), {"   1 WARNINGS FOUND DURING POSTPROCESSING"}));
  }
}

// Without a MACHIN statement the program warns, then looks for a configuration called DUMMY and
// falls back to its default as it does for an unknown name. That gives four lines after
// kFileLines, hence the minimum of 9.
TEST(Configuration, NoMachinReadsTheDefault) {
  Install in;
  in.put("part.apt", "INTOL/0.01\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0);
  std::vector<std::string> con = lines(res.console);
  ASSERT_GE(con.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(con.begin() + 5, con.begin() + 9),
            (std::vector<std::string>{kW37, "** MACHIN/DUMMY CONFIGURATION NOT FOUND!",
                                      "** LOOKING FOR Halvetor    .CFG AS DEFAULT",
                                      " ** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    "}));
}

// ---------------------------------------------------------------- the prompt

TEST(Configuration, Prompt) {
  // What is typed does not show in the captured console, not even its line end, so the program's
  // next message stands on the same line as the prompt. This is why the expected lines join ask
  // with the text that follows.
  const std::string ask = "** Enter machine configuration file name: ";
  struct Case {
    std::string input;
    int code;
    std::vector<std::string> console;  // after the first not-found lines
  };
  // In the first case "nope" is not found and the prompt comes again, then MILL5 opens. The last
  // case gives no input at all, and the end of input must finish the run just as "quit" does, not
  // ask forever.
  const Case cases[] = {
      {"nope\nMILL5\n",
       0,
       {ask + "** Try again, or quit ...", ask + " ** OPENED AND READING CONFIGURATION FILE: MILL5.CFG       "}},
      {"quit\n", 2, {ask + "*** TERMINATING POSTPROCESSING ***"}},
      {"", 2, {ask + "*** TERMINATING POSTPROCESSING ***"}},
  };
  for (const Case& c : cases) {
    Install in;
    // Renaming does two jobs: it takes the default away, so that the program has to ask, and it
    // leaves a valid configuration under a name that only the answer to the prompt supplies.
    std::filesystem::rename(in.cfg("Halvetor.CFG"), in.cfg("MILL5.CFG"));
    in.put("part.apt", "MACHIN/NOSUCH\nFINI\n");
    Result res = in.post("Halvetor", {"part.apt"}, c.input);
    EXPECT_EQ(res.exitCode, c.code) << c.input;
    std::vector<std::string> con = lines(res.console);
    std::vector<std::string> head = concat(kFileLines, {"** MACHIN/NOSUCH CONFIGURATION NOT FOUND!",
                                                        "** LOOKING FOR Halvetor    .CFG AS DEFAULT",
                                                        "** DEFAULT CONFIGURATION FILE Halvetor.CFG     NOT FOUND!"});
    if (c.code == 2) {
      // Quit: at once, without the pause.
      EXPECT_LINES(con, concat(head, c.console)) << c.input;
      EXPECT_EQ(in.get("part.NCList"), "");
      EXPECT_FALSE(in.has("part.VRX"));
    } else {
      ASSERT_GE(con.size(), head.size() + c.console.size());
      // Only the beginning is compared, because a run that found its configuration goes on to
      // print more. The quit cases compare the whole console.
      EXPECT_LINES(std::vector<std::string>(con.begin(), con.begin() + static_cast<std::ptrdiff_t>(head.size() + c.console.size())),
                concat(head, c.console));
    }
  }
}

// ---------------------------------------------------------------- faulty configurations

TEST(Configuration, FaultyRegdefStopsTheRun) {
  struct Case {
    std::string line;
    std::string message;
  };
  // Each line breaks a different check, and its message names the register. The third has Y in the
  // field where N1 has F and G9 has T.
  const Case cases[] = {
      {"REGDEF/G9,G,210,210,T,80,73,74,75,76,81,82,83,84,85,86,87,88", " ### INVALID # PARAMETERS REGISTER=G9 "},
      {"REGDEF/W9,W,434,533,F,-1,1", " ### INVALID REGISTER:W9              "},
      {"REGDEF/X1,X,434,533,Y,-1,1", " ### INVALID MODALITY REGISTER=X1 "},
  };
  for (const Case& c : cases) {
    Install in;
    // EOT closes a section and EOF the fourth and last one. The valid N1 comes before the faulty
    // line in section two, so reading must get past a good register first and stop before section
    // three is announced.
    writeFile(in.cfg("BAD.CFG"), "UPDATE/ faulty\nEOT\nREGDEF/N1,N,410,410,F,1,9999\n" + c.line + "\nEOT\nEOT\nEOF\n");
    in.put("part.apt", "MACHIN/BAD\nFINI\n");
    Result res = in.post("Halvetor", {"part.apt"});
    EXPECT_EQ(res.exitCode, 2) << c.line;
    const std::string opened = "*** OPENED AND READING CONFIGURATION FILE: BAD.CFG         ";
    // The console writes the opening line with a blank where the listing has its first asterisk;
    // substr(1) drops that asterisk. The stop message and the pause go to the console only.
    EXPECT_LINES(lines(res.console), concat(kFileLines, {" " + opened.substr(1), pad(" faulty", 73), c.message, kStop, "",
                                                      kPause}))
        << c.line;
    EXPECT_LINES(lines(in.get("part.NCList")),
              (std::vector<std::string>{opened, "<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>", pad(" faulty", 73),
                                        "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>", c.message}))
        << c.line;
    EXPECT_LINES(lines(in.get("part.NCStat")), (std::vector<std::string>{opened, c.message})) << c.line;
    EXPECT_FALSE(in.has("part.VRX"));
  }
}

// Unlike a faulty REGDEF, an unreadable line in section one is reported and passed over: the valid
// SET/TOOL after the two bad lines is still taken, all four sections are read and the exit code is
// 0.
TEST(Configuration, InvalidSectionOneLines) {
  Install in;
  writeFile(in.cfg("M.CFG"), "LIMIT/XAXIS,0,40\n"
                             "SPINDEL/MAXRPM,8000\n"
                             "SET/TOOL,MAX,40\n"
                             "EOT\n"
                             "REGDEF/N1,N,410,410,F,1,9999\n"
                             "EOT\n"
                             "EOT\n"
                             "EOF\n");
  in.put("part.apt", "PARTNO/P\nMACHIN/M\nFROM/0,0,5\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0);
  const std::string bad1 = pad(" %%% INVALID SYNTAX - LIMIT/XAXIS,0,40", 62);
  const std::string bad2 = pad(" %%% INVALID SYNTAX - SPINDEL/MAXRPM,8000", 62);
  const std::string opened = "*** OPENED AND READING CONFIGURATION FILE: M.CFG           ";
  const std::string part = pad("PARTNO/P", 120);
  // The whole listing is compared, so any added, lost or moved line fails. Each of the four
  // statements of the part program gets its own ISN line, 1 to 4, ahead of its echo.
  EXPECT_LINES(lines(in.get("part.NCList")), (std::vector<std::string>{
                                              part,  // the first pre-pass reads the text statement
                                              opened,
                                              "<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>",
                                              bad1,
                                              bad2,
                                              pad("SET/TOOL,MAX,40", 120),
                                              "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
                                              "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
                                              "<<<<< BEGIN SECTION FOUR PROCESSING >>>>>",
                                              "**** FOUND END OF CONFIGURATION FILE ****",
                                              std::string(64, '-'),
                                              std::string(74, '-'),
                                              kBanner1,
                                              kBanner2,
                                              std::string(74, '-'),
                                              part,  // tool changes
                                              part,  // part number
                                              part,  // start position
                                              std::string(67, '-') + " ISN =         1",
                                              part,
                                              part,
                                              std::string(67, '-') + " ISN =         2",
                                              pad("MACHIN/M", 120),
                                              std::string(67, '-') + " ISN =         3",
                                              pad("FROM/0,0,5", 120),
                                              std::string(67, '-') + " ISN =         4",
                                              pad("FINI", 120),
                                              "",
                                              " TOTAL MACHINING TIME  =  0.00    ",
                                              " PROGRAM SIZE IN BYTES =        0",
                                          }))
      << in.get("part.NCList");
  // The status file repeats the opening line and the two faults, but neither the section headings
  // nor the valid SET/TOOL line.
  EXPECT_LINES(lines(in.get("part.NCStat")),
            concat(concat(std::vector<std::string>{opened, bad1, bad2, ""},  // "": after the program header
                          emptySummaries()),
                   {"", " TOTAL MACHINING TIME  =  0.00    ", " PROGRAM SIZE IN BYTES =        0"}));
}

// ---------------------------------------------------------------- the pre-passes

TEST(Configuration, FiftyOneToolChanges) {
  Install in;
  std::string prog = "MACHIN/Halvetor\n";
  // One change more than the maximum of 50 named in the message, each followed by a move.
  for (int i = 1; i <= 51; ++i) prog += "LOADTL/" + std::to_string(i) + "\nGOTO/0,0,0\n";
  in.put("part.apt", prog + "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 2);
  std::vector<std::string> con = lines(res.console);
  ASSERT_GE(con.size(), 2u);
  // At once, without the pause.
  EXPECT_EQ(std::vector<std::string>(con.end() - 2, con.end()),
            (std::vector<std::string>{" NUMER OF TOOL CHANGES   51 EXCEEDS MAXIMUM OF 50",
                                      "POSTPROCESSING ABNORMALLY TERMINATED!!"}));
  std::vector<std::string> lst = lines(in.get("part.NCList"));
  // The second line starts with a blank in the listing and without one on the console, so the two
  // expectations cannot share one constant.
  EXPECT_EQ(std::vector<std::string>(lst.end() - 2, lst.end()),
            (std::vector<std::string>{" NUMER OF TOOL CHANGES   51 EXCEEDS MAXIMUM OF 50",
                                      " POSTPROCESSING ABNORMALLY TERMINATED!!"}));
  // Nothing of the main pass was done.
  EXPECT_EQ(std::count_if(lst.begin(), lst.end(), [](const std::string& l) { return l.find(" ISN = ") != std::string::npos && l[0] == '-'; }),
            0);
}

TEST(Configuration, NcFileBesideTheInput) {
  Install in;
  // The dot in the directory name matters: the NC file's suffix has to replace the one after the
  // last slash. Cutting at the first dot would turn jobs.v2/part.apt into jobs.VRX.
  std::filesystem::create_directories(in.file("jobs.v2"));
  in.put("jobs.v2/part.apt", "MACHIN/Halvetor\nFINI\n");
  Result res = in.post("Halvetor", {"jobs.v2/part.apt"});
  EXPECT_EQ(res.exitCode, 0);
  EXPECT_TRUE(in.has("jobs.v2/part.VRX"));
  EXPECT_FALSE(in.has("part.VRX"));
  EXPECT_TRUE(inOrder(lines(res.console), {"", pad("DATA FILE   = jobs.v2/part.VRX", 270), kBanner1, kBanner2}));
}

TEST(Configuration, NcFileMayNotReplaceTheInput) {
  // Refused at start-up, before the listing and status file are written.
  Install in;
  // The input already has the suffix of the NC file, so the output name derived from it is the
  // input itself. The content is compared after the run to show that it was left as it was.
  in.put("part.VRX", "MACHIN/Halvetor\nFINI\n");
  Result res = in.post("Halvetor", {"part.VRX"});
  EXPECT_EQ(res.exitCode, 3);
  EXPECT_EQ(in.get("part.VRX"), "MACHIN/Halvetor\nFINI\n");
  EXPECT_NE(res.console.find(" ERROR: THE NC FILE WOULD REPLACE THE INPUT FILE: part.VRX"), std::string::npos);
  EXPECT_FALSE(in.has("part.NCList"));
  EXPECT_FALSE(in.has("part.NCStat"));
}

TEST(Configuration, Documentation) {
  Install in;
  Result res = in.post("Halvetor", {"?MACHIN"});
  EXPECT_EQ(res.exitCode, 0);
  std::vector<std::string> con = lines(res.console);
  // 15 lines of text, 5 blank ones and 4 closing lines make 24. The exact size also keeps index 13
  // and the slice from 15 within the vector.
  ASSERT_EQ(con.size(), 15u + 5 + 4);
  const std::string indent(12, ' ');
  EXPECT_EQ(con[0], indent + pad("MACHIN statement.", 80));
  EXPECT_EQ(con[1], indent + pad("-----------------", 80));
  EXPECT_EQ(con[13], indent + pad("MACHIN / Merrowin, UNITS,INCHES, OUT,INCHES, OFF", 80));
  EXPECT_EQ(std::vector<std::string>(con.begin() + 15, con.end()),
            (std::vector<std::string>{"", "", "", "", "", "  ------ END OF DOCUMENTATION ----", " Enter to close window.", "",
                                      kPause}));
  // Asking for documentation reads no part program and must leave no listing, status or NC file
  // behind.
  EXPECT_TRUE(std::filesystem::is_empty(in.work()));
}

}  // namespace
}  // namespace zem::test
