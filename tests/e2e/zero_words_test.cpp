// No block of a successful run drives the machine with a zero feed, peck or
// spindle speed.
//
// Each postprocessor posts generated part programs on its shipped
// configuration: feeds, speeds, moves, arcs, tool changes and canned cycles
// whose values are drawn from a small set that holds the troublesome ones
// (zero, a value that rounds to zero in its format, a value so large its
// reciprocal does, a negative one) beside ordinary ones. The largest feed
// and spindle speed are drawn the same way, in the part program and in the
// configuration (one program in five runs on a configuration whose limits
// are zero or next to it), and a coordinate now and then lies at or past
// -100000, where a register once counted as holding no value. Whatever a run
// does with such a value, refusing the statement or using it, a run that
// ends with status 0 may not have written an F, Q or S word whose value is
// zero: a control feeds at nothing (or at its own default), pecks without
// end or turns the spindle at nothing. Runs that end with errors counted are
// not looked at: their NC program is not to be trusted anyway.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/draw.h"
#include "tests/support/install.h"

namespace zem::test {
namespace {

// The values a control cannot use: zero, values that round to zero in their
// format, a negative one, one whose reciprocal rounds to zero.
constexpr const char* kBad[] = {"0", "0.00004", "0.000001", "-3", "10000000"};
// Ordinary values of each kind.
constexpr const char* kFeeds[] = {"4", "7.5", "12", "20"};
constexpr const char* kLatheFeeds[] = {"0.002", "0.005", "0.01"};
constexpr const char* kSpeeds[] = {"500", "1200", "3000"};
constexpr const char* kSteps[] = {"0.05", "0.1", "0.3"};
// Depths and coordinates.
constexpr const char* kDepths[] = {"0.25", "0.5", "1"};
constexpr const char* kCoords[] = {"0", "0.5", "1", "1.5", "2"};
// Coordinates at and past the value a register once took for "none".
constexpr const char* kFarCoords[] = {"-100000", "-100000.5", "-250000"};
// Largest feeds and speeds: none, next to none, a negative one; and
// ordinary ones.
constexpr const char* kBadMaxFeeds[] = {"0", "0.001", "0.004", "-5"};
constexpr const char* kBadMaxSpeeds[] = {"0", "0.3", "-100"};
constexpr const char* kMaxFeeds[] = {"300", "500"};
constexpr const char* kMaxSpeeds[] = {"8000", "12000"};

// A line of the shipped configuration and what a configuration with a
// largest feed or speed of (next to) nothing has in its place.
struct CfgEdit {
  const char* line;
  const char* bad[2];
};

struct Machine {
  const char* name;
  const char* preamble;  // up to and with the first tool's first move
  const char* feed;      // a feed statement with "#" for its value
  bool lathe;            // X radial, Z axial; turret, surface speed, threads
  bool fiveAxis;         // tool axes besides the vertical one
  const char* cfg;       // the configuration file the runs read
  CfgEdit limits[2];     // its largest feed and speed (the lathe's: per minute and per revolution)
};

const Machine kMachines[] = {
    {"Halvetor",
     "PARTNO ZERO WORDS\nMACHIN/Halvetor\nFROM/0,0,10\nLOADTL/1,LENGTH,5\nSPINDL/RPM,3000,CLW\n"
     "FEDRAT/20,IPM\nRAPID\nGOTO/0,0,1\n",
     "FEDRAT/#,IPM", false, true, "Halvetor.CFG",
     {{"FEDRAT/MAXIPM,400", {"FEDRAT/MAXIPM,0", "FEDRAT/MAXIPM,0.002"}},
      {"SPINDL/MAXRPM,12000", {"SPINDL/MAXRPM,0", "SPINDL/MAXRPM,0.3"}}}},
    {"Drunmere",
     "PARTNO ZERO WORDS\nMACHIN/Drunmere,UNITS,MM,OUT,MM\nFROM/0,0,300\nLOADTL/1,LENGTH,120\n"
     "SPINDL/RPM,2000,CLW\nFEDRAT/MMPM,300\nRAPID\nGOTO/0,0,5,0,0,1\n",
     "FEDRAT/MMPM,#", false, true, "Drunmere.CFG",
     {{"FEDRAT/MAXIPM,400", {"FEDRAT/MAXIPM,0", "FEDRAT/MAXIPM,0.001"}},
      {"SPINDL/MAXRPM,12000", {"SPINDL/MAXRPM,-5", "SPINDL/MAXRPM,0.4"}}}},
    {"Tovrick",
     "PARTNO 2001 ZERO WORDS\nMACHIN/Tovrick\nFROM/0,0,4\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\n"
     "FEDRAT/20,IPM\nRAPID\nGOTO/0,0,1\n",
     "FEDRAT/#,IPM", false, false, "Tovrick.CFG",
     {{"FEDRAT/MAXIPM,200", {"FEDRAT/MAXIPM,0", "FEDRAT/MAXIPM,0.001"}},
      {"SPINDL/MAXRPM,10000", {"SPINDL/MAXRPM,0", "SPINDL/MAXRPM,0.3"}}}},
    {"Salquin",
     "PARTNO 1001 ZERO WORDS\nMACHIN/Salquin,UNITS,INCHES,OUT,INCHES\nFROM/5,0,5\n"
     "TURRET/FACE,1,ADJUST,1,QUADRT,3\nCUTTER/0.0625\nSPINDL/RPM,1000,CLW\nFEDRAT/0.01,IPR\nRAPID\n"
     "GOTO/1.5,0,0.1\n",
     "FEDRAT/#,IPR", true, false, "Salqui.CFG",
     {{"REGDEF/F1,F,412,510,T,1,400", {"REGDEF/F1,F,412,510,T,1,0.004", "REGDEF/F1,F,412,510,T,0,0.001"}},
      {"REGDEF/F2,F,216,214,T,0.001,2", {"REGDEF/F2,F,216,214,T,0,0.0000004", "REGDEF/F2,F,216,214,T,0,0.000001"}}}},
};

void PrintTo(const Machine& m, std::ostream* os) { *os << m.name; }

// What a generated program has in force.
struct Gen {
  double x = 0, y = 0, z = 1;
  bool tilted = false;  // the last tool axis was not vertical
  bool cycle = false;   // a cycle is armed
};

// One generated statement (or a few that belong together), appended to
// `apt`.
void statement(Draw& d, const Machine& m, std::string& apt, Gen& g) {
  // A value of a kind: one of the troublesome values one time in six.
  auto val = [&](const auto& ordinary) -> std::string {
    if (d.below(6) == 0) return d.pick(kBad);
    return d.pick(ordinary);
  };
  const std::string dep = d.pick(kDepths);
  auto num = [](double a) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", a);
    return std::string(buf);
  };
  auto moveTo = [&](double nx, double ny, double nz, const char* axis = nullptr) {
    g.x = nx, g.y = ny, g.z = nz;
    apt += "GOTO/" + num(g.x) + "," + num(g.y) + "," + num(g.z);
    if (axis) apt += std::string(",") + axis;
    apt += "\n";
  };
  auto feed = [&](const std::string& v) {
    std::string f = m.feed;
    f.replace(f.find('#'), 1, v);
    apt += f + "\n";
  };
  // Now and then a coordinate at or past -100000.
  auto coord = [&](const auto& ordinary) -> double {
    if (d.below(60) == 0) return std::atof(d.pick(kFarCoords));
    return std::atof(d.pick(ordinary));
  };
  // A largest value: one of the troublesome ones one time in three.
  auto limit = [&](const auto& bad, const auto& ordinary) -> std::string {
    return d.below(3) == 0 ? d.pick(bad) : d.pick(ordinary);
  };
  switch (d.below(14)) {
    case 0: feed(m.lathe ? val(kLatheFeeds) : val(kFeeds)); break;
    case 1:
      // The lathe's surface speed; on a mill the feed again (twice as
      // often as the speed).
      if (m.lathe)
        apt += "SPINDL/SFM," + val(kSpeeds) + ",CLW\n";
      else
        feed(val(kFeeds));
      break;
    case 2: apt += "SPINDL/RPM," + val(kSpeeds) + (d.below(2) ? ",CLW\n" : ",CCLW\n"); break;
    case 3: apt += "RAPID\n"; [[fallthrough]];
    case 4: {
      // The lathe drills on its centre line.
      const double nx = m.lathe && g.cycle ? 0 : coord(kCoords);
      const double ny = m.lathe ? 0 : coord(kCoords);
      moveTo(nx, ny, 1 - coord(kCoords));
      break;
    }
    case 5:
      apt += "CYCLE/DRILL,DEPTH," + dep + ",CLEAR,0.1,IPM," + val(kFeeds) + "\n";
      g.cycle = true;
      break;
    case 6:
      apt += "CYCLE/DEEP,DEPTH," + dep + ",STEP," + val(kSteps) + ",CLEAR,0.1,IPM,6\n";
      g.cycle = true;
      break;
    case 7: {
      // Threads per inch and feeds drawn from the feeds, leads from the steps.
      constexpr const char* kTap[] = {"TPI", "LEAD", "IPM"};
      const std::string how = d.pick(kTap);
      apt += "CYCLE/TAP,DEPTH," + dep + ",CLEAR,0.1," + how + "," + (how == "LEAD" ? val(kSteps) : val(kFeeds)) + "\n";
      g.cycle = true;
      break;
    }
    case 8: {
      constexpr const char* kArm[] = {"CYCLE/OFF\n", "CYCLE/ON\n", "CYCLE/EXPAND\n", "CYCLE/OFF\n"};
      const char* arm = d.pick(kArm);
      apt += arm;
      g.cycle = std::string(arm) != "CYCLE/OFF\n";
      break;
    }
    case 9:
      // A tool change: the first move after it goes through the restart.
      apt += m.lathe ? "TURRET/FACE,2,ADJUST,2,QUADRT,3\n" : "LOADTL/2,LENGTH,4\n";
      break;
    case 10:
      if (g.cycle) apt += "CYCLE/OFF\n";
      g.cycle = false;
      if (m.lathe) {
        // A thread along Z at the threads per inch or the lead drawn.
        apt += d.below(2) ? "THREAD/TURN," + val(kFeeds) + "\n" : "PITCH/" + val(kSteps) + "\nTHREAD/TURN\n";
        moveTo(g.x, 0, g.z - 1);
        apt += "THREAD/OFF\n";
      } else {
        // A quarter arc in XY about a centre one to the left of the last
        // point, the tool upright.
        if (g.tilted) moveTo(g.x, g.y, g.z, "0,0,1");
        g.tilted = false;
        apt += "CIRCLE/" + num(g.x - 1) + "," + num(g.y) + "," + num(g.z) + ",0,0,1,1\n";
        moveTo(g.x - 1, g.y + 1, g.z);
      }
      break;
    case 11:
      if (!m.lathe && !m.fiveAxis) {
        constexpr const char* kMill[] = {"MILL", "THREAD"};
        apt += std::string("CYCLE/") + d.pick(kMill) + ",DIAMTR,1,DEPTH," + dep + ",PITCH," + val(kSteps) +
               ",IPM," + val(kFeeds) + ",CLEAR,0.1\n";
        g.cycle = true;
      } else {
        apt += "DWELL/" + val(kSteps) + "\n";
      }
      break;
    case 12:
      if (m.fiveAxis && !g.cycle) {
        // A tilted tool: inverse-time feed on the rotary move.
        constexpr const char* kAxes[] = {"0,0,1", "0.5,0,0.866025", "0,-0.5,0.866025", "0.707107,0,0.707107"};
        const char* axis = d.pick(kAxes);
        g.tilted = std::string(axis) != "0,0,1";
        moveTo(std::atof(d.pick(kCoords)), std::atof(d.pick(kCoords)), g.z, axis);
      } else {
        apt += "DWELL/" + val(kSteps) + "\n";
      }
      break;
    case 13:
      // The largest feed (the lathe's come from its configuration only) or
      // spindle speed.
      if (!m.lathe && d.below(2) == 0)
        apt += "FEDRAT/MAXIPM," + limit(kBadMaxFeeds, kMaxFeeds) + "\n";
      else
        apt += "SPINDL/MAXRPM," + limit(kBadMaxSpeeds, kMaxSpeeds) + "\n";
      break;
  }
}

// The F, Q and S words of an NC block whose value is zero; comments in
// parentheses are not words.
std::vector<std::string> zeroWords(std::string_view block) {
  std::vector<std::string> found;
  int depth = 0;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const char c = block[i];
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (depth > 0 || (c != 'F' && c != 'Q' && c != 'S')) continue;
    if (i > 0 && std::isalpha(static_cast<unsigned char>(block[i - 1]))) continue;
    std::size_t j = i + 1;
    while (j < block.size() && block[j] == ' ') ++j;
    const std::size_t from = j;
    while (j < block.size() && (std::isdigit(static_cast<unsigned char>(block[j])) || block[j] == '.' ||
                                block[j] == '-' || block[j] == '+'))
      ++j;
    const std::string number(block.substr(from, j - from));
    if (number.find_first_of("0123456789") == std::string::npos) continue;
    if (std::atof(number.c_str()) == 0.0) found.push_back(std::string(1, c) + number);
  }
  return found;
}

TEST(ZeroWords, ReaderFindsZeroFeedsPecksAndSpeeds) {
  EXPECT_EQ(zeroWords("N10 G1 X1. F0."), std::vector<std::string>{"F0."});
  EXPECT_EQ(zeroWords("N20 G83 X1. Z-1. R.1 Q0. F6."), std::vector<std::string>{"Q0."});
  EXPECT_EQ(zeroWords("N30 G97 S0 M3"), std::vector<std::string>{"S0"});
  EXPECT_EQ(zeroWords("N40 G1 X-0. F0.0001 S100"), std::vector<std::string>{});
  EXPECT_EQ(zeroWords("N50 (SPINDLE S0 FEED F0)"), std::vector<std::string>{});
  EXPECT_EQ(zeroWords("N60 G93 G1 B30. F -0."), std::vector<std::string>{"F-0."});
}

class ZeroWordsOnMachine : public ::testing::TestWithParam<Machine> {};

TEST_P(ZeroWordsOnMachine, NoSuccessfulRunWritesOne) {
  const Machine& m = GetParam();
  Install inst;
  const std::string shipped = readFile(inst.cfg(m.cfg));
  constexpr int kPrograms = 100;
  constexpr int kStatements = 16;
  int successes = 0, reported = 0;
  for (int p = 0; p < kPrograms; ++p) {
    Draw d(static_cast<std::uint32_t>(p + 1) * 7919u + static_cast<std::uint32_t>(m.name[0]));
    // One program in five on a configuration whose largest feed or speed
    // is (next to) nothing.
    std::string cfg = shipped;
    if (d.below(5) == 0) {
      const CfgEdit& e = m.limits[d.below(2)];
      const std::size_t at = cfg.find(e.line);
      ASSERT_NE(at, std::string::npos) << m.cfg << " has no line " << e.line;
      cfg.replace(at, std::string_view(e.line).size(), e.bad[d.below(2)]);
    }
    writeFile(inst.cfg(m.cfg), cfg);
    std::string apt = m.preamble;
    Gen g;
    for (int s = 0; s < kStatements; ++s) statement(d, m, apt, g);
    apt += "CYCLE/OFF\nFINI\n";
    inst.put("gen.apt", apt);
    const Result res = inst.post(m.name, {"gen.apt"});
    ASSERT_GE(res.exitCode, 0) << res.console;
    ASSERT_LE(res.exitCode, 2) << res.console << "\n" << apt << "\n" << cfg;
    if (res.exitCode != 0) continue;
    ++successes;
    for (const std::string& block : lines(inst.get("gen.VRX"))) {
      const std::vector<std::string> zero = zeroWords(block);
      if (zero.empty() || reported >= 3) continue;
      ++reported;
      ADD_FAILURE() << m.name << " wrote " << zero.front() << " in \"" << block
                    << "\" and ended with status 0; the part program:\n"
                    << apt << (cfg != shipped ? "\non a configuration with a changed limit" : "");
    }
  }
  // The check means something only when a fair share of the programs run
  // through without an error (the lathe refuses the most: one in ten of its
  // programs runs through).
  EXPECT_GE(successes, kPrograms / 20) << m.name;
  RecordProperty("successes", successes);
}

INSTANTIATE_TEST_SUITE_P(AllPostprocessors, ZeroWordsOnMachine, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<Machine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zem::test
