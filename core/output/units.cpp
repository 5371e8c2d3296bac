// The output units and a change of them in the middle of a run.

#include "core/output/units.h"

#include <array>

#include "core/kernel/constants.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/motion/cycle.h"
#include "core/motion/movewords.h"
#include "core/output/configrules.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/words/words.h"

namespace zem {

namespace {

// The lengths and feeds the run holds in the output units, record by
// record. (The tool table's cutter dimensions stay as the statements wrote
// them; its tool length and travel columns are output units.)
// clang-format off
constexpr double RState::*kStateLengths[] = {
  &RState::CUTDIA, &RState::TLLEN,
  &RState::FEED,   &RState::FEEDPR, &RState::FEDMAX, &RState::RAPRAT,
  &RState::CLRPLN, &RState::CLRXY1, &RState::CLRXY2, &RState::CLRYZ1, &RState::CLRYZ2, &RState::CLRZX1, &RState::CLRZX2,
  &RState::CLIPZ,
  &RState::XMIN,   &RState::XMAX,   &RState::YMIN,   &RState::YMAX,   &RState::ZMIN,   &RState::ZMAX,
  &RState::XLOW,   &RState::XHIGH,  &RState::YLOW,   &RState::YHIGH,  &RState::ZLOW,   &RState::ZHIGH,
  &RState::INTOL,  &RState::OUTTOL, &RState::LINTOL, &RState::CUTDP,  &RState::PITCH,
};
constexpr Vec3 Geom::*kGeomPoints[] = {
  &Geom::TRANS, &Geom::ORIGIN, &Geom::PIVOTZ, &Geom::ADRVEC, &Geom::CUTPT,
  &Geom::CSTPT, &Geom::CIRPT,  &Geom::CIREND,
};
constexpr double Geom::*kGeomLengths[] = {&Geom::PIVOTA, &Geom::PIVLEN};
constexpr double Cycle::*kCycleLengths[] = {
  &Cycle::ZDPTH,  &Cycle::ZCLR,   &Cycle::CYSTEP, &Cycle::CYFEED, &Cycle::CYFPR,    &Cycle::initialZ, &Cycle::returnZ,
  &Cycle::CSKDIA, &Cycle::CYDIAM, &Cycle::CYHPIT, &Cycle::HELSTP, &Cycle::CYZTOP,   &Cycle::RETRAC,
  &Cycle::leftAtZ,
};
// The registers whose words are lengths (positions, distances, centres,
// the cycle's words; the axes first) and those whose words are feeds.
constexpr RegName kLengthRegs[] = {RN_X1, RN_Y1, RN_Z1, RN_U1, RN_V1, RN_W1, RN_Z2,
                                   RN_I1, RN_J1, RN_K1, RN_R1, RN_Q1};
constexpr RegName kFeedRegs[] = {RN_F1, RN_F2};
// clang-format on

void scale(double& v, double k) {
  if (v > kUnset) v *= k;
}

// The smallest feed, times k, where a statement gave it.
void scaleMinFeed(Run& r, double k) {
  if (r.loop.minFeedGiven) scale(r.rs.FEDMIN, k);
}

// Every length and feed the run holds, times k.
void scaleHeld(Run& r, double k) {
  for (double RState::*f : kStateLengths) scale(r.rs.*f, k);
  scaleMinFeed(r, k);
  scaleFeedRegisters(r, k);
  for (Vec3 Geom::*p : kGeomPoints)
    for (double& v : r.geo.*p) scale(v, k);
  for (double Geom::*f : kGeomLengths) scale(r.geo.*f, k);
  for (std::size_t i = 0; i < 3; ++i) {
    scale(r.geo.LOADPT[i], k);
    scale(r.geo.CLAST[i], k);
    scale(r.geo.FROMPT[i], k);
    scale(r.op.POSOUT[i], k);
  }
  // The TRACUT matrix's translation.
  for (std::size_t i = 9; i < 12; ++i) r.tl.TRMAT[i] *= k;
  for (int row = 1; row <= kToolRows; ++row) {
    scale(r.tl.TOOLTB[row][6], k);
    for (int col = 8; col <= 13; ++col) scale(r.tl.TOOLTB[row][col], k);
  }
  for (std::size_t i = 1; i <= 2; ++i) scale(r.tl.SETOOL[i], k);
  for (double Cycle::*f : kCycleLengths) scale(r.cyc.*f, k);
  for (double& v : r.cyc.expandedTop) scale(v, k);
  probeUnits(r, k);
  if (r.prog->routines.scaleLengths) r.prog->routines.scaleLengths(r, k, kAllHeld);
}

// The core's held groups the configuration gives, each with its lengths
// and feeds. (The machine's own groups are its scaleLengths slot's.)
struct HeldGroup {
  Held group;
  void (*scale)(Run&, double k);
};
// clang-format off
constexpr HeldGroup kConfigGroups[] = {
  {Held::XLimits,   [](Run& r, double k) { scale(r.rs.XMIN, k); scale(r.rs.XMAX, k); }},
  {Held::YLimits,   [](Run& r, double k) { scale(r.rs.YMIN, k); scale(r.rs.YMAX, k); }},
  {Held::ZLimits,   [](Run& r, double k) { scale(r.rs.ZMIN, k); scale(r.rs.ZMAX, k); }},
  {Held::MaxFeed,   [](Run& r, double k) { scale(r.rs.FEDMAX, k); }},
  {Held::MinFeed,   scaleMinFeed},
  {Held::Rapid,     [](Run& r, double k) { scale(r.rs.RAPRAT, k); }},
  {Held::Clearance, [](Run& r, double k) {
     for (double RState::*f : {&RState::CLRPLN, &RState::CLRXY1, &RState::CLRXY2, &RState::CLRYZ1,
                               &RState::CLRYZ2, &RState::CLRZX1, &RState::CLRZX2})
       scale(r.rs.*f, k);
   }},
  {Held::ClipZ,     [](Run& r, double k) { scale(r.rs.CLIPZ, k); }},
  {Held::LoadPoint, [](Run& r, double k) { for (std::size_t i = 0; i < 3; ++i) scale(r.geo.LOADPT[i], k); }},
  {Held::Pivot,     [](Run& r, double k) {
     for (double& v : r.geo.PIVOTZ) scale(v, k);
     scale(r.geo.PIVOTA, k);
     scale(r.geo.PIVLEN, k);
   }},
  {Held::CutDepth,  [](Run& r, double k) { scale(r.rs.CUTDP, k); }},
  {Held::FeedRegisters, scaleFeedRegisters},
};
// clang-format on

// The configuration's lengths and feeds that the part program has not
// stated again, times k; the part program's own and the positions stay.
void scaleConfigHeld(Run& r, double k) {
  const HeldSet groups = ~r.loop.partHeld & ~heldBit(Held::Part);
  for (const HeldGroup& g : kConfigGroups)
    if (groups & heldBit(g.group)) g.scale(r, k);
  if (r.prog->routines.scaleLengths) r.prog->routines.scaleLengths(r, k, groups);
}

}  // namespace

void scaleFeedRegisters(Run& r, double k) {
  if (!r.prog->cfg.regFeedLimits) return;
  for (double RState::*f : {&RState::FPMMIN, &RState::FPMMAX, &RState::FPRMIN, &RState::FPRMAX}) scale(r.rs.*f, k);
  for (RegName n : kFeedRegs) {
    if (const int i = r.reg.idx(n); i > 0) {
      scale(r.reg.r[i].REGMIN, k);
      scale(r.reg.r[i].REGMAX, k);
    }
  }
}

bool metricOutput(const Run& r) {
  if (r.ch.UNITOT == "NA") return r.ch.UNITIN == "MM";
  return r.ch.UNITOT == "MM";
}

double unitFactor(const Run& r) {
  const bool in = r.ch.UNITIN == "MM", out = r.ch.UNITOT == "MM";
  if (in == out) return 1.0;
  return out ? kMmPerInch : kInchPerMm;
}

double rapidTimeRate(const Run& r) {
  constexpr double kRapidTimeRate = 200.0;
  return r.loop.heldMetric ? kRapidTimeRate * kMmPerInch : kRapidTimeRate;
}

double unitsCode(const Run& r) { return metricOutput(r) ? r.gm.GMETRC : r.gm.GINCH; }

void outputUnitsChanged(Run& r, bool wasMetric) {
  const bool metric = metricOutput(r);
  if (metric == wasMetric || configSetting(r)) return;
  // The cycle's levels on the control are the old units' numbers.
  cancelOnControl(r);
  const double k = metric ? kMmPerInch : kInchPerMm;
  controlUnits(r, k);
  scaleHeld(r, k);
  r.loop.heldMetric = metric;
  // The control stands where it stood; the last words it read were the old
  // units' numbers, so the next block that moves states its axes again, and
  // the next feed move its feed.
  for (RegName n : kLengthRegs) {
    double v = r.reg.value(n);
    scale(v, k);
    r.reg.preset(n, v);
    r.reg.forgetLast(n);
  }
  feedHeldAs(r, kUnset);
  revFeedHeldAs(r, kUnset);
  r.fl.LFDOUT = true;
  r.op.placeConverted = true;
  // The units code, once the control has been told units: with the next
  // block. A configuration that has no register for it cannot tell the
  // control: that is reported.
  if (!r.fl.LFROM) return;
  if (!hasRegister(r, RN_G6, "THE UNITS CODE")) return;
  // (The register carries nothing but the units codes: a code still
  // waiting gives way to the new one.)
  if (r.reg.last(RN_G6) > kUnset || r.reg.stale(RN_G6)) r.reg.set(RN_G6, unitsCode(r));
}

void heldUnitsFollow(Run& r) {
  if (configSetting(r) || (r.ch.UNITOT != "IN" && r.ch.UNITOT != "MM")) return;
  const bool metric = r.ch.UNITOT == "MM";
  if (metric == r.loop.heldMetric) return;
  scaleConfigHeld(r, metric ? kMmPerInch : kInchPerMm);
  r.loop.heldMetric = metric;
}

}  // namespace zem
