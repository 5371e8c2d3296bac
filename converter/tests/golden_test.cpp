// End-to-end: the real program, copied into a temporary install folder,
// converts a hand-made NCI file; the APT source, the status file and the
// console must be exactly the texts worked out by hand from the record
// rules, in configuration mode and in prompt mode.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/tests/testutil.h"

namespace zem::cnv::test {
namespace {

const fs::path kGolden = PELVATO_GOLDEN;
const fs::path kExample = PELVATO_EXAMPLE;

TEST(Golden, ConfigurationMode) {
  Install in(readFile(kGolden / "Pelvato.CFG"), true);
  fs::copy_file(kGolden / "bracket.nci", in.job() / "part.nci");
  std::string console;
  EXPECT_EQ(in.run("part.nci", "", console), 0);
  expectSameFile(kGolden / "bracket_cfg.apt", in.job() / "part.apt");
  expectSameFile(kGolden / "bracket_cfg.ncs", in.job() / "part.ncs");
  expectSameText(readFile(kGolden / "bracket_cfg.console"), console, "console");
}

TEST(Golden, PromptMode) {
  Install in;
  fs::copy_file(kGolden / "bracket.nci", in.job() / "part.nci");
  std::string console;
  EXPECT_EQ(in.run("part.nci", readFile(kGolden / "bracket_prompt.answers"), console), 0);
  expectSameFile(kGolden / "bracket_prompt.apt", in.job() / "part.apt");
  expectSameFile(kGolden / "bracket_prompt.ncs", in.job() / "part.ncs");
  expectSameText(readFile(kGolden / "bracket_prompt.console"), console, "console");
}

// The example that ships with the program converts without an error with
// the configuration that ships beside it.
TEST(Golden, ShippedExample) {
  Install in(readFile(kExample / "Pelvato.CFG"), true);
  fs::copy_file(kExample / "example.nci", in.job() / "example.nci");
  std::string console;
  EXPECT_EQ(in.run("example.nci", "", console), 0) << console;
  const std::vector<std::string> apt = lines(readFile(in.job() / "example.apt"));
  ASSERT_GE(apt.size(), 2u);
  EXPECT_EQ(apt[apt.size() - 2], "END");
  EXPECT_EQ(apt.back(), "FINI");
  const std::vector<std::string> ncs = lines(readFile(in.job() / "example.ncs"));
  ASSERT_FALSE(ncs.empty());
  EXPECT_EQ(ncs.back(), "**** END PROCESSING NCI FILE ****");
  EXPECT_EQ(readFile(in.job() / "example.ncs").find("ERROR"), std::string::npos);
}

}  // namespace
}  // namespace zem::cnv::test

namespace zem::cnv::test {
namespace {

// Exit status and files of the real program on bad input: everything
// written before the fault is in the files.
TEST(Program, ExitStatus) {
  struct Case {
    const char* name;
    std::string nci;
    int rc;
    const char* lastApt;  // last line of the APT file
  };
  const Case cases[] = {
      {"success", "0\n40 1 2 3\n1003\n0 0 0\n", 0, "FINI"},
      {"undefined code", "0\n40 1 2 3\n9\nx\n1003\n0 0 0\n", 1, "FINI"},
      {"value not a number", "0\n40 1 2 3\n0\n40 1 2 Z\n1003\n0 0 0\n", 1, "FINI"},
      {"end before 1003", "0\n40 1 2 3\n", 2, "$$ERROR - NCI FILE ENDS BEFORE ITS END RECORD 1003"},
      {"end inside a record", "0\n40 1 2 3\n1\n", 2, "$$ERROR - NCI FILE ENDS INSIDE A RECORD"},
      {"invalid code line", "0\n40 1 2 3\n0 0\n", 2, "$$ERROR - INVALID NCI GCODE RECORD"},
  };
  for (const Case& c : cases) {
    Install in("OFF\n", true);
    writeFile(in.job() / "part.nci", c.nci);
    std::string console;
    EXPECT_EQ(in.run("part.nci", "", console), c.rc) << c.name << "\n" << console;
    const std::vector<std::string> apt = lines(readFile(in.job() / "part.apt"));
    ASSERT_FALSE(apt.empty()) << c.name;
    EXPECT_EQ(apt.back(), c.lastApt) << c.name;
    EXPECT_NE(std::find(apt.begin(), apt.end(), "GOTO/    1.00000,    2.00000,    3.00000"), apt.end()) << c.name;
    const std::string sta = readFile(in.job() / "part.ncs");
    EXPECT_EQ(sta.find("ERROR") == std::string::npos, c.rc == 0) << c.name << "\n" << sta;
  }
}

TEST(Program, StartUpFailures) {
  // Not in an install folder.
  TempDir tmp;
  fs::create_directories(tmp.path() / "tools" / "bin");
  fs::copy_file(PELVATO_EXE, tmp.path() / "tools" / "bin" / "Pelvato");
  const std::string cmd = "cd '" + tmp.path().string() + "' && ./tools/bin/Pelvato x.nci </dev/null >out.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 3);
  EXPECT_EQ(readFile(tmp.path() / "out.txt").rfind("  Zemlot folder not found in the executable path\nFPATH:", 0), 0u);
  // The input file is missing.
  Install in;
  std::string console;
  EXPECT_EQ(in.run("missing.nci", "", console), 3);
  EXPECT_FALSE(fs::exists(in.job() / "missing.apt"));
}

}  // namespace
}  // namespace zem::cnv::test

namespace zem::cnv::test {
namespace {

// Peak memory of a running process so far (kB), -1 when it has none left.
long highWater(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long kb = -1;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) kb = std::stol(line.substr(6));
  return kb;
}

// The environment of a measured run: this one, with the leak check of a
// sanitizer build turned off. The leak check scans the whole heap as the
// program ends and takes more memory than the program itself, at a moment
// the watching below may or may not catch.
std::vector<std::string> measuredEnvironment() {
  std::vector<std::string> env;
  std::string asan = "ASAN_OPTIONS=";
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind(asan, 0) == 0)
      asan = v + ":";
    else
      env.push_back(v);
  }
  env.push_back(asan + "detect_leaks=0");  // a later setting wins
  return env;
}

// Peak memory of one run of the real program, in kB, watched through
// /proc while it runs (the rusage of a child counts the memory of the
// test process that spawned it).
long peakMemory(const Install& in, const std::string& nci) {
  const std::string exe = in.exe().string();
  char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(nci.c_str()), nullptr};
  std::vector<std::string> env = measuredEnvironment();
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  const std::string cwd = in.job().string();
  posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  pid_t pid;
  const int err = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (err != 0) return -1;
  long peak = -1;
  int status = 0;
  for (;;) {
    peak = std::max(peak, highWater(pid));
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    ::usleep(200);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return peak;
}

// An NCI file of n motion records: lines, quarter arcs and five-axis moves.
std::string motionFile(int n) {
  std::string s = "1001\n1 10 10 1 0 1 0 4000 0 1 0 0 50 0 0 100\n";
  const char* lap[] = {"1\n41 10 0 -1 200\n",       "3\n0 41 0 10 0 0 -1 200\n", "3\n0 41 -10 0 0 0 -1 200\n",
                       "3\n0 41 0 -10 0 0 -1 200\n", "3\n0 41 10 0 0 0 -1 200\n", "11\n10 0 -1 10 0.5 0 150\n"};
  for (int i = 0; i < n; ++i) s += lap[i % 6];
  return s + "1003\n0 0 100\n";
}

// The converter streams: ten times the records take no more memory.
TEST(Program, MemoryDoesNotGrowWithTheFile) {
  Install in("OFF\n", true);
  writeFile(in.job() / "short.nci", motionFile(6000));
  writeFile(in.job() / "long.nci", motionFile(60000));
  const long small = peakMemory(in, "short.nci");
  const long large = peakMemory(in, "long.nci");
  ASSERT_GT(small, 0);
  ASSERT_GT(large, 0);
  RecordProperty("peak_kB", std::to_string(small) + " " + std::to_string(large));
  EXPECT_LT(large, small + 1024) << "peak memory " << small << " kB and " << large << " kB";
}

}  // namespace
}  // namespace zem::cnv::test
