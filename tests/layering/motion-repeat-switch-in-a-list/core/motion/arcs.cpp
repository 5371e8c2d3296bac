// An arc that keeps the motion code in a list of the registers whose repeat
// it switches further on: the layering test must fail on it.
#include "core/motion/movewords.h"
void arcBlocks(Run& r) {
  const RegName kGij[3] = {RN_G1, RN_I1, RN_J1};
  const RegName* every = kGij;

  for (int i = 0; i < 3; ++i)
    if (int k = r.reg.idx(every[i]); k > 0) r.reg.r[k].REGMOD = false;
}
