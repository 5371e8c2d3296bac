// The shipped Salquin example (examples/salquin/shaft.apt with the shipped
// Salqui.CFG), posted by the real program, and its geometry checked
// independently: the end point of every move in radius and Z and the centre
// and direction of every arc, computed here from the part program itself,
// against the NC program as a small interpreter of our own reads it
// (diameter X, G0/G1/G2/G3/G32, I as a radius, K); and the NC program read
// by LinuxCNC's rs274 in lathe diameter mode (G7, ZX plane) for every block
// it reads, its canonical moves against ours.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "tests/support/install.h"
#include "tests/support/lathe_nc.h"
#include "tests/support/posting.h"
#include "tests/support/rs274.h"

namespace zem::test {
namespace {

struct Example : PostedExample {
  Example() : PostedExample("Salquin", "salquin", "shaft") {}
};

constexpr double kTol = 0.00051;

// ---------------------------------------------------------------- the part program

// The words of an APT statement: the major word, then the words between
// "/", "," and the parentheses.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::string w;
  for (char c : line) {
    if (c == '/' || c == ',' || c == '(' || c == ')') {
      if (!w.empty()) out.push_back(w);
      w.clear();
    } else if (c != ' ') {
      w += c;
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

// The moves the part program asks for, with the tool nose where the turret
// statements put it (quadrant and the CUTTER's nose radius: offsets of the
// radius and of Z by quadrant, as the turning centre defines them).
std::vector<LatheMove> programMoves(const std::string& apt) {
  const std::map<int, std::pair<int, int>> noses = {{0, {0, 0}},  {1, {1, 1}},   {2, {1, -1}}, {3, {-1, -1}},
                                                   {4, {-1, 1}}, {5, {0, 1}},    {6, {1, 0}},  {7, {0, -1}},
                                                   {8, {-1, 0}}, {9, {0, 0}}};
  std::vector<LatheMove> out;
  double noseR = 0, quadrant = 0, dr = 0, dz = 0;
  double r = 0, z = 0;  // where the tool stands, part coordinates
  double dirR = 0, dirZ = 0;
  bool armed = false;  // a drilling cycle waits for its point
  double depth = 0;
  auto offsets = [&]() {
    auto it = noses.find(static_cast<int>(quadrant));
    if (it == noses.end()) return;
    dr = it->second.first * noseR;
    dz = it->second.second * noseR;
  };
  for (const std::string& line : lines(apt)) {
    if (line.rfind("$$", 0) == 0) continue;
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    auto num = [&](std::size_t k) { return std::stod(w[k]); };
    if (w[0] == "FROM") {
      r = num(1);
      z = num(3);
    } else if (w[0] == "CUTTER") {
      noseR = num(1) / 2;
      offsets();
    } else if (w[0] == "TURRET") {
      for (std::size_t k = 1; k + 1 < w.size(); k += 2)
        if (w[k] == "QUADRT") quadrant = num(k + 1);
      offsets();
    } else if (w[0] == "CYCLE") {
      armed = w[1] != "OFF";
      for (std::size_t k = 2; k + 1 < w.size(); ++k)
        if (w[k] == "DEPTH") depth = num(k + 1);
    } else if (w[0] == "INDIRV") {
      dirR = num(1);
      dirZ = num(3);
    } else if (w[0] == "GOTO") {
      const double nr = num(1), nz = num(3);
      if (armed) {
        // The hole: drilled at the point to the depth below it.
        armed = false;
        out.push_back({.r = nr + dr, .z = nz - depth + dz, .hole = true});
        continue;
      }
      if (nr == r && nz == z) continue;  // no move
      r = nr;
      z = nz;
      out.push_back({.r = r + dr, .z = z + dz});
    } else if (w[0] == "TLON") {
      // TLON,GOFWD/(CYLNDR/centre,axis,radius),TANTO,(PLANE/(POINT/end)...)
      const double cr = num(3), cz = num(5);
      const double er = num(13), ez = num(15);
      // The sense: the travel direction at the start against the radius
      // vector, in the plane of Z (first) and X (second).
      const double vz = z - cz, vr = r - cr;
      const double cross = vz * dirR - vr * dirZ;
      out.push_back(
          {.r = er + dr, .z = ez + dz, .arc = true, .cr = cr + dr, .cz = cz + dz, .sense = cross > 0 ? 1 : -1});
      r = er;
      z = ez;
    }
  }
  return out;
}

TEST(SalquinExample, PostsWithoutErrors) {
  Example ex;
  EXPECT_EQ(ex.res.exitCode, 0) << ex.res.console;
  EXPECT_NE(ex.res.console.find("SUCCESSFUL TERMINATION"), std::string::npos) << ex.res.console;
}

// Every move of the part program, in order, is a move of the NC program to
// the same radius and Z (the tool changes' retracts and returns to the home
// point, X10. Z5., lie between them); every arc turns about the same centre
// the same way.
TEST(SalquinExample, MovesAndArcsAsThePartProgramAsks) {
  Example ex;
  ASSERT_EQ(ex.res.exitCode, 0) << ex.res.console;
  const std::vector<LatheMove> want =
      programMoves(readFile(std::string(ZEM_SOURCE_DIR) + "/examples/salquin/shaft.apt"));
  std::vector<int> order;
  const std::map<int, LatheMove> have = latheMoves(ex.nc(), order);
  std::vector<LatheMove> got;
  for (int n : order) {
    const LatheMove& m = have.at(n);
    // The retracts to the home point (X10., then Z5.) of the tool changes.
    if (!m.arc && !m.hole && std::fabs(m.r - 5.0) < kTol) continue;
    got.push_back(m);
  }
  std::string seen;
  for (const LatheMove& m : got) seen += std::to_string(m.r) + "," + std::to_string(m.z) + " ";
  seen += "\n";
  for (const LatheMove& m : want) seen += std::to_string(m.r) + "," + std::to_string(m.z) + " ";
  ASSERT_EQ(got.size(), want.size()) << seen;
  int arcs = 0;
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got[k].r, want[k].r, kTol) << "move " << k;
    EXPECT_NEAR(got[k].z, want[k].z, kTol) << "move " << k;
    EXPECT_EQ(got[k].arc, want[k].arc) << "move " << k;
    EXPECT_EQ(got[k].hole, want[k].hole) << "move " << k;
    if (!want[k].arc) continue;
    ++arcs;
    EXPECT_NEAR(got[k].cr, want[k].cr, kTol) << "arc " << k;
    EXPECT_NEAR(got[k].cz, want[k].cz, kTol) << "arc " << k;
    EXPECT_EQ(got[k].sense, want[k].sense) << "arc " << k;
  }
  EXPECT_EQ(arcs, 1);
}

// ---------------------------------------------------------------- rs274

// The NC program as LinuxCNC reads a lathe program: diameter mode (G7) in
// the ZX plane; its threading move is G33 with the lead in K; the drilling
// cycle drills along Z in the XY plane; the words it has no meaning for
// (the tail stock's control variable and M codes, the speed clamp G92 S,
// the gear ranges M41 and M42) are left out.
std::string forRs274(const std::vector<std::string>& nc) {
  std::string out;
  for (std::string l : nc) {
    if (l.rfind("#56154", 0) == 0 || l.find(" M841") != std::string::npos ||
        l.find(" M741") != std::string::npos || l.find(" M32") != std::string::npos ||
        l.find(" G92 S") != std::string::npos || l.find(" M41 ") != std::string::npos ||
        l.find(" M42 ") != std::string::npos)
      continue;
    l = std::regex_replace(l, std::regex(" G18 "), " G18 G7 ");
    // The taper mark U0 moves nothing.
    l = std::regex_replace(l, std::regex(" U0\\. "), " ");
    if (l.find(" G32 ") != std::string::npos) {
      l = std::regex_replace(l, std::regex(" G32 "), " G33 ");
      l = std::regex_replace(l, std::regex(" F([0-9.]+)"), " K$1");
    }
    if (l.find(" G81 ") != std::string::npos) l = std::regex_replace(l, std::regex(" G81 "), " G17 G81 ");
    // The cancel block (G80 alone) brings the ZX plane back.
    if (std::regex_match(l, std::regex("N[0-9]+ G80 "))) l += "G18 ";
    out += l + "\n";
  }
  return out;
}

TEST(SalquinExample, Rs274ReadsTheNcProgramInDiameterMode) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());

  Example ex;
  ASSERT_EQ(ex.res.exitCode, 0) << ex.res.console;
  ex.in.put("shaft.ngc", forRs274(ex.nc()));
  const std::vector<Canon> canon = runRs274(rs, ex.in, "shaft.ngc");

  std::vector<int> order;
  const std::map<int, LatheMove> ours = latheMoves(ex.nc(), order);
  // Canonical moves in the XZ plane: X is a radius in diameter mode.
  int moves = 0, arcs = 0;
  std::set<int> reported;
  std::map<int, double> deepest;
  for (const Canon& c : canon) {
    const std::string l = "N" + std::to_string(c.n) + " " + c.call;
    if (c.call == "STRAIGHT_TRAVERSE" || c.call == "STRAIGHT_FEED") {
      auto it = ours.find(c.n);
      if (it == ours.end()) continue;
      reported.insert(c.n);
      ASSERT_GE(c.v.size(), 3u) << l;
      EXPECT_NEAR(c.v[0], it->second.r, kTol) << l;
      if (it->second.hole) {
        // The cycle's moves: on the hole's X, down to its bottom.
        deepest[c.n] = deepest.count(c.n) ? std::min(deepest[c.n], c.v[2]) : c.v[2];
        continue;
      }
      ++moves;
      EXPECT_NEAR(c.v[2], it->second.z, kTol) << l;
    } else if (c.call == "ARC_FEED") {
      // XZ plane: end Z, end X, centre Z, centre X, turn (1 counter-clockwise).
      auto it = ours.find(c.n);
      ASSERT_NE(it, ours.end()) << l;
      ASSERT_GE(c.v.size(), 5u) << l;
      reported.insert(c.n);
      ++arcs;
      EXPECT_NEAR(c.v[0], it->second.z, kTol) << l;
      EXPECT_NEAR(c.v[1], it->second.r, kTol) << l;
      EXPECT_NEAR(c.v[2], it->second.cz, kTol) << l;
      EXPECT_NEAR(c.v[3], it->second.cr, kTol) << l;
      EXPECT_EQ(static_cast<int>(c.v[4]) > 0 ? 1 : -1, it->second.sense) << l;
    }
  }
  EXPECT_EQ(arcs, 1);
  // Every move of ours is one of the interpreter's; the hole goes down to
  // the bottom our reading gives.
  int holes = 0;
  for (int n : order) {
    EXPECT_TRUE(reported.count(n)) << "N" << n << " moves no axis in rs274";
    if (!ours.at(n).hole) continue;
    ++holes;
    ASSERT_TRUE(deepest.count(n));
    EXPECT_NEAR(deepest[n], ours.at(n).z, kTol);
  }
  EXPECT_EQ(holes, 1);
  EXPECT_EQ(moves + arcs + holes, static_cast<int>(order.size()));
}

}  // namespace
}  // namespace zem::test
