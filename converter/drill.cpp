// Drilling records: the first hole of a cycle (81) writes the CYCLE/
// statement and the hole's GOTO/, every further hole (100) one more GOTO/,
// the end of the cycle (80) "CYCLE/ OFF". Records 82 and 83 are read only.
#include <array>
#include <cmath>

#include "converter/cnv.h"

namespace zem::cnv {

namespace {

// Cycle names by the NCI cycle type; ORDER: type 0 to 7.
constexpr std::array<std::string_view, 8> kCycleName = {
    "DRILL ",  // 0 drill
    "DEEP  ",  // 1 peck drill
    "BRKCHP",  // 2 chip break
    "TAP   ",  // 3 tap
    "CBORE ",  // 4 bore, feed out
    "BOREOS",  // 5 bore, spindle stop
    "CSINK ",  // 6 counter-sink
    "REAM  ",  // 7 ream
};

// A drilled hole: retract level, depth and the point the cycle starts from.
struct Hole {
  double retract;  // retract level above the reference level
  double clear;    // clearance level above the reference level
  Vec3 axis;       // drilling axis, from the hole point towards the second point
  double depth;    // length of the hole less the retract level
  Vec3 at;         // the hole point moved up the axis by the depth
};

// Works out a hole from its hole point p, a second point q on the drilling
// axis and the three levels; false when q is p (no drilling axis).
bool hole(const Vec3& p, const Vec3& q, double retract, double clear, double ref, Hole& h) {
  h.retract = retract - ref;
  h.clear = clear - ref;
  const Vec3 d = VSUB3(q, p);
  const double len = std::sqrt(VDOT3(d, d));
  if (len < 1.0E-6) return false;
  h.axis = {d[0] / len, d[1] / len, d[2] / len};
  h.depth = len - h.retract;
  h.at = VADD3(p, VMULT3(h.axis, h.depth));
  return true;
}

// The CYCLE/ statement of a hole drilled with the cycle, feed and peck step
// of the last first-hole record: "CYCLE/ name,DEPTH,d,CLEAR,c,IPM,f" and
// ",RTRCTO,r" (a pecking cycle: ",STEP,s,$" and "RTRCTO,r" on a line of its
// own). Written unless it is the statement in force.
void cycleStatement(Run& R, const Hole& h) {
  CNVSTA& s = R.st;
  const bool peck = s.drillPeck;
  AptLine l(R), second(R);
  l.A("CYCLE/ ").A(s.cycle.view()).A(",DEPTH,").F(h.depth, 8, 4).A(",CLEAR,").F(h.clear, 8, 4);
  l.A(",IPM,").F(s.drillFeed, 8, 4);
  if (peck) {
    l.A(",STEP,").F(s.drillStep, 8, 4).A(",$");
    second.A("RTRCTO,").F(h.retract, 8, 4);
  } else {
    l.A(",RTRCTO,").F(h.retract, 8, 4);
  }
  Text<160> stmt;
  Line both;
  both.A(l.str()).A(second.str());
  stmt.set(both.str());
  if (!s.drillStmt.blank() && stmt.view() == s.drillStmt.view()) return;
  s.drillStmt = stmt;
  R.apt->line(l);
  if (peck) R.apt->line(second);
}

// The tool plane is the machine's XY plane (its Z axis exactly +Z, the
// single-precision 5E-6 on the others).
bool flatPlane(const CNVSTA& s) {
  constexpr double kOff = 4.999999873689376E-6;
  return s.comb[8] == 1.0 && std::fabs(s.comb[6]) < kOff && std::fabs(s.comb[7]) < kOff;
}

}  // namespace

void REC080(Run& R) {
  if (!READP(R)) return;
  R.apt->line("CYCLE/ OFF");
  R.st.drillStmt.clear();
}

void REC082(Run& R) { READP(R); }

void REC081(Run& R) {
  if (!READP(R) || !NEED(R, bit(1))) return;
  const double* P = R.rec.p;
  const bool peck = P[1] == 1.0 || P[1] == 2.0;
  std::uint32_t need = bits(2, 4) | bit(6) | bits(11, 13) | bits(15, 17);
  if (peck) need |= bit(8);
  if (!NEED(R, need)) return;
  Hole h;
  if (!hole({P[2], P[3], P[4]}, {P[15], P[16], P[17]}, P[11], P[12], P[13], h)) {
    CNVERR(R, Err::kDrillNoAxis);
    return;
  }
  // A type outside the table keeps the cycle of the last drilling record;
  // with none before it there is no cycle to drill with.
  Text<6> name = R.st.cycle;
  for (std::size_t k = 0; k < kCycleName.size(); ++k)
    if (P[1] == static_cast<double>(k)) name.set(kCycleName[k]);
  if (name.blank()) {
    CNVERR(R, Err::kCycleType);
    return;
  }
  R.st.cycle = name;
  R.st.drillFeed = P[6];
  R.st.drillStep = peck ? P[8] : 0.0;
  R.st.drillPeck = peck;
  // The first hole always states its cycle.
  R.st.drillStmt.clear();
  cycleStatement(R, h);
  // The hole in output coordinates, as the further holes and the moves of
  // the same plane, drilled along its own axis.
  R.st.axis = PLNVEC(R.st, h.axis);
  R.st.outPt = TRANSF(h.at, R.st.comb);
  GOTOTA(R, R.st.outPt, R.st.axis);
  R.st.lastPos = h.at;
}

void REC100(Run& R) {
  if (!READP(R) || !NEED(R, bits(2, 5) | bits(9, 11) | bit(14))) return;
  const double* P = R.rec.p;
  Hole h;
  if (!hole({P[2], P[3], P[4]}, {P[9], P[10], P[11]}, P[5], P[6], P[14], h)) {
    CNVERR(R, Err::kDrillNoAxis);
    return;
  }
  // A hole of another depth, clearance or retract than the cycle in force
  // gets its own CYCLE/ statement: drilled with the first hole's, it would
  // end at the first hole's depth.
  if (!R.st.drillStmt.blank()) cycleStatement(R, h);
  R.st.axis = PLNVEC(R.st, h.axis);
  R.st.outPt = TRANSF(h.at, R.st.comb);
  // In a tilted plane every further hole states its axis.
  if (flatPlane(R.st))
    GOTOTA(R, R.st.outPt, R.st.axis);
  else
    GOTO6(R, R.st.outPt, R.st.axis);
  R.st.lastPos = h.at;
}

}  // namespace zem::cnv
