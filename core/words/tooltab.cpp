// Tool table entries: CUTTER and TLDATA add a row with the cutter geometry,
// TPRINT stores the comment of the next tool change. None of them writes to
// the NC program.
//
// A row of the tool table: 1 tool number, 2 diameter, 3 corner radius,
// 4 twice the tip angle, 5 height (all as written in the statement, no unit
// conversion), 6 tool length, 7 length-offset number (both from the tool
// change), 8-13 lowest and highest X, Y, Z written while the row is current
// (block output).

#include <array>

#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isNum;
using words::word;

constexpr std::array<std::string_view, 29> kCutterHelp = {
    "CUTTER syntax",
    "=============",
    "APT syntax used to specify the desired cutting tool",
    "dimensions.",
    "",
    "Effect of configuration file on CUTTER output:",
    "",
    "   None",
    "",
    "CUTTER effect on configuration file:",
    "",
    "   None",
    "",
    "APT Syntax",
    "----------",
    "CUTTER / dia, radius, e, f, alpha, beta, height",
    "",
    "  where:  dia    = diameter of cutting tool at tool end",
    "          radius = corner radius at the tool end",
    "          e      = radius center distance from tool C-line",
    "          f      = radius center distance from end of tool",
    "          alpha  = angle at tool end",
    "          beta   = angle along tool side",
    "          height = height of tool",
    "",
    "APT Example                           Example machine code",
    "-----------                           --------------------",
    "CUTTER/.5,.0625,.1875,.0625,.0,.0,5.0  ===> No output",
    words::kFormFeed,
};

// A new row with columns 1 to 13 at 0; nullptr (error reported, nothing
// kept) when the table is full, so the row of the current tool stays current.
double* newRow(Run& r) {
  if (r.is.NTLDAT >= r.prog->words.toolRows || r.is.NTLDAT >= kToolRows) {
    r.all3(" %%% TOOL TABLE FULL: CUTTER OR TLDATA NOT RECORDED");
    error(r, Msg::CriticalData, r.st.ISN);
    return nullptr;
  }
  double* row = r.tl.TOOLTB[++r.is.NTLDAT];
  for (int c = 1; c <= kToolCols; ++c) row[c] = 0.0;
  return row;
}

// The value of word k for a table column: 0 when the statement does not
// have the word; a word that is no number is error 2 and gives 0 too.
double columnValue(Run& r, int k, bool& reported) {
  if (k > r.st.NPARAM) return 0.0;
  if (isNum(r, k)) return r.st.PARAM[k];
  if (!reported) error(r, Msg::NumberExpected, r.st.ISN);
  reported = true;
  return 0.0;
}

}  // namespace

void PPCUTT(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kCutterHelp}});
    return;
  }
  double* row = newRow(r);
  if (!row) return;
  bool reported = false;
  const int n = r.st.NPARAM;
  row[2] = columnValue(r, 2, reported);
  if (n > 2) row[3] = columnValue(r, 3, reported);
  if (n > 3) {
    // CUTTER/dia,radius,e,f,alpha,beta,height: e, f and beta are not kept.
    row[4] = 2.0 * columnValue(r, 6, reported);
    row[5] = columnValue(r, 8, reported);
  }
}

void PPTLDA(Run& r) {
  // TLDATA/MILL,dia,radius,height,ta,sa: only milling tools have this layout;
  // another type word is refused rather than read into the wrong columns.
  if (!word(r, 2).starts("MILL") || isNum(r, 2)) {
    error(r, Msg::InvalidToolType, r.st.ISN);
    return;
  }
  double* row = newRow(r);
  if (!row) return;
  bool reported = false;
  const int n = r.st.NPARAM;
  row[2] = columnValue(r, 3, reported);
  if (n > 2) row[3] = columnValue(r, 4, reported);
  if (n > 3) {
    row[4] = 2.0 * columnValue(r, 6, reported);
    row[5] = columnValue(r, 5, reported);
  }
}

void PPTPRI(Run& r) {
  // The line holds what followed the six characters of the word TPRINT.
  const int len = r.prog->words.tprintLen < 120 ? r.prog->words.tprintLen : 120;
  std::string_view card = r.st.CARD.sub(1, 120);
  std::size_t from = 0;
  std::size_t at = card.find("TPRINT/");
  if (at != std::string_view::npos)
    from = at + 7;
  else if (card[0] == '/')
    from = 1;
  std::string_view head = card.substr(0, static_cast<std::size_t>(len));
  std::size_t last = head.find_last_not_of(' ');
  std::string_view text;
  if (last != std::string_view::npos && last >= from) text = head.substr(from, last - from + 1);

  // One blank, the opening delimiter, the text, the closing delimiter field
  // and the "_" marker that tells the tool change where the text ends.
  Line l;
  l.A(" ").A(words::commentOpen(r)).A(text).A(r.ch.COMCLS.sv()).A("_");
  r.ch.TPRTXT.set(l.str().substr(0, static_cast<std::size_t>(len)));
}

}  // namespace zem
