// What the control holds: one record (ControlHeld, outputstate.h) of the
// modal state the blocks written so far have left on an ISO control, kept
// by the block writer from the words as they go out, and the one question
// every writer of a block asks it before it builds its block: "I mean this
// move; what must my block state so that the control reads it as meant?"
//
// A writer never judges the control's state from its own flags (a cycle
// armed in the part program, the register values): those say what the
// program meant, not what the control was told.
#pragma once

#include "core/output/regs.h"

namespace zem {

struct Run;

// The start of a run: the control has been told nothing.
void controlReset(Run& r);

// A block went out with the words of the registers `words[0..n)` (their
// values and last words as written): the record follows it. Called by the
// block writer alone.
void controlWrote(Run& r, const int* words, int n);

// The output units changed: the control stands where it stood, and the
// lengths it holds read in the new units are times k.
void controlUnits(Run& r, double k);

// The axis registers' active formats changed (the configuration read, the
// output units changed): the record takes from the decimals each linear
// axis writes how far apart the program's place and the control's may lie
// and still be one place.
void controlFormats(Run& r);

// What a block means to do.
enum class Meant {
  Move,     // a straight move, rapid or at the feed
  Arc,      // an arc in the plane `plane`
  Contour,  // the start of cutter compensation for a contour in `plane`
  Hole,     // a hole of a canned cycle
  Retract,  // a move away from the part along the tool (a retract, a return)
};

struct Intent {
  Meant meant = Meant::Move;
  double plane = kUnset;  // the plane code the block works in (Arc, Contour)
};

// What the block must state, besides its own words, for the control to
// read it as meant.
struct Needs {
  // A canned cycle is in force: any block but a hole's would drill. The
  // cycle is cancelled first, and stated whole at its next hole.
  bool cancelCycle = false;
  // The control is in inverse time: a hole is fed per minute (the code
  // goes out first).
  bool perMinute = false;
  // The plane code to state (kUnset: the control holds the plane meant).
  double plane = kUnset;
  // An axis the block moves stands where no block of ours put it (after a
  // block in machine coordinates, a reference return, a home move): the
  // block states its positions in absolute terms, whatever the mode.
  bool absolute = false;
};
Needs needs(const Run& r, const Intent& i);

// A machine sequence (a retract, a return home) stopped the spindle the
// program has turning: until a spindle word starts it, a cut is an error.
void spindleStoppedBySequence(Run& r);
// A spindle statement stopped the spindle: until a block starts it, a cut
// is one with the spindle still.
void spindleStoppedByProgram(Run& r);

// The canned cycle in force on the control, if any.
bool cycleHeld(const Run& r);
// Where the axis of register n (X1, Y1, Z1, A1, B1, C1) stands in the
// program's frame as the blocks told the control; kUnset when not known.
double heldAt(const Run& r, RegName n);
// The control is in inverse-time feed.
bool inverseTimeInForce(const Run& r);
// Cutter radius compensation (left or right) is in force on the control.
bool radiusCompHeld(const Run& r);

}  // namespace zem
