// A writer that asks the owners and reads what the registers and flags hold.
#include "core/motion/movewords.h"
void arcBlock(Run& r, bool ccw) {
  if (r.fl.LRESTR == false && r.reg.value(RN_G1) != 2.0) motionStated(r, ccw ? 3.0 : 2.0);
  feedChanged(r, r.reg.value(RN_F1));
}
