// The milling GOTO of the table-table machine: the point and tool axis of a
// motion statement become B and C table angles and X, Y, Z in the frame of
// the turned tables, written as rapid, feed, clamp, retract, restart and
// cycle blocks; inverse-time feed for moves that turn a table.
#pragma once

#include <initializer_list>

#include "core/motion/vecmat.h"
#include "core/output/regs.h"

namespace zem {

struct Run;

// Literal feed-mode codes of the motion blocks (not the configured table).
constexpr double kInverseTime = 93.0;
constexpr double kPerMinute = 94.0;

// True when the feed number would be written as zero in the F register's
// format (an inverse-time number of a long, slow move; a tiny feed).
bool feedShowsZero(const Run& r, double f);
// The same for the value v of register n (false when there is no such
// register: nothing is written).
bool showsZero(const Run& r, RegName n, double v);
// The same test for the feed of a move about to be written in feed mode
// `mode` (kInverseTime or kPerMinute): a number that shows zero is reported
// (error 39 for an inverse-time number, 20 for a feed per minute, and a
// line in the listing and status file) and true comes back: the move is
// not to be written.
bool zeroFeedRefused(Run& r, double f, double mode);

// Motion statement (GOTO, GODLTA): by the machining type of the cutter, the
// machine's milling GOTO (the program row's GTMILL slot), the turning
// message, or error 42. In help mode the help screen of the milling GOTO.
// The milling registers X1, Y1 and Z1 and the motion code's G1: a
// configuration without one of them cannot write a move, and that is a
// configuration stop.
void millAxes(Run& r);
// The same for the axis registers of another machine (and G1).
void requireAxes(Run& r, std::initializer_list<RegName> axes);
void PPGOTO(Run& r);

// The milling GOTO of the table-table machine (Halvetor's GTMILL slot): rotary solution, point transformation and the blocks of
// the move. Reads CUTPT, TLVEC (cleaned in place) and NPARAM: a record of
// four words or fewer (GODLTA) keeps the tables where they are.
void GTMILL(Run& r);

// The turning GOTO of this machine: there is none. Reports the move that
// cannot be made and counts it as an error.
void GTTURN(Run& r);

// Continuous C position: angle in radians (within +-180 degrees) comes back
// as the new continuous position in degrees, reached from `last` (degrees)
// the shorter way; `last` becomes the same value. Half a turn either way
// (within 0.0001 degrees, whatever the last bits of the arithmetic say) is a
// tie: it never winds the position further from zero than the other way
// (from zero, +180). ierr is 2 (and a listing line written) when the input
// lies beyond +-180.001 degrees.
void WINDUP(Run& r, double& angle, double& last, int& ierr);

// Inverse-time number for the move from the last cutter location CLAST to
// CUTPT at the programmed feed: 1 / minutes, capped at 9999.0 with two
// listing lines. Returns false, writing nothing, when the programmed feed is
// not above zero (no move time can be derived from it).
bool IVFEED(Run& r, double& ivt);

// How a machine whose heads turn the tool times a rotary move: the turns of
// the move, the heads' largest speed, and the depth at which a tool that
// pivots about its tip is measured instead.
struct RotaryTiming {
  double DB = 0, DC = 0;  // B and C turned by the move, degrees (not negative)
  double maxDpm = 0;      // largest speed of the heads, degrees per minute (not above 0: no limit)
  double cutDepth = 0;    // SET/CUTDP: a tip that moves less than this is measured this far up the tool
};

// The same number for a move of the heads (TLVEC and the last tool vector
// are the tool axes): the tip distance, or the distance at the cut depth
// when the tip barely moves; never faster than the heads turn; the listing
// gets the distance, rate, time and number of every move. False, writing
// nothing, when the programmed feed is not above zero.
bool IVFEED(Run& r, double& ivt, const RotaryTiming& heads);

// Where a retract along the tool axis leaves the clearance box: from the
// last cutter location CLAST along its tool vector, the first point on a
// face of the box (the X faces, then the Y faces, then the top; never the
// floor). xpt is (0, 0, 0) when there is none: the tool stands outside the
// box, or its axis does not lead out through a face the retract may use;
// the listing and the status file say why. A box that was never defined
// stops the run (the retract cannot be made anywhere). True when there is
// an exit point.
bool XITPNT(Run& r, Vec3& xpt);
// The same from CLAST along the direction v instead of its tool vector (a
// tool whose own axis does not lead away from the part retracts straight
// up).
bool XITPNT(Run& r, Vec3& xpt, const Vec3& v);

}  // namespace zem
