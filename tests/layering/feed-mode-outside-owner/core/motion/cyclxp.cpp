// An expanded hole that puts the control in feed per minute itself: the layering test must fail on it.
#include "core/motion/movewords.h"
void perMinute(Run& r) { code(r, RN_G3, kPerMinute); }
