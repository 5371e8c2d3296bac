// The routine slots of the program table: the routines a machine module
// supplies, read where the core calls them. Only those files include this
// header, so a slot added here rebuilds its callers and the program table
// alone.
#pragma once

#include "core/kernel/program.h"
#include "core/kernel/run.h"
#include "core/motion/vecmat.h"

namespace zem {

// Routines a machine module supplies. What an empty slot means is part of
// each slot: the core's own routine, or nothing. No empty slot stands for
// the table-table machine: Halvetor's row names its table-table routines.
struct Routines {
  // Start state of the machine, after PPINIT. Empty: none (the shared
  // records keep PPINIT's defaults).
  Handler PPINITX = nullptr;
  // SET keywords of the machine, asked when PPSET does not hold the
  // keyword. Empty: none; the keyword is error 3.
  Handler PPSETX = nullptr;
  // MODE words of the machine, asked when PPMODE does not hold the word.
  // Empty: none; PPMODE reports the word.
  Handler PPMODEX = nullptr;
  // Major words that no row of the dispatch chain holds; result 0 when the
  // routine took the word. Empty: the core's PPWORD (result 1: error 15).
  HandlerR PPWORD = nullptr;
  // Motion statement (GOTO, GODLTA, and the GOTO help screen). Empty: the
  // core's PPGOTO, which goes on to GTMILL by the cutter's machining type.
  Handler PPGOTO = nullptr;
  // The milling move of the core's PPGOTO. Empty: none; a milling move is
  // reported as not made and counted as an error.
  Handler GTMILL = nullptr;
  // Hooks after a core handler. Empty: nothing.
  Handler afterLIMITS = nullptr;  // after a LIMITS statement that reported no error
  Handler afterFROM = nullptr;    // after PPFROM
  // Each statement the FROM pre-pass reads ahead of the FROM (SET and MODE
  // statements whole, the others by their major word alone): the machine
  // takes from it what sets the frame its points are mapped in, so that the
  // start position is mapped as the main pass maps the GOTOs after it.
  // Empty: nothing.
  Handler aheadOfFROM = nullptr;
  Handler afterCUTTER = nullptr;  // after the CUTTER record (PPCUTT), before the implicit tool load
  // Before PPCIRC writes a circle record: the machine's own shift of its
  // centre, start and end (a head that compensates along the tool axis) and
  // a feed mode the arc can be cut in. Empty: nothing.
  Handler beforeCIRC = nullptr;
  // Word handlers a machine replaces. Empty: the core's handler.
  Handler PPCIRC = nullptr;  // circle blocks (and the CIRCLE help screen)
  Handler PPSPIN = nullptr;  // SPINDL
  Handler PPFEDR = nullptr;  // FEDRAT
  Handler PPPITC = nullptr;  // PITCH
  Handler PPGOHO = nullptr;  // GOHOME
  Handler PPLOAD = nullptr;  // LOAD and LOADTL in the dispatch chain
  // Words only a machine has. Empty: the word is not in this program (its
  // dispatch row falls through to PPWORD).
  Handler PPTURR = nullptr;  // TURRET
  Handler PPTHRE = nullptr;  // THREAD
  Handler PPTAPR = nullptr;  // TAPER
  Handler PPTLST = nullptr;  // TLSTCK
  // The points and directions of the statements, in the machine's own
  // coordinates. Empty: x, y, z as written (scaled where the use says).
  PointMap MAPPT = nullptr;
  // The time of the block NCOUT writes, in minutes, from the differences of
  // its X, Y and Z words. Empty: the length of the move at the programmed
  // feed per minute (a rapid at 200 a minute).
  double (*moveTime)(const Run&, double dx, double dy, double dz) = nullptr;
  // The Z register value that puts the tool's tip at the height `z` of the
  // part (output units) over the point where the tool stands, as a move to
  // that height writes it: a retract height. Empty: z itself.
  double (*retractZ)(Run&, double z) = nullptr;
  // The feed words of a straight block at the feed that the machine's own
  // moves do not write (a retract to a height): the programmed feed again
  // where a block before it left another on the control (a thread's lead).
  // Empty: the programmed feed per minute, where the control holds another.
  Handler feedWords = nullptr;
  // The machine's own lengths of the held groups `groups` after a change
  // between inch and metric output, times `k` (core/output/units.h).
  // Empty: it holds none.
  void (*scaleLengths)(Run&, double k, HeldSet groups) = nullptr;
};

// A routine slot named in a table row.
using Slot = Handler Routines::*;

// The handler of a table row: the routine in the row's slot when the
// program's row fills it, else the core's handler `fn` (nullptr: none).
inline Handler rowHandler(const Program& p, Handler fn, Slot slot) {
  if (slot != nullptr && p.routines.*slot != nullptr) return p.routines.*slot;
  return fn;
}

// A statement's point or direction in the machine's own coordinates (the
// program row's MAPPT; x, y, z as given when it names none).
inline Vec3 mapPoint(const Run& r, PointUse use, const Vec3& v) {
  return r.prog->routines.MAPPT ? r.prog->routines.MAPPT(r, use, v) : v;
}

}  // namespace zem
