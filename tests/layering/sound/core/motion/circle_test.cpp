// A unit test beside its code may set the registers and flags it starts from.
#include <gtest/gtest.h>

#include "core/motion/movewords.h"
void start(Run& r) {
  r.reg.set(RN_G1, 1.0);
  r.fl.LRAPID = true;
}
