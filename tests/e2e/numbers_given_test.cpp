// Every number a part program, a configuration or an NCI file gives comes
// out as that number, or the run reports an error: no coordinate is lost to
// the value that once meant "no value" in a register, no largest speed or
// feed of (next to) nothing turns a block into S0 or F0, no negative cycle
// dwell is dropped, no field that an operator or the next program reads
// holds asterisks, and an endless input line neither hides from a stop
// signal nor is read for ever. Each case runs the real programs from a
// temporary install folder; the expected words are worked out by hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/install.h"
#include "tests/support/spawn.h"

namespace zem::test {
namespace {

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The words of an NC line (split at blanks, a comment in parentheses left
// out) that carry `letter` with a value of zero: S0, F0., F-0.
std::vector<std::string> zeroWords(const std::string& nc, char letter) {
  std::vector<std::string> found;
  for (const std::string& line : lines(nc)) {
    const std::string words = line.substr(0, line.find('('));
    std::size_t from = 0;
    while (from < words.size()) {
      std::size_t end = words.find(' ', from);
      if (end == std::string::npos) end = words.size();
      const std::string w = words.substr(from, end - from);
      if (w.size() > 1 && w[0] == letter && w.find_first_of("123456789") == std::string::npos &&
          w.find('0') != std::string::npos)
        found.push_back(w);
      from = end + 1;
    }
  }
  return found;
}

struct Machine {
  const char* name;
  const char* head;  // a part program up to a first feed move at F10
  const char* cfg;   // its configuration file
};

const Machine kHalvetor = {"Halvetor",
                           "PARTNO T\nMACHIN/Halvetor\nFROM/0,0,10\nLOADTL/1,LENGTH,5\nSPINDL/RPM,3000,CLW\n"
                           "FEDRAT/10,IPM\nGOTO/1,1,1\nGOTO/1,1,0\n",
                           "Halvetor.CFG"};
const Machine kDrunmere = {"Drunmere",
                           "PARTNO T\nMACHIN/Drunmere\nFROM/0,0,10\nLOADTL/1,LENGTH,5\nSPINDL/RPM,3000,CLW\n"
                           "FEDRAT/10,IPM\nGOTO/1,1,1\nGOTO/1,1,0\n",
                           "Drunmere.CFG"};
const Machine kTovrick = {"Tovrick",
                          "PARTNO 2001 T\nMACHIN/Tovrick\nFROM/0,0,4\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\n"
                          "FEDRAT/10,IPM\nGOTO/1,1,1\nGOTO/1,1,0\n",
                          "Tovrick.CFG"};
const Machine kSalquin = {"Salquin",
                          "PARTNO 1001 T\nMACHIN/Salquin,UNITS,INCHES,OUT,INCHES\nFROM/5,0,5\n"
                          "TURRET/FACE,1,ADJUST,1,QUADRT,3\nCUTTER/0.0625\nSPINDL/RPM,1000,CLW\nFEDRAT/10,IPM\n"
                          "GOTO/1,0,1\nGOTO/1,0,0\n",
                          "Salqui.CFG"};
const Machine* const kMills[] = {&kHalvetor, &kDrunmere, &kTovrick};
const Machine* const kAll[] = {&kHalvetor, &kDrunmere, &kTovrick, &kSalquin};

// The installed configuration with one of its lines in another form.
void replaceLine(const Install& in, const Machine& m, const std::string& line, const std::string& by) {
  std::string cfg = readFile(in.cfg(m.cfg));
  const std::size_t at = cfg.find(line);
  ASSERT_NE(at, std::string::npos) << m.cfg << " has no line " << line;
  cfg.replace(at, line.size(), by);
  writeFile(in.cfg(m.cfg), cfg);
}

// ---------------------------------------------------------------- a value at -100000 and past it

// A move to -100000 or beyond (as written, through ORIGIN, or through a
// macro file's parameter) is no move without a value: the word goes to the
// register limits, which report it, and the run does not end as a success.
TEST(NumbersGiven, ACoordinateAtOrPastMinus100000IsNeverLeftOut) {
  struct Case {
    const Machine* m;
    const char* body;
  };
  const Case cases[] = {
      {&kHalvetor, "GOTO/-100000,2,0\nGOTO/3,3,0\n"},
      {&kDrunmere, "GOTO/-100000,2,0\nGOTO/3,3,0\n"},
      {&kTovrick, "GOTO/-100000,2,0\nGOTO/3,3,0\n"},
      {&kTovrick, "GOTO/-100000.5,2,0\n"},
      {&kTovrick, "GOTO/2,-250000,0\n"},
      {&kHalvetor, "ORIGIN/1000000,1000000,1000000\nGOTO/2,2,0\n"},
      {&kTovrick, "ORIGIN/1000000,1000000,1000000\nGOTO/2,2,0\n"},
      {&kTovrick, "CALL/FAR,XPOS,-100000\n"},
      {&kHalvetor, "CALL/FAR,XPOS,-100000\n"},
      {&kSalquin, "GOTO/-100000,0,0\n"},
      {&kSalquin, "GOTO/1,0,-100000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.m->name) + ": " + c.body);
    Install in;
    writeFile(in.cfg("FAR.MAC"), "FAR = MACRO/ XPOS=0\nGOTO/XPOS,2,0\nTERMAC\n");
    in.put("far.apt", std::string(c.m->head) + c.body + "FINI\n");
    const Result res = in.post(c.m->name, {"far.apt"});
    EXPECT_EQ(res.exitCode, 1) << res.console << in.get("far.VRX");
    EXPECT_TRUE(has(res.console, "!!! ERROR!  - DATA LESS THAN REGISTER LIMIT")) << res.console;
  }
}

// A word past its register's largest value and too long for its format as
// well is one fault: one register-limit error, with both detail lines
// under it (the limit it passed, the format it does not fit), and the
// word in asterisks.
TEST(NumbersGiven, AWordPastItsLimitAndItsFormatIsOneError) {
  for (const Machine* m : kAll) {
    SCOPED_TRACE(m->name);
    Install in;
    in.put("far.apt", std::string(m->head) + "GOTO/99999999,0,0\nFINI\n");
    const Result res = in.post(m->name, {"far.apt"});
    EXPECT_EQ(res.exitCode, 1) << res.console;
    int errors = 0;
    for (const std::string& l : lines(res.console)) errors += has(l, "DATA GREATER THAN REGISTER LIMIT") ? 1 : 0;
    EXPECT_EQ(errors, 1) << res.console;
    const std::string listing = in.get("far.NCList");
    EXPECT_TRUE(has(listing, " ADDRESS X")) << listing;
    EXPECT_TRUE(has(listing, "MAXIMUM =")) << listing;
    EXPECT_TRUE(has(listing, "DOES NOT FIT FORMAT")) << listing;
    EXPECT_TRUE(has(in.get("far.VRX"), "X**********")) << in.get("far.VRX");
  }
}

// ---------------------------------------------------------------- largest speed and feed

// A largest spindle speed of nothing (or below zero), in the part program
// or in the configuration, is refused with error 13: the speed statements
// keep the largest speed before it and write their speed. One so small
// that the S word shows it as 0 refuses the speed statements instead.
// Never S0.
TEST(NumbersGiven, ALargestSpindleSpeedOfNothingWritesNoS0) {
  struct Case {
    const char* value;
    bool inConfiguration;
    bool speedWritten;  // the SPINDL/RPM,1000 after it writes S1000
  };
  const Case cases[] = {{"0", false, true},  {"-5", false, true},  {"0.3", false, false},
                        {"0", true, true},   {"-5", true, true}};
  for (const Machine* m : kMills) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m->name) + " MAXRPM " + c.value + (c.inConfiguration ? " in the configuration" : ""));
      Install in;
      std::string body = "SPINDL/RPM,1000,CLW\nGOTO/2,2,0\nSPINDL/SFM,300\nGOTO/3,3,0\n";
      if (c.inConfiguration) {
        const std::string shipped = std::string(m->name) == "Tovrick" ? "SPINDL/MAXRPM,10000" : "SPINDL/MAXRPM,12000";
        replaceLine(in, *m, shipped, std::string("SPINDL/MAXRPM,") + c.value);
      } else {
        body = std::string("SPINDL/MAXRPM,") + c.value + "\n" + body;
      }
      in.put("s.apt", std::string(m->head) + "CUTTER/0.5\n" + body + "FINI\n");
      const Result res = in.post(m->name, {"s.apt"});
      const std::string nc = in.get("s.VRX");
      EXPECT_EQ(res.exitCode, 1) << res.console;
      EXPECT_TRUE(has(res.console, "!!! ERROR!  - SPINDLE REQUESTED BELOW MINIMUM")) << res.console;
      EXPECT_EQ(zeroWords(nc, 'S'), std::vector<std::string>{}) << nc;
      EXPECT_EQ(has(nc, "S1000 M3"), c.speedWritten) << nc;
    }
  }
}

// A largest feed of nothing or next to nothing holds every feed at a value
// the F word writes as 0: the move (a GOTO or an arc) is refused with error
// 20 on every mill, as is, on the lathe, a feed that its F1 or F2 line's
// largest value would hold there. Never F0.
TEST(NumbersGiven, ALargestFeedOfNothingWritesNoF0) {
  struct Case {
    const Machine* m;
    const char* line;  // the configuration's line (nullptr: the part program's FEDRAT/MAXIPM)
    const char* by;
    const char* body;
  };
  const char* move = "FEDRAT/20,IPM\nGOTO/2,2,0\n";
  const char* arc = "FEDRAT/20,IPM\nCIRCLE/0,1,0,0,0,1,1\nGOTO/0,2,0\n";
  const Case cases[] = {
      {&kTovrick, nullptr, "FEDRAT/MAXIPM,0\n", move},
      {&kTovrick, nullptr, "FEDRAT/MAXIPM,0.001\n", move},
      {&kTovrick, "FEDRAT/MAXIPM,200", "FEDRAT/MAXIPM,0", move},
      {&kTovrick, "FEDRAT/MAXIPM,200", "FEDRAT/MAXIPM,0.001", move},
      {&kTovrick, nullptr, "FEDRAT/MAXIPM,0.001\n", arc},
      {&kHalvetor, nullptr, "FEDRAT/MAXIPM,0\n", move},
      {&kHalvetor, nullptr, "FEDRAT/MAXIPM,0\n", arc},
      {&kDrunmere, "FEDRAT/MAXIPM,400", "FEDRAT/MAXIPM,0.001", move},
      {&kDrunmere, "FEDRAT/MAXIPM,400", "FEDRAT/MAXIPM,0.001", arc},
      {&kSalquin, "REGDEF/F1,F,412,510,T,1,400", "REGDEF/F1,F,412,510,T,0,0.004", "FEDRAT/20,IPM\nGOTO/2,0,0\n"},
      {&kSalquin, "REGDEF/F2,F,216,214,T,0.001,2", "REGDEF/F2,F,216,214,T,0,0.0000004",
       "FEDRAT/0.01,IPR\nGOTO/2,0,0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.m->name) + ": " + c.by + " then " + c.body);
    Install in;
    std::string body = c.body;
    if (c.line)
      replaceLine(in, *c.m, c.line, c.by);
    else
      body = c.by + body;
    in.put("f.apt", std::string(c.m->head) + body + "FINI\n");
    const Result res = in.post(c.m->name, {"f.apt"});
    const std::string nc = in.get("f.VRX");
    EXPECT_EQ(res.exitCode, 1) << res.console << nc;
    EXPECT_TRUE(has(res.console, "!!! ERROR!  - FEDRAT REQUESTED BELOW MINIMUM")) << res.console;
    EXPECT_EQ(zeroWords(nc, 'F'), std::vector<std::string>{}) << nc;
  }
}

// ---------------------------------------------------------------- cycle dwell

// A cycle dwell below zero (in seconds or revolutions) is no time to wait:
// the cycle statement is refused with error 41, and no hole is drilled
// with a cycle that lost its dwell.
TEST(NumbersGiven, ANegativeCycleDwellIsRefused) {
  for (const Machine* m : kAll) {
    for (const char* dwell : {"DWELL,-5", "DWELL,REV,-5"}) {
      SCOPED_TRACE(std::string(m->name) + " " + dwell);
      Install in;
      in.put("c.apt", std::string(m->head) + "GOTO/0,0,1\nCYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,5," + dwell +
                          "\nGOTO/0,0,0\nCYCLE/OFF\nFINI\n");
      const Result res = in.post(m->name, {"c.apt"});
      const std::string nc = in.get("c.VRX");
      EXPECT_EQ(res.exitCode, 1) << res.console << nc;
      EXPECT_TRUE(has(res.console, "!!! ERROR!  - PARAMETER VALUE INVALID")) << res.console;
      EXPECT_FALSE(has(nc, "G81")) << nc;
    }
  }
}

// ---------------------------------------------------------------- the tool comment

// A tool of 100 mm shows its length with three decimals where four do not
// fit; a length no field holds refuses the change, with error 41 and a line
// that names it.
TEST(NumbersGiven, TheToolCommentShowsEveryDigitOfAMetricTool) {
  for (const Machine* m : kMills) {
    SCOPED_TRACE(m->name);
    Install in;
    const std::string partno = std::string(m->name) == "Tovrick" ? "PARTNO 2001 T\n" : "PARTNO T\n";
    in.put("t.apt", partno + "MACHIN/" + m->name +
                        ",UNITS,MM,OUT,MM\nFROM/0,0,300\nCUTTER/125\nLOADTL/1,LENGTH,100\n"
                        "SPINDL/RPM,2000,CLW\nGOTO/0,0,5\nCUTTER/10\nLOADTL/2,LENGTH,12345678\nGOTO/0,0,5\nFINI\n");
    const Result res = in.post(m->name, {"t.apt"});
    const std::string nc = in.get("t.VRX");
    EXPECT_TRUE(has(nc, "DIA=125.000 LENGTH=100.000")) << nc;
    EXPECT_FALSE(has(nc, "*")) << nc;
    EXPECT_EQ(res.exitCode, 1) << res.console;
    EXPECT_TRUE(has(res.console, "!!! ERROR!  - PARAMETER VALUE INVALID")) << res.console;
    EXPECT_TRUE(has(in.get("t.NCList"),
                    " ### TOOL LENGTH    12345678.0000 DOES NOT FIT THE TOOL COMMENT: THE TOOL CHANGE IS NOT CARRIED OUT"));
    EXPECT_FALSE(has(nc, "TOOL= 2")) << nc;  // the refused change wrote nothing of its own
  }
}

// ---------------------------------------------------------------- the converter's fields

// A drill record with a metric feed of 1200: the converter writes the feed
// with three decimals (four do not fit its field), and the postprocessor
// drills the hole at that feed.
TEST(NumbersGiven, AConvertedDrillFeedOf1200IsPostedAsF1200) {
  Install in;
  in.put("h.nci",
         "1001\n1 10 10 1 0 1 0 4000 0 1 0 0 50 0 0 100\n1\n40 0 0 5 500\n"
         "81\n0 0 0 -1 0 1200 0 0 0 0 0.1 1 0 0 0 0 0\n80\n\n1003\n0 0 100\n");
  const Result conv = in.post("Pelvato", {"h.nci"});
  ASSERT_EQ(conv.exitCode, 0) << conv.console;
  const std::string apt = in.get("h.apt");
  EXPECT_TRUE(has(apt, "CYCLE/ DRILL ,DEPTH,  0.9000,CLEAR,  1.0000,IPM,1200.000,RTRCTO,  0.1000\n")) << apt;
  const Result post = in.post("Halvetor", {"h.apt"});
  EXPECT_EQ(post.exitCode, 0) << post.console;
  // The hole point is 1 below the reference level; the cycle's R level is
  // the clearance 1 above the retract level 0.1 below it.
  const std::string nc = in.get("h.VRX");
  EXPECT_TRUE(has(nc, "G81 G98 X0. Y0. Z-1. R0.9 F1200.\n")) << nc;
}

// ---------------------------------------------------------------- endless lines and stop signals

// Waits until the run has opened `path` (its signal handling is set up by
// then), at most 30 seconds.
void waitForFile(const std::string& path) {
  for (int i = 0; i < 3000 && fileSize(path) < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Runs `prog` on `input` (made beforehand), sends SIGTERM after a moment,
// and gives the run at most `seconds` to end. Its exit status, or -1 when it
// had to be killed.
int stopAfterAMoment(const Install& in, const std::string& prog, const std::string& input, std::string& console,
                     int seconds = 30) {
  Child c(in.bin(prog), {input}, in.work());
  c.closeInput();
  waitForFile(in.file(prog == "Pelvato" ? "zero.ncs" : "zero.NCStat"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  c.signal(SIGTERM);
  // Reads the output until it ends (the run is over) or the time is up.
  const auto start = std::chrono::steady_clock::now();
  c.waitFor("\x01 no such text", seconds);
  if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds)) {
    c.signal(SIGKILL);
    c.wait();
    console = c.output();
    return -1;
  }
  const int code = c.wait();
  console = c.output();
  return code;
}

// An input that is one endless line (a link to /dev/zero) is refused at
// once: its line is longer than any line a reader takes. The run ends with
// the read error in its files, never reading on for ever.
TEST(NumbersGiven, AnEndlessLineIsRefusedWithoutReadingItToItsEnd) {
  const char* const programs[] = {"Halvetor", "Drunmere", "Tovrick", "Salquin", "Pelvato"};
  for (const char* prog : programs) {
    SCOPED_TRACE(prog);
    Install in;
    const std::string input = std::string(prog) == "Pelvato" ? "zero.nci" : "zero.apt";
    ::symlink("/dev/zero", in.file(input).c_str());
    std::string console;
    const int code = stopAfterAMoment(in, prog, input, console);
    ASSERT_EQ(code, 2) << console;
    const std::string refused = "CANNOT READ " + input + ": line longer than 65536 characters";
    const std::string stopped = "STOPPED BY SIGTERM";
    EXPECT_TRUE(has(console, refused) || has(console, stopped)) << console;
    const std::string status = in.get(std::string(prog) == "Pelvato" ? "zero.ncs" : "zero.NCStat");
    if (std::string(prog) != "Pelvato") {
      EXPECT_TRUE(has(status, refused) || has(status, stopped)) << status;
    }
  }
}

// A stop signal that comes while a line is still being read (an input that
// brings a character now and then and no line end) stops the run as
// between two statements: "STOPPED BY SIGTERM" is the last line of the
// listing and the status file; nothing is made of the part of the line
// read (no PPRINT text is listed, no move converted), and the interrupted
// read is no read error.
TEST(NumbersGiven, AStopSignalInTheMiddleOfALineStopsTheRun) {
  std::signal(SIGPIPE, SIG_IGN);  // the writer below outlives the run
  struct Case {
    const char* prog;
    const char* input;
    const char* head;
    char more;  // what the last line goes on with
    const char* stopped;
  };
  const Case cases[] = {
      {"Halvetor", "slow.apt", "PARTNO T\nMACHIN/Halvetor\nFROM/0,0,10\nGOTO/1,2,3\nPPRINT/SLOW", 'W',
       " ERROR: POSTPROCESSING STOPPED BY SIGTERM"},
      {"Pelvato", "slow.nci", "1\n40 1 2 3 20\n1\n40 1 2 3 20", ' ', "ERROR *** CONVERSION STOPPED BY SIGTERM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prog);
    Install in;
    ASSERT_EQ(::mkfifo(in.file(c.input).c_str(), 0600), 0);
    Child child(in.bin(c.prog), {c.input}, in.work());
    child.closeInput();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      const int fd = ::open(in.file(c.input).c_str(), O_WRONLY);
      if (fd < 0) return;
      // Comment lines, the statements, and the start of the last line at
      // once, so that the reader's buffer ends inside the last line; then
      // the rest of it a character at a time.
      std::string text;
      while (text.size() < 60000) text += "$$ a comment line before the last one, which never ends\n";
      text += c.head + std::string(10000, c.more);
      for (int i = 0; i < 2000 && !stop; ++i) {
        if (::write(fd, text.data(), text.size()) < 0) break;
        text = std::string(1, c.more);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::close(fd);
    });
    waitForFile(in.file(std::string(c.prog) == "Pelvato" ? "slow.ncs" : "slow.NCStat"));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    child.signal(SIGTERM);
    const bool ended = child.waitFor(c.stopped, 30);
    stop = true;
    if (!ended) child.signal(SIGKILL);
    const int code = child.wait();
    writer.join();
    ASSERT_TRUE(ended) << child.output();
    EXPECT_EQ(code, 2) << child.output();
    EXPECT_FALSE(has(child.output(), "CANNOT READ")) << child.output();
    const std::string status = in.get(std::string(c.prog) == "Pelvato" ? "slow.ncs" : "slow.NCStat");
    const std::vector<std::string> sta = lines(status);
    ASSERT_FALSE(sta.empty());
    EXPECT_EQ(sta.back(), c.stopped) << status;
    if (std::string(c.prog) == "Halvetor") {
      const std::string listing = in.get("slow.NCList");
      const std::vector<std::string> lst = lines(listing);
      ASSERT_FALSE(lst.empty());
      EXPECT_EQ(lst.back(), c.stopped);
      EXPECT_FALSE(has(listing, "PPRINT/SLOW")) << listing;
    } else {
      // The record whose parameter line was being read writes no point:
      // the point goes out once, for the first record.
      const std::string apt = in.get("slow.apt");
      const std::string point = "GOTO/    1.00000,    2.00000,    3.00000\n";
      const std::size_t first = apt.find(point);
      EXPECT_NE(first, std::string::npos) << apt;
      EXPECT_EQ(apt.find(point, first + 1), std::string::npos) << apt;
    }
  }
}

}  // namespace
}  // namespace zem::test
