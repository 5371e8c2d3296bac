// Circle columns of the program table, read by the circle handler (PPCIRC).
#pragma once

namespace zem {

// What a circle whose start or end lies off its radius reports. Either way
// the record is not written and the tool stays at the arc's start.
enum class OffRadius {
  Drop,  // error 27 when the end lies off the circle through the start
  // Error 27 and the four listing lines when the start or the end lies off
  // the radius the record gives (a radius word would cut another circle).
  DropWithLines,
};

// How the turns of a circle record in the XY plane are written.
enum class CircleTurns {
  Pitch,  // a helix: one block per turn, PITCH/p or the depth over the turns, the rest to the end point, listing lines
  Turns,  // the turns rounded up, each to the end point's X and Y, Z in equal steps from the centre's Z
};

struct CircleRules {
  bool timesLayout = true;      // the 14-word CIRCLE ... TIMES,n record
  bool radiusLimit = true;      // a canonical radius of 9999.9 or more is a straight move
  bool sweepTurns = true;       // a canonical record's sweep adds to its turns
  bool planeErrorLines = true;  // error 17 lists the circle's and the tool's axes
  OffRadius offRadius = OffRadius::Drop;        // a record whose start or end lies off its radius
  CircleTurns turns = CircleTurns::Pitch;       // the turns of a record in the XY plane
  // During the blocks of one record X1 and Y1 are written in every block
  // (unless SET/FORMAT,CIRXYM), or G1, I1 and J1 are, which are modal
  // afterwards whatever the configuration said.
  bool modalGIJ = false;
  // A record whose plane is none of YZ, ZX, XY is error 17 and writes
  // nothing (else it is cut in XY).
  bool planeChecked = false;
  // A helix runs along the normal of any plane (else in XY only).
  bool helixAnyPlane = false;
  // The two axes of the arc's plane are written in every arc block (else X
  // and Y, unless SET/FORMAT,CIRXYM,ON).
  bool planeAxesWritten = false;
  // "  ENTER PPCIRC" and the record's values in the listing at an odd
  // debug level.
  bool traceAtOddDebug = false;
  // The one plane code a machine cuts arcs in (a record in another is
  // error 17 and not written); 0: every plane.
  int machinePlane = 0;
  // The 12-word record's direction from the sign of the sum of its axis
  // components (the record turns clockwise about its axis, so in the YZ,
  // ZX and XY planes the sum says the control's way round whatever the
  // tool axis), not from its axis against the tool.
  bool directionFromAxisSum = false;
};

}  // namespace zem
