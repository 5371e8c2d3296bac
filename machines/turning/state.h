// What the turning centre keeps beyond the shared records: the spindle axis
// and the diameter switch of its two axes, the tool nose of the tool in
// the turret, the threading and taper marks of the next move, the spindle
// mode and range requests, and the turret's last station. The machine's
// PPINITX resets it at the start of every run.
#pragma once

#include "core/kernel/run.h"

namespace zem::turning {

struct LatheState : MachineRecord {
  // Axes. X is the radial axis, written as a diameter while LDIAM is on; Z
  // the axial one, along the spindle.
  char SPAXIS = 'Z';    // spindle axis of the part program: 'Z' (axial z, radial x) or 'X' (axial x, radial y)
  char fromAxis = 0;    // spindle axis a SET ahead of the FROM names, for the start position (0: SPAXIS)

  // Tool nose of the tool in the turret: tip quadrant 0-9 and the offsets
  // added to the radial and axial coordinate before X is doubled.
  double NOSEQ = 0;
  double NOSEX = 0;
  double NOSEZ = 0;

  // The next ordinary move.
  bool LTHRED = false;  // is a threading move (G32) with the lead TLEAD
  double TLEAD = 0;     // thread lead in output units (PITCH/p, THREAD/TURN,n)
  bool LTAPER = false;  // carries the taper mark U0 once NTAPER has counted down
  int NTAPER = 0;       // ordinary moves still to wait for the taper mark

  // Spindle.
  int ISPMOD = 0;            // what a bare SPINDL/s sets: 0 nothing, 1 rpm, 2 surface speed
  int RNGREQ = 0;            // range requested by SET/RANGE for the next turret change: 0 none, 1 low, 2 high
  bool clampPending = false; // a speed clamp (SPINDL/MAXRPM) waits for the restart block to be written
  double tailStroke = 0;     // SET/TLSTCK,STROKE: taken off the TLSTCK/IN length

  // Turret.
  double station = 0;   // station of the last FACE or TOOL pair (0 before the first)
};

// The run's lathe record.
inline LatheState& lathe(Run& r) { return r.machine<LatheState>(); }

}  // namespace zem::turning
