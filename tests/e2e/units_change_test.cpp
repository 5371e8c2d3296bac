// A change of the output units in the middle of a program: the control is
// told the new units before the next move (G20 or G21), the positions and
// feeds that follow are the new units' numbers, and every length the run
// holds (the configuration's travel limits, largest feed, clearance plane
// and pivot, the part program's own) keeps its size. Each program's
// shipped configuration; LinuxCNC's rs274 reads the NC program as a
// control does, and its moves are taken in inches whatever units it reads
// them in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/lathe_rs274.h"
#include "tests/support/rs274.h"

namespace zem::test {
namespace {

using P3 = std::array<double, 3>;

// A cut: where it ends (inches) and its feed (inches a minute).
struct Want {
  P3 at;
  double feed;
};

struct Machine {
  const char* name;
  const char* tool;  // the tool and the spindle, lengths in inches
  bool lathe;
};
const Machine kMachines[] = {
    {"Halvetor", "CUTTER/0.25,0\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\n", false},
    {"Drunmere", "CUTTER/0.25,0\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\n", false},
    {"Tovrick", "CUTTER/0.25\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\n", false},
    {"Salquin", "LOADTL/1\nSPINDL/RPM,1000,CLW\n", true},
};

// A number of inches as a part program in millimetres (`mm`) or inches
// writes it.
std::string num(double inches, bool mm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", mm ? inches * 25.4 : inches);
  return buf;
}
std::string point(const P3& p, bool mm) { return num(p[0], mm) + "," + num(p[1], mm) + "," + num(p[2], mm); }

// The statements of a machine's tool lines with their lengths in the part
// program's units.
std::string toolLines(const Machine& m, bool mm) {
  std::string t = m.tool;
  if (!mm) return t;
  const std::string len = "LENGTH,4";
  if (const std::size_t at = t.find(len); at != std::string::npos) t.replace(at, len.size(), "LENGTH,101.6");
  const std::string cut = "CUTTER/0.25";
  if (const std::size_t at = t.find(cut); at != std::string::npos) t.replace(at, cut.size(), "CUTTER/6.35");
  return t;
}

// The NC program `nc` read back, lengths and feeds in inches.
std::vector<PathMove> pathInInches(const Rs274& rs, const Install& in, const Machine& m, const std::string& nc) {
  std::string ngc = nc + ".ngc";
  if (m.lathe)
    in.put(ngc, forRs274(lines(in.get(nc))));
  else
    ngc = withoutWords(in, nc, 'W');
  return pathOf(runRs274(rs, in, ngc, {.feeds = true, .inches = true}));
}

// Its feed moves.
std::vector<PathMove> feedMoves(const Rs274& rs, const Install& in, const Machine& m, const std::string& nc) {
  std::vector<PathMove> out;
  for (const PathMove& mv : pathInInches(rs, in, m, nc))
    if (mv.call == "STRAIGHT_FEED") out.push_back(mv);
  return out;
}

// The part program `apt` posted on `m` as `stem`.apt, the run clean;
// returns its listing.
std::string posted(const Install& in, const Machine& m, const std::string& stem, const std::string& apt) {
  in.put(stem + ".apt", apt);
  const Result res = in.post(m.name, {stem + ".apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  return in.get(stem + ".NCList");
}

// The feed moves of a path, and where the machine writes a part point:
// the rapids ahead of the first feed move, the last of them to the point
// (1, 0, 0.5) times k.
struct Cuts {
  std::vector<PathMove> moves;
  P3 shift{};
};
Cuts cutsOf(const std::vector<PathMove>& path, double k) {
  Cuts c;
  for (const PathMove& mv : path) {
    if (mv.call == "STRAIGHT_FEED")
      c.moves.push_back(mv);
    else if (c.moves.empty())
      c.shift = {mv.to[0] - k, mv.to[1], mv.to[2] - 0.5 * k};
  }
  return c;
}

// One statement of a program and the units the part program is in after
// it.
struct Step {
  const char* stmt;
  bool mmIn;
};

// Each way the output units change after the start (SET/UNITS with the
// same or other input units), from each start: the feed moves
// around the changes end where the part program puts them (the machine's
// own shift, the head's pivot, the same in every unit) and run at the
// programmed 10 inches a minute; the run is clean (the travel limits and
// the largest feed follow the units).
TEST(UnitsChange, TheControlIsToldEveryChangeAndTheToolLandsOnTheProgrammedPoints) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* machin;  // after MACHIN/name
    bool mmIn;           // the part program's units at the start
    Step first, second;
  };
  const Case cases[] = {
      {"", false, {"SET/UNITS,INCHES,OUT,MM", false}, {"SET/UNITS,INCHES,OUT,INCHES", false}},
      {"", false, {"SET/UNITS,MM,OUT,MM", true}, {"SET/UNITS,INCHES,OUT,INCHES", false}},
      {",UNITS,MM,OUT,MM", true, {"SET/UNITS,MM,OUT,INCHES", true}, {"SET/UNITS,MM,OUT,MM", true}},
      {",UNITS,INCHES,OUT,MM", false, {"SET/UNITS,INCHES,OUT,INCHES", false}, {"SET/UNITS,MM,OUT,MM", true}},
      {",UNITS,MM,OUT,INCHES", true, {"SET/UNITS,INCHES,OUT,MM", false}, {"SET/UNITS,INCHES,OUT,INCHES", false}},
  };
  // The points in inches (X and Z: the lathe's radius and Z too).
  const P3 start{1, 0, 0.5};
  const P3 cuts[] = {{2, 0, 0}, {3, 0, -0.5}, {2.5, 0, -1}, {1.5, 0, -0.25}, {1, 0, -0.75}};
  for (const Machine& m : kMachines) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + c.machin + ": " + c.first.stmt + ", " + c.second.stmt);
      bool mm = c.mmIn;
      std::string apt = std::string("PARTNO U\nMACHIN/") + m.name + c.machin + "\n";
      apt += (m.lathe ? "FROM/" + point({5, 0, 4}, mm) : "FROM/" + point({0, 0, 4}, mm)) + "\n";
      apt += toolLines(m, mm) + "RAPID\nGOTO/" + point(start, mm) + "\nFEDRAT/" + num(10, mm) + ",IPM\n";
      apt += "GOTO/" + point(cuts[0], mm) + "\n";
      apt += std::string(c.first.stmt) + "\n";
      mm = c.first.mmIn;
      apt += "GOTO/" + point(cuts[1], mm) + "\nGOTO/" + point(cuts[2], mm) + "\n";
      apt += std::string(c.second.stmt) + "\n";
      mm = c.second.mmIn;
      apt += "GOTO/" + point(cuts[3], mm) + "\nGOTO/" + point(cuts[4], mm) + "\nFINI\n";
      SCOPED_TRACE(apt);
      Install in;
      in.put("u.apt", apt);
      const Result res = in.post(m.name, {"u.apt"});
      EXPECT_EQ(res.exitCode, 0) << res.console;
      const std::vector<PathMove> moves = feedMoves(rs, in, m, "u.VRX");
      ASSERT_EQ(moves.size(), std::size(cuts)) << in.get("u.VRX");
      // Where the machine writes a part point: measured at the first cut,
      // before any change.
      P3 shift{};
      for (int k = 0; k < 3; ++k) shift[k] = moves[0].to[k] - cuts[0][k];
      for (std::size_t i = 0; i < std::size(cuts); ++i) {
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(moves[i].to[k] - shift[k], cuts[i][k], 1e-3) << "cut " << i << ", axis " << k << "\n"
                                                                  << in.get("u.VRX");
        EXPECT_NEAR(moves[i].feed, 10, 0.01) << "cut " << i << "\n" << in.get("u.VRX");
      }
    }
  }
}

// The program that showed it: inch output changed to millimetres after the
// start, then the clearance plane of the part program and a retract to it.
// The control is told G21 before the first cut, which ends 2 inches out at
// 10 inches a minute (not 50.8 inches, not held to the largest feed as 200
// millimetres a minute), the retract rises to the plane 1 inch above the
// part and the last cut ends 3 inches out.
TEST(UnitsChange, TovrickSwitchedToMillimetresAfterTheStart) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  Install in;
  in.put("u.apt",
         "PARTNO U\nMACHIN/Tovrick\nFROM/0,0,4\nCUTTER/0.25\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\nRAPID\n"
         "GOTO/1,0,0.5\nSET/UNITS,INCHES,OUT,MM\nFEDRAT/10,IPM\nGOTO/2,0,0\nCLEARP/1\nRETRCT\nGOTO/3,0,0\nFINI\n");
  const Result res = in.post("Tovrick", {"u.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  const std::vector<PathMove> moves = feedMoves(rs, in, kMachines[2], "u.VRX");
  const P3 want[] = {{2, 0, 0}, {2, 0, 1}, {3, 0, 0}};
  ASSERT_EQ(moves.size(), std::size(want)) << in.get("u.VRX");
  for (std::size_t i = 0; i < std::size(want); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(moves[i].to[k], want[i][k], 1e-3) << i << "\n" << in.get("u.VRX");
    EXPECT_NEAR(moves[i].feed, 10, 0.01) << i << "\n" << in.get("u.VRX");
  }
}

// The lengths of the configuration and of the part program in each pair of
// units, and across a change of the output units after the start: the
// configuration's largest feed (inches a minute) holds a faster feed
// whatever the units; the part program's FEDRAT/MAXIPM and LIMITS are of
// its own units (8 inches a minute; X from -2 to 2.5 inches, the lathe's
// diameter to 3.5, listed in the output units) and the configuration's travel
// limits are converted with the output units, so that only the cut past
// the part program's limit is reported; Tovrick's retracts rise to the
// configuration's clearance plane (1 inch) and to the part program's
// CLEARP/2 (2 inches); Drunmere's pivot of the part program (6 inches)
// and tool length (4) put a part point 10 inches below the pivot.
TEST(UnitsChange, LengthsFollowTheirUnits) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Units {
    const char* machin;
    bool mmIn;         // the part program's units at the start
    const char* then;  // a change after the first move, or nothing
    bool mmInThen;
    bool mmOut;        // the output units at the end
  };
  const Units units[] = {
      {",UNITS,INCHES,OUT,MM", false, "", false, true},
      {",UNITS,MM,OUT,INCHES", true, "", true, false},
      {"", false, "SET/UNITS,INCHES,OUT,MM", false, true},
      {",UNITS,MM,OUT,MM", true, "SET/UNITS,MM,OUT,INCHES", true, false},
      {",UNITS,INCHES,OUT,MM", false, "SET/UNITS,INCHES,OUT,INCHES", false, false},
  };
  struct Want {
    P3 at;
    double feed;
  };
  struct Mill {
    const Machine* m;
    double maxFeed;  // the configuration's, inches a minute
    bool retracts;   // Tovrick's own retract to the clearance plane
    const char* pivot;  // the part program's pivot statement (inches), or nothing
    double shiftZ;      // where the machine writes a part point's Z, inches above it
  };
  const Mill mills[] = {{&kMachines[0], 400, false, "", 0},
                        {&kMachines[1], 400, false, "SET/PIVOTZ,", 10},  // the pivot, 6, and the tool, 4
                        {&kMachines[2], 200, true, "", 0},
                        {&kMachines[3], 0, false, "", 0}};
  for (const Mill& ml : mills) {
    const Machine& m = *ml.m;
    for (const Units& u : units) {
      SCOPED_TRACE(std::string(m.name) + u.machin + " " + u.then);
      bool mm = u.mmIn;
      std::string apt = std::string("PARTNO L\nMACHIN/") + m.name + u.machin + "\n";
      apt += (m.lathe ? "FROM/" + point({1.5, 0, 4}, mm) : "FROM/" + point({0, 0, 4}, mm)) + "\n";
      apt += toolLines(m, mm);
      if (*ml.pivot) apt += std::string(ml.pivot) + num(6, mm) + ",ON\n";
      apt += "RAPID\nGOTO/" + point({1, 0, 0.5}, mm) + "\n";
      // The part program's X limits (the lathe's on the diameter).
      const double lo = -2, hi = m.lathe ? 3.5 : 2.5;
      if (*u.then) apt += std::string(u.then) + "\n";
      mm = u.mmInThen;
      std::vector<Want> want;
      auto cut = [&](const P3& p, double feed) {
        apt += "GOTO/" + point(p, mm) + "\n";
        want.push_back({p, feed});
      };
      if (m.lathe) {
        apt += "FEDRAT/" + num(10, mm) + ",IPM\n";
        cut({1, 0, 0}, 10);
        apt += "LIMITS/XAXIS," + num(lo, mm) + "," + num(hi, mm) + "\n";
        cut({1.5, 0, -0.5}, 10);
        cut({2, 0, -0.5}, 10);  // a diameter of 4: over
      } else {
        apt += "FEDRAT/" + num(ml.maxFeed + 100, mm) + ",IPM\n";
        cut({2, 0, 0}, ml.maxFeed);
        apt += "FEDRAT/MAXIPM," + num(8, mm) + "\nFEDRAT/" + num(10, mm) + ",IPM\n";
        cut({2.5, 0, 0}, 8);
        apt += "LIMITS/XAXIS," + num(lo, mm) + "," + num(hi, mm) + "\n";
        cut({3, 0, 0}, 8);  // over
        if (ml.retracts) {
          apt += "RETRCT\n";
          want.push_back({{3, 0, 1}, 8});
          cut({2, 0, -0.5}, 8);
          apt += "CLEARP/" + num(2, mm) + "\nRETRCT\n";
          want.push_back({{2, 0, 2}, 8});
          cut({1, 0, -0.5}, 8);
        }
      }
      apt += "FINI\n";
      SCOPED_TRACE(apt);
      Install in;
      // One cut over the travel: the one past the part program's limit.
      const std::string listing = posted(in, m, "l", apt);
      std::size_t over = 0;
      for (const std::string& l : lines(listing)) {
        EXPECT_EQ(l.find("UNDER "), std::string::npos) << l;
        if (l.find("- OVER  X-AXIS LIMIT OF") != std::string::npos) ++over;
        EXPECT_EQ(l.find("TOTAL TRAVEL"), std::string::npos) << l;
      }
      EXPECT_EQ(over, 1u) << listing;
      char limits[40];
      const double out = u.mmOut ? 25.4 : 1.0;
      std::snprintf(limits, sizeof limits, "%12.4f%12.4f", lo * out, hi * out);
      EXPECT_NE(listing.find(std::string("X-AXIS LIMITS = ") + limits), std::string::npos) << limits << "\n"
                                                                                        << listing;
      // The cuts, in inches, where the machine writes a part point: the
      // rapid to the first point before any change measures it.
      const auto [cuts, shift] = cutsOf(pathInInches(rs, in, m, "l.VRX"), 1);
      EXPECT_NEAR(shift[2], ml.shiftZ, 1e-3) << in.get("l.VRX");
      ASSERT_EQ(cuts.size(), want.size()) << in.get("l.VRX");
      for (std::size_t i = 0; i < want.size(); ++i) {
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(cuts[i].to[k] - shift[k], want[i].at[k], 1e-3) << "cut " << i << "\n" << in.get("l.VRX");
        EXPECT_NEAR(cuts[i].feed, want[i].feed, 0.01) << "cut " << i << "\n" << in.get("l.VRX");
      }
    }
  }
}

// MODE/MM and MODE/INCHES name the units of the part program's numbers and
// convert none of them; the machine's lengths and feeds of the shipped
// configuration (inches) follow the units named, ahead of the FROM and
// after it, and back. The NC program is read back in the numbers it
// writes (the control's units are the FROM sequence's): the part program's
// as stated, 10 a minute in its units; the configuration's largest feed
// (Tovrick 200, the 5-axis machines 400 inches a minute) converted, so that
// a feed of 100 more is held to it and reported once; the configuration's
// travel (X to 20 inches, Drunmere's to 23.622047, the lathe's diameter to
// 12) converted, so that only the cut half an inch past it is reported;
// Tovrick's retract rising to the configuration's clearance plane (1 inch
// above the part); Drunmere's part points written the configuration's pivot
// (5.90551181 inches) and the tool's length (4) above the part.
TEST(UnitsChange, ModeBringsTheConfigurationsLengthsIntoTheUnitsItNames) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* ahead;  // a statement ahead of the FROM, or nothing
    bool mmFrom;        // the units of the FROM's numbers
    const char* then;   // a statement after the FROM, or nothing
    bool mm;            // the units of the numbers after it
  };
  const Case cases[] = {
      {"MODE/MM", true, "", true},
      {"", false, "MODE/MM", true},
      {"MODE/MM", true, "MODE/INCHES", false},
  };
  struct Mach {
    const Machine* m;
    double maxFeed;  // the configuration's largest feed, inches a minute (0: no cut above it)
    double xMax;     // the configuration's X travel, inches (the lathe's radius)
    double pivotZ;   // where a part point's Z is written above it, inches
  };
  const Mach machs[] = {{&kMachines[0], 400, 20, 0},
                        {&kMachines[1], 400, 23.622047, 5.90551181 + 4},
                        {&kMachines[2], 200, 20, 0},
                        {&kMachines[3], 0, 6, 0}};
  for (const Mach& mc : machs) {
    const Machine& m = *mc.m;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + ": " + c.ahead + " / " + c.then);
      std::string apt = std::string("PARTNO M\nMACHIN/") + m.name + "\n";
      if (*c.ahead) apt += std::string(c.ahead) + "\n";
      apt += "FROM/" + point(m.lathe ? P3{1.5, 0, 4} : P3{0, 0, 4}, c.mmFrom) + "\n";
      if (*c.then) apt += std::string(c.then) + "\n";
      const bool mm = c.mm;
      apt += toolLines(m, mm) + "RAPID\nGOTO/" + point({1, 0, 0.5}, mm) + "\n";
      std::vector<Want> want;
      auto cut = [&](const P3& p, double feed) {
        apt += "GOTO/" + point(p, mm) + "\n";
        want.push_back({p, feed});
      };
      apt += "FEDRAT/" + num(10, mm) + ",IPM\n";
      cut({2, 0, 0}, 10);
      if (mc.maxFeed > 0) {
        apt += "FEDRAT/" + num(mc.maxFeed + 100, mm) + ",IPM\n";
        cut({3, 0, 0}, mc.maxFeed);
        apt += "FEDRAT/" + num(10, mm) + ",IPM\n";
      }
      cut({mc.xMax + 0.5, 0, -0.25}, 10);  // past the travel
      cut({2, 0, -0.5}, 10);
      if (m.name == std::string("Tovrick")) {
        apt += "RETRCT\n";
        want.push_back({{2, 0, 1}, 10});
      }
      apt += "FINI\n";
      SCOPED_TRACE(apt);
      Install in;
      const std::string listing = posted(in, m, "m", apt);
      std::size_t over = 0, limits = 0, fast = 0;
      for (const std::string& l : lines(listing)) {
        if (l.find("-AXIS LIMIT OF") != std::string::npos) ++limits;
        if (l.find("- OVER  X-AXIS LIMIT OF") != std::string::npos) ++over;
        if (l.find("FEDRAT REQUESTED EXCEEDS MAXIMUM") != std::string::npos) ++fast;
        EXPECT_EQ(l.find("TOTAL TRAVEL"), std::string::npos) << l;
      }
      EXPECT_EQ(over, 1u) << listing;
      EXPECT_EQ(limits, 1u) << listing;
      EXPECT_EQ(fast, mc.maxFeed > 0 ? 1u : 0u) << listing;
      // The numbers as written: the units the part program's are in.
      const double k = mm ? 25.4 : 1.0;
      std::string ngc = "m.ngc";
      if (m.lathe)
        in.put(ngc, forRs274(lines(in.get("m.VRX"))));
      else
        ngc = withoutWords(in, "m.VRX", 'W');
      const auto [moves, shift] = cutsOf(pathOf(runRs274(rs, in, ngc, {.feeds = true})), k);
      const double tol = mm ? 2e-3 : 2e-4;
      EXPECT_NEAR(shift[2], mc.pivotZ * k, tol) << in.get("m.VRX");
      ASSERT_EQ(moves.size(), want.size()) << in.get("m.VRX");
      for (std::size_t i = 0; i < want.size(); ++i) {
        for (int a = 0; a < 3; ++a)
          EXPECT_NEAR(moves[i].to[a] - shift[a], want[i].at[a] * k, tol)
              << "move " << i << ", axis " << a << "\n" << in.get("m.VRX");
        EXPECT_NEAR(moves[i].feed, want[i].feed * k, 0.01 * k) << "move " << i << "\n" << in.get("m.VRX");
      }
    }
  }
}

// A MODE line in the head-head configuration's first section names the
// output units the run starts in: the configuration's lengths (inches) are
// brought into them once it has been read, and only once where MACHIN/
// names the same units (which convert them as they are read). The pivot
// (5.90551181 inches) and the tool (4) put a part point 9.90551181 inches
// above it, the largest feed (400 inches a minute) holds a faster feed and
// the travel (X to 23.622047 inches) reports nothing.
TEST(UnitsChange, AModeLineOfTheConfigurationBringsItsLengthsOnce) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* machin;
    bool mm;  // the output units, and the part program's numbers
  };
  const Case cases[] = {{"", true}, {",UNITS,MM,OUT,MM", true}, {",UNITS,INCHES,OUT,INCHES", false}};
  const Machine& m = kMachines[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machin);
    Install in;
    std::string cfg = readFile(in.cfg("Drunmere.CFG"));
    const std::size_t at = cfg.find("SET/LOADPT");
    ASSERT_NE(at, std::string::npos);
    cfg.insert(at, "MODE/MM\n");
    writeFile(in.cfg("Drunmere.CFG"), cfg);
    const bool mm = c.mm;
    const std::string apt = std::string("PARTNO C\nMACHIN/Drunmere") + c.machin + "\nFROM/" + point({0, 0, 4}, mm) +
                            "\n" + toolLines(m, mm) + "RAPID\nGOTO/" + point({1, 0, 0.5}, mm) + "\nFEDRAT/" +
                            num(10, mm) + ",IPM\nGOTO/" + point({2, 0, 0}, mm) + "\nFEDRAT/" + num(500, mm) +
                            ",IPM\nGOTO/" + point({22, 0, 0}, mm) + "\nFINI\n";
    SCOPED_TRACE(apt);
    const std::string listing = posted(in, m, "c", apt);
    EXPECT_EQ(listing.find("LIMIT OF"), std::string::npos) << listing;
    EXPECT_NE(listing.find("FEDRAT REQUESTED EXCEEDS MAXIMUM"), std::string::npos) << listing;
    const auto [cuts, shift] = cutsOf(pathInInches(rs, in, m, "c.VRX"), 1);
    EXPECT_NEAR(shift[2], 9.90551181, 1e-4) << in.get("c.VRX");
    const Want want[] = {{{2, 0, 0}, 10}, {{22, 0, 0}, 400}};
    ASSERT_EQ(cuts.size(), std::size(want)) << in.get("c.VRX");
    for (std::size_t i = 0; i < std::size(want); ++i) {
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(cuts[i].to[a] - shift[a], want[i].at[a], 1e-4) << i << "\n" << in.get("c.VRX");
      EXPECT_NEAR(cuts[i].feed, want[i].feed, 0.01) << i << "\n" << in.get("c.VRX");
    }
  }
}

// Lengths stated ahead of a SET/UNITS that itself stands ahead of the FROM
// are in the units in force at their own place, though the FROM is taken
// in the later units in a pass ahead: the part program's X travel (-2 to
// 2.5 inches, the lathe's diameter to 3.5) reports only the cut past it,
// its largest feed (8 inches a minute) holds the feed of 10, Tovrick's
// retract rises to its CLEARP/2 (2 inches above the part); the FROM point
// and the cuts are where the later units put them.
TEST(UnitsChange, LengthsAheadOfAUnitsChangeAheadOfTheFromKeepTheirUnits) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* machin;
    bool mmAhead;  // the part program's units ahead of the change
    const char* change;
    bool mm;  // after it
  };
  const Case cases[] = {
      {"", false, "SET/UNITS,MM,OUT,MM", true},
      {",UNITS,MM,OUT,MM", true, "SET/UNITS,INCHES,OUT,INCHES", false},
      {"", false, "SET/UNITS,INCHES,OUT,MM", false},
  };
  for (const Machine& m : kMachines) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + c.machin + " " + c.change);
      const bool tovrick = m.name == std::string("Tovrick");
      const double hi = m.lathe ? 3.5 : 2.5;
      std::string apt = std::string("PARTNO A\nMACHIN/") + m.name + c.machin + "\n";
      apt += "LIMITS/XAXIS," + num(-2, c.mmAhead) + "," + num(hi, c.mmAhead) + "\n";
      if (!m.lathe) apt += "FEDRAT/MAXIPM," + num(8, c.mmAhead) + "\n";
      if (tovrick) apt += "CLEARP/" + num(2, c.mmAhead) + "\n";
      apt += std::string(c.change) + "\n";
      const bool mm = c.mm;
      apt += (m.lathe ? "FROM/" + point({1.5, 0, 4}, mm) : "FROM/" + point({0, 0, 4}, mm)) + "\n";
      apt += toolLines(m, mm) + "RAPID\nGOTO/" + point({1, 0, 0.5}, mm) + "\nFEDRAT/" + num(10, mm) + ",IPM\n";
      const double feed = m.lathe ? 10 : 8;
      std::vector<Want> want;
      auto cut = [&](const P3& p) {
        apt += "GOTO/" + point(p, mm) + "\n";
        want.push_back({p, feed});
      };
      cut({1.5, 0, 0});
      cut({m.lathe ? 2.0 : 3.0, 0, -0.5});  // past the travel (the lathe's diameter of 4)
      cut({1, 0, -0.5});
      if (tovrick) {
        apt += "RETRCT\n";
        want.push_back({{1, 0, 2}, feed});
      }
      apt += "FINI\n";
      SCOPED_TRACE(apt);
      Install in;
      const std::string listing = posted(in, m, "a", apt);
      std::size_t over = 0, limits = 0;
      for (const std::string& l : lines(listing)) {
        if (l.find("-AXIS LIMIT OF") != std::string::npos) ++limits;
        if (l.find("- OVER  X-AXIS LIMIT OF") != std::string::npos) ++over;
      }
      EXPECT_EQ(over, 1u) << listing;
      EXPECT_EQ(limits, 1u) << listing;
      const auto [cuts, shift] = cutsOf(pathInInches(rs, in, m, "a.VRX"), 1);
      ASSERT_EQ(cuts.size(), want.size()) << in.get("a.VRX");
      for (std::size_t i = 0; i < want.size(); ++i) {
        for (int a = 0; a < 3; ++a)
          EXPECT_NEAR(cuts[i].to[a] - shift[a], want[i].at[a], 1e-4) << "cut " << i << "\n" << in.get("a.VRX");
        EXPECT_NEAR(cuts[i].feed, want[i].feed, 0.01) << "cut " << i << "\n" << in.get("a.VRX");
      }
    }
  }
}

// Whole turns after a change of the output units stay whole. The
// control's place converted from the old units lies between two numbers of
// the new ones: under MODE/INCR the turn comes back to it by nothing (not
// by the 0.0001 a rounded increment gives: a sliver of arc in place of the
// turn); under MODE/ABSOL the tool first goes to the start as the new units
// write it (an end written there from the place converted would be a
// sliver too). Under SET/CIRCLE,QUADRT a start converted onto an axis of
// the circle is on it (not a hair short of it, which took one more turn
// round). A start carried into other units and back lies a hair off the
// end over it, either way round: a helix of three turns to that end is
// still three turns (not two, the hair read as a whole turn short). The
// turns read back on both 5-axis machines, ending over the end point.
TEST(UnitsChange, WholeTurnsAfterAChangeStayWhole) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  struct Case {
    const char* what;
    const char* start;  // MACHIN's units, the start and the tool
    const char* body;
    double endX, endY;  // inches
    double turned = 720;  // degrees
  };
  constexpr const char* kMm = ",UNITS,MM,OUT,MM\nFROM/0,0,100\nCUTTER/6.35,0\nLOADTL/1\nSPINDL/RPM,1000,CLW\n"
                              "FEDRAT/250\n";
  const Case cases[] = {
      {"incremental", kMm,
       "GOTO/0,0,25\nMODE/INCR\nGOTO/52.9273,75,12.5\nSET/UNITS,MM,OUT,INCHES\n"
       "CIRCLE/44.088465,66.161165,12.5,0,0,1,12.5,0,0,0,0,TIMES,2\nGOTO/52.9273,75,0\n",
       52.9273 / 25.4, 75 / 25.4},
      {"absolute", "\nFROM/0,0,4\nCUTTER/0.25,0\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/10\n",
       "GOTO/0,0,1\nGOTO/2.08376,2.95276,0.5\nSET/UNITS,INCHES,OUT,MM\n"
       "CIRCLE/1.730207,2.599207,0.5,0,0,1,0.5,0,0,0,0,TIMES,2\nGOTO/2.08376,2.95276,0\n",
       2.08376, 2.95276},
      {"quadrants", kMm, "GOTO/0,0,25\nSET/UNITS,INCHES,OUT,MM\nGOTO/0.5,-3,0.5\nSET/CIRCLE,QUADRT,RADIUS,INCR\n"
                    "INDIRV/-1,0,0\nGOFWD/(CIRCLE/0.5,-4,0.5,1),ON,(LINE/0.5,-4,0.5,1.207107,-3.292893,0.5)\n"
                    "SET/UNITS,INCHES,OUT,INCHES\nCIRCLE/-0.792893,-3.292893,0.5,0,0,1,2,0,0,0,0,TIMES,2\n"
                    "GOTO/1.207107,-3.292893,0.2\n",
       1.207107, -3.292893},
      {"there and back, clockwise", kMm,
       "GOTO/0,0,25\nSET/UNITS,MM,OUT,INCHES\nGOTO/5.805825,181.694175,25\nSET/UNITS,MM,OUT,MM\nINDIRV/0,-1,0\n"
       "GOFWD/(CIRCLE/-6.694175,181.694175,25,12.5),ON,3,INTOF,(LINE/-6.694175,181.694175,25,5.805825,181.694175,"
       "12.5)\n",
       5.805825 / 25.4, 181.694175 / 25.4, 1080},
      {"there and back, counter-clockwise", kMm,
       "GOTO/0,0,25\nSET/UNITS,MM,OUT,INCHES\nGOTO/5.805825,181.694175,25\nSET/UNITS,MM,OUT,MM\nINDIRV/0,1,0\n"
       "GOFWD/(CIRCLE/-6.694175,181.694175,25,12.5),ON,3,INTOF,(LINE/-6.694175,181.694175,25,5.805825,181.694175,"
       "12.5)\n",
       5.805825 / 25.4, 181.694175 / 25.4, 1080},
      {"there and back, a record of three turns", kMm,
       "GOTO/0,0,25\nSET/UNITS,MM,OUT,INCHES\nGOTO/5.805825,181.694175,25\nSET/UNITS,MM,OUT,MM\n"
       "CIRCLE/-6.694175,181.694175,25,0,0,1,12.5,0,0,0,0,TIMES,3\nGOTO/5.805825,181.694175,12.5\n",
       5.805825 / 25.4, 181.694175 / 25.4, 1080},
  };
  for (const Machine& m : {kMachines[0], kMachines[1]}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + ": " + c.what);
      Install in;
      in.put("w.apt", std::string("PARTNO W\nMACHIN/") + m.name + c.start + c.body + "FINI\n");
      const Result res = in.post(m.name, {"w.apt"});
      EXPECT_EQ(res.exitCode, 0) << res.console;
      const std::vector<PathMove> path = pathInInches(rs, in, m, "w.VRX");
      // The turns of the last record: the arcs about its centre after the
      // last move of another kind or about another centre.
      double turned = 0;
      const PathMove* last = nullptr;
      for (const PathMove& mv : path) {
        const bool sameCentre = last != nullptr && std::hypot(mv.centre[0] - last->centre[0],
                                                              mv.centre[1] - last->centre[1]) < 1e-3;
        if (!mv.arc()) {
          if (mv.call == "STRAIGHT_FEED") turned = 0;
          continue;
        }
        if (!sameCentre) turned = 0;
        turned += mv.turned;
        last = &mv;
      }
      ASSERT_NE(last, nullptr) << in.get("w.VRX");
      EXPECT_NEAR(std::fabs(turned), c.turned, 0.01) << in.get("w.VRX");
      EXPECT_NEAR(last->to[0], c.endX, 2e-4) << in.get("w.VRX");
      EXPECT_NEAR(last->to[1], c.endY, 2e-4) << in.get("w.VRX");
    }
  }
}

}  // namespace
}  // namespace zem::test
