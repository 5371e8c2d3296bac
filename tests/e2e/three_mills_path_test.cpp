// One generated three-axis part program posted on the three mills with
// their shipped configurations (in millimetres) cuts the same path on each:
// the same cuts, point by point, in the same order. The three-axis and
// table-table mills are read back by LinuxCNC's rs274 (tools of length 0: a
// position is the tip's), the head-head machine through its heads' forward
// kinematics (tests/support/head_kinematics.h: the pivot 150 mm above the
// gauge line plus the tool length along the spindle).
//
// A cut is where a feed move, an arc or a drilled hole ends. Rapid moves are
// not compared: each machine goes its own way to a safe place for a retract
// or a tool change (Tovrick to its clearance plane, the 5-axis mills to the
// machine's zero in machine coordinates) and comes back at rapid; the cut
// after it starts where the program has it on every machine. A run of arcs
// counts as one cut to its end (a machine may write an arc in quadrants).
// Drilled holes are cut from the R plane to the bottom on every machine,
// as a canned cycle or expanded into moves.
// ZEM_READBACK_PROGRAMS sets how many programs are posted (6 by default),
// ZEM_READBACK_SEED draws other ones (tests/support/draw.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/draw.h"
#include "tests/support/head_kinematics.h"
#include "tests/support/posting.h"
#include "tests/support/rs274.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

// Three decimals written: a few units of the last one.
constexpr double kTol = 0.0031;
// Drunmere's pivot above the gauge line, mm.
constexpr double kPivot = 150;

using Pt = std::array<double, 3>;

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v == 0 ? 0.0 : v);
  return buf;
}
std::string nums(double x, double y, double z) { return num(x) + "," + num(y) + "," + num(z); }

// A three-axis part program body in millimetres: feed moves, rapid moves,
// arcs in XY, drilling cycles over one or two holes, retracts (to a height
// and plain) and tool changes between two tools (100 and 90 mm long).
std::string generate(std::uint32_t seed) {
  Draw d(seed);
  constexpr double kLengths[] = {100, 90};
  constexpr double kRadii[] = {5, 10, 15};
  std::string apt;
  double x = 0, y = 0, z = 20;
  int tool = 0;
  const auto rapidOver = [&] {
    x = d.grid(-50, 50, 5);
    y = d.grid(-50, 50, 5);
    z = 20;
    apt += "RAPID\nGOTO/" + nums(x, y, z) + "\n";
  };
  for (int k = 0; k < 24; ++k) {
    switch (d.below(7)) {
      case 0:
      case 1:
        x = d.grid(-50, 50, 5);
        y = d.grid(-50, 50, 5);
        z = d.grid(-10, 5, 2.5);
        apt += "GOTO/" + nums(x, y, z) + "\n";
        break;
      case 2: {
        // From the circle's west point: a quarter turn either way, or half.
        const double r = d.pick(kRadii), cx = x + r, cy = y;
        const int how = static_cast<int>(d.below(3));
        apt += "CIRCLE/" + nums(cx, cy, z) + ",0,0," + (how == 1 ? "1" : "-1") + "," + num(r) + ",0,0,0,0\n";
        x = how == 2 ? cx + r : cx;
        y = how == 2 ? cy : (how == 1 ? cy + r : cy - r);
        apt += "GOTO/" + nums(x, y, z) + "\n";
        break;
      }
      case 3: {
        rapidOver();
        apt += "CYCLE/DRILL,DEPTH," + num(d.grid(5, 15, 5)) + ",CLEAR,2,MMPM,100\n";
        const std::size_t holes = 1 + d.below(2);
        for (std::size_t h = 0; h < holes; ++h) {
          if (h > 0) {
            x = d.grid(-50, 50, 5);
            y = d.grid(-50, 50, 5);
          }
          apt += "GOTO/" + nums(x, y, 0) + "\n";
        }
        apt += "CYCLE/OFF\n";
        rapidOver();
        break;
      }
      case 4:
        // A plain retract goes where each machine's goes (Tovrick up to its
        // clearance plane, the 5-axis mills to the machine's zero in machine
        // coordinates): at rapid, so that it is no cut to compare.
        apt += d.below(2) ? "RAPID\nRETRCT\n" : "RETRCT/" + num(std::fmax(z, 0) + d.grid(10, 40, 10)) + "\n";
        rapidOver();
        break;
      case 5:
        tool = 1 - tool;
        apt += "CUTTER/" + std::string(tool ? "8" : "10") + ",0\nLOADTL/" + std::to_string(tool + 1) + ",LENGTH," +
               num(kLengths[tool]) + "\nSPINDL/RPM,2500,CLW\n";
        rapidOver();
        break;
      default:
        rapidOver();
        break;
    }
  }
  return apt;
}

std::string part(const std::string& program, const std::string& body) {
  return "PARTNO SAME PATH\nMACHIN/" + program +
         ",UNITS,MM,OUT,MM\nFROM/0,0,150\nCUTTER/10,0\nLOADTL/1,LENGTH,100\nSPINDL/RPM,2000,CLW\n"
         "FEDRAT/300,MMPM\nRAPID\nGOTO/0,0,20\n" +
         body + "RAPID\nGOTO/0,0,50\nFINI\n";
}

bool same(const Pt& a, const Pt& b) {
  return std::fabs(a[0] - b[0]) <= kTol && std::fabs(a[1] - b[1]) <= kTol && std::fabs(a[2] - b[2]) <= kTol;
}
std::string show(const Pt& p) { return "(" + num(p[0]) + ", " + num(p[1]) + ", " + num(p[2]) + ")"; }

// Adds a cut ending at `to`, `arc` when an arc ends there: a move that goes
// nowhere cuts nothing; an arc after an arc lengthens the cut.
void addCut(std::vector<Pt>& cuts, bool& lastArc, const Pt& from, const Pt& to, bool arc) {
  if (same(from, to)) return;
  if (arc && lastArc && !cuts.empty())
    cuts.back() = to;
  else
    cuts.push_back(to);
  lastArc = arc;
}

// The cuts rs274 reads from a mill's NC program.
std::vector<Pt> rs274Cuts(const Rs274& rs, const Install& in) {
  std::vector<Pt> cuts;
  bool lastArc = false;
  for (const PathMove& mv : pathOf(runRs274(rs, in, "part.VRX"))) {
    if (mv.call == "STRAIGHT_TRAVERSE") {
      lastArc = false;
      continue;
    }
    addCut(cuts, lastArc, mv.from, mv.to, mv.arc());
  }
  return cuts;
}

// The cuts of Drunmere's NC program: the tip of every block, the pivot and
// the loaded tool's length back along the spindle; under a canned cycle
// (G81 to G89, until G80) a block at a hole cuts down to its Z.
std::vector<Pt> headCuts(const std::vector<std::string>& nc) {
  double comp = kPivot + 100;
  head::Pose pose;
  head::Frame frame;
  bool known = false, cycle = false;
  int motion = 0;
  Pt at{};
  std::vector<Pt> cuts;
  bool lastArc = false;
  for (const std::string& line : nc) {
    const std::string b = head::bare(line);
    if (b.empty() || b[0] == '(') continue;
    if (b.find("T1 M6") != std::string::npos) comp = kPivot + 100;
    if (b.find("T2 M6") != std::string::npos) comp = kPivot + 90;
    frame.comp = comp;
    for (int g : {0, 1, 2, 3})
      if (head::hasG(b, g)) motion = g;
    for (int g = 81; g <= 89; ++g) cycle = cycle || head::hasG(b, g);
    if (head::hasG(b, 80)) cycle = false;
    double z = 0;
    const bool zWord = head::word(b, 'Z', z);
    if (!pose.take(b)) continue;
    if (head::hasG(b, 53)) {
      known = false;
      continue;
    }
    known = known || zWord;
    if (!known) continue;
    const Pt tip = pose.tip(frame);
    if (cycle) {
      // The hole is the cut; its Z stays in force for the next hole.
      cuts.push_back(tip);
      lastArc = false;
      continue;
    }
    if (motion == 0)
      lastArc = false;
    else
      addCut(cuts, lastArc, at, tip, motion != 1);
    at = tip;
  }
  return cuts;
}

std::string listed(const std::vector<Pt>& cuts) {
  std::string s;
  for (const Pt& p : cuts) s += "\n  " + show(p);
  return s;
}

TEST(ThreeMillsPath, AGeneratedProgramCutsTheSamePathOnEachMill) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  const int programs = programCount(6);
  int reported = 0;
  for (int n = 0; n < programs && reported < 3; ++n) {
    const std::string body = generate(static_cast<std::uint32_t>(n + 1) * 104729u + seedShift());
    Posting tovrick("Tovrick", part("Tovrick", body));
    Posting halvetor("Halvetor", part("Halvetor", body));
    Posting drunmere("Drunmere", part("Drunmere", body));
    ASSERT_EQ(tovrick.res.exitCode, 0) << tovrick.res.console << "\n" << body;
    ASSERT_EQ(halvetor.res.exitCode, 0) << halvetor.res.console << "\n" << body;
    ASSERT_EQ(drunmere.res.exitCode, 0) << drunmere.res.console << "\n" << body;
    const std::vector<Pt> t = rs274Cuts(rs, tovrick.in);
    const std::vector<Pt> h = rs274Cuts(rs, halvetor.in);
    const std::vector<Pt> dr = headCuts(drunmere.nc());
    ASSERT_FALSE(t.empty()) << body;
    std::string fault;
    for (const auto& [name, cuts] : {std::pair{"Halvetor", &h}, std::pair{"Drunmere", &dr}}) {
      std::size_t k = 0;
      while (k < t.size() && k < cuts->size() && same(t[k], (*cuts)[k])) ++k;
      if (k == t.size() && k == cuts->size()) continue;
      fault += std::string(name) + " parts from Tovrick at cut " + std::to_string(k) + ": " +
               (k < cuts->size() ? show((*cuts)[k]) : "no more cuts") + " instead of " +
               (k < t.size() ? show(t[k]) : "no more cuts") + "\n";
    }
    if (fault.empty()) continue;
    ++reported;
    ADD_FAILURE() << "program " << n << ": " << fault << "the part program:\n"
                  << body << "\nTovrick's cuts:" << listed(t) << "\nHalvetor's cuts:" << listed(h)
                  << "\nDrunmere's cuts:" << listed(dr) << "\nTovrick:\n"
                  << tovrick.in.get("part.VRX") << "\nHalvetor:\n"
                  << halvetor.in.get("part.VRX") << "\nDrunmere:\n"
                  << drunmere.in.get("part.VRX");
  }
}

}  // namespace
}  // namespace zem::test
