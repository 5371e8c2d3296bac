// A retract that arms the restart by a compound assignment: the layering
// test must fail on it.
#include "core/kernel/run.h"
void retracted(Run& r, bool stopped) { r.fl.LRESTR |= stopped; }
