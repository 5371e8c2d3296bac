// Circles: the circle stage of the main loop, which turns the many ways a
// CAM system writes an arc into one circle record, and PPCIRC, which writes
// the record as circular interpolation blocks.
//
// The circle record lives in the run state: CSTPT, CIRPT, CIREND, CYLVEC
// and CIRVT in the geometry, CIRAD, CIRDIR and NTURNS in the machine state,
// ICPLAN in the 16-bit state.
#pragma once

#include "core/motion/vecmat.h"

namespace zem {

struct Run;

// What happens to a circle whose start or end lies off its radius.
enum class OffRadius {
  Drop,            // error 27, the record is not written (the tool stays at the start)
  WriteWithLines,  // error 27, four listing lines with the radii, the arc written all the same
  // Error 27 and the four listing lines when the start or the end lies off
  // the radius the record gives; the record is not written (a radius word
  // would cut another circle).
  DropWithLines,
};

// How the turns of a circle record in the XY plane are written.
enum class CircleTurns {
  Pitch,  // a helix: one block per turn, PITCH/p or the depth over the turns, the rest to the end point, listing lines
  Turns,  // the turns rounded up, each to the end point's X and Y, Z in equal steps from the centre's Z
};

// Circle columns of the program table (values H / D / T / S).
struct CircleRules {
  bool timesLayout = true;      // the 14-word CIRCLE ... TIMES,n record: yes / yes / no / no
  bool radiusLimit = true;      // a canonical radius of 9999.9 or more is a straight move: yes / yes / no / no
  bool sweepTurns = true;       // a canonical record's sweep adds to its turns: yes / yes / no / no
  bool planeErrorLines = true;  // error 17 lists the circle's and the tool's axes: yes / yes / no / no
  bool roundFixed4 = false;     // the record rounded to 4 decimals, not to MCHTOL: no / no / yes / yes
  OffRadius offRadius = OffRadius::Drop;        // Drop / Drop / WriteWithLines / DropWithLines
  CircleTurns turns = CircleTurns::Pitch;       // Pitch / Pitch / Turns / -
  // During the blocks of one record X1 and Y1 are written in every block
  // (unless SET/FORMAT,CIRXYM), or G1, I1 and J1 are, which are modal
  // afterwards whatever the configuration said: XY / XY / GIJ / -.
  bool modalGIJ = false;
  // A record whose plane is none of YZ, ZX, XY is error 17 and writes
  // nothing (else it is cut in XY): no / yes / no / -
  bool planeChecked = false;
  // A helix runs along the normal of any plane (else in XY only): no / yes / no / -
  bool helixAnyPlane = false;
  // The two axes of the arc's plane are written in every arc block (else X
  // and Y, unless SET/FORMAT,CIRXYM,ON): no / yes / no / -
  bool planeAxesWritten = false;
  // "  ENTER PPCIRC" and the record's values in the listing at an odd
  // debug level: no / yes / no / -
  bool traceAtOddDebug = false;
  // The one plane code a machine cuts arcs in (a record in another is
  // error 17 and not written); 0: every plane: 0 / 0 / 0 / 3 (the lathe's
  // axial and radial coordinates)
  int machinePlane = 0;
  // The 12-word record's direction from the sign of the sum of its axis
  // components (the record turns clockwise about its axis, so in the YZ,
  // ZX and XY planes the sum says the control's way round whatever the
  // tool axis), not from its axis against the tool: no / yes / no / -
  bool directionFromAxisSum = false;
};

// The circle stage: entered by the main loop for a statement whose major
// word is CIRCLE, MOVARC, GOFWD or TLON (with more than one word). Fills the
// circle record, reading the statements that follow where the layout needs
// them (and putting back what is not part of the circle), and hands the
// record to PPCIRC. A record that cannot be written is reported and
// dropped. Ends the run (RunStop) when the input ends before the end point.
void circleStage(Run& r);

// Writes the blocks of the current circle record: plane, G2 or G3, end
// point, centre offsets or radius, feed; helical turns in the XY plane; one
// block per quadrant under SET/CIRCLE,QUADRT. In help mode the circle help
// screen.
void PPCIRC(Run& r);

// Writes the arc of the current circle record as straight feed moves whose
// chords are shorter than the tolerance LINTOL (a chord length, so every
// chord also lies within LINTOL of the arc): the remaining arc is halved
// towards the tool until its chord is short enough, that chord is written,
// and the next one starts where it ended. The way round is that of the
// travel direction CIRVT at the start; a record whose end is its start is a
// full circle, travelled once. No chord spans half a circle or more. The
// points are the record's coordinates as they stand (no shift, no
// rounding); the listing gets a trace of the geometry. A tolerance that is
// not above zero, a record without a radius or a travel direction, or one
// that would take more chords than a program is given, is error 41 and
// writes nothing.
void PPLINC(Run& r);

// Direction code of p2 seen from p1 (x and y only): 1 +X, 2 +X+Y, 3 +Y,
// 4 -X+Y, 5 -X, 6 -X-Y, 7 -Y, 8 +X-Y; a point equal to p1 gets 7.
int GETQ(const Vec3& p1, const Vec3& p2);

// Angles about the centre c in the XY plane, degrees. idir 0: the angle of
// p1 (0 to 360); 1: the counter-clockwise sweep from p1 to p2; 2: the
// clockwise sweep. A sweep lies in [0, 360).
double LLANG(const Vec3& c, const Vec3& p1, const Vec3& p2, int idir);

}  // namespace zem
