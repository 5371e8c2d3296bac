// The tool changer's small words: preselecting the next tool, reloading the
// tool in the spindle, and the rounding of the rotary angles.

#include <array>
#include <cmath>
#include <string_view>

#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/motion/setuprules.h"
#include "core/output/output.h"
#include "core/words/words.h"

namespace zem {

namespace {

constexpr std::array<std::string_view, 29> kSelectHelp = {
    "SELECT syntax.",
    "==============",
    "APT syntax used to specify for output the selection",
    "of the next tool to be loaded.",
    "",
    "Effect of configuration file on SELECT output:",
    "",
    "    Word address and format of M1 & T2 register",
    "    Values for minor words set with M1 register",
    "    Use of this syntax in cofiguration file",
    "",
    "SELECT effect on configuration file:",
    "    Sets value of NEXTL variable for use in Macro",
    "    section",
    "",
    "  APT Syntax",
    "  ----------",
    "  SELECT/ TOOL, t",
    "          TOOL, NEXT",
    "          TOOL, AUTO",
    "",
    "   where:    t = the selected tool",
    "          NEXT = next LOAD/TOOL",
    "          AUTO = Automatically select next tool",
    "",
    "  APT Example:                    Example machine code",
    "  ------------                    --------------------",
    "  SELECT/ TOOL, 5      ===>       N0010 T5",
    "\f",
};

}  // namespace

void PPSELE(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kSelectHelp}});
    return;
  }
  const Params& st = r.st;
  if (st.NPARAM != 3) {
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  if (st.LNUM[3]) {
    // Tool 2.5 is in no pocket: the changer would take another.
    if (!wholeToolNumber(st.PARAM[3])) {
      error(r, Msg::InvalidValue, st.ISN);
      return;
    }
    r.reg.set(RN_T2, st.PARAM[3]);
    NCOUT(r);
  } else if (st.WORD[3].starts("AUTO")) {
    r.fl.LSELAU = true;  // every later tool change presets the next tool
  } else if (st.WORD[3].starts("NEXT")) {
    r.reg.set(RN_T2, r.rs.TOOLNX);
    NCOUT(r);
  } else {
    error(r, Msg::InvalidSyntax, st.ISN);
  }
}

void PPRELO(Run& r) {
  const Params& st = r.st;
  if (st.NPARAM != 2 || !st.WORD[2].starts("TOOL")) {
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  r.reg.set(RN_T1, r.rs.TOOLNO);
  r.reg.set(RN_M1, r.gm.MTLCHG);
  NCOUT(r);
}

void PPMCHT(Run& r) {
  const Params& st = r.st;
  const Text<16>& axis = st.WORD[2];
  if (r.prog->setup.mchtol == MchtolForm::AaxisOnly) {
    // The A tolerance of the three-axis machine: accepted, nothing is rounded by it.
    if (st.NPARAM != 3 || !(axis == "AAXIS") || !st.LNUM[3]) error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  bool axisWord = st.NPARAM == 3 && (axis == "AAXIS" || axis == "BAXIS" || axis == "CAXIS");
  // A value that is no number has nothing to take: the syntax error, and the
  // decimals stay as they were.
  if (!axisWord || !st.LNUM[3]) {
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  r.is.ANGTOL = static_cast<int>(std::trunc(st.PARAM[3]));
}

}  // namespace zem
