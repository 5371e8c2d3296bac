// What the motion subsystem keeps for the run and the columns of the
// program table its routines read: the milling GOTO's last solution, the
// cycle state, and the rules of the circles, the cycles and the reference
// positions. The routines are declared in motion.h, circle.h, cycle.h and
// setup.h.
#pragma once

#include <string_view>

#include "core/kernel/state.h"
#include "core/kernel/text.h"

namespace zem {

// ---------------------------------------------------------------- run state

// What the milling GOTO keeps from one statement to the next.
struct GotoState {
  double BOUT = 0;      // B of the last solution, degrees, as rounded for the block
  double COUT = 0;      // C of the last solution, degrees (continuous position), as rounded
  float BPREV = 0;      // last signed B of the single-solution type: its direction letter
  float CPREV = 0;      // last C of the single-solution type: its direction letter
  double lastBANG = 0;  // B angle (radians) the last solved point was turned by
  double lastCANG = 0;  // C angle (radians) the last solved point was turned by
  // The feed-mode code (inverse time 93, per minute 94) the last block that
  // wrote one left on the control; 0 before any. The register that carries
  // it may write other codes in between (G90, G91).
  double feedModeHeld = 0;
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
  double CYFPR = 0;     // the cycle feed per revolution (a lead) it was given as; 0: given per minute
  double CYDWEL = 0;    // dwell at the bottom, seconds (0: none)
  double CYPTCH = 0;    // tapping pitch as written
  bool LCYCMV = false;  // armed: the next milling point is the first point of the cycle (of a helical cycle: every point)
  bool LCYCON = false;  // active: the milling GOTO writes the points as cycle points
  // The values above make a whole cycle: the last statement that named a
  // cycle type was taken to its end. CYCLE/ON re-arms only such a cycle.
  bool valid = false;
  // A canned block of the active cycle went to the control: once the
  // control no longer holds it, the next point states the cycle whole.
  bool handed = false;
  // The initial level of the canned cycle the control holds (control.h):
  // the Z the tool stood at when the control took its first block. The control returns there under G98, and
  // in G91 reads each R level from there.
  double initialZ = kUnset;
  // Where that cycle leaves the tool along Z after its last hole: the R
  // plane, or the initial level (G98) when that is higher.
  double returnZ = kUnset;
  // The top of the last hole a cycle expanded into moves drilled, as its
  // X, Y and Z registers hold it: the tool stands above it afterwards, at
  // the return level.
  std::array<double, 3> expandedTop{kUnset, kUnset, kUnset};
  // The bottom and R level last went out as a control in G91 reads them: a
  // hole after a change of positioning mode states them again.
  bool levelsIncr = false;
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

// ---------------------------------------------------------------- program-table columns

// What a circle whose start or end lies off its radius reports. Either way
// the record is not written and the tool stays at the arc's start.
enum class OffRadius {
  Drop,  // error 27 when the end lies off the circle through the start
  // Error 27 and the four listing lines when the start or the end lies off
  // the radius the record gives (a radius word would cut another circle).
  DropWithLines,
};

// How the turns of a circle record in the XY plane are written.
enum class CircleTurns {
  Pitch,  // a helix: one block per turn, PITCH/p or the depth over the turns, the rest to the end point, listing lines
  Turns,  // the turns rounded up, each to the end point's X and Y, Z in equal steps from the centre's Z
};

// Circle columns of the program table.
struct CircleRules {
  bool timesLayout = true;      // the 14-word CIRCLE ... TIMES,n record
  bool radiusLimit = true;      // a canonical radius of 9999.9 or more is a straight move
  bool sweepTurns = true;       // a canonical record's sweep adds to its turns
  bool planeErrorLines = true;  // error 17 lists the circle's and the tool's axes
  OffRadius offRadius = OffRadius::Drop;        // a record whose start or end lies off its radius
  CircleTurns turns = CircleTurns::Pitch;       // the turns of a record in the XY plane
  // During the blocks of one record X1 and Y1 are written in every block
  // (unless SET/FORMAT,CIRXYM), or G1, I1 and J1 are, which are modal
  // afterwards whatever the configuration said.
  bool modalGIJ = false;
  // A record whose plane is none of YZ, ZX, XY is error 17 and writes
  // nothing (else it is cut in XY).
  bool planeChecked = false;
  // A helix runs along the normal of any plane (else in XY only).
  bool helixAnyPlane = false;
  // The two axes of the arc's plane are written in every arc block (else X
  // and Y, unless SET/FORMAT,CIRXYM,ON).
  bool planeAxesWritten = false;
  // "  ENTER PPCIRC" and the record's values in the listing at an odd
  // debug level.
  bool traceAtOddDebug = false;
  // The one plane code a machine cuts arcs in (a record in another is
  // error 17 and not written); 0: every plane.
  int machinePlane = 0;
  // The 12-word record's direction from the sign of the sum of its axis
  // components (the record turns clockwise about its axis, so in the YZ,
  // ZX and XY planes the sum says the control's way round whatever the
  // tool axis), not from its axis against the tool.
  bool directionFromAxisSum = false;
};

// The feed of the positioning moves of an expanded or helical hole (in and
// out of the hole at other than the cycle feed).
enum class PositionFeed {
  Raprat,  // the rapid traverse rate
  Fedmax,  // the largest feed (a machine without a rapid traverse rate)
};

// How a helical THREAD hole is cut.
enum class ThreadPath {
  // One pass: at rapid down to the top turn, full circles one pitch apart
  // down to the bottom, back to the centre and out; the GOTO's block takes
  // Z back to the level the statement found.
  Down,
  // Every radial pass from the clearance level down the centre to the
  // bottom, out to the thread, full circles one pitch apart up to the last
  // whole pitch below the top (turning the other way, so the thread keeps
  // its hand), back to the centre at rapid; out after the last pass.
  Up,
};

// What a helical MILL hole does when its passes do not fit in the radius
// (passes times the radial step reach the hole's radius).
enum class PassFit {
  FewerPasses,  // warning 27 and the step in the listing; the passes that fit
  SmallerStep,  // listing lines; the step is the radius over the passes, and stays for the next holes
};

// What a helical hole that cannot be machined (error 41) leaves.
enum class HelixRefusal {
  ReachPoint,  // the point reached in X and Y at the tool's level; the cycle stays armed
  SkipPoint,   // nothing written, not even the move to the hole; the point counts as a hole of the cycle
};

// The blocks of a helical MILL or THREAD hole.
struct HelixRules {
  ThreadPath thread = ThreadPath::Down;
  PassFit passFit = PassFit::FewerPasses;
  HelixRefusal refusal = HelixRefusal::ReachPoint;
  // The move above the hole is a rapid only where one is pending (RAPID),
  // else a straight move as the control moves (else always a rapid).
  bool approachAsProgrammed = false;
  // The MILL helix descends from the clearance level as the point's Z plus
  // the clearance gives it (else by the clearance and depth as programmed).
  bool descentFromLevel = false;
  // Comments at the blocks of the hole: the move above the hole, the feed
  // out to a pass, the way out of the hole (empty: none).
  std::string_view millAbove, millOut, millRetract;
  std::string_view threadAbove, threadOut, threadRetract;
};

// Cycle columns of the program table.
struct CycleRules {
  double GmCode::*boreCode = &GmCode::GCYC85;  // code of BORE
  // CYCLE/EXPAND arms the last cycle too, and turns expansion on only with
  // ON (another word or none turns it off).
  bool expandArms = false;
  // CYCLE/OFF writes the cancel block also while cycles are expanded.
  bool cancelExpanded = false;
  // A cycle point makes the cycle active for the points that follow, takes
  // the return level into G0 and ends expansion (else the cycle serves one
  // point).
  bool pointState = true;
  // The cycle feed is held within FEDMIN and FEDMAX when the cycle is
  // armed.
  bool armFeedLimits = true;
  // The listing marks entry and exit of the handler.
  bool traceLines = true;
  bool macroCommentStop = true;  // a "$$" line where the cycle block belongs stops the run
  bool returnWords = true;       // RTRCTO and RETURN also take AUTO and MANUAL
  // G1, I1 and J1 are made modal at the end of every cycle point; a helical
  // hole writes them in every block, and each feed out to a pass states the
  // linear code.
  bool modalResetGIJ = false;
  // THREAD turns: trunc(depth / pitch), none allowed (the three-axis
  // machine's), instead of trunc(depth / pitch) - 1, at least one (the
  // core's hole).
  bool threadTurnsWhole = false;
  PositionFeed positionFeed = PositionFeed::Raprat;  // the positioning moves of an expanded hole
  // The entry and exit marks (with the case) only at an odd debug level.
  bool traceAtOddDebug = false;
  // DEPTH and FEDTO store the depth without its sign.
  bool depthUnsigned = false;
  HelixRules helix;  // the helical MILL and THREAD holes
};

// Which FROM macro the start position runs.
enum class From4 {
  NparamOrMultax,  // FROM4 with a tool axis on the statement or once the program moves in several axes
  Nparam,          // FROM4 only with a tool axis on the statement
  Never,           // always FROM: the machine has no tool axis
};

// The form of CLEARP.
enum class ClearpForm {
  Box,    // a height as written, ON, OFF, or triples of an axis word and two values (the clearance box)
  Plane,  // exactly one word: a height times the unit factor, ON or OFF; another word changes nothing
};

// The axes of LIMITS (a mask of LimitAxis bits) and its listing lines.
enum LimitAxis : unsigned { LX = 1, LY = 2, LZ = 4, LA = 8, LB = 16, LC = 32 };
enum class LimitListing {
  PerAxis,     // a line for each axis as it is set, and one for OFF
  ThreeAfter,  // the X, Y and Z ranges after a statement that ends without error or OFF
  TwoAfter,    // the X and Z ranges after a statement that ends without error or OFF
};

// The forms of ORIGIN, PIVOTZ, ROTATE and MCHTOL.
enum class OriginForm {
  Groups,     // DATUM with three values, FIXTUR once a tool is loaded, the GROUP forms, ADJUST after DATUM or FIXTUR
  ThreeAxis,  // DATUM with three, two or one value, FIXTUR whenever no restart is due, no GROUP forms,
              // ADJUST only as word 4 of a seven-word FIXTUR statement
  Lathe,      // DATUM with three values writing X and Z, FIXTUR m + GMACHC for every m whenever no restart
              // is due, no GROUP forms, ADJUST of X and Z only as word 4 of a seven-word FIXTUR statement
};
enum class PivotzForm {
  ThreeValues,  // PIVOTZ/x,y,z: the centre of rotation to machine zero, as written
  OneScaled,    // PIVOTZ/n: machine zero to the A axis's centre line, times the unit factor
};
enum class RotateForm {
  Tables,  // ROTATE positions the B or C table
  Reject,  // the machine drives no table: every ROTATE is error 7
};
enum class MchtolForm {
  RotaryDecimals,  // MCHTOL/AAXIS|BAXIS|CAXIS,n: decimals of the rotary angles
  AaxisOnly,       // MCHTOL/AAXIS,n: accepted, no angle is rounded
};

// Reference-position columns of the program table.
struct SetupRules {
  bool fromPresetA1 = true;             // FROM presets the A register to 0 for FROM4
  From4 from4 = From4::NparamOrMultax;  // the FROM macro of the start position
  ClearpForm clearp = ClearpForm::Box;  // the form of CLEARP
  unsigned limitAxes = LX | LY | LZ | LB | LC;  // the axes LIMITS takes (LimitAxis bits)
  LimitListing limitListing = LimitListing::PerAxis;  // the listing lines of LIMITS
  OriginForm origin = OriginForm::Groups;              // the forms of ORIGIN
  PivotzForm pivotz = PivotzForm::ThreeValues;         // the form of PIVOTZ
  RotateForm rotate = RotateForm::Tables;              // what ROTATE does
  MchtolForm mchtol = MchtolForm::RotaryDecimals;      // the form of MCHTOL
};

}  // namespace zem
