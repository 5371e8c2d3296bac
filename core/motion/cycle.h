// Canned cycles: the CYCLE statement and the first point of a cycle.
//
// A CYCLE statement writes no cycle block. It fills the cycle state (Cycle,
// core/motion/motionstate.h) and arms the cycle; the milling GOTO then calls
// PPCYCL with case 2 for the first point, which fills the cycle registers
// and interprets the CYCLE macro line of the cycle type (or, for the
// helical MILL and THREAD cycles, writes the whole machining of the hole),
// and the GOTO writes every later point of the active cycle itself. Only
// CYCLE/OFF writes a block of its own.
#pragma once

#include "core/motion/vecmat.h"

namespace zem {

struct Run;

// Cycle codes from here on are the helical milling cycles (MILL 999, THREAD
// 998), which mill their hole with moves of their own.
constexpr double kHelicalCycle = 900.0;

// The canned cycle the control holds, if any, is cancelled (the cancel
// block of line 4 of the CYCLE macro) before a hole is machined with moves
// of its own: in the cycle's mode the control would drill at each of them.
// The registers the caller has marked wait for its own block. True when the
// cancel was written (the tool's Z is then not known: the next Z goes out).
bool cancelOnControl(Run& r);

// Before a motion statement: a cycle still active in the part program that
// the control no longer holds (a block since ended it: a move, a retract or
// tool-change sequence, a macro, a units change) states itself whole at
// its next point, as at its first.
void cycleResume(Run& r);

// The spindle speed changed: a cycle feed given per revolution or by a
// thread's lead is the feed at the new speed, and an active canned cycle
// states itself whole at its next point with it.
void cycleFollowsSpeed(Run& r);

// A move that is no point of the cycle (an arc) while a cycle is armed or
// active: the cycle stands aside for it. A canned cycle the control holds
// is cancelled and the tool taken from the level the last hole left it at
// down to that hole's top, where the move starts. cycleBack puts the cycle
// back after the move; its next point states the whole cycle.
struct CycleAside {
  bool armed = false;   // the cycle was armed (LCYCMV)
  bool active = false;  // the cycle was active (LCYCON)
  bool cancelled = false;  // its canned cycle was cancelled on the control
};
CycleAside cycleAside(Run& r);
void cycleBack(Run& r, const CycleAside& aside);

// A canned-cycle block for the hole whose top is `top` (machine Z) goes
// out: its bottom (Z2) and R level (R1) as the control reads them, and the
// level the control returns the tool to after it. Under SET/CYCLE,DEPTH,
// INCR the words are distances from the hole's top; in incremental mode a
// control in G91 reads the R level from the cycle's initial level and the
// bottom from the R level; else they are the two heights. `mark`: the
// block writes them (else the CYCLE macro line names them).
void holeLevels(Run& r, double top, bool mark);

// The centre words of a whole circle about a hole's centre (xc, yc), cut
// from the start of a pass `radius` out along +X: the centre from that
// start (I -radius, J 0), or under SET/CIRCLE,...,ABS the centre itself,
// as every arc writes it; centre words whatever SET/CIRCLE,...,RADIUS says,
// since a radius cannot tell a whole turn.
void holeCircle(Run& r, double xc, double yc, double radius);

// The cycles drill along Z: a plane that an arc in another plane left
// goes back to XY with the cycle's block, or the control would drill along
// another axis.
void xyPlane(Run& r);

// The cycle handler. icase 2: the first point of an armed cycle, called by
// the milling GOTO after it has put the point into X1, Y1, Z1 (B1, C1);
// the GOTO writes the pending block afterwards. Any other icase: the CYCLE
// statement in the statement record. In help mode the CYCLE help screen.
void PPCYCL(Run& r, int icase);

// B and C of the table or head positions that an expanded hole is drilled
// at, in degrees; the first block of the hole writes them.
struct CycleRotary {
  double B = 0;
  double C = 0;
};

// One hole of the armed cycle written as explicit moves, for a control that
// has no canned cycles: rapid above the hole, the pecks or the feed to
// depth, the spindle stop, reverse or dwell at the bottom that the type asks
// for, and the way out. `hole` is the top of the hole in machine
// coordinates; every position lies on the line hole + d * `axis` (a unit
// tool axis, (0, 0, 1) on a machine whose holes go along Z), d measured
// away from the part. `rotary`: B and C for the first block, rounded in
// place to the angle decimals; nullptr on a machine without rotary words.
// The G and M numbers written are the control's plain codes (0, 1 motion,
// 4 dwell, 94 feed per minute, 3, 4, 5 spindle), not the configured table.
void CYCLXP(Run& r, const Vec3& hole, const Vec3& axis, CycleRotary* rotary);

// The feed of the positioning moves of an expanded or helical hole, in and
// out of the hole: the rapid traverse rate, or the largest feed on a
// machine without a rapid rate of its own.
double positionFeed(const Run& r);

// How a machine's expanded holes differ from the plain ones.
struct ExpandRules {
  // The feed blocks need feed per minute: a G94 block goes first whenever
  // the feed-mode register holds anything but 94 (inverse time, a dwell or
  // positioning code); otherwise only when it holds 94 or more.
  bool perMinuteUnless94 = false;
  // The feed to depth writes its feed word even when the register already
  // holds the cycle feed.
  bool feedToDepthWritten = false;
  // Trace lines in the listing: the hole's values on entry and a line
  // before each move.
  bool trace = false;
};
void CYCLXP(Run& r, const Vec3& hole, const Vec3& axis, CycleRotary* rotary, const ExpandRules& rules);

}  // namespace zem
