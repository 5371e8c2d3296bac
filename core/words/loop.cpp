// The part-count loop of the control: LOOP/START resets the part counter
// (variable [T2]) and sets the jump label Q1; LOOP/END,n counts the part
// and jumps back while fewer than n parts are done. The lines go to the NC
// program as they stand: no sequence number, not in the listing or the
// program size.

#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/words/wordutil.h"
#include "core/words/words.h"

namespace zem {

void PPLOOP(Run& r) {
  using words::isKey;
  using words::isNum;
  if (isKey(r, 2, "START")) {
    r.f.nc.line("G10=[T2]V0");
    r.f.nc.line("Q1");
    return;
  }
  if (!isKey(r, 2, "END")) {
    error(r, Msg::UnrecognizedMinorWord, r.st.ISN);
    return;
  }
  if (r.st.NPARAM != 3 || !isNum(r, 3)) return;

  // The count as a whole number in three characters with its point (the
  // point given up where it leaves no room), then without the blanks and
  // the point. A count of more than three digits is refused, never cut:
  // the control would jump on a count never given.
  Line n;
  if (!fitField(r, n, words::param(r, 3), 3, 0, "PART COUNT", "THE LOOP LINE: THE LOOP IS NOT WRITTEN")) return;
  char count[3];
  std::size_t len = 0;
  for (char c : n.str())
    if (c != ' ' && c != '.') count[len++] = c;
  const std::string_view digits(count, len);

  r.f.nc.line("G10=[T2]V[T2]+1");
  Line l;
  l.A("G11E[T2]<").A(digits).A("L-1");
  r.f.nc.line(l);
}

}  // namespace zem
