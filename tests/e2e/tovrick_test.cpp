// Tovrick, the 3-axis mill, through the real program: what a run writes to
// the console, the listing, the status file and the NC program, with a
// small configuration of the test's own (fixtures/tovrick/T3.CFG) and the
// outputs written by hand.
#include <gtest/gtest.h>

#include "tests/support/install.h"
#include "tests/support/summary.h"

namespace zem::test {
namespace {

std::string pad(const std::string& s, std::size_t n) {
  std::string out = s;
  out.resize(n, ' ');
  return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The statement echo of the three-axis reader: the number in 6 columns.
std::string echo(int isn) {
  std::string n = std::to_string(isn);
  return std::string(67, '-') + " ISN = " + std::string(6 - n.size(), ' ') + n;
}

// A part program posted with the test configuration T3 (the run's clock
// fixed at 2026-01-02 03:04:05).
struct Post {
  Install in;
  Result res;
  explicit Post(const std::string& apt, const std::string& cfg = "T3.CFG") {
    writeFile(in.cfg(cfg), readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/tovrick/" + cfg));
    in.put("part.apt", apt);
    res = in.post("Tovrick", {"part.apt"});
  }
  std::vector<std::string> nc() const { return lines(in.get("part.VRX")); }
  std::vector<std::string> listing() const { return lines(in.get("part.NCList")); }
  std::vector<std::string> status() const { return lines(in.get("part.NCStat")); }
};

const std::string kTitle = pad("T3     3-Axis Vertical Machining Center - Zemlot Tovrick", 80);
const std::string kPrep = pad("prepared for Quillmont, Inc by Varnic 64-bit 22-NOV-2014", 80);
const std::string kOpened = "*** OPENED AND READING CONFIGURATION FILE: T3.CFG      ";
const std::string kNote = pad(" T3 FIXTURE", 73);
const std::string kDate = " POSTPROCESSING  DATE: 01/02/2026  TIME: 03:04:05";

// A run without motion: the header from START (the program number line with
// the title comment, a quoted line), the date stamp, the FROM macro with the
// FROM point, spindle and coolant blocks, the program end and the summary.
TEST(Tovrick, RunWithoutMotion) {
  Post p(
      "PARTNO 1234 OPERATION A\n"
      "MACHIN/T3\n"
      "FROM/1,2,3\n"
      "SET/TOOL,1\n"
      "SPINDL/RPM,1500,CLW\n"
      "COOLNT/FLOOD\n"
      "SPINDL/OFF\n"
      "COOLNT/OFF\n"
      "FINI\n");
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;

  // The program number line: "O", the number, the title comment in its 80
  // columns. The blocks keep the blank after their last word. The end: the
  // retract to the load point, which the FROM point became; no move, no
  // time. The size counts the eight blocks with their blanks.
  const std::string title = "O1234" + pad("(OPERATION A)", 80);
  EXPECT_EQ(p.nc(), (std::vector<std::string>{
                        title,
                        "(T3 FIXTURE)",
                        "(" + kDate + ")     ",
                        "N1 G90 G20 X1. Y2. Z3. ",
                        "N2 S1500 M3 ",
                        "N3 M8 ",
                        "N4 M5 ",
                        "N5 M9 ",
                        "N6 M5 M9 ",
                        "N7 G0 Z3. ",
                        "N8 M2 ",
                        "(TOTAL MACHINING TIME =       0.00)     ",
                        "(PROGRAM SIZE IN BYTES =       78)     ",
                    }));

  const std::vector<std::string> summary = {"", " TOTAL MACHINING TIME  =       0.00",
                                            " PROGRAM SIZE IN BYTES =       78"};
  EXPECT_EQ(lines(p.res.console), concat({
                                             "",
                                             "INPUT FILE  = part.apt        ",
                                             "LIST FILE   = part.NCList     ",
                                             "STATUS FILE = part.NCStat     ",
                                             "",
                                             " ** OPENED AND READING CONFIGURATION FILE: T3.CFG      ",
                                             kNote,
                                             "",
                                             pad("DATA FILE   = part.VRX", 270),
                                             kTitle,
                                             kPrep,
                                             "",  // after the program header
                                             "",
                                             "  ************************************************",
                                             "  **  SUCCESSFUL TERMINATION OF POSTPROCESSING  **",
                                             "  ************************************************",
                                         },
                                         concat(summary, {"", " ENTER ANY CHARACTER TO CLOSE WINDOW"})));

  EXPECT_EQ(p.listing(), concat({
                                    kOpened,
                                    "<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>",
                                    kNote,
                                    "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
                                    "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
                                    "<<<<< BEGIN SECTION FOUR PROCESSING >>>>>",
                                    "**** FOUND END OF CONFIGURATION FILE ****",
                                    std::string(64, '-'),
                                    std::string(74, '-'),
                                    kTitle,
                                    kPrep,
                                    std::string(74, '-'),
                                    title,
                                    "(T3 FIXTURE)",
                                    pad(kDate, 55),
                                    "N1 G90 G20 X1. Y2. Z3. ",
                                    echo(1),
                                    pad("PARTNO 1234 OPERATION A", 120),
                                    echo(2),
                                    pad("MACHIN/T3", 120),
                                    echo(3),
                                    pad("FROM/1,2,3", 120),
                                    echo(4),
                                    pad("SET/TOOL,1", 120),
                                    echo(5),
                                    pad("SPINDL/RPM,1500,CLW", 120),
                                    "  **** SPINDLE RPM =      1500.",
                                    "N2 S1500 M3 ",
                                    echo(6),
                                    pad("COOLNT/FLOOD", 120),
                                    "N3 M8 ",
                                    echo(7),
                                    pad("SPINDL/OFF", 120),
                                    "N4 M5 ",
                                    echo(8),
                                    pad("COOLNT/OFF", 120),
                                    "N5 M9 ",
                                    echo(9),
                                    pad("FINI", 120),
                                    "N6 M5 M9 ",
                                    "N7 G0 Z3. ",
                                    "N8 M2 ",
                                },
                                summary));

  // The run-wide travel starts at 0 and takes in the FROM block.
  EXPECT_EQ(p.status(),
            concat(concat({kOpened, "", pad(kDate, 55)},
                          emptySummaries("       TOTAL     0.0000     1.0000     0.0000     2.0000     0.0000     3.0000")),
                   summary));
}

}  // namespace
}  // namespace zem::test
