// What the machine does after the sequences that take it away from the part
// without the program's moves: a retract, a return to Z home or home, a
// tool change and the program end. The shipped configurations' sequences
// stop the spindle and the coolant, cancel the length offset and move in
// machine coordinates (G53). Read back as a control reads the NC program
// (LinuxCNC's rs274, with the machine's zero set where the program has its
// load point, so that a block in machine coordinates leaves the tool where
// the program believes it stands):
// - every cut after such a sequence is made as the cuts before it: spindle
//   turning, coolant on, the tool's length offset taken up (where the
//   control takes it up), at the programmed feed, at the programmed points,
//   and no rapid move goes into the part;
// - in incremental mode a block in machine coordinates is read in absolute
//   mode, and the moves after it count from where it left the tool;
// - a cut that the machine would still make with the spindle stopped is an
//   error, not a program.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/readback.h"

namespace zem::test {
namespace {

constexpr double kTol = 0.0011;  // four decimals written, one rounding each side
constexpr double kFeed = 10.0;

// A shipped machine: its load point's Z (SET/LOADPT of its configuration),
// where the program has the tool after a block in machine coordinates; how
// far above a point of the part it writes Z (the head-head machine writes
// its pivot: 5.9055 inches (150 mm) above the tip of the 3 inch tool); whether its control
// takes up the tool's length (G43; the head-head machine places the pivot
// itself and cuts under G49).
struct Machine {
  const char* program;
  double loadZ;
  double shiftZ;
  bool lengthOffset;
};
const Machine kHalvetor{"Halvetor", 10, 0, true}, kDrunmere{"Drunmere", 15.7480315, 8.90551181, false},
    kTovrick{"Tovrick", 4, 0, true};

std::string preamble(const Machine& m) {
  return std::string("PARTNO RETRACT\nMACHIN/") + m.program +
         "\nCUTTER/0.25,0\nLOADTL/1,LENGTH,3\nSPINDL/RPM,3000,CLW\nCOOLNT/FLOOD\nFEDRAT/10,IPM\n";
}

struct Posted {
  Install in;
  Result res;
  std::vector<PathMove> path;
};

// `body` after the preamble, then END and FINI; read back when the run ends
// well, every tool `toolLength` long, with the machine's Z zero
// `zeroAbove` above the load point.
void post(const Rs274& rs, const Machine& m, const std::string& body, Posted& out, double toolLength,
          double zeroAbove = 0.0) {
  out.in.put("part.apt", preamble(m) + body + "END\nFINI\n");
  out.res = out.in.post(m.program, {"part.apt"});
  if (out.res.exitCode != 0) return;
  const std::string ngc = withoutWords(out.in, "part.VRX", 'W');
  // The shipped machines work in inches. The interpreter takes no motion
  // code beside a reference return (ZHOME writes the rapid code with it).
  const std::string text = std::regex_replace(out.in.get(ngc), std::regex("G0 G28"), "G28");
  out.in.put(ngc, "G20 G10 L2 P1 Z" + std::to_string(-m.loadZ - zeroAbove) + "\n" + text);
  out.path = pathOf(runRs274(rs, out.in, ngc, {.feeds = true, .state = true, .toolLength = toolLength}));
}

bool cut(const PathMove& mv) { return mv.call == "STRAIGHT_FEED" || mv.arc(); }

// The cuts of the path end at `cuts` (part points, which the machine `m`
// writes shifted up by its shift), in order, each at the programmed feed
// with the spindle turning, the coolant on and the length offset the
// machine cuts with (tools `toolLength` long); no rapid move after the
// first cut goes anywhere below the part's top (Z0). Empty, or what
// differs.
std::string cutsAsBefore(const Machine& m, const std::vector<PathMove>& path, const std::vector<P3>& cuts,
                           double toolLength) {
  std::vector<const PathMove*> feeds;
  for (const PathMove& mv : path)
    if (cut(mv)) feeds.push_back(&mv);
  if (feeds.size() != cuts.size())
    return std::to_string(feeds.size()) + " cuts instead of " + std::to_string(cuts.size());
  const P3 shift = {0, 0, m.shiftZ};
  const double offset = m.lengthOffset ? toolLength : 0.0;
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const PathMove& mv = *feeds[i];
    const std::string which = "cut " + std::to_string(i + 1) + " (block " + std::to_string(mv.n) + "): ";
    for (int a = 0; a < 3; ++a)
      if (std::fabs(mv.to[a] - cuts[i][a] - shift[a]) > kTol) return which + "ends off its point";
    if (std::fabs(mv.feed - kFeed) > 1e-6) return which + "feed " + std::to_string(mv.feed);
    if (!mv.turning) return which + "the spindle stands still";
    if (!mv.coolant) return which + "the coolant is off";
    if (std::fabs(mv.lengthOffset - offset) > 1e-9)
      return which + "length offset " + std::to_string(mv.lengthOffset) + ", not " + std::to_string(offset);
  }
  bool cutting = false;
  for (const PathMove& mv : path) {
    cutting = cutting || cut(mv);
    bool moves = false;
    for (int a = 0; a < 3; ++a) moves = moves || std::fabs(mv.to[a] - mv.from[a]) > kTol;
    if (cutting && !cut(mv) && moves && mv.to[2] < shift[2] - kTol)
      return "a rapid move into the part, block " + std::to_string(mv.n);
  }
  return "";
}

struct Case {
  const char* name;
  const char* body;
  std::vector<P3> cuts;  // the end points of the cuts, in the part
};

// ---------------------------------------------------------------- spindle, coolant, length offset

// After the sequence every cut is made as before it: the restart of the
// next move brings back what the sequence stopped. A move that cuts comes
// down at its feed from where the sequence left the tool; an arc starts
// where the tool was before the sequence; a tap goes in and out with the
// spindle turning.
const Case kStopped[] = {
    {"RetractThenRapidApproach",
     "RAPID\nGOTO/0,0,1\nGOTO/0,0,-0.1\nRETRCT\nRAPID\nGOTO/2,0,0.5\nGOTO/2,0,-0.1\nGOTO/3,0,-0.1\n",
     {{0, 0, -0.1}, {2, 0, -0.1}, {3, 0, -0.1}}},
    {"RetractThenCut", "RAPID\nGOTO/0,0,1\nGOTO/0,0,-0.1\nRETRCT\nGOTO/2,0,-0.1\nGOTO/3,0,-0.1\n",
     {{0, 0, -0.1}, {2, 0, -0.1}, {3, 0, -0.1}}},
    {"ZhomeThenRapidApproach", "RAPID\nGOTO/0,0,1\nGOTO/0,0,-0.1\nZHOME\nRAPID\nGOTO/2,0,0.5\nGOTO/2,0,-0.1\n",
     {{0, 0, -0.1}, {2, 0, -0.1}}},
    {"RetractThenTap",
     "RAPID\nGOTO/0,0,1\nGOTO/0,0,-0.1\nRETRCT\nCYCLE/TAP,DEPTH,0.5,CLEAR,0.1,IPM,10\nGOTO/2,0,0\nCYCLE/OFF\n",
     {{0, 0, -0.1}, {2, 0, -0.5}, {2, 0, 0.1}}},
    {"RetractThenArc", "RAPID\nGOTO/0,0,1\nGOTO/0,0,-0.1\nRETRCT\nCIRCLE/1,0,-0.1,0,0,-1,1,0,0,0,0\nGOTO/2,0,-0.1\n",
     {{0, 0, -0.1}, {0, 0, -0.1}, {2, 0, -0.1}}},
};

// A case on one machine, for the parameterised tests.
struct OnMachine {
  const Machine* machine;
  const Case* c;
};
template <std::size_t N>
std::vector<OnMachine> onMachines(std::initializer_list<const Machine*> machines, const Case (&cases)[N]) {
  std::vector<OnMachine> out;
  for (const Machine* m : machines)
    for (const Case& c : cases) out.push_back({m, &c});
  return out;
}
void PrintTo(const OnMachine& c, std::ostream* os) { *os << c.machine->program << " " << c.c->name; }
std::string caseName(const ::testing::TestParamInfo<OnMachine>& i) {
  return std::string(i.param.machine->program) + i.param.c->name;
}

// The case posted, run to its end without errors, and read back with tools
// `toolLength` long; the test goes on unless this skipped or failed it.
void postCase(const OnMachine& p, double toolLength, Posted& out, double zeroAbove = 0.0) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  post(rs, *p.machine, p.c->body, out, toolLength, zeroAbove);
  ASSERT_EQ(out.res.exitCode, 0) << out.res.console;
}

class RetractRestart : public ::testing::TestWithParam<OnMachine> {};

TEST_P(RetractRestart, CutsAfterTheSequenceAreMadeAsBefore) {
  const OnMachine& p = GetParam();
  Posted out;
  // Tools of length 1: the length offset in force shows.
  postCase(p, 1.0, out);
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_EQ(cutsAsBefore(*p.machine, out.path, p.c->cuts, 1.0), "") << out.in.get("part.VRX");
}

INSTANTIATE_TEST_SUITE_P(FiveAxis, RetractRestart, ::testing::ValuesIn(onMachines({&kHalvetor, &kDrunmere}, kStopped)),
                         caseName);

// ---------------------------------------------------------------- incremental mode

// Under MODE/INCR the retract, the tool change's retract, the return home
// and the program end move in machine coordinates: in absolute mode. The
// move after such a block states its positions in absolute mode, for the
// machine stands where no increment of the program counts from, and the
// incremental mode is stated again after it. The interpreter refuses G53
// in G91.
const Case kIncremental[] = {
    {"Retract", "RAPID\nGOTO/1,1,0.5\nMODE/INCR\nRETRCT\nRAPID\nGOTO/2,1,0.5\nGOTO/2,1,-0.1\n",
     {{2, 1, -0.1}}},
    {"ToolChange",
     "RAPID\nGOTO/1,1,0.5\nGOTO/1,1,-0.1\nMODE/INCR\nLOADTL/2,LENGTH,3\nSPINDL/RPM,3000,CLW\nCOOLNT/FLOOD\n"
     "RAPID\nGOTO/2,1,0.5\nGOTO/2,1,-0.1\n",
     {{1, 1, -0.1}, {2, 1, -0.1}}},
    {"Gohome", "RAPID\nGOTO/1,1,0.5\nGOTO/1,1,-0.1\nMODE/INCR\nGOHOME\nRAPID\nGOTO/2,1,0.5\nGOTO/2,1,-0.1\n",
     {{1, 1, -0.1}, {2, 1, -0.1}}},
    {"GohomeThenCut", "RAPID\nGOTO/1,1,0.5\nGOTO/1,1,-0.1\nMODE/INCR\nGOHOME\nGOTO/2,1,-0.1\nGOTO/3,1,-0.1\n",
     {{1, 1, -0.1}, {2, 1, -0.1}, {3, 1, -0.1}}},
    {"ZhomeThenCut", "RAPID\nGOTO/1,1,0.5\nGOTO/1,1,-0.1\nMODE/INCR\nZHOME\nGOTO/2,1,-0.1\nGOTO/3,1,-0.1\n",
     {{1, 1, -0.1}, {2, 1, -0.1}, {3, 1, -0.1}}},
};

// The approach and the cuts of a case under MODE/INCR, read back with the
// machine's Z zero `zeroAbove` above the load point.
void expectIncremental(const OnMachine& p, double zeroAbove) {
  Posted out;
  // Tools of length 0: with no length to take up, an increment moves the
  // tip by itself on every control (controls differ on an increment in the
  // block that takes up a length offset).
  postCase(p, 0.0, out, zeroAbove);
  if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
  const std::string nc = out.in.get("part.VRX");
  ASSERT_FALSE(out.path.empty()) << nc;
  // A rapid approach reaches its point; the cuts are made as before.
  const std::string body = p.c->body;
  if (body.find("RAPID\nGOTO/2,1,0.5") != std::string::npos) {
    bool approached = false;
    for (const PathMove& mv : out.path)
      approached = approached || (mv.call == "STRAIGHT_TRAVERSE" && std::fabs(mv.to[0] - 2) <= kTol &&
                                  std::fabs(mv.to[1] - 1) <= kTol &&
                                  std::fabs(mv.to[2] - 0.5 - p.machine->shiftZ) <= kTol);
    EXPECT_TRUE(approached) << "the rapid approach never reaches (2, 1, 0.5)\n" << nc;
  }
  EXPECT_EQ(cutsAsBefore(*p.machine, out.path, p.c->cuts, 0.0), "") << nc;
}

class RetractIncremental : public ::testing::TestWithParam<OnMachine> {};

TEST_P(RetractIncremental, MachineCoordinatesInAbsoluteAndMovesFromTheLoadPoint) {
  expectIncremental(GetParam(), 0.0);
}

// The machine's Z zero somewhere else than the program's load point (it is
// the machine's, not the program's): the moves after the sequence reach
// their points all the same.
TEST_P(RetractIncremental, MovesAfterMachineCoordinatesStateWhereTheyGo) {
  expectIncremental(GetParam(), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Mills, RetractIncremental,
                         ::testing::ValuesIn(onMachines({&kHalvetor, &kDrunmere, &kTovrick}, kIncremental)), caseName);

// The five-axis machines' retract moves in machine coordinates (the
// three-axis machine's is a plain Z move at the feed, which reads back as
// a cut of its own).
const Case kIncrementalRetract[] = {
    {"RetractThenCut", "RAPID\nGOTO/1,1,0.5\nGOTO/1,1,-0.1\nMODE/INCR\nRETRCT\nGOTO/2,1,-0.1\nGOTO/3,1,-0.1\n",
     {{1, 1, -0.1}, {2, 1, -0.1}, {3, 1, -0.1}}},
};
INSTANTIATE_TEST_SUITE_P(FiveAxis, RetractIncremental,
                         ::testing::ValuesIn(onMachines({&kHalvetor, &kDrunmere}, kIncrementalRetract)), caseName);

// ---------------------------------------------------------------- a spindle that stays stopped

// A machine whose restart sequence brings back the axes and the length
// offset but not the spindle: a cut after a retract that stopped it is
// error 35, and the run does not end with the success banner. A spindle
// the program itself stopped makes the cut warning 35, as every cut with
// the spindle stopped.
constexpr const char* kNoSpindleRestart =
    "SEQNO/OFF\n"
    "EOT\n"
    "REGDEF/N1,N,410,410,F,1,9999\n"
    "REGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n"
    "REGDEF/G8,G,220,220,T,43,44,49\n"
    "REGDEF/G10,G,220,220,T,52,53,54,55,56,57,58,59,92\n"
    "REGDEF/X1,X,434,433,T,-9999,9999\n"
    "REGDEF/Y1,Y,434,433,T,-9999,9999\n"
    "REGDEF/Z1,Z,434,433,T,-9999,9999\n"
    "REGDEF/W1,W,434,433,T,-9999,9999\n"
    "REGDEF/B1,B,433,433,T,-360,360\n"
    "REGDEF/C1,C,433,433,T,-9999,9999\n"
    "REGDEF/F1,F,411,411,T,0,9999\n"
    "REGDEF/S1,S,510,510,T,0,99999\n"
    "REGDEF/T1,T,210,210,F,0,99\n"
    "REGDEF/H1,H,210,210,F,0,99\n"
    "REGDEF/M3,M,220,220,F,5,3,4,19,21,22,41,42\n"
    "REGDEF/M1,M,220,220,F,6\n"
    "EOT\n"
    "MACRO/RETRCT\n"
    "M3(5)\n"
    "G1(0) G10(53) G8(49) Z1(0)\n"
    "END\n"
    "MACRO/RESTAR4\n"
    "G1(0) X1() Y1() B1() C1()\n"
    "G8() H1() Z1()\n"
    "END\n"
    "MACRO/RESTAR\n"
    "G1(0) X1() Y1() B1() C1()\n"
    "G8() H1() Z1()\n"
    "END\n"
    "EOT\n"
    "EOF\n";

TEST(RetractSpindle, ACutWithTheSpindleStillStoppedIsAnError) {
  struct Row {
    const char* between;  // statements between the retract and the cut
    int exit;             // 1: error 35 reported, 0: none
    bool warned;          // warning 35 reported
  };
  const Row rows[] = {
      {"", 1, false},                                 // nothing starts the spindle again
      {"SPINDL/RPM,2000,CLW\n", 1, false},            // the restart writes no spindle word
      {"SPINDL/OFF\n", 0, true},                      // the program stops it itself
  };
  for (const char* program : {"Halvetor", "Drunmere"}) {
    for (const Row& row : rows) {
      Install in;
      writeFile(in.cfg("NOSPIN.CFG"), kNoSpindleRestart);
      // The spindle starts with its own block once the tool stands over
      // the part.
      in.put("part.apt", std::string("MACHIN/NOSPIN\nFROM/0,0,5\nLOADTL/1\nFEDRAT/10\nRAPID\nGOTO/0,0,1\n") +
                             "SPINDL/RPM,1000,CLW\nGOTO/0,0,-0.1\nRETRCT\n" + row.between +
                             "RAPID\nGOTO/2,0,1\nGOTO/2,0,-0.1\nFINI\n");
      const Result res = in.post(program, {"part.apt"});
      const std::string what = std::string(program) + " with \"" + row.between + "\"\n" + res.console;
      EXPECT_EQ(res.exitCode, row.exit) << what;
      const bool reported = res.console.find("ERROR!  - MACHINING WITH SPINDLE OFF") != std::string::npos;
      EXPECT_EQ(reported, row.exit == 1) << what;
      const bool warned = res.console.find("WARNING - MACHINING WITH SPINDLE OFF") != std::string::npos;
      EXPECT_EQ(warned, row.warned) << what;
    }
  }
}

}  // namespace
}  // namespace zem::test

namespace zem::test {
namespace {

// Two tool changes in incremental mode, each followed by a rapid and a cut
// (the rapid after the second to (3, 2, 0.5), the cut to (4, 2, 0.5)).
constexpr const char* kTwoChangesUnderIncr =
    "GOTO/0,0,1,0,0,1\nGOTO/1,1,0\nMODE/INCR\nGOTO/2,1,0\nCUTTER/0.25,0\nLOADTL/2\nSPINDL/RPM,1000,CLW\n"
    "RAPID\nGOTO/3,2,0.5\nGOTO/3,1,0\nLOADTL/3\nSPINDL/RPM,1000,CLW\nRAPID\nGOTO/3,2,0.5\nGOTO/4,2,0.5\n"
    "MODE/ABSOL\n";

// The run of those changes ended well, and its rapid after the second change
// and the cut after it, read back, reach their points (the mill writes a
// point of the part `shift` away from it).
void expectRapidAndCut(const Readback& rb, const P3& shift) {
  EXPECT_EQ(rb.res.exitCode, 0) << rb.res.console;
  ASSERT_GE(rb.path.size(), 2u);
  const PathMove& rapid = rb.path[rb.path.size() - 2];
  expectNear(rapid.to, plus({3, 2, 0.5}, shift), "the rapid after the change\n" + rb.in.get("part.VRX"));
  EXPECT_EQ(rapid.call, "STRAIGHT_TRAVERSE");
  expectNear(rb.path.back().to, plus({4, 2, 0.5}, shift), "the cut after it\n" + rb.in.get("part.VRX"));
  EXPECT_EQ(rb.path.back().call, "STRAIGHT_FEED");
}

// A tool change in incremental mode on the test machines, whose retract
// sequence moves the tool to no load point (none at all on the table-table
// machine, a rapid to Z0 on the head-head one): the program cannot count
// its next increment from the load point it assumes. The rapid that brings
// the new tool in and the cut after it reach their points (after a second
// change: the table-table machine's first one retracts nothing).
TEST(RetractIncrementalToolChange, MovesAfterTheChangeReachTheirPoints) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body = kTwoChangesUnderIncr;
  for (const Mill* m : {&kHalvetorG91Mill, &kDrunmereMill, &kTovrickMill}) {
    SCOPED_TRACE(m->program);
    const P3 shift = shiftOf(rs, *m);
    Readback rb;
    readBack(rs, *m, body, rb);
    expectRapidAndCut(rb, shift);
  }
}

// The same changes with the load point (the FROM point) five thousandths
// of an inch above where the tool stands at each change, whose sequence
// leaves the tool there: the program has the tool at the load point, the
// control a few units of the last decimal away, more than a four-decimal
// word's rounding. The moves after the change reach their points: the
// first states where it goes rather than an increment from the load point.
TEST(RetractIncrementalToolChange, ALoadPointJustAboveTheToolIsNotWhereTheControlStands) {
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  const std::string body = kTwoChangesUnderIncr;
  for (const Mill* m : {&kHalvetorG91Mill, &kDrunmereMill}) {
    SCOPED_TRACE(m->program);
    const MillVariant v(*m, "", "FROM/0,0,0.005\n" + toolAndSpindle(*m) + "FEDRAT/10\n");
    const P3 shift = shiftOf(rs, *m);
    Readback rb;
    readBack(rs, v.mill, body, rb);
    expectRapidAndCut(rb, shift);
  }
}

}  // namespace
}  // namespace zem::test
