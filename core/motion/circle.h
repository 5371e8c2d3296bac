// Circles: the circle stage of the main loop, which turns the many ways a
// CAM system writes an arc into one circle record, and PPCIRC, which writes
// the record as circular interpolation blocks.
//
// The circle record lives in the run state: CSTPT, CIRPT, CIREND, CYLVEC
// and CIRVT in the geometry, CIRAD, CIRDIR and NTURNS in the machine state,
// ICPLAN in the 16-bit state.
#pragma once

#include "core/motion/vecmat.h"
#include "core/output/regs.h"

namespace zem {

struct Run;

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

// The registers an arc writes its centre with: the centre words `a` and
// `b` of its plane, or R1 for arcs by their radius (SET/CIRCLE,...,RADIUS)
// where `byRadius`, the radius tells the control the arc; a whole turn, or
// an arc the radius cannot tell, needs its centre words even then. A
// control reads a missing centre word as 0, another arc: without them the
// arc is reported (false) and not written.
bool arcCentreRegisters(Run& r, RegName a, RegName b, bool byRadius);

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

// A centre word (I1, J1, K1) or the radius word R1 of an arc block: set,
// and written whatever the last block wrote (a control takes an arc's
// centre from its own block only, never from the block before it).
void arcWord(Run& r, RegName n, double v);

// Whether a control that reads an arc from its radius word finds the
// programmed centre: working from the start s and end e as the blocks wrote
// them (the two axes of the arc's plane, in the order the plane's G code
// reads them), the radius word R as written (negative past half a turn) and
// the way round (ccw: G3), the centre it derives lies within `tol` of the
// programmed centre c. Near half a turn the rounding of the words moves that
// centre far, and an end farther from the start than R reaches gives none.
bool radiusFixesCentre(const double s[2], const double e[2], double R, bool ccw, const double c[2], double tol);

// Direction code of p2 seen from p1 (x and y only): 1 +X, 2 +X+Y, 3 +Y,
// 4 -X+Y, 5 -X, 6 -X-Y, 7 -Y, 8 +X-Y; a point equal to p1 gets 7.
int GETQ(const Vec3& p1, const Vec3& p2);

// Angles about the centre c in the XY plane, degrees. idir 0: the angle of
// p1 (0 to 360); 1: the counter-clockwise sweep from p1 to p2; 2: the
// clockwise sweep. A sweep lies in [0, 360).
double LLANG(const Vec3& c, const Vec3& p1, const Vec3& p2, int idir);

}  // namespace zem
