// A thread that puts its lead in the second feed word itself: the layering test must fail on it.
#include "core/kernel/run.h"
void thread(Run& r, double lead) { r.reg.preset(RN_F2, lead); }
