// Cutter radius compensation: CUTCOM chooses the compensation code (left,
// right or cancel) and the offset number, and leaves both for the next move,
// which writes them (G7 with D1). It writes no block itself.

#include <array>

#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isKey;
using words::isNum;

// The code of each minor word, from the G and M code table (the G7 line of
// the configuration sets them). Compared in this order on the word's own
// length; any other word cancels the compensation.
struct SideRow {
  std::string_view word;
  double GmCode::*code;
};
constexpr std::array<SideRow, 2> kSides = {{
    {"RIGHT", &GmCode::GCCRGT},
    {"LEFT", &GmCode::GCCLFT},
}};

constexpr auto kHelp = std::to_array<std::string_view>({
    "CUTCOM syntax",
    "=============",
    "APT syntax used to specify the desired Cutter Radius",
    "Compensation function to the machine code file. Syntax",
    "be used before a linear motion (GOTO) is programmed",
    "",
    "Effect of configuration file on CUTCOM output:",
    "",
    "   Word address and format of G7 register.",
    "   Values for minor words set with G7 register.",
    "",
    "CUTCOM effect on configuration file.",
    "",
    "   none.",
    "",
    "Syntax:",
    "-------",
    "CUTCOM / RIGHT [,n ]",
    "         LEFT",
    "         OFF",
    "",
    "     Where n = register number",
    "     Register number = tool unless specified",
    "",
    "APT Example                   Example machine code",
    "-----------                   -----------",
    "LOAD/TOOL,2           ===>    M6 T3",
    "CUTCOM / RIGHT        ===>    No output",
    "GOTO / 1, 2, 3        ===>    G42 X1. Y2. Z3. D3",
    "CUTCOM / OFF          ===>    No output",
    "GOTO / 2, 3, 3        ===>    G40 X2. Y3.",
    "",
    "Note: applies only to the next motion",
    words::kFormFeed,
});
static_assert(kHelp.size() == 34);

}  // namespace

void PPCUTC(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kHelp}});
    return;
  }
  // CUTCOM/side,n names the offset number. A third word that is no number
  // gives no offset number to take: the statement is refused and the
  // compensation in force stays as it is.
  const bool given = r.st.NPARAM == 3;
  if (given && !isNum(r, 3)) {
    error(r, Msg::NumberExpected, r.st.ISN);
    return;
  }

  double code = r.gm.GCCOFF;
  for (const SideRow& s : kSides)
    if (isKey(r, 2, s.word)) {
      code = r.gm.*(s.code);
      break;
    }

  double offset;
  if (given) {
    offset = r.st.PARAM[3];
  } else {
    // The offset of the tool in the spindle, shifted by SET/CUTCOM,OFFSET.
    // Before any tool is known there is no offset number: the move then
    // carries no D word rather than a number made from "no value".
    const double tool = r.prog->words.cutcomToolNo ? r.rs.TOOLNO : r.reg.value(RN_T1);
    offset = tool > kUnset ? tool + r.rs.CCOFST : kUnset;
  }
  r.reg.preset(RN_D1, offset);
  r.rs.CUTRAD = code;
  r.fl.LCUTCM = true;
}

}  // namespace zem
