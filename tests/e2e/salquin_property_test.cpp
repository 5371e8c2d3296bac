// Generated lathe part programs posted by the real Salquin on its shipped
// configuration, and what the NC program cuts read back as an ISO lathe
// control reads it in G18 (tests/support/lathe_nc.h): every programmed point
// reached in order, in the output units, X a diameter (or a radius under
// SET/XCOORD,RADIUS), the tool nose where the turret's quadrant and the
// CUTTER's nose radius put it, ORIGIN and TRANS applied; every arc ending on
// its circle about the programmed centre, turning the programmed way, under
// and over half a turn, with centre words or a radius, whole or cut at the
// quadrant points, where a GOTO of its end would put the tool; every thread
// with the programmed lead; every feed move at the programmed feed in the
// programmed mode (G94/G95), never at zero; every drilled hole on the
// centre line to its depth, from its R level, at its peck.
//
// The programs mix inch and metric input and output, diameter and radius
// programming, the spindle along Z or along X (set ahead of the FROM, whose
// point is then one of that axis, or after it), the tool change position
// apart in radius and Z, RAPID, GODLTA, stretches of
// MODE/INCR, FEDRAT per revolution and per minute (and bare), SPINDL in rpm
// and surface speed with a speed clamp, the one-line circle forms (CIRCLE or
// CYLNDR with INDIRV), the 12-word CIRCLE record with its GOTO, THREAD/TURN
// with PITCH or threads per unit, TAPER/NEXT, turret changes with a nose
// radius in each quadrant, and drilling and deep-hole cycles on the axis,
// cancelled or not before what follows them, and retracts to a height
// at rapid (RAPID, RETRCT/z) with a cut after them.
// Only runs that end with status 0 are read: a run that reports errors is
// not trusted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/draw.h"
#include "tests/support/install.h"
#include "tests/support/lathe_nc.h"

namespace zem::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A number as the part program writes it (4 decimals), and the value the
// program reads from that text.
std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}
double asWritten(double v) { return std::stod(num(v)); }

// What the NC program should cut, in output units: where a move ends (the
// radius and Z; X words are diameters in diameter mode), an arc's centre
// as a radius and Z, a thread's lead, a hole's bottom, the feed and feed
// mode a feed move runs at.
struct Want {
  double r = 0, z = 0;
  bool arc = false, thread = false, hole = false, rapid = false;
  double cr = 0, cz = 0;
  int sense = 0;
  double level = 0, peck = 0;  // a hole's R level and peck step (0: none)
  double feed = 0;  // feed moves, arcs and holes: the F word in force; threads: the lead
  int mode = 0;     // 94 or 95 for feed moves and arcs
  std::string what;  // the statements it came from
};

// The units of a program: the input's and the NC program's.
struct Units {
  const char* machin;
  double in;   // input units per inch
  double out;  // output units per input unit
  bool metricOut;
};
const Units kUnits[] = {
    {"MACHIN/Salquin,UNITS,INCHES,OUT,INCHES", 1.0, 1.0, false},
    {"MACHIN/Salquin", 1.0, 1.0, false},
    {"MACHIN/Salquin,UNITS,INCHES,OUT,MM", 1.0, 25.4, true},
    {"MACHIN/Salquin,UNITS,MM,OUT,MM", 25.4, 1.0, true},
    {"MACHIN/Salquin,UNITS,MM,OUT,INCHES", 25.4, 1.0 / 25.4, false},
};

// One generated program and what it should cut.
struct Program {
  std::string apt;
  std::vector<Want> want;
  double homeX = 0, homeZ = 0;  // the tool change position, radius and Z
  bool diameter = true;
  bool radiusWord = false;  // arcs with R instead of I and K
  bool quadrants = false;   // arcs cut at the quadrant points
  bool metricOut = false;
};

class Generator {
 public:
  Generator(std::uint32_t seed) : d_(seed) {}

  Program make() {
    Program p;
    const Units& u = d_.pick(kUnits);
    u_ = u;
    p.metricOut = u.metricOut;
    diameter_ = d_.below(4) != 0;
    radiusWord_ = d_.below(3) == 0;
    xSpindle_ = d_.below(4) == 0;
    quadrants_ = !radiusWord_ && d_.below(4) == 0;
    p.quadrants = quadrants_;
    // The feed per revolution a tool change falls back to before any
    // FEDRAT per revolution: the default, as it stands.
    feedPR_ = 0.01;
    apt_ = "PARTNO SALQUIN PROPERTY\n" + std::string(u.machin) + "\n";
    // The start and tool change position: a radius of 4 to 5.5 inches and
    // a Z of 3 to 5.5, in output units.
    r_ = asWritten(d_.grid(4, 5.5, 0.5) * u.in);
    z_ = asWritten(d_.grid(3, 5.5, 0.5) * u.in);
    p.homeX = r_ * u.out;
    p.homeZ = z_ * u.out;
    p.diameter = diameter_;
    p.radiusWord = radiusWord_;
    // The FROM is a point of the spindle axis in force where it stands: a
    // SET/SPINDL ahead of it, or the configuration's Z when the SET comes
    // after it.
    const bool setFirst = xSpindle_ && d_.below(2) == 0;
    if (setFirst) apt_ += "SET/SPINDL,AXIS,X\n";
    apt_ += "FROM/" + (setFirst ? pt(r_, z_) : num(r_) + ",0," + num(z_)) + "\n";
    if (xSpindle_ && !setFirst) apt_ += "SET/SPINDL,AXIS,X\n";
    if (!diameter_) apt_ += "SET/XCOORD,RADIUS\n";
    if (radiusWord_) apt_ += "SET/CIRCLE,FULL,RADIUS\n";
    if (quadrants_) apt_ += "SET/CIRCLE,QUADRT,OFFSET\n";
    if (d_.below(5) == 0) {
      // A translation of the part: along the radius (X of the part program
      // with the spindle along Z, Y with it along X) and along the spindle.
      tr_ = asWritten(d_.grid(-0.2, 0.2, 0.1) * u_.in);
      tz_ = asWritten(d_.grid(-0.5, 0.5, 0.1) * u_.in);
      apt_ += "TRANS/" + pt(tr_, tz_) + "\n";
    }
    if (d_.below(4) == 0) {
      // The part zero shifted: Z by the first value, the radius by the second.
      oz_ = asWritten(d_.grid(-0.5, 0.5, 0.1) * u_.in);
      or_ = asWritten(d_.grid(-0.2, 0.2, 0.1) * u_.in);
      apt_ += "ORIGIN/" + num(oz_) + "," + num(or_) + "\n";
    }
    turret(1 + d_.below(12), 1 + d_.below(8));
    spindle();
    feedrate();
    // The first move brings the tool to the work.
    apt_ += "RAPID\n";
    moveTo(d_.grid(0.5, 1.5, 0.05) * u.in, d_.grid(0.05, 0.2, 0.05) * u.in, "rapid", true);
    const int n = 10 + d_.below(10);
    for (int s = 0; s < n; ++s) statement();
    apt_ += "FINI\n";
    p.apt = apt_;
    p.want = want_;
    return p;
  }

 private:
  // Output units per input unit.
  double k() const { return u_.out; }
  // A point (or a vector) of the lathe's plane as the part program writes
  // it: the radius along X and the axial coordinate along Z, or with the
  // spindle along X the axial along X and the radius along Y.
  std::string pt(double r, double z) const {
    return xSpindle_ ? num(z) + "," + num(r) + ",0" : num(r) + ",0," + num(z);
  }
  // The unit vector across the lathe's plane: +Y of the part (spindle
  // along Z) or +Z (spindle along X), times `s`.
  std::string across(int s) const {
    const std::string v = s > 0 ? "1" : "-1";
    return xSpindle_ ? "0,0," + v : "0," + v + ",0";
  }

  void turret(int station, int quadrant) {
    apt_ += "TURRET/FACE," + std::to_string(station) + ",ADJUST," + std::to_string(station) + ",QUADRT," +
            std::to_string(quadrant) + "\n";
    // A new nose radius, or (now and then) the one of the last CUTTER.
    constexpr double kNoses[] = {0.0156, 0.0313, 0.0469, 0.0625};
    if (nose_ == 0 || d_.below(4) != 0) {
      nose_ = asWritten(d_.pick(kNoses) * u_.in);
      apt_ += "CUTTER/" + num(2 * nose_) + "\n";
    }
    tip(quadrant);
    // A tool change: the feed mode starts again per revolution, at the
    // last feed per revolution.
    perMinute_ = false;
    modeChosen_ = false;
    toolChange_ = true;
  }

  // Offsets of the radial and the axial coordinate by tip quadrant, in
  // nose radii: the imaginary tool tip the control's offsets measure.
  void tip(int quadrant) {
    constexpr int kTip[10][2] = {{0, 0}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 0}};
    dr_ = kTip[quadrant][0] * nose_;
    dz_ = kTip[quadrant][1] * nose_;
  }

  void spindle() {
    switch (d_.below(3)) {
      case 0: apt_ += "SPINDL/RPM," + std::to_string(300 + 100 * d_.below(20)) + ",CLW\n"; break;
      case 1:
        apt_ += "SPINDL/MAXRPM," + std::to_string(1500 + 500 * d_.below(4)) + "\n";
        apt_ += "SPINDL/SFM," + std::to_string(200 + 50 * d_.below(10)) + ",CLW\n";
        break;
      default: apt_ += "SPINDL/" + std::to_string(300 + 100 * d_.below(20)) + ",RPM,CCLW\n"; break;
    }
  }

  // A feed statement: per revolution or per minute, limited as the
  // configuration limits F1 (1 to 400) and F2 (0.001 to 2) in output units.
  // A bare FEDRAT/f keeps the mode a FEDRAT chose since the last tool
  // change (and changes nothing before one).
  void feedrate() {
    const bool bare = modeChosen_ && d_.below(3) == 0;
    const bool perMinute = bare ? perMinute_ : d_.below(3) == 0;
    constexpr const char* kPerMinute[] = {"IPM", "UPM"};
    constexpr const char* kPerRev[] = {"IPR", "UPR"};
    if (perMinute) {
      const double f = asWritten(d_.grid(2, 12, 1) * u_.in);
      const std::string how = d_.pick(kPerMinute);
      apt_ += bare ? "FEDRAT/" + num(f) + "\n"
                   : d_.below(2) ? "FEDRAT/" + num(f) + "," + how + "\n" : "FEDRAT/" + how + "," + num(f) + "\n";
      feedPM_ = std::fmin(std::fmax(f * k(), 1.0), 400.0);
    } else {
      const double f = asWritten(d_.grid(0.002, 0.02, 0.001) * u_.in);
      apt_ += bare ? "FEDRAT/" + num(f) + "\n" : "FEDRAT/" + num(f) + "," + d_.pick(kPerRev) + "\n";
      feedPR_ = std::fmin(std::fmax(f * k(), 0.001), 2.0);
    }
    perMinute_ = perMinute;
    modeChosen_ = true;
  }

  double rOf(double r) const { return (r - or_ + tr_ + dr_) * k(); }
  double zOf(double z) const { return (z - oz_ + tz_ + dz_) * k(); }

  Want here(const std::string& what) {
    Want w;
    w.r = rOf(r_);
    w.z = zOf(z_);
    w.what = what;
    return w;
  }
  void feedOf(Want& w) const {
    w.feed = perMinute_ ? feedPM_ : feedPR_;
    w.mode = perMinute_ ? 94 : 95;
  }

  // A straight move to radius r, Z z (input units, already as written).
  void moveTo(double r, double z, const std::string& how, bool rapid, bool delta = false) {
    r = asWritten(r);
    z = asWritten(z);
    if (std::fabs(r - r_) < 0.01 * u_.in && std::fabs(z - z_) < 0.01 * u_.in) z -= 0.05 * u_.in;
    if (delta) {
      apt_ += "GODLTA/" + pt(r - r_, z - z_) + "\n";
      r = r_ + asWritten(r - r_);
      z = z_ + asWritten(z - z_);
    } else {
      apt_ += "GOTO/" + pt(r, z) + "\n";
    }
    r_ = r;
    z_ = z;
    Want w = here(how);
    // The first move after a tool change is the restart: a rapid.
    w.rapid = rapid || toolChange_;
    if (!w.rapid) feedOf(w);
    toolChange_ = newTip_ = false;
    want_.push_back(w);
  }

  // An arc from the current point about a centre at `rad` from it, in the
  // direction `a0` (radians in the plane of Z first and the radius second)
  // seen from the centre, turning `sweep` radians (positive from +Z towards
  // +X).
  void arc() {
    if (toolChange_ && d_.below(2)) moveTo(r_ + 0.1 * u_.in, z_, "restart", true);
    const double rad = d_.grid(0.1, 0.5, 0.05) * u_.in;
    const double a0 = d_.grid(0, 345, 15) * kPi / 180;
    double deg = d_.grid(20, 340, 10);
    if (deg == 180) deg = 170;
    const int sense = d_.below(2) ? 1 : -1;
    const double sweep = sense * deg * kPi / 180;
    // Keep the whole circle on the positive side of the centre line.
    double cr = r_ - rad * std::sin(a0), cz = z_ - rad * std::cos(a0);
    if (cr - rad < 0.05 * u_.in) {
      // Move away from the centre line first.
      moveTo(r_ + (0.05 * u_.in + rad - cr), z_, "clearance", false);
      cr = r_ - rad * std::sin(a0);
      cz = z_ - rad * std::cos(a0);
    }
    cr = asWritten(cr);
    cz = asWritten(cz);
    // The tool comes to the arc's start first: after a tool change by the
    // restart (the arc's own, or a GOTO's before it), after a new tip
    // quadrant by a move at the feed.
    if (toolChange_ || newTip_) {
      Want w = here(toolChange_ ? "restart to the arc's start" : "to the arc's start");
      w.rapid = toolChange_;
      if (!w.rapid) feedOf(w);
      want_.push_back(w);
      toolChange_ = newTip_ = false;
    }
    const double sr = r_, sz = z_;
    const double radius = std::hypot(sr - cr, sz - cz);
    const double er = asWritten(cr + radius * std::sin(a0 + sweep));
    const double ez = asWritten(cz + radius * std::cos(a0 + sweep));
    // The travel at the start: counter-clockwise from +Z towards +X is the
    // radius vector turned a quarter to the left.
    const double vz = (sz - cz) / radius, vr = (sr - cr) / radius;
    const double tz = -vr * sense, tr = vz * sense;
    const std::string indirv = "INDIRV/" + pt(tr, tz) + "\n";
    std::string text;
    switch (d_.below(4)) {
      case 0:
        text = indirv + "TLON,GOFWD/(CIRCLE/" + pt(cr, cz) + "," + num(radius) + "),ON,(LINE/" + pt(cr, cz) + "," +
               pt(er, ez) + ")\n";
        break;
      case 1:
        text = indirv + "GOFWD/(CIRCLE/" + pt(cr, cz) + "," + num(radius) + "),ON,(LINE/" + pt(cr, cz) + "," +
               pt(er, ez) + ")\n";
        break;
      case 2:
        text = indirv + "TLON,GOFWD/(CYLNDR/" + pt(cr, cz) + "," + across(1) + "," + num(radius) +
               "),TANTO,(PLANE/(POINT/" + pt(er, ez) + "),PERPTO,(VECTOR/" + across(1) + "))\n";
        break;
      default:
        // The 12-word record turns clockwise about its axis: about the
        // axis across the lathe's plane seen from behind (-Y of the part
        // with the spindle along Z) from +Z towards +X.
        text = "CIRCLE/" + pt(cr, cz) + "," + across(-sense) + "," + num(radius) + ",0,0,0,0\nGOTO/" + pt(er, ez) +
               "\n";
        break;
    }
    // Now and then a GOTO to the arc's end: the arc ends where a GOTO of
    // the same point puts the tool, so it moves nothing.
    if (d_.below(2)) text += "GOTO/" + pt(er, ez) + "\n";
    apt_ += text;
    r_ = er;
    z_ = ez;
    Want w = here(text);
    w.arc = true;
    w.cr = rOf(cr);
    w.cz = zOf(cz);
    w.sense = sense;
    feedOf(w);
    want_.push_back(w);
  }

  void thread() {
    if (toolChange_) moveTo(r_, z_ + 0.1 * u_.in, "restart", true);
    double lead = 0;
    if (d_.below(2)) {
      constexpr int kTpi[] = {16, 20, 24, 32};
      const int tpi = d_.pick(kTpi);
      // Threads per unit of the part program.
      const double perUnit = tpi / u_.in;
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.6g", perUnit);
      apt_ += std::string("THREAD/TURN,") + buf + "\n";
      lead = 1.0 / std::stod(buf);
    } else {
      constexpr double kPitch[] = {0.04, 0.05, 0.0625};
      lead = asWritten(d_.pick(kPitch) * u_.in);
      apt_ += "PITCH/" + num(lead) + "\nTHREAD/TURN\n";
    }
    const double z = z_ - d_.grid(0.3, 1.0, 0.1) * u_.in;
    apt_ += "GOTO/" + pt(r_, z) + "\n";
    z_ = asWritten(z);
    newTip_ = false;
    Want w = here("thread");
    w.thread = true;
    w.feed = lead * k();
    want_.push_back(w);
  }

  void drill() {
    turret(5, 0);
    apt_ += "SPINDL/RPM,1200,CLW\n";
    moveTo(0, 0.3 * u_.in, "drill position", true);
    const double depth = asWritten(d_.grid(0.2, 0.6, 0.05) * u_.in);
    const double z = asWritten(d_.grid(0.0, 0.1, 0.05) * u_.in);
    const double clear = asWritten(0.1 * u_.in), feed = asWritten(d_.grid(2, 6, 1) * u_.in);
    // A plain drill, or a deep hole pecked at a step.
    const double step = d_.below(2) ? asWritten(d_.grid(0.05, 0.2, 0.05) * u_.in) : 0.0;
    apt_ += std::string(step > 0 ? "CYCLE/DEEP,STEP," + num(step) + "," : "CYCLE/DRILL,") + "DEPTH," + num(depth) +
            ",CLEAR," + num(clear) + ",IPM," + num(feed) + "\nGOTO/" + pt(0, z) + "\n";
    Want w;
    w.hole = true;
    w.r = rOf(0);
    w.z = zOf(z - depth);
    w.level = zOf(z + clear);
    w.peck = step * k();
    w.feed = std::fmin(std::fmax(feed * k(), 1.0), 400.0);
    w.mode = 94;
    w.what = "drill";
    want_.push_back(w);
    // The last point of the part program (a GODLTA goes from there); the
    // tool change that follows makes the next move a restart.
    z_ = z;
    r_ = 0;
    // The cycle serves its one point, cancelled or not: what comes next
    // starts at the R level the control left the tool at. Out of the hole
    // back to where the drill came from, down from the R level to the
    // hole's top, or straight on to the tool change.
    const std::size_t next = d_.below(4);
    if (next == 0) apt_ += "CYCLE/OFF\n";
    if (next == 1) moveTo(0, 0.3 * u_.in, "out of the hole", false);
    if (next == 2) {
      apt_ += "GOTO/" + pt(0, z) + "\n";
      Want top = here("to the hole's top");
      feedOf(top);
      want_.push_back(top);
    }
    // Back to a turning tool.
    turret(1 + d_.below(4), 1 + d_.below(8));
    apt_ += "SPINDL/RPM,800,CLW\n";
  }

  // RAPID, RETRCT/z: Z at rapid to the height z of the part program's
  // units (written as the machine's Z, without ORIGIN, TRANS or the nose);
  // the retract takes the RAPID, and a GOTO cuts on from there.
  void retractTo() {
    // (The tool first stands where the part program has it: a new tool or
    // tip moves there.)
    if (toolChange_ || newTip_) moveTo(r_, z_ + 0.1 * u_.in, "restart", toolChange_);
    const double z = asWritten(z_ + d_.grid(0.5, 1.5, 0.25) * u_.in);
    apt_ += "RAPID\nRETRCT/" + num(z) + "\n";
    Want w = here("retract");
    w.z = z * k();
    w.rapid = true;
    want_.push_back(w);
    moveTo(d_.grid(0.3, 2.0, 0.025) * u_.in, d_.grid(-2.0, 0.2, 0.025) * u_.in, "after a retract", false);
  }

  void statement() {
    switch (d_.below(14)) {
      case 0: feedrate(); break;
      case 1: spindle(); break;
      case 2: apt_ += "RAPID\n"; moveTo(d_.grid(0.3, 2.0, 0.05) * u_.in, d_.grid(-2.0, 0.3, 0.05) * u_.in, "rapid", true); break;
      case 3:
      case 4:
        moveTo(d_.grid(0.3, 2.0, 0.025) * u_.in, d_.grid(-2.0, 0.2, 0.025) * u_.in, "feed", false);
        break;
      case 5:
        moveTo(r_ + d_.grid(-0.2, 0.2, 0.05) * u_.in, z_ - d_.grid(0.05, 0.5, 0.05) * u_.in, "godlta", false, true);
        break;
      case 6:
      case 7: arc(); break;
      case 8: thread(); break;
      case 9:
        if (d_.below(3) == 0) {
          // Another tip quadrant for the tool in the turret: no tool change.
          const int q = d_.below(10);
          apt_ += "TURRET/QUADRT," + std::to_string(q) + "\n";
          const double r0 = dr_, z0 = dz_;
          tip(q);
          newTip_ = newTip_ || r0 != dr_ || z0 != dz_;
        } else {
          turret(1 + d_.below(12), 1 + d_.below(8));
        }
        break;
      case 10: drill(); break;
      case 11: {
        // A stretch of incremental output.
        if (toolChange_) moveTo(r_, z_ + 0.1 * u_.in, "restart", true);
        apt_ += "MODE/INCR\n";
        for (int n = 1 + d_.below(3); n > 0; --n) {
          if (d_.below(2))
            arc();
          else
            moveTo(r_ + d_.grid(-0.2, 0.2, 0.05) * u_.in, z_ - d_.grid(0.05, 0.5, 0.05) * u_.in, "incremental",
                   false, d_.below(2) == 0);
        }
        apt_ += "MODE/ABSOL\n";
        break;
      }
      case 12: retractTo(); break;
      default: {
        if (toolChange_) moveTo(r_, z_ + 0.1 * u_.in, "restart", true);
        apt_ += "TAPER/NEXT\n";
        moveTo(r_ + 0.1 * u_.in, z_ - 0.2 * u_.in, "taper", false);
        break;
      }
    }
  }

  Draw d_;
  Units u_{};
  bool diameter_ = true, radiusWord_ = false, xSpindle_ = false, quadrants_ = false;
  double oz_ = 0, or_ = 0;  // ORIGIN: the shift of Z and of the radius, input units
  double tz_ = 0, tr_ = 0;  // TRANS: the translation along Z and the radius, input units
  std::string apt_;
  std::vector<Want> want_;
  double r_ = 0, z_ = 0;    // where the tool stands, input units
  double dr_ = 0, dz_ = 0;  // the nose offsets, input units
  double nose_ = 0;         // the nose radius of the last CUTTER, input units
  bool perMinute_ = false, modeChosen_ = false;
  double feedPR_ = 0, feedPM_ = 0;  // output units
  bool toolChange_ = false;         // the next move is the restart
  bool newTip_ = false;             // the nose offsets changed since the last move
};

// The feed mode (G94, G95) in force at each block of the NC program.
std::map<int, int> feedModes(const std::vector<std::string>& nc) {
  std::map<int, int> out;
  int mode = 0;
  const std::regex block("/?N([0-9]+) (.*)");
  const std::regex g5("(^| )G9([45])( |$)");
  for (const std::string& l : nc) {
    std::smatch m, g;
    if (!std::regex_match(l, m, block)) continue;
    const std::string words = m[2].str();
    if (std::regex_search(words, g, g5)) mode = 90 + std::stoi(g[2]);
    out[std::stoi(m[1])] = mode;
  }
  return out;
}

// The blocks of the NC program by block number.
std::map<int, std::string> blocksByNumber(const std::vector<std::string>& nc) {
  std::map<int, std::string> out;
  const std::regex block("/?N([0-9]+) (.*)");
  for (const std::string& l : nc) {
    std::smatch m;
    if (std::regex_match(l, m, block)) out[std::stoi(m[1])] = " " + m[2].str();
  }
  return out;
}

// The value of a block's word of `letter`; NaN when it has none.
double wordOf(const std::string& block, char letter) {
  const std::size_t at = block.find(std::string(" ") + letter);
  return at == std::string::npos ? std::nan("") : std::stod(block.substr(at + 2));
}

// The differences between what the NC program cuts and what the program
// asks for; empty when they agree.
// What the checks saw, over all programs.
struct Tally {
  int moves = 0, arcs = 0, pieces = 0, threads = 0, holes = 0;
};

std::string compare(const Program& p, const std::vector<std::string>& nc, Tally& seen) {
  // The words' rounding: 4 decimals in inches, 3 in millimetres (an arc's
  // centre and its ends rounded each).
  const double tol = p.metricOut ? 0.004 : 0.0011;
  // Feeds to their format (whole millimetres per minute) and leads.
  auto feedNear = [](double a, double b) { return std::fabs(a - b) <= 0.011 * std::fabs(b) + 1e-6; };
  std::vector<int> order;
  const std::map<int, LatheMove> moves = latheMoves(nc, order, p.diameter);
  const std::map<int, int> modes = feedModes(nc);
  const std::map<int, std::string> block = blocksByNumber(nc);
  std::ostringstream out;
  std::size_t k = 0;
  int pieces = 0;  // quadrant pieces of the arc to come
  auto near = [&](double a, double b) { return std::fabs(a - b) <= tol; };
  for (int n : order) {
    const LatheMove& m = moves.at(n);
    if (k < p.want.size()) {
      const Want& w = p.want[k];
      if (near(m.r, w.r) && near(m.z, w.z) && m.arc == w.arc && m.hole == w.hole) {
        ++k;
        ++seen.moves;
        seen.arcs += w.arc;
        seen.threads += w.thread;
        seen.holes += w.hole;
        if (w.arc) {
          // A radius word fixes the centre only as well as its ends are
          // rounded (the worst near half a turn); a centre on the wrong
          // side of the chord is a radius's length away.
          const double ctol = p.radiusWord ? 20 * tol : tol;
          if (std::fabs(m.cr - w.cr) > ctol || std::fabs(m.cz - w.cz) > ctol || m.sense != w.sense)
            out << "N" << n << ": arc about R" << m.cr << " Z" << m.cz << " sense " << m.sense << ", want R" << w.cr
                << " Z" << w.cz << " sense " << w.sense << " (" << w.what << ")\n";
          if (std::fabs(fromCentre(m, m.sr, m.sz) - fromCentre(m, m.r, m.z)) > tol)
            out << "N" << n << ": arc ends off its circle (" << w.what << ")\n";
        }
        if (w.arc) pieces = 0;
        if (w.hole) {
          // The hole's block: its R level and its peck.
          const std::string& b = block.at(n);
          const double level = wordOf(b, 'R'), peck = wordOf(b, 'Q');
          if (!near(level, w.level) || (w.peck > 0 ? !near(peck, w.peck) : !std::isnan(peck)))
            out << "N" << n << ": hole from R" << level << " at Q" << peck << ", want R" << w.level << " Q" << w.peck
                << "\n";
        }
        if (w.thread && (m.motion != 32 || !feedNear(m.f, w.feed)))
          out << "N" << n << ": thread G" << m.motion << " F" << m.f << ", want G32 F" << w.feed << "\n";
        if (w.rapid && m.motion != 0) out << "N" << n << ": G" << m.motion << " where a rapid is programmed\n";
        if (w.mode != 0) {
          if (!w.arc && !w.hole && m.motion != 1) out << "N" << n << ": G" << m.motion << " for a feed move\n";
          if (modes.at(n) != w.mode || !feedNear(m.f, w.feed))
            out << "N" << n << ": feed G" << modes.at(n) << " F" << m.f << ", want G" << w.mode << " F" << w.feed
                << " (" << w.what << ")\n";
        }
        if (!w.hole && !w.rapid && m.f == 0.0) out << "N" << n << ": zero feed\n";
        continue;
      }
      // Under SET/CIRCLE,QUADRT an arc is cut at the quadrant points: a
      // piece about the arc's centre, on its circle, turning its way (at
      // most four of them before the last).
      if (p.quadrants && w.arc && m.arc && near(m.cr, w.cr) && near(m.cz, w.cz) && m.sense == w.sense &&
          std::fabs(fromCentre(m, m.r, m.z) - fromCentre(m, w.r, w.z)) <= tol && ++pieces <= 4) {
        ++seen.pieces;
        continue;
      }
    }
    // The tool change's retract and the program end's return: to the
    // change position at rapid, X first (from the Z the tool stands at),
    // then Z.
    if (!m.arc && !m.hole && m.motion == 0 && near(m.r, p.homeX) && (near(m.z, m.sz) || near(m.z, p.homeZ)))
      continue;
    out << "N" << n << ": unexpected move to R" << m.r << " Z" << m.z << " (G" << m.motion << ")";
    if (k < p.want.size())
      out << "; the next programmed is R" << p.want[k].r << " Z" << p.want[k].z << " (" << p.want[k].what << ")";
    out << "\n";
    return out.str();
  }
  if (k != p.want.size())
    out << "only " << k << " of " << p.want.size() << " programmed moves written; next X" << p.want[k].r << " Z"
        << p.want[k].z << " (" << p.want[k].what << ")\n";
  return out.str();
}

TEST(SalquinProperty, GeneratedProgramsCutWhatTheyProgram) {
  Install inst;
  constexpr int kPrograms = 48;
  int successes = 0, reported = 0;
  Tally seen;
  for (int i = 0; i < kPrograms; ++i) {
    Generator g(static_cast<std::uint32_t>(i + 1) * 7919u);
    const Program p = g.make();
    inst.put("gen.apt", p.apt);
    const Result res = inst.post("Salquin", {"gen.apt"});
    ASSERT_GE(res.exitCode, 0) << res.console;
    ASSERT_LE(res.exitCode, 1) << res.console << "\n" << p.apt;
    if (res.exitCode != 0) continue;
    ++successes;
    const std::vector<std::string> nc = lines(inst.get("gen.VRX"));
    const std::string diff = compare(p, nc, seen);
    if (diff.empty() || reported >= 3) continue;
    ++reported;
    std::string blocks;
    for (const std::string& l : nc) blocks += l + "\n";
    ADD_FAILURE() << "program " << i << ":\n" << diff << "\nthe part program:\n" << p.apt << "\nthe NC program:\n" << blocks;
  }
  // The programs are made to run through; the checks must have had
  // something of every kind to check.
  EXPECT_GE(successes, kPrograms * 3 / 4);
  EXPECT_GT(seen.arcs, kPrograms / 2);
  EXPECT_GT(seen.pieces, 0);
  EXPECT_GT(seen.threads, kPrograms / 8);
  EXPECT_GT(seen.holes, kPrograms / 8);
  RecordProperty("successes", successes);
  RecordProperty("moves", seen.moves);
  RecordProperty("arcs", seen.arcs);
  RecordProperty("threads", seen.threads);
  RecordProperty("holes", seen.holes);
}

}  // namespace
}  // namespace zem::test
