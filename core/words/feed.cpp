// Feed rate and dwell.
//
// FEDRAT sets the feed per minute or per revolution, the feed limits, the
// unit handling of feeds and the inverse-time switches. It writes no block:
// the feed goes out with the next move (LFDOUT). DWELL and DELAY write one
// dwell block whose time counts in the machining time.

#include <array>
#include <utility>

#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

const std::array<std::string_view, 19> words::kFeedHelp = {
    "Machining Feedrate definition.",
    "==============================",
    "",
    "Syntax:",
    "-----------",
    "FEDRAT / (UPM), f ",
    "          UPR",
    "          IPM",
    "          IPR",
    "         MMPM",
    "         MMPR",
    "",
    " where:  f = feed rate value in the specified units",
    "",
    "Example:                      Varnic",
    "-----------                   -----------",
    "FEDRAT / 8, IPM        ===>",
    "GOTO / 5.0, 6.0, 0.0   ===>   N1234 G01 X5. Y6. Z0. F8.",
    "",
};

namespace {

using words::isKey;
using words::isNum;
using words::param;
using words::word;

constexpr std::array<std::string_view, 14> kDwellHelp = {
    "Machining DWELL definition.",
    "===========================",
    "",
    "Syntax:                         Varnic:",
    "------------                    -----------",
    "DWELL / REV, r       ===>       Nnnnn G04 Pp",
    "        s",
    "",
    " where:  s = Dwell in (SEConds or REVolutions)",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "DWELL / 2, SEC         ===>     N1234 G04 P2.0",
    "",
};

// The FEDRAT keywords (word 2), each compared on its own length, in the order
// they are tested, with the programs that hold each (another word is error
// 3 and the limits hold the feed).
enum class FKey { PerMinute, PerRev, Max, Min, Scale, MaxDpm, Accepted, Invers };
struct FeedRow {
  std::string_view word;
  FKey key;
  unsigned progs;
};
constexpr std::array<FeedRow, 14> kFeedKeys = {{
    {"UPM", FKey::PerMinute, ALL},
    {"IPM", FKey::PerMinute, ALL},
    {"MMPM", FKey::PerMinute, ALL},
    {"UPR", FKey::PerRev, ALL},
    {"IPR", FKey::PerRev, ALL},
    {"MMPR", FKey::PerRev, ALL},
    {"MAXIPM", FKey::Max, ALL},
    {"MAXUPM", FKey::Max, ALL},
    {"MINIPM", FKey::Min, WHOLE_CORE},
    {"MINUPM", FKey::Min, WHOLE_CORE},
    {"SCALE", FKey::Scale, ALL},
    {"MAXIVT", FKey::Accepted, WHOLE_CORE},
    {"MAXDPM", FKey::MaxDpm, FIVE_AXIS},
    {"INVERS", FKey::Invers, FIVE_AXIS},
}};

// Holds the feed within its limits. Among the configuration's settings the
// largest feed is still the configuration's (converted with the travel
// limits once the units are known), the feed already the output units'.
void feedLimits(Run& r) {
  RState& s = r.rs;
  const double fedmax = s.FEDMAX * lengthFactor(r, 1.0);
  if (s.FEED > fedmax) {
    warn(r, Msg::FeedAboveMaximum, r.st.ISN);
    s.FEED = fedmax;
  } else if (s.FEED < s.FEDMIN) {
    warn(r, Msg::FeedBelowMinimum, r.st.ISN);
    s.FEED = s.FEDMIN;
  }
}

// A feed per minute in input units (the configuration's on its setting
// lines) as the feed it sets: converted by the unit factor while the feed
// scale is 1 (another scale leaves it unconverted).
double converted(const Run& r, double f) { return r.rs.FEDSCL == 1.0 ? f * lengthFactor(r, r.rs.UNITFC) : f; }

// The new feed per minute f, in output units, then limited.
void perMinute(Run& r, double f) {
  r.rs.FEED = f;
  r.is.IFMODE = 1;
  r.fl.LFDOUT = true;
  feedLimits(r);
}

// The INVERS switch of word 3.
void invers(Run& r) {
  if (isKey(r, 3, "LOCK"))
    r.fl.LFLOCK = true;
  else if (isKey(r, 3, "UNLOCK"))
    r.fl.LFLOCK = false;
  else if (isKey(r, 3, "OFF"))
    r.fl.LFEDON = false;
  else if (isKey(r, 3, "ON"))
    r.fl.LFEDON = true;
  else
    error(r, Msg::InvalidParameter, r.st.ISN, word(r, 3).sv());
}

}  // namespace

void perRevolutionFeed(Run& r) {
  r.rs.FEED = r.rs.FEEDPR * r.rs.SPDRPM;
  r.fl.LFDOUT = true;
  feedLimits(r);
}

void PPFEDR(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{MILL, words::kFeedHelp}});
    return;
  }
  Params& st = r.st;
  RState& s = r.rs;
  rapidDropped(r);  // a feed cancels a pending RAPID

  // Value first: FEDRAT/8,IPM is taken as FEDRAT/IPM,8.
  if (st.NPARAM == 3 && isNum(r, 2)) {
    std::swap(st.WORD[2], st.WORD[3]);
    std::swap(st.LNUM[2], st.LNUM[3]);
    std::swap(st.PARAM[2], st.PARAM[3]);
  }

  if (st.NPARAM <= 2) {
    // FEDRAT/f: a feed per minute as written.
    if (!isNum(r, 2)) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    if (!words::statementRegister(r, RN_F1)) return;
    // Compared with the feed in force in the same units; the feed is per
    // minute from now on either way.
    const double f = converted(r, param(r, 2));
    r.is.IFMODE = 1;
    if (f == s.FEED) return;
    perMinute(r, f);
    return;
  }

  const FeedRow* hit = nullptr;
  for (const FeedRow& row : kFeedKeys)
    if (r.prog->holds(row.progs) && isKey(r, 2, row.word)) {
      hit = &row;
      break;
    }
  if (!hit) {
    error(r, Msg::InvalidParameter, st.ISN, word(r, 2).sv());
    feedLimits(r);
    return;
  }
  if (hit->key == FKey::Invers) {
    invers(r);
    feedLimits(r);
    return;
  }
  // Every keyword but INVERS takes the number after it.
  if (!isNum(r, 3)) {
    error(r, Msg::NumberExpected, st.ISN);
    return;
  }
  double v = param(r, 3);
  // A feed goes out in the F word: without it the feed is reported, not
  // taken.
  if ((hit->key == FKey::PerMinute || hit->key == FKey::PerRev) && !words::statementRegister(r, RN_F1)) return;
  switch (hit->key) {
    case FKey::PerMinute: {
      // Rounded once, in output units, as the F word writes it, and
      // compared with the feed in force in the same units; the feed is per
      // minute from now on either way (a later spindle speed leaves it).
      const double f = feedAsWritten(r, converted(r, v));
      r.is.IFMODE = 1;
      if (f == s.FEED) return;
      perMinute(r, f);
      return;
    }
    case FKey::PerRev:
      // Always the per-revolution mode: a later speed sets the feed again.
      // The feed goes out when it is another than the one in force, in the
      // same units. The feed per revolution is held in the output units,
      // as the feed per minute it gives.
      s.FEEDPR = v * lengthFactor(r, s.UNITFC);
      r.is.IFMODE = -1;
      if (s.FEEDPR * s.SPDRPM == s.FEED) return;
      perRevolutionFeed(r);
      return;
    case FKey::Max:
      // The largest feed of the configuration is converted with its travel
      // limits once its units are known; the part program's is in its own
      // units. The rapid rate it also sets is a feed of the statement's
      // units like any other.
      partSets(r, Held::MaxFeed);
      s.FEDMAX = configSetting(r) ? v : v * s.UNITFC;
      if (r.prog->words.maxFeedSetsRapid) s.RAPRAT = v * heldFactor(r, Held::Rapid);
      return;
    case FKey::Min:
      s.FEDMIN = v * heldFactor(r, Held::MinFeed);
      r.loop.minFeedGiven = true;
      return;
    case FKey::Scale:
      s.FEDSCL = v;
      feedLimits(r);
      return;
    case FKey::MaxDpm:
      // The rotary axes' largest speed, which inverse-time feed keeps to;
      // a speed that is not above zero would give no move a time.
      if (v > 0.0) r.rot.MAXDPM = v;
      return;
    case FKey::Accepted:
    case FKey::Invers:
      return;
  }
}

void PPDWEL(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kDwellHelp}});
    return;
  }
  const Params& st = r.st;
  double seconds = 0;
  if (st.NPARAM == 2 && isNum(r, 2)) {
    seconds = param(r, 2);
  } else if (st.NPARAM == 3 && isKey(r, 2, "REV") && isNum(r, 3) && r.rs.SPDRPM > 0.0) {
    seconds = param(r, 3) * 60.0 / r.rs.SPDRPM;  // r revolutions at the current speed
  } else {
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  if (seconds < 0.0) {
    // A negative dwell is no time a control can wait.
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  setCode(r, RN_G3, r.gm.GDWELL);
  // The dwell code goes out in every dwell block, also when the register is
  // modal and the last block was a dwell too: a P word alone is no dwell.
  r.reg.forgetLast(RN_G3);
  r.reg.set(RN_P1, seconds);
  r.rs.BLKTIM = seconds / 60.0;
  NCOUT(r);
}

}  // namespace zem
