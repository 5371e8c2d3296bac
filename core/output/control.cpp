// The record of what the control holds, kept from the words as they go out
// (control.h).

#include "core/output/control.h"

#include <cmath>
#include <cstdint>

#include "core/kernel/run.h"

namespace zem {

namespace {

// The groups of codes an ISO control keeps from block to block, and the
// codes that act in their own block but move the machine.
enum class Group {
  Distance, Motion, Cycle, Plane, Feed, Radius, Length, Units, Return,
  Outside,  // machine coordinates, reference return: the axes named leave the program's frame
  Preset,   // a position preset: the axes named stand at their words
};

struct CodeRow {
  double GmCode::*code;
  Group group;
};
constexpr CodeRow kCodes[] = {
    {&GmCode::GABSOL, Group::Distance}, {&GmCode::GINCRM, Group::Distance},
    {&GmCode::GRAPID, Group::Motion},   {&GmCode::GLINR, Group::Motion},
    {&GmCode::GCIRCW, Group::Motion},   {&GmCode::GCIRCC, Group::Motion},
    {&GmCode::GTHRED, Group::Motion},   {&GmCode::GCYOFF, Group::Motion},
    {&GmCode::GCYC73, Group::Cycle},    {&GmCode::GCYC74, Group::Cycle},
    {&GmCode::GCYC75, Group::Cycle},    {&GmCode::GCYC76, Group::Cycle},
    {&GmCode::GCYC81, Group::Cycle},    {&GmCode::GCYC82, Group::Cycle},
    {&GmCode::GCYC83, Group::Cycle},    {&GmCode::GCYC84, Group::Cycle},
    {&GmCode::GCYC85, Group::Cycle},    {&GmCode::GCYC86, Group::Cycle},
    {&GmCode::GCYC87, Group::Cycle},    {&GmCode::GCYC88, Group::Cycle},
    {&GmCode::GCYC89, Group::Cycle},    {&GmCode::GPLNXY, Group::Plane},
    {&GmCode::GPLNZX, Group::Plane},    {&GmCode::GPLNYZ, Group::Plane},
    {&GmCode::GINVTM, Group::Feed},     {&GmCode::GFPMIN, Group::Feed},
    {&GmCode::GFPREV, Group::Feed},     {&GmCode::GCCOFF, Group::Radius},
    {&GmCode::GCCLFT, Group::Radius},   {&GmCode::GCCRGT, Group::Radius},
    {&GmCode::GTLCP, Group::Length},    {&GmCode::GTLCM, Group::Length},
    {&GmCode::GTLCOF, Group::Length},   {&GmCode::GINCH, Group::Units},
    {&GmCode::GMETRC, Group::Units},    {&GmCode::GRTINI, Group::Return},
    {&GmCode::GRTRPL, Group::Return},   {&GmCode::GMACHC, Group::Outside},
    {&GmCode::GHOME, Group::Outside},   {&GmCode::GSETPO, Group::Preset},
};

// The axes the record follows, in the order of ControlHeld::at.
constexpr RegName kAxes[] = {RN_X1, RN_Y1, RN_Z1, RN_A1, RN_B1, RN_C1};
constexpr int kZ = 2;
// How many units of its last decimal the program's place of an axis and
// the control's may lie apart and still be one place: the rounding of the
// written words (half a unit), and of them again in the other units after a
// change of units (an inch word's half unit is 1.27 units of a millimetre
// word).
constexpr double kUnitsApart = 2.0;

int axisOf(RegName n) {
  for (int i = 0; i < 6; ++i)
    if (kAxes[i] == n) return i;
  return -1;
}

const CodeRow* codeOf(const Run& r, double v) {
  for (const CodeRow& c : kCodes)
    if (v == r.gm.*c.code) return &c;
  return nullptr;
}

}  // namespace

void controlReset(Run& r) { r.control = ControlHeld{}; }

void controlWrote(Run& r, const int* words, int n) {
  ControlHeld& h = r.control;
  const Registers& R = r.reg;
  bool outside = false, preset = false, cycleBlock = false, ends = false;
  const double zBefore = h.at[kZ];
  std::uint64_t block = 0;  // the registers of the block, as a set
  for (int i = 0; i < n; ++i) {
    block |= Registers::bit(words[i]);
    const Reg& g = R.r[words[i]];
    if (g.REGLTR.at(1) != 'G') continue;
    const CodeRow* c = codeOf(r, g.VARNIC);
    if (c == nullptr) continue;
    switch (c->group) {
      case Group::Distance: h.distance = g.VARNIC; break;
      case Group::Motion: h.motion = g.VARNIC; ends = true; break;
      case Group::Cycle: h.motion = h.cycleCode = g.VARNIC; cycleBlock = true; break;
      case Group::Plane: h.plane = g.VARNIC; break;
      case Group::Feed: h.feedMode = g.VARNIC; break;
      case Group::Radius: h.radiusComp = g.VARNIC; break;
      case Group::Length: h.lengthComp = g.VARNIC; break;
      case Group::Units: h.units = g.VARNIC; break;
      case Group::Return: h.returnMode = g.VARNIC; break;
      case Group::Outside: outside = true; break;
      case Group::Preset: preset = true; break;
    }
  }
  if (cycleBlock) {
    if (!h.cycle) h.initialZ = zBefore;
    h.cycle = true;
  } else if (ends) {
    h.cycle = false;
  }
  // The register of name n, if the block wrote it.
  auto written = [&](RegName n) -> const Reg* {
    const int k = R.idx(n);
    return k > 0 && (block & Registers::bit(k)) != 0 ? &R.r[k] : nullptr;
  };
  // Under a cycle in force a block that names a position is a hole (its Z,
  // if any, the bottom): the cycle's own block or a bare position after it.
  const bool hole = cycleBlock || (h.cycle && (written(RN_X1) || written(RN_Y1) || written(RN_Z1)));
  if (const Reg* g = written(RN_F1)) h.feed = g->VARNIC;
  // The R plane: in G91 the distance from the cycle's initial level.
  if (const Reg* g = hole ? written(RN_R1) : nullptr)
    h.rPlane = h.distance != r.gm.GINCRM ? g->VARNIC : h.initialZ > kUnset ? h.initialZ + g->VARNIC : kUnset;
  for (int a = 0; a < 6; ++a)
    if (const Reg* g = written(kAxes[a]))
      // A position word leaves the axis at its absolute place (the block
      // writer keeps that as the last word, an increment's too); a preset
      // at the word itself; machine coordinates and a reference return
      // somewhere the program's frame does not say (kStale).
      h.at[a] = outside ? kStale : preset ? g->VARNIC : g->NCLAST;
  // A hole leaves the tool at the cycle's return level.
  if (hole) {
    double z = h.rPlane;
    if (h.returnMode == r.gm.GRTINI && h.initialZ > kUnset && z > kUnset && h.initialZ > z) z = h.initialZ;
    h.at[kZ] = z;
  }
}

void controlFormats(Run& r) {
  for (int a = 0; a <= kZ; ++a)
    if (const Reg* g = r.reg.slot(kAxes[a])) {
      const int decimals = g->REGFMT < 0 ? 0 : g->REGFMT % 10;
      r.control.agrees[a] = kUnitsApart * std::pow(10.0, -decimals);
    }
}

void controlUnits(Run& r, double k) {
  ControlHeld& h = r.control;
  for (int a = 0; a <= kZ; ++a)
    if (h.at[a] > kUnset) h.at[a] *= k;
  for (double* v : {&h.initialZ, &h.rPlane})
    if (*v > kUnset) *v *= k;
}

Needs needs(const Run& r, const Intent& i) {
  const ControlHeld& h = r.control;
  Needs n;
  n.cancelCycle = h.cycle && i.meant != Meant::Hole;
  n.perMinute = i.meant == Meant::Hole && h.feedMode == r.gm.GINVTM;
  double plane = i.plane;
  if (i.meant == Meant::Hole) plane = r.gm.GPLNXY;
  // Before any plane code the control works in its start plane, XY.
  const double held = h.plane > kUnset ? h.plane : r.gm.GPLNXY;
  if (plane > kUnset && (i.meant == Meant::Arc || i.meant == Meant::Contour || i.meant == Meant::Hole) &&
      plane != held)
    n.plane = plane;
  for (double at : h.at) n.absolute = n.absolute || at == kStale;
  // A linear axis the program has somewhere no block told the control (a
  // machine sequence that takes the tool to its load point without a move,
  // or with none at all): an increment would count from the program's
  // place, not from the control's. (Between the holes of a cycle the
  // control stands at the return level, the program at the hole.)
  for (int a = 0; a <= kZ && !h.cycle; ++a) {
    const double program = r.op.POSOUT[static_cast<std::size_t>(a)];
    n.absolute = n.absolute || (h.at[a] > kUnset && program > kUnset && std::fabs(program - h.at[a]) > h.agrees[a]);
  }
  return n;
}

void spindleStoppedBySequence(Run& r) { r.control.spindleStopped = true; }

void spindleStoppedByProgram(Run& r) { r.control.spindleOffByProgram = true; }

bool cycleHeld(const Run& r) { return r.control.cycle; }

double heldAt(const Run& r, RegName n) {
  const int a = axisOf(n);
  return a >= 0 ? r.control.at[a] : kUnset;
}

bool inverseTimeInForce(const Run& r) { return r.control.feedMode == r.gm.GINVTM; }

bool radiusCompHeld(const Run& r) {
  return r.control.radiusComp > kUnset && r.control.radiusComp != r.gm.GCCOFF;
}

}  // namespace zem
