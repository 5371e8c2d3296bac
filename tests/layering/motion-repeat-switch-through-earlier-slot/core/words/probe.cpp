// A probe move that takes the motion code's slot first and switches its
// repeat further down, past the code's owner: the layering test must fail
// on it however many lines lie between.
#include "core/motion/movewords.h"
void probeMove(Run& r, double z) {
  Reg* g = r.reg.slot(RN_G1);
  if (g == nullptr) return;
  r.reg.set(RN_Z1, z);

  g->REGMOD = false;
}
