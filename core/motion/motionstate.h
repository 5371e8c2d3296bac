// What the motion subsystem keeps for the run: the milling GOTO's last
// solution and the cycle state. The routines are declared in motion.h,
// circle.h, cycle.h and setup.h; the program-table columns they read, in
// circlerules.h, cyclerules.h and setuprules.h.
#pragma once

#include "core/kernel/state.h"
#include "core/kernel/text.h"

namespace zem {

// ---------------------------------------------------------------- run state

// What the milling GOTO keeps from one statement to the next.
struct GotoState {
  double BOUT = 0;      // B of the last solution, degrees, as rounded for the block
  double COUT = 0;      // C of the last solution, degrees (continuous position), as rounded
  float BPREV = 0;      // last signed B of the single-solution type: its direction letter
  float CPREV = 0;      // last C of the single-solution type: its direction letter
  double lastBANG = 0;  // B angle (radians) the last solved point was turned by
  double lastCANG = 0;  // C angle (radians) the last solved point was turned by
  // The feed-mode code (inverse time 93, per minute 94) the last block that
  // wrote one left on the control; 0 before any. The register that carries
  // it may write other codes in between (G90, G91).
  double feedModeHeld = 0;
};

// The cycle state: the values of the last CYCLE statement (each carries over
// to later statements that do not give it) and the switches the milling
// GOTO reads. Lengths and feeds are in output units.
struct Cycle {
  Text<6> CYCTYP;       // type word of the last statement ("DRILL", "DEEP", "ON", "OFF" ...)
  double CYCCOD = 0;    // G code of the canned cycle; 999 helical hole milling, 998 thread milling
  double CYRETN = 0;    // G code of the return level (R plane or initial level)
  double ZDPTH = 0;     // depth below the point; a negative value stays negative
  double ZCLR = 0;      // clearance: the R plane above the point
  double CYSTEP = 0;    // peck step of DEEP and BRKCHP
  double CYFEED = 0;    // cycle feed per minute
  double CYFPR = 0;     // the cycle feed per revolution (a lead) it was given as; 0: given per minute
  double CYDWEL = 0;    // dwell at the bottom, seconds (0: none)
  double CYPTCH = 0;    // tapping pitch as written
  bool LCYCMV = false;  // armed: the next milling point is the first point of the cycle (of a helical cycle: every point)
  bool LCYCON = false;  // active: the milling GOTO writes the points as cycle points
  // The values above make a whole cycle: the last statement that named a
  // cycle type was taken to its end. CYCLE/ON re-arms only such a cycle.
  bool valid = false;
  // A canned block of the active cycle went to the control: once the
  // control no longer holds it, the next point states the cycle whole.
  bool handed = false;
  // The initial level of the canned cycle the control holds (control.h):
  // the Z the tool stood at when the control took its first block. The control returns there under G98, and
  // in G91 reads each R level from there.
  double initialZ = kUnset;
  // Where that cycle leaves the tool along Z after its last hole: the R
  // plane, or the initial level (G98) when that is higher.
  double returnZ = kUnset;
  // Where the cycle's cancel on the control between its holes (before an
  // arc, a retract, a tool change, a change of units), or an arc cut while
  // it stood aside, left the tool along Z (the control's record; kUnset:
  // none since the last canned block): the block that states the cycle
  // again takes the tool back up first if it still stands there.
  double leftAtZ = kUnset;
  // The top of the last hole a cycle expanded into moves drilled, as its
  // X, Y and Z registers hold it: the tool stands above it afterwards, at
  // the return level.
  std::array<double, 3> expandedTop{kUnset, kUnset, kUnset};
  // The bottom and R level last went out as a control in G91 reads them: a
  // hole after a change of positioning mode states them again.
  bool levelsIncr = false;
  // Kept by the cycle routine from one statement to the next.
  double CSKDIA = 0;    // countersink diameter
  double CSKANG = 0;    // countersink tool angle, radians
  double CYDIAM = 0;    // hole diameter of MILL and THREAD
  double CYHPIT = 0;    // helical pitch of MILL and THREAD
  double CYNPAS = 0;    // radial passes of MILL
  double HELSTP = 0;    // radial step between the passes of MILL
  double CYZTOP = 0;    // Z register value when the MILL or THREAD statement was read
  double CYHDIR = 0;    // arc direction of MILL and THREAD: above 1.001 clockwise
  double RETRAC = 0;    // Z of the current position when the last CYCLE statement was read (the per-point call's RTP)
};

}  // namespace zem
