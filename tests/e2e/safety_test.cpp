// The ways a run could lose data or claim a success it did not have: output
// files that are the input under another name, writes that fail, files not
// yet on disk while the window waits, signals, closed descriptors, names too
// long for their field. Each runs the real programs from a temporary install
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>

#include "tests/support/install.h"
#include "tests/support/nc_positions.h"
#include "tests/support/spawn.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// The head of a part program for the shipped configuration, metric.
const std::string kHead = "PARTNO/T\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nFROM/0,0,100\n";
const std::string kPart = kHead + "FEDRAT/MMPM,500\nGOTO/10,20,30\nGOTO/40,50,60\nFINI\n";

const std::string kSuccess = "**  SUCCESSFUL TERMINATION OF POSTPROCESSING  **";
const std::string kAborted = " POSTPROCESSING ABORTED!";

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A part program of n moves, to keep a run busy for a while.
std::string manyMoves(int n) {
  std::string s = kHead + "FEDRAT/MMPM,500\n";
  for (int i = 0; i < n; ++i) s += "GOTO/" + std::to_string(i % 100) + "," + std::to_string(i % 37) + ",5\n";
  return s + "FINI\n";
}

// An NCI file of n linear moves.
std::string manyNciMoves(int n) {
  std::string s = "1001\n1 10 10 1 0 1 0 4000 0 1 0 0 50 0 0 100\n";
  for (int i = 0; i < n; ++i) s += "1\n41 " + std::to_string(i % 50) + " 0 -1 200\n";
  return s + "1003\n0 0 100\n";
}

std::string signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP"; }

// Runs a shell script in the work folder; standard input is empty.
Result shell(const Install& in, const std::string& script) {
  const std::string out = in.work() + "/../shell.txt";
  const std::string cmd = "cd '" + in.work() + "' && ZEMLOT_CLOCK='2026-01-02 03:04:05' bash -c '" + script +
                          "' </dev/null >'" + out + "' 2>&1";
  Result res;
  const int st = std::system(cmd.c_str());
  res.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  res.console = readFile(out);
  return res;
}

// ---------------------------------------------------------------- an output that is the input

struct LinkCase {
  const char* name;
  const char* input;   // the part program's name
  const char* output;  // the output name made to reach it (nullptr: the input itself)
  bool hard;           // a hard link rather than a symbolic one
  const char* kind;    // the output's kind in the message
};

const LinkCase kLinkCases[] = {
    {"ListingSymlink", "d.apt", "d.NCList", false, "LIST"},
    {"StatusHardLink", "d.apt", "d.NCStat", true, "STATUS"},
    {"NcSymlink", "d.apt", "d.VRX", false, "NC"},
    {"InputNamedLikeTheNcFile", "x.VRX", nullptr, false, "NC"},
};

TEST(Safety, AnOutputThatIsTheInputIsRefusedBeforeAnythingIsWritten) {
  for (const LinkCase& c : kLinkCases) {
    Install in;
    in.put(c.input, kPart);
    const std::string out = c.output ? c.output : c.input;
    if (c.output) {
      if (c.hard)
        fs::create_hard_link(in.file(c.input), in.file(c.output));
      else
        fs::create_symlink(c.input, in.file(c.output));
    }
    Result res = in.post("Halvetor", {c.input});
    EXPECT_EQ(res.exitCode, 3) << c.name;
    EXPECT_TRUE(has(res.console, " ERROR: THE " + std::string(c.kind) + " FILE WOULD REPLACE THE INPUT FILE: " + out))
        << c.name << "\n"
        << res.console;
    EXPECT_EQ(in.get(c.input), kPart) << c.name;
    // Nothing else was opened for writing.
    const std::string stem = std::string(c.input).substr(0, 1);
    for (const char* ext : {".NCList", ".NCStat", ".VRX"}) {
      if (stem + ext == out || stem + ext == c.input) continue;
      EXPECT_FALSE(in.has(stem + ext)) << c.name << ": " << stem + ext;
    }
  }
}

// ---------------------------------------------------------------- writes that fail

TEST(Safety, AFullDeviceStopsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  for (const char* ext : {".VRX", ".NCList", ".NCStat"}) {
    Install in;
    in.put("d.apt", kPart);
    fs::create_symlink("/dev/full", in.file(std::string("d") + ext));
    Result res = in.post("Halvetor", {"d.apt"});
    EXPECT_EQ(res.exitCode, 2) << ext;
    EXPECT_TRUE(has(res.console, " ERROR: CANNOT WRITE d" + std::string(ext) + ": No space left on device"))
        << ext << "\n"
        << res.console;
    EXPECT_TRUE(has(res.console, kAborted)) << ext;
    EXPECT_FALSE(has(res.console, kSuccess)) << ext;
    EXPECT_FALSE(has(res.console, "UNSUCCESSFUL")) << ext;
  }
}

TEST(Safety, AFileSizeLimitStopsTheRun) {
  // SIGXFSZ ignored, as a shell or a batch system may leave it: each write
  // past the limit fails with EFBIG instead of ending the process.
  Install in;
  in.put("big.apt", manyMoves(3000));
  Result res = shell(in, "ulimit -f 64; trap \"\" XFSZ; exec \"" + in.bin("Halvetor") + "\" big.apt");
  EXPECT_EQ(res.exitCode, 2);
  EXPECT_TRUE(has(res.console, " ERROR: CANNOT WRITE big.NCList: File too large")) << res.console;
  EXPECT_TRUE(has(res.console, kAborted));
  EXPECT_FALSE(has(res.console, kSuccess));
}

TEST(Safety, TheConverterStopsOnAFullDevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  for (const char* ext : {".apt", ".ncs"}) {
    Install in;
    fs::copy_file(std::string(ZEM_SOURCE_DIR) + "/examples/pelvato/example.nci", in.file("ex.nci"));
    fs::create_symlink("/dev/full", in.file(std::string("ex") + ext));
    Result res = in.post("Pelvato", {"ex.nci"});
    EXPECT_EQ(res.exitCode, 2) << ext;
    EXPECT_TRUE(has(res.console, " ERROR: CANNOT WRITE ex" + std::string(ext) + ": No space left on device"))
        << ext << "\n"
        << res.console;
    EXPECT_FALSE(has(res.console, "SUCCESSFUL TERMINATION OF CONVERSION")) << ext;
  }
}

TEST(Safety, TheConverterStopsAtAFileSizeLimit) {
  Install in;
  in.put("ex.nci", manyNciMoves(3000));
  Result res = shell(in, "ulimit -f 16; trap \"\" XFSZ; exec \"" + in.bin("Pelvato") + "\" ex.nci");
  EXPECT_EQ(res.exitCode, 2);
  EXPECT_TRUE(has(res.console, " ERROR: CANNOT WRITE ex.apt: File too large")) << res.console;
  EXPECT_FALSE(has(res.console, "SUCCESSFUL TERMINATION OF CONVERSION"));
}

// ---------------------------------------------------------------- files complete before the pause

// The shipped configuration with lines added to its user syntax (section
// four, before its EOF).
void withSyntax(const Install& in, const std::string& pairs) {
  std::string cfg = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/halvetor/Halvetor.CFG");
  const std::size_t eof = cfg.rfind("\nEOF");
  ASSERT_NE(eof, std::string::npos);
  cfg.insert(eof + 1, pairs);
  writeFile(in.cfg("Halvetor.CFG"), cfg);
}


// A run that ends at the close-window prompt: its files, as they are on
// disk while it waits there, and as they are after it has ended.
struct Paused {
  std::map<std::string, std::string> atPrompt, atEnd;
  int exitCode = -1;
  std::string console;
};

Paused waitAtPrompt(const Install& in, const std::string& prog, const std::string& input,
                    const std::vector<std::string>& files, const std::string& prompt, const std::string& answers = "") {
  Paused p;
  Child c(in.bin(prog), {input}, in.work());
  c.type(answers);
  EXPECT_TRUE(c.waitFor(prompt)) << c.output();
  for (const std::string& f : files) p.atPrompt[f] = in.get(f);
  c.closeInput();
  p.exitCode = c.wait();
  p.console = c.output();
  for (const std::string& f : files) p.atEnd[f] = in.get(f);
  return p;
}

TEST(Safety, EveryFileIsCompleteBeforeTheWindowWaits) {
  const std::string motion = readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/motion/blimit.apt");
  const std::string mot5 = std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/motion/MOT5.CFG";
  struct Case {
    const char* name;
    std::string part;
    std::string syntax;  // user-syntax pair added to the configuration
    int exitCode;
    std::string listed;  // what the listing holds at the prompt
  };
  const Case cases[] = {
      {"NormalEnd", kPart, "", 0, " PROGRAM SIZE IN BYTES ="},
      {"BLimitStop", motion, "", 2, "!!! ERROR!  - B-AXIS UNDER TRAVEL LIMIT -------  ISN =         9"},
      {"MissingMacroFile", kHead + "CALL/NOPE\nFINI\n", "", 2, "/Zemlot/cfg/NOPE.MAC "},
      {"ConfigurationErrorInTheRun", kHead + "WORKOF/54\nFINI\n", "SYNDEF/WORKOF,&X $$\nG10(&1) $$\n", 2,
       " ### INVALID PARAMETER IN SYNDEF: &X"},
      {"InvalidRegisterInAMacroLine", kHead + "WORKOF/54\nFINI\n", "SYNDEF/WORKOF,&1 $$\nQ9(&1) $$\n", 2,
       " ### INVALID REGISTER IN MACRO: Q9"},
  };
  for (const Case& c : cases) {
    Install in;
    fs::copy_file(mot5, in.cfg("MOT5.CFG"));
    if (!c.syntax.empty()) withSyntax(in, c.syntax);
    in.put("d.apt", c.part);
    Paused p = waitAtPrompt(in, "Halvetor", "d.apt", {"d.VRX", "d.NCList", "d.NCStat"},
                            " ENTER ANY CHARACTER TO CLOSE WINDOW");
    EXPECT_EQ(p.exitCode, c.exitCode) << c.name << "\n" << p.console;
    EXPECT_TRUE(has(p.atPrompt["d.NCList"], c.listed)) << c.name << "\n" << p.atPrompt["d.NCList"];
    for (const auto& [f, text] : p.atEnd) EXPECT_EQ(p.atPrompt[f], text) << c.name << ": " << f;
  }
}

TEST(Safety, TheConverterWritesItsFilesBeforeItsWindowWaits) {
  // Prompt mode (no Pelvato.CFG): every answer but the last, which would
  // close the window.
  Install in;
  fs::remove(in.cfg("Pelvato.CFG"));
  const std::string golden = std::string(ZEM_SOURCE_DIR) + "/converter/tests/golden/";
  fs::copy_file(golden + "bracket.nci", in.file("part.nci"));
  std::string answers = readFile(golden + "bracket_prompt.answers");
  ASSERT_TRUE(answers.size() >= 2 && answers.substr(answers.size() - 2) == "\n\n");
  answers.pop_back();
  Paused p = waitAtPrompt(in, "Pelvato", "part.nci", {"part.apt", "part.ncs"}, "ENTER TO CLOSE WINDOW", answers);
  EXPECT_EQ(p.exitCode, 0) << p.console;
  EXPECT_EQ(p.atPrompt["part.apt"], readFile(golden + "bracket_prompt.apt"));
  EXPECT_EQ(p.atPrompt["part.ncs"], readFile(golden + "bracket_prompt.ncs"));
}

// ---------------------------------------------------------------- signals

TEST(Safety, AStopSignalKeepsEveryLineWritten) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    Install in;
    in.put("big.apt", manyMoves(60000));
    Child c(in.bin("Halvetor"), {"big.apt"}, in.work());
    // Wait until the main pass has written its first NC blocks.
    for (int i = 0; i < 6000 && fileSize(in.file("big.VRX")) <= 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const long long before = fileSize(in.file("big.VRX"));
    ASSERT_GT(before, 0) << "the run wrote no NC block";
    c.signal(sig);
    const int code = c.wait();
    const std::string name = signalName(sig);
    EXPECT_EQ(code, 2) << name << "\n" << c.output();
    EXPECT_TRUE(has(c.output(), " ERROR: POSTPROCESSING STOPPED BY " + name)) << c.output();
    EXPECT_FALSE(has(c.output(), kSuccess));
    // What was buffered is in the file, up to a whole block.
    const std::string nc = in.get("big.VRX");
    EXPECT_GE(static_cast<long long>(nc.size()), before) << name;
    ASSERT_FALSE(nc.empty());
    EXPECT_EQ(nc.back(), '\n') << name;
    const std::vector<std::string> lst = lines(in.get("big.NCList"));
    ASSERT_FALSE(lst.empty());
    EXPECT_EQ(lst.back(), " ERROR: POSTPROCESSING STOPPED BY " + name) << name;
  }
}

TEST(Safety, AConsoleThatIsGoneCostsNoLine) {
  // Standard output is a pipe whose reader has gone (a run piped into
  // "head -1" that has ended): writing to it must not end the run.
  Install in;
  in.put("ref.apt", kPart);
  ASSERT_EQ(in.post("Halvetor", {"ref.apt"}).exitCode, 0);
  in.put("d.apt", kPart);
  Child c(in.bin("Halvetor"), {"d.apt"}, in.work(), Child::Out::Broken);
  c.closeInput();
  EXPECT_EQ(c.wait(), 0);
  EXPECT_EQ(in.get("d.VRX"), in.get("ref.VRX"));
  EXPECT_FALSE(in.get("d.VRX").empty());
}

// ---------------------------------------------------------------- reading the part program

// A line of which column 72 holds `c72` (the text's line goes on when it is
// "$").
std::string col72(std::string head, char c72) {
  head.resize(71, ' ');
  head.push_back(c72);
  return head;
}

const std::string kEofWarning = "%%% WARNING - END OF FILE BEFORE FINI SYNTAX --  ISN = ";

TEST(Safety, TheUnitsApplyAfterAHeaderOfAnyLength) {
  // 1100 comment lines before MACHIN/ (read with it as one statement):
  // more than the reader's ring of lines to step back over.
  Install in;
  in.put("ref.apt", kPart);
  ASSERT_EQ(in.post("Halvetor", {"ref.apt"}).exitCode, 0);
  std::string header;
  for (int i = 0; i < 1100; ++i) header += "$$ header line " + std::to_string(i) + "\n";
  in.put("long.apt", "PARTNO/T\n" + header + kPart.substr(kPart.find("MACHIN")));
  Result res = in.post("Halvetor", {"long.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  const std::string nc = in.get("long.VRX");
  EXPECT_TRUE(has(nc, "G21")) << nc;
  EXPECT_TRUE(has(nc, "X10. Y20. Z30.")) << nc;
  EXPECT_EQ(nc, in.get("ref.VRX"));
}

TEST(Safety, ATextContinuedOntoAMoveIsAnError) {
  // TPRINT's column 72 holds "$": the tool change on the next line becomes
  // text of the TPRINT, and the tool is never loaded.
  Install in;
  in.put("d.apt", kHead + col72("TPRINT/T2 DRILL", '$') + "\nLOADTL/2\nFEDRAT/MMPM,500\nGOTO/10,20,30\nFINI\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =         4")) << res.console;
  const std::string lst = in.get("d.NCList");
  EXPECT_TRUE(has(lst, " ### $ IN COLUMN 72 OF A TEXT TOOK IN THE STATEMENT ON THE NEXT LINE: IT IS NOT CARRIED OUT"));
  EXPECT_TRUE(has(in.get("d.NCStat"), "!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =         4"));
}

TEST(Safety, TheConverterWritesNoTextThatTakesInTheNextLine) {
  // The shipped example with a tool text whose 65th character (column 72
  // of its TPRINT line) is "$".
  Install in;
  std::string nci = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/pelvato/example.nci");
  const std::string text = "T1 END MILL D10";
  const std::size_t at = nci.find(text);
  ASSERT_NE(at, std::string::npos);
  nci.replace(at, text.size(), text + std::string(64 - text.size(), ' ') + "$");
  in.put("ex.nci", nci);
  fs::copy_file(std::string(ZEM_SOURCE_DIR) + "/examples/pelvato/Pelvato.CFG", in.cfg("Pelvato.CFG"),
                fs::copy_options::overwrite_existing);
  Result res = in.post("Pelvato", {"ex.nci"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "$ IN COLUMN 72 OF A TEXT WOULD JOIN THE NEXT LINE TO IT, WRITTEN AS A BLANK: TPRINT"))
      << res.console;
  const std::vector<std::string> apt = lines(in.get("ex.apt"));
  bool found = false;
  for (const std::string& l : apt) {
    if (l.rfind("TPRINT/T1 END MILL D10", 0) != 0) continue;
    found = true;
    EXPECT_EQ(l, "TPRINT/" + text + std::string(68 - text.size(), ' '));
  }
  EXPECT_TRUE(found);
  // The postprocessor reads the tool change that follows as a statement.
  Result post = in.post("Halvetor", {"ex.apt"});
  EXPECT_FALSE(has(in.get("ex.NCList"), "TOOK IN THE STATEMENT ON THE NEXT LINE")) << post.console;
}

TEST(Safety, TheEndOfFileInsideAContinuedStatementIsAnError) {
  Install in;
  in.put("d.apt", kHead + "FEDRAT/MMPM,500\nGOTO/10,20,$\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "!!! ERROR!  - ATTEMPED READ PAST END OF FILE --  ISN =         5")) << res.console;
  EXPECT_TRUE(has(res.console, kEofWarning + "        5"));
  EXPECT_TRUE(has(in.get("d.NCList"), " ### END OF FILE INSIDE A CONTINUED STATEMENT: IT IS NOT CARRIED OUT"));
  EXPECT_FALSE(has(in.get("d.VRX"), "X10."));

  // The same at the end of a macro file.
  writeFile(in.cfg("CUT1.MAC"), "GOTO/10,20,$\n");
  in.put("m.apt", kHead + "FEDRAT/MMPM,500\nCALL/CUT1\nFINI\n");
  res = in.post("Halvetor", {"m.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "!!! ERROR!  - ATTEMPED READ PAST END OF FILE --  ISN =         1")) << res.console;
  EXPECT_TRUE(has(in.get("m.NCList"), " ### END OF FILE INSIDE A CONTINUED STATEMENT: IT IS NOT CARRIED OUT"));
}

TEST(Safety, WhatIsCutPast120ColumnsIsReported) {
  // The Z of the move stands past column 120: read as -12. it would move
  // the tool to the wrong depth.
  Install in;
  in.put("d.apt", kHead + "FEDRAT/MMPM,500\nGOTO/10,20," + std::string(106, ' ') + "-123.456\nFINI\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =         5")) << res.console;
  EXPECT_TRUE(has(in.get("d.NCList"), " ### LINE LONGER THAN 120 COLUMNS: THE STATEMENT IS NOT CARRIED OUT"));
  EXPECT_FALSE(has(in.get("d.VRX"), "Z-12.")) << in.get("d.VRX");

  // A long comment loses nothing; a long text loses text only (a warning).
  in.put("c.apt", kHead + "$$ " + std::string(200, 'C') + "\nPPRINT/" + std::string(150, 'T') +
                      "\nFEDRAT/MMPM,500\nGOTO/10,20,30 $$ " + std::string(150, 'C') + "\nFINI\n");
  res = in.post("Halvetor", {"c.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_TRUE(has(res.console, "%%% WARNING - INVALID COMMAND SYNTAX ----------  ISN =         4")) << res.console;
  EXPECT_TRUE(has(in.get("c.NCList"), " ### LINE LONGER THAN 120 COLUMNS: THE TEXT IS CUT AT COLUMN 120"));
  EXPECT_TRUE(has(in.get("c.VRX"), "X10. Y20. Z30."));
}

// ---------------------------------------------------------------- long numbers

// Each postprocessor and how its NC program shows the part's x: Salquin
// writes X as a diameter.
struct Machine {
  const char* program;
  double xScale;
  const char* cfg;  // its own configuration (the lathe holds its name in 6 characters)
};
constexpr Machine kMachines[] = {{"Halvetor", 1, "Halvetor.CFG"},
                                 {"Drunmere", 1, "Drunmere.CFG"},
                                 {"Tovrick", 1, "Tovrick.CFG"},
                                 {"Salquin", 2, "Salqui.CFG"}};

std::string head(const Machine& m) {
  return "PARTNO/T\nMACHIN/" + std::string(m.program) + "\nLOADTL/1\nSPINDL/1000\nFEDRAT/10,IPM\n";
}

TEST(Safety, ANumberLongerThanTenCharactersIsReadWhole) {
  // Leading zeros and decimals past the tenth character: once read from
  // the first ten alone (X0.00001, Z0.).
  for (const Machine& m : kMachines) {
    Install in;
    in.put("p.apt", head(m) + "GOTO/0000000001.5,0,-000000000002.25\nGOTO/0000000000000000000000000000000000$\n" +
                        "0000000002.5,0,-0000000000000000000000000000001.125\nFINI\n");
    const Result res = in.post(m.program, {"p.apt"});
    EXPECT_EQ(res.exitCode, 0) << m.program << "\n" << res.console;
    // Where the machine stands after the first move: the block before the
    // one that moves X to the second point.
    const auto at = positions(lines(in.get("p.VRX")));
    auto second = std::find_if(at.begin(), at.end(), [&](const auto& b) {
      return b.second.count('X') && std::fabs(b.second.at('X') - 2.5 * m.xScale) < 1e-9;
    });
    ASSERT_NE(second, at.end()) << m.program << "\n" << in.get("p.VRX");
    ASSERT_NE(second, at.begin()) << m.program;
    const auto& first = std::prev(second)->second;
    ASSERT_TRUE(first.count('X') && first.count('Z')) << m.program << "\n" << in.get("p.VRX");
    EXPECT_DOUBLE_EQ(first.at('X'), 1.5 * m.xScale) << m.program << "\n" << in.get("p.VRX");
    // The machine's Z may carry a pivot: the rise between the two moves.
    EXPECT_NEAR(second->second.at('Z') - first.at('Z'), 1.125, 1e-9) << m.program << "\n" << in.get("p.VRX");
  }
}

TEST(Safety, ANumberOf1E9OrMoreIsAnErrorNotAnotherNumber) {
  // -1E20 was read as -1000., 1E16 as 10000.
  for (const Machine& m : kMachines) {
    Install in;
    std::string part = head(m) + "GOTO/1,0,-1\nGOTO/1,0,-100000000000000000000\nGOTO/2,0,-1\n";
    if (std::string_view(m.program) == "Drunmere") part += "SET/PIVOTZ,10000000000000000\nGOTO/3,0,-1\n";
    in.put("p.apt", part + "FINI\n");
    const Result res = in.post(m.program, {"p.apt"});
    EXPECT_EQ(res.exitCode, 1) << m.program << "\n" << res.console;
    // The statement number in 9 columns (5 in the small machines' messages).
    const bool fiveAxis = std::string_view(m.program) == "Halvetor" || std::string_view(m.program) == "Drunmere";
    const std::string isn = std::string(fiveAxis ? 8 : 4, ' ') + "7";
    EXPECT_TRUE(has(res.console, "!!! ERROR!  - INVALID SYNTAX, NUMBER EXPECTED -  ISN = " + isn)) << res.console;
    EXPECT_TRUE(has(in.get("p.NCList"), " ### NUMBER OF 1E9 OR MORE: THE STATEMENT IS NOT CARRIED OUT"));
    EXPECT_TRUE(has(in.get("p.NCStat"), " ### NUMBER OF 1E9 OR MORE: THE STATEMENT IS NOT CARRIED OUT"));
    // No block goes anywhere but the two points; the pivot stays as it was.
    double lowZ = 1e9, highZ = -1e9;
    for (const auto& [n, axes] : positions(lines(in.get("p.VRX")))) {
      if (!axes.count('Z')) continue;
      lowZ = std::min(lowZ, axes.at('Z'));
      highZ = std::max(highZ, axes.at('Z'));
    }
    EXPECT_GT(lowZ, -2.0) << m.program << "\n" << in.get("p.VRX");
    EXPECT_LT(highZ, 1000.0) << m.program << "\n" << in.get("p.VRX");
  }
}

TEST(Safety, ANumberOf1E9OrMoreInAConfigurationStopsTheRun) {
  // The X travel limit, -1E14, was read as -1000.
  for (const Machine& m : kMachines) {
    Install in;
    const std::string cfg = in.cfg(m.cfg);
    std::string text = readFile(cfg);
    const std::size_t at = text.find("LIMITS/XAXIS,-");
    ASSERT_NE(at, std::string::npos) << m.program;
    text.insert(at + 14, "100000000000000");
    writeFile(cfg, text);
    in.put("p.apt", head(m) + "GOTO/1,0,-1\nFINI\n");
    const Result res = in.post(m.program, {"p.apt"});
    EXPECT_EQ(res.exitCode, 2) << m.program << "\n" << res.console;
    EXPECT_TRUE(has(res.console, " ### INVALID NUMBER IN CONFIGURATION LINE: LIMITS/XAXIS,-100000000000000"))
        << res.console;
  }
}

TEST(Safety, ACrAloneEndsALineAndNoControlCharacterReachesTheNcProgram) {
  Install in;
  in.put("ref.apt", kPart);
  ASSERT_EQ(in.post("Halvetor", {"ref.apt"}).exitCode, 0);
  std::string cr = kPart;
  for (char& c : cr)
    if (c == '\n') c = '\r';
  in.put("cr.apt", cr);
  Result res = in.post("Halvetor", {"cr.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_EQ(in.get("cr.VRX"), in.get("ref.VRX"));

  // A CR inside a text ends its line: what follows is a statement of its
  // own (and no word this program knows), never a block of the NC program.
  // Other control characters are blanks.
  in.put("t.apt", kHead + "DISPLY/AB\rN99 G0 X999\n" + std::string("DISPLY/C\x1b" "D\x07" "E\tF\n") +
                      "INSERT/G4 P1\x0cX\nFINI\n");
  res = in.post("Halvetor", {"t.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "!!! ERROR!  - UNRECOGNIZED MAJOR WORD ========> N99G0X ISN =         5")) << res.console;
  const std::string nc = in.get("t.VRX");
  EXPECT_FALSE(has(nc, "X999")) << nc;
  EXPECT_TRUE(has(nc, "(AB)")) << nc;
  EXPECT_TRUE(has(nc, "(C D E F)")) << nc;
  EXPECT_TRUE(has(nc, " G4 P1 X\n")) << nc;
  for (char c : nc) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << static_cast<int>(c);
}

// ---------------------------------------------------------------- statements the machine would get wrong

TEST(Safety, UserSyntaxForFiniEndsTheRun) {
  // FINI is matched and replaced by the pattern's line; the run ends all
  // the same, with the FINI of the program or the one the end of the file
  // stands for (where the loop would read FINI for ever). A file size limit
  // and a time limit keep a run that never ends from filling the disk.
  for (const std::string& end : {std::string("FINI\n"), std::string()}) {
    Install in;
    withSyntax(in, "SYNDEF/FINI $$\nM5(0) $$\n");
    in.put("d.apt", kHead + "FEDRAT/MMPM,500\nGOTO/10,20,30\n" + end);
    Result res = shell(in, "ulimit -f 20000; exec timeout 120 \"" + in.bin("Halvetor") + "\" d.apt");
    EXPECT_EQ(res.exitCode, 0) << res.console.substr(0, 2000);
    const std::vector<std::string> nc = lines(in.get("d.VRX"));
    ASSERT_GE(nc.size(), 6u);
    // The pattern's block once, then the program end.
    int m0 = 0;
    for (const std::string& l : nc) m0 += l.size() > 3 && l.substr(l.size() - 3) == " M0";
    EXPECT_EQ(m0, 1) << in.get("d.VRX");
    EXPECT_TRUE(has(in.get("d.VRX"), " M2\n")) << in.get("d.VRX");
    EXPECT_EQ(has(res.console, kEofWarning), end.empty());
  }
}

TEST(Safety, ACircleBeforeAnyToolAxisTurnsTheWayItsAxisSays) {
  // The stored tool axis starts along Z: a circle about -Z runs counter-
  // clockwise seen from the tool, G3.
  // (The first move turns no table: it is cut at the feed per minute, which
  // the arc keeps.)
  Install in;
  in.put("d.apt",
         kHead + "FEDRAT/MMPM,500\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,-1,10,0.06,0.5,10,1\nGOTO/0,10,0\nFINI\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_TRUE(has(in.get("d.VRX"), " G1 X10. Z0. B0. C0. F500.\n")) << in.get("d.VRX");
  EXPECT_TRUE(has(in.get("d.VRX"), " G3 X0. Y10. I-10. J0.\n")) << in.get("d.VRX");

  // A circle whose axis lies across the tool axis turns neither way: it is
  // reported and not written.
  in.put("z.apt", kHead + "FEDRAT/MMPM,500\nGOTO/0,10,0\nCIRCLE/0,0,0,1,0,0,10,0.06,0.5,10,1\nGOTO/0,0,10\nFINI\n");
  res = in.post("Halvetor", {"z.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "!!! ERROR!  - INVALID CIRCULAR PLANE ----------  ISN =         7")) << res.console;
  EXPECT_TRUE(has(in.get("z.NCList"),
                  " ### CIRCLE DIRECTION UNDEFINED: ITS AXIS IS ZERO OR ACROSS THE TOOL AXIS, CIRCLE NOT WRITTEN"));
  EXPECT_FALSE(has(in.get("z.VRX"), " G2 ")) << in.get("z.VRX");
  EXPECT_FALSE(has(in.get("z.VRX"), " G3 ")) << in.get("z.VRX");
}

TEST(Safety, TheCirclesOfASampleTurnBothWays) {
  // A 3-axis part program of another CAM system: no tool axis at all, its
  // circles about +Z (clockwise seen from the tool) and -Z
  // (counter-clockwise). Each circle record gives one arc block.
  const std::string sample = std::string(ZEM_SAMPLES_DIR) + "/nx_3axis_circles_PAZ_125.cls";
  if (!fs::exists(sample)) GTEST_SKIP() << "the shared samples are not on this machine";
  Install in;
  fs::copy_file(sample, in.file("paz.cls"));
  int cw = 0, ccw = 0;
  for (const std::string& l : lines(readFile(sample))) {
    if (l.rfind("CIRCLE/", 0) != 0) continue;
    // CIRCLE/x,y,z,i,j,k,...: the sign of k.
    std::size_t p = 0;
    for (int comma = 0; comma < 5; ++comma) p = l.find(',', p) + 1;
    (l[p] == '-' ? ccw : cw) += 1;
  }
  ASSERT_GT(cw, 0);
  ASSERT_GT(ccw, 0);
  in.post("Halvetor", {"paz.cls"});
  int g2 = 0, g3 = 0;
  std::string modal;
  for (const std::string& l : lines(in.get("paz.VRX"))) {
    for (const char* g : {" G0 ", " G1 ", " G2 ", " G3 "})
      if (has(l + " ", g)) modal = g;
    if (!has(l, " I") && !has(l, " J")) continue;
    g2 += modal == " G2 ";
    g3 += modal == " G3 ";
  }
  EXPECT_EQ(g2, cw);
  EXPECT_EQ(g3, ccw);
}

TEST(Safety, AFeedThatRoundsToZeroIsNeverWritten) {
  // Inverse time: the move of 400 mm at 10 mm/min takes 40 minutes, the
  // number 0.025 rounds to 0 in F's one decimal. On the table-table
  // machine the first move (the tables standing at 0, where it leaves them)
  // is a feed per minute; the head-head machine turns its heads for the
  // same move after its first tool (the restart).
  const struct {
    const char* prog;
    std::string head;
    const char* error;
    const char* number;
  } cases[] = {
      {"Halvetor", kHead, "!!! ERROR!  - MACHINE UNABLE TO FEED ROTARY AXIS ISN =         6", "0.025000"},
      {"Drunmere", "PARTNO/T\nMACHIN/Drunmere,UNITS,MM,OUT,MM\nFROM/0,0,100\nLOADTL/1\n",
       "!!! ERROR!  - MACHINE UNABLE TO FEED ROTARY AXIS ISN =         7", "0.025000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prog);
    Install in;
    in.put("d.apt", c.head + "GOTO/0,-200,7\nFEDRAT/MMPM,10\nGOTO/0,200,7,0,0.5,0.866025\nFINI\n");
    Result res = in.post(c.prog, {"d.apt"});
    EXPECT_EQ(res.exitCode, 1) << res.console;
    EXPECT_TRUE(has(res.console, c.error)) << res.console;
    EXPECT_TRUE(has(in.get("d.NCList"), std::string(" ### FEED NUMBER     ") + c.number +
                                           " IS ZERO IN THE FORMAT OF F: MOVE NOT WRITTEN"))
        << in.get("d.NCList");
    EXPECT_FALSE(has(in.get("d.VRX"), "F0.")) << in.get("d.VRX");
    EXPECT_FALSE(has(in.get("d.VRX"), "B30.")) << in.get("d.VRX");
    // No block of the refused move: not even its feed mode.
    EXPECT_FALSE(has(in.get("d.VRX"), "G93")) << in.get("d.VRX");
  }
}

// A configuration of the given registers (section two), nothing else.
std::string registersOnly(const std::string& regdefs) { return "EOT\n" + regdefs + "EOT\nEOT\nEOF\n"; }

TEST(Safety, AStatementWhoseRegisterIsMissingIsReported) {
  Install in;
  writeFile(in.cfg("NOM0.CFG"), registersOnly("REGDEF/N1,N,410,410,F,1,9999\nREGDEF/X1,X,434,533,T,-9999,9999\n"
                                              "REGDEF/Y1,Y,434,533,T,-9999,9999\nREGDEF/Z1,Z,434,533,T,-9999,9999\n"));
  in.put("d.apt", "PARTNO/T\nMACHIN/NOM0\nFROM/0,0,10\nAUXFUN/8\nFINI\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  EXPECT_TRUE(has(res.console, "!!! ERROR!  - CRITICAL DATA INVALID -----------  ISN =         4")) << res.console;
  EXPECT_TRUE(has(in.get("d.NCList"), " ### THE CONFIGURATION HAS NO REGISTER M0: AUXFUN IS NOT WRITTEN"));
  EXPECT_TRUE(has(in.get("d.NCStat"), " ### THE CONFIGURATION HAS NO REGISTER M0: AUXFUN IS NOT WRITTEN"));
}

TEST(Safety, AConfigurationThatCannotWriteAMoveStopsTheRun) {
  Install in;
  writeFile(in.cfg("NOAX.CFG"), registersOnly("REGDEF/N1,N,410,410,F,1,9999\nREGDEF/G1,G,211,211,T,0,1,2,3,4,0,0\n"));
  in.put("d.apt", "PARTNO/T\nMACHIN/NOAX\nFROM/0,0,10\nGOTO/1,2,3\nGOTO/4,5,6\nFINI\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 2) << res.console;
  EXPECT_TRUE(has(res.console, " ### THE CONFIGURATION HAS NO REGISTER X1: IT CANNOT WRITE A MOVE")) << res.console;
  EXPECT_TRUE(has(res.console, "POSTPROCESSOR TERMINATED ON CONFIGURATION ERROR !"));
  EXPECT_FALSE(has(res.console, kSuccess));
}

TEST(Safety, ABlockOfNothingButItsNumberIsNotWritten) {
  // The second tool comes without a spindle statement: the restart's
  // spindle line has nothing to write.
  Install in;
  in.put("d.apt", kHead + "LOADTL/1\nSPINDL/1000\nFEDRAT/MMPM,500\nGOTO/10,20,30\nLOADTL/2\nGOTO/1,2,3\nFINI\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  const std::vector<std::string> nc = lines(in.get("d.VRX"));
  int n = 0;
  for (const std::string& l : nc) {
    EXPECT_FALSE(l.size() > 1 && l[0] == 'N' && l.find_first_not_of("0123456789", 1) == std::string::npos) << l;
    // The numbers run on without a gap.
    if (l.size() > 1 && l[0] == 'N') {
      EXPECT_EQ(std::stoi(l.substr(1)), ++n) << l;
    }
  }
  EXPECT_TRUE(has(in.get("d.VRX"), "\nN12 G54 T1\nN13 G0 X1. Y2. B0. C0.\n")) << in.get("d.VRX");
}

TEST(Safety, AProgramNumberWithItsPointLeavesTheTitleWhole) {
  // As the converter writes it: the NCI program number with the point its
  // reader appended, then the text.
  Install in;
  in.put("d.apt", "PARTNO 1001. PLATE.NC\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nFROM/0,0,100\nFINI\n");
  Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_TRUE(has(in.get("d.VRX"), "\nN1 (PLATE.NC)\n")) << in.get("d.VRX");

  // The converter's example, posted: the same title.
  fs::copy_file(std::string(ZEM_SOURCE_DIR) + "/examples/pelvato/example.nci", in.file("ex.nci"));
  ASSERT_EQ(in.post("Pelvato", {"ex.nci"}).exitCode, 0);
  EXPECT_TRUE(has(in.get("ex.apt"), "\nPARTNO 1001. PLATE.NC")) << in.get("ex.apt");
  in.post("Halvetor", {"ex.apt"});
  EXPECT_TRUE(has(in.get("ex.VRX"), "\nN1 (PLATE.NC)\n")) << in.get("ex.VRX");
}

// ---------------------------------------------------------------- descriptors and names

TEST(Safety, ClosedStandardDescriptorsTakeNoFile) {
  // Enough console text (one error line per statement) that it leaves the
  // console's buffer while the files are open.
  Install in;
  std::string part = kHead;
  for (int i = 0; i < 300; ++i) part += "SPLINE/" + std::to_string(i) + "\n";
  part += "FINI\n";
  in.put("ref.apt", part);
  ASSERT_EQ(in.post("Halvetor", {"ref.apt"}).exitCode, 1);
  in.put("d.apt", part);
  Result res = shell(in, "exec \"" + in.bin("Halvetor") + "\" d.apt <&- >&- 2>&-");
  EXPECT_EQ(res.exitCode, 1);
  // The listing holds what a run with a console writes there, nothing more.
  std::string ref = in.get("ref.NCList");
  for (std::size_t k; (k = ref.find("ref.")) != std::string::npos;) ref.replace(k, 4, "d.");
  EXPECT_EQ(in.get("d.NCList"), ref);
  EXPECT_EQ(in.get("d.VRX"), in.get("ref.VRX"));

  fs::copy_file(std::string(ZEM_SOURCE_DIR) + "/examples/pelvato/example.nci", in.file("ref.nci"));
  fs::copy_file(in.file("ref.nci"), in.file("e.nci"));
  ASSERT_EQ(in.post("Pelvato", {"ref.nci"}).exitCode, 0);
  res = shell(in, "exec \"" + in.bin("Pelvato") + "\" e.nci <&- >&- 2>&-");
  EXPECT_EQ(res.exitCode, 0);
  EXPECT_EQ(in.get("e.apt"), in.get("ref.apt"));
}

TEST(Safety, ANameTooLongForItsFieldIsRefused) {
  // Cut to its field, the name would reach another file: "part" instead
  // of "part.apt".
  Install in;
  in.put("part.apt", kPart);
  in.put("part", kPart);
  std::string name;
  while (name.size() < 252) name += "./";
  name += "part.apt";  // 260 characters; "part" ends at the 256th
  Result res = in.post("Halvetor", {name});
  EXPECT_EQ(res.exitCode, 3);
  EXPECT_TRUE(has(res.console, " ERROR: INPUT FILE NAME LONGER THAN 256 CHARACTERS")) << res.console;
  EXPECT_FALSE(in.has("part.NCList"));
  EXPECT_FALSE(in.has("part.VRX"));

  // The converter's field holds 80 characters: "ex.nci.old" would become
  // "ex.nci".
  in.put("ex.nci", manyNciMoves(2));
  in.put("ex.nci.old", manyNciMoves(2));
  name.clear();
  while (name.size() < 74) name += "./";
  name += "ex.nci.old";  // 84 characters
  res = in.post("Pelvato", {name});
  EXPECT_EQ(res.exitCode, 3);
  EXPECT_TRUE(has(res.console, " ERROR: INPUT FILE NAME LONGER THAN 80 CHARACTERS")) << res.console;
  EXPECT_FALSE(in.has("ex.apt"));
}

}  // namespace
}  // namespace zem::test
