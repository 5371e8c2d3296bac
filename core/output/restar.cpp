// The restart block. Its registers get their values here without being
// marked: the macro's items with an empty value, such as X1(), write them.

#include "core/output/restar.h"

#include "core/kernel/run.h"

namespace zem {

namespace {

// Extended work offsets are written as G54.1 with the offset number in P;
// the code is a single-precision constant (54.099998474121094 as a double).
constexpr double kExtendedOffset = static_cast<double>(54.1f);
constexpr double kCoolantOff = 9.0;  // coolant code in force after a restart without coolant
constexpr double kFirstCoolant = 7.0;  // codes from here on are coolant-on codes

// The register's value for the macro; an undefined name changes nothing.
void store(Run& r, RegName n, double v) {
  int k = r.reg.idx(n);
  if (k > 0) r.reg.r[k].VARNIC = v;
}

Reg* reg(Run& r, RegName n) {
  int k = r.reg.idx(n);
  return k > 0 ? &r.reg.r[k] : nullptr;
}

// A letter address that block output never writes.
const Text<8> kSilent("~");

}  // namespace

void RESTAR(Run& r, const double& x, const double& y, const double& z, const double& b, const double& c) {
  const RestartRules& rules = r.prog->restart;
  // Next tool; none (0) leaves the register unset.
  store(r, rules.nextTool, r.rs.TOOLNX > 0.0 ? r.rs.TOOLNX : kUnset);

  // Work offset.
  if (r.fl.LORFIX) {
    store(r, RN_G10, kExtendedOffset);
    store(r, RN_P2, r.rs.FIXCOD);
  } else {
    store(r, RN_G10, r.rs.FIXCOD);
  }

  store(r, RN_X1, x);
  store(r, RN_Y1, y);
  const bool rotary = rules.rotary;
  if (rotary) {
    store(r, RN_B1, b);
    store(r, RN_C1, c);
  }
  // A quill or moving table parallel to Z starts from its zero.
  if (rules.wZero) store(r, RN_W1, 0.0);

  // The macro may switch letters and modal flags; what it changes here is
  // put back afterwards. B and C are written even when unchanged.
  Reg* s1 = reg(r, RN_S1);
  Reg* m2 = reg(r, RN_M2);
  Reg* m3 = reg(r, RN_M3);
  Reg* b1 = rotary ? reg(r, RN_B1) : nullptr;
  Reg* c1 = rotary ? reg(r, RN_C1) : nullptr;
  const Text<8> s1Ltr = s1 ? s1->REGLTR : Text<8>();
  const Text<8> m2Ltr = m2 ? m2->REGLTR : Text<8>();
  const Text<8> m3Ltr = m3 ? m3->REGLTR : Text<8>();
  const bool b1Mod = b1 && b1->REGMOD;
  const bool c1Mod = c1 && c1->REGMOD;
  if (b1) b1->REGMOD = false;
  if (c1) c1->REGMOD = false;

  store(r, RN_G8, r.gm.GTLCP);
  // With a cycle armed the tool comes down to the cycle's clearance above the point.
  store(r, RN_Z1, r.cyc.LCYCMV ? z + r.cyc.ZCLR : z);
  store(r, RN_F1, r.rs.FEED);
  store(r, RN_S1, r.rs.SPDRPM);

  // Spindle: direction code, or neither speed nor code while it is off.
  if (r.is.ISPDIR < 0) {
    store(r, RN_M3, r.gm.MSPCCW);
  } else if (r.is.ISPDIR > 0) {
    store(r, RN_M3, r.gm.MSPCW);
    r.is.ISPDIR = 1;
  } else {
    if (s1) s1->REGLTR = kSilent;
    if (m3) m3->REGLTR = kSilent;
  }

  // Coolant: its code when one is on; none written otherwise.
  if (r.rs.COOLST >= kFirstCoolant) {
    store(r, RN_M2, r.rs.COOLST);
  } else {
    if (m2) m2->REGLTR = kSilent;
    r.rs.COOLST = kCoolantOff;
  }

  MACALL(r, r.mac.body[r.fl.LMOVAR ? MAC_RESTAR4 : MAC_RESTAR]);

  if (b1) b1->REGMOD = b1Mod;
  if (c1) c1->REGMOD = c1Mod;
  if (s1) s1->REGLTR = s1Ltr;
  if (m3) m3->REGLTR = m3Ltr;
  if (m2) m2->REGLTR = m2Ltr;
}

}  // namespace zem
