// A tool change that arms the restart itself: the layering test must fail on it.
#include "core/kernel/run.h"
void loaded(Run& r) {
  r.fl.LRESTR = true;
  r.fl.LRAPID = true;
}
