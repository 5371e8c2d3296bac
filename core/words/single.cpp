// Single-code words: each puts one code into one register and writes the
// block (STOP, OPSTOP, AUXFUN, PREFUN), marks a register for the next block
// (NOCYCL), or sets one switch that a later block or move reads (OPSKIP,
// RAPID, RESTAR). And the fallback for major words no handler takes.

#include <array>

#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/motion/movewords.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isKey;
using words::isNum;

constexpr auto kStopHelp = std::to_array<std::string_view>({
    "Stop function.",
    "==============",
    "",
    "Syntax:",
    "--------",
    "STOP",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "STOP            ===>            N12 M00",
    "",
});
static_assert(kStopHelp.size() == 11);

constexpr auto kOpstopHelp = std::to_array<std::string_view>({
    "Optional stop function.",
    "=======================",
    "",
    "Syntax:",
    "---------",
    "OPSTOP",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "OPSTOP          ===>            N1234 M01",
    "",
});
static_assert(kOpstopHelp.size() == 11);

constexpr auto kOpskipHelp = std::to_array<std::string_view>({
    "OPSKIP function.",
    "================",
    "",
    "Syntax:",
    "--------",
    "OPSKIP",
    "",
    "Example:",
    "-----------                     -----------",
    "OPSKIP          ===>            No output",
    "GOTO/ 1,2,3     ===>            /N1234 G01 X1. Y2. Z3.",
    "",
});
static_assert(kOpskipHelp.size() == 12);

constexpr auto kAuxfunHelp = std::to_array<std::string_view>({
    "AUXFUN syntax",
    "=============",
    "APT syntax used to specify for output an auxiliary",
    "machine function to the machine code file. The code",
    "goes out through the M0 register: usually the letter M",
    "with a two digit integer code, depending on the word",
    "address and format of that register.",
    "",
    "Effect of configuration file on AUXFUN output:",
    "",
    "    Word address and format of M0 register",
    "",
    "AUXFUN effect on configuration file:",
    "",
    "    None",
    "",
    "  APT Syntax               Example machine code",
    "  ------------             --------------------",
    "  AUXFUN / 5        ===>   M05",
    words::kFormFeed,
});
static_assert(kAuxfunHelp.size() == 20);

constexpr auto kPrefunHelp = std::to_array<std::string_view>({
    "PREFUN preparatory functions",
    "============================",
    "",
    "Syntax:",
    "---------",
    "PREFUN / g ",
    "",
    " where:  g = G-code",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "PREFUN / 98         ===>        N12 G98",
    "",
});
static_assert(kPrefunHelp.size() == 13);

constexpr auto kNocyclHelp = std::to_array<std::string_view>({
    "NOCYCL No CYCLE next point",
    "============================",
    "",
    "Syntax:",
    "--------",
    "NOCYCL",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "NOCYCL",
    "GOTO/ 1.0, 2.0, 0.0      ==>    X1. Y2. L0 ",
    "",
});
static_assert(kNocyclHelp.size() == 12);

// The code number of AUXFUN/n and PREFUN/g, as written. A statement without
// it has no code to write: it is reported and writes nothing.
bool codeWord(Run& r, double& v) {
  if (r.st.NPARAM < 2) {
    error(r, Msg::WrongParameterCount, r.st.ISN);
    return false;
  }
  if (!isNum(r, 2)) {
    error(r, Msg::NumberExpected, r.st.ISN);
    return false;
  }
  v = r.st.PARAM[2];
  return true;
}

}  // namespace

void PPSTOP(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kStopHelp}});
    return;
  }
  if (!words::hasRegister(r, RN_M5)) return;
  // A pending block goes first, so the stop code stands in a block of its own.
  FLUSH(r);
  r.reg.set(RN_M5, r.gm.MSTOP);
  NCOUT(r);
}

void PPOPST(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kOpstopHelp}});
    return;
  }
  if (!words::hasRegister(r, RN_M5)) return;
  r.reg.set(RN_M5, r.gm.MOPSTP);
  NCOUT(r);
}

void PPAUXF(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kAuxfunHelp}});
    return;
  }
  double n;
  if (!codeWord(r, n) || !words::hasRegister(r, RN_M0)) return;
  r.reg.set(RN_M0, n);
  NCOUT(r);
}

void PPPREF(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kPrefunHelp}});
    return;
  }
  double g;
  if (!codeWord(r, g) || !words::hasRegister(r, RN_G1)) return;
  motionStated(r, g);
  NCOUT(r);
}

void PPNOCY(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kNocyclHelp}});
    return;
  }
  // The mark waits for the next block, normally the next cycle point.
  if (!words::hasRegister(r, RN_L1)) return;
  r.reg.set(RN_L1, 0.0);
}

void PPOPSK(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kOpskipHelp}});
    return;
  }
  if (isKey(r, 2, "ON")) {
    r.fl.LOPSKP = true;
  } else if (isKey(r, 2, "OFF")) {
    r.fl.LOPSKP = false;
    if (r.prog->words.opskipOffRestarts) {
      // The next move writes the restart blocks: speed, direction, coolant
      // and position, whatever the skipped blocks left.
      restartNext(r);
      return;
    }
    // The first block after the skipped ones brings the length offset, the
    // feed and the position back, whatever the skipped blocks left.
    setCode(r, RN_G3, 43.0);
    feedStated(r, r.rs.FEED);
    for (RegName n : {RN_H1, RN_X1, RN_Y1, RN_Z1}) r.reg.mark(n);
  } else {
    warn(r, Msg::UnrecognizedMinorWord, r.st.ISN, " ");
  }
}

void PPRAPI(Run& r) {
  // No help screen: in help mode too it only arms the rapid.
  rapidNext(r);
}

void PPREST(Run& r) { restartNext(r); }

void PPWORD(Run&, int& result) { result = 1; }

}  // namespace zem
