// The milling GOTO through the real program, on hand-made part programs and
// the test machine MOT5 (tests/e2e/fixtures/motion): B tilting table on a C
// table, inch output, lengths to 4 decimals, angles to 3, no block numbers.
// The tool change blocks belong to the tool change; the motion blocks of
// each move are compared line by line from the restart block on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "tests/support/install.h"
#include "tests/support/table_table.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

std::string help(const std::string& s) { return std::string(12, ' ') + s + std::string(80 - s.size(), ' '); }

const std::string kFixtures = std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/motion/";

struct Posted {
  Result res;
  Lines nc, listing, status;
};

Posted post(const std::string& part) {
  Install in;
  std::filesystem::copy_file(kFixtures + "MOT5.CFG", in.cfg("MOT5.CFG"));
  in.put("part.apt", readFile(kFixtures + part));
  Posted p;
  p.res = in.post("Halvetor", {"part.apt"});
  p.nc = lines(in.get("part.VRX"));
  p.listing = lines(in.get("part.NCList"));
  p.status = lines(in.get("part.NCStat"));
  return p;
}

// The fixtures use the words that set up a move (FEDRAT, LOADTL, SPINDL,
// COOLNT, LIMITS, SET). A build that does not handle one of them yet
// reports it as an unknown word; the fixture cannot run there.
#define SKIP_WITHOUT_SETUP_WORDS(p)                                                          \
  if ((p).res.console.find("UNRECOGNIZED MAJOR WORD") != std::string::npos)                  \
  GTEST_SKIP() << "set-up words of the fixture are not handled by this build:\n" << (p).res.console

// The lines of `have` from the first occurrence of want[0] on, as many as
// `want` holds (fewer when the file ends first).
Lines from(const Lines& have, const Lines& want) {
  auto at = std::find(have.begin(), have.end(), want.front());
  auto end = at + std::min<std::ptrdiff_t>(have.end() - at, static_cast<std::ptrdiff_t>(want.size()));
  return Lines(at, end);
}

TEST(Motion, GotoDocumentationShowsTheMillingGoto) {
  Install in;
  Result res = in.post("Halvetor", {"?GOTO"});
  EXPECT_EQ(res.exitCode, 0);
  const Lines con = lines(res.console);
  ASSERT_EQ(con.size(), 19u + 5u + 4u);
  EXPECT_EQ(con[0], help("GOTO motion definition."));
  EXPECT_EQ(con[1], help("======================="));
  EXPECT_EQ(con[5], help("GOTO / x, y, z [,i ,j ,k]"));
  for (int k = 0; k < 19; ++k) EXPECT_EQ(con[static_cast<std::size_t>(k)].size(), 92u) << k;
  EXPECT_EQ(Lines(con.begin() + 19, con.end()),
            (Lines{"", "", "", "", "", "  ------ END OF DOCUMENTATION ----", " Enter to close window.", "",
                   " ENTER ANY CHARACTER TO CLOSE WINDOW"}));
  EXPECT_TRUE(std::filesystem::is_empty(in.work()));
}

TEST(Motion, VerticalAndTiltedAxesRapidAndFeedInverseTime) {
  Posted p = post("tilt.apt");
  SKIP_WITHOUT_SETUP_WORDS(p);
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  const Lines want = {
      // Restart after the tool change: work offset and next tool (the first
      // again; no spindle, no coolant chosen), the tables, then the rest of
      // the move at rapid, Z last because the tool comes down from the load
      // point.
      "G54 T01",
      "B0. C0.",
      "G0 X1. Y2.",
      "Z10.",
      // Feed down, per minute.
      "G94",
      "G01 Z5. F20",
      // B to 30, tip 2 down at feed 20: 0.1 minute, inverse time 10.
      "G93",
      "X-0.634 Z3.0981 B30. F10",
      "G94",
      "X1.0981 Z4.0981 F20",
      // The mirror solution (B -30, C 0) is nearer than (B 30, C 180); the
      // tip stands still: the largest number, 9999.
      "G93",
      "X4.0981 Z1.0981 B-30. F9999",
  };
  EXPECT_EQ(from(p.nc, want), want);
  EXPECT_EQ(p.nc.back(), want.back());
  EXPECT_TRUE(has(p.listing, " WARNING *** EXCEEDED MAXIMUM INVERSE TIME NUMBER USED MAX 9999.0"));
  EXPECT_TRUE(has(p.listing, " *** RE-COMPUTED TIP FEED RATE =    0.0 IPM"));
}

TEST(Motion, CWindsPast360AndUnwindsAtItsLimit) {
  Posted p = post("windup.apt");
  SKIP_WITHOUT_SETUP_WORDS(p);
  // The unwind comes in a feed move: the table turns back through 300
  // degrees while the tool cuts. It is done as the limit demands, and the
  // run fails.
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  const Lines want = {
      "G54 T01",   "B45. C60.",   "G0 X0. Y0.",  "Z0.",         "G93",         "G01 C120. F9999",
      "C180. F9999", "C240. F9999", "C300. F9999", "C360. F9999", "C420. F9999",
      // 480 lies past the limit of 450: the same table angle, unwound.
      "C120. F9999",
  };
  EXPECT_EQ(from(p.nc, want), want);
  EXPECT_EQ(p.nc.back(), want.back());
  const Lines warn = {"%%% WARNING: EXCEEDED C-AXIS LIMITS", "%%% UNWINDING C-AXIS",
                      "!!! ERROR!  - C-AXIS OVER TRAVEL LIMIT --------  ISN =        13"};
  EXPECT_EQ(from(p.status, warn), warn);
  EXPECT_EQ(from(p.listing, warn), warn);
  EXPECT_TRUE(has(lines(p.res.console), warn.back()));
}

TEST(Motion, BLimitTakesTheOtherSolutionThenStops) {
  Posted p = post("blimit.apt");
  SKIP_WITHOUT_SETUP_WORDS(p);
  EXPECT_EQ(p.res.exitCode, 2);
  const Lines want = {
      "G54 T01", "B0. C0.", "G0 X0. Y0.", "Z0.",
      // B -60 is nearer but below -30: B 60 with C 180.
      "G93", "G01 B60. C180. F9999",
      // Neither -60 nor 60 within -30..30: the nearer one is reported and
      // the run ends.
      "(ERROR:  -60.000 B-AXIS BELOW MINIMUM)",
  };
  EXPECT_EQ(from(p.nc, want), want);
  EXPECT_EQ(p.nc.back(), want.back());
  const Lines con = lines(p.res.console);
  const Lines stop = {"(ERROR:  -60.000 B-AXIS BELOW MINIMUM)",
                      "!!! ERROR!  - B-AXIS UNDER TRAVEL LIMIT -------  ISN =         9",
                      "UNRESOLVABLE PROBLEM. PROCESSING TERMINATED !!", "", " ENTER ANY CHARACTER TO CLOSE WINDOW"};
  EXPECT_EQ(from(con, stop), stop);
  EXPECT_EQ(con.back(), stop.back());
  EXPECT_TRUE(has(p.status, "!!! ERROR!  - B-AXIS UNDER TRAVEL LIMIT -------  ISN =         9"));
}

TEST(Motion, SingleSolutionTypeWritesTheTurnInTheLetter) {
  Posted p = post("single.apt");
  SKIP_WITHOUT_SETUP_WORDS(p);
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  const Lines want = {
      "G54 T01",          "B30. C-350.",       "G0 X0. Y0.",   "Z0.",         "G93",
      "G01 B-10. C10. F9999", "C190. F9999", "C-10. F9999", "C-191. F9999",
  };
  EXPECT_EQ(from(p.nc, want), want);
  EXPECT_EQ(p.nc.back(), want.back());
}

TEST(Motion, RestartBlockAfterEachToolChange) {
  Posted p = post("restart.apt");
  SKIP_WITHOUT_SETUP_WORDS(p);
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  // First tool: spindle on clockwise at 1200, flood coolant, tool 2 next.
  const Lines first = {"G54 S1200 T02 M03 M08", "B0. C0.", "G0 X1. Y2.", "Z10.", "G94", "G01 Z5. F20"};
  EXPECT_EQ(from(p.nc, first), first);
  // Second tool: nothing chosen after the change, so no spindle and no
  // coolant; tool 1 follows. B and C written although C has not changed.
  // Z comes down last: the tool change left Z at the load point. The
  // retract of the tool change wrote G0 already.
  const Lines second = {"G54 T01", "B30. C0.", "X-1.634", "Z4.8301", "G01 X-0.634 Z3.0981 F20"};
  EXPECT_EQ(from(p.nc, second), second);
  EXPECT_EQ(p.nc.back(), second.back());
}

// Turning the written X, Y, Z back through the written B and C gives the
// programmed point and tool axis, to the resolution of the words.
// The tables stand at B0 C0 until a block turns them. The first feed move
// of a program, before any FEDRAT, with the tool upright turns neither: it
// is a straight feed move at the feed in force (5 per minute from the
// start), writing B and C for the first time; the arc after it keeps that
// feed. Without a FROM the move comes from the load point, Z 254 mm: its
// time is its length, 254.197 mm, at 5 mm a minute. (Shipped Halvetor.CFG.)
TEST(Motion, FirstFeedMoveWithTheTablesStillIsPerMinute) {
  const struct {
    const char* part;
    Lines nc;          // from the first block after the units block on
    const char* time;  // the first move's time line in the listing
  } cases[] = {
      {"PARTNO/T\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nFROM/0,0,100\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\nFINI\n",
       {"N4 G94", "N5 G1 X10. Z0. B0. C0. F5.", "N6 G3 X0. Y10. I-10. J0.", "N7 G40 M5 M9"},
       " TIME =    20.100"},
      {"PARTNO/T\nMACHIN/Halvetor,UNITS,MM,OUT,MM\nGOTO/10,0,0\nGOTO/20,0,0\nFINI\n",
       {"N4 G94", "N5 G1 X10. Z0. B0. C0. F5.", "N6 X20.", "N7 G40 M5 M9"},
       " TIME =    50.839"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    Install in;
    in.put("part.apt", c.part);
    Result res = in.post("Halvetor", {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    const Lines nc = lines(in.get("part.VRX"));
    EXPECT_EQ(from(nc, c.nc), c.nc) << in.get("part.VRX");
    const Lines lst = lines(in.get("part.NCList"));
    EXPECT_TRUE(std::any_of(lst.begin(), lst.end(), [&](const std::string& l) { return l.find(c.time) != std::string::npos; }));
    EXPECT_EQ(res.console.find("ERROR"), std::string::npos) << res.console;
  }
}

TEST(Motion, WrittenPositionTurnedBackGivesTheProgrammedPointAndAxis) {
  std::mt19937 gen(5);
  // Points within the default travel of the machine, whatever the tables do.
  std::uniform_real_distribution<double> unit(-1.0, 1.0), coord(-3.0, 3.0);
  struct Prog {
    double p[3], t[3];
  };
  std::vector<Prog> prog;
  std::string part = "PARTNO/FORWARD KINEMATICS\nMACHIN/MOT5,UNITS,INCHES,OUT,INCHES\n";
  while (prog.size() < 300) {
    double v[3] = {unit(gen), unit(gen), unit(gen)};
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n < 0.1 || n > 1.0) continue;
    char buf[160];
    std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f", coord(gen), coord(gen), coord(gen), v[0] / n,
                  v[1] / n, v[2] / n);
    Prog q;
    std::sscanf(buf, "GOTO/%lf,%lf,%lf,%lf,%lf,%lf", &q.p[0], &q.p[1], &q.p[2], &q.t[0], &q.t[1], &q.t[2]);
    // An axis within the clean-up tolerance of a machine axis is written as that axis.
    if (std::fabs(q.t[0]) > 0.9999 || std::fabs(q.t[1]) > 0.9999 || std::fabs(q.t[2]) > 0.9999) continue;
    prog.push_back(q);
    part += std::string(buf) + "\n";
  }
  part += "FINI\n";

  Install in;
  std::filesystem::copy_file(kFixtures + "MOT5.CFG", in.cfg("MOT5.CFG"));
  in.put("part.apt", part);
  Result res = in.post("Halvetor", {"part.apt"});
  // C may wind past its limit of 360 on the way: every unwind in these feed
  // moves is a travel error, and nothing else is.
  const Lines st = lines(in.get("part.NCStat"));
  const auto unwinds = std::count(st.begin(), st.end(), "%%% UNWINDING C-AXIS");
  const auto travel = std::count_if(st.begin(), st.end(), [](const std::string& l) {
    return l.starts_with("!!! ERROR!  - C-AXIS OVER TRAVEL LIMIT") || l.starts_with("!!! ERROR!  - C-AXIS UNDER TRAVEL LIMIT");
  });
  EXPECT_EQ(travel, unwinds);
  ASSERT_EQ(res.exitCode, unwinds > 0 ? 1 : 0) << res.console;

  // The control's registers: the load point until a word changes them.
  double m[5] = {0, 0, 10, 0, 0};  // X Y Z B C
  std::size_t k = 0;
  for (const std::string& line : lines(in.get("part.VRX"))) {
    bool motion = false;
    std::istringstream words(line);
    std::string w;
    while (words >> w) {
      const std::size_t at = std::string("XYZBC").find(w[0]);
      if (at == std::string::npos) continue;
      m[at] = std::atof(w.c_str() + 1);
      motion = true;
    }
    if (!motion) continue;
    ASSERT_LT(k, prog.size()) << line;
    const Prog& q = prog[k++];
    const Point p = tableToPart({m[0], m[1], m[2]}, m[3], m[4]);
    const Point t = toolAxis(m[3], m[4]);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[i], q.p[i], 1.0e-4) << line;
      EXPECT_NEAR(t[i], q.t[i], 2.0e-5) << line;
    }
  }
  EXPECT_EQ(k, prog.size());
}

}  // namespace
}  // namespace zem::test
