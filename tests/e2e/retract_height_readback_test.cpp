// Retract heights and the units they are given in, read back as the machine
// moves: RETRCT/z is a height of the part, in the part program's units; on
// the head-head machine it places the tool's tip there (the pivot and tool
// length along the tool axis, as a GOTO of that height does), and so does
// the restart that brings the tool back after a plain RETRCT. A RAPID that
// a retract takes is spent: the move after it cuts at its feed. A retract
// with no clearance plane to go to stops the run. MODE/INCHES and MODE/MM
// after the first move would change the numbers without the control's
// units: refused.
//
// The mills are read by LinuxCNC's rs274 (tools of length 0: a position is
// the tip's), the lathe by our own reading and rs274 in diameter mode, the
// head-head machine through its heads' forward kinematics
// (tests/support/head_kinematics.h).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/head_kinematics.h"
#include "tests/support/lathe_nc.h"
#include "tests/support/lathe_rs274.h"
#include "tests/support/posting.h"
#include "tests/support/readback.h"
#include "tests/support/rs274.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

constexpr double kTol = 0.0011;

// ---------------------------------------------------------------- the head-head machine

// Where the tool's tip stands after a block that moves, and whether the
// block moved at rapid.
struct Stop {
  head::V3 tip;
  bool rapid;
};

// The tip stops of the NC program, the pivot `comp` above the tip along the
// spindle (tests/support/head_kinematics.h).
std::vector<Stop> tipStops(const std::vector<std::string>& nc, double comp) {
  std::vector<Stop> out;
  for (const head::TipStop& s : head::tipStops(nc, [&](const std::string&) { return comp; }))
    out.push_back({s.tip, s.motion == 0});
  return out;
}

std::string said(const Stop& s) {
  return "(" + std::to_string(s.tip[0]) + ", " + std::to_string(s.tip[1]) + ", " + std::to_string(s.tip[2]) + ")" +
         (s.rapid ? " rapid" : " feed");
}

struct HeadCase {
  const char* name;
  const char* apt;
  double comp;              // pivot and tool length, output units
  std::vector<Stop> stops;  // the tip's stops of known height, in order
};

// Drunmere's pivot is 150 mm (5.9055 in) above a tool's gauge line.
const HeadCase kHeadCases[] = {
    // A plain RETRCT and the restart of the next cut: the tool comes back
    // with its tip at the FROM height and feeds down from there.
    {"RestartAfterRetract",
     "PARTNO RESTART\nMACHIN/Drunmere,UNITS,MM,OUT,MM\nFROM/0,0,100\nCUTTER/10,0\nLOADTL/1,LENGTH,100\n"
     "SPINDL/RPM,2000,CLW\nFEDRAT/300,MMPM\nRAPID\nGOTO/10,20,5\nGOTO/50,20,5\nRETRCT\nGOTO/50,20,50\nFINI\n",
     250,
     {{{10, 20, 5}, true}, {{50, 20, 5}, false}, {{50, 20, 100}, true}, {{50, 20, 50}, false}}},
    // RETRCT/z lifts the tip to z.
    {"RetractToAHeight",
     "PARTNO RETRCT HEIGHT\nMACHIN/Drunmere,UNITS,MM,OUT,MM\nFROM/0,0,300\nCUTTER/10,0,0,0,0,0,30\n"
     "LOADTL/2,LENGTH,100\nSPINDL/RPM,4800,CLW\nGOTO/0,0,-10,0,0,1\nRAPID\nRETRCT/50\nFINI\n",
     250,
     {{{0, 0, -10}, true}, {{0, 0, 50}, true}}},
    // ... z in the part program's inches, the NC program in millimetres.
    {"RetractToAHeightInInches",
     "PARTNO RETRCT HEIGHT\nMACHIN/Drunmere,UNITS,INCHES,OUT,MM\nFROM/0,0,12\nLOADTL/2,LENGTH,4\n"
     "SPINDL/RPM,4800,CLW\nGOTO/1,1,-0.5,0,0,1\nRAPID\nRETRCT/1.5\nFINI\n",
     150 + 101.6,
     {{{25.4, 25.4, -12.7}, true}, {{25.4, 25.4, 38.1}, true}}},
    // ... z in millimetres, the NC program in inches.
    {"RetractToAHeightInMillimetres",
     "PARTNO RETRCT HEIGHT\nMACHIN/Drunmere,UNITS,MM,OUT,INCHES\nFROM/0,0,300\nLOADTL/2,LENGTH,100\n"
     "SPINDL/RPM,4800,CLW\nGOTO/0,0,-10,0,0,1\nRAPID\nRETRCT/50\nFINI\n",
     5.90551181 + 3.93700787,
     {{{0, 0, -0.3937}, true}, {{0, 0, 1.9685}, true}}},
    // Tilted 30 degrees about Y: the pivot lies along the tool, the tip
    // rises straight up to z.
    {"RetractToAHeightTilted",
     "PARTNO RETRCT TILTED\nMACHIN/Drunmere,UNITS,MM,OUT,MM\nFROM/0,0,300\nLOADTL/2,LENGTH,100\n"
     "SPINDL/RPM,4800,CLW\nGOTO/10,0,-10,0.5,0,0.8660254\nRAPID\nRETRCT/50\nFINI\n",
     250,
     {{{10, 0, -10}, true}, {{10, 0, 50}, true}}},
    // The retract takes the pending RAPID: the next move cuts at its feed.
    {"RetractTakesTheRapid",
     "PARTNO RAPID\nMACHIN/Drunmere,UNITS,MM,OUT,MM\nFROM/0,0,300\nLOADTL/2,LENGTH,100\nSPINDL/RPM,4800,CLW\n"
     "FEDRAT/300,MMPM\nRAPID\nGOTO/0,0,5\nGOTO/0,0,-5\nRAPID\nRETRCT/30\nGOTO/20,0,-5\nFINI\n",
     250,
     {{{0, 0, 5}, true}, {{0, 0, -5}, false}, {{0, 0, 30}, true}, {{20, 0, -5}, false}}},
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class HeadRetract : public ::testing::TestWithParam<HeadCase> {};

TEST_P(HeadRetract, TheTipStopsWhereTheProgramSendsIt) {
  const HeadCase& c = GetParam();
  Posting p("Drunmere", c.apt);
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::vector<std::string> nc = p.nc();
  const std::vector<Stop> have = tipStops(nc, c.comp);
  std::string seen;
  for (const Stop& s : have) seen += "\n  " + said(s);
  const std::string what = std::string(c.name) + ":" + seen + "\n" + p.in.get("part.VRX");
  ASSERT_EQ(have.size(), c.stops.size()) << what;
  for (std::size_t k = 0; k < have.size(); ++k) {
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(have[k].tip[a], c.stops[k].tip[a], kTol) << "stop " << k << ", " << what;
    EXPECT_EQ(have[k].rapid, c.stops[k].rapid) << "stop " << k << ", " << what;
  }
}

std::string headName(const ::testing::TestParamInfo<HeadCase>& i) { return i.param.name; }

INSTANTIATE_TEST_SUITE_P(Drunmere, HeadRetract, ::testing::ValuesIn(kHeadCases), headName);

// ---------------------------------------------------------------- the three-axis and table-table mills

struct Move {
  const char* call;  // STRAIGHT_TRAVERSE or STRAIGHT_FEED
  P3 to;             // output units
};

struct MillCase {
  const char* name;
  const char* body;         // after "MACHIN/<mill>"
  std::vector<Move> moves;  // from the first cut on, in order
};

const MillCase kMillCases[] = {
    // RETRCT/1.5 in an inch part program, millimetres written: 38.1 mm.
    {"InchesToMillimetres",
     ",UNITS,INCHES,OUT,MM\nFROM/0,0,4\nLOADTL/2,LENGTH,3\nSPINDL/RPM,4800,CLW\nFEDRAT/10,IPM\nRAPID\n"
     "GOTO/1,1,0.5\nGOTO/1,1,-0.5\nRAPID\nRETRCT/1.5\nRAPID\nGOTO/3,1,0.1\nGOTO/3,1,-0.5\n",
     {{"STRAIGHT_FEED", {25.4, 25.4, -12.7}},
      {"STRAIGHT_TRAVERSE", {25.4, 25.4, 38.1}},
      {"STRAIGHT_TRAVERSE", {76.2, 25.4, 38.1}},
      {"STRAIGHT_TRAVERSE", {76.2, 25.4, 2.54}},
      {"STRAIGHT_FEED", {76.2, 25.4, -12.7}}}},
    // RETRCT/25 in a millimetre part program, inches written.
    {"MillimetresToInches",
     ",UNITS,MM,OUT,INCHES\nFROM/0,0,100\nLOADTL/2,LENGTH,75\nSPINDL/RPM,4800,CLW\nFEDRAT/250,MMPM\nRAPID\n"
     "GOTO/25.4,25.4,12.7\nGOTO/25.4,25.4,-12.7\nRAPID\nRETRCT/25\nRAPID\nGOTO/76.2,25.4,2.54\nGOTO/76.2,25.4,-12.7\n",
     {{"STRAIGHT_FEED", {1, 1, -0.5}},
      {"STRAIGHT_TRAVERSE", {1, 1, 0.9843}},
      {"STRAIGHT_TRAVERSE", {3, 1, 0.9843}},
      {"STRAIGHT_TRAVERSE", {3, 1, 0.1}},
      {"STRAIGHT_FEED", {3, 1, -0.5}}}},
    // The retract takes the pending RAPID: the move after it is a cut.
    {"RetractTakesTheRapid",
     ",UNITS,MM,OUT,MM\nFROM/0,0,100\nLOADTL/2,LENGTH,75\nSPINDL/RPM,4800,CLW\nFEDRAT/300,MMPM\nRAPID\n"
     "GOTO/0,0,5\nGOTO/0,0,-5\nRAPID\nRETRCT/30\nGOTO/20,0,-5\n",
     {{"STRAIGHT_FEED", {0, 0, -5}}, {"STRAIGHT_TRAVERSE", {0, 0, 30}}, {"STRAIGHT_FEED", {20, 0, -5}}}},
};

struct OnMill {
  const char* program;
  const MillCase* c;
};
void PrintTo(const OnMill& m, std::ostream* os) { *os << m.program << " " << m.c->name; }

std::vector<OnMill> millCases() {
  std::vector<OnMill> out;
  for (const char* program : {"Tovrick", "Halvetor"})
    for (const MillCase& c : kMillCases) out.push_back({program, &c});
  return out;
}

class MillRetract : public ::testing::TestWithParam<OnMill> {};

TEST_P(MillRetract, TheToolGoesWhereTheProgramSendsIt) {
  const OnMill& m = GetParam();
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  Posting p(m.program, std::string("PARTNO RETRACT\nMACHIN/") + m.program + m.c->body + "FINI\n");
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::string nc = p.in.get("part.VRX");
  const std::vector<PathMove> path = pathOf(runRs274(rs, p.in, "part.VRX"));
  std::size_t first = 0;
  while (first < path.size() && path[first].call != "STRAIGHT_FEED") ++first;
  const std::vector<Move>& want = m.c->moves;
  ASSERT_GE(path.size(), first + want.size()) << nc;
  for (std::size_t k = 0; k < want.size(); ++k) {
    const PathMove& mv = path[first + k];
    EXPECT_EQ(mv.call, want[k].call) << "move " << k << " (block " << mv.n << ")\n" << nc;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(mv.to[a], want[k].to[a], kTol) << "move " << k << " (block " << mv.n << ")\n" << nc;
  }
}

std::string millName(const ::testing::TestParamInfo<OnMill>& i) {
  return std::string(i.param.program) + i.param.c->name;
}

INSTANTIATE_TEST_SUITE_P(Mills, MillRetract, ::testing::ValuesIn(millCases()), millName);

// ---------------------------------------------------------------- the lathe

// Salquin: X a radius in the part program, a diameter on the control. The
// retract height in the part program's units; the RAPID it takes is spent.
TEST(LatheRetract, TheToolGoesWhereTheProgramSendsIt) {
  struct LatheStop {
    double r, z;
    int motion;
  };
  struct Row {
    const char* name;
    const char* units;
    const char* body;
    std::vector<LatheStop> moves;  // from the first cut on, in order (radius, Z, motion code)
  };
  const Row rows[] = {
      {"InchesToMillimetres", ",UNITS,INCHES,OUT,MM",
       "FROM/5,0,5\nTURRET/FACE,7,ADJUST,7\nSPINDL/RPM,1500,CLW\nFEDRAT/0.01,IPR\nRAPID\nGOTO/1,0,0.1\n"
       "GOTO/1,0,-1\nRAPID\nRETRCT/1.5\nRAPID\nGOTO/0.8,0,0.1\nGOTO/0.8,0,-1\n",
       {{25.4, -25.4, 1}, {25.4, 38.1, 0}, {20.32, 2.54, 0}, {20.32, -25.4, 1}}},
      {"RetractTakesTheRapid", "",
       "FROM/5,0,5\nTURRET/FACE,7,ADJUST,7\nSPINDL/RPM,1500,CLW\nFEDRAT/0.01,IPR\nRAPID\nGOTO/1,0,0.1\n"
       "GOTO/1,0,-1\nRAPID\nRETRCT/0.5\nGOTO/0.8,0,-2\n",
       {{1, -1, 1}, {1, 0.5, 0}, {0.8, -2, 1}}},
  };
  for (const Row& row : rows) {
    Posting p("Salquin", std::string("PARTNO RETRACT\nMACHIN/Salquin") + row.units + "\n" + row.body + "FINI\n");
    ASSERT_EQ(p.res.exitCode, 0) << row.name << "\n" << p.res.console;
    const std::vector<std::string> nc = p.nc();
    const std::vector<LatheMove> have = latheMoves(nc);
    std::size_t first = 0;
    while (first < have.size() && have[first].motion != 1) ++first;
    const std::string what = std::string(row.name) + "\n" + p.in.get("part.VRX");
    ASSERT_GE(have.size(), first + row.moves.size()) << what;
    for (std::size_t k = 0; k < row.moves.size(); ++k) {
      const LatheMove& mv = have[first + k];
      EXPECT_NEAR(mv.r, row.moves[k].r, kTol) << "move " << k << ", " << what;
      EXPECT_NEAR(mv.z, row.moves[k].z, kTol) << "move " << k << ", " << what;
      EXPECT_EQ(mv.motion, row.moves[k].motion) << "move " << k << ", " << what;
    }
    const Rs274 rs = prepareRs274();
    if (rs.skip.empty() && !rs.dir.empty()) expectRs274Reads(rs, p.in, nc, "part.ngc", kTol);
  }
}


// ---------------------------------------------------------------- no clearance plane

// A plain RETRCT on a machine that retracts to its clearance plane, with
// none set (the configuration has no CLEARP line, or the part program
// turned it off): the run stops with the message, and nothing after the
// retract is cut at depth.
TEST(NoClearancePlane, ARetractWithNowhereToGoStopsTheRun) {
  struct Row {
    const char* program;
    const char* machin;  // MACHIN/ and what precedes the retract
    const char* after;   // the move the retract stands before
  };
  const Row rows[] = {
      {"Tovrick", "MACHIN/NOCLR\nFROM/0,0,4\nLOADTL/1,LENGTH,3\nSPINDL/RPM,1000,CLW\nFEDRAT/10\nRAPID\nGOTO/1,1,0.5\n"
                  "GOTO/1,1,0\n",
       "GOTO/2,2,0\n"},
      {"Tovrick", "MACHIN/Tovrick\nFROM/0,0,4\nLOADTL/1,LENGTH,3\nSPINDL/RPM,1000,CLW\nFEDRAT/10\nCLEARP/OFF\nRAPID\n"
                  "GOTO/1,1,0.5\nGOTO/1,1,0\n",
       "GOTO/2,2,0\n"},
      {"Salquin", "MACHIN/Salquin\nFROM/5,0,5\nTURRET/FACE,7,ADJUST,7\nSPINDL/RPM,1500,CLW\nFEDRAT/0.01,IPR\nRAPID\n"
                  "GOTO/1,0,0.1\nGOTO/1,0,-1\n",
       "GOTO/0.8,0,-2\n"},
  };
  for (const Row& row : rows) {
    Install in;
    std::string cfg = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/tovrick/Tovrick.CFG");
    cfg.erase(cfg.find("CLEARP/1.0\n"), std::string("CLEARP/1.0\n").size());
    writeFile(in.cfg("NOCLR.CFG"), cfg);
    in.put("part.apt", std::string("PARTNO NO CLEARANCE\n") + row.machin + "RETRCT\n" + row.after + "FINI\n");
    const Result res = in.post(row.program, {"part.apt"});
    const std::string what = std::string(row.program) + " " + row.machin + "\n" + res.console;
    EXPECT_EQ(res.exitCode, 2) << what;
    EXPECT_NE(res.console.find("CAN NOT RETRACT TOOL"), std::string::npos) << what;
    EXPECT_NE(res.console.find("NO CLEARANCE PLANES DEFINED"), std::string::npos) << what;
    // Nothing was written for the move after the retract: the last move of
    // the NC program is the cut before it.
    const std::vector<std::string> nc = lines(in.get("part.VRX"));
    if (std::string(row.program) == "Salquin") {
      const std::vector<LatheMove> moves = latheMoves(nc);
      ASSERT_FALSE(moves.empty()) << what;
      EXPECT_NEAR(moves.back().r, 1, kTol) << what << in.get("part.VRX");
      EXPECT_NEAR(moves.back().z, -1, kTol) << what << in.get("part.VRX");
    } else {
      // (The program stops short of its end, which the interpreter would
      // not read: the blocks themselves.)
      EXPECT_EQ(in.get("part.VRX").find("X2. Y2."), std::string::npos) << what << in.get("part.VRX");
    }
  }
}

// ---------------------------------------------------------------- MODE/INCHES and MODE/MM after a move

// Once the tool has moved, MODE/INCHES or MODE/MM that would change the
// output units is refused with its numbered error: the numbers after it
// stay in the units the control was told.
// Naming the units in force changes nothing.
TEST(ModeUnits, AChangeOfUnitsAfterAMoveIsRefused) {
  struct Row {
    const char* program;
    const char* head;  // up to the first move
    const char* mode;
    int exit;
    const char* message;  // its text, or "" for none
  };
  const char* mill = ",UNITS,MM,OUT,MM\nFROM/0,0,100\nLOADTL/1,LENGTH,100\nSPINDL/RPM,2000,CLW\nFEDRAT/300,MMPM\n";
  const Row rows[] = {
      {"Drunmere", mill, "MODE/INCHES", 1, "- UNITS NOT SAME AS MACHIN UNITS"},
      {"Halvetor", mill, "MODE/INCHES", 1, "- UNITS NOT SAME AS MACHIN UNITS"},
      {"Tovrick", mill, "MODE/INCHES", 1, "- UNITS NOT SAME AS MACHIN UNITS"},
      {"Drunmere", mill, "MODE/MM", 0, ""},
  };
  for (const Row& row : rows) {
    const std::string program = row.program;
    Posting p(program, "PARTNO MODE\nMACHIN/" + program + row.head + "GOTO/0,0,0\n" + row.mode +
                           "\nGOTO/1,0,0\nFINI\n");
    const std::string what = program + " " + row.mode + "\n" + p.res.console + p.in.get("part.VRX");
    EXPECT_EQ(p.res.exitCode, row.exit) << what;
    if (*row.message) {
      EXPECT_NE(p.res.console.find(row.message), std::string::npos) << what;
    }
    const std::vector<std::string> nc = p.nc();
    EXPECT_EQ(p.in.get("part.VRX").find("G20"), std::string::npos) << what;
    // The last cut ends at X1 mm, the tip at Z0.
    if (program == "Drunmere") {
      const std::vector<Stop> stops = tipStops(nc, 250);
      ASSERT_FALSE(stops.empty()) << what;
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(stops.back().tip[a], (head::V3{1, 0, 0})[a], kTol) << what;
    } else {
      const Rs274 rs = prepareRs274();
      if (!rs.skip.empty() || rs.dir.empty()) continue;
      const std::vector<PathMove> path = pathOf(runRs274(rs, p.in, "part.VRX"));
      const PathMove* last = nullptr;
      for (const PathMove& mv : path)
        if (mv.call == "STRAIGHT_FEED") last = &mv;
      ASSERT_NE(last, nullptr) << what;
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(last->to[a], (P3{1, 0, 0})[a], kTol) << what;
    }
  }
}

}  // namespace
}  // namespace zem::test
