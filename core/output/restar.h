// The restart block: after a tool change or a RESTAR statement the next
// motion brings the machine back to a complete state (work offset, tool
// length compensation, all five axes, feed, spindle, coolant) through the
// configuration's restart macro.
#pragma once

#include "core/output/regs.h"

namespace zem {

struct Run;

// Restart columns of the program table (values H / D / T / S).
struct RestartRules {
  // The restart writes the rotary axes: B1 and C1 take the point's angles
  // and are written even when unchanged (their modal switches off for the
  // macro): yes / yes / no / -.
  bool rotary = true;
  RegName nextTool = RN_T2;   // register that takes the next tool: T2 / T1 / T2 / -
  bool wZero = false;         // the W axis (quill) goes back to 0: W1 := 0: no / yes / no / -
};

// Prepares the register values of the restart at the machine position
// X, Y, Z, B, C (after all transformations) and runs the RESTAR4 macro (a
// multi-axis program) or the RESTAR macro. Writes no block itself.
void RESTAR(Run& r, const double& x, const double& y, const double& z, const double& b, const double& c);

}  // namespace zem
