// The restart block: after a tool change or a RESTAR statement the next
// motion brings the machine back to a complete state (work offset, tool
// length compensation, all five axes, feed, spindle, coolant) through the
// configuration's restart macro.
#pragma once

namespace zem {

struct Run;

// Prepares the register values of the restart at the machine position
// X, Y, Z, B, C (after all transformations) and runs the RESTAR4 macro (a
// multi-axis program) or the RESTAR macro. Writes no block itself.
void RESTAR(Run& r, const double& x, const double& y, const double& z, const double& b, const double& c);

}  // namespace zem
