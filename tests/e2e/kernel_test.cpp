// Start-up, the statement loop and the end of run, through the real program.
#include <gtest/gtest.h>

#include "tests/support/install.h"
#include "tests/support/summary.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

// Runs the real program in a temporary install folder and checks its exit status, its console text
// and the files it leaves behind. The first two tests compare whole texts: each expected text is a
// shared preamble joined to the lines that the test's own statements add. The console has
// kFileLines and kPreConsole in front, the listing kPreListing and the status file kPreStatus, so
// an edit to one of these moves both tests. The tests after them look at single lines, at the
// arguments and the prompt, at refused inputs and at how the install folder is found. Exit status
// 0 stands for a run without errors, 1 for a run with errors and 3 for a start that cannot go on.
const std::vector<std::string> kFileLines = {
    "",
    "INPUT FILE  = part.apt        ",
    "LIST FILE   = part.NCList     ",
    "STATUS FILE = part.NCStat     ",
    "",
};

// The kernel's runs read a configuration of registers only, in place of the
// shipped one, so that what they show does not change with it.
const std::string kMinimalCfg = "EOT\nREGDEF/N1,N,410,410,F,1,9999\nEOT\nEOT\nEOF\n";
// Must be called before post(), since the program reads the configuration while it runs. Writing
// under the default name is enough: the part programs used with it have no MACHIN, so the program
// falls back to Halvetor.CFG.
void minimalCfg(const Install& in) { writeFile(in.cfg("Halvetor.CFG"), kMinimalCfg); }

// What the pre-passes show for a part program without MACHIN, PARTNO and
// FROM: warning 37 and the default configuration, the NC file, the header,
// warnings 23 and 21.
const std::string kW37 = "%%% WARNING - NO MACHIN SYNTAX IN APT CLFILE --  ISN =         0";
// The pre-passes report with ISN 0, while the statement loop gives the number of the statement at
// hand. These two and kW37 are the three warnings that a run has before its first statement, and
// the totals in the tests below count them.
const std::string kW23 = "%%% WARNING - MISSING PARTNO COMMAND ----------  ISN =         0";
const std::string kW21 = "%%% WARNING - MISSING FROM COMMAND ------------  ISN =         0";
const std::string kBanner1 = pad("Halvetor     5-axis Horizontal Machining Center - Machine Kinematic Ortolan", 80);
const std::string kBanner2 = pad("prepared for Quillmont, Inc by Varnic 64-bit 03-OCT-2018", 80);
// The listing and the status file show this line whole; on the console its first asterisk is
// replaced by a blank.
const std::string kOpened = "*** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    ";

// The order is that of the run. The two lines on the missing MACHIN configuration and the DATA
// FILE line are expected on the console alone, not in the listing or the status file.
const std::vector<std::string> kPreConsole = {
    kW37,
    "** MACHIN/DUMMY CONFIGURATION NOT FOUND!",
    "** LOOKING FOR Halvetor    .CFG AS DEFAULT",
    " " + kOpened.substr(1),
    "",
    pad("DATA FILE   = part.VRX", 270),
    kBanner1,
    kBanner2,
    kW23,
    "",  // after the program header
    kW21,
};
// EchoOffArgument uses the size of this table as an index: with 15 lines here, lst[15] is the
// first line after the preamble. A line added or left out therefore moves what that test looks at.
const std::vector<std::string> kPreListing = {
    kW37,
    kOpened,
    "<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>",
    "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
    "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
    "<<<<< BEGIN SECTION FOUR PROCESSING >>>>>",
    "**** FOUND END OF CONFIGURATION FILE ****",
    std::string(64, '-'),
    std::string(74, '-'),
    kBanner1,
    kBanner2,
    std::string(74, '-'),
    kW23,
    kW21,
    " HOME /       0.0000      0.0000     10.0000",
};
// As on the console, an empty line stands between warnings 23 and 21; the listing has none there.
const std::vector<std::string> kPreStatus = {kW37, kOpened, kW23, "", kW21};

TEST(Kernel, UnknownWordFailsTheRun) {
  Install in;
  minimalCfg(in);
  in.put("part.apt", "$$ a comment\nSPLINE/1\nINTOL/0.001\n\nFINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 1);

  // SPLINE stands on the second line of the input but has number 1, because the comment before it
  // does not use up a statement number.
  const std::string err = "!!! ERROR!  - UNRECOGNIZED MAJOR WORD ========> SPLINE ISN =         1";
  const std::string warns = "   3 WARNINGS FOUND DURING POSTPROCESSING";
  // After an error the closing block points to the output files, and the machining time and
  // program size of a successful run are absent.
  EXPECT_LINES(lines(res.console),
            concat(concat(kFileLines, kPreConsole), {
                                                        err,
                                                        "",
                                                        warns,
                                                        "   1 ERRORS FOUND DURING POSTPROCESSING",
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
                                                        " ENTER ANY CHARACTER TO CLOSE WINDOW",
                                                    }));
  // The comment and SPLINE are both echoed under number 1, while the empty line takes number 3 of
  // its own, which makes FINI number 4. The error follows the echo of its statement, and the
  // statements after it are still read.
  EXPECT_LINES(lines(in.get("part.NCList")), concat(kPreListing, {
                                                                  echo(1),
                                                                  pad("$$ a comment", 120),
                                                                  echo(1),
                                                                  pad("SPLINE/1", 120),
                                                                  err,
                                                                  echo(2),
                                                                  pad("INTOL/0.001", 120),
                                                                  echo(3),
                                                                  pad("", 120),
                                                                  echo(4),
                                                                  pad("FINI", 120),
                                                                  "",
                                                                  warns,
                                                                  "   1 ERRORS FOUND DURING POSTPROCESSING",
                                                              }));
  // The status file has no echo: the error comes straight after the preamble, then the summaries,
  // then the totals.
  EXPECT_LINES(lines(in.get("part.NCStat")), concat(concat(concat(kPreStatus, {err}), emptySummaries()), {
                                                                 warns,
                                                                 "   1 ERRORS FOUND DURING POSTPROCESSING",
                                                             }));
  // A failed run still leaves its NC file behind.
  EXPECT_TRUE(in.has("part.VRX"));
}

TEST(Kernel, EndOfFileBeforeFiniIsAWarning) {
  Install in;
  minimalCfg(in);
  in.put("part.apt", "INTOL/0.001\n");
  Result res = in.post("Halvetor", {"part.apt"});
  // Warnings alone do not fail a run, however many there are.
  EXPECT_EQ(res.exitCode, 0);
  // The input has one statement, so the end of the file is reported as number 2, one past the last
  // statement read.
  const std::string warn = "%%% WARNING - END OF FILE BEFORE FINI SYNTAX --  ISN =         2";
  // The three warnings of the pre-passes and the one above.
  const std::string warns = "   4 WARNINGS FOUND DURING POSTPROCESSING";
  EXPECT_LINES(lines(res.console), concat(concat(kFileLines, kPreConsole), {
                                                                            warn,
                                                                            "",
                                                                            warns,
                                                                            "",
                                                                            "  ************************************************",
                                                                            "  **  SUCCESSFUL TERMINATION OF POSTPROCESSING  **",
                                                                            "  ************************************************",
                                                                            "",
                                                                            " TOTAL MACHINING TIME  =  0.00    ",
                                                                            " PROGRAM SIZE IN BYTES =        0",
                                                                            "",
                                                                            " ENTER ANY CHARACTER TO CLOSE WINDOW",
                                                                        }));
  // No statement is echoed for the missing FINI; the warning follows the echo of statement 1
  // directly.
  EXPECT_LINES(lines(in.get("part.NCList")), concat(kPreListing, {
                                                                  echo(1),
                                                                  pad("INTOL/0.001", 120),
                                                                  warn,
                                                                  "",
                                                                  warns,
                                                                  "",
                                                                  " TOTAL MACHINING TIME  =  0.00    ",
                                                                  " PROGRAM SIZE IN BYTES =        0",
                                                              }));
  EXPECT_LINES(lines(in.get("part.NCStat")), concat(concat(concat(kPreStatus, {warn}), emptySummaries()), {
                                                                 warns,
                                                                 "",
                                                                 " TOTAL MACHINING TIME  =  0.00    ",
                                                                 " PROGRAM SIZE IN BYTES =        0",
                                                             }));
}

TEST(Kernel, EchoOffArgument) {
  struct Case {
    std::string arg;
    bool echo;
  };
  // The cases fix the spelling: "off" and "OFF" switch the echo off, also with more letters behind
  // as in "offline", but the mixed "Off" leaves it on just as "on" does.
  for (const Case& c : {Case{"off", false}, Case{"OFF", false}, Case{"offline", false}, Case{"Off", true},
                        Case{"on", true}}) {
    Install in;
    minimalCfg(in);
    in.put("part.apt", "INTOL/0.001\nFINI\n");
    Result res = in.post("Halvetor", {"part.apt", c.arg});
    EXPECT_EQ(res.exitCode, 0) << c.arg;
    std::vector<std::string> lst = lines(in.get("part.NCList"));
    // Guards the index below. It holds with the echo off too, since the closing lines of the run
    // still follow the preamble.
    ASSERT_GT(lst.size(), kPreListing.size()) << c.arg;
    // The preamble is written either way, so only the line right after it tells the cases apart:
    // with the echo on it is the echo of statement 1.
    EXPECT_EQ(lst[kPreListing.size()] == echo(1), c.echo) << c.arg;
  }
}

TEST(Kernel, DocumentationRequest) {
  struct Case {
    std::string arg;
    std::string line;
  };
  // The word is shown as typed, in a field six wide: "level" gets one blank of filling, and a bare
  // "?" leaves six blanks between the two that frame the field.
  for (const Case& c : {Case{"?LOADTL", " LOADTL ON-LINE DOCUMENTATION UNAVAILABLE"},
                        Case{"?", "        ON-LINE DOCUMENTATION UNAVAILABLE"},
                        Case{"?level", " level  ON-LINE DOCUMENTATION UNAVAILABLE"}}) {
    Install in;
    Result res = in.post("Halvetor", {c.arg});
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_LINES(lines(res.console), (std::vector<std::string>{c.line, " Enter to close window.", "",
                                                            " ENTER ANY CHARACTER TO CLOSE WINDOW"}));
    // The request is answered before any output file is opened, so the work folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(in.work())) << c.arg;
  }
}

TEST(Kernel, PromptsForTheInputName) {
  Install in;
  in.put("part.apt", "FINI\n");
  // With no arguments the name is read from standard input, which the third parameter supplies.
  Result res = in.post("Halvetor", {}, "part.apt\n");
  EXPECT_EQ(res.exitCode, 0);
  std::vector<std::string> con = lines(res.console);
  ASSERT_GE(con.size(), 4u);
  EXPECT_EQ(con[0], " " + pad("Halvetor     5-axis Horizontal Machining Center - Machine Kinematic Ortolan", 80));
  EXPECT_EQ(con[1], " " + pad("prepared for Quillmont, Inc by Varnic 64-bit 03-OCT-2018", 80));
  EXPECT_EQ(con[2], "   Enter PARTNO ==> ");
  // The line follows the prompt directly, without the empty line that kFileLines has before it
  // when the name comes as an argument.
  EXPECT_EQ(con[3], "INPUT FILE  = part.apt        ");
  EXPECT_TRUE(in.has("part.NCList"));
}

TEST(Kernel, ClosedInputAtThePromptIsAMissingFile) {
  Install in;
  // Standard input is at its end at once, so no name can be read; the run must end rather than ask
  // again.
  Result res = in.post("Halvetor", {}, "");
  EXPECT_EQ(res.exitCode, 3);
}

TEST(Kernel, MissingInputFile) {
  Install in;
  Result res = in.post("Halvetor", {"nothere.apt"});
  EXPECT_EQ(res.exitCode, 3);
  EXPECT_NE(res.console.find("nothere.apt"), std::string::npos);
  // The input has to be found before the outputs are created, or a mistyped name would leave empty
  // files behind.
  EXPECT_FALSE(in.has("nothere.NCList"));
  EXPECT_FALSE(in.has("nothere.NCStat"));
}

TEST(Kernel, InputNamedLikeAnOutputIsRefused) {
  Install in;
  in.put("part.NCList", "FINI\n");
  // The stem of this name is "part", so the listing would be part.NCList, the input itself.
  // Opening it for writing would destroy the input, hence the check below that its text is
  // unchanged.
  Result res = in.post("Halvetor", {"part.NCList"});
  EXPECT_EQ(res.exitCode, 3);
  EXPECT_EQ(in.get("part.NCList"), "FINI\n");
}

TEST(Kernel, StemOfTheInputName) {
  Install in;
  std::filesystem::create_directories(in.file("jobs.old"));
  // The only dot is in the folder's name, and cutting there would give the stem "jobs". In
  // part.a.apt only the last extension goes, which leaves "part.a".
  in.put("jobs.old/part", "FINI\n");
  in.put("part.a.apt", "FINI\n");
  EXPECT_EQ(in.post("Halvetor", {"jobs.old/part"}).exitCode, 0);
  EXPECT_TRUE(in.has("jobs.old/part.NCList"));
  EXPECT_EQ(in.post("Halvetor", {"part.a.apt"}).exitCode, 0);
  EXPECT_TRUE(in.has("part.a.NCList"));
  EXPECT_TRUE(in.has("part.a.NCStat"));
}

// The install folder is the one that holds the program's bin/, also where
// a folder further up has its name: an install under a prefix of that name
// (--prefix ~/Zemlot), a build in a clone of that name. The postprocessor
// finds its configurations there.
TEST(Kernel, InstallFolderNearestTheProgram) {
  // The install folder is Zemlot/Zemlot in the first case and Zemlot/build/Zemlot in the second,
  // so the outer folder of that name is once the direct parent and once a step further up.
  for (const char* under : {"Zemlot", "Zemlot/build"}) {
    SCOPED_TRACE(under);
    TempDir dir;
    const std::string install = dir.path() + "/" + under + "/Zemlot";
    std::filesystem::create_directories(install + "/bin");
    std::filesystem::create_directories(install + "/cfg");
    // The program is copied because it finds its install folder from its own path.
    std::filesystem::copy(std::string(ZEM_BUILD_ROOT) + "/bin/Halvetor", install + "/bin/Halvetor");
    std::filesystem::copy(std::string(ZEM_BUILD_ROOT) + "/cfg/Halvetor.CFG", install + "/cfg/Halvetor.CFG");
    writeFile(dir / "part.apt", "PARTNO/T\nMACHIN/Halvetor\nFINI\n");
    writeFile(dir / "stdin.txt", "");
    // The empty stdin.txt gives the closing prompt an end of file instead of a wait for a key.
    const std::string cmd =
        "cd '" + dir.path() + "' && '" + install + "/bin/Halvetor' part.apt <stdin.txt >out.txt 2>&1";
    const int st = std::system(cmd.c_str());
    // std::system returns a wait status, so WEXITSTATUS has a meaning only once WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << readFile(dir / "out.txt");
    // The outer Zemlot has no cfg folder, so this line can appear only if the inner one was
    // chosen.
    EXPECT_NE(readFile(dir / "out.txt").find("OPENED AND READING CONFIGURATION FILE: Halvetor.CFG"), std::string::npos)
        << readFile(dir / "out.txt");
  }
}

TEST(Kernel, NoInstallFolder) {
  TempDir dir;
  // The program stands directly in the temporary folder; the test needs a temporary path without a
  // folder named Zemlot in it.
  std::string exe = dir / "Halvetor";
  std::filesystem::copy(std::string(ZEM_BUILD_ROOT) + "/bin/Halvetor", exe);
  writeFile(dir / "stdin.txt", "\n");
  std::string cmd = "cd '" + dir.path() + "' && '" + exe + "' part.apt <stdin.txt >out.txt 2>&1";
  int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  // part.apt does not exist either, but the output below speaks of the folder alone: that check
  // comes first.
  EXPECT_EQ(WEXITSTATUS(st), 3);
  // The program prints its path with symbolic links resolved, so the expected path must be
  // resolved too where the temporary folder is reached through a link.
  std::string real = std::filesystem::canonical(exe).string();
  EXPECT_LINES(lines(readFile(dir / "out.txt")), (std::vector<std::string>{
                                                  "  Zemlot folder not found in the executable path",
                                                  "FPATH:" + pad(real, 256),
                                                  "  ERROR: TERMINATING POSTPROCESSOR",
                                              }));
}

}  // namespace
}  // namespace zem::test
