// Spindle and feed of the turning centre. SPINDL chooses direct speed (G97)
// or constant surface speed (G96), the speed clamp (G92 S), the direction,
// the stop and the gear range, and writes its block at once (while a
// restart waits it only presets the registers the restart writes). FEDRAT
// keeps a feed per minute and a feed per revolution apart, each within its
// own limits; the next move writes the one in force.

#include <cmath>

#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/movewords.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

namespace {

// Single-precision constants, as doubles.
constexpr double kFeedGiven = 9.999999747378752E-6;      // a feed above it counts (1.0E-5)
constexpr double kMinPerRev = 0.0010000000474974513;     // smallest feed per revolution (0.001)
constexpr double kMinPerMinute = 1.0;                    // smallest feed per minute

// A statement written number first (SPINDL/600,RPM,CLW, FEDRAT/8,IPM) is
// taken keyword first.
void numberFirst(Params& st) {
  st.PARAM[3] = st.PARAM[2];
  st.WORD[2] = st.WORD[3];
  st.LNUM[3] = true;
  st.LNUM[2] = false;
}

void unrecognized(Run& r) { report(r, Msg::LatheMinorWord); }

// Gear range from word k: M41 (low) or M42 (high), written at once unless a
// restart waits; a machine whose low-range code is not above 0 has none.
void range(Run& r, int k) {
  if (!(r.gm.MGEAR1 > 0.0)) {
    warn(r, Msg::ChuckHasNoRanges, r.st.ISN, " ");
    return;
  }
  const bool high = r.st.WORD[k].starts("HIGH");
  r.reg.preset(RN_M3, high ? r.gm.MGEAR2 : r.gm.MGEAR1);
  r.is.SPDRNG = high ? 2 : 1;
  if (r.fl.LRESTR) return;
  r.reg.mark(RN_M3);
  NCOUT(r);
}

// The speed clamp as a block of its own: G92 S.
void clampBlock(Run& r) {
  r.reg.set(RN_G4, r.gm.GSETPO);
  r.reg.set(RN_S1, r.rs.SPDMAX);
  NCOUT(r);
  lathe(r).clampPending = false;
}

// A speed (rpm, surface speed or clamp) below the machine's lowest would
// stop the spindle or clamp it to nothing (S0): it is raised to the lowest,
// with warning 13, as the mills raise it.
double atLeastLowest(Run& r, double v) {
  if (v >= r.rs.SPDMIN) return v;
  warn(r, Msg::SpindleBelowMinimum, r.st.ISN);
  return r.rs.SPDMIN;
}

// The speed keyword of word 2 with the speed of word 3. False when the word
// is none.
bool speed(Run& r) {
  const Params& st = r.st;
  LatheState& lt = lathe(r);
  const Text<16>& w = st.WORD[2];
  const bool clamp = w.starts("MAXRPM"), rpm = w.starts("RPM"), sfm = w.starts("SFM");
  if (!clamp && !rpm && !sfm) return false;
  const double v = atLeastLowest(r, st.PARAM[3]);
  if (clamp) {
    r.rs.SPDMAX = v;
    r.reg.set(RN_G4, r.gm.GSETPO);
    lt.clampPending = true;
  } else if (rpm) {
    r.reg.set(RN_G4, r.gm.GRPM);
    r.fl.LCSS = false;
    lt.ISPMOD = 1;
    r.rs.SPDRPM = v;
  } else {
    r.reg.set(RN_G4, r.gm.GCSS);
    r.fl.LCSS = true;
    lt.ISPMOD = 2;
    r.rs.SPDSMM = v;
  }
  r.reg.set(RN_S1, v);
  return true;
}

}  // namespace

void PPSPIN(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{S, words::kSpindleHelp}});
    return;
  }
  Params& st = r.st;
  LatheState& lt = lathe(r);
  const int n = st.NPARAM;
  const Text<16>& w2 = st.WORD[2];

  // Range limits and range selection act also before the start position.
  if (n == 5 && w2.starts("RANGE")) {
    if (!st.WORD[3].starts("HIGH") && !st.WORD[3].starts("LOW")) error(r, Msg::InvalidSyntax, st.ISN, " ");
    return;
  }
  if (n == 3 && w2.starts("RANGE")) {
    range(r, 3);
    return;
  }
  if (n >= 3 && st.LNUM[2] && !st.LNUM[3]) numberFirst(st);

  if (!r.fl.LFROM) {
    // A clamp given before the start position (a setting line of the
    // configuration) waits for the first spindle block.
    if (n >= 3 && w2.starts("MAXRPM") && st.LNUM[3]) {
      r.rs.SPDMAX = atLeastLowest(r, st.PARAM[3]);
      lt.clampPending = true;
    } else if (n >= 3 && w2.starts("MAXRPM")) {
      error(r, Msg::NumberExpected, st.ISN);
    }
    return;
  }
  if (n == 2 && st.LNUM[2] && st.PARAM[2] == r.reg.value(RN_S1)) return;

  if (n >= 2 && w2.starts("OFF")) {
    r.reg.set(RN_M3, r.gm.MSPOFF);
    NCOUT(r);
    lt.ISPMOD = 0;
    spindleStoppedByProgram(r);
    return;
  }
  if (n >= 2 && w2.starts("ON")) {
    r.reg.set(RN_M3, r.is.ISPDIR < 0 ? r.gm.MSPCCW : r.gm.MSPCW);
    NCOUT(r);
    lt.ISPMOD = 1;
    return;
  }

  if (n >= 5 && st.WORD[5].starts("RANGE")) {
    if (n < 6) {
      error(r, Msg::WrongParameterCount, st.ISN);
      return;
    }
    range(r, 6);
  }
  if (n >= 3) {
    if (!st.LNUM[3]) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    if (!speed(r)) {
      unrecognized(r);
      return;
    }
  }
  if (n >= 4) {
    const Text<16>& w4 = st.WORD[4];
    if (w4.starts("CLW")) {
      r.is.ISPDIR = 1;
      r.reg.set(RN_M3, r.gm.MSPCW);
    } else if (w4.starts("CCLW")) {
      r.is.ISPDIR = -1;
      r.reg.set(RN_M3, r.gm.MSPCCW);
    } else if (!w4.starts("RANGE")) {
      unrecognized(r);
    }
  }
  if (n == 2) {
    if (!st.LNUM[2]) {
      unrecognized(r);
      return;
    }
    // A bare speed in the mode in force: after SPINDL/OFF the control's
    // speed mode still holds, so the number is what that mode reads.
    const double v = atLeastLowest(r, st.PARAM[2]);
    const int mode = lt.ISPMOD != 0 ? lt.ISPMOD : r.fl.LCSS ? 2 : 1;
    (mode == 2 ? r.rs.SPDSMM : r.rs.SPDRPM) = v;
    r.reg.set(RN_S1, v);
  }

  // A cycle feed per revolution or by lead follows the speed.
  cycleFollowsSpeed(r);
  if (r.fl.LRESTR) {
    // The restart block writes the spindle.
    r.reg.unmark(RN_S1);
    r.reg.unmark(RN_M3);
    r.reg.unmark(RN_G4);
    return;
  }
  if (lt.clampPending && r.reg.value(RN_G4) == r.gm.GSETPO) {
    lt.clampPending = false;  // this block is the clamp
  } else if (lt.clampPending && r.fl.LCSS) {
    // Constant surface speed starts only under its clamp: the clamp goes
    // out first, then this block.
    struct Saved {
      RegName n;
      double v;
      bool marked;
    } saved[] = {{RN_G4, 0, false}, {RN_S1, 0, false}, {RN_M3, 0, false}};
    for (Saved& k : saved) {
      k.v = r.reg.value(k.n);
      k.marked = r.reg.marked(k.n);
    }
    r.reg.unmark(RN_M3);
    clampBlock(r);
    for (const Saved& k : saved) {
      if (k.marked)
        r.reg.set(k.n, k.v);
      else
        r.reg.preset(k.n, k.v);
    }
  }
  NCOUT(r);
}

void PPFEDR(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{S, words::kFeedHelp}});
    return;
  }
  if (!r.fl.LFROM) return;
  Params& st = r.st;
  LatheState& lt = lathe(r);
  RState& s = r.rs;
  rapidDropped(r);
  if (st.NPARAM == 3 && st.LNUM[2] && !st.LNUM[3]) numberFirst(st);
  // A feed between THREAD and its move does not change the lead's move.
  if (lt.LTHRED) return;

  // The feed mode the statement sets: 1 per minute, -1 per revolution.
  int mode = 0;
  double v = 0;
  if (st.NPARAM >= 3) {
    const Text<16>& w = st.WORD[2];
    const bool perMinute = w.starts("IPM") || w.starts("UPM") || w.starts("MMPM");
    const bool perRev = w == "IPR" || w.starts("UPR") || w.starts("MMPR");
    if (perMinute || perRev) {
      if (!st.LNUM[3]) {
        error(r, Msg::NumberExpected, st.ISN);
        return;
      }
      mode = perMinute ? 1 : -1;
      v = st.PARAM[3];
    } else {
      report(r, Msg::LatheMinorWordNamed, w.sv());
    }
  } else if (st.NPARAM == 2) {
    if (!st.LNUM[2]) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    // A bare feed in the mode in force. Before any mode is chosen (at the
    // start, after a turret change) the number says neither per minute nor
    // per revolution: it is refused, not dropped.
    if (r.is.IFMODE == 0) {
      error(r, Msg::InvalidSyntax, st.ISN, " ");
      return;
    }
    mode = r.is.IFMODE;
    v = st.PARAM[2];
  }

  // What the statement finds, for a refusal below.
  const double feedBefore = s.FEED, perRevBefore = s.FEEDPR;
  const int modeBefore = r.is.IFMODE;
  const bool outBefore = r.fl.LFDOUT;
  if (mode != 0) {
    // A feed that is not above zero cannot move the tool: the statement is
    // refused and the feed in force stays.
    if (!(v > kFeedGiven)) {
      error(r, Msg::FeedBelowMinimum, st.ISN, "      ");
      return;
    }
    // A feed per minute goes out in F1, one per revolution in F2: without
    // its register the feed is reported, not taken.
    if (!words::statementRegister(r, mode > 0 ? RN_F1 : RN_F2)) return;
    (mode > 0 ? s.FEED : s.FEEDPR) = v * lengthFactor(r, s.UNITFC);
    if (st.NPARAM >= 3) r.is.IFMODE = mode;
    r.fl.LFDOUT = true;
  }

  // The limits: the machine's lowest feed (1 per minute, 0.001 per
  // revolution) and those of the configuration's F1 and F2 lines (a limit
  // it does not give, 0, leaves that side to the machine). A feed raised or
  // lowered to a limit is a warning.
  // A largest feed so small that the F word would write the feed as 0
  // refuses the statement (error 20): the feeds and the mode in force stay.
  auto limit = [&](double& feed, RegName word, double lowest, double lo, double hi) {
    if (hi > 0.0 && feed > hi) {
      if (showsZero(r, word, hi)) {
        s.FEED = feedBefore;
        s.FEEDPR = perRevBefore;
        r.is.IFMODE = modeBefore;
        r.fl.LFDOUT = outBefore;
        error(r, Msg::FeedBelowMinimum, st.ISN, "      ");
        return;
      }
      warn(r, Msg::FeedAboveMaximum, st.ISN, "      ");
      feed = hi;
    } else if (const double least = std::fmax(lowest, lo); feed < least) {
      warn(r, Msg::FeedBelowMinimum, st.ISN, "      ");
      feed = least;
    }
  };
  if (r.is.IFMODE > 0) limit(s.FEED, RN_F1, kMinPerMinute, s.FPMMIN, s.FPMMAX);
  if (r.is.IFMODE < 0) limit(s.FEEDPR, RN_F2, kMinPerRev, s.FPRMIN, s.FPRMAX);
}

}  // namespace zem::turning
