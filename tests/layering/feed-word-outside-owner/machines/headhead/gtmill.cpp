// A module that gives its unwinding move a feed of its own: the layering test must fail on it.
#include "core/kernel/run.h"
void unwind(Run& r) { change(r, RN_F1, r.rot.MAXDPM); }
