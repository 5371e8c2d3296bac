// The documentation run: "?" followed by a topic shows the help screens of
// the words instead of postprocessing.

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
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
  Handler fn;             // shows the screen (RAPID's handler has none: found, nothing shown)
};

// In the order ALL shows them.
// clang-format off
constexpr Topic kTopics[] = {
  {"LEVEL",  PPHEDR}, {"LTRADR", LAYOUT}, {"AUXFUN", PPAUXF }, {"CIRCLE", PPCIRC},
  {"CLEARP", PPCLEA }, {"COOLNT", PPCOOL}, {"CUTTER", PPCUTT}, {"CYCLE",  cycleStatement},
  {"CUTCOM", PPCUTC }, {"DWELL",  PPDWEL}, {"END",    PPEND}, {"FEDRAT", PPFEDR},
  {"FINI",   PPFINI}, {"FROM",   PPFROM }, {"GOHOME", PPGOHO }, {"GOTO",   PPGOTO},
  {"INSERT", PPINSE }, {"LOAD",   PPLOAD}, {"MACHIN", PPMACH}, {"MODE",   PPMODE },
  {"NOCYCL", PPNOCY }, {"OPSKIP", PPOPSK }, {"OPSTOP", PPOPST }, {"ORIGIN", PPORIG },
  {"PARTNO", PPPART}, {"PIVOTZ", PPPIVZ}, {"PPRINT", PPPPRI }, {"PPLIST", PPPPLI },
  {"PREFUN", PPPREF }, {"RAPID",  PPRAPI }, {"RETRCT", PPRETR }, {"ROTATE", PPROTA },
  {"SELECT", PPSELE}, {"SPINDL", PPSPIN}, {"STOP",   PPSTOP }, {"TRANS",  PPTRAN },
  {"UNITS",  PPUNIT }, {"ZHOME",  PPZHOM },
};
// clang-format on
static_assert(std::size(kTopics) == 38);

}  // namespace

[[noreturn]] void PPDOCU(Run& r, std::string_view topic) {
  Text<6> t(topic);
  r.fl.LHELP = true;
  bool matched = false;
  for (const Topic& e : kTopics) {
    if (t == "ALL" || t == e.word) {
      matched = true;
      e.fn(r);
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
