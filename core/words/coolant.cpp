// Coolant: COOLNT chooses the coolant M code named by its minor word and
// writes it, or, between a tool change and the first move after it, keeps it
// for the restart block. The code chosen is also the macro variable COOLNT.

#include <array>

#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/output/output.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isKey;

// The code of each minor word, from the G and M code table (the M2 line of
// the configuration sets all seven). In the order they are compared; each
// word is compared on its own length, so ON catches ONCE.
struct CoolRow {
  std::string_view word;
  double GmCode::*code;
};
constexpr std::array<CoolRow, 9> kCoolants = {{
    {"ON", &GmCode::MCLFLD},
    {"FLOOD", &GmCode::MCLFLD},
    {"MIST", &GmCode::MCLMST},
    {"THRU", &GmCode::MCOOL4},
    {"TAP", &GmCode::MCOOL5},
    {"AIR", &GmCode::MCOOL6},
    {"MIXED", &GmCode::MCOOL7},
    {"AUX", &GmCode::MCOOL7},
    {"OFF", &GmCode::MCLOFF},
}};

constexpr std::array<std::string_view, 28> kHelp = {
    "COOLNT syntax.",
    "==============",
    "APT syntax used to specify for output the desired",
    "coolant feature to the machine code file.  If syntax",
    "is specified after LOAD and before GOTO syntax the",
    "output will be held for output by RESTAR macro.",
    "",
    "Effect of configuration file on COOLNT output:",
    "",
    "    Word address and format of M2 register",
    "    Values for minor words set with M2 register",
    "",
    "COOLNT effect on configuration file:",
    "",
    "    Sets value of COOLNT variable for use in Macro",
    "    section",
    "",
    "  APT Syntax               Example machine code",
    "  ------------             --------------------",
    "  COOLNT / ON       ===>   M08",
    "           FLOOD    ===>   M08",
    "           MIST     ===>   M07",
    "           THRU     ===>   M20",
    "           TAP      ===>   M21",
    "           AIR      ===>   M22",
    "           AUX      ===>   M23",
    "           OFF      ===>   M09",
    words::kFormFeed,
};

}  // namespace

void PPCOOL(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kHelp}});
    return;
  }
  double code = r.reg.idx(RN_M2) > 0 ? r.reg.value(RN_M2) : r.rs.COOLST;
  const CoolRow* hit = nullptr;
  for (const CoolRow& row : kCoolants)
    if (isKey(r, 2, row.word)) {
      hit = &row;
      break;
    }
  if (hit) {
    code = r.gm.*(hit->code);
    r.reg.preset(RN_M2, code);
  } else {
    // The statement goes on as a repetition of the current code.
    error(r, Msg::UnrecognizedMinorWord, r.st.ISN);
  }

  r.rs.COOLST = code;
  if (r.fl.LRESTR) return;  // the restart block of the next move writes it
  r.reg.mark(RN_M2);
  NCOUT(r);
}

}  // namespace zem
