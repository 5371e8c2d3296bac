// Start-up: the install folder on the program's path, the input name and
// the output names, the configuration file and the debug switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "converter/cnv.h"
#include "converter/tests/testutil.h"

namespace zem::cnv {
namespace {

using test::fs::path;

std::string pad(const std::string& s, std::size_t n) { return s.size() >= n ? s : s + std::string(n - s.size(), ' '); }

const std::string kNci = "1001\n1234 10 5 3 0 2 0 2500 0 1 0 0 50 1 2 100\n1003\n7 8 9\n";

// A temporary install folder for MAIN_ run in this process: the program's
// path is given, not taken from the running test.
struct Site {
  test::TempDir tmp;
  path root() const { return tmp.path(); }
  std::string exe() const { return (root() / "Zemlot" / "bin" / "Pelvato").string(); }
  path cfg() const { return root() / "Zemlot" / "cfg" / "Pelvato.CFG"; }
  path job() const { return root() / "job"; }
  int run(const std::vector<std::string>& args, std::vector<std::string> answers = {},
          const std::string& exePath = {}) {
    ScriptConsole con(std::move(answers));
    const int rc = MAIN_(args, exePath.empty() ? exe() : exePath, con);
    console = con.out;
    return rc;
  }
  std::string console;
};

std::string configText(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(Startup, NoInstallFolderOnThePath) {
  Site s;
  test::writeFile(s.job() / "part.nci", kNci);
  EXPECT_EQ(s.run({(s.job() / "part.nci").string()}, {}, "/opt/tools/bin/Pelvato"), kExitStartup);
  EXPECT_EQ(s.console, "  Zemlot folder not found in the executable path\nFPATH:" + pad("/opt/tools/bin/Pelvato", 80) +
                           "\n  ERROR: TERMINATING POSTPROCESSOR\n");
  EXPECT_FALSE(test::fs::exists(s.job() / "part.apt"));
  EXPECT_FALSE(test::fs::exists(s.job() / "part.ncs"));
}

TEST(Startup, InputMissing) {
  Site s;
  const std::string in = (s.job() / "none.nci").string();
  test::fs::create_directories(s.job());
  EXPECT_EQ(s.run({in}), kExitStartup);
  EXPECT_NE(s.console.find(" ERROR: CANNOT OPEN INPUT FILE " + in), std::string::npos) << s.console;
  EXPECT_FALSE(test::fs::exists(s.job() / "none.apt"));
  EXPECT_FALSE(test::fs::exists(s.job() / "none.ncs"));
}

TEST(Startup, OutputThatWouldReplaceTheInputIsRefused) {
  for (const char* name : {"part.apt", "part.ncs", "dir.x/part.apt"}) {
    Site s;
    const path in = s.job() / name;
    test::writeFile(in, kNci);
    EXPECT_EQ(s.run({in.string()}), kExitStartup) << name;
    EXPECT_NE(s.console.find("WOULD REPLACE THE INPUT FILE"), std::string::npos) << s.console;
    EXPECT_EQ(test::readFile(in), kNci) << name;
  }
  // Another name for the input file: the APT name is a hard link to it.
  Site s;
  test::writeFile(s.job() / "link.nci", kNci);
  test::fs::create_hard_link(s.job() / "link.nci", s.job() / "link.apt");
  EXPECT_EQ(s.run({(s.job() / "link.nci").string()}), kExitStartup);
  EXPECT_EQ(test::readFile(s.job() / "link.nci"), kNci);
}

TEST(Startup, OutputsGoBesideTheInput) {
  struct Case {
    const char* input;  // under the job folder
    const char* stem;
  };
  const Case cases[] = {
      {"part.nci", "part"},
      {"v1.2 final/part.nci", "v1.2 final/part"},  // point and blank in a folder name
      {"my part.nci", "my"},                     // a blank in the file name ends the stem
      {"PART", "PART"},                          // no point: the whole name
      {"a.b.c", "a"},
  };
  for (const Case& c : cases) {
    Site s;
    test::writeFile(s.job() / c.input, kNci);
    const std::string in = (s.job() / c.input).string();
    EXPECT_EQ(s.run({in}, {"", "", "", "", "", "", "", "", "", "1", "", ""}), kExitOk) << c.input << s.console;
    const std::string stem = (s.job() / c.stem).string();
    EXPECT_TRUE(test::fs::exists(stem + ".apt")) << c.input;
    EXPECT_TRUE(test::fs::exists(stem + ".ncs")) << c.input;
    EXPECT_NE(s.console.find(" INPUT FILE  = " + pad(in, 80) + "\n DATA FILE   = " + pad(stem + ".apt", 80) +
                             "\n STATUS FILE = " + pad(stem + ".ncs", 80) + "\n"),
              std::string::npos)
        << s.console;
  }
}

TEST(Startup, TypedInputName) {
  Site s;
  test::writeFile(s.cfg(), configText({"OFF"}));
  test::writeFile(s.job() / "typed.nci", kNci);
  EXPECT_EQ(s.run({}, {(s.job() / "typed.nci").string()}), kExitOk);
  EXPECT_EQ(s.console.rfind("   Enter PARTNO ==> \n", 0), 0u) << s.console;
  EXPECT_TRUE(test::fs::exists(s.job() / "typed.apt"));
  // No answer at all: no name, no input.
  Site t;
  EXPECT_EQ(t.run({}, {}), kExitStartup);
}

// The APT file of a run of kNci, with the debug switch and the
// configuration that a case gives.
std::string aptOf(Site& s, const std::vector<std::string>& args) {
  test::writeFile(s.job() / "part.nci", kNci);
  std::vector<std::string> a = args;
  a.insert(a.begin(), (s.job() / "part.nci").string());
  s.run(a, {"", "", "", "", "", "", "", "", "", "1", "", ""});
  return test::readFile(s.job() / "part.apt");
}

TEST(Startup, DebugSwitchFromTheCommandLine) {
  struct Case {
    const char* arg;
    bool on;
  };
  // A configuration file that ends before its first setting line leaves
  // the switch as the command line set it.
  for (const Case& c : {Case{"on", true}, Case{"ON", true}, Case{"onx", true}, Case{"On", false}, Case{"off", false}}) {
    Site s;
    test::writeFile(s.cfg(), configText({"$$ nothing but comments"}));
    const std::string apt = aptOf(s, {c.arg});
    EXPECT_EQ(apt.find("$$1001") != std::string::npos, c.on) << c.arg;
  }
  // Configuration line 1 replaces it.
  Site s;
  test::writeFile(s.cfg(), configText({"OFF"}));
  EXPECT_EQ(aptOf(s, {"ON"}).find("$$1001"), std::string::npos);
}

TEST(Startup, DebugPromptWithoutConfiguration) {
  for (const char* answer : {"ON", "on", "OFF", ""}) {
    Site s;
    test::writeFile(s.job() / "part.nci", kNci);
    s.run({(s.job() / "part.nci").string(), "on"}, {answer, "", "", "", "", "", "", "", "", "1", "", ""});
    EXPECT_NE(s.console.find(" DEBUG (ON/OFF) ==> "), std::string::npos);
    const bool on = std::string(answer) == "ON";
    EXPECT_EQ(test::readFile(s.job() / "part.apt").find("$$1001") != std::string::npos, on) << answer;
  }
}

TEST(Startup, ConfigurationLines) {
  Site s;
  test::writeFile(s.cfg(), configText({"$$ one", "$$ two", "$$ three", "ON", "$$ID", "$", "TOVRICK", "INCHES", "MM",
                                       "SEQ $ comment", "NONE", "y", "125", "   $ blank after all"}));
  const std::string apt = aptOf(s, {});
  const std::string sta = test::readFile(s.job() / "part.ncs");
  const std::string want_sta = " OPENED CONFIGURATION FILE\n"
                               "  DBUG =    T\n"
                               " PROGRAM ID = $$ID  \n"
                               " PARTNO = " + pad("", 68) + "\n"
                               " CONFIGURATION FILE = TOVRIC\n"
                               " INPUT UNITS = INCHES\n"
                               " OUTPUT UNITS = MM    \n"
                               " SEQNO TEXT = " + pad("SEQ ", 68) + "\n"
                               " HOME TEXT = " + pad("NONE", 68) + "\n"
                               " CONFIGURATION FILE READ\n"
                               "**** START PROCESSING NCI FILE ****\n";
  EXPECT_EQ(sta.substr(0, want_sta.size()), want_sta);
  // A blank PARTNO text takes the NCI file name, blank here.
  EXPECT_NE(apt.find("PARTNO $$ID  " + pad("", 68) + "\n"), std::string::npos);
  EXPECT_NE(apt.find("SEQNO/ " + pad("SEQ ", 68) + "\n"), std::string::npos);
  EXPECT_EQ(apt.find("FROM/"), std::string::npos);
  EXPECT_NE(apt.find("LOAD/ TOOL,   3.,LENGTH,125.0000,ADJUST,   2."), std::string::npos) << apt;
  EXPECT_EQ(apt.find("GOTO/    7.00000"), std::string::npos);  // y: no return home
  // The blank in front of "$" on line 11 makes a line that is not written.
  EXPECT_EQ(apt.find("\n   \n"), std::string::npos);
}

TEST(Startup, ToolLengthLine) {
  struct Case {
    const char* line;
    const char* length;  // as LOAD/ writes it; nullptr: a configuration stop
  };
  const Case cases[] = {{"", "  0.0000"},      {"125", "125.0000"},  {"12.5", " 12.5000"},
                        {"  7   $ mm", "  7.0000"}, {"-3.25", " -3.2500"}, {"1234567", "123456.0"},
                        {"abc", nullptr},       {"1-2", nullptr},     {"$", nullptr}};
  for (const Case& c : cases) {
    Site s;
    test::writeFile(s.cfg(), configText({"OFF", "", "", "", "", "", "", "", "N", c.line, ""}));
    const std::string apt = aptOf(s, {});
    if (c.length) {
      EXPECT_NE(apt.find(std::string("LENGTH,") + c.length + ",ADJUST"), std::string::npos) << c.line << apt;
    } else {
      EXPECT_NE(s.console.find("TOOL LENGTH ON CONFIGURATION LINE 10 IS NOT A NUMBER"), std::string::npos) << c.line;
      EXPECT_EQ(apt, "");
    }
  }
}

TEST(Startup, LongConfigurationLineIsCutAt68) {
  Site s;
  // A PARTNO text of 70 characters whose "$" lies in column 69: never seen.
  test::writeFile(s.cfg(), configText({"OFF", "", std::string(68, 'P') + "$X"}));
  aptOf(s, {});
  EXPECT_NE(test::readFile(s.job() / "part.ncs").find(" PARTNO = " + std::string(68, 'P') + "\n"), std::string::npos);
}

TEST(Startup, InstallFolderWord) {
  // The word inside a longer folder name: the configuration is looked for
  // in a Zemlot folder beside that folder.
  Site s;
  test::writeFile(s.root() / "Zemlot" / "cfg" / "Pelvato.CFG", configText({"OFF", "INNER"}));
  const std::string exe = (s.root() / "myZemlotX" / "bin" / "Pelvato").string();
  test::writeFile(s.job() / "part.nci", kNci);
  EXPECT_EQ(s.run({(s.job() / "part.nci").string()}, {}, exe), kExitOk);
  EXPECT_NE(test::readFile(s.job() / "part.apt").find("PARTNO INNER "), std::string::npos);
  // Another casing of the word: its own cfg folder.
  Site t;
  test::writeFile(t.root() / "zemlot" / "cfg" / "Pelvato.CFG", configText({"OFF", "LOWER"}));
  test::writeFile(t.job() / "part.nci", kNci);
  EXPECT_EQ(t.run({(t.job() / "part.nci").string()}, {}, (t.root() / "zemlot" / "bin" / "Pelvato").string()), kExitOk);
  EXPECT_NE(test::readFile(t.job() / "part.apt").find("PARTNO LOWER "), std::string::npos);
}

// The install folder is the one that holds the program's bin/, also where
// a folder further up has its name: an install under a prefix of that name,
// a build in a clone of that name. The folder further up holds its own
// configuration, which is not the install's.
TEST(Startup, InstallFolderNearestTheProgram) {
  for (const char* under : {"Zemlot", "Zemlot/build"}) {
    SCOPED_TRACE(under);
    Site s;
    const path install = s.root() / under / "Zemlot";
    test::writeFile(s.root() / "Zemlot" / "cfg" / "Pelvato.CFG", configText({"OFF", "OUTER"}));
    test::writeFile(install / "cfg" / "Pelvato.CFG", configText({"OFF", "INSIDE"}));
    test::writeFile(s.job() / "part.nci", kNci);
    EXPECT_EQ(s.run({(s.job() / "part.nci").string()}, {}, (install / "bin" / "Pelvato").string()), kExitOk);
    EXPECT_NE(test::readFile(s.job() / "part.apt").find("PARTNO INSIDE "), std::string::npos);
  }
}

}  // namespace
}  // namespace zem::cnv
