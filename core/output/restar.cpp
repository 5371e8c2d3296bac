// The restart block. Its registers get their values here without being
// marked: the macro's items with an empty value, such as X1(), write them.

#include "core/output/restar.h"

#include <iterator>

#include "core/kernel/run.h"
#include "core/motion/movewords.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/output/restartrules.h"

namespace zem {

namespace {

// Extended work offsets are written as G54.1 with the offset number in P;
// the code is a single-precision constant (54.099998474121094 as a double).
constexpr double kExtendedOffset = static_cast<double>(54.1f);
constexpr double kCoolantOff = 9.0;  // coolant code in force after a restart without coolant
constexpr double kFirstCoolant = 7.0;  // codes from here on are coolant-on codes

// A letter address that block output never writes.
const Text<8> kSilent("~");

// The codes of the control's state that a restart brings back, with the
// code that turns each off. ORDER: HeldCodes::last.
struct Stop {
  RegName reg;
  double GmCode::*off;
};
constexpr Stop kStops[] = {{RN_M3, &GmCode::MSPOFF}, {RN_M2, &GmCode::MCLOFF}, {RN_G8, &GmCode::GTLCOF}};
static_assert(std::size(kStops) == std::size(HeldCodes{}.last));

}  // namespace

void RESTAR(Run& r, const double& x, const double& y, const double& z, const double& b, const double& c) {
  const RestartRules& rules = r.prog->restart;
  // Next tool; none (0) leaves the register unset.
  r.reg.preset(rules.nextTool, r.rs.TOOLNX > 0.0 ? r.rs.TOOLNX : kUnset);

  // Work offset.
  if (r.fl.LORFIX) {
    r.reg.preset(RN_G10, kExtendedOffset);
    r.reg.preset(RN_P2, r.rs.FIXCOD);
  } else {
    r.reg.preset(RN_G10, r.rs.FIXCOD);
  }

  r.reg.preset(RN_X1, x);
  r.reg.preset(RN_Y1, y);
  const bool rotary = rules.rotary;
  if (rotary) {
    r.reg.preset(RN_B1, b);
    r.reg.preset(RN_C1, c);
  }
  // A quill or moving table parallel to Z starts from its zero.
  if (rules.wZero) r.reg.preset(RN_W1, 0.0);

  // The macro may switch letters and modal flags; what it changes here is
  // put back afterwards. B and C are written even when unchanged.
  Reg* s1 = r.reg.slot(RN_S1);
  Reg* m2 = r.reg.slot(RN_M2);
  Reg* m3 = r.reg.slot(RN_M3);
  Reg* b1 = rotary ? r.reg.slot(RN_B1) : nullptr;
  Reg* c1 = rotary ? r.reg.slot(RN_C1) : nullptr;
  const Text<8> s1Ltr = s1 ? s1->REGLTR : Text<8>();
  const Text<8> m2Ltr = m2 ? m2->REGLTR : Text<8>();
  const Text<8> m3Ltr = m3 ? m3->REGLTR : Text<8>();
  const bool b1Mod = b1 && b1->REGMOD;
  const bool c1Mod = c1 && c1->REGMOD;
  if (b1) b1->REGMOD = false;
  if (c1) c1->REGMOD = false;

  r.reg.preset(RN_G8, r.gm.GTLCP);
  // With a cycle armed the tool comes down to the cycle's clearance above the point.
  r.reg.preset(RN_Z1, r.cyc.LCYCMV ? z + r.cyc.ZCLR : z);
  feedPreset(r, r.rs.FEED);
  r.reg.preset(RN_S1, r.rs.SPDRPM);

  // Spindle: direction code, or neither speed nor code while it is off.
  if (r.is.ISPDIR < 0) {
    r.reg.preset(RN_M3, r.gm.MSPCCW);
  } else if (r.is.ISPDIR > 0) {
    r.reg.preset(RN_M3, r.gm.MSPCW);
    r.is.ISPDIR = 1;
  } else {
    r.reg.letter(r.reg.idx(RN_S1), kSilent);
    r.reg.letter(r.reg.idx(RN_M3), kSilent);
  }

  // Coolant: its code when one is on; none written otherwise.
  if (r.rs.COOLST >= kFirstCoolant) {
    r.reg.preset(RN_M2, r.rs.COOLST);
  } else {
    r.reg.letter(r.reg.idx(RN_M2), kSilent);
    r.rs.COOLST = kCoolantOff;
  }

  MACALL(r, r.mac.body[r.fl.LMOVAR ? MAC_RESTAR4 : MAC_RESTAR]);

  if (b1) b1->REGMOD = b1Mod;
  if (c1) c1->REGMOD = c1Mod;
  r.reg.letter(r.reg.idx(RN_S1), s1Ltr);
  r.reg.letter(r.reg.idx(RN_M3), m3Ltr);
  r.reg.letter(r.reg.idx(RN_M2), m2Ltr);
}

HeldCodes heldCodes(const Run& r) {
  HeldCodes h{};
  for (std::size_t i = 0; i < std::size(kStops); ++i) h.last[i] = r.reg.last(kStops[i].reg);
  return h;
}

void restartIfStopped(Run& r, const HeldCodes& before) {
  for (std::size_t i = 0; i < std::size(kStops); ++i) {
    const double off = r.gm.*kStops[i].off;
    // On before (a code was written and it was not the one that turns it
    // off), off now.
    if (before.last[i] > kUnset && before.last[i] != off && r.reg.last(kStops[i].reg) == off) {
      restartAfterSequence(r);
      // Until a spindle word starts it again, a cut is one with the spindle stopped.
      if (kStops[i].reg == RN_M3) spindleStoppedBySequence(r);
    }
  }
}

void retractMacro(Run& r, const MacroBody& m) {
  const HeldCodes before = heldCodes(r);
  MACALL(r, m);
  restartIfStopped(r, before);
}

}  // namespace zem
