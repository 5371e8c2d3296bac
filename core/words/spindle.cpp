// Spindle: SPINDL switches the spindle on (clockwise or counter-clockwise),
// off, or (where the machine has it) to its orient position, sets the speed
// directly or from a surface speed and the cutter diameter, keeps it within
// its limits, and sets the largest speed.
//
// Between a tool change and the first move after it a speed only presets S
// and the direction: the restart block of that move writes them. Before the
// part program's FROM (and so in the configuration file) the same holds.

#include <array>
#include <utility>

#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

const std::array<std::string_view, 18> words::kSpindleHelp = {
    "SPINDLE control definition.",
    "=========================== ",
    "",
    "Syntax:",
    "--------",
    "SPINDL / (RPM) ,s (,CLW)",
    "          SFM       CCLW",
    "          MAXRPM, s     ",
    "",
    "SPINDL / s (,RPM)(,CLW)",
    "                   CCLW",
    "",
    " where:  s = Spindle speed in RPM or SFM",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "SPINDL / RPM, 600, CLW   ===>   N1234 S600 M03",
    "",
};

namespace {

using words::isKey;
using words::isNum;
using words::param;

// Surface speed to revolutions: v x 3.82 / diameter (3.82 as the machine
// always had it, in single precision; the same factor for SFM, SMM, SUM).
constexpr double kSurfaceFactor = static_cast<double>(3.82f);

// ON, OFF and LOCK: the spindle code alone, written at once.
void switchSpindle(Run& r, int dir, double code) {
  r.is.ISPDIR = dir;
  r.reg.set(RN_M3, code);
  NCOUT(r);  // in a configuration file, before the NC file exists, this only sets state
}

// Word 3 as the value of RPM, SFM, SMM, SUM or MAXRPM; error 2 when the
// statement gives none.
bool speedValue(Run& r, double& v) {
  if (!isNum(r, 3)) {
    error(r, Msg::NumberExpected, r.st.ISN);
    return false;
  }
  v = param(r, 3);
  return true;
}

}  // namespace

void PPSPIN(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{MILL, words::kSpindleHelp}});
    return;
  }
  Params& st = r.st;

  // Speed first: SPINDL/600,RPM,CCLW is taken as SPINDL/RPM,600,CCLW.
  if (st.NPARAM > 3 && isNum(r, 2)) {
    std::swap(st.WORD[2], st.WORD[3]);
    std::swap(st.LNUM[2], st.LNUM[3]);
    std::swap(st.PARAM[2], st.PARAM[3]);
  }

  if (isKey(r, 2, "OFF")) return switchSpindle(r, 0, r.gm.MSPOFF);
  if (isKey(r, 2, "ON")) return switchSpindle(r, 1, r.gm.MSPCW);  // ON is always clockwise
  if (r.prog->words.spindleLock && isKey(r, 2, "LOCK")) return switchSpindle(r, 0, r.gm.MSPORI);

  double v = 0;
  if (isKey(r, 2, "MAXRPM")) {
    if (!speedValue(r, v)) return;
    // A largest speed of nothing would turn every speed into S0: refused,
    // and the largest speed stays as it was.
    if (!(v > 0.0)) {
      error(r, Msg::SpindleBelowMinimum, st.ISN);
      return;
    }
    r.rs.SPDMAX = v;
    return;
  }
  const double before = r.rs.SPDRPM;
  if (isKey(r, 2, "RPM")) {
    if (!speedValue(r, v)) return;
    r.rs.SPDRPM = v;
  } else if (isKey(r, 2, "SUM") || isKey(r, 2, "SFM") || isKey(r, 2, "SMM")) {
    if (r.rs.CUTDIA <= 0.0) {
      error(r, Msg::RpmNotComputable, st.ISN);
      return;
    }
    if (!speedValue(r, v)) return;
    r.rs.SPDRPM = v * kSurfaceFactor / r.rs.CUTDIA;
  } else if (st.NPARAM == 2 && isNum(r, 2)) {
    r.rs.SPDRPM = param(r, 2);
  } else {
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }

  // A speed the S word would write as 0 once it is held within its limits
  // (a largest speed below one revolution) turns no spindle: the statement
  // is refused.
  const RState& s = r.rs;
  const double held = s.SPDRPM > s.SPDMAX ? s.SPDMAX : s.SPDRPM < s.SPDMIN ? s.SPDMIN : s.SPDRPM;
  if (showsZero(r, RN_S1, held)) {
    r.rs.SPDRPM = before;
    error(r, Msg::SpindleBelowMinimum, st.ISN);
    return;
  }

  // Direction: CLW or CCLW as the fourth word; clockwise without one.
  if (st.NPARAM > 3) {
    if (isKey(r, 4, "CLW")) {
      r.reg.set(RN_M3, r.gm.MSPCW);
      r.is.ISPDIR = 1;
    } else if (isKey(r, 4, "CCLW")) {
      r.reg.set(RN_M3, r.gm.MSPCCW);
      r.is.ISPDIR = -1;
    } else {
      error(r, Msg::UnrecognizedMinorWord, st.ISN);
      return;
    }
  } else {
    r.reg.set(RN_M3, r.gm.MSPCW);
    r.is.ISPDIR = 1;
  }

  if (r.rs.SPDRPM > r.rs.SPDMAX) {
    r.rs.SPDRPM = r.rs.SPDMAX;
    warn(r, Msg::SpindleAboveMaximum, st.ISN);
  } else if (r.rs.SPDRPM < r.rs.SPDMIN) {
    r.rs.SPDRPM = r.rs.SPDMIN;
    warn(r, Msg::SpindleBelowMinimum, st.ISN);
  }

  Line l;
  l.A("  **** SPINDLE RPM = ").F(r.rs.SPDRPM, 10, 0);
  r.lst(l);

  r.reg.set(RN_S1, r.rs.SPDRPM);
  if (r.fl.LRESTR || !r.fl.LFROM) {
    // The restart block (or the first move) writes them.
    r.reg.unmark(RN_S1);
    r.reg.unmark(RN_M3);
  } else {
    NCOUT(r);
  }

  // Feed per revolution follows the speed, the cycle's too.
  if (r.is.IFMODE < 0) perRevolutionFeed(r);
  cycleFollowsSpeed(r);
}

}  // namespace zem
