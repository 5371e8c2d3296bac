// The tail stock: TLSTCK/IN hands the control the tail-stock length in a
// control variable and brings the tail stock in (M841, M741); TLSTCK/OUT
// takes it out (M32). The codes go out through the M0 register.

#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/output/output.h"
#include "core/words/wordutil.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

namespace {

constexpr double kQuillIn = 841, kTailIn = 741, kTailOut = 32;

void code(Run& r, double m) {
  r.reg.set(RN_M0, m);
  NCOUT(r);
}

}  // namespace

void PPTLST(Run& r) {
  if (r.fl.LHELP) return;
  const Params& st = r.st;
  const Text<16>& w = st.WORD[2];
  const bool in = st.NPARAM >= 2 && w.starts("IN");
  // The codes go out through M0: without it the tail stock would not move,
  // and neither the length nor the codes are written.
  if ((in || (st.NPARAM >= 2 && w.starts("OUT"))) && !words::hasRegister(r, RN_M0)) return;
  if (in) {
    if (st.NPARAM < 3 || !st.LNUM[3]) {
      error(r, Msg::InvalidSyntax, st.ISN, " ");
      return;
    }
    // The length (in the part program's units) less the stroke
    // SET/TLSTCK,STROKE gave, both in the output units, with as many of its
    // decimals as the control variable's field holds. A length whose whole
    // part does not fit is refused: the tail stock does not come in against
    // a length the control never got.
    Line l;
    l.A("#56154 = ");
    if (!fitField(r, l, st.PARAM[3] * r.rs.UNITFC - lathe(r).tailStroke, 8, 4, "TAIL-STOCK LENGTH",
                  "THE CONTROL VARIABLE #56154: THE TAIL STOCK IS NOT BROUGHT IN"))
      return;
    if (r.f.nc.isOpen() && !r.fl.LPCOFF) r.f.nc.line(l);
    r.lst(l);
    code(r, kQuillIn);
    code(r, kTailIn);
  } else if (st.NPARAM >= 2 && w.starts("OUT")) {
    code(r, kTailOut);
  } else {
    error(r, Msg::InvalidSyntax, st.ISN, " ");
  }
}

}  // namespace zem::turning
