// What a run reads and writes when its files are not plain files on disk
// or its console is not read: a part program from a named pipe, outputs
// that are links to the files the run reads, a last write that fails, stop
// signals before the part program is open and with a console nobody reads.
// Each runs the real programs from a temporary install folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/install.h"
#include "tests/support/spawn.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

const std::string kSuccess = "**  SUCCESSFUL TERMINATION OF POSTPROCESSING  **";

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

std::string lastLine(const std::string& text) {
  const std::vector<std::string> l = lines(text);
  return l.empty() ? std::string() : l.back();
}

// A variable of the environment the children started meanwhile inherit.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Writes the pieces into the named pipe one after the other, with a pause
// between them, as a slow program would; the pipe is opened when its
// reader has opened it.
std::thread feed(const std::string& fifo, std::vector<std::string> pieces, int pauseMs = 150) {
  std::signal(SIGPIPE, SIG_IGN);  // a reader that has gone must not end the test
  return std::thread([fifo, pieces = std::move(pieces), pauseMs] {
    // Not a blocking open: a reader that has come and gone must not leave
    // the writer waiting for ever.
    int fd = -1;
    for (int i = 0; i < 6000 && fd < 0; ++i) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0 || ::fcntl(fd, F_SETFL, 0) != 0) return;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      const std::string& p = pieces[i];
      for (std::size_t at = 0; at < p.size();) {
        const ssize_t n = ::write(fd, p.data() + at, p.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
    }
    ::close(fd);
  });
}

// The text cut in three pieces, within lines.
std::vector<std::string> inThree(const std::string& text) {
  const std::size_t a = text.size() / 3 + 1, b = 2 * text.size() / 3 + 1;
  return {text.substr(0, a), text.substr(a, b - a), text.substr(b)};
}

// A part program of n moves for the table-table machine.
std::string manyMoves(int n, const std::string& extra = "") {
  std::string s = "PARTNO/T\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nFROM/0,0,100\nFEDRAT/MMPM,500\n";
  for (int i = 0; i < n; ++i)
    s += extra + "GOTO/" + std::to_string(i % 100) + "," + std::to_string(i % 37) + ",5\n";
  return s + "FINI\n";
}

std::string example(const std::string& dir, const std::string& name) {
  return readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + dir + "/" + name);
}

// ---------------------------------------------------------------- a part program through a pipe

struct PipeCase {
  const char* program;
  std::string part;
};

TEST(RunFiles, APartProgramFromANamedPipeIsPostedWhole) {
  const PipeCase cases[] = {
      {"Halvetor", example("halvetor", "bracket.apt")},
      {"Drunmere", example("drunmere", "housing.apt")},
      {"Tovrick", example("tovrick", "plate.apt")},
      {"Salquin", example("salquin", "shaft.apt")},
      // More than a pipe holds, and more than one read takes.
      {"Halvetor", manyMoves(6000)},
  };
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.program);
    Install in;
    // What the same text gives from a file on disk.
    in.put("part.apt", c.part);
    const Result ref = in.post(c.program, {"part.apt"});
    ASSERT_EQ(ref.exitCode, 0) << ref.console;
    const std::string nc = in.get("part.VRX"), lst = in.get("part.NCList"), sta = in.get("part.NCStat");
    for (const char* f : {"part.apt", "part.VRX", "part.NCList", "part.NCStat"}) fs::remove(in.file(f));

    ASSERT_EQ(::mkfifo(in.file("part.apt").c_str(), 0600), 0);
    const std::string scratch = in.root() + "/../scratch";
    fs::create_directories(scratch);
    std::thread writer;
    int code = -1;
    std::string console;
    {
      ScopedEnv tmp("TMPDIR", scratch);
      Child run(in.bin(c.program), {"part.apt"}, in.work());
      run.closeInput();
      writer = feed(in.file("part.apt"), inThree(c.part));
      code = run.wait();
      console = run.output();
    }
    writer.join();
    EXPECT_EQ(code, 0) << console;
    EXPECT_EQ(console, ref.console);
    // Whole files compared, named when they differ.
    EXPECT_TRUE(in.get("part.VRX") == nc) << "part.VRX";
    EXPECT_TRUE(in.get("part.NCList") == lst) << "part.NCList";
    EXPECT_TRUE(in.get("part.NCStat") == sta) << "part.NCStat";
    // The scratch copy has gone with the run.
    EXPECT_TRUE(fs::is_empty(scratch));
  }
}

TEST(RunFiles, TheConverterPostsIntoAPostprocessorThroughANamedPipe) {
  // An NCI file of 3,000 moves, converted into a named pipe that Tovrick
  // reads as its part program.
  std::string nci = "1001\n1 10 10 1 0 1 0 4000 0 1 0 0 50 0 0 100\n";
  for (int i = 0; i < 3000; ++i) nci += "1\n41 " + std::to_string(i % 50) + " " + std::to_string(i % 7) + " -1 200\n";
  nci += "1003\n0 0 100\n";
  Install in;
  in.put("part.nci", nci);
  ASSERT_EQ(in.post("Pelvato", {"part.nci"}).exitCode, 0);
  const Result ref = in.post("Tovrick", {"part.apt"});
  const std::string nc = in.get("part.VRX");
  ASSERT_GT(std::count(nc.begin(), nc.end(), '\n'), 3000) << ref.console;
  for (const char* f : {"part.apt", "part.ncs", "part.VRX", "part.NCList", "part.NCStat"}) fs::remove(in.file(f));

  ASSERT_EQ(::mkfifo(in.file("part.apt").c_str(), 0600), 0);
  Child post(in.bin("Tovrick"), {"part.apt"}, in.work());
  post.closeInput();
  Child convert(in.bin("Pelvato"), {"part.nci"}, in.work());
  convert.closeInput();
  EXPECT_EQ(convert.wait(), 0) << convert.output();
  EXPECT_EQ(post.wait(), ref.exitCode) << post.output();
  EXPECT_TRUE(in.get("part.VRX") == nc) << "part.VRX";
}

TEST(RunFiles, APipeThatCannotBeHeldStopsTheRun) {
  // No temporary folder to hold the part program in.
  Install in;
  ASSERT_EQ(::mkfifo(in.file("part.apt").c_str(), 0600), 0);
  ScopedEnv tmp("TMPDIR", in.root() + "/no such folder");
  Child run(in.bin("Tovrick"), {"part.apt"}, in.work());
  run.closeInput();
  std::thread writer = feed(in.file("part.apt"), {"PARTNO T\nFROM/0,0,4\n", "GOTO/1,1,1\nFINI\n"});
  EXPECT_EQ(run.wait(), 2) << run.output();
  writer.join();
  const std::string cannot = " ERROR: CANNOT READ part.apt: No such file or directory";
  EXPECT_TRUE(has(run.output(), cannot)) << run.output();
  EXPECT_TRUE(has(run.output(), " POSTPROCESSING ABORTED!"));
  EXPECT_FALSE(has(run.output(), kSuccess));
  EXPECT_EQ(lastLine(in.get("part.NCList")), cannot);
  EXPECT_EQ(lastLine(in.get("part.NCStat")), cannot);
}

// ---------------------------------------------------------------- outputs that are files the run reads

struct ReadLinkCase {
  const char* name;
  const char* output;  // made a link to the file the run reads
  const char* target;  // in the install's cfg folder
  bool hard;
  const char* kind;
};

TEST(RunFiles, AnOutputThatIsAFileTheRunReadsIsRefused) {
  const std::string macro = "M1 = MACRO/ DEPTH=1\nGOTO/0,0,DEPTH\nTERMAC\n";
  const std::string part = "PARTNO/T\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nFROM/0,0,100\nFEDRAT/MMPM,500\n"
                           "GOTO/10,20,30\nCALL/M1,DEPTH,5\nFINI\n";
  const ReadLinkCase cases[] = {
      {"NcToConfiguration", "d.VRX", "Halvetor.CFG", false, "NC"},
      {"ListingToConfiguration", "d.NCList", "Halvetor.CFG", false, "LIST"},
      {"StatusToConfiguration", "d.NCStat", "Halvetor.CFG", true, "STATUS"},
      {"NcToMacro", "d.VRX", "M1.MAC", false, "NC"},
      {"ListingToMacro", "d.NCList", "M1.MAC", true, "LIST"},
      {"StatusToMacro", "d.NCStat", "M1.MAC", false, "STATUS"},
  };
  for (const ReadLinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Install in;
    writeFile(in.cfg("M1.MAC"), macro);
    const std::string target = readFile(in.cfg(c.target));
    in.put("d.apt", part);
    if (c.hard)
      fs::create_hard_link(in.cfg(c.target), in.file(c.output));
    else
      fs::create_symlink(in.cfg(c.target), in.file(c.output));
    const Result res = in.post("Halvetor", {"d.apt"});
    EXPECT_EQ(res.exitCode, 3) << res.console;
    EXPECT_TRUE(has(res.console, " ERROR: THE " + std::string(c.kind) + " FILE WOULD REPLACE THE INPUT FILE: " +
                                     c.output))
        << res.console;
    EXPECT_FALSE(has(res.console, kSuccess));
    EXPECT_EQ(readFile(in.cfg(c.target)), target);
    EXPECT_EQ(readFile(in.cfg("M1.MAC")), macro);
  }
}

TEST(RunFiles, TheConverterRefusesAnOutputThatIsItsConfiguration) {
  for (const char* ext : {".apt", ".ncs"}) {
    SCOPED_TRACE(ext);
    Install in;
    in.put("ex.nci", example("pelvato", "example.nci"));
    const std::string cfg = readFile(in.cfg("Pelvato.CFG"));
    fs::create_symlink(in.cfg("Pelvato.CFG"), in.file(std::string("ex") + ext));
    const Result res = in.post("Pelvato", {"ex.nci"});
    EXPECT_EQ(res.exitCode, 3) << res.console;
    EXPECT_TRUE(has(res.console, "ERROR: OUTPUT FILE ex" + std::string(ext) + " WOULD REPLACE THE INPUT FILE"))
        << res.console;
    EXPECT_EQ(readFile(in.cfg("Pelvato.CFG")), cfg);
  }
}

// ---------------------------------------------------------------- a last write that fails

TEST(RunFiles, AnNcFileThatFailsAtItsLastWriteIsReportedInTheListingAndStatusFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  Install in;
  in.put("d.apt", manyMoves(3));
  fs::create_symlink("/dev/full", in.file("d.VRX"));
  const Result res = in.post("Halvetor", {"d.apt"});
  EXPECT_EQ(res.exitCode, 2) << res.console;
  const std::string cannot = " ERROR: CANNOT WRITE d.VRX: No space left on device";
  EXPECT_TRUE(has(res.console, cannot)) << res.console;
  for (const char* f : {"d.NCList", "d.NCStat"}) {
    const std::string text = in.get(f);
    EXPECT_EQ(lastLine(text), cannot) << f << "\n" << text;
    EXPECT_FALSE(has(text, "SUCCESSFUL")) << f;
    EXPECT_FALSE(has(text, " PROGRAM SIZE IN BYTES")) << f;
  }
}

TEST(RunFiles, AnAptFileThatFailsAtItsLastWriteIsReportedInTheConvertersStatusFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  Install in;
  in.put("ex.nci", example("pelvato", "example.nci"));
  fs::create_symlink("/dev/full", in.file("ex.apt"));
  const Result res = in.post("Pelvato", {"ex.nci"});
  EXPECT_EQ(res.exitCode, 2) << res.console;
  const std::string sta = in.get("ex.ncs");
  EXPECT_EQ(lastLine(sta), "ERROR: CANNOT WRITE ex.apt: No space left on device") << sta;
  EXPECT_FALSE(has(sta, "**** END PROCESSING NCI FILE ****")) << sta;
}

// ---------------------------------------------------------------- stops before the part program is open

struct EarlyStopCase {
  const char* program;
  const char* fifo;  // a named pipe nobody writes; nullptr: the input-name prompt
  int sig;
  const char* says;  // the stop line
};

TEST(RunFiles, AStopBeforeThePartProgramIsOpenStopsTheRun) {
  const EarlyStopCase cases[] = {
      {"Tovrick", nullptr, SIGTERM, " ERROR: POSTPROCESSING STOPPED BY SIGTERM"},
      {"Halvetor", nullptr, SIGINT, " ERROR: POSTPROCESSING STOPPED BY SIGINT"},
      {"Salquin", "part.apt", SIGTERM, " ERROR: POSTPROCESSING STOPPED BY SIGTERM"},
      {"Drunmere", "part.apt", SIGINT, " ERROR: POSTPROCESSING STOPPED BY SIGINT"},
      {"Pelvato", nullptr, SIGTERM, "ERROR *** CONVERSION STOPPED BY SIGTERM"},
      {"Pelvato", "part.nci", SIGINT, "ERROR *** CONVERSION STOPPED BY SIGINT"},
  };
  for (const EarlyStopCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.fifo ? " pipe" : " prompt"));
    Install in;
    std::vector<std::string> args;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(in.file(c.fifo).c_str(), 0600), 0);
      args = {c.fifo};
    }
    Child run(in.bin(c.program), args, in.work());
    ASSERT_TRUE(run.waitFor(c.fifo ? "STATUS FILE" : "Enter PARTNO ==>")) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    run.signal(c.sig);
    EXPECT_EQ(run.wait(), 2) << run.output();
    EXPECT_TRUE(has(run.output(), c.says)) << run.output();
    EXPECT_FALSE(has(run.output(), "NOT FOUND")) << run.output();
    EXPECT_FALSE(has(run.output(), "CANNOT OPEN INPUT FILE")) << run.output();
  }
}

// ---------------------------------------------------------------- a console nobody reads

struct StalledCase {
  const char* program;
  const char* input;
  std::string text;
  std::vector<std::string> files;  // outputs, the one ending in the stop line first
  const char* says;
};

TEST(RunFiles, AStopSignalStopsARunWhoseConsoleNobodyReads) {
  // Every statement prints a line on the console: the console pipe is full
  // long before the run ends.
  std::string nci = "1001\n1 10 10 1 0 1 0 4000 0 1 0 0 50 0 0 100\n";
  for (int i = 0; i < 40000; ++i) nci += "1\n41 X 0 -1 200\n";
  nci += "1003\n0 0 100\n";
  const StalledCase cases[] = {
      {"Halvetor", "big.apt", manyMoves(40000, "NOSUCH/1\n"), {"big.NCList", "big.NCStat", "big.VRX"},
       " ERROR: POSTPROCESSING STOPPED BY SIGTERM"},
      {"Pelvato", "big.nci", nci, {"big.ncs", "big.apt"}, "ERROR *** CONVERSION STOPPED BY SIGTERM"},
  };
  for (const StalledCase& c : cases) {
    SCOPED_TRACE(c.program);
    Install in;
    in.put(c.input, c.text);
    Child run(in.bin(c.program), {c.input}, in.work());
    run.closeInput();
    // Until the console is full and the run waits on it: what the run
    // wrote to it and nobody read has stood still for a quarter second.
    for (int i = 0, still = 0, last = -1; i < 1200 && still < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const int now = run.unread();
      still = now > 32768 && now == last ? still + 1 : 0;
      last = now;
    }
    ASSERT_EQ(run.waitUnread(0), -1) << "the run ended before its console was full";
    run.signal(SIGTERM);
    EXPECT_EQ(run.waitUnread(5000), 2);
    EXPECT_EQ(lastLine(in.get(c.files[0])), c.says);
    for (const std::string& f : c.files) {
      const std::string text = in.get(f);
      EXPECT_TRUE(!text.empty() && text.back() == '\n') << f << " is empty or ends within a line";
    }
  }
}

}  // namespace
}  // namespace zem::test
