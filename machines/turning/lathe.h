// Routines the turning module shares among its own files: the restart
// block and the cycle expansion of the lathe GOTO, the nose offsets.
#pragma once

namespace zem {
struct Run;
}  // namespace zem

namespace zem::turning {

// The restart block at the point X, Z (the words as the GOTO rounded them):
// spindle mode and speed, work offset, position, direction and coolant
// registers, then the RESTAR macro. A speed clamp that waits is written
// first.
void RESTAR(Run& r, const double& x, const double& z);
// The armed cycle as explicit moves along Z at the point X, Z.
void CYCLXP(Run& r, const double& x, const double& z);
// The nose offsets from the tip quadrant and the cutter diameter; a
// quadrant outside 0-9 leaves them.
void setNoses(Run& r);
// The X word of a radial coordinate (doubled in diameter mode) and the Z
// word of an axial one: origin, translation and nose offset applied,
// rounded to the linear decimals.
double xWord(Run& r, double radial);
double zWord(Run& r, double axial);

}  // namespace zem::turning
