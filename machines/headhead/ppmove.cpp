// MOVE/WAXIS: the W axis, a second vertical axis parallel to Z (a quill),
// positioned by its own statement. Two forms write the block directly; the
// others set the W value and run the configuration's MOVEW sequence, so the
// control's own W sequence comes from the configuration file. W is negative
// downwards and may not go below minus its stroke.

#include <cmath>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/stmt.h"
#include "core/output/output.h"
#include "machines/headhead/headhead.h"
#include "machines/headhead/state.h"

namespace zem::headhead {

namespace {

// The macro forms: the new W position from the value w and the W in force,
// and the value the W1 register takes for the MOVEW sequence.
enum class WForm { Absol, Incr, Pivotz, Face, Tool };
struct WMode {
  std::string_view word;
  WForm form;
};
constexpr WMode kModes[] = {
    {"ABSOL", WForm::Absol}, {"INCR", WForm::Incr}, {"PIVOTZ", WForm::Pivotz}, {"FACE", WForm::Face}, {"TOOL", WForm::Tool},
};

// The two direct forms: one block, W1 and the code that goes with it. The
// block carries the one-character comment "_" in place of its last blank;
// this machine's blocks have every "_" turned into a blank before they are
// written, so the quill's block ends as every other block does.
void directBlock(Run& r, RegName code, double value, double w) {
  HeadState& h = head(r);
  h.W = static_cast<float>(-std::fabs(w));
  setCode(r, code, value);
  r.reg.set(RN_W1, static_cast<double>(h.W));
  NCOUT(r);
}

// The macro forms.
void macroForm(Run& r, const WMode& m, double w) {
  HeadState& h = head(r);
  const double z0 = r.geo.TRANS[2] - r.geo.ORIGIN[2];
  double wNew = 0;
  switch (m.form) {
    case WForm::Absol: wNew = -std::fabs(w); break;
    case WForm::Incr: wNew = static_cast<double>(h.W) + w; break;
    case WForm::Pivotz: wNew = w + z0; break;
    case WForm::Face: wNew = w + r.geo.PIVLEN + z0; break;
    case WForm::Tool: wNew = w + r.geo.PIVLEN + r.rs.TLLEN + z0; break;
  }
  h.W = static_cast<float>(wNew);
  const bool incr = m.form == WForm::Incr;
  // The sequence decides what is written: W1 is set, not marked, and the
  // positioning register holds the code the move is written under, for a
  // "G3()" item of the sequence: an increment moves the quill only under
  // the incremental code, a position only under the absolute one. An
  // increment is written even where the last W word was as long, and the W
  // word after it even where it equals the increment: the control's W is
  // not that word.
  const double code = incr ? r.gm.GINCRM : r.gm.GABSOL;
  const double codeBefore = r.reg.value(RN_G3);
  const double heldBefore = r.control.distance;
  r.reg.preset(RN_G3, code);
  if (incr) r.reg.forgetLast(RN_W1);
  r.reg.preset(RN_W1, incr ? w : static_cast<double>(h.W));
  r.geo.FROMPT[2] = r.geo.CUTPT[2] - static_cast<double>(h.W);
  MACALL(r, r.mac.body[MAC_MOVEW]);
  if (incr) r.reg.forgetLast(RN_W1);
  if (r.control.distance == heldBefore) {
    // The sequence left the control's positioning mode as it was.
    r.reg.preset(RN_G3, codeBefore);
  } else if (r.control.distance == r.gm.GINCRM && !r.fl.LINCR) {
    // The program goes on in absolute mode: the next block states it.
    r.reg.set(RN_G3, r.gm.GABSOL);
  }
}

void move(Run& r) {
  const Params& st = r.st;
  if (st.NPARAM < 2 || st.LNUM[2] || !word(r, 2).starts("WAXIS")) {
    error(r, Msg::ParameterWordExpected, st.ISN);
    return;
  }
  // W is a length of the part program's units.
  const double u = r.rs.UNITFC;
  if (st.NPARAM == 3 && st.LNUM[3]) {
    directBlock(r, RN_G3, r.gm.GABSOL, st.PARAM[3] * u);
    return;
  }
  if (!hasWord(r, 3)) return;
  if (!st.LNUM[3] && word(r, 3).starts("MCHSYS")) {
    double w = 0;
    if (numWord(r, 4, w)) directBlock(r, RN_G10, r.gm.GMACHC, w * u);
    return;
  }
  const WMode* mode = nullptr;
  for (const WMode& m : kModes)
    if (!mode && !st.LNUM[3] && word(r, 3).starts(m.word)) mode = &m;
  if (mode == nullptr) {
    error(r, Msg::ParameterWordExpected, st.ISN);
    return;
  }
  double w = 0;
  if (numWord(r, 4, w)) macroForm(r, *mode, w * u);
}

}  // namespace

void PPMOVE(Run& r) {
  move(r);
  // The stroke: what was written stands; the W held from here on is the
  // deepest the quill can go, and the run fails.
  HeadState& h = head(r);
  if (static_cast<double>(h.W) < -h.wStroke) {
    Line l;
    l.A(" PROGRAMMED ABSOLUTE W-AXIS = ").F(static_cast<double>(h.W), 9, 4);
    r.lst(l);
    h.W = static_cast<float>(-h.wStroke);
    error(r, Msg::CriticalData, r.st.ISN);
    r.lst(" USED MAXIMUM ABSOLUTE W-AXIS VALUE.");
  }
}

}  // namespace zem::headhead
