// The head-head machine's routines: what Drunmere puts in place of the
// core's, bound through its row of the program table.
#pragma once

#include "core/kernel/program.h"
#include "core/motion/vecmat.h"
#include "core/output/regs.h"

namespace zem {
struct Run;
}  // namespace zem

namespace zem::headhead {

// Start state of the machine, after PPINIT: head angles, limits, strokes,
// rapid rate, LINTOL tolerance, switches.
void PPINITX(Run& r);
// SET keywords of the machine: HOLD, STROKE, WZHOME, PIVOTZ, ZSHIFT; any
// other is error 3.
void PPSETX(Run& r);
// MODE words of the machine: BAXIS (B sign preference), CAXIS,UNWIND.
void PPMODEX(Run& r);
// After a change between inch and metric output: the Z shift, the strokes,
// the W home and the W position, times k.
void scaleLengths(Run& r, double k, HeldSet groups);
// After a LIMITS statement without error: a B travel that does not reach
// below -6 degrees prefers the plus solution at the next rapid.
void afterLIMITS(Run& r);
// Major words without a dispatch row: MOVE (the W axis); result 1 for any
// other word.
void PPWORD(Run& r, int& result);

// The milling move: C/B head solution, C winding and unwinding, pivot and
// tool-length compensation along the tool axis, tool-axis subdivision
// under LINTOL, right-angle head, inverse-time feed, cycle points.
void GTMILL(Run& r);

// Before an arc: the circle record as the head drives it (centre, start
// and end shifted along the tool axis by the compensation and by the
// right-angle head's offset, the Z shift taken off), and feed per minute
// again after an inverse-time move.
void beforeCIRC(Run& r);

// The Z of a retract to the height `z`: the pivot's, with the tip at that
// height (the pivot and tool length along the tool axis where the tool
// stands, the Z shift taken off, as a move places it).
double retractZ(Run& r, double z);

// ---------------------------------------------------------------- private to the module

// MOVE/WAXIS: the W axis moves.
void PPMOVE(Run& r);

// The right-angle head: turns the cutter axis of the move into what the
// machine solves (the spindle axis) or fixes B and C itself. `p` and `a`
// are the point and unit axis of the move, changed in place. Returns XSOLV:
// 0 when B and C are fixed (HEADB radians, HEADC degrees: for a Y head the
// direct angle of its cutter, (-180, 180], which the milling move winds on
// from where C stands), 1 or 2 the solution the head solution must take
// (for an X head with its cutter horizontal, CURCA is the cutter's C in
// [0, 2pi)); -1 when the head cannot take the axis (reported).
int ADRIVE(Run& r, Vec3& p, Vec3& a);

// Where a head stands, degrees: the value of its register B1 or C1, or,
// while no block has written it (the first move of a run, before a tool
// change placed the heads), the restart angle the heads start from.
double standing(const Run& r, RegName n);

}  // namespace zem::headhead
