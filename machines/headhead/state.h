// What the head-head machine keeps from one statement to the next: the C
// head's winding, the B sign preference, the compensation switches, the W
// axis and the stroke settings. A vertical machining centre whose spindle
// tilts: a C head turning about Z carries a B head tilting the spindle; a W
// axis (quill) parallel to Z; optionally a right-angle head in the spindle.
#pragma once

#include "core/kernel/run.h"

namespace zem::headhead {

// Single-precision settings of the machine, widened to double.
inline constexpr double kZStroke = static_cast<double>(23.622f);  // 23.621999740600586
inline constexpr double kWStroke = static_cast<double>(33.662f);  // 33.6619987487793
inline constexpr double kWHome = 68.875;

struct HeadState : MachineRecord {
  // The C head and the B head.
  double CURCA = 0;    // current C, radians: the C of the last solution before winding, (-pi, pi] ([0, 2pi) from a right-angle head)
  double CTOTAL = 0;   // wound C, degrees: the C the machine stands at, continuous over turns
  double HEADB = 0;    // B of the latest solution, radians
  double HEADC = 0;    // C of the latest solution: radians from the tool axis, degrees when the right-angle head fixes it
  int BMODE = 0;       // B sign preference for the next rapid that solves an axis: 1 plus, -1 minus, 0 none
  bool CUNWND = false; // MODE/CAXIS,UNWIND,ON: a rapid brings C back to 0 when it may
  double lastB = 0;    // B and C of the last move, degrees: a GOTO without a tool axis keeps them
  double lastC = 0;
  double restartB = 0; // B and C of the restart move, degrees (no statement changes them)
  double restartC = 0;
  bool expandCycle = false;  // the active cycle's holes are written as moves along the tool axis

  // Compensation along the tool axis. The pivot length itself is the core's
  // Geom::PIVLEN (the macro variable PIVOTZ reads it).
  bool pivotComp = false;  // SET/PIVOTZ,...,ON: the pivot length is added along the tool axis
  double zShift = 0;       // SET/ZSHIFT: taken off every Z
  bool gagez = false;      // SET/ZSHIFT,z,GAGEZ,ON|OFF: held; nothing reads it
  bool bHold = false;      // SET/HOLD,BAXIS|OFF: held; nothing reads it

  // Strokes and the W axis.
  double zStroke = kZStroke;  // SET/STROKE,ZAXIS: held; nothing reads it
  double wStroke = kWStroke;  // SET/STROKE,WAXIS: W may not go below -stroke
  double wHome = kWHome;      // SET/WZHOME: held; nothing reads it
  float W = 0;                // W position, single precision, negative downwards
};

inline HeadState& head(Run& r) { return r.machine<HeadState>(); }

}  // namespace zem::headhead
