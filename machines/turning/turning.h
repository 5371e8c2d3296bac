// The turning centre: the routines that Salquin's row of the program table
// puts in its slots. X is the radial axis (a diameter while diameter
// programming is on), Z the axial one; the turret, the tool nose, threading,
// tapers, the tail stock, constant surface speed with per-revolution feed
// and the drilling cycles on the centre line are this machine's own.
#pragma once

#include "core/kernel/program.h"
#include "core/motion/vecmat.h"

namespace zem {
struct Run;
}

namespace zem::turning {

// Start state of the turning centre (the lathe record, axes, spindle range).
void PPINITX(Run& r);
// SET keywords of the turning centre: XCOORD, SPINDL,AXIS, RANGE, TLSTCK.
void PPSETX(Run& r);

// A statement's x, y, z as the lathe's records hold them: axial first,
// radial second, the coordinate across the spindle third (the FROM
// pre-pass: radial first, axial third).
Vec3 MAPPT(const Run& r, PointUse use, const Vec3& v);
// After a CUTTER statement: the nose offsets of the new cutter diameter.
void noseOffsets(Run& r);
// After the start position: the home X as a diameter, the last point in the
// lathe's order.
void afterFROM(Run& r);
// A statement ahead of the FROM: the spindle axis a SET names there.
void aheadOfFROM(Run& r);
// After a change between inch and metric output: the nose offsets, the
// thread lead and the tail stock's stroke, times k.
void scaleLengths(Run& r, double k, HeldSet groups);

// Word handlers.
void PPGOTO(Run& r);  // GOTO and GODLTA: restart, cycle point, rapid, threading or feed move
void PPCIRC(Run& r);  // a circle record as one G2/G3 block in Z and X
void PPSPIN(Run& r);  // SPINDL
void PPFEDR(Run& r);  // FEDRAT
void PPPITC(Run& r);  // PITCH: the thread lead
void PPTHRE(Run& r);  // THREAD/TURN
void PPTAPR(Run& r);  // TAPER/NEXT
void PPGOHO(Run& r);  // GOHOME, GOHOME/UAXIS, GOHOME/WAXIS
void PPTURR(Run& r);  // TURRET, LOAD, LOADTL
void PPTLST(Run& r);  // TLSTCK/IN, TLSTCK/OUT

// The feed words of a feed move or arc (and of a retract at the feed): F1
// (per minute, G94) or F2 (per revolution, G95) as the feed mode says, and
// the mode code whenever the control's mode must change.
void feedWords(Run& r);

// The time of a block in minutes: the slides' travel (X as a radius) at the
// feed of the block, per minute, or per revolution times the spindle speed
// (under constant surface speed, the speed at the block's mean diameter).
double moveTime(const Run& r, double dx, double dy, double dz);

}  // namespace zem::turning
