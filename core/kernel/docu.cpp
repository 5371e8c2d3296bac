// The documentation run: "?" followed by a topic shows the help screens of
// the words instead of postprocessing.

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/motion/circle.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/setup.h"
#include "core/motion/xform.h"
#include "core/output/config.h"
#include "core/output/mode.h"
#include "core/words/words.h"

namespace zem {

namespace {

// The CYCLE screen belongs to the statement case of the cycle handler.
void cycleStatement(Run& r) { PPCYCL(r, 1); }

struct Topic {
  std::string_view word;  // compared as a 6-character field
  Handler fn;             // the core's handler, which shows the screen (RAPID's has none: found, nothing shown)
  Slot slot;              // the machine's handler in place of fn, when the program's row has one
  unsigned progs;         // programs that hold the topic
  int n = 0;              // the whole word is compared
};

// In the order ALL shows them. A topic reaches the program's own handler of
// the word where the row names one (the handler shows its screen in help
// mode); LOAD shows the core's tool-change screen in every program.
// clang-format off
constexpr Topic kTopics[] = {
  {"LEVEL",  PPHEDR,         nullptr,           ALL},
  {"LTRADR", LAYOUT,         nullptr,           ALL},
  {"AUXFUN", PPAUXF,         nullptr,           ALL},
  {"CIRCLE", PPCIRC,         &Routines::PPCIRC, ALL},
  {"CLEARP", PPCLEA,         nullptr,           ALL},
  {"COOLNT", PPCOOL,         nullptr,           ALL},
  {"CUTTER", PPCUTT,         nullptr,           ALL},
  {"TAPER",  nullptr,        &Routines::PPTAPR, LATHE},
  {"CYCLE",  cycleStatement, nullptr,           ALL},
  {"CUTCOM", PPCUTC,         nullptr,           ALL},
  {"DWELL",  PPDWEL,         nullptr,           ALL},
  {"END",    PPEND,          nullptr,           ALL},
  {"FEDRAT", PPFEDR,         &Routines::PPFEDR, ALL},
  {"FINI",   PPFINI,         nullptr,           ALL},
  {"FROM",   PPFROM,         nullptr,           ALL},
  {"GOHOME", PPGOHO,         &Routines::PPGOHO, ALL},
  {"GOTO",   PPGOTO,         &Routines::PPGOTO, ALL},
  {"INSERT", PPINSE,         nullptr,           ALL},
  {"LOAD",   PPLOAD,         nullptr,           ALL},
  {"MACHIN", PPMACH,         nullptr,           ALL},
  {"MODE",   PPMODE,         nullptr,           ALL},
  {"NOCYCL", PPNOCY,         nullptr,           MILL},
  {"OPSKIP", PPOPSK,         nullptr,           ALL},
  {"OPSTOP", PPOPST,         nullptr,           ALL},
  {"ORIGIN", PPORIG,         nullptr,           ALL},
  {"PARTNO", PPPART,         nullptr,           ALL},
  {"PIVOTZ", PPPIVZ,         nullptr,           MILL},
  {"PPRINT", PPPPRI,         nullptr,           ALL},
  {"PPLIST", PPPPLI,         nullptr,           ALL},
  {"PREFUN", PPPREF,         nullptr,           ALL},
  {"RAPID",  PPRAPI,         nullptr,           ALL},
  {"RETRCT", PPRETR,         nullptr,           ALL},
  {"ROTATE", PPROTA,         nullptr,           MILL},
  {"SELECT", PPSELE,         nullptr,           ALL},
  {"SPINDL", PPSPIN,         &Routines::PPSPIN, ALL},
  {"STOP",   PPSTOP,         nullptr,           ALL},
  {"TRANS",  PPTRAN,         nullptr,           ALL},
  {"UNITS",  PPUNIT,         nullptr,           ALL},
  {"ZHOME",  PPZHOM,         nullptr,           ALL},
};
// clang-format on
static_assert(std::size(kTopics) == 39);  // 38 in each program

constexpr auto kTopicKeys = keysOf(kTopics);

}  // namespace

std::span<const KeyRow> topicKeys() { return kTopicKeys.k; }

[[noreturn]] void PPDOCU(Run& r, std::string_view topic) {
  Text<6> t(topic);
  r.fl.LHELP = true;
  bool matched = false;
  for (const Topic& e : kTopics) {
    if (!r.prog->holds(e.progs)) continue;
    const Handler fn = rowHandler(*r.prog, e.fn, e.slot);
    if (!fn) continue;
    if (t == "ALL" || t == e.word) {
      matched = true;
      fn(r);
    }
  }
  if (matched) {
    for (int i = 0; i < 5; ++i) r.con_("");
    r.con_(freeForm(" ------ END OF DOCUMENTATION ----"));
  } else {
    r.con_(freeForm(std::string(t.sv()) + " ON-LINE DOCUMENTATION UNAVAILABLE"));
  }
  r.con_(freeForm("Enter to close window."));
  PAWS(r);
  throw RunStop{kExitOk};
}

}  // namespace zem
