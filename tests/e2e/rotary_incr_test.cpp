// The rotary axes of the 5-axis machines in incremental mode. A control in
// G91 turns a table or a head by the B or C word as it moves a slide by an
// X word: the NC program is read here as such a control reads it (G90 and
// G91 modal, a block in machine coordinates absolute), and the tables' or
// heads' forward kinematics (tests/support/table_table.h, head_kinematics.h)
// must put the tool at every programmed point along the programmed axis,
// in absolute and in incremental mode alike: feed moves that turn the
// tables, rapid positionings, a C turn across its half turn, the restart
// after a tool change (B and C back to where the next point needs them)
// and the program end that turns them back to 0.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/draw.h"
#include "tests/support/head_kinematics.h"
#include "tests/support/install.h"
#include "tests/support/table_table.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

constexpr const char* kFixtures = ZEM_SOURCE_DIR "/tests/e2e/fixtures/";

// A control's axes as the blocks leave them: G90 and G91 modal; a block in
// machine coordinates (G53) puts the axes it names at the machine's zero,
// which stands at the program's load point `load` (X, Y, Z).
struct Control {
  double pos[5] = {0, 0, 0, 0, 0};  // X Y Z B C
  bool incr = false;
  head::V3 load{};
  // In G90 a rotary word's sign is the direction of the turn, its number
  // the position (a table that turns by the sign).
  bool directionBySign = false;

  void take(const std::string& block) {
    if (head::hasG(block, 91)) incr = true;
    if (head::hasG(block, 90)) incr = false;
    const bool machine = head::hasG(block, 53);
    constexpr char kAxes[] = "XYZBC";
    for (int a = 0; a < 5; ++a) {
      double v = 0;
      if (!head::word(block, kAxes[a], v)) continue;
      if (machine && a < 3)
        pos[a] = load[static_cast<std::size_t>(a)] + v;
      else if (incr)
        pos[a] += v;
      else
        pos[a] = a >= 3 && directionBySign ? std::fabs(v) : v;
    }
  }
};

// A machine and how its axes place the tool.
struct Machine {
  const char* name;
  const char* program;
  const char* cfg;       // below tests/e2e/fixtures; nullptr: the shipped one
  const char* preamble;  // machine, tool, spindle, feed
  bool heads;            // Drunmere's heads (else Halvetor's tables)
  double comp;           // heads: the pivot length along the spindle
  head::V3 load;         // the load point
  bool toolChange;       // its sequences change tools: the program changes one
};
const Machine kMachines[] = {
    {"Halvetor", "Halvetor", "CYC2.CFG", "MACHIN/CYC2\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n", false, 0, {0, 0, 0}, false},
    {"HalvetorShipped", "Halvetor", nullptr, "MACHIN/Halvetor\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n", false,
     0, {0, 0, 10}, true},
    {"Drunmere", "Drunmere", "head/HH5.CFG", "MACHIN/HH5\nSET/PIVOTZ,5,ON\nLOADTL/1\nSPINDL/RPM,1000\nFEDRAT/20\n",
     true, 5, {0, 0, 0}, false},
    {"DrunmereShipped", "Drunmere", nullptr, "MACHIN/Drunmere\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/20\n", true,
     5.90551181, {0, 0, 15.7480315}, true},
};

// The part program: a rapid positioning, feed moves that turn B and C (C
// across its half turn), a rapid back upright, on the shipped machines a
// tool change with the tables or heads turned, and the moves after it.
std::string body(const Machine& m, bool incr) {
  std::string s = "RAPID\nGOTO/0,0,1,0,0,1\n";
  if (incr) s += "MODE/INCR\n";
  s += "GOTO/1,0,1,0,0.5,0.8660254\n"
       "GOTO/1,1,0.5,0.5,0,0.8660254\n"
       "GOTO/2,1,0.5,-0.5,0,0.8660254\n"
       "GOTO/2,-1,0.5,0,-0.7071068,0.7071068\n"
       "RAPID\nGOTO/2,-1,2,0,0,1\n"
       "RAPID\nGOTO/0,0,2,0.7071068,0,0.7071068\n";
  if (m.toolChange) s += "LOADTL/2\nSPINDL/RPM,1000,CLW\n";
  s += "GOTO/0,0,1,0,0,1\n"
       "GOTO/1,0,1,0,0.5,0.8660254\n";
  return s;
}

struct Reached {
  std::string text;
  head::V3 point, axis;      // programmed
  head::V3 tip, toolAxis;    // where the control has the tool
};

// The tool at each GOTO as the control places it, and the control after
// the program's last block.
std::vector<Reached> readBack(const Machine& m, const std::string& apt, Control& after, std::string& nc,
                              int& exitCode) {
  Install in;
  if (m.cfg) std::filesystem::copy_file(std::string(kFixtures) + m.cfg, in.cfg(std::filesystem::path(m.cfg).filename().string()));
  in.put("part.apt", std::string(m.preamble) + apt + "FINI\n");
  const Result res = in.post(m.program, {"part.apt"});
  exitCode = res.exitCode;
  nc = in.get("part.VRX");
  std::vector<Reached> out;
  Control c;
  c.load = m.load;
  for (int a = 0; a < 3; ++a) c.pos[a] = m.load[static_cast<std::size_t>(a)];
  head::V3 axis{0, 0, 1};
  for (const head::Stmt& s : head::statements(lines(in.get("part.NCList")), lines(nc))) {
    for (const std::string& b : s.blocks) c.take(b);
    const std::vector<double> v = head::numbers(s.text);
    if (s.text.rfind("GOTO/", 0) != 0 || v.size() < 3) continue;
    if (v.size() >= 6) {
      const double n = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
      axis = {v[3] / n, v[4] / n, v[5] / n};
    }
    Reached r{s.text, {v[0], v[1], v[2]}, axis, {}, {}};
    if (m.heads) {
      head::Pose pose{c.pos[0], c.pos[1], c.pos[2], c.pos[3], c.pos[4]};
      r.tip = pose.tip({.comp = m.comp});
      r.toolAxis = pose.axis();
    } else {
      const Point p = tableToPart({c.pos[0], c.pos[1], c.pos[2]}, c.pos[3], c.pos[4]);
      const Point t = toolAxis(c.pos[3], c.pos[4]);
      r.tip = {p[0], p[1], p[2]};
      r.toolAxis = {t[0], t[1], t[2]};
    }
    out.push_back(r);
  }
  after = c;
  return out;
}

void PrintTo(const Machine& m, std::ostream* os) { *os << m.name; }

class RotaryIncr : public ::testing::TestWithParam<Machine> {};

TEST_P(RotaryIncr, EveryPointReachedAlongItsAxisInEitherMode) {
  const Machine& m = GetParam();
  for (bool incr : {false, true}) {
    SCOPED_TRACE(incr ? "MODE/INCR" : "absolute");
    Control after;
    std::string nc;
    int exitCode = -1;
    const std::vector<Reached> reached = readBack(m, body(m, incr), after, nc, exitCode);
    ASSERT_EQ(exitCode, 0) << nc;
    EXPECT_EQ(reached.size(), 9u) << nc;
    for (const Reached& r : reached) {
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.tip[k], r.point[k], 2e-3) << r.text << " axis " << k << "\n" << nc;
        EXPECT_NEAR(r.toolAxis[k], r.axis[k], 1e-4) << r.text << " axis " << k << "\n" << nc;
      }
    }
    // The shipped program ends turn the tables (heads) back to 0.
    if (m.toolChange) {
      EXPECT_NEAR(after.pos[3], 0.0, 1e-9) << nc;
      EXPECT_NEAR(std::remainder(after.pos[4], 360.0), 0.0, 1e-9) << nc;
    }
  }
}

// Generated programs: points with tool axes of whole degrees of B and C
// (the test machines round angles to whole degrees), feed and rapid, with
// MODE/INCR and MODE/ABSOL in between, on the shipped machines tool changes
// too. Every point is reached along its axis.
TEST_P(RotaryIncr, GeneratedProgramsReachEveryPoint) {
  const Machine& m = GetParam();
  constexpr double kGrid[] = {-2, -1, 0, 0.5, 1, 2};
  constexpr double kBs[] = {-60, -45, -30, -15, 0, 15, 30, 45, 60};
  const int count = programCount(6);
  int reported = 0, successes = 0;
  for (int n = 0; n < count && reported < 2; ++n) {
    Draw d(static_cast<std::uint32_t>(n + 1) * 69069u + seedShift());
    std::ostringstream apt;
    apt.precision(8);
    apt << std::fixed;
    apt << "RAPID\nGOTO/0,0,2,0,0,1\n";
    bool incr = false;
    int tool = 1;
    for (int s = 0; s < 12; ++s) {
      switch (d.below(8)) {
        case 0:
          apt << (incr ? "MODE/ABSOL\n" : "MODE/INCR\n");
          incr = !incr;
          break;
        case 1:
          if (m.toolChange) apt << "LOADTL/" << ++tool << "\nSPINDL/RPM,1000,CLW\n";
          break;
        default: {
          const double b = d.pick(kBs), c = 15.0 * static_cast<double>(d.below(24));
          head::V3 a;
          if (m.heads) {
            a = head::spindle(b, c);
          } else {
            const Point t = toolAxis(b, c);
            a = {t[0], t[1], t[2]};
          }
          if (d.below(4) == 0) apt << "RAPID\n";
          apt << "GOTO/" << d.pick(kGrid) << "," << d.pick(kGrid) << "," << d.pick(kGrid) + 1.0 << "," << a[0] << ","
              << a[1] << "," << a[2] << "\n";
        }
      }
    }
    SCOPED_TRACE("program " + std::to_string(n) + ":\n" + apt.str());
    Control after;
    std::string nc;
    int exitCode = -1;
    const std::vector<Reached> reached = readBack(m, apt.str(), after, nc, exitCode);
    // A point the machine cannot reach (a C limit) fails the run: drawn again.
    if (exitCode != 0) continue;
    ++successes;
    std::string fault;
    for (const Reached& r : reached)
      for (std::size_t k = 0; k < 3 && fault.empty(); ++k)
        if (std::fabs(r.tip[k] - r.point[k]) > 2e-3 || std::fabs(r.toolAxis[k] - r.axis[k]) > 1e-4)
          fault = r.text + ": off its point or axis";
    if (fault.empty()) continue;
    ++reported;
    ADD_FAILURE() << fault << "\n" << nc;
  }
  EXPECT_GE(successes, count / 2);
}

INSTANTIATE_TEST_SUITE_P(FiveAxis, RotaryIncr, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<Machine>& info) { return std::string(info.param.name); });

// The table-table machine's single-solution type writes a position's
// direction in the letter (B-, C-) in absolute mode; in incremental mode
// its words are the turns themselves, C the shorter way: summed up they
// bring the tables to the angles the absolute program writes.
TEST(RotaryIncr, SingleSolutionTypeTurnsToTheAbsoluteAngles) {
  auto post = [](bool incr) {
    Install in;
    std::filesystem::copy_file(std::string(kFixtures) + "CYC2.CFG", in.cfg("CYC2.CFG"));
    std::string apt = "MACHIN/CYC2\nSPINDL/RPM,1000,CLW\nFEDRAT/10\nSET/ROTARY,TYPE,1\nRAPID\nGOTO/0,0,1,0,0,1\n";
    if (incr) apt += "MODE/INCR\n";
    // C 90, 0 (the shorter way back), 135, 315 (a half turn), 30 (the
    // shorter way through 360), 200; B 30, 40, 30, 60, 10, 45.
    apt += "GOTO/1,0,1,0.5,0,0.8660254\n"
           "GOTO/1,1,1,0,0.6427876,0.7660444\n"
           "GOTO/2,1,1,0.3535534,-0.3535534,0.8660254\n"
           "GOTO/2,2,1,-0.6123724,0.6123724,0.5\n"
           "GOTO/3,2,1,0.0868241,0.1503837,0.9848078\n"
           "GOTO/3,3,1,-0.2418448,-0.6644630,0.7071068\nFINI\n";
    in.put("part.apt", apt);
    const Result res = in.post("Halvetor", {"part.apt"});
    EXPECT_EQ(res.exitCode, 0) << res.console;
    std::vector<std::array<double, 2>> bc;
    Control c;
    c.directionBySign = true;
    for (const head::Stmt& s : head::statements(lines(in.get("part.NCList")), lines(in.get("part.VRX")))) {
      for (const std::string& b : s.blocks) c.take(b);
      if (s.text.rfind("GOTO/", 0) == 0) bc.push_back({c.pos[3], c.pos[4]});
    }
    return std::pair{bc, in.get("part.VRX")};
  };
  const auto [absolute, absNc] = post(false);
  const auto [incremental, incrNc] = post(true);
  ASSERT_EQ(absolute.size(), 7u) << absNc;
  ASSERT_EQ(incremental.size(), absolute.size()) << incrNc;
  for (std::size_t i = 1; i < absolute.size(); ++i) {
    EXPECT_NEAR(incremental[i][0], absolute[i][0], 1e-9) << "B at GOTO " << i << "\n" << incrNc;
    EXPECT_NEAR(std::remainder(incremental[i][1] - absolute[i][1], 360.0), 0.0, 1e-9)
        << "C at GOTO " << i << "\n" << incrNc;
    // No turn goes the long way round.
    if (i > 1) {
      EXPECT_LE(std::fabs(incremental[i][1] - incremental[i - 1][1]), 180.0) << incrNc;
    }
  }
}

}  // namespace
}  // namespace zem::test
