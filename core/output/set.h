// The option statement SET, from the part program or from the first section
// of the machine configuration.
#pragma once

namespace zem {

struct Run;

// The keywords every 5-axis program holds. result: 1 when the keyword is one
// of them (also after an error in the rest of the statement), 0 when it is
// not.
void PPSET(Run& r, int& result);
// The keywords of the rotary-table machine; asked only when PPSET does not
// hold the keyword, and reports a keyword it does not hold either.
void PPSETX(Run& r);
// A SET statement as the main loop and the configuration reader take it:
// PPSET, then the machine's PPSETX when PPSET does not hold the keyword.
void doSet(Run& r);

}  // namespace zem
