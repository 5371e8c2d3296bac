// The restart block: after a tool change or a RESTAR statement the next
// motion brings the machine back to a complete state (work offset, tool
// length compensation, all five axes, feed, spindle, coolant) through the
// configuration's restart macro.
#pragma once

namespace zem {

struct Run;
struct MacroBody;

// Prepares the register values of the restart at the machine position
// X, Y, Z, B, C (after all transformations) and runs the RESTAR4 macro (a
// multi-axis program) or the RESTAR macro. Writes no block itself.
void RESTAR(Run& r, const double& x, const double& y, const double& z, const double& b, const double& c);

// What the control holds of the spindle, the coolant and the tool length
// compensation: the last code a block wrote for each.
struct HeldCodes {
  double last[3];  // spindle, coolant, length compensation
};
HeldCodes heldCodes(const Run& r);

// After blocks that took the machine away from the program's path without
// its moves (a retract, a return home): when they stopped the spindle,
// turned the coolant off or cancelled the length compensation the control
// held in `before`, the next move brings them back through the restart, as
// after a tool change.
void restartIfStopped(Run& r, const HeldCodes& before);

// A retract or home sequence of the configuration: MACALL, then the restart
// armed as above.
void retractMacro(Run& r, const MacroBody& m);

}  // namespace zem
