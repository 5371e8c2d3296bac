// The groups of program-table columns that a file of the core gets without
// asking for them. The run (run.h, which holds the program's row) and the
// headers of the core's routines name each group but leave its definition
// out: a file reads a group's columns by including the group's own header,
// so a column added to a group rebuilds that group's readers and the
// program table, not every file that includes the run.
//
// This file includes every header of the core but the groups' own (and
// stmt.h, whose statement readers the word handlers' wordutil.h has in its
// own namespace; it includes nothing that wordutil.h does not), and asks of
// each group whether its definition came along.
#include <gtest/gtest.h>

#include "core/kernel/constants.h"
#include "core/kernel/ctrlchar.h"
#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/kernel/msg.h"
#include "core/kernel/platform.h"
#include "core/kernel/program.h"
#include "core/kernel/progs.h"
#include "core/kernel/run.h"
#include "core/kernel/stages.h"
#include "core/kernel/state.h"
#include "core/kernel/text.h"
#include "core/motion/circle.h"
#include "core/motion/circleplane.h"
#include "core/motion/cycle.h"
#include "core/motion/cyclepart.h"
#include "core/motion/motion.h"
#include "core/motion/motionstate.h"
#include "core/motion/moveout.h"
#include "core/motion/movewords.h"
#include "core/motion/setup.h"
#include "core/motion/vecmat.h"
#include "core/motion/xform.h"
#include "core/output/config.h"
#include "core/output/control.h"
#include "core/output/mode.h"
#include "core/output/output.h"
#include "core/output/outputstate.h"
#include "core/output/regs.h"
#include "core/output/restar.h"
#include "core/output/set.h"
#include "core/output/units.h"
#include "core/words/words.h"
#include "core/words/wordstate.h"
#include "core/words/wordutil.h"

namespace zem {
namespace {

// The type is defined here (not only declared).
template <class T>
constexpr bool kDefined = requires { sizeof(T); };

struct Group {
  const char* name;
  const char* header;  // the header that defines it
  bool defined;        // the headers above brought its definition
};

const Group kGroups[] = {
    {"BannerTexts", "core/kernel/bannertexts.h", kDefined<BannerTexts>},
    {"ReaderRules", "core/kernel/readerrules.h", kDefined<ReaderRules>},
    {"LoopRules", "core/kernel/looprules.h", kDefined<LoopRules>},
    {"MessageRules", "core/kernel/messagerules.h", kDefined<MessageRules>},
    {"ConfigRules", "core/output/configrules.h", kDefined<ConfigRules>},
    {"MacroRules", "core/output/macrorules.h", kDefined<MacroRules>},
    {"OutputRules", "core/output/outputrules.h", kDefined<OutputRules>},
    {"SetRules", "core/output/setrules.h", kDefined<SetRules>},
    {"SetupRules", "core/motion/setuprules.h", kDefined<SetupRules>},
    {"CircleRules", "core/motion/circlerules.h", kDefined<CircleRules>},
    {"CycleRules", "core/motion/cyclerules.h", kDefined<CycleRules>},
    {"RestartRules", "core/output/restartrules.h", kDefined<RestartRules>},
    {"WordRules", "core/words/wordrules.h", kDefined<WordRules>},
    {"DefaultValues", "core/kernel/defaultvalues.h", kDefined<DefaultValues>},
    {"Routines", "core/kernel/routines.h", kDefined<Routines>},
};

TEST(ProgramTable, ColumnGroupsComeOnlyWithTheirOwnHeaders) {
  for (const Group& g : kGroups)
    EXPECT_FALSE(g.defined) << g.name << " comes with a header every file includes; only its readers should include "
                            << g.header;
}

}  // namespace
}  // namespace zem
