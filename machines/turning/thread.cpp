// Threading, taper and pitch: THREAD/TURN makes the next move a threading
// move (G32) with the thread lead as its F word, PITCH gives the lead, and
// TAPER/NEXT puts the taper mark U0 on a coming move. None of them writes a
// block: the lathe GOTO takes what they set.

#include <cmath>

#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/motion/movewords.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

namespace {

// clang-format off
constexpr std::string_view kTaperHelp[] = {
  "TAPER syntax",
  "=============",
  "APT syntax used to specify the desired Cutter TAPER",
  "Compensation function to the machine code file. Syntax",
  "be used before a linear motion (GOTO) is programmed",
  "",
  "Effect of configuration file on TAPER output:",
  "",
  "   Word address and format of U1 register.",
  "",
  "TAPER effect on configuration file.",
  "",
  "   none.",
  "",
  "Syntax:",
  "-------",
  "TAPER / NEXT [, n]",
  "",
  "",
  "APT Example                   Example machine code",
  "-----------                   -----------",
  "GOTO / 2, 0, 3        ===>    X4. Z3.",
  "TAPER / NEXT          ===>    No immediate output",
  "GOTO / 2, 0, 2        ===>    Z2. U0.",
  "",
  "Note: applies only to the next motion",
  "\f",
};
// clang-format on
static_assert(std::size(kTaperHelp) == 27);

// A lead the control can cut: above zero and a number.
bool usableLead(double lead) { return lead > 0.0 && std::isfinite(lead); }

}  // namespace

void PPTHRE(Run& r) {
  if (r.fl.LHELP) return;
  const Params& st = r.st;
  if (!(st.NPARAM >= 2 && st.WORD[2] == "TURN")) {
    report(r, Msg::LatheThreadSyntax);
    return;
  }
  LatheState& lt = lathe(r);
  double lead = lt.TLEAD;
  if (st.NPARAM >= 3) {
    // Threads per unit of length of the part program; the lead goes out in
    // the units of the axes.
    if (!st.LNUM[3]) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    lead = 1.0 / st.PARAM[3] * r.rs.UNITFC;
  }
  // No lead (no PITCH yet, or zero threads per inch) is no thread: a G32
  // without a lead would not cut the thread.
  if (!usableLead(lead)) {
    error(r, Msg::InvalidValue, st.ISN);
    return;
  }
  lt.TLEAD = lead;
  revFeedPreset(r, lead);
  lt.LTHRED = true;
}

void PPPITC(Run& r) {
  if (r.fl.LHELP) return;
  const Params& st = r.st;
  if (st.NPARAM != 2) {
    report(r, Msg::LathePitchSyntax);
    return;
  }
  if (!st.LNUM[2]) {
    error(r, Msg::NumberExpected, st.ISN);
    return;
  }
  // The lead in the units of the axes.
  const double lead = st.PARAM[2] * r.rs.UNITFC;
  if (!usableLead(lead)) {
    error(r, Msg::InvalidValue, st.ISN);
    return;
  }
  lathe(r).TLEAD = lead;
}

void PPTAPR(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{S, kTaperHelp}});
    return;
  }
  const Params& st = r.st;
  if (!(st.NPARAM >= 2 && st.WORD[2].starts("NEXT"))) {
    error(r, Msg::InvalidSyntax, st.ISN, " ");
    return;
  }
  LatheState& lt = lathe(r);
  if (st.NPARAM == 3) {
    if (!st.LNUM[3]) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    // The counter is a 16-bit number of moves.
    const double n = std::trunc(st.PARAM[3]) - 1.0;
    lt.NTAPER = static_cast<int>(std::fmax(-32768.0, std::fmin(32767.0, n)));
  }
  lt.LTAPER = true;
}

}  // namespace zem::turning
