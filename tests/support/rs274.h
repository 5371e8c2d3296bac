// LinuxCNC's rs274 interpreter reading an NC program the test posted: the
// interpreter prepared once per build (tools/rs274.sh), a tool table with
// every tool the program names at length 0 (so that its positions are the
// programmed ones), and the canonical calls it reports, taken apart.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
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

// The block number the interpreter shows ("....." for a block without one: 0).
inline int blockNumber(const std::string& n) { return n[0] == '.' ? 0 : std::stoi(n); }

// One canonical call of the interpreter: the block number it came from (0
// for a block without one), the call's name and its numbers.
struct Canon {
  int n = 0;
  std::string call;
  std::vector<double> v;
};

// What the interpreter's report is read for besides the motion calls
// (STRAIGHT_TRAVERSE, STRAIGHT_FEED, ARC_FEED) and the plane selections
// (SELECT_PLANE, with no numbers: its plane in `call` after a blank).
struct Rs274Reads {
  // The spindle's turning calls (START_SPINDLE_CLOCKWISE,
  // START_SPINDLE_COUNTERCLOCKWISE, STOP_SPINDLE_TURNING, with no numbers).
  bool spindle = false;
  bool feeds = false;   // the feed rate settings (SET_FEED_RATE with the rate)
  bool dwells = false;  // the dwells (DWELL with the seconds)
  // The spindle's calls and the coolant's (FLOOD_ON, FLOOD_OFF, MIST_ON,
  // MIST_OFF, with no numbers) and the tool length offset taken up
  // (USE_TOOL_LENGTH_OFFSET with its Z).
  bool state = false;
  // The length every tool measures: the positions of the calls stay the
  // programmed ones, and a length offset in force shows when it is not 0.
  double toolLength = 0;
  // The diameter every tool measures: cutter radius compensation offsets
  // the path by half of it (0: the path is the programmed one).
  double toolDiameter = 0;
  // Every length and feed in inches, whatever G20 or G21 the program reads
  // them in (the interpreter reports them in the units in force: a program
  // that changes its units is read back in one). Where the tool stands
  // before a block that names the units is asked of the interpreter to six
  // decimals (POSITION, its X, Y and Z): the path takes the place into the
  // new units from there, not from the four decimals of the last move.
  bool inches = false;
};

// Runs the interpreter on `nc` in the install's work folder. Expects it to
// end well and to say nothing but its progress word; returns the calls
// `reads` asks for.
inline std::vector<Canon> runRs274(const Rs274& rs, const Install& in, const std::string& nc,
                                   const Rs274Reads& reads = {}) {
  const bool spindle = reads.spindle || reads.state, feeds = reads.feeds, dwells = reads.dwells, state = reads.state;
  const double toolLength = reads.toolLength;
  std::set<int> tools;
  const std::regex tword(" T([0-9]+)");
  const std::string text = in.get(nc);
  for (std::sregex_iterator i(text.begin(), text.end(), tword), e; i != e; ++i) tools.insert(std::stoi((*i)[1]));
  // (A comment the interpreter answers with a message: it changes nothing
  // the control holds.)
  std::string read = nc;
  if (reads.inches) {
    const std::regex unitsWord("(^|[^A-Z0-9.])G2[01]([^0-9.]|$)");
    std::string asked;
    for (const std::string& l : lines(text))
      asked += (std::regex_search(l, unitsWord) ? "(DEBUG,#5420 #5421 #5422)\n" : "") + l + "\n";
    read = nc + ".asked";
    in.put(read, asked);
  }
  std::string table;
  for (int t : tools)
    table += "T" + std::to_string(t) + " P" + std::to_string(t) + " Z" + std::to_string(toolLength) + " D" +
             std::to_string(reads.toolDiameter) + " ;\n";
  in.put("tools.tbl", table);

  // The interpreter keeps its tool table in a file in its home folder: each
  // run gets its own, so that interpreters of other builds on the machine
  // cannot change it under this one.
  const std::string run = "cd '" + in.work() + "' && HOME='" + in.work() + "' flock '" + rs.dir + ".lock' '" +
                          rs.dir + "/rs274' -g -t tools.tbl '" + read + "' canon.txt </dev/null >rs274.out 2>&1";
  const int st = std::system(run.c_str());
  const std::string said = in.get("rs274.out");
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << said;
  for (const std::string& l : lines(said)) EXPECT_TRUE(l.empty() || l == "executing") << l;

  std::vector<Canon> out;
  const std::regex motion("N([0-9]+|[.]+) +(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)");
  const std::regex plane("N([0-9]+|[.]+) +SELECT_PLANE\\(CANON_PLANE_([A-Z]+)\\)");
  const std::regex turning("N([0-9]+|[.]+) +(START_SPINDLE_CLOCKWISE|START_SPINDLE_COUNTERCLOCKWISE|STOP_SPINDLE_TURNING)");
  const std::regex feed("N([0-9]+|[.]+) +SET_FEED_RATE\\(([^)]*)\\)");
  const std::regex coolant("N([0-9]+|[.]+) +(FLOOD_ON|FLOOD_OFF|MIST_ON|MIST_OFF)");
  const std::regex dwell("N([0-9]+|[.]+) +DWELL\\(([^)]*)\\)");
  const std::regex offset("N([0-9]+|[.]+) +USE_TOOL_LENGTH_OFFSET\\([-0-9.]+ [-0-9.]+ ([-0-9.]+),");
  const std::regex units("USE_LENGTH_UNITS\\(CANON_UNITS_([A-Z]+)\\)");
  const std::regex position("MESSAGE\\(\"([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\"\\)");
  // Inches to a unit the interpreter reports in (with `reads.inches`).
  double perInch = 1;
  const auto length = [&](double v) { return reads.inches ? v / perInch : v; };
  // A feed rate is a number of the units in force where the tool moves at
  // it (a block with F and G21 sets the rate first): in inches it is taken
  // at each move.
  double rate = -1;
  for (const std::string& l : lines(in.get("canon.txt"))) {
    std::smatch m;
    Canon c;
    if (std::regex_search(l, m, units)) {
      perInch = m[1] == "MM" ? 25.4 : 1.0;
      // (The path needs it: the interpreter reports the place it stands at
      // to its four decimals of the new units.)
      if (reads.inches) out.push_back({0, "USE_LENGTH_UNITS", {perInch}});
      continue;
    }
    if (reads.inches && std::regex_search(l, m, position)) {
      out.push_back({0, "POSITION", {length(std::stod(m[1])), length(std::stod(m[2])), length(std::stod(m[3]))}});
      continue;
    }
    if (std::regex_search(l, m, motion)) {
      if (reads.inches && feeds && rate >= 0) out.push_back({blockNumber(m[1]), "SET_FEED_RATE", {length(rate)}});
      c.n = blockNumber(m[1]);
      c.call = m[2];
      std::istringstream list(m[3].str());
      std::string f;
      while (std::getline(list, f, ',')) c.v.push_back(std::stod(f));
      // The lengths: X, Y, Z of a straight move; an arc's ends, centre and
      // end along its axis (its fifth number is its turn count).
      const bool arc = c.call == "ARC_FEED";
      for (std::size_t k = 0; k < c.v.size() && k < (arc ? 6u : 3u); ++k)
        if (!arc || k != 4) c.v[k] = length(c.v[k]);
    } else if (std::regex_search(l, m, plane)) {
      c.n = blockNumber(m[1]);
      c.call = "SELECT_PLANE " + m[2].str();
    } else if (spindle && std::regex_search(l, m, turning)) {
      c.n = blockNumber(m[1]);
      c.call = m[2];
    } else if (feeds && std::regex_search(l, m, feed)) {
      c.n = blockNumber(m[1]);
      if (reads.inches) {
        rate = std::stod(m[2]);
        continue;
      }
      c.call = "SET_FEED_RATE";
      c.v.push_back(std::stod(m[2]));
    } else if (dwells && std::regex_search(l, m, dwell)) {
      c.n = blockNumber(m[1]);
      c.call = "DWELL";
      c.v.push_back(std::stod(m[2]));
    } else if (state && std::regex_search(l, m, coolant)) {
      c.n = blockNumber(m[1]);
      c.call = m[2];
    } else if (state && std::regex_search(l, m, offset)) {
      c.n = blockNumber(m[1]);
      c.call = "USE_TOOL_LENGTH_OFFSET";
      c.v.push_back(length(std::stod(m[2])));
    } else {
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// The NC program `nc` without the words of `letter` (an axis the standalone
// interpreter lacks, the head-head machine's W), as a file beside it whose
// name is returned.
inline std::string withoutWords(const Install& in, const std::string& nc, char letter) {
  const std::regex word(std::string(" ") + letter + "-?[0-9.]+");
  std::string text;
  for (const std::string& l : lines(in.get(nc))) text += std::regex_replace(l, word, "") + "\n";
  const std::string out = nc + ".ngc";
  in.put(out, text);
  return out;
}

// The interpreter's moves as a path: where each move starts and ends, and
// for an arc its centre (the normal coordinate that of its start), the
// axis normal to its plane and the degrees it turns about it (positive
// counter-clockwise as the plane's G17/G18/G19 reads it: XY from X to Y,
// ZX from Z to X, YZ from Y to Z), and the machine's state during the move
// as far as the calls read show it. The interpreter starts at 0, 0, 0.
struct PathMove {
  int n = 0;
  std::string call;  // STRAIGHT_TRAVERSE, STRAIGHT_FEED or ARC_FEED
  std::array<double, 3> from{}, to{}, centre{};
  int normal = 2;      // 0 X (YZ plane), 1 Y (ZX), 2 Z (XY)
  double turned = 0;   // arcs: signed degrees about the centre
  double feed = 0;     // the feed rate in force (read with `feeds`)
  double dwell = 0;    // seconds the tool dwells at its end (read with `dwells`)
  bool turning = false;       // the spindle turns (read with `spindle` or `state`)
  bool coolant = false;       // flood or mist is on (read with `state`)
  double lengthOffset = 0;    // the tool length offset in force (read with `state`)

  bool arc() const { return call == "ARC_FEED"; }
  // In-plane distance of p from the centre.
  double radiusAt(const std::array<double, 3>& p) const {
    double d = 0;
    for (int k = 0; k < 3; ++k)
      if (k != normal) d += (p[k] - centre[k]) * (p[k] - centre[k]);
    return std::sqrt(d);
  }
};

inline std::vector<PathMove> pathOf(const std::vector<Canon>& canon) {
  // The plane's two axes in the interpreter's order (first, second) by
  // normal axis.
  constexpr int kFirst[3] = {1, 2, 0}, kSecond[3] = {2, 0, 1};
  std::vector<PathMove> out;
  std::array<double, 3> at{};
  int normal = 2;
  double feed = 0;
  bool turning = false, flood = false, mist = false;
  double offset = 0;
  for (const Canon& c : canon) {
    if (c.call == "SET_FEED_RATE") {
      feed = c.v.at(0);
      continue;
    }
    if (c.call == "DWELL") {
      if (!out.empty()) out.back().dwell += c.v.at(0);
      continue;
    }
    if (c.call == "POSITION") {
      // Where the last move ended, to more decimals than it was reported
      // with (a frame of the interpreter's own, one that does not agree
      // with the moves' to their last decimal, is not taken).
      bool same = true;
      for (std::size_t k = 0; k < 3; ++k) same = same && std::fabs(c.v.at(k) - at[k]) <= 1e-4;
      if (same)
        for (std::size_t k = 0; k < 3; ++k) at[k] = c.v[k];
      continue;
    }
    if (c.call == "USE_LENGTH_UNITS") {
      // The next move starts where the interpreter reports the tool in the
      // new units (read in inches, `perInch` of them to an inch).
      const double perInch = c.v.at(0);
      for (double& v : at) v = std::round(v * perInch * 1e4) / 1e4 / perInch;
      continue;
    }
    if (c.call.rfind("SELECT_PLANE", 0) == 0) {
      normal = c.call == "SELECT_PLANE XY" ? 2 : c.call == "SELECT_PLANE XZ" ? 1 : 0;
      continue;
    }
    if (c.call.rfind("START_SPINDLE", 0) == 0) turning = true;
    if (c.call == "STOP_SPINDLE_TURNING") turning = false;
    if (c.call.rfind("FLOOD", 0) == 0) flood = c.call == "FLOOD_ON";
    if (c.call.rfind("MIST", 0) == 0) mist = c.call == "MIST_ON";
    if (c.call == "USE_TOOL_LENGTH_OFFSET") offset = c.v.at(0);
    if (c.call != "STRAIGHT_TRAVERSE" && c.call != "STRAIGHT_FEED" && c.call != "ARC_FEED") continue;
    PathMove m;
    m.n = c.n;
    m.call = c.call;
    m.from = at;
    m.normal = normal;
    m.feed = feed;
    m.turning = turning;
    m.coolant = flood || mist;
    m.lengthOffset = offset;
    if (!m.arc()) {
      m.to = {c.v.at(0), c.v.at(1), c.v.at(2)};
    } else {
      const int a = kFirst[normal], b = kSecond[normal];
      m.to[a] = c.v.at(0);
      m.to[b] = c.v.at(1);
      m.to[normal] = c.v.at(5);
      m.centre[a] = c.v.at(2);
      m.centre[b] = c.v.at(3);
      m.centre[normal] = at[normal];
      const int rotation = static_cast<int>(c.v.at(4));
      const double deg = 180.0 / 3.14159265358979323846;
      const double a0 = std::atan2(at[b] - m.centre[b], at[a] - m.centre[a]) * deg;
      const double a1 = std::atan2(m.to[b] - m.centre[b], m.to[a] - m.centre[a]) * deg;
      double ccw = std::fmod(a1 - a0 + 720.0, 360.0);  // counter-clockwise from start to end
      double cw = std::fmod(a0 - a1 + 720.0, 360.0);
      // Start and end at one angle: a whole turn. (So is an end within the
      // report's last decimal of the start: after a change of units the
      // start is the interpreter's place taken into the new units, which
      // may round to the next unit of the last decimal.)
      const bool over = std::hypot(m.to[a] - at[a], m.to[b] - at[b]) < 1e-5;
      if (ccw < 1e-6 || ccw > 360.0 - 1e-6 || over) ccw = cw = 360.0;
      const int extra = std::abs(rotation) - 1;
      m.turned = rotation > 0 ? ccw + 360.0 * extra : -(cw + 360.0 * extra);
    }
    at = m.to;
    out.push_back(m);
  }
  return out;
}

}  // namespace zem::test
