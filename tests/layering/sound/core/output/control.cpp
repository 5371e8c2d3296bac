// The record of what the control holds keeps its spindle state.
#include "core/output/control.h"
void spindleStoppedBySequence(Run& r) { r.control.spindleStopped = true; }
