// Pelvato's APT source posted through Halvetor: an NCI file with five-axis
// moves, a vertical hole, a tool plane whose Z runs along -Y (lines, an arc
// and two holes in it) and a return to the upright plane
// (tests/e2e/fixtures/pelvato/planes.nci) is converted with the shipped
// Pelvato.CFG and posted with the shipped Halvetor.CFG. The NC program is
// read back by the table-table machine's forward kinematics: every position
// the NCI file gives, carried through its own tool-plane records, is reached
// in order with its tool axis, each arc turns about its centre the way the
// record says, each hole is drilled along its axis to its depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "tests/support/install.h"
#include "tests/support/rs274.h"
#include "tests/support/table_table.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kFixture = std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/pelvato/planes.nci";

Point add(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point sub(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const Point& a) { return std::sqrt(dot(a, a)); }
Point unit(const Point& a) {
  const double n = norm(a);
  return {a[0] / n, a[1] / n, a[2] / n};
}
Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// ---------------------------------------------------------------- the NCI file

// A tool plane: rotation by columns (the images of X, Y, Z), translation.
struct Plane {
  double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  Point turn(const Point& v) const {
    return {m[0] * v[0] + m[3] * v[1] + m[6] * v[2], m[1] * v[0] + m[4] * v[1] + m[7] * v[2],
            m[2] * v[0] + m[5] * v[1] + m[8] * v[2]};
  }
  Point at(const Point& p) const { return add(turn(p), {m[9], m[10], m[11]}); }
  Point axis() const { return {m[6], m[7], m[8]}; }
};

// What the NCI file says the machine does, in the part's frame.
struct Want {
  enum Kind { kMove, kArc, kHole } kind;
  int code;     // NCI record
  Point p;      // tool tip; the arc's end; the hole's bottom
  Point axis;   // tool axis; the drilling axis
  Point other;  // the arc's centre; the hole's top (its second point)
};

// The records' positions, each carried by the tool plane of its time: a
// view (1014) takes effect with the next work system (1027), which is
// applied after it.
std::vector<Want> nciPositions(const std::string& text) {
  const Lines ls = lines(text);
  std::vector<Want> out;
  Plane view, comb;
  std::vector<double> P;
  for (auto it = ls.begin(); it != ls.end(); ++it) {
    if (it->rfind("$$", 0) == 0) continue;
    const int c = std::stoi(*it);
    ++it;
    std::istringstream words(*it);
    P.assign(1, 0.0);
    for (std::string w; words >> w;) P.push_back(std::atof(w.c_str()));
    auto pt = [&](std::size_t i) { return Point{P[i], P[i + 1], P[i + 2]}; };
    switch (c) {
      case 1014:
        for (int k = 0; k < 9; ++k) view.m[k] = P[static_cast<std::size_t>(k) + 1];
        break;
      case 1027: {
        Plane work;
        for (int k = 0; k < 12; ++k) work.m[k] = P[static_cast<std::size_t>(k) + 1];
        for (int col = 0; col < 3; ++col) {
          const Point v = work.turn({view.m[3 * col], view.m[3 * col + 1], view.m[3 * col + 2]});
          for (int r = 0; r < 3; ++r) comb.m[3 * col + r] = v[static_cast<std::size_t>(r)];
        }
        for (int r = 0; r < 3; ++r) comb.m[9 + r] = work.m[9 + r];
        break;
      }
      case 1001:
      case 1002:
        out.push_back({Want::kMove, c, comb.at(pt(11)), comb.axis(), {}});
        break;
      case 0:
      case 1:
        out.push_back({Want::kMove, c, comb.at(pt(2)), comb.axis(), {}});
        break;
      case 2:
      case 3:
        out.push_back({Want::kArc, c, comb.at({P[3], P[4], P[7]}), comb.axis(), comb.at({P[5], P[6], P[7]})});
        break;
      case 11:
        out.push_back({Want::kMove, c, comb.at(pt(1)), unit(sub(comb.at(pt(4)), comb.at(pt(1)))), {}});
        break;
      case 81:
      case 100: {
        const Point bottom = comb.at(pt(2)), top = comb.at(pt(c == 81 ? 15 : 9));
        out.push_back({Want::kHole, c, bottom, unit(sub(top, bottom)), top});
        break;
      }
      case 1003:
        out.push_back({Want::kMove, c, comb.at(pt(1)), comb.axis(), {}});
        break;
      default:
        break;
    }
  }
  return out;
}

// ---------------------------------------------------------------- the NC program

// One numbered block as the control reads it: the axes after it, and what
// it does with them.
struct Block {
  std::string line;
  int motion = -1;                 // modal G0, G1, G2, G3 or a canned cycle G81-G89; -1: none
  bool machineFrame = false;       // G53: X Y Z are machine positions
  bool axes = false;               // the block writes an axis
  std::map<char, double> at;       // X Y Z B C R after the block
  std::map<char, double> before;   // and before it
  std::map<char, double> words;    // the block's own words
};

std::vector<Block> ncBlocks(const Lines& nc) {
  std::vector<Block> out;
  std::map<char, double> at = {{'X', 0}, {'Y', 0}, {'Z', 0}, {'B', 0}, {'C', 0}, {'R', 0}};
  int motion = -1;
  const std::regex block("N[0-9]+ (.*)");
  for (const std::string& l : nc) {
    std::smatch m;
    if (!std::regex_match(l, m, block)) continue;
    Block b;
    b.line = l;
    b.before = at;
    std::istringstream words(m[1].str().substr(0, m[1].str().find('(')));
    for (std::string w; words >> w;) {
      const double v = std::atof(w.c_str() + 1);
      if (w[0] == 'G') {
        const int g = static_cast<int>(v);
        if (g <= 3 || (g >= 81 && g <= 89)) motion = g;
        if (g == 80) motion = -1;
        if (g == 53) b.machineFrame = true;
        continue;
      }
      b.words[w[0]] = v;
      if (at.count(w[0])) {
        at[w[0]] = v;
        b.axes = b.axes || w[0] != 'R';
      }
    }
    b.motion = motion;
    b.at = at;
    out.push_back(b);
  }
  return out;
}

// The tool tip of a machine position in the part's frame.
Point tip(const std::map<char, double>& a) { return tableToPart({a.at('X'), a.at('Y'), a.at('Z')}, a.at('B'), a.at('C')); }
Point axisOf(const std::map<char, double>& a) { return toolAxis(a.at('B'), a.at('C')); }

// The output's rounding: lengths to 0.001 (half a unit on each of three
// axes) and angles to 0.001 degree (half a unit on each table, turning a
// point at its distance from the tables' centre).
double tolerance(const Point& machine) { return 0.0009 + 1.8e-5 * norm(machine); }
constexpr double kAxisTol = 3.0e-5;

bool near(const Point& a, const Point& b, double tol) { return norm(sub(a, b)) <= tol; }

// Whether block b does what w wants; why not in `why`.
bool does(const Block& b, const Want& w, std::string& why) {
  if (!b.axes || b.machineFrame) return false;
  const std::map<char, double>& a = b.at;
  const Point m{a.at('X'), a.at('Y'), a.at('Z')};
  if (!near(axisOf(a), w.axis, kAxisTol)) return false;
  switch (w.kind) {
    case Want::kMove:
      return (b.motion == 0 || b.motion == 1) && near(tip(a), w.p, tolerance(m));
    case Want::kArc: {
      if (b.motion != 2 && b.motion != 3) return false;
      if (!near(tip(a), w.p, tolerance(m))) return false;
      // The centre as an ISO control reads it in G17: the start plus I, J.
      const Point s{b.before.at('X'), b.before.at('Y'), b.before.at('Z')};
      const Point c = add(s, {b.words.count('I') ? b.words.at('I') : 0.0, b.words.count('J') ? b.words.at('J') : 0.0, 0.0});
      const Point pc = tableToPart(c, a.at('B'), a.at('C'));
      if (!near(pc, w.other, tolerance(c))) {
        why = "centre off: " + b.line;
        return false;
      }
      // End on the circle; the turn the G code gives about the spindle's +Z
      // (the tool axis) is the record's: 2 clockwise, 3 counter-clockwise.
      if (std::fabs(norm(sub(m, c)) - norm(sub(s, c))) > tolerance(m)) why = "end off the circle: " + b.line;
      if (b.motion != w.code) why = "turns the other way: " + b.line;
      const double turn = cross(sub(s, c), sub(m, c))[2];
      if ((turn > 0) != (b.motion == 3)) why = "the long way round: " + b.line;
      return why.empty();
    }
    case Want::kHole: {
      if (b.motion < 81) return false;
      if (!near(tip(a), w.p, tolerance(m))) return false;
      // The R plane on the drilling axis, above the hole's top.
      const Point r = tableToPart({a.at('X'), a.at('Y'), a.at('R')}, a.at('B'), a.at('C'));
      const Point up = sub(r, w.other);
      if (dot(up, w.axis) <= 0 || norm(cross(up, w.axis)) > tolerance(m)) why = "R plane off its axis: " + b.line;
      return why.empty();
    }
  }
  return false;
}

TEST(PelvatoPost, ToolPlanesAndFiveAxisMovesReachTheNciPositions) {
  Install in;
  const std::string nci = readFile(kFixture);
  in.put("planes.nci", nci);
  const Result conv = in.post("Pelvato", {"planes.nci"});
  ASSERT_EQ(conv.exitCode, 0) << conv.console;
  const Result post = in.post("Halvetor", {"planes.apt"});
  ASSERT_EQ(post.exitCode, 0) << post.console << in.get("planes.apt");

  const Lines nc = lines(in.get("planes.VRX"));
  // Arcs are read in the XY plane: nothing selects another.
  for (const std::string& l : nc) EXPECT_TRUE(l.find("G18") == std::string::npos && l.find("G19") == std::string::npos) << l;
  const std::vector<Block> blocks = ncBlocks(nc);
  const std::vector<Want> want = nciPositions(nci);
  ASSERT_EQ(want.size(), 19u);
  // Each in order; a position may be the one the block before reached.
  std::size_t k = 0;
  for (const Want& w : want) {
    std::string why;
    bool found = false;
    for (std::size_t j = k; j < blocks.size() && !found && why.empty(); ++j) {
      if (does(blocks[j], w, why)) {
        found = true;
        k = j;
      }
    }
    EXPECT_TRUE(why.empty()) << "record " << w.code << ": " << why;
    ASSERT_TRUE(found) << "record " << w.code << " at (" << w.p[0] << ", " << w.p[1] << ", " << w.p[2]
                       << ") with the axis (" << w.axis[0] << ", " << w.axis[1] << ", " << w.axis[2]
                       << ") is not reached after block " << blocks[k].line << "\n"
                       << in.get("planes.VRX");
  }
}

// Further holes whose depth, clearance or retract differ from their cycle's
// first hole (records 100 after 81, tests/e2e/fixtures/pelvato/holes.nci:
// a drill cycle and a peck cycle) converted and posted through Halvetor,
// read back by rs274: every hole is drilled at its place down to its own
// bottom, the NCI hole point, and no deeper.
TEST(PelvatoPost, EveryFurtherHoleIsDrilledToItsOwnBottom) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  Install in;
  const std::string nci = readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/pelvato/holes.nci");
  in.put("holes.nci", nci);
  const Result conv = in.post("Pelvato", {"holes.nci"});
  ASSERT_EQ(conv.exitCode, 0) << conv.console;
  const Result post = in.post("Halvetor", {"holes.apt"});
  ASSERT_EQ(post.exitCode, 0) << post.console << in.get("holes.apt");
  const std::vector<PathMove> path = pathOf(runRs274(rs, in, "holes.VRX"));
  const std::string program = in.get("holes.apt") + in.get("holes.VRX");
  int holes = 0;
  for (const Want& w : nciPositions(nci)) {
    if (w.kind != Want::kHole) continue;
    ++holes;
    // The lowest the tool goes at the hole's place, and whether a feed
    // takes it there.
    double lowest = 1e9;
    bool fed = false;
    for (const PathMove& m : path) {
      if (std::fabs(m.to[0] - w.p[0]) > 1e-3 || std::fabs(m.to[1] - w.p[1]) > 1e-3) continue;
      if (m.to[2] < lowest - 1e-6) fed = m.call == "STRAIGHT_FEED";
      lowest = std::fmin(lowest, m.to[2]);
    }
    EXPECT_NEAR(lowest, w.p[2], 1e-3) << "the hole at X" << w.p[0] << " Y" << w.p[1] << "\n" << program;
    EXPECT_TRUE(fed) << "the hole at X" << w.p[0] << " Y" << w.p[1] << " is not drilled by a feed";
  }
  EXPECT_EQ(holes, 8);
}

}  // namespace
}  // namespace zem::test
