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

#include "tests/support/install.h"
#include "tests/support/lathe_nc.h"
#include "tests/support/lathe_rs274.h"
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

TEST(SalquinExample, Rs274ReadsTheNcProgramInDiameterMode) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());

  Example ex;
  ASSERT_EQ(ex.res.exitCode, 0) << ex.res.console;
  const LatheRead read = expectRs274Reads(rs, ex.in, ex.nc(), "shaft.ngc", kTol);
  std::vector<int> order;
  latheMoves(ex.nc(), order);
  EXPECT_EQ(read.arcs, 1);
  EXPECT_EQ(read.holes, 1);
  EXPECT_EQ(read.moves + read.arcs + read.holes, static_cast<int>(order.size()));
}

}  // namespace
}  // namespace zem::test
