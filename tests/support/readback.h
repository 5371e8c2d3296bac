// A small part program posted on one of the mills and read back by LinuxCNC's
// rs274 as a control reads it: the interpreter's path (tests/support/rs274.h)
// for checks of what the machine cuts, against the part program itself.
// The test machines: Halvetor with tests/e2e/fixtures/CYC1.CFG, Drunmere
// with fixtures/head/HH5.CFG (its W words left out: the interpreter has no
// such axis), Tovrick with fixtures/tovrick/T3M.CFG.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/rs274.h"

namespace zem::test {

using P3 = std::array<double, 3>;

struct Mill {
  const char* program;
  const char* cfg;       // below tests/e2e/fixtures
  const char* preamble;  // machine, tool, spindle, feed
};
inline const Mill kHalvetorMill = {"Halvetor", "CYC1.CFG", "MACHIN/CYC1\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n"};
// The same machine writing G90 and G91 (MODE/INCR can be read back).
inline const Mill kHalvetorG91Mill = {"Halvetor", "CYC2.CFG", "MACHIN/CYC2\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n"};
inline const Mill kDrunmereMill = {"Drunmere", "head/HH5.CFG",
                                   "MACHIN/HH5\nLOADTL/1\nSPINDL/RPM,1000\nFEDRAT/20\n"};
inline const Mill kTovrickMill = {"Tovrick", "tovrick/T3M.CFG",
                                  "MACHIN/T3M\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n"};

// The feed the mill's preamble programs.
inline double preambleFeed(const Mill& m) {
  const std::string pre = m.preamble;
  return std::stod(pre.substr(pre.find("FEDRAT/") + 7));
}

// The spindle statement of the mill's preamble, with its line end.
inline std::string preambleSpindle(const Mill& m) {
  const std::string pre = m.preamble;
  const std::size_t at = pre.find("SPINDL/");
  return pre.substr(at, pre.find('\n', at) + 1 - at);
}

// A run and what the interpreter made of its NC program.
struct Readback {
  Install in;
  Result res;
  std::vector<Canon> canon;
  std::vector<PathMove> path;
};

// Puts the test machine `cfg` (a path below tests/e2e/fixtures) in the
// install's configuration folder, unless the test has put a version of its
// own there.
inline void installCfg(const Install& in, const std::string& cfg) {
  const std::string name = std::filesystem::path(cfg).filename().string();
  if (std::filesystem::exists(in.cfg(name))) return;
  std::filesystem::copy_file(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + cfg, in.cfg(name));
}

// `body` posted after the mill's preamble (and FINI after it) as part.apt
// (a mill without a test configuration of its own runs its shipped one).
inline void postOn(const Mill& m, const std::string& body, Readback& out) {
  if (m.cfg) installCfg(out.in, m.cfg);
  out.in.put("part.apt", std::string(m.preamble) + body + "FINI\n");
  out.res = out.in.post(m.program, {"part.apt"});
}

// The same, read back; `spindle`: the spindle calls stay among the
// canonical calls; `setup`: blocks that set the interpreter up as the
// control is set up before the program runs (G90.1 for absolute arc
// centres); `feeds`: the feed rate in force is read with each move;
// `dwells`: the dwells, with the move they follow.
inline void readBack(const Rs274& rs, const Mill& m, const std::string& body, Readback& out,
                     bool spindle = false, const std::string& setup = "", bool feeds = false,
                     bool dwells = false) {
  postOn(m, body, out);
  // The small test machines write no program end: the interpreter wants one.
  const std::string ngc = withoutWords(out.in, "part.VRX", 'W');
  out.in.put(ngc, setup + out.in.get(ngc) + "M2\n");
  out.canon = runRs274(rs, out.in, ngc, {.spindle = spindle, .feeds = feeds, .dwells = dwells});
  out.path = pathOf(out.canon);
}

inline P3 plus(const P3& a, const P3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// A test mill with another start: MACHIN/<its configuration> followed by
// `units` (",UNITS,MM,OUT,INCHES", or empty for the configuration's), then
// `start` (tool, spindle, feed) in place of its preamble's.
struct MillVariant {
  std::string preamble;
  Mill mill;
  MillVariant(const Mill& m, const std::string& units, const std::string& start) : mill(m) {
    const std::string pre = m.preamble;
    preamble = pre.substr(0, pre.find('\n')) + units + "\n" + start;
    mill.preamble = preamble.c_str();
  }
  MillVariant(const MillVariant&) = delete;
  MillVariant& operator=(const MillVariant&) = delete;
};

// The mill's own tool load and spindle, at `rpm`: its preamble without the
// machine line and the feed.
inline std::string toolAndSpindle(const Mill& m, int rpm = 1000) {
  const std::string pre = m.preamble;
  const std::size_t first = pre.find('\n') + 1;
  std::string start = pre.substr(first, pre.find("FEDRAT/") - first);
  const std::size_t at = start.find("RPM,1000");
  return start.replace(at + 4, 4, std::to_string(rpm));
}

// Output units to an input unit of MACHIN/...`units` (",UNITS,<in>,OUT,<out>").
inline double unitFactor(const std::string& units) {
  if (units.find("MM,OUT,INCHES") != std::string::npos) return 1 / 25.4;
  if (units.find("INCHES,OUT,MM") != std::string::npos) return 25.4;
  return 1.0;
}

// Where the interpreter has the tool while the part program stands at the
// part point `at` (the end of the last move before the first one that
// `leaves` it), less `at`: how far the machine writes a point of the part
// from where the part program has it (the head-head machine's pivot).
template <class Leaves>
P3 shiftBefore(const std::vector<PathMove>& path, const P3& at, Leaves leaves) {
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    if (leaves(path[i + 1])) return {path[i].to[0] - at[0], path[i].to[1] - at[1], path[i].to[2] - at[2]};
  ADD_FAILURE() << "the path never leaves the point";
  return {};
}

// Where the mill writes a point of the part, less the point (the head's
// pivot on Drunmere), in the units it writes, `factor` of them to an input
// unit: a GOTO to (1, 2, -1) read back.
inline P3 shiftOf(const Rs274& rs, const Mill& m, double factor = 1.0) {
  Readback rb;
  readBack(rs, m, "GOTO/0,0,0,0,0,1\nGOTO/1,2,-1\n", rb);
  EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
  if (rb.path.empty()) return {};
  const P3& to = rb.path.back().to;
  return {to[0] - factor, to[1] - 2 * factor, to[2] + factor};
}

// The arcs of a path.
inline std::vector<PathMove> arcsOf(const std::vector<PathMove>& path) {
  std::vector<PathMove> arcs;
  for (const PathMove& m : path)
    if (m.arc()) arcs.push_back(m);
  return arcs;
}

inline void expectNear(const P3& have, const P3& want, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(have[k], want[k], 0.0011) << what << " axis " << k;
}

}  // namespace zem::test
