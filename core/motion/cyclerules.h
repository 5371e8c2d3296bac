// Cycle columns of the program table, read by the cycle handler (PPCYCL)
// and the expansion of a hole into moves.
#pragma once

#include <string_view>

#include "core/kernel/state.h"

namespace zem {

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

}  // namespace zem
