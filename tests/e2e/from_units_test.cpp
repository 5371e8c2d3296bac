// The start position of FROM stands in the units in force where the FROM
// stands: a SET/UNITS or MODE/INCHES|MM ahead of it sets the unit code of
// the FROM sequence and the scale of its point, on every program, though
// the start position is taken in a pass ahead of the main pass. Each
// program's shipped configuration with a FROM macro that also moves to the
// point; LinuxCNC's rs274 reads the NC program as a control does, with the
// units of its G20 or G21, and the first move it makes is the FROM point.
#include <array>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/install.h"
#include "tests/support/lathe_rs274.h"
#include "tests/support/rs274.h"

namespace zem::test {
namespace {

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

struct Machine {
  const char* name;
  const char* cfg;
  const char* from;      // the shipped FROM macro
  const char* fromMove;  // the same with a move to the point
  const char* partno;
  const char* after;     // from the first tool on
  bool lathe;
};
const Machine kMachines[] = {
    {"Halvetor", "Halvetor.CFG", "MACRO/FROM\nG6() G3()\nEND", "MACRO/FROM\nG6() G3()\nG1(0) X1() Y1() Z1()\nEND",
     "PARTNO T\n", "LOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\nFEDRAT/10,IPM\nGOTO/1,1,1\n", false},
    {"Drunmere", "Drunmere.CFG", "MACRO/FROM\nG6() G3()\nEND", "MACRO/FROM\nG6() G3()\nG1(0) X1() Y1() Z1()\nEND",
     "PARTNO T\n", "LOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\nFEDRAT/10,IPM\nGOTO/1,1,1\n", false},
    {"Tovrick", "Tovrick.CFG", "MACRO/FROM\nG3() G6()\nEND", "MACRO/FROM\nG3() G6()\nG1(0) X1() Y1() Z1()\nEND",
     "PARTNO 2001 T\n", "LOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\nFEDRAT/10,IPM\nGOTO/1,1,1\n", false},
    {"Salquin", "Salqui.CFG", "MACRO/FROM\nG6()\nEND", "MACRO/FROM\nG6()\nG1(0) X1() Z1()\nEND", "PARTNO 1001 T\n",
     "TURRET/FACE,1,ADJUST,1,QUADRT,3\nSPINDL/RPM,1000,CLW\nFEDRAT/10,IPM\nGOTO/1,0,1\n", true},
};

// The first move the interpreter makes: where it ends (for the lathe X a
// radius, as in diameter mode), and the units it reads the block in.
struct FirstMove {
  bool found = false;
  bool metric = false;
  std::array<double, 3> at{};
};

FirstMove firstMove(const Rs274& rs, const Install& in, const std::string& ngc) {
  runRs274(rs, in, ngc);
  FirstMove m;
  bool metric = false;
  const std::regex move("(STRAIGHT_TRAVERSE|STRAIGHT_FEED)\\(([^)]*)\\)");
  for (const std::string& l : lines(in.get("canon.txt"))) {
    if (has(l, "USE_LENGTH_UNITS(CANON_UNITS_MM)")) metric = true;
    if (has(l, "USE_LENGTH_UNITS(CANON_UNITS_INCHES)")) metric = false;
    std::smatch s;
    if (!std::regex_search(l, s, move)) continue;
    std::istringstream list(s[2].str());
    std::string f;
    for (double& v : m.at) {
      std::getline(list, f, ',');
      v = std::stod(f);
    }
    m.found = true;
    m.metric = metric;
    return m;
  }
  return m;
}

// FROM/1,2,3 (the lathe: radius 3, Z 1) with the units set ahead of it in
// each way the part program can, and without: the FROM block is read in the
// output units with the point in them.
TEST(FromUnits, TheStartPositionIsReadInTheUnitsWhereTheFromStands) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* what;
    const char* machin;  // after MACHIN/name
    const char* ahead;   // between MACHIN and FROM
    const char* from;    // the mills' FROM; the lathe's has its x and z
    const char* fromLathe;
    bool metric;
    std::array<double, 3> mill;   // X, Y, Z the control reaches
    std::array<double, 2> lathe;  // radius, Z
  };
  const Case cases[] = {
      {"no units statement", "", "", "FROM/1,2,3", "FROM/3,0,1", false, {1, 2, 3}, {3, 1}},
      {"SET/UNITS,INCHES,OUT,MM ahead", "", "SET/UNITS,INCHES,OUT,MM\n", "FROM/1,2,3", "FROM/3,0,1", true,
       {25.4, 50.8, 76.2}, {76.2, 25.4}},
      {"SET/UNITS,MM,OUT,INCHES ahead", "", "SET/UNITS,MM,OUT,INCHES\n", "FROM/25.4,50.8,76.2",
       "FROM/76.2,0,25.4", false, {1, 2, 3}, {3, 1}},
      {"the units of MACHIN", ",UNITS,INCHES,OUT,MM", "", "FROM/1,2,3", "FROM/3,0,1", true, {25.4, 50.8, 76.2},
       {76.2, 25.4}},
      {"MACHIN's units changed back ahead", ",UNITS,INCHES,OUT,MM", "SET/UNITS,INCHES,OUT,INCHES\n", "FROM/1,2,3",
       "FROM/3,0,1", false, {1, 2, 3}, {3, 1}},
      // MODE/MM changes the output formats and units, not the unit factor:
      // the point is written as a GOTO after it would be.
      {"MODE/MM ahead", "", "MODE/MM\n", "FROM/1,2,3", "FROM/3,0,1", true, {1, 2, 3}, {3, 1}},
      // A faulty units statement ahead: the pass takes what the main pass
      // takes of it (here nothing), and reports nothing twice.
      {"a faulty SET/UNITS ahead", "", "SET/UNITS,CM,OUT,MM\n", "FROM/1,2,3", "FROM/3,0,1", false, {1, 2, 3},
       {3, 1}},
  };
  for (const Machine& m : kMachines) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + ": " + c.what);
      Install in;
      std::string cfg = readFile(in.cfg(m.cfg));
      const std::size_t at = cfg.find(m.from);
      ASSERT_NE(at, std::string::npos) << m.cfg;
      writeFile(in.cfg(m.cfg), cfg.replace(at, std::string(m.from).size(), m.fromMove));
      in.put("f.apt", std::string(m.partno) + "MACHIN/" + m.name + c.machin + "\n" + c.ahead +
                          (m.lathe ? c.fromLathe : c.from) + "\n" + m.after + "FINI\n");
      const Result res = in.post(m.name, {"f.apt"});
      // (The travel limits follow a SET/UNITS to millimetres: the run is
      // clean.)
      const bool faulty = has(c.ahead, "CM");
      EXPECT_EQ(res.exitCode, faulty ? 1 : 0) << res.console;
      if (faulty) {
        // Error 3 once, from the main pass, with its statement number 3.
        const std::string listing = in.get("f.NCList");
        EXPECT_EQ(listing.find("- INVALID COMMAND PARAMETER ====>   CM"),
                  listing.rfind("- INVALID COMMAND PARAMETER ====>   CM"));
        EXPECT_TRUE(has(listing, "- INVALID COMMAND PARAMETER ====>   CM     ISN =")) << listing;
      }
      const std::string nc = in.get("f.VRX");
      EXPECT_TRUE(has(nc, c.metric ? " G21" : " G20")) << nc;
      std::string ngc = "f.ngc";
      if (m.lathe)
        in.put(ngc, forRs274(lines(nc)));
      else
        ngc = withoutWords(in, "f.VRX", 'W');
      const FirstMove first = firstMove(rs, in, ngc);
      ASSERT_TRUE(first.found) << nc;
      EXPECT_EQ(first.metric, c.metric) << nc;
      if (m.lathe) {
        EXPECT_NEAR(first.at[0], c.lathe[0], 1e-4) << nc;
        EXPECT_NEAR(first.at[2], c.lathe[1], 1e-4) << nc;
      } else {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(first.at[k], c.mill[k], 1e-4) << nc;
      }
    }
  }
}

// Without a FROM ahead of the first tool, the start position is the load
// point; its sequence still carries the unit code of the units set ahead of
// that tool.
TEST(FromUnits, TheStartAtTheLoadPointCarriesTheUnitsSetAheadOfTheFirstTool) {
  for (const Machine& m : kMachines) {
    for (bool metric : {false, true}) {
      SCOPED_TRACE(std::string(m.name) + (metric ? " metric" : " inch"));
      Install in;
      in.put("l.apt", std::string(m.partno) + "MACHIN/" + m.name + "\n" +
                          (metric ? "SET/UNITS,INCHES,OUT,MM\n" : "") + m.after + "FINI\n");
      const Result res = in.post(m.name, {"l.apt"});
      EXPECT_TRUE(has(res.console, "MISSING FROM COMMAND")) << res.console;
      const std::string nc = in.get("l.VRX");
      EXPECT_TRUE(has(nc, metric ? " G21" : " G20")) << nc;
      EXPECT_FALSE(has(nc, metric ? " G20" : " G21")) << nc;
    }
  }
}

// A configuration that states no load point leaves the machine's own, 10
// inches above the part zero, in its own units as it does its travel: a
// run without FROM starts there whichever way the part program chooses its
// units, in MACHIN/ or in a SET/UNITS after it (not 10 millimetres up
// where MACHIN/ names millimetres). The mills; the first move is the FROM
// macro's move to the start.
TEST(FromUnits, TheBuiltInLoadPointIsOnePlaceInEveryUnits) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* machin;  // after MACHIN/name
    const char* ahead;   // after MACHIN
    bool metric;         // the output units
  };
  const Case cases[] = {
      {"", "", false},
      {",UNITS,INCHES,OUT,MM", "", true},
      {",UNITS,MM,OUT,MM", "", true},
      {",UNITS,MM,OUT,INCHES", "", false},
      {"", "SET/UNITS,INCHES,OUT,MM\n", true},
      {"", "SET/UNITS,MM,OUT,MM\n", true},
  };
  for (const Machine& m : kMachines) {
    if (m.lathe) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + c.machin + " " + c.ahead);
      Install in;
      std::string cfg = readFile(in.cfg(m.cfg));
      const std::size_t at = cfg.find(m.from);
      ASSERT_NE(at, std::string::npos) << m.cfg;
      cfg.replace(at, std::string(m.from).size(), m.fromMove);
      // (Without a FROM the run writes the macro of a start with a tool
      // axis, where the configuration has one.)
      const std::string from4 = std::string("MACRO/FROM4") + (m.from + 10);
      if (const std::size_t at4 = cfg.find(from4); at4 != std::string::npos)
        cfg.replace(at4, from4.size(), std::string("MACRO/FROM4") + (m.fromMove + 10));
      cfg = std::regex_replace(cfg, std::regex("\nSET/LOADPT[^\n]*"), "");
      writeFile(in.cfg(m.cfg), cfg);
      in.put("l.apt", std::string(m.partno) + "MACHIN/" + m.name + c.machin + "\n" + c.ahead + m.after + "FINI\n");
      const Result res = in.post(m.name, {"l.apt"});
      EXPECT_TRUE(has(res.console, "MISSING FROM COMMAND")) << res.console;
      const std::string nc = in.get("l.VRX");
      const FirstMove first = firstMove(rs, in, withoutWords(in, "l.VRX", 'W'));
      ASSERT_TRUE(first.found) << nc;
      EXPECT_EQ(first.metric, c.metric) << nc;
      const double perInch = c.metric ? 25.4 : 1.0;
      EXPECT_NEAR(first.at[0], 0, 1e-4) << nc;
      EXPECT_NEAR(first.at[1], 0, 1e-4) << nc;
      EXPECT_NEAR(first.at[2] / perInch, 10, 1e-4) << nc;
    }
  }
}

}  // namespace
}  // namespace zem::test
