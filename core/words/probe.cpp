// Spindle probing through the control's measuring programs, called with G65:
// 9810 the protected positioning move, 9814 a bore or boss, 9821 a surface
// point in XY. The PROBE statement switches the probe on or off, chooses the
// measuring program and its parameters, or writes the probe on and off code
// (case 1); while the probe is on, the milling move of a machine that probes
// hands every point to the measuring sequence (case 2).

#include <array>
#include <cmath>

#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isKey;
using words::isNum;
using words::word;

// "Not given": every PROBE statement starts its parameters from this
// (the single-precision value).
constexpr double kNotGiven = static_cast<double>(-9999.9f);

constexpr double kProbeOnOff = 43.0;  // M code of the probe on and off
constexpr double kMacroCall = 65.0;   // G code of a measuring program call
constexpr int kBoreField = 7;         // columns of the diameter in the bore's comment

// The keyword of each measuring parameter, compared on its own length.
struct ParamRow {
  std::string_view word;
  double ProbeState::*value;
  bool reset;   // set to "not given" by every PROBE statement
  bool length;  // a length or feed, in the part program's units (not a flag)
};
constexpr std::array<ParamRow, 9> kParams = {{
    {"DIAMTR", &ProbeState::DIAMTR, true, true},
    {"TRUEP", &ProbeState::TRUEP, true, true},
    {"IPM", &ProbeState::IPM, true, true},
    {"TOLER", &ProbeState::TOLER, true, true},
    {"CLEAR", &ProbeState::CLEAR, true, true},
    {"PRINT", &ProbeState::PRINT, true, false},
    {"RTRCTO", &ProbeState::RTRCTO, true, true},
    {"RAPTO", &ProbeState::RAPTO, true, true},
    {"APROCH", &ProbeState::APROCH, false, true},
}};

// The measuring types of the command word.
struct TypeRow {
  std::string_view word;
  int type;
};
constexpr std::array<TypeRow, 3> kTypes = {{
    {"SURFPT", kProbeSurface},
    {"BORE", kProbeBore},
    {"BOSS", kProbeBore},
}};

// Registers whose modal flag the measuring sequence clears, so that every
// word it marks goes out; restored at its end. (The motion code's the same,
// through its owner.)
constexpr std::array<RegName, 9> kUnmoded = {RN_G8, RN_X1, RN_Y1, RN_Z1, RN_P2,
                                             RN_D2, RN_H2, RN_F1, RN_M0};

void statement(Run& r) {
  ProbeState& p = r.wd.probe;
  const Params& st = r.st;
  p.pointDone = false;
  for (const ParamRow& row : kParams)
    if (row.reset) p.*(row.value) = kNotGiven;
  p.feed = r.rs.FEED;

  // Keyword and number pairs from word 3 on. A known keyword without its
  // number is reported and its parameter stays not given.
  for (int k = 3; k <= st.NPARAM; k += 2) {
    for (const ParamRow& row : kParams) {
      if (!isKey(r, k, row.word)) continue;
      if (isNum(r, k + 1))
        p.*(row.value) = std::fabs(st.PARAM[k + 1]) * (row.length ? r.rs.UNITFC : 1.0);
      else
        error(r, Msg::NumberExpected, st.ISN);
      break;
    }
  }

  if (isKey(r, 2, "OFF")) {
    p.LPROBE = false;
    return;
  }
  if (isKey(r, 2, "ACTIVE")) {
    const bool on = isKey(r, 3, "ON");
    if (!on && !isKey(r, 3, "OFF")) {
      error(r, Msg::InvalidSyntax, st.ISN, " ");
      return;
    }
    r.reg.set(RN_M1, kProbeOnOff);
    NCOUT(r, on ? " (TURN PROBE ON)" : "(TURN PROBE OFF)");
    return;
  }
  for (const TypeRow& t : kTypes) {
    if (isKey(r, 2, t.word)) {
      p.type = t.type;
      p.LPROBE = true;
      return;
    }
  }
  error(r, Msg::InvalidSyntax, st.ISN, " ");
}

// The measuring sequence at one point.
void point(Run& r) {
  ProbeState& p = r.wd.probe;
  p.refused = false;
  if (p.type != kProbeBore && p.type != kProbeSurface) {
    // No measuring program: the point is not probed, which the run counts.
    report(r, Msg::UnrecognizedProbe);
    p.pointDone = true;
    return;
  }
  // The bore's comment shows its diameter to the operator: a diameter no
  // field of it holds is refused before anything of the point is written.
  if (p.type == kProbeBore &&
      !fieldFits(r, p.DIAMTR, kBoreField, "PROBE DIAMETER", "THE PROBE COMMENT: THE POINT IS NOT PROBED")) {
    p.refused = true;
    return;
  }
  const double x = r.reg.value(RN_X1), y = r.reg.value(RN_Y1), z = r.reg.value(RN_Z1);
  const double print = p.pointDone ? 1.0 : 2.0;

  bool modal[kUnmoded.size()] = {};
  for (std::size_t i = 0; i < kUnmoded.size(); ++i) {
    const int k = r.reg.idx(kUnmoded[i]);
    if (k <= 0) continue;
    modal[i] = r.reg.r[k].REGMOD;
    r.reg.r[k].REGMOD = false;
  }
  const bool codeModal = motionModal(r);
  motionModalAs(r, false);

  // Positioning above the point; a surface point is approached from the
  // side the tool vector points to.
  motionStated(r, kPlainRapid);
  if (p.type == kProbeSurface) {
    r.reg.set(RN_X1, x + p.APROCH * r.geo.TLVEC[0]);
    r.reg.set(RN_Y1, y + p.APROCH * r.geo.TLVEC[1]);
  } else {
    r.reg.set(RN_X1, x);
    r.reg.set(RN_Y1, y);
  }
  r.reg.unmark(RN_Z1);
  NCOUT(r);

  motionStated(r, kPlainRapid);
  r.reg.set(RN_Z1, z + p.RAPTO);
  NCOUT(r);

  // Protected move down to the clearance distance.
  motionModalAs(r, true);
  motionLeftOut(r);
  r.reg.set(RN_G8, kMacroCall);
  r.reg.set(RN_P2, kProbePosition);
  r.reg.set(RN_Z1, z + p.CLEAR);
  feedStated(r, p.IPM);
  NCOUT(r);

  // The measurement.
  motionLeftOut(r);
  r.reg.set(RN_G8, kMacroCall);
  r.reg.set(RN_P2, p.type);
  r.reg.set(RN_M0, p.TRUEP);
  r.reg.set(RN_W1, print);
  if (p.type == kProbeBore) {
    r.reg.set(RN_D2, p.DIAMTR);
    r.reg.set(RN_H2, p.TOLER);
    Line c;
    c.A("(PROBE ").Fit(p.DIAMTR, kBoreField, 4).A(" DIA BORE)");
    NCOUT(r, c);
  } else {
    r.reg.set(RN_X1, x);
    r.reg.set(RN_Y1, y);
    NCOUT(r, "(PROBE SURFACE POINT IN XY)");
  }

  // Retract.
  motionLeftOut(r);
  r.reg.set(RN_G8, kMacroCall);
  r.reg.set(RN_P2, kProbePosition);
  r.reg.set(RN_Z1, z + p.RTRCTO);
  feedStated(r, r.prog->words.probeSavedFeed ? p.feed : r.rs.RAPRAT);
  NCOUT(r);

  p.pointDone = true;
  for (std::size_t i = 0; i < kUnmoded.size(); ++i) {
    const int k = r.reg.idx(kUnmoded[i]);
    if (k > 0) r.reg.r[k].REGMOD = modal[i];
  }
  motionModalAs(r, codeModal);
}

}  // namespace

void probeUnits(Run& r, double k) {
  ProbeState& p = r.wd.probe;
  for (const ParamRow& row : kParams)
    if (row.length && p.*(row.value) != kNotGiven) p.*(row.value) *= k;
  p.feed *= k;
}

void PPPROB(Run& r, int icase) {
  if (icase == 2)
    point(r);
  else
    statement(r);
}

}  // namespace zem
