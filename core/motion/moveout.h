// The block writing that every machine's motion repeats, whatever its
// kinematics: after a machine's GOTO has turned the point into machine
// positions, these write the blocks of the move. The restart sequence leaves
// to the move what it did not reach; the first point of an armed cycle
// writes the cycle block; later points of an active cycle repeat it at a
// new position; a rapid lifts the tool before it travels and plunges it
// after; the first block after a CUTCOM starts the compensation. Each
// machine's GOTO keeps its own solution and its own feed step.
#pragma once

#include "core/motion/vecmat.h"
#include "core/output/regs.h"

namespace zem {

struct Run;

// The axes of a move, as bits.
enum MoveAxis : unsigned {
  kAxisX = 1,
  kAxisY = 2,
  kAxisZ = 4,
  kAxisB = 8,
  kAxisC = 16,
  kAxesXYZ = kAxisX | kAxisY | kAxisZ,
  kAxesXYZBC = kAxesXYZ | kAxisB | kAxisC,
};

// One move as the machine's GOTO hands it on: the machine position of the
// point, rounded as the blocks write it, and which axes move.
struct MoveOut {
  unsigned axes = kAxesXYZ;  // the machine's axes (a rotary axis it lacks is never written)
  double X = 0, Y = 0, Z = 0;  // linear positions
  double B = 0, C = 0;         // rotary positions, degrees
  bool chgX = false, chgY = false, chgZ = false;  // the linear axes move
  bool chgB = false, chgC = false;                // the rotary axes move
  bool zUp = false;   // Z rises
  bool moves = false;  // some axis moves

  // Whether any of the `which` axes moves.
  bool changes(unsigned which) const;
};

// Whether a move to `v` writes the axis register `n`: the value differs
// from the register's, or the axis's last word went stale (a retract, a
// reference return or a block in machine coordinates moved the machine
// outside the program's frame), so the control does not stand there.
bool axisMoves(const Run& r, RegName n, double v);

// Sets the registers of the moving axes among `which` for the next block.
void setMoving(Run& r, const MoveOut& m, unsigned which);

// The height the restart sequence brings the tool to before the move `m`:
// the point's own, unless the restart follows a retract or home sequence
// and the move cuts (`cuts`: neither a rapid nor a cycle point); then the
// height the sequence left the tool at, so that the cut comes down at its
// feed, as the part program has it, never at rapid.
double restartHeight(const Run& r, const MoveOut& m, bool cuts);
// Whether that height is the one the sequence left the tool at (the Z
// register's value), not the point's.
bool restartsFromStanding(const Run& r, bool cuts);

// After the restart sequence (written by the machine's RESTAR at the
// point): the restart is done and the next feed move writes its feed; an
// axis that the sequence left short of the point (its macro does not write
// it, or writes it elsewhere) moves with the block that follows. Z rising
// keeps what the GOTO found.
void restartRecheck(Run& r, MoveOut& m);

// The first point of an armed cycle: the moving axes, the cycle registers
// of PPCYCL(2), one block; a canned cycle is no longer armed (a helical one
// stays armed: each of its points is a hole milled in moves).
void cycleFirstPoint(Run& r, const MoveOut& m);

// A later point of the active cycle: the new position, and at a new Z the
// depth and R level again, from the hole's top or absolute as the first
// block had them (Z itself stays unwritten: the cycle works from the R
// level), one block.
void cycleRepeat(Run& r, const MoveOut& m);

// How a machine starts cutter compensation beyond the core's step.
struct CompensationRules {
  // A block that moves neither X nor Y: warning 24 and X and Y written
  // anyway, so the control has a move to start the compensation on.
  bool warnWithoutXY = false;
  // The cancel code with the offset word D 0.
  bool zeroOffsetOnCancel = false;
};

// The compensation step, when a CUTCOM waits (LCUTCM): its code (G7) goes
// out with this block, with the offset (D1) unless the code cancels.
// `xyMoves`: the block moves X or Y.
void startCompensation(Run& r, bool xyMoves, const CompensationRules& rules = {});

// How a machine splits a rapid move.
struct RapidRules {
  // The first block of a split rapid sets the rapid code when the motion
  // register holds anything but the number 0 (the table-table machine's
  // test), not only when it holds another code than the rapid one.
  bool firstCodeAgainstZero = true;
  // The block of the other axes writes X and Y both, even when only one of
  // them moves.
  bool bothXY = false;
  CompensationRules compensation;
};

// A rapid move in the order that keeps the tool clear: when Z rises, Z
// first, then the other axes; when Z falls, the other axes first, Z last;
// otherwise one block. The compensation starts with the block of the other
// axes (when Z moves, only when that block moves X or Y).
void rapidBlocks(Run& r, const MoveOut& m, const RapidRules& rules = {});

// The machine stands at the point: the last cutter location becomes the
// point `p` with the tool axis `a`, and the macros' current position (CURX,
// CURY, CURZ) what the X1, Y1 and Z1 registers hold.
void pointReached(Run& r, const Vec3& p, const Vec3& a);

}  // namespace zem
