// Generated part programs posted on the three mills and read back as a
// control reads them (LinuxCNC's rs274, tests/support/readback.h): the path
// the interpreter drives must be the part program's own. Each program is in
// inches or millimetres, written in inches or millimetres, and mixes
// straight moves (absolute, and incremental stretches: every test machine
// writes G90/G91), rapid moves, feeds per minute and per revolution with
// spindle speed changes, arcs in the XY, ZX and YZ planes (under, at and
// over half a turn, whole circles, helices of whole turns), the circle
// output switches (whole arcs or quadrants, centres or radius; the centres
// incremental, or absolute for the whole program, the control set up with
// G90.1), ORIGIN and TRANS shifts of four decimals, a speed or a feed
// right after an arc, cycles in either mode (drilling, peck, chip-break,
// counterbore and countersink with a dwell, tapping, reaming and boring
// cycles, written as moves after CYCLE/EXPAND where the machine does that;
// helical bores and threads; over one to three holes, sometimes turned on
// again with CYCLE/ON for further holes; the drilling cycles after a
// helical one written as moves on the machines that do that; between two
// holes a retract, a change of the output units or of the mode, a tool
// change or an arc), and retracts (to a height, also right after an arc;
// plain ones on the machines whose retract takes the tool up). The 5-axis mills run twice: on the small test machines and on
// their shipped configurations, whose sequences retract as a real
// control's do (spindle and coolant off, length offset off, Z to the
// machine's zero in machine coordinates). For every run that ends with
// status 0:
// - every GOTO point is reached, in order, and nothing else is cut between
//   them: a feed point by one feed move at the programmed feed, a RAPID
//   point by rapid moves only; after a retract a feed point may first be
//   approached at rapid from above, never down to it;
// - every arc turns about the programmed centre, the programmed way and by
//   the programmed angle, at the programmed feed, and ends at its end point;
// - every drilled hole is approached at rapid and cut there from its R
//   plane to its depth and no deeper, new material only at the cycle's feed
//   and never at rapid, with its dwell at the bottom, and left at its
//   return level (the R plane, or the initial level: where the control
//   stood when it was given the cycle whole, or on a machine that writes
//   its holes as moves the clearance plane above the hole; no lower than
//   the R plane where the machine's sequences leave that open); every
//   milled hole is cut in whole turns about its centre at its pass radius,
//   at the cycle's feed, down to its depth and no deeper, within its
//   circle; nothing is drilled after CYCLE/OFF;
// - a retract takes the tool straight up, to the height it names;
// - every cut is made with the spindle turning and the coolant as at the
//   first cut.
// Positions are compared to a few units of the last decimal written, feeds
// to the F word's decimal. The machine writes a point of the part at a
// fixed other place (the head's pivot on Drunmere): that shift is measured
// once per machine and units.
// ZEM_READBACK_PROGRAMS sets how many programs a machine posts (24 by
// default), ZEM_READBACK_SEED draws other ones (tests/support/draw.h);
// ZEM_PATH_DEBUG=1 lists the interpreter's path of a program that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/draw.h"
#include "tests/support/readback.h"

namespace zem::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Feeds as the F words write them: one decimal.
constexpr double kFeedTol = 0.0501;

constexpr double kNoRetract = -1e9;

// The 5-axis mills with their shipped configurations (installed with the
// programs), coolant on.
const Mill kHalvetorShipped = {"Halvetor", nullptr,
                               "MACHIN/Halvetor\nLOADTL/1\nSPINDL/RPM,1000,CLW\nCOOLNT/FLOOD\nFEDRAT/10\n"};
const Mill kDrunmereShipped = {"Drunmere", nullptr,
                               "MACHIN/Drunmere\nLOADTL/1\nSPINDL/RPM,1000,CLW\nCOOLNT/FLOOD\nFEDRAT/20\n"};

// A mill and what its configuration can show the interpreter.
struct Machine {
  const char* name;
  const Mill* mill;
  bool incremental;  // G90/G91 are written (MODE/INCR can be read back)
  bool planes;       // G17/G18/G19 are written (arcs outside XY)
  bool pitch;        // the PITCH statement exists
  bool times;        // the circle record with TIMES exists
  bool threadClear;  // CYCLE/THREAD takes a clearance of its own
  // The machine Z in inches a plain RETRCT takes the tool to (kNoRetract:
  // the configuration's retract takes it nowhere in particular; not drawn).
  double retractZ;
  // Blocks that set the interpreter up as the machine is set up: the
  // machine's zero at its load point, where the program has the tool after
  // a block in machine coordinates (the shipped machines work in inches).
  const char* setup;
  // The configuration has the units register: the output units may change
  // in the middle of a program (without it such a change is an error).
  bool unitsCode;
  // Drilling cycles are written as moves: after CYCLE/EXPAND, and after a
  // milled bore or thread until CYCLE/EXPAND,OFF (else the canned cycle).
  bool expands;
  // Inches above a hole's top that such a hole returns to for the initial
  // level: the configuration's clearance plane (never below the R plane).
  double clearPlane;
  // The configuration has the tool's radius register: cutter compensation
  // can be written (without it CUTCOM is refused).
  bool compensation;
  // The plain RETRCT is the machine's retract sequence (to machine zero):
  // the next move comes back in through the restart, at a height of its
  // own (else it is a move to the retract height).
  bool retractSequence;
};
const Machine kMachines[] = {
    {"Halvetor", &kHalvetorG91Mill, true, true, true, true, false, kNoRetract, "", false, false, 0, false, false},
    // (Its clearance box reaches 10 above the part.)
    {"Drunmere", &kDrunmereMill, true, false, false, true, false, kNoRetract, "", false, true, 10, true, false},
    {"Tovrick", &kTovrickMill, true, true, false, false, true, 2, "", false, true, 2, true, false},  // its own retract: to CLEARP/2
    {"HalvetorShipped", &kHalvetorShipped, true, true, true, true, false, 10, "G20 G10 L2 P1 Z-10\n", true, false, 0, true, true},
    {"DrunmereShipped", &kDrunmereShipped, true, false, false, true, false, 15.7480315,
     "G20 G10 L2 P1 Z-15.7480315\n", true, true, 0, true, true},
};
void PrintTo(const Machine& m, std::ostream* os) { *os << m.name; }

// The units of a generated program: the part program's and the NC
// program's.
struct Units {
  const char* machin;  // what MACHIN/ adds to the configuration's name
  double in;           // length of a drawn unit in the part program's units
  double out;          // output units to a part program unit (the unit factor)
  int decimals;        // decimals of the written coordinates
  double inch;         // output units an inch
  const char* set;     // the SET/UNITS statement that changes to them
  bool mmIn, mmOut;
};
const Units kUnits[] = {
    {"", 1.0, 1.0, 4, 1.0, "SET/UNITS,INCHES,OUT,INCHES", false, false},
    {",UNITS,MM,OUT,INCHES", 25.0, 1 / 25.4, 4, 1.0, "SET/UNITS,MM,OUT,INCHES", true, false},
    {",UNITS,INCHES,OUT,MM", 1.0, 25.4, 3, 25.4, "SET/UNITS,INCHES,OUT,MM", false, true},
    {",UNITS,MM,OUT,MM", 25.0, 1.0, 3, 25.4, "SET/UNITS,MM,OUT,MM", true, true},
};

// What the interpreter must show for one statement (or the few that belong
// together), in the part's frame shifted by ORIGIN and TRANS, in inches
// (the interpreter's moves are read in inches whatever G20 or G21 is in
// force: a program may change its output units on the way).
struct Want {
  enum Kind { Point, Arc, Hole, Bore, Retract, ToolChange } kind = Point;
  P3 at{};           // the point reached: a GOTO's point, an arc's end, the hole's top; a retract's height (Z)
  bool rapid = false;
  bool afterRetract = false;  // points: the statement before was a retract
  double feed = 0;   // the feed of every feed move (a hole's: its cutting feed)
  P3 centre{};       // arcs
  int normal = 2;
  double turned = 0;  // signed degrees, counter-clockwise as G17/G18/G19 read the plane
  double radius = 0;  // arcs; a milled hole's pass radius
  double bottom = 0;  // holes
  double clear = 0;   // drilled holes: the R plane above the top
  bool initial = false;  // drilled holes: the return to the initial level (RTRCTO)
  double level = kNoRetract;  // such holes: the Z of that level (kNoRetract: not known)
  double dwell = 0;   // drilled holes: seconds at the bottom
  double pitch = 0;   // helices with a PITCH: the depth of the first turn (0: not checked)
  std::string apt;    // the statements, for the report
  double feedTol = kFeedTol;  // the F word's last decimal, inches a minute
  bool xy = false;  // points: reached under cutter compensation, in the XY plane
  bool anywhere = false;  // tool changes: the machine's retract goes nowhere in particular
};

// Rounds to the six decimals a generated statement is written with, so that
// the expected values are the written ones.
double six(double v) {
  const double r = std::round(v * 1e6) / 1e6;
  return r == 0 ? 0.0 : r;
}
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", six(v));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
std::string nums(const P3& p) { return num(p[0]) + "," + num(p[1]) + "," + num(p[2]); }
P3 sixes(const P3& p) { return {six(p[0]), six(p[1]), six(p[2])}; }
bool near(const P3& a, const P3& b, double tol) {
  return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol && std::fabs(a[2] - b[2]) <= tol;
}

// A generated program: its units, its statements and what each must cut.
struct Program {
  const Units* units = &kUnits[0];  // at the start
  bool changesUnits = false;        // the output units change on the way
  std::string apt;
  std::vector<Want> wants;
  std::string setup;  // the control's setting up before the program (G90.1 for absolute centres)
};

// The generator's view of the part program as it stands. Points are drawn
// in drawn units and written in the part program's (times `in`); what the
// interpreter must show is in inches.
struct Gen {
  const Units* units = &kUnits[0];  // the units in force
  P3 at{0, 0, 1};  // the part point, drawn units
  P3 origin{}, trans{};  // inches
  double feed = 0;    // the feed per minute in force, inches
  double perRev = 0;  // the feed per revolution in force (inches), 0 per minute
  double rpm = 1000;  // the spindle speed
  bool incr = false;
  bool absCentres = false;  // SET/CIRCLE,...,ABS for the whole program
  double clear = 0;         // the clearance of the last cycle statement, inches (THREAD takes it on the core)
  double cutter = 0;        // the cutter's radius, inches
  bool fresh = true;      // the frame changed: the next statement must be a GOTO
  bool afterRapid = false;  // the last statement was a rapid GOTO
  bool afterCycle = false;  // the last statement was CYCLE/OFF
  bool afterRetract = false;  // the last statement was a retract
  bool afterToolChange = false;  // the last statement was a tool change
  bool expanded = false;  // drilling cycles are written as moves (a milled bore or thread turned that on)
  // What goes between two holes next, in a canned and in an expanded
  // cycle: each in turn (counted on through the programs).
  std::array<int, 2> between{};
  // Inches to a part program unit.
  double inches() const { return units->out / units->inch; }
  // Inches to a drawn unit.
  double k() const { return units->in * inches(); }
  // A drawn point in inches, in the part's frame shifted by ORIGIN and
  // TRANS.
  P3 frame(const P3& p) const {
    return {p[0] * k() - origin[0] + trans[0], p[1] * k() - origin[1] + trans[1], p[2] * k() - origin[2] + trans[2]};
  }
  // A drawn length as the part program writes it.
  double len(double v) const { return v * units->in; }
  // The feed a spindle speed or FEDRAT leaves in force.
  void perRevolution() {
    if (perRev > 0) feed = perRev * rpm;
  }
  // A feed the part program writes, in inches a minute.
  void perMinute(double written) {
    perRev = 0;
    feed = written * inches();
  }
  // The last decimal of the F word in inches a minute.
  double feedTol() const { return kFeedTol / units->inch; }
};

constexpr double kFeeds[] = {5, 12.5, 20, 35};  // inches a minute; 25 times that in millimetres
constexpr double kPerRev[] = {0.003, 0.004, 0.005, 0.008};  // inches a revolution; 25 times that in millimetres
constexpr int kSpeeds[] = {800, 1000, 1250, 1600, 2000};
constexpr double kGrid[] = {-3, -2, -1.5, -1, 0, 0.5, 1, 2, 2.5, 3};
constexpr double kHeights[] = {-1, -0.5, 0, 0.5, 1};

// A height of kHeights strictly between `low` and `high`; any of them where
// none lies between.
double heightBetween(Draw& d, double low, double high) {
  double fit[std::size(kHeights)];
  std::size_t n = 0;
  for (double h : kHeights)
    if (h > low && h < high) fit[n++] = h;
  return n == 0 ? d.pick(kHeights) : fit[d.below(n)];
}

// A drawn point as the part program writes it.
P3 scaled(const Gen& g, const P3& p) { return {g.len(p[0]), g.len(p[1]), g.len(p[2])}; }

void gotoPoint(Program& p, Gen& g, const P3& to, bool rapid) {
  Want w;
  w.kind = Want::Point;
  w.at = g.frame(to);
  w.rapid = rapid;
  w.feed = g.feed;
  w.feedTol = g.feedTol();
  w.afterRetract = g.afterRetract;
  w.apt = std::string(rapid ? "RAPID\n" : "") + "GOTO/" + nums(scaled(g, to)) + "\n";
  p.apt += w.apt;
  p.wants.push_back(w);
  g.at = to;
  g.fresh = false;
  g.afterRapid = rapid;
  g.afterCycle = false;
  g.afterRetract = false;
  g.afterToolChange = false;
}

// A retract from where the tool stands (`standZ`, the machine's Z, inches,
// the tip `shiftZ` below it): plain, to the machine's retract height, where
// the machine has one; or to a height above the tool (RETRCT/z: a height of
// the tip in the part program's units, which the machine writes as it
// writes the tip at that height, less ORIGIN and TRANS). A part program
// goes on with a GOTO.
void retract(Draw& d, Program& p, Gen& g, const Machine& m, double standZ, double shiftZ) {
  constexpr double kRises[] = {0.5, 1, 2.5};  // inches
  Want w;
  w.kind = Want::Retract;
  if (m.retractZ != kNoRetract && d.below(2) && standZ < m.retractZ - 0.5) {
    w.at = {0, 0, m.retractZ - shiftZ};
    w.apt = "RETRCT\n";
  } else {
    const double z = six((standZ - shiftZ + d.pick(kRises)) / g.inches());
    w.at = {0, 0, z * g.inches()};
    w.apt = "RETRCT/" + num(z) + "\n";
  }
  p.apt += w.apt;
  p.wants.push_back(w);
  g.fresh = true;
  g.afterRapid = false;
  g.afterRetract = true;
}

// A tool change (the same cutter, a tool of the same length, the spindle
// and the coolant as before turned on again), most often in incremental
// mode: the change takes the tool up and away as its sequence does, and the
// part program goes on with a rapid GOTO, which brings the new tool in.
void toolChange(Draw& d, Program& p, Gen& g, const Machine& m) {
  if (m.incremental && !g.incr && d.below(4) != 0) {
    p.apt += "MODE/INCR\n";
    g.incr = true;
  }
  Want w;
  w.kind = Want::ToolChange;
  w.anywhere = m.retractZ == kNoRetract;
  w.apt = "CUTTER/" + num(g.len(0.25)) + ",0\nLOADTL/" + std::to_string(2 + d.below(8)) + "\nSPINDL/RPM," +
          std::to_string(static_cast<int>(g.rpm)) + ",CLW\n";
  if (std::string(m.mill->preamble).find("COOLNT/FLOOD") != std::string::npos) w.apt += "COOLNT/FLOOD\n";
  p.apt += w.apt;
  p.wants.push_back(w);
  g.cutter = 0.125 * g.k();
  g.fresh = true;
  g.afterRapid = false;
  g.afterRetract = true;
  g.afterToolChange = true;
}

// An arc from the current point about an axis of the machine (normal 0 X,
// 1 Y, 2 Z), `sense` +1 counter-clockwise as the plane's G code reads it,
// `sweep` degrees in (0, 360]; written as the 12-word CIRCLE record with its
// end point GOTO (XY only), or as a drive statement with INDIRV (over
// continuation lines: a line holds 120 columns, and millimetres make long
// numbers).
void arc(Draw& d, Program& p, Gen& g, int normal, int sense, double sweep, bool drive) {
  constexpr int kFirst[3] = {1, 2, 0}, kSecond[3] = {2, 0, 1};
  constexpr double kRadii[] = {0.5, 1, 1.5, 2.5};
  constexpr double kStarts[] = {0, 30, 90, 135, 180, 240, 270, 315};
  const int a = kFirst[normal], b = kSecond[normal];
  const double r = d.pick(kRadii), t0 = d.pick(kStarts) * kPi / 180, t1 = t0 + sense * sweep * kPi / 180;
  P3 c = g.at;
  c[a] -= r * std::cos(t0);
  c[b] -= r * std::sin(t0);
  c = sixes(c);
  P3 end = c;
  end[a] += r * std::cos(t1);
  end[b] += r * std::sin(t1);
  end[normal] = g.at[normal];
  end = sweep == 360 ? g.at : sixes(end);
  Want w;
  w.kind = Want::Arc;
  w.centre = g.frame(c);
  w.at = g.frame(end);
  w.normal = normal;
  w.turned = sense * sweep;
  w.radius = r * g.k();
  w.feed = g.feed;
  w.feedTol = g.feedTol();
  const P3 cw = scaled(g, c), ew = scaled(g, end);
  if (!drive) {
    // Counter-clockwise with the axis against the tool.
    w.apt = "CIRCLE/" + nums(cw) + ",0,0," + (sense > 0 ? "-1" : "1") + "," + num(g.len(r)) + ",0,0,0,0\nGOTO/" +
            nums(ew) + "\n";
  } else {
    // The initial direction: the axis crossed with the radius, the way the arc turns.
    P3 n{}, rad{}, dir{};
    n[normal] = 1;
    for (int k = 0; k < 3; ++k) rad[k] = g.at[k] - c[k];
    dir = {n[1] * rad[2] - n[2] * rad[1], n[2] * rad[0] - n[0] * rad[2], n[0] * rad[1] - n[1] * rad[0]};
    for (double& v : dir) v *= sense;
    w.apt = "INDIRV/" + nums(dir) + "\n";
    if (normal == 2) {
      w.apt += "GOFWD/(CIRCLE/" + nums(cw) + "," + num(g.len(r)) + "),ON,$\n  (LINE/" + nums(cw) + "," + nums(ew) +
               ")\n";
    } else {
      w.apt += "GOFWD/(CYLNDR/" + nums(cw) + "," + nums(n) + "," + num(g.len(r)) + "),ON,$\n  (PLANE/(POINT/" +
               nums(cw) + "),$\n  (POINT/" + nums(ew) + "),(POINT/" + nums(plus(cw, n)) + "))\n";
    }
  }
  p.apt += w.apt;
  p.wants.push_back(w);
  g.at = end;
  g.afterRapid = false;
}

// A helix in XY down from the current point: the 14-word record with
// TIMES, or the drive statement with its turn count n. Its end point lies
// below the start (n whole turns), or a quarter, a half or three quarters
// of a turn on from it: the tool reaches the end the n-th time, n - 1 whole
// turns and that part of one, on every mill and in either form.
void helix(Draw& d, Program& p, Gen& g, const Machine& m) {
  constexpr double kRadii[] = {0.5, 1, 2};
  constexpr double kDrops[] = {0.3, 0.5, 1};
  const int sense = d.below(2) ? 1 : -1, turns = 2 + static_cast<int>(d.below(2));
  const double r = d.pick(kRadii);
  const P3 c = sixes({g.at[0] - r, g.at[1], g.at[2]});
  // Quarters of a turn from the start (at +X from the centre) to the end,
  // the way the helix turns: 0, the end below the start.
  const int quarters = d.below(2) ? 0 : 1 + static_cast<int>(d.below(3));
  constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
  const std::size_t q = static_cast<std::size_t>(sense > 0 ? quarters : (4 - quarters) % 4);
  const P3 end = sixes({c[0] + r * kCos[q], c[1] + r * kSin[q], g.at[2] - d.pick(kDrops)});
  Want w;
  w.kind = Want::Arc;
  w.centre = g.frame(c);
  w.at = g.frame(end);
  w.turned = quarters == 0 ? sense * 360.0 * turns : sense * (360.0 * (turns - 1) + 90.0 * quarters);
  w.radius = r * g.k();
  w.feed = g.feed;
  w.feedTol = g.feedTol();
  const P3 cw = scaled(g, c), ew = scaled(g, end);
  // (PITCH is a length of the part program, and the first turn goes down
  // by it, or to the end when that is nearer.)
  if (m.pitch && d.below(2)) {
    const double pitch = six(g.len(g.at[2] - end[2]) / turns * (d.below(2) ? 1.5 : 0.5));
    w.apt = "PITCH/" + num(pitch) + "\n";
    w.pitch = pitch * g.inches();
  }
  if (m.times && d.below(2))
    w.apt += "CIRCLE/" + nums(cw) + ",0,0," + (sense > 0 ? "-1" : "1") + "," + num(g.len(r)) + ",0,0,0,0,TIMES," +
             std::to_string(turns) + "\nGOTO/" + nums(ew) + "\n";
  else
    w.apt += "INDIRV/0," + std::to_string(sense) + ",0\nGOFWD/(CIRCLE/" + nums(cw) + "," + num(g.len(r)) + "),ON," +
             std::to_string(turns) + ",INTOF,$\n  (LINE/" + nums(cw) + "," + nums(ew) + ")\n";
  p.apt += w.apt;
  p.wants.push_back(w);
  g.at = end;
  g.afterRapid = false;
}

// Cutter compensation right after an arc outside the XY plane: CUTCOM/LEFT
// or RIGHT, one or two feed moves in XY, CUTCOM/OFF and a move off the
// contour. The test tools
// measure no radius: the control cuts the programmed path, and it must cut
// it with the XY plane in force (it offsets in the plane in force).
void compensation(Draw& d, Program& p, Gen& g) {
  p.apt += d.below(2) ? "CUTCOM/LEFT\n" : "CUTCOM/RIGHT\n";
  for (int n = 1 + static_cast<int>(d.below(2)); n > 0; --n) {
    P3 to;
    do to = {d.pick(kGrid), d.pick(kGrid), g.at[2]};
    while (to[0] == g.at[0] || to[1] == g.at[1]);
    gotoPoint(p, g, to, false);
    p.wants.back().xy = true;
  }
  p.apt += "CUTCOM/OFF\n";
  // The move off the contour, which cancels it on the control.
  P3 to;
  do to = {d.pick(kGrid), d.pick(kGrid), g.at[2]};
  while (to[0] == g.at[0] || to[1] == g.at[1]);
  gotoPoint(p, g, to, false);
}

// The types a generated cycle is drawn from: the word after the type word
// that it needs with its value (a length or not), its dwell, whether it
// taps (its feed the lead at the spindle speed) or mills a helix.
struct CycleType {
  const char* type;
  const char* key;  // a word of the type's own, or empty
  double value;
  bool length;      // the value is a length (in the part program's units)
  double dwell;
  bool tap;
  bool helical;
};
constexpr CycleType kCycleTypes[] = {
    {"DRILL", "", 0, false, 0, false, false},         {"DEEP", "STEP", 0.2, true, 0, false, false},
    {"BRKCHP", "STEP", 0.15, true, 0, false, false},  {"CBORE", "DWELL", 0.5, false, 0.5, false, false},
    {"CSINK", "", 0, false, 0.25, false, false},      {"TAP", "LEAD", 0.005, true, 0, true, false},
    {"REAM", "", 0, false, 0, false, false},          {"BORE", "", 0, false, 0, false, false},
    {"MILL", "", 0, false, 0, false, true},           {"THREAD", "", 0, false, 0, false, true},
};

// A cycle over one to three holes, then CYCLE/OFF; sometimes CYCLE/ON and
// one or two holes more (returning to the R plane). A drilled cycle may be
// written as moves (CYCLE/EXPAND) and may return to the initial level
// (RTRCTO); a helical one mills a bore of 0.75 or 1 (a pass radius of 0.25
// or 0.375 with the 0.25 cutter) or a thread. Lengths and feeds in the part
// program's units.
// A change of the output units alone between two holes of a cycle (the
// cycle's lengths keep their meaning).
void changeOutputUnits(Program& p, Gen& g) {
  for (const Units& u : kUnits)
    if (u.mmIn == g.units->mmIn && u.mmOut != g.units->mmOut) {
      p.apt += std::string(u.set) + "\n";
      p.changesUnits = true;
      g.units = &u;
      return;
    }
}

// `shiftZ`: how far above a part point the machine writes Z, inches.
void cycle(Draw& d, Program& p, Gen& g, const Machine& m, double shiftZ) {
  constexpr double kDepths[] = {0.25, 0.5, 1};
  constexpr double kClears[] = {0.1, 0.2};
  constexpr double kCycleFeeds[] = {4, 6, 8};
  const CycleType& type = d.pick(kCycleTypes);
  const double depth = d.pick(kDepths), feed = d.pick(kCycleFeeds), clear = d.pick(kClears);
  const bool initial = !type.helical && d.below(3) == 0;
  const bool expand = !type.helical && d.below(2) == 0;
  const double diam = d.below(2) ? 0.75 : 1.0;
  // Above every R plane first, as a part program goes to its holes.
  gotoPoint(p, g, {g.at[0], g.at[1], 2}, false);
  std::string stmt = expand ? "CYCLE/EXPAND,ON\n" : "";
  const std::string word = type.type;
  const std::string ipm = ",IPM," + num(g.len(feed)), cl = ",CLEAR," + num(g.len(clear));
  // (A thread of at least two pitches.)
  const double holeDepth = word == "THREAD" && depth == 0.25 ? 0.3 : depth;
  if (word == "CSINK") {
    // Its depth from its diameter: half the diameter.
    stmt += "CYCLE/CSINK,DIAMTR," + num(g.len(2 * depth)) + cl + ipm + ",DWELL,0.25";
  } else if (word == "MILL") {
    stmt += "CYCLE/MILL,DIAMTR," + num(g.len(diam)) + ",DEPTH," + num(g.len(depth)) + ",PITCH," + num(g.len(0.1)) + ipm + cl;
  } else if (word == "THREAD") {
    // Its clearance, on the core, the last cycle's.
    stmt += "CYCLE/THREAD,DIAMTR," + num(g.len(diam)) + ",DEPTH," + num(g.len(holeDepth)) + ",PITCH," +
            num(g.len(0.1)) + ipm + (m.threadClear ? cl : "");
  } else {
    stmt += "CYCLE/" + word;
    if (*type.key) stmt += std::string(",") + type.key + "," + num(type.length ? g.len(type.value) : type.value);
    stmt += ",DEPTH," + num(g.len(depth)) + cl + (type.tap ? "" : ipm);
  }
  stmt += (initial ? ",RTRCTO," + num(g.len(1)) : "") + "\n";
  if (word != "THREAD" || m.threadClear) g.clear = clear * g.k();
  p.apt += stmt;
  // A tap's feed is its lead at the spindle speed.
  const double cutFeed = type.tap ? type.value * g.rpm * g.k() : feed * g.k();
  // Written as moves (or as the control's canned cycle).
  const bool expanded = m.expands && (expand || g.expanded);
  // The highest the tool has stood since the cycle began (machine Z,
  // inches): a retract between holes goes up from there.
  double standZ = g.frame({0, 0, 2})[2] + shiftZ;
  // The control's initial level (machine Z): where the tool stood when the
  // cycle was stated whole, never below the R plane; not known after a tool
  // change, whose sequence brings the new tool in at a height of its own.
  double initialZ = standZ;
  bool initialKnown = true;
  auto holes = [&](int n, const std::string& first, bool toInitial) {
    // After an arc between two holes: the next hole with its bottom above
    // the arc's end (the control must not start the cycle again from
    // there), then one more whose R plane lies below the bottom of that one
    // (a cycle that returns to its R plane goes over to it from the hole
    // before), nothing between the two.
    enum { Drawn, AboveArc, BelowBottom } next = Drawn;
    for (int h = 0; h < n; ++h) {
      // Between two holes, now and then: a retract, a change of the output
      // units, a change between absolute and incremental mode, a tool
      // change or an arc (in a plane the machine writes); the cycle goes on
      // at the next hole. A retract, a tool change or an arc ends the
      // control's cycle: the next hole states it whole, from where the tool
      // then stands (the new initial level; after an arc, which starts at
      // the top of the hole before it, from the cycle's initial level or
      // the next R plane, whichever is higher). With the cycle written as
      // moves an arc starts at the top of the hole before it too.
      if (h > 0 && !type.helical && next != BelowBottom && d.below(5) != 0) {
        // (Each in turn, through the machine's programs; in a cycle that
        // returns to the initial level a retract first.)
        const int kind = toInitial && h == 1 ? 0 : g.between[expanded]++ % 6;
        switch (kind) {
          case 0:
            // (Up from where the tool stands: above the initial level too,
            // where it is known.)
            if (toInitial && !expanded && !initialKnown) break;
            retract(d, p, g, m, standZ, shiftZ);
            standZ = std::fmax(standZ, p.wants.back().at[2] + shiftZ);
            initialZ = p.wants.back().at[2] + shiftZ;
            initialKnown = !m.retractSequence || p.wants.back().apt != "RETRCT\n";
            break;
          case 1:
            if (m.unitsCode) changeOutputUnits(p, g);
            break;
          case 2:
            if (!m.incremental) break;
            p.apt += g.incr ? "MODE/ABSOL\n" : "MODE/INCR\n";
            g.incr = !g.incr;
            break;
          case 3:
            toolChange(d, p, g, m);
            initialKnown = false;
            break;
          default: {
            constexpr double kSweeps[] = {45, 90, 180, 270, 360};
            const int normal = m.planes ? static_cast<int>(d.below(3)) : 2;
            // (The arc starts at the top of the hole before it; the tool goes
            // back up to the cycle's initial level before the cycle is
            // stated again, unless the arc ended higher.)
            arc(d, p, g, normal, d.below(2) ? 1 : -1, d.pick(kSweeps), normal != 2 || d.below(2));
            initialZ = std::fmax(initialZ, g.frame(g.at)[2] + shiftZ);
            next = AboveArc;
            if (h == n - 1) ++n;
            break;
          }
        }
      }
      P3 at;
      do at = {d.pick(kGrid), d.pick(kGrid), d.pick(kHeights)};
      while (at[0] == g.at[0] && at[1] == g.at[1]);
      if (next == AboveArc) {
        at[2] = heightBetween(d, g.at[2] + holeDepth, 1e9);
        next = BelowBottom;
      } else if (next == BelowBottom) {
        at[2] = heightBetween(d, -1e9, g.at[2] - holeDepth - clear);
        next = Drawn;
      }
      Want w;
      w.kind = type.helical ? Want::Bore : Want::Hole;
      w.at = g.frame(at);
      w.bottom = w.at[2] - holeDepth * g.k();
      w.feed = cutFeed;
      w.feedTol = g.feedTol();
      w.clear = g.clear;
      w.initial = toInitial;
      w.dwell = type.dwell;
      w.radius = diam / 2 * g.k() - g.cutter;
      w.apt = (h == 0 ? first : "") + "GOTO/" + nums(scaled(g, at)) + "\n";
      // Where the hole leaves the tool (machine Z).
      const double rplane = w.at[2] + w.clear + shiftZ;
      double leaves = rplane;
      if (toInitial && expanded) {
        leaves = w.at[2] + std::fmax(m.clearPlane, w.clear) + shiftZ;
      } else if (toInitial) {
        initialZ = std::fmax(initialZ, rplane);
        leaves = initialZ;
      }
      if (toInitial && (expanded || initialKnown)) w.level = leaves - shiftZ;
      standZ = std::fmax(standZ, leaves);
      p.apt += "GOTO/" + nums(scaled(g, at)) + "\n";
      p.wants.push_back(w);
      g.at = at;
      g.afterRapid = g.afterRetract = g.afterToolChange = false;
    }
  };
  holes(1 + static_cast<int>(d.below(3)), stmt, initial);
  p.apt += "CYCLE/OFF\n";
  if (d.below(3) == 0) {
    // Back above every R plane, away from the last hole, and on again.
    P3 above;
    do above = {d.pick(kGrid), d.pick(kGrid), 2};
    while (above[0] == g.at[0] && above[1] == g.at[1]);
    gotoPoint(p, g, above, false);
    p.apt += "CYCLE/ON\n";
    holes(1 + static_cast<int>(d.below(2)), "CYCLE/ON\n", false);
    p.apt += "CYCLE/OFF\n";
  }
  // A milled bore or thread turns the expansion on for the drilling cycles
  // after it, CYCLE/EXPAND,OFF off.
  if (type.helical && m.expands) g.expanded = true;
  if (expand) {
    p.apt += "CYCLE/EXPAND,OFF\n";
    g.expanded = false;
  }
  // The tool stands at the R plane or the initial level: the part program
  // goes on with a move from there, away from the hole (a move at the
  // hole's place would read as part of the hole).
  g.fresh = true;
  g.afterCycle = true;
  g.afterRapid = false;
}

// A retract, a spindle speed or a feed right after an arc (`standZ`: the
// machine's Z at the arc's end).
void afterArc(Draw& d, Program& p, Gen& g, const Machine& m, double standZ, double shiftZ) {
  switch (d.below(3)) {
    case 0:
      retract(d, p, g, m, standZ, shiftZ);
      break;
    case 1:
      g.rpm = d.pick(kSpeeds);
      p.apt += "SPINDL/RPM," + std::to_string(static_cast<int>(g.rpm)) + ",CLW\n";
      g.perRevolution();
      break;
    default: {
      const double f = g.len(d.pick(kFeeds));
      p.apt += "FEDRAT/" + num(f) + "\n";
      g.perMinute(f);
      break;
    }
  }
}

// A change of units between two statements: SET/UNITS to another pair of
// units, half the time the output units alone. After a change of the part
// program's units the next statement is a GOTO (the drawn point stands for
// another length).
void changeUnits(Draw& d, Program& p, Gen& g) {
  const Units* to = g.units;
  if (d.below(2)) {
    for (const Units& u : kUnits)
      if (u.mmIn == g.units->mmIn && u.mmOut != g.units->mmOut) to = &u;
  } else {
    while (to == g.units) to = &kUnits[d.below(std::size(kUnits))];
  }
  p.apt += std::string(to->set) + "\n";
  if (to->mmIn != g.units->mmIn) g.fresh = true;
  if (to->mmOut != g.units->mmOut) p.changesUnits = true;
  g.units = to;
}

// `shifts`: where the machine writes a point of the part, in each of the
// units; `between`: what the next program draws first between two holes.
Program generate(std::uint32_t seed, const Machine& m, const std::map<const Units*, P3>& shifts,
                 std::array<int, 2>& between) {
  Draw d(seed);
  Program p;
  Gen g;
  p.units = g.units = &kUnits[d.below(std::size(kUnits))];
  // (In inches: the same in the units a change brings.)
  const double shiftZ = shifts.at(g.units)[2];
  const double start = g.len(preambleFeed(*m.mill));
  g.perMinute(start);
  // (The cutter may load a tool, which stops the spindle: it is turned on
  // again.)
  p.apt = "SET/CYCLE,DEPTH,ABS\nCUTTER/" + num(g.len(0.25)) + ",0\nSPINDL/RPM,1000,CLW\nFEDRAT/" + num(start) + "\n";
  g.cutter = 0.125 * g.k();
  g.absCentres = d.below(3) == 0;
  g.between = between;
  if (g.absCentres) {
    p.apt += "SET/CIRCLE,FULL,OFFSET,ABS\n";
    p.setup = "G90.1\n";
  }
  gotoPoint(p, g, {0, 0, 1}, false);
  // The changes of units are drawn apart, so that the other statements are
  // the ones a program without them has.
  Draw du(seed ^ 0x9e3779b9u);
  constexpr int kStatements = 14;
  // So are the tool changes.
  Draw dt(seed ^ 0x85ebca6bu);
  for (int s = 0; s < kStatements; ++s) {
    if (m.unitsCode && du.below(5) == 0) changeUnits(du, p, g);
    if (dt.below(8) == 0) toolChange(dt, p, g, m);
    const std::size_t what = g.fresh ? 0 : d.below(18);
    switch (what) {
      case 0:
      case 1: {
        // After a cycle or a retract the tool stands over the last point:
        // the next one lies elsewhere, or its move would read as theirs.
        const bool away = g.afterCycle || g.afterRetract;
        P3 to;
        do to = {d.pick(kGrid), d.pick(kGrid), d.pick(kHeights)};
        while (to == g.at || (away && to[0] == g.at[0] && to[1] == g.at[1]));
        gotoPoint(p, g, to, what == 1 || g.afterToolChange);
        break;
      }
      case 2: {
        const double f = g.len(d.pick(kFeeds));
        p.apt += "FEDRAT/" + num(f) + "\n";
        g.perMinute(f);
        break;
      }
      case 3:
      case 4: {
        constexpr double kSweeps[] = {45, 90, 135, 180, 210, 270, 315, 360};
        const int normal = m.planes && what == 4 ? static_cast<int>(d.below(2)) : 2;
        arc(d, p, g, normal, d.below(2) ? 1 : -1, d.pick(kSweeps), normal != 2 || d.below(2));
        if (normal != 2 && m.compensation && dt.below(2) == 0) compensation(dt, p, g);
        if (d.below(3) == 0) afterArc(d, p, g, m, g.frame(g.at)[2] + shiftZ, shiftZ);
        break;
      }
      case 5:
        helix(d, p, g, m);
        if (d.below(3) == 0) afterArc(d, p, g, m, g.frame(g.at)[2] + shiftZ, shiftZ);
        break;
      case 6: {
        constexpr const char* kForms[] = {"FULL,OFFSET", "FULL,RADIUS", "QUADRT,OFFSET", "QUADRT,RADIUS"};
        const std::string form = d.pick(kForms);
        p.apt += "SET/CIRCLE," + form + (g.absCentres ? ",ABS" : ",INCR") + "\n";
        break;
      }
      case 7:
      case 8: {
        // Shifts with four decimals: the shifted points round in millimetres.
        constexpr double kShifts[] = {0, 0.5, -1, 2, 0.3937, -1.1171};
        const P3 v = {d.pick(kShifts), d.pick(kShifts), d.pick(kShifts)};
        p.apt += std::string(what == 7 ? "ORIGIN/" : "TRANS/") + nums(scaled(g, v)) + "\n";
        (what == 7 ? g.origin : g.trans) = {v[0] * g.k(), v[1] * g.k(), v[2] * g.k()};
        g.fresh = true;
        break;
      }
      case 9:
        if (!m.incremental) break;
        p.apt += g.incr ? "MODE/ABSOL\n" : "MODE/INCR\n";
        g.incr = !g.incr;
        break;
      case 10:
      case 11:
        // A rapid point just before a cycle is the three-axis machine's
        // retract point, left out by design.
        if (!g.afterRapid) cycle(d, p, g, m, shiftZ);
        break;
      case 12:
      case 13: {
        const double f = g.len(d.pick(kPerRev));
        p.apt += "FEDRAT/IPR," + num(f) + "\n";
        g.perRev = f * g.inches();
        g.perRevolution();
        break;
      }
      case 14:
      case 15:
        g.rpm = d.pick(kSpeeds);
        p.apt += "SPINDL/RPM," + std::to_string(static_cast<int>(g.rpm)) + ",CLW\n";
        g.perRevolution();
        break;
      default:
        retract(d, p, g, m, g.frame(g.at)[2] + shiftZ, shiftZ);
        break;
    }
  }
  gotoPoint(p, g, {g.at[0] + 0.5, g.at[1], 1.5}, g.afterToolChange);
  between = g.between;
  return p;
}

std::string show(const P3& p) {
  std::ostringstream os;
  os << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  return os.str();
}

// Follows the interpreter's path through the wanted motion, positions to
// within `tol`; the first difference, or empty.
std::string follow(const std::vector<PathMove>& path, const std::vector<Want>& wants, const P3& shift, double tol) {
  std::size_t i = 0;
  P3 cur{};
  for (std::size_t w = 0; w < wants.size(); ++w) {
    const Want& want = wants[w];
    const P3 at = plus(want.at, shift);
    const std::string where = "at \"" + want.apt.substr(0, want.apt.size() - 1) + "\": ";
    if (w == 0) {
      // The first point: after whatever the tool change and start-up wrote.
      while (i < path.size() && !near(path[i].to, at, tol)) ++i;
      if (i == path.size()) return where + "never reached";
      cur = path[i++].to;
      continue;
    }
    if (want.kind == Want::ToolChange) {
      // The change's sequence moves at rapid, up (on a machine whose
      // retract goes nowhere in particular, anywhere); the next point, a
      // rapid one, is approached from over it.
      const P3 next = plus(wants.at(w + 1).at, shift);
      while (i < path.size() && path[i].call == "STRAIGHT_TRAVERSE" &&
             (std::fabs(path[i].to[0] - next[0]) > tol || std::fabs(path[i].to[1] - next[1]) > tol)) {
        if (!want.anywhere && path[i].to[2] < path[i].from[2] - tol)
          return where + "the tool change goes down, to " + show(path[i].to);
        cur = path[i++].to;
      }
      continue;
    }
    if (want.kind == Want::Retract) {
      // Straight up from where the tool stands, to the height named (a tool
      // change right after it goes on up from there).
      const std::size_t first = i;
      const bool changeNext = w + 1 < wants.size() && wants[w + 1].kind == Want::ToolChange;
      while (i < path.size() && !path[i].arc() && std::fabs(path[i].to[0] - cur[0]) <= tol &&
             std::fabs(path[i].to[1] - cur[1]) <= tol && path[i].to[2] >= path[i].from[2] - tol &&
             !(changeNext && i > first && std::fabs(path[i - 1].to[2] - at[2]) <= tol))
        ++i;
      if (i == first)
        return where + "the tool does not go up; the path goes " +
               (i < path.size() ? "by " + path[i].call + " to " + show(path[i].to) : "nowhere");
      if (std::fabs(path[i - 1].to[2] - at[2]) > tol)
        return where + "the tool goes up to Z" + std::to_string(path[i - 1].to[2]) + ", not Z" +
               std::to_string(at[2]);
      cur = path[i - 1].to;
      continue;
    }
    if (want.kind == Want::Point) {
      if (near(at, cur, tol)) {
        while (i < path.size() && near(path[i].to, at, tol) && !path[i].arc()) ++i;
        continue;
      }
      if (want.afterRetract && !want.rapid) {
        // The machine may bring the tool over the point at rapid first
        // (the restart after a retract), never down to it: the cut comes
        // down at its feed.
        while (i < path.size() && path[i].call == "STRAIGHT_TRAVERSE" && path[i].to[2] > at[2] + tol &&
               !near(path[i].to, at, tol))
          cur = path[i++].to;
      }
      const std::size_t first = i;
      while (i < path.size() && i - first < 3 && !near(path[i].to, at, tol)) ++i;
      if (i == path.size() || !near(path[i].to, at, tol))
        return where + "the point " + show(at) + " is not reached next; the path goes to " +
               (first < path.size() ? show(path[first].to) + " by " + path[first].call : "nothing more");
      for (std::size_t k = first; k <= i; ++k) {
        const PathMove& mv = path[k];
        if (want.rapid && mv.call != "STRAIGHT_TRAVERSE")
          return where + "a rapid point reached by " + mv.call + " to " + show(mv.to);
        if (!want.rapid && (mv.call != "STRAIGHT_FEED" || k != first))
          return where + "a feed point reached by " + std::to_string(i - first + 1) + " moves, one a " + mv.call;
        if (!want.rapid && std::fabs(mv.feed - want.feed) > want.feedTol)
          return where + "feed " + std::to_string(mv.feed) + " instead of " + std::to_string(want.feed);
        if (want.xy && mv.normal != 2)
          return where + "a compensated move with the plane about axis " + std::to_string(mv.normal) + " in force";
        for (int a = 0; a < 3; ++a)
          if (std::fabs(mv.to[a] - cur[a]) > tol && std::fabs(mv.to[a] - at[a]) > tol)
            return where + "a rapid leg off the move's corners, to " + show(mv.to);
      }
      cur = path[i++].to;
      // (A leg that stays there moves nothing: after a change of units
      // every axis is stated again.)
      while (i < path.size() && near(path[i].to, at, tol) && !path[i].arc()) ++i;
    } else if (want.kind == Want::Arc) {
      // (After a change of units the tool may first go to the start as
      // the new units write it: a move within the last decimal.)
      while (i < path.size() && path[i].call == "STRAIGHT_FEED" && near(path[i].to, cur, tol)) cur = path[i++].to;
      const P3 centre = plus(want.centre, shift);
      double turned = 0;
      const std::size_t first = i;
      // The degrees the rounding of the words may take off or add: a few
      // units of the last decimal at the ends, seen from the centre.
      const double angleTol = std::max(0.02, 2 * tol / want.radius * 180 / kPi);
      while (i < path.size() && path[i].arc() && std::fabs(turned) < std::fabs(want.turned) - angleTol) {
        const PathMove& a = path[i];
        if (a.normal != want.normal)
          return where + "an arc about axis " + std::to_string(a.normal) + " instead of " + std::to_string(want.normal);
        for (int k = 0; k < 3; ++k)
          if (k != a.normal && std::fabs(a.centre[k] - centre[k]) > tol)
            return where + "an arc about " + show(a.centre) + " instead of " + show(centre);
        if (std::fabs(a.radiusAt(a.to) - want.radius) > tol)
          return where + "an arc ending off the circle at " + show(a.to);
        if ((a.turned > 0) != (want.turned > 0)) return where + "an arc turning the other way";
        if (std::fabs(a.feed - want.feed) > want.feedTol)
          return where + "feed " + std::to_string(a.feed) + " instead of " + std::to_string(want.feed);
        const double lowest = std::fmin(cur[want.normal], at[want.normal]);
        if (a.to[want.normal] < lowest - tol) return where + "a turn below the end, to " + show(a.to);
        turned += a.turned;
        const double firstDrop = std::fmin(want.pitch, cur[want.normal] - at[want.normal]);
        if (want.pitch > 0 && std::fabs(std::fabs(turned) - 360.0) <= angleTol &&
            std::fabs(cur[want.normal] - a.to[want.normal] - firstDrop) > tol)
          return where + "the first turn goes down to " + show(a.to) + ", not by the pitch " + std::to_string(firstDrop);
        ++i;
      }
      if (i == first) return where + "no arc: the path goes by " + (i < path.size() ? path[i].call : "nothing");
      if (std::fabs(turned - want.turned) > angleTol)
        return where + "the arcs turn " + std::to_string(turned) + " degrees instead of " +
               std::to_string(want.turned);
      if (!near(path[i - 1].to, at, tol)) return where + "the arc ends at " + show(path[i - 1].to) + ", not " + show(at);
      cur = path[i - 1].to;
    } else if (want.kind == Want::Hole) {
      // A drilled hole: rapid moves over to it, then only moves straight up
      // and down at it: the first feed down from the R plane (or from higher
      // on the way back from the initial level), new material (below the
      // top, below what was cut before) only by a feed at the cycle's feed,
      // down to the bottom and no deeper; the dwell at the bottom; the tool
      // leaves at the return level.
      bool over = false, drilled = false, firstFeed = true;
      const auto atHole = [&](const P3& p) {
        return std::fabs(p[0] - at[0]) <= tol && std::fabs(p[1] - at[1]) <= tol;
      };
      const double bottom = want.bottom + shift[2];
      const double rplane = at[2] + want.clear;
      double cut = at[2];  // the deepest the hole is cut so far (its top before)
      double dwell = 0;
      // The return level: where the first move up after the tool was last
      // at the bottom takes it (a move after that at the hole's place may
      // be the next cycle's: the control takes the tool to the next R
      // plane first). A retract or a tool change right after the hole
      // starts from the return level: once the tool is back there from the
      // bottom (a chip break's short lift is not), the moves at the hole's
      // place are theirs (a tool change whose retract goes nowhere in
      // particular may go down the hole's axis), unless the hole goes on: a
      // peck cycle whose depth is a whole number of pecks may peck once
      // more to the bottom (the interpreter counts its pecks in floating
      // point), down at the feed, or at rapid to above the bottom and on
      // down at the feed.
      double leave = 0;
      bool leaving = false, left = false, rising = false;
      const bool leftNext = w + 1 < wants.size() &&
                            (wants[w + 1].kind == Want::Retract || wants[w + 1].kind == Want::ToolChange);
      const auto pecksOn = [&](std::size_t k) {
        const PathMove& mv = path[k];
        const auto down = [&](const PathMove& m) {
          return atHole(m.to) && atHole(m.from) && m.to[2] < m.from[2] - tol;
        };
        if (!down(mv)) return false;
        if (mv.call == "STRAIGHT_FEED") return true;
        return mv.to[2] > bottom + tol && k + 1 < path.size() && path[k + 1].call == "STRAIGHT_FEED" &&
               down(path[k + 1]);
      };
      while (i < path.size()) {
        const PathMove& mv = path[i];
        if (left && leftNext) {
          if (!pecksOn(i)) break;
          left = false;
        }
        if (!over) {
          if (mv.call != "STRAIGHT_TRAVERSE") return where + "the hole approached by " + mv.call + " to " + show(mv.to);
          over = atHole(mv.to);
          cur = mv.to;
        } else {
          if (mv.arc() || !atHole(mv.to) || !atHole(mv.from)) break;
          const double depthNow = mv.to[2] - shift[2];
          if (mv.to[2] < bottom - tol)
            return where + "drilled to Z" + std::to_string(depthNow) + " below the depth " + std::to_string(want.bottom);
          if (mv.call == "STRAIGHT_FEED" && mv.to[2] < mv.from[2] && firstFeed) {
            if (mv.from[2] < rplane - tol || (!want.initial && mv.from[2] > rplane + tol))
              return where + "the first feed down starts at Z" + std::to_string(mv.from[2] - shift[2]) +
                     ", not at the R plane " + std::to_string(rplane - shift[2]);
            firstFeed = false;
          }
          if (mv.to[2] < cut - tol) {
            if (mv.call != "STRAIGHT_FEED") return where + "into the material at rapid, to Z" + std::to_string(depthNow);
            if (std::fabs(mv.feed - want.feed) > want.feedTol)
              return where + "drilled at feed " + std::to_string(mv.feed) + " instead of " + std::to_string(want.feed);
            cut = mv.to[2];
          }
          if (std::fabs(mv.to[2] - bottom) <= tol) {
            drilled = drilled || mv.call == "STRAIGHT_FEED";
            dwell += mv.dwell;
            leaving = true;
          } else if ((leaving || rising) && mv.to[2] > mv.from[2] + tol) {
            // (A hole that returns to a known initial level may come out
            // to its R plane first, as a ream or a tap does, then on up.)
            leave = mv.to[2];
            leaving = false;
            rising = want.level != kNoRetract && leave < want.level + shift[2] - tol;
            left = leave >= rplane - tol && !rising;
          } else {
            rising = false;
          }
          cur = mv.to;
        }
        ++i;
      }
      if (!over) return where + "the hole at " + show(at) + " is never reached";
      if (!drilled) return where + "the hole at " + show(at) + " is not drilled to Z" + std::to_string(want.bottom);
      // (A hole without a dwell of its own may dwell as the control holds
      // it: the interpreter keeps the P of an earlier cycle for a tap.)
      if (want.dwell > 0 && std::fabs(dwell - want.dwell) > 1e-6)
        return where + "a dwell of " + std::to_string(dwell) + " s at the bottom instead of " + std::to_string(want.dwell);
      if (leaving) return where + "the tool stays at the bottom of the hole at " + show(at);
      if (leave < rplane - tol || (!want.initial && leave > rplane + tol) ||
          (want.level != kNoRetract && std::fabs(leave - want.level - shift[2]) > tol))
        return where + "the tool leaves the hole at Z" + std::to_string(leave - shift[2]) + ", not at its return level" +
               (want.level != kNoRetract ? " Z" + std::to_string(want.level) : "");
    } else {
      // A milled hole: over to its centre (straight moves that cut nothing),
      // then moves within its circle: whole turns about the centre at the
      // pass radius and the cycle's feed, down to the bottom and no deeper;
      // below the top a rapid only along the centre line.
      const double top = at[2], bottom = want.bottom + shift[2];
      const auto within = [&](const P3& p, double r) { return std::hypot(p[0] - at[0], p[1] - at[1]) <= r + tol; };
      const std::size_t first = i;
      while (i < path.size() && !within(path[i].to, 0)) {
        const PathMove& mv = path[i];
        if (mv.arc() || i - first > 2) return where + "the hole approached by " + mv.call + " to " + show(mv.to);
        if (mv.to[2] < top - tol) return where + "the approach cuts below the top, to " + show(mv.to);
        ++i;
      }
      if (i == path.size()) return where + "the hole at " + show(at) + " is never reached";
      double deepest = path[i].to[2];
      int turns = 0;
      // Once the hole is milled and the tool is out of it, a move back down
      // into it is the next statement's: a tool change whose retract goes
      // nowhere in particular.
      const bool changeNext = w + 1 < wants.size() && wants[w + 1].kind == Want::ToolChange;
      for (++i; i < path.size() && within(path[i].to, want.radius) && within(path[i].from, want.radius); ++i) {
        const PathMove& mv = path[i];
        if (changeNext && turns > 0 && !mv.arc() && within(mv.from, 0) && within(mv.to, 0) &&
            mv.from[2] >= top - tol && mv.to[2] < top - tol)
          break;
        if (mv.to[2] < bottom - tol) return where + "milled below the depth, to " + show(mv.to);
        deepest = std::fmin(deepest, mv.to[2]);
        if (mv.call == "STRAIGHT_TRAVERSE" && mv.to[2] < top - tol && mv.to[2] < mv.from[2] - tol &&
            !(within(mv.to, 0) && within(mv.from, 0)))
          return where + "a rapid down into the hole off its centre line, to " + show(mv.to);
        if (!mv.arc()) continue;
        ++turns;
        if (std::fabs(mv.centre[0] - at[0]) > tol || std::fabs(mv.centre[1] - at[1]) > tol)
          return where + "a turn about " + show(mv.centre) + " instead of the hole's centre " + show(at);
        if (std::fabs(mv.radiusAt(mv.to) - want.radius) > tol) return where + "a turn off the pass radius at " + show(mv.to);
        if (std::fabs(std::fabs(mv.turned) - 360.0) > 0.01) return where + "a turn of " + std::to_string(mv.turned);
        if (std::fabs(mv.feed - want.feed) > want.feedTol)
          return where + "milled at feed " + std::to_string(mv.feed) + " instead of " + std::to_string(want.feed);
      }
      if (turns == 0) return where + "the hole at " + show(at) + " is not milled";
      if (std::fabs(deepest - bottom) > tol)
        return where + "milled down to Z" + std::to_string(deepest - shift[2]) + ", not " + std::to_string(want.bottom);
      cur = path[i - 1].to;
    }
  }
  // The program end may withdraw the tool at rapid, never down.
  while (i < path.size() && path[i].call == "STRAIGHT_TRAVERSE" && path[i].to[2] >= path[i].from[2] - tol) ++i;
  if (i < path.size()) return "after the last point the path goes on: " + path[i].call + " to " + show(path[i].to);
  return "";
}

// Every cut (a feed move or an arc) is made with the spindle turning and
// the coolant as at the first cut; empty, or the first that is not.
// A bore's tool leaves its hole straight up with the spindle stopped: a
// feed move that only rises cuts nothing new.
std::string cutState(const std::vector<PathMove>& path, double tol) {
  const PathMove* first = nullptr;
  for (const PathMove& mv : path) {
    if (mv.call == "STRAIGHT_TRAVERSE") continue;
    const bool withdraws = !mv.arc() && std::fabs(mv.to[0] - mv.from[0]) <= tol &&
                           std::fabs(mv.to[1] - mv.from[1]) <= tol && mv.to[2] > mv.from[2];
    if (withdraws) continue;
    if (!first) first = &mv;
    if (!mv.turning) return "a cut with the spindle stopped, to " + show(mv.to);
    if (mv.coolant != first->coolant) return "a cut with the coolant " + std::string(mv.coolant ? "on" : "off") +
                                             " (off at the first), to " + show(mv.to);
  }
  return "";
}

// The checker itself, on paths written by hand: a hole followed by a tool
// change whose retract goes nowhere in particular (the small head-head
// machine's goes to Z0 of the program, at the hole's place) is the hole as
// drilled, then the change; the hole's own faults are still found.
TEST(PathFollow, AHoleEndsWhereTheToolChangeAfterItBegins) {
  const auto move = [](const char* call, const P3& from, const P3& to) {
    PathMove mv;
    mv.call = call;
    mv.from = from;
    mv.to = to;
    mv.feed = 5;
    mv.turning = true;
    return mv;
  };
  const auto turn = [&](const P3& from, const P3& to) {
    PathMove mv = move("ARC_FEED", from, to);
    mv.centre = {1, 1, to[2]};
    mv.turned = 360;
    return mv;
  };
  constexpr const char* kRapid = "STRAIGHT_TRAVERSE";
  constexpr const char* kFeed = "STRAIGHT_FEED";
  // The hole at (1, 1, 0), 0.5 deep, its R plane 0.1 above; a milled one
  // at a pass radius of 0.25.
  const auto wants = [](Want::Kind hole, bool anywhere) {
    Want start, h, change, next;
    start.at = {0, 0, 1};
    start.feed = 5;
    start.apt = "GOTO/0,0,1\n";
    h.kind = hole;
    h.at = {1, 1, 0};
    h.bottom = -0.5;
    h.clear = 0.1;
    h.feed = 5;
    h.radius = 0.25;
    h.apt = "GOTO/1,1,0\n";
    change.kind = Want::ToolChange;
    change.anywhere = anywhere;
    change.apt = "LOADTL/2\n";
    next.at = {2, 2, 0.5};
    next.rapid = true;
    next.apt = "RAPID\nGOTO/2,2,0.5\n";
    return std::vector<Want>{start, h, change, next};
  };
  // The drilled hole, with `z` the deepest feed; `peckOnce`: a peck cycle
  // pecks once more to the bottom after its return to the R plane.
  const auto drilled = [&](double z, bool peckOnce) {
    std::vector<PathMove> p = {move(kFeed, {0, 0, 0}, {0, 0, 1}), move(kRapid, {0, 0, 1}, {1, 1, 1}),
                               move(kRapid, {1, 1, 1}, {1, 1, 0.1}), move(kFeed, {1, 1, 0.1}, {1, 1, z}),
                               move(kRapid, {1, 1, z}, {1, 1, 0.1})};
    if (peckOnce)
      p.insert(p.end(), {move(kRapid, {1, 1, 0.1}, {1, 1, -0.49}), move(kFeed, {1, 1, -0.49}, {1, 1, -0.5}),
                         move(kRapid, {1, 1, -0.5}, {1, 1, 0.1})});
    return p;
  };
  const std::vector<PathMove> milled = {
      move(kFeed, {0, 0, 0}, {0, 0, 1}),          move(kRapid, {0, 0, 1}, {1, 1, 0.1}),
      move(kFeed, {1, 1, 0.1}, {1.25, 1, 0.1}),   turn({1.25, 1, 0.1}, {1.25, 1, -0.25}),
      turn({1.25, 1, -0.25}, {1.25, 1, -0.5}),    turn({1.25, 1, -0.5}, {1.25, 1, -0.5}),
      move(kFeed, {1.25, 1, -0.5}, {1, 1, -0.5}), move(kFeed, {1, 1, -0.5}, {1, 1, 0.1})};
  // The tool change: down (or up) to `z` at the hole's place, over to the
  // next point and down to it.
  const auto changed = [&](std::vector<PathMove> p, double z) {
    const P3 from = p.back().to;
    p.insert(p.end(), {move(kRapid, from, {1, 1, z}), move(kRapid, {1, 1, z}, {2, 2, z}),
                       move(kRapid, {2, 2, z}, {2, 2, 0.5})});
    return p;
  };
  struct Case {
    const char* what;
    std::vector<PathMove> path;
    Want::Kind hole;
    bool anywhere;
    const char* fault;  // what the checker reports, or empty
  };
  const Case cases[] = {
      {"down to the hole's bottom", changed(drilled(-0.5, false), -0.5), Want::Hole, true, ""},
      {"down below the hole", changed(drilled(-0.5, false), -1), Want::Hole, true, ""},
      {"after one more peck", changed(drilled(-0.5, true), -1), Want::Hole, true, ""},
      {"below a milled hole", changed(milled, -1), Want::Bore, true, ""},
      {"on a machine whose change goes up", changed(drilled(-0.5, false), -1), Want::Hole, false,
       "the tool change goes down"},
      {"after a hole drilled too deep", changed(drilled(-0.6, false), 2), Want::Hole, true, "below the depth"},
      {"after a hole not drilled to its bottom", changed(drilled(-0.3, false), 2), Want::Hole, true,
       "is not drilled"},
  };
  for (const Case& c : cases) {
    const std::string fault = follow(c.path, wants(c.hole, c.anywhere), {0, 0, 0}, 0.0011);
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "") << c.what;
    else
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
  }
}

class PathReadback : public ::testing::TestWithParam<Machine> {};

TEST_P(PathReadback, GeneratedProgramsCutWhatTheyProgram) {
  const Machine& m = GetParam();
  const Rs274 rs = prepareRs274();
  if (!rs.skip.empty()) GTEST_SKIP() << rs.skip;
  ASSERT_FALSE(rs.dir.empty());
  Install in;
  if (m.mill->cfg) installCfg(in, m.mill->cfg);
  // The mill in the program's units, its start without a feed (the program
  // sets it).
  auto run = [&](const Units& u, const std::string& body, Result& res, const std::string& setup = "") {
    const MillVariant v(*m.mill, u.machin, toolAndSpindle(*m.mill));
    in.put("part.apt", v.preamble + body + "FINI\n");
    res = in.post(m.mill->program, {"part.apt"});
    if (res.exitCode != 0) return std::vector<PathMove>{};
    const std::string ngc = withoutWords(in, "part.VRX", 'W');
    // (The control starts in the program's output units: a configuration
    // without the units code writes none.)
    in.put(ngc, std::string(u.mmOut ? "G21\n" : "G20\n") + m.setup + setup + in.get(ngc) + "M2\n");
    return pathOf(runRs274(rs, in, ngc, {.feeds = true, .dwells = true, .state = true, .inches = true}));
  };
  // Where the machine writes a point of the part, in each of the units, in
  // inches.
  std::map<const Units*, P3> shifts;
  for (const Units& u : kUnits) {
    Result res;
    const std::vector<PathMove> probe = run(u, "GOTO/0,0,0,0,0,1\nGOTO/1,2,-1\n", res);
    ASSERT_EQ(res.exitCode, 0) << res.console;
    // The last cut ends at the point (the program end may withdraw the
    // tool after it).
    std::size_t last = probe.size();
    while (last > 0 && probe[last - 1].call != "STRAIGHT_FEED") --last;
    ASSERT_GT(last, 0u);
    const P3& to = probe[last - 1].to;
    const double k = u.out / u.inch;  // inches to an input unit
    shifts[&u] = {to[0] - k, to[1] - 2 * k, to[2] + k};
  }

  const int programs = programCount(24);
  int successes = 0, reported = 0;
  std::array<int, 2> between{};
  for (int n = 0; n < programs && reported < 3; ++n) {
    const Program p =
        generate(static_cast<std::uint32_t>(n + 1) * 7919u + m.mill->program[0] + seedShift(), m, shifts, between);
    Result res;
    const std::vector<PathMove> path = run(*p.units, p.apt, res, p.setup);
    ASSERT_LE(res.exitCode, 1) << res.console << "\n" << p.apt;
    if (res.exitCode != 0) continue;
    ++successes;
    // Four decimals written, or three: a few units of the last one (in
    // inches; the coarser of the two where the units change).
    const double tol = p.units->decimals == 4 || p.changesUnits ? 0.0011 : 0.011 / 25.4;
    std::string fault = follow(path, p.wants, shifts[p.units], tol);
    if (fault.empty()) fault = cutState(path, tol);
    if (fault.empty()) continue;
    ++reported;
    ADD_FAILURE() << m.name << p.units->machin << ", program " << n << ": " << fault
                  << "\nthe part program:\n"
                  << p.apt << "\nthe NC program:\n"
                  << in.get("part.VRX");
    if (std::getenv("ZEM_PATH_DEBUG"))
      for (const PathMove& mv : path)
        std::printf("%d %s %s n%d t%g\n", mv.n, mv.call.c_str(), show(mv.to).c_str(), mv.normal, mv.turned);
  }
  // Nearly every generated program is sound and must run through.
  EXPECT_GE(successes, programs * 3 / 4) << m.name;
  RecordProperty("successes", successes);
}

INSTANTIATE_TEST_SUITE_P(ThreeMills, PathReadback, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<Machine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zem::test
