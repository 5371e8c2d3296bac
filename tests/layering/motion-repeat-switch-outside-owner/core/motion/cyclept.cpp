// A cycle point that switches the motion code's repeat in a loop over the
// names, past the code's owner: the layering test must fail on it.
#include "core/motion/movewords.h"
void gijModal(Run& r, bool modal) {
  for (RegName n : {RN_G1, RN_I1, RN_J1})
    if (int k = r.reg.idx(n); k > 0) r.reg.r[k].REGMOD = modal;
}
