// The owner of the motion code, the feed word and the next move's pending rapid and restart.
#include "core/motion/movewords.h"
void motionStated(Run& r, double code) { r.reg.set(RN_G1, code); }
void feedRepeated(Run& r) { r.reg.forgetLast(RN_F1); }
void restartNext(Run& r) { r.fl.LRESTR = true; }
