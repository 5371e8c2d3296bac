// The option statement SET, from the part program or from the first section
// of the machine configuration.
#pragma once

#include <cstddef>
#include <span>

namespace zem {

struct KeyRow;

struct Run;

// The keywords every 5-axis program holds. result: 1 when the keyword is one
// of them (also after an error in the rest of the statement), 0 when it is
// not.
void PPSET(Run& r, int& result);
// The keywords of the table-table machine (Halvetor's PPSETX slot); asked
// only when PPSET does not hold the keyword, and reports a keyword it does
// not hold either.
void PPSETX(Run& r);
// A SET statement as the main loop and the configuration reader take it:
// PPSET, then the machine's PPSETX when PPSET does not hold the keyword; a
// program whose row names no PPSETX reports the keyword (error 3).
void doSet(Run& r);

// The units of a SET/UNITS statement that stands ahead of the FROM, for the
// start position's pass: taken as far as its words go, nothing reported
// (the main pass takes the statement again and reports what is wrong with
// it). Any other SET statement changes nothing here.
void setUnitsAhead(Run& r);

// The SET keywords in the order they are tested, with the programs that
// hold each; setKeyIsMachines(i): row i belongs to the table-table PPSETX,
// asked after PPSET's rows (the effective-table tests read them).
std::span<const KeyRow> setKeys();
bool setKeyIsMachines(std::size_t i);

}  // namespace zem
