// Retract and Z home. RETRCT withdraws the tool through the configured
// RETRCT sequence or moves Z to a given height, and sets the automatic
// retract before rotary rapids and the tool-length correction of RETRCT/z.
// ZHOME sends Z home incrementally with the spindle stopped, the coolant
// off, and the standard modal codes restored.

#include <array>

#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/motion/cycle.h"
#include "core/motion/movewords.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/output/restar.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isKey;
using words::isNum;
using words::word;

constexpr auto kRetractHelp = std::to_array<std::string_view>({
    "RETRCT Retract command",
    "======================",
    "",
    "Syntax:",
    "--------",
    "RETRCT",
    "RETRCT/z-value",
    "RETRCT/AUTO,(ON,OFF)",
    "RETRCT/TLLEN,(ON,OFF)",
    "",
});
static_assert(kRetractHelp.size() == 10);

constexpr auto kZhomeHelp = std::to_array<std::string_view>({
    "ZHOME position function.",
    "=========================",
    "",
    "Syntax:                         Varnic",
    "-----------                     -----------",
    "ZHOME                  ===>     N1234 G28 G91 Z0.",
    "                                N1235 G49",
    "",
});
static_assert(kZhomeHelp.size() == 8);

// The switches RETRCT/word,ON|OFF sets.
struct SwitchRow {
  std::string_view word;
  bool& (*flag)(Run&);  // the switch in the run
};
constexpr std::array<SwitchRow, 2> kSwitches = {{
    {"AUTO", [](Run& r) -> bool& { return r.fl.LRETRC; }},
    {"TLLEN", [](Run& r) -> bool& { return r.wd.retractTllen; }},
}};

// One Z block to the height `z` of the part (output units), less the tool
// length while the tool-length correction is on, written as the machine
// places the tool for that height; at rapid when a rapid is pending, which
// the block takes (the next move is no rapid), else as the control moves
// straight already (after an arc or a cycle, at the feed: Z alone would be
// read as part of the arc). Under a canned cycle the control holds, a Z alone
// would be another hole: the cycle is cancelled first, and its next hole
// states it whole. At the feed, the block states the programmed feed where
// the control holds another (a cycle's feed, a thread's lead).
void retractBlock(Run& r, double z) {
  if (r.wd.retractTllen) z -= r.rs.TLLEN;
  if (r.prog->routines.retractZ) z = r.prog->routines.retractZ(r, z);
  if (needs(r, Intent{Meant::Retract}).cancelCycle) cancelOnControl(r);
  motionCode(r, r.fl.LRAPID ? Motion::Rapid : Motion::Straight);
  if (r.reg.value(RN_G1) == r.gm.GLINR) {
    if (r.prog->routines.feedWords)
      r.prog->routines.feedWords(r);
    else
      feedWord(r, cuttingFeed(r));
  }
  rapidDropped(r);
  r.reg.set(RN_Z1, z);
  NCOUT(r);
}

}  // namespace

void PPRETR(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kRetractHelp}});
    return;
  }
  const bool toPlane = r.prog->words.retract == RetractForm::ClearancePlane;
  // The tool already stands at home: nothing to withdraw. A machine that
  // retracts to the clearance plane retracts every time. The switches are
  // set wherever the tool stands (RETRCT/AUTO,ON at the start of a program
  // holds for its rotary rapids).
  const bool home = r.fl.LHOME && !toPlane;

  const Params& st = r.st;
  if (home && (st.NPARAM == 1 || (st.NPARAM == 2 && isNum(r, 2)))) return;
  if (st.NPARAM == 1) {
    if (toPlane) {
      // No plane to go to: the tool cannot be taken out of the part, and
      // the moves after it would cut across at depth. The run ends.
      if (!r.fl.LCLRP) {
        report(r, Msg::CannotRetract);
        throw RunStop{kExitFatal};
      }
      retractBlock(r, r.rs.CLRPLN);
      return;
    }
    // The sequence may stop the spindle, the coolant or the length
    // compensation: the next move brings them back.
    retractMacro(r, r.mac.body[MAC_RETRCT]);
    r.fl.LHOME = true;
    r.reg.preset(RN_Z1, r.geo.LOADPT[2]);
    r.reg.forgetLast(RN_Z1);
    return;
  }
  if (st.NPARAM == 2 && isNum(r, 2)) {
    // A height of the part program, in its units.
    retractBlock(r, st.PARAM[2] * lengthFactor(r, r.rs.UNITFC));
    return;
  }
  if (st.NPARAM == 3) {
    for (const SwitchRow& s : kSwitches) {
      if (!isKey(r, 2, s.word)) continue;
      // The automatic retract is the 5-axis machines' own: accepted here.
      bool ignored = false;
      bool& flag = toPlane && s.word == "AUTO" ? ignored : s.flag(r);
      if (isKey(r, 3, "ON")) {
        flag = true;
      } else if (isKey(r, 3, "OFF")) {
        flag = false;
      } else {
        error(r, Msg::InvalidParameter, st.ISN, word(r, 3).sv());
      }
      return;
    }
  }
  error(r, Msg::InvalidSyntax, st.ISN);
}

void PPZHOM(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kZhomeHelp}});
    return;
  }
  // The Z0 of the reference return is its intermediate point, relative to
  // where the tool stands, not a position: it goes out even when the last Z
  // written was 0, also in incremental mode. The block writes its code every
  // time, and afterwards Z stands at home: the next move is measured from
  // the load point's height and writes every axis (NCOUT). The spindle and
  // the coolant it stops come back with the restart of the next move.
  const HeldCodes before = heldCodes(r);
  r.reg.forgetLast(RN_Z1);
  motionStated(r, r.gm.GRAPID);
  r.reg.set(RN_G2, r.gm.GHOME);
  setCode(r, RN_G3, r.gm.GINCRM);
  r.reg.set(RN_Z1, 0.0);
  r.reg.set(RN_M3, r.gm.MSPOFF);
  NCOUT(r);

  r.reg.set(RN_M2, r.gm.MCLOFF);
  NCOUT(r);

  motionStated(r, r.gm.GWORK1);
  r.reg.set(RN_G2, r.gm.GCYOFF);
  r.reg.set(RN_G3, r.gm.GABSOL);
  r.reg.set(RN_G7, r.gm.GCCOFF);
  NCOUT(r);
  restartIfStopped(r, before);
}

}  // namespace zem
