// The frame of the following points: rotary positioning of one table
// (ROTATE, ROTABL), the stored tool axis (TLAXIS), the pivot distances
// (PIVOTZ), the translation (TRANS), the program origin and work offsets
// (ORIGIN) and the cutter-path matrix (TRACUT).
#pragma once

#include "core/motion/vecmat.h"

namespace zem {

struct Run;

// A direction (INDIRV, a circle's axis) carried into the frame the program
// turns its circle points into (its row's vector frame): the turned tables
// while the part turns with them, or the TRACUT matrix. A direction is only
// rotated, never shifted by the matrix's translation.
Vec3 turnVector(const Run& r, const Vec3& v);
// A point of a circle record carried the same way, so that the arc lies
// where the GOTOs around it go: through the turned tables or the TRACUT
// matrix, both about the ORIGIN point (the blocks then take ORIGIN off and
// add TRANS, as for a GOTO).
Vec3 turnPoint(const Run& r, const Vec3& p);

// The cutter-path transformation (TRACUT) on a point of the part program
// and its tool axis, before any machine takes them into its own axes: the
// point is turned and shifted about the ORIGIN point, as the three-axis
// machine takes it, the axis only turned. Nothing changes while no TRACUT
// is in force.
void cutterPath(const Run& r, Vec3& p, Vec3& a);

// ROTATE, ROTABL: one rapid block moving the B or C table to an angle.
void PPROTA(Run& r);
// TLAXIS: the stored tool axis; under SET/TLAXIS,MCALL,ON the statement
// becomes CALL/CYC800,CX,c,BX,b and is dispatched again.
void PPTLAX(Run& r);
// PIVOTZ: distances from the centre of rotation to machine zero.
void PPPIVZ(Run& r);
// TRANS: translation added to the following points.
void PPTRAN(Run& r);
// ORIGIN: origin offset, set-position block, work offsets, limit shift.
void PPORIG(Run& r);
// TRACUT: composes a transformation onto the cutter-path matrix and lists
// the result. Also called for the TRACUT lines of block-sequence macros.
void PPTRAC(Run& r);

}  // namespace zem
