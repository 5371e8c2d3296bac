// A spindle statement that marks the control's spindle stopped itself: the layering test must fail on it.
#include "core/kernel/run.h"
void spindleOff(Run& r) { r.control.spindleOffByProgram = true; }
