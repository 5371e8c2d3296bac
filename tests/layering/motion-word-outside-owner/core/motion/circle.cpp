// An arc that writes its motion code past the code's owner: the layering test must fail on it.
#include "core/motion/movewords.h"
void arcBlock(Run& r, bool ccw) { r.reg.set(RN_G1, ccw ? 3.0 : 2.0); }
