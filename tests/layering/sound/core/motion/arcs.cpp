// An arc whose blocks write the centre words and the motion code in every
// block: the centre words' switches its own, the motion code's by its owner.
#include "core/motion/movewords.h"
void arcBlocks(Run& r, bool cat2p) {
  const RegName kIj[2] = {RN_I1, RN_J1};
  const bool kept = motionModal(r);
  motionModalAs(r, false);
  for (RegName n : kIj)
    if (int k = r.reg.idx(n); k > 0) r.reg.r[k].REGMOD = false;
  if (cat2p && r.fl.LRAPID) motionModalAs(r, kept);
}
