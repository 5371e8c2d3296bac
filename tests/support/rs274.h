// LinuxCNC's rs274 interpreter reading an NC program the test posted: the
// interpreter prepared once per build (tools/rs274.sh), a tool table with
// every tool the program names at length 0 (so that its positions are the
// programmed ones), and the canonical calls it reports, taken apart.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/install.h"

namespace zem::test {

// The folder of the prepared interpreter; empty with `skip` set when the
// packages cannot be downloaded here, and a failure when it cannot be
// prepared otherwise.
struct Rs274 {
  std::string dir;
  std::string skip;
};

inline Rs274 prepareRs274() {
  Rs274 r;
  r.dir = std::string(ZEM_BUILD_ROOT) + "/../rs274";
  // Tests that run at once take turns: one prepares the folder while the
  // others wait, and the interpreter runs one at a time.
  const std::string prep = "flock '" + r.dir + ".lock' bash '" + std::string(ZEM_SOURCE_DIR) + "/tools/rs274.sh' '" +
                           r.dir + "' >'" + r.dir + ".log' 2>&1";
  std::filesystem::create_directories(r.dir);
  const int st = std::system(prep.c_str());
  EXPECT_TRUE(WIFEXITED(st));
  if (WIFEXITED(st) && WEXITSTATUS(st) == 77) {
    r.skip = "rs274 (Debian package linuxcnc-uspace) cannot be downloaded here: " + readFile(r.dir + ".log");
  } else if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    ADD_FAILURE() << readFile(r.dir + ".log");
    r.dir.clear();
  }
  return r;
}

// One canonical call of the interpreter: the block number it came from, the
// call's name and its numbers.
struct Canon {
  int n = 0;
  std::string call;
  std::vector<double> v;
};

// Runs the interpreter on `nc` in the install's work folder. Expects it to
// end well and to say nothing but its progress word; returns the motion
// calls (STRAIGHT_TRAVERSE, STRAIGHT_FEED, ARC_FEED) and the plane
// selections (SELECT_PLANE, with no numbers: its plane in `call` after a
// blank).
inline std::vector<Canon> runRs274(const Rs274& rs, const Install& in, const std::string& nc) {
  std::set<int> tools;
  const std::regex tword(" T([0-9]+)");
  const std::string text = in.get(nc);
  for (std::sregex_iterator i(text.begin(), text.end(), tword), e; i != e; ++i) tools.insert(std::stoi((*i)[1]));
  std::string table;
  for (int t : tools) table += "T" + std::to_string(t) + " P" + std::to_string(t) + " Z0 D0 ;\n";
  in.put("tools.tbl", table);

  const std::string run = "cd '" + in.work() + "' && flock '" + rs.dir + ".lock' '" + rs.dir +
                          "/rs274' -g -t tools.tbl '" + nc + "' canon.txt </dev/null >rs274.out 2>&1";
  const int st = std::system(run.c_str());
  const std::string said = in.get("rs274.out");
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << said;
  for (const std::string& l : lines(said)) EXPECT_TRUE(l.empty() || l == "executing") << l;

  std::vector<Canon> out;
  const std::regex motion("N([0-9]+) +(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)");
  const std::regex plane("N([0-9]+) +SELECT_PLANE\\(CANON_PLANE_([A-Z]+)\\)");
  for (const std::string& l : lines(in.get("canon.txt"))) {
    std::smatch m;
    Canon c;
    if (std::regex_search(l, m, motion)) {
      c.n = std::stoi(m[1]);
      c.call = m[2];
      std::istringstream list(m[3].str());
      std::string f;
      while (std::getline(list, f, ',')) c.v.push_back(std::stod(f));
    } else if (std::regex_search(l, m, plane)) {
      c.n = std::stoi(m[1]);
      c.call = "SELECT_PLANE " + m[2].str();
    } else {
      continue;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace zem::test
