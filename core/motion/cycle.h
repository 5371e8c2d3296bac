// Canned cycles: the CYCLE statement and the first point of a cycle.
//
// A CYCLE statement writes no cycle block. It fills the cycle state below
// and arms the cycle; the milling GOTO then calls PPCYCL with case 2 for the
// first point, which fills the cycle registers and interprets the CYCLE
// macro line of the cycle type (or, for the helical MILL and THREAD cycles,
// writes the whole machining of the hole), and the GOTO writes every later
// point of the active cycle itself. Only CYCLE/OFF writes a block of its own.
#pragma once

#include "core/kernel/state.h"
#include "core/kernel/text.h"
#include "core/motion/vecmat.h"

namespace zem {

struct Run;

// Cycle codes from here on are the helical milling cycles (MILL 999, THREAD
// 998), which mill their hole with moves of their own.
constexpr double kHelicalCycle = 900.0;

// The feed of the positioning moves of an expanded hole (in and out of the
// hole at other than the cycle feed).
enum class PositionFeed {
  Raprat,  // the rapid traverse rate
  Fedmax,  // the largest feed (a machine without a rapid traverse rate)
};


// The cycle state: the values of the last CYCLE statement (each carries over
// to later statements that do not give it) and the switches the milling
// GOTO reads. Lengths and feeds are in output units.
struct Cycle {
  Text<6> CYCTYP;       // type word of the last statement ("DRILL", "DEEP", "ON", "OFF" ...)
  double CYCCOD = 0;    // G code of the canned cycle; 999 helical hole milling, 998 thread milling
  double CYRETN = 0;    // G code of the return level (R plane or initial level)
  double ZDPTH = 0;     // depth below the point; a negative value stays negative
  double ZCLR = 0;      // clearance: the R plane above the point
  double CYSTEP = 0;    // peck step of DEEP and BRKCHP
  double CYFEED = 0;    // cycle feed per minute
  double CYDWEL = 0;    // dwell at the bottom, seconds (0: none)
  double CYPTCH = 0;    // tapping pitch as written
  bool LCYCMV = false;  // armed: the next milling point is the first point of the cycle
  bool LCYCON = false;  // active: the milling GOTO writes the points as cycle points
  // A canned-cycle block went out and no cancel since: the control drills
  // at every position it is sent to until it reads the cancel code.
  bool onControl = false;
  // Kept by the cycle routine from one statement to the next.
  double CSKDIA = 0;    // countersink diameter
  double CSKANG = 0;    // countersink tool angle, radians
  double CYDIAM = 0;    // hole diameter of MILL and THREAD
  double CYHPIT = 0;    // helical pitch of MILL and THREAD
  double CYNPAS = 0;    // radial passes of MILL
  double HELSTP = 0;    // radial step between the passes of MILL
  double CYZTOP = 0;    // Z register value when the MILL or THREAD statement was read
  double CYHDIR = 0;    // arc direction of MILL and THREAD: above 1.001 clockwise
  double RETRAC = 0;    // Z of the current position when the last CYCLE statement was read (the per-point call's RTP)
};

// Cycle columns of the program table (values H / D / T / S).
struct CycleRules {
  double GmCode::*boreCode = &GmCode::GCYC85;  // code of BORE: GCYC85 / GCYC85 / GCYC85 / GCYC76
  // CYCLE/EXPAND arms the last cycle too, and turns expansion on only with
  // ON (another word or none turns it off): no / no / no / yes.
  bool expandArms = false;
  // CYCLE/OFF writes the cancel block also while cycles are expanded: no / no / no / yes.
  bool cancelExpanded = false;
  // A cycle point makes the cycle active for the points that follow, takes
  // the return level into G0 and ends expansion: yes / yes / yes / no (the
  // cycle serves one point).
  bool pointState = true;
  // The cycle feed is held within FEDMIN and FEDMAX when the cycle is
  // armed: yes / yes / no / no.
  bool armFeedLimits = true;
  // The listing marks entry and exit of the handler: yes / yes / no / no.
  bool traceLines = true;
  bool macroCommentStop = true;  // a "$$" line where the cycle block belongs stops the run: yes / yes / no / yes
  bool returnWords = true;       // RTRCTO and RETURN also take AUTO and MANUAL: yes / yes / no / -
  bool modalResetGIJ = false;    // G1, I1 and J1 are made modal at the end of every cycle point: no / no / yes / no
  // THREAD turns: trunc(depth / pitch) - 1, at least one (the core's hole),
  // or trunc(depth / pitch), none allowed (the three-axis machine's).
  bool threadTurnsWhole = false;  // no / no / yes / -
  PositionFeed positionFeed = PositionFeed::Raprat;  // Raprat / Raprat / Fedmax / Raprat
  // The entry and exit marks (with the case) only at an odd debug level:
  // no / yes / - / -
  bool traceAtOddDebug = false;
  // DEPTH and FEDTO store the depth without its sign: no / yes / - / -
  bool depthUnsigned = false;
};

// The canned cycle the control holds, if any, is cancelled (the cancel
// block of line 4 of the CYCLE macro) before a hole is machined with moves
// of its own: in the cycle's mode the control would drill at each of them.
// The registers the caller has marked wait for its own block. True when the
// cancel was written (the tool's Z is then not known: the next Z goes out).
bool cancelOnControl(Run& r);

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
