// Codes that share one register and words whose last value no longer tells
// where the machine stands: nothing a control needs may be dropped by the
// modal rule.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/support/install.h"
#include "tests/support/nc_track.h"
#include "tests/support/posting.h"

namespace zem::test {
namespace {

// The NC blocks without their sequence numbers, from the first motion on.
std::vector<std::string> blocks(const std::string& nc) {
  std::vector<std::string> out;
  for (const std::string& l : lines(nc)) {
    if (l.empty() || (l[0] != 'N' && l[0] != '/')) continue;
    std::string block = l.substr(l.find(' ') + 1);
    if (l[0] == '/') block.insert(0, 1, '/');
    out.push_back(block);
  }
  return out;
}

TEST(Modal, ReturnsRetractsAndSharedCodesKeepEveryWord) {
  Install in;
  in.put("p.apt",
         "PARTNO/T\n"
         "MACHIN/Halvetor,UNITS,MM,OUT,MM\n"
         "FROM/0,0,100\n"
         "CUTTER/10,0\n"
         "LOADTL/1\n"
         "SPINDL/RPM,1000,CLW\n"
         "FEDRAT/500\n"
         "GOTO/0,0,0\n"
         "RETRCT\n"
         "GOTO/0,0,0\n"     // Z0 again after the retract: the control stands at home
         "GOTO/10,0,0\n"
         "GOHOME/XAXIS\n"
         "GOTO/10,0,0\n"    // X10 again after the reference return
         "GOHOME/XAXIS\n"   // a second return writes its G28 again
         "DWELL/2\n"
         "GOTO/20,0,0\n"    // after the dwell: the feed mode and the feed
         "OPSKIP/ON\n"
         "GOTO/30,0,0\n"
         "OPSKIP/OFF\n"
         "GOTO/40,0,0\n"    // the length offset comes back before the feed mode
         "FINI\n");
  Result res = in.post("Halvetor", {"p.apt"});
  ASSERT_EQ(res.exitCode, 0) << res.console;
  std::vector<std::string> b = blocks(in.get("p.VRX"));
  auto at = std::find(b.begin(), b.end(), "G0 G49 G53 Z0.");
  ASSERT_NE(at, b.end());
  std::vector<std::string> tail(at, b.end());
  // After a block in machine coordinates or a reference return the next
  // move writes every linear axis: none stands where its last word put it.
  const std::vector<std::string> want = {
      "G0 G49 G53 Z0.",          // the retract: spindle, coolant and length offset off
      "G54 T1",                  // the restart brings them back, above the point
      "S1000 M3",
      "G0 X0. Y0. B0. C0.",
      "G43 Z100. H1 M9",         // at the load point's height, where the retract left the tool
      "G94",
      "G1 Z0. F500.",            // Z written although its last word was 0, at the feed
      "X10.",
      "G28 G91 X0.",
      "G90",                     // back to absolute before anything else
      "G94",
      "X10. Y0. Z0. F500.",      // X written although its last word was 10
      "G28 G91 X0.",             // the second return with its code
      "G90",
      "G4 P2.",
      "G94",
      "X20. Y0. Z0. F500.",      // the feed follows the change of feed mode
      "/X30.",
      "G43 H1",                  // the length offset is not overwritten by G94
      "G94",
      "X40. F500.",
  };
  ASSERT_GE(tail.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + static_cast<long>(want.size())), want);
}

// ---------------------------------------------------------------- where the control stands

constexpr const char* kPrograms[] = {"Halvetor", "Drunmere", "Tovrick", "Salquin"};

bool fiveAxis(const std::string& program) { return program == "Halvetor" || program == "Drunmere"; }

// Both unknown, or equal within the rounding of the words.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-6; }

std::string show(const Stand& s) {
  std::ostringstream o;
  o << "(" << s.x << ", " << s.y << ", " << s.z << ")";
  return o.str();
}

void expectStand(const Stand& have, const Stand& want, const std::string& what) {
  EXPECT_TRUE(same(have.x, want.x) && same(have.y, want.y) && same(have.z, want.z))
      << what << ": stands at " << show(have) << ", should stand at " << show(want);
}

// The moves of the incremental runs: equal increments one after the other,
// a rapid that rises and one that falls, and on the 5-axis machines a rapid
// that tilts the tool below the clearance plane (the table-table machine
// retracts first, so one statement writes Z twice) and cuts on the tilt.
std::string incrementalProgram(const std::string& program, const std::string& mode) {
  // The lathe takes a feed only with its mode (per minute or per revolution).
  const std::string feed = program == "Salquin" ? "FEDRAT/MMPM,500\n" : "FEDRAT/500\n";
  std::string s = "PARTNO/INCREMENTS\nMACHIN/" + program +
                  ",UNITS,MM,OUT,MM\nFROM/0,0,60\nCUTTER/10,0\nLOADTL/1\nSPINDL/RPM,1000,CLW\n" + feed +
                  "CLEARP/50\nGOTO/0,0,.5\nRETRCT/AUTO,ON\n" +
                  mode +
                  "\nGOTO/1,0,.5\nGOTO/2,0,.5\nGOTO/2,0,1.5\nGOTO/2,0,2.5\nRAPID\nGOTO/5,0,20\nRAPID\nGOTO/5,0,2\n";
  if (fiveAxis(program))
    s += "RAPID\nGOTO/5,0,2,0,-0.5,0.8660254\nGOTO/6,0,2,0,-0.5,0.8660254\nGOTO/6,1,2,0,-0.5,0.8660254\n";
  return s + "MODE/ABSOL\nGOTO/1,1,1" + (fiveAxis(program) ? ",0,0,1" : "") + "\nFINI\n";
}

// In incremental mode every move is written, also one as long as the move
// before it, and a block that follows another of the same statement moves
// on from where that one left the axis: after every statement the control
// stands where the same program leaves it in absolute mode, on every
// machine.
TEST(Modal, IncrementalModeReachesEveryPointOfAbsoluteMode) {
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    Posting absolute(program, incrementalProgram(program, "MODE/ABSOL"));
    Posting incremental(program, incrementalProgram(program, "MODE/INCR"));
    ASSERT_EQ(absolute.res.exitCode, 0) << absolute.res.console;
    ASSERT_EQ(incremental.res.exitCode, 0) << incremental.res.console;
    const std::map<int, Stand> want = standAfter(absolute.listing());
    const std::map<int, Stand> have = standAfter(incremental.listing());
    ASSERT_EQ(have.size(), want.size());
    int compared = 0;
    for (const auto& [isn, w] : want) {
      if (isn < 9) continue;  // up to the first move
      expectStand(have.at(isn), w, "after statement " + std::to_string(isn));
      ++compared;
    }
    EXPECT_GE(compared, 12);
    // The last move, back in absolute mode (the statement before FINI): on
    // the 3-axis mill at (1, 1, 1).
    if (program == "Tovrick") expectStand(std::prev(have.end(), 2)->second, {1, 1, 1}, "at the end");
  }
}

// The spindle speed each M3 starts the spindle at, as a control keeps the
// S word (modal).
std::vector<double> startSpeeds(const std::vector<std::string>& nc) {
  std::vector<double> out;
  double s = -1;
  for (const std::string& l : nc) {
    if (!isBlock(l)) continue;
    std::istringstream words(l);
    std::string w;
    bool start = false;
    while (words >> w) {
      if (w[0] == 'S') s = std::atof(w.c_str() + 1);
      if (w == "M3" || w == "M03") start = true;
    }
    if (start) out.push_back(s);
  }
  return out;
}

// After a tool change the restart runs with the spindle off: its speed is
// not written, so the speed the next SPINDL asks for goes out with its M3
// (a word counts as written only when a block wrote it).
TEST(Modal, TheSpeedAfterAToolChangeIsWrittenWithItsStart) {
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    Posting p(program,
              "PARTNO/SPEEDS\nMACHIN/" + program +
                  "\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1\nSPINDL/RPM,1000,CLW\nFEDRAT/10,IPM\nGOTO/1,0,0\n"
                  "LOADTL/2\nGOTO/2,0,0\nSPINDL/RPM,9000,CLW\nGOTO/2,1,0\nFINI\n");
    ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
    EXPECT_EQ(startSpeeds(p.nc()), (std::vector<double>{1000, 9000}));
  }
}

// The F word of the first feed move.
std::string firstFeed(const std::vector<std::string>& nc) {
  for (const std::string& l : nc) {
    if (!isBlock(l)) continue;
    std::istringstream words(l);
    std::string w;
    while (words >> w)
      if (w[0] == 'F') return w;
  }
  return "";
}

// Without UNITS on MACHIN/ (as the shipped examples name their machines) a
// feed is rounded as the F word writes it: 7.5 stays 7.5, on every machine.
TEST(Modal, FeedsKeepTheDecimalsOfTheFWordWithoutUnits) {
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    Posting p(program, "PARTNO/FEED\nMACHIN/" + program +
                           "\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1\nSPINDL/RPM,3000,CLW\nFEDRAT/7.5,IPM\n"
                           "GOTO/1,0,0\nGOTO/2,0,0\nFINI\n");
    ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
    EXPECT_EQ(firstFeed(p.nc()), "F7.5");
  }
}

// ORIGIN/DATUM declares where the control stands: its block carries the
// set-position code every time, the second one too, and moves nothing; the
// next move reaches its point with every axis written.
TEST(Modal, EverySetPositionBlockCarriesItsCode) {
  for (const std::string program : {"Halvetor", "Tovrick", "Salquin"}) {
    SCOPED_TRACE(program);
    Posting p(program, "PARTNO/DATUM\nMACHIN/" + std::string(program) +
                           "\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1\nSPINDL/RPM,3000,CLW\nFEDRAT/10,IPM\n"
                           "GOTO/1,0,0\nORIGIN/DATUM,5,5,0\nGOTO/2,0,0\nORIGIN/DATUM,5,5,0\nGOTO/3,0,0\nFINI\n");
    ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
    std::map<int, int> moves;
    const std::map<int, Stand> at = standAfter(p.listing(), &moves);
    int presets = 0;
    for (const std::string& l : p.nc())
      if (isBlock(l) && l.find(" G92 ") != std::string::npos) ++presets;
    EXPECT_EQ(presets, 2);
    EXPECT_EQ(moves[9], 0);
    EXPECT_EQ(moves[11], 0);
    EXPECT_EQ(moves[12], 1);
    // The mills stand at the declared point, then at the programmed one.
    if (std::string(program) != "Salquin") {
      expectStand(at.at(11), {5, 5, 0}, "after the second ORIGIN/DATUM");
      expectStand(at.at(12), {3, 0, 0}, "after the move that follows it");
    }
  }
}

// A return home (the GOHOME sequence of the shipped configurations: G53
// blocks in machine coordinates), or the tool-change retract of Tovrick's
// RAPID, GOTO/0,0,97: no axis stands where its last word put it. The moves
// that follow write every axis, X and Y before Z comes down, and bring the
// control where the same program without the return brings it.
TEST(Modal, AfterMachineCoordinatesTheNextMoveWritesEveryAxis) {
  struct Case {
    std::string program;
    std::string home, instead;  // the return, and a statement that moves nothing
    std::vector<int> compared;  // statements after which both runs stand alike
  } cases[] = {
      {"Halvetor", "GOHOME", "PPRINT NOTE", {12, 13}},
      {"Drunmere", "GOHOME", "PPRINT NOTE", {12, 13}},
      {"Tovrick", "GOHOME", "PPRINT NOTE", {12, 13, 17}},
      {"Tovrick", "PPRINT NOTE", "PPRINT NOTE", {12, 13, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.home);
    auto part = [&](const std::string& home, const std::string& retract) {
      return "PARTNO/HOME\nMACHIN/" + c.program +
             "\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1\nSPINDL/RPM,3000,CLW\nFEDRAT/10,IPM\nGOTO/0,0,2\n"
             "GOTO/0,0,1\n" +
             home + "\nRAPID\nGOTO/0,0,1\nGOTO/0,0,0\nRAPID\n" + retract + "\nRAPID\nGOTO/2,2,0\nFINI\n";
    };
    // Tovrick's tool-change point retracts through the RETRCT sequence.
    const bool retracts = c.program == "Tovrick";
    Posting with(c.program, part(c.home, retracts ? "GOTO/0,0,97" : "GOTO/0,0,3"));
    Posting without(c.program, part(c.instead, "GOTO/0,0,3"));
    ASSERT_EQ(with.res.exitCode, 0) << with.res.console;
    ASSERT_EQ(without.res.exitCode, 0) << without.res.console;
    int blind = 0;
    const std::map<int, Stand> have = standAfter(with.listing(), nullptr, &blind);
    const std::map<int, Stand> want = standAfter(without.listing());
    for (int isn : c.compared) {
      ASSERT_TRUE(want.at(isn).known());
      expectStand(have.at(isn), want.at(isn), "after statement " + std::to_string(isn));
    }
    EXPECT_EQ(blind, 0) << "Z came down with X or Y nowhere known";
  }
}

}  // namespace
}  // namespace zem::test
