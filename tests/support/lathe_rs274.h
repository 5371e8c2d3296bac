// A turning centre's NC program read by LinuxCNC's rs274 as it reads a lathe
// program: diameter mode (G7) in the ZX plane, every block it reads, its
// canonical moves against our own reading of the same program
// (tests/support/lathe_nc.h). For the lathe tests' check that the motion
// our reading finds is the motion an interpreter of another make finds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/lathe_nc.h"
#include "tests/support/rs274.h"

namespace zem::test {

// The NC program as LinuxCNC reads a lathe program: diameter mode (G7) in
// the ZX plane; its threading move is G33 with the lead in K, and the lead
// the feed in force after it (the control keeps the threading block's F
// word, a block of its own here, as rs274 takes no F with G33); the drilling
// cycle drills along Z in the XY plane, and the block that ends it (the
// cancel G80 alone, or the next move's motion code) brings the ZX plane
// back; the words it has no meaning for (the tail stock's control variable
// and M codes, the speed clamp G92 S, the gear ranges M41 and M42) are left
// out.
inline std::string forRs274(const std::vector<std::string>& nc) {
  std::string out;
  const std::regex motion(" G0?[0-3] | G3[23] ");
  bool drilling = false;  // a drilling cycle block went out, no block has ended it yet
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
      std::smatch lead;
      if (std::regex_search(l, lead, std::regex(" F([0-9.]+)"))) out += "F" + lead[1].str() + "\n";
      l = std::regex_replace(l, std::regex(" G32 "), " G33 ");
      l = std::regex_replace(l, std::regex(" F([0-9.]+)"), " K$1");
    }
    const bool cycle = std::regex_search(l, std::regex(" G(7[346]|8[1-9]) "));
    if (cycle) {
      l = std::regex_replace(l, std::regex(" G(7[346]|8[1-9]) "), " G17 G$1 ");
      drilling = true;
    } else if (drilling && (std::regex_match(l, std::regex("N[0-9]+ G80 ")) || std::regex_search(l, motion))) {
      l += "G18 ";
      drilling = false;
    }
    out += l + "\n";
  }
  return out;
}

// What the interpreter read of a lathe program.
struct LatheRead {
  int moves = 0, arcs = 0, holes = 0;
};

// Runs rs274 on the NC program `nc` (put in the install as `name`) and
// expects each of its canonical moves in the ZX plane (X a radius in
// diameter mode) to end where our reading of the block ends it, arcs about
// the same centre the same way, each hole on its X down to the bottom our
// reading gives, and every move of ours to be one of the interpreter's.
inline LatheRead expectRs274Reads(const Rs274& rs, const Install& in, const std::vector<std::string>& nc,
                                  const std::string& name, double tol) {
  in.put(name, forRs274(nc));
  const std::vector<Canon> canon = runRs274(rs, in, name);
  std::vector<int> order;
  const std::map<int, LatheMove> ours = latheMoves(nc, order);
  LatheRead read;
  std::set<int> reported;
  std::map<int, double> deepest;
  for (const Canon& c : canon) {
    const std::string l = "N" + std::to_string(c.n) + " " + c.call;
    if (c.call == "STRAIGHT_TRAVERSE" || c.call == "STRAIGHT_FEED") {
      auto it = ours.find(c.n);
      if (it == ours.end()) continue;
      reported.insert(c.n);
      EXPECT_GE(c.v.size(), 3u) << l;
      if (c.v.size() < 3) continue;
      EXPECT_NEAR(c.v[0], it->second.r, tol) << l;
      if (it->second.hole) {
        // The cycle's moves: on the hole's X, down to its bottom.
        deepest[c.n] = deepest.count(c.n) ? std::min(deepest[c.n], c.v[2]) : c.v[2];
        continue;
      }
      ++read.moves;
      EXPECT_NEAR(c.v[2], it->second.z, tol) << l;
    } else if (c.call == "ARC_FEED") {
      // XZ plane: end Z, end X, centre Z, centre X, turn (1 counter-clockwise).
      auto it = ours.find(c.n);
      EXPECT_NE(it, ours.end()) << l;
      EXPECT_GE(c.v.size(), 5u) << l;
      if (it == ours.end() || c.v.size() < 5) continue;
      reported.insert(c.n);
      ++read.arcs;
      EXPECT_NEAR(c.v[0], it->second.z, tol) << l;
      EXPECT_NEAR(c.v[1], it->second.r, tol) << l;
      EXPECT_NEAR(c.v[2], it->second.cz, tol) << l;
      EXPECT_NEAR(c.v[3], it->second.cr, tol) << l;
      EXPECT_EQ(static_cast<int>(c.v[4]) > 0 ? 1 : -1, it->second.sense) << l;
    }
  }
  for (int n : order) {
    EXPECT_TRUE(reported.count(n)) << "N" << n << " moves no axis in rs274";
    if (!ours.at(n).hole) continue;
    ++read.holes;
    EXPECT_TRUE(deepest.count(n)) << "N" << n;
    if (deepest.count(n)) {
      EXPECT_NEAR(deepest[n], ours.at(n).z, tol) << "N" << n;
    }
  }
  return read;
}

}  // namespace zem::test
