// Cycle columns of the program table, read by the cycle handler (PPCYCL)
// and the expansion of a hole into moves.
#pragma once

#include "core/kernel/state.h"

namespace zem {

// The feed of the positioning moves of an expanded hole (in and out of the
// hole at other than the cycle feed).
enum class PositionFeed {
  Raprat,  // the rapid traverse rate
  Fedmax,  // the largest feed (a machine without a rapid traverse rate)
};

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
  bool modalResetGIJ = false;    // G1, I1 and J1 are made modal at the end of every cycle point
  // THREAD turns: trunc(depth / pitch), none allowed (the three-axis
  // machine's), instead of trunc(depth / pitch) - 1, at least one (the
  // core's hole).
  bool threadTurnsWhole = false;
  PositionFeed positionFeed = PositionFeed::Raprat;  // the positioning moves of an expanded hole
  // The entry and exit marks (with the case) only at an odd debug level.
  bool traceAtOddDebug = false;
  // DEPTH and FEDTO store the depth without its sign.
  bool depthUnsigned = false;
};

}  // namespace zem
