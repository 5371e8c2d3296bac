// The lathe's home moves: GOHOME runs the GOHOME macro, GOHOME/UAXIS the
// GOHOMX macro and GOHOME/WAXIS the GOHOMZ macro of the configuration, with
// the U or W value the macro lines may write.

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/setup.h"
#include "core/output/output.h"
#include "machines/turning/turning.h"

namespace zem::turning {

void PPGOHO(Run& r) {
  // The GOHOME screen is the core's.
  if (r.fl.LHELP) {
    zem::PPGOHO(r);
    return;
  }
  const Params& st = r.st;
  if (st.NPARAM <= 1) {
    r.reg.preset(RN_U1, 0.0);
    r.reg.preset(RN_W1, 0.0);
    MACALL(r, r.mac.body[MAC_GOHOME]);
    r.fl.LHOME = true;
    return;
  }
  const Text<16>& w = st.WORD[2];
  const bool u = w.starts("UAXIS");
  if (!u && !w.starts("WAXIS")) {
    report(r, Msg::LatheParameter, w.sv());
    return;
  }
  double v = 0.0;
  if (st.NPARAM == 3) {
    if (!st.LNUM[3]) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    v = st.PARAM[3] * r.rs.UNITFC;  // a length of the part program's units
  }
  r.reg.preset(u ? RN_U1 : RN_W1, v);
  MACALL(r, r.mac.body[u ? MAC_GOHOMX : MAC_GOHOMZ]);
  r.fl.LHOME = true;
}

}  // namespace zem::turning
