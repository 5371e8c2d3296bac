// Reference positions and travel limits: the clearance plane and box, the
// start position (FROM), the return home (GOHOME), the travel limits
// (LIMITS) and the chord tolerance of circle linearisation (LINTOL).
#pragma once

#include <optional>

namespace zem {

struct Run;
enum class Msg : unsigned char;  // core/kernel/msg.h

// CLEARP: clearance plane height, clearance switch, clearance box.
void PPCLEA(Run& r);
// FROM: the start position; acts once per run (the first FROM, or the load
// point when the program has none), writing the FROM or FROM4 macro. The
// caller has put the point, in output units, into CUTPT. The machine's
// afterFROM runs after the presets, before the macro.
void PPFROM(Run& r);
// GOHOME: the GOHOME macro, or a reference return of the named axes.
void PPGOHO(Run& r);
// LIMITS: linear and rotary travel limits, the limit check, ADJUST; then,
// when the statement reported no error, the machine's afterLIMITS.
void PPLIMI(Run& r);
// LINTOL: chord tolerance and switch of circle linearisation.
void PPLINT(Run& r);

// Whether the statement is a whole FROM/x,y,z[,i,j,k]: three numbers, and
// when a tool vector follows, all three of its numbers. Nothing when it is;
// otherwise the error to report: WrongParameterCount (words missing) or
// NumberExpected (a word where a number belongs).
std::optional<Msg> fromFault(const Run& r);
// fromFault, reporting the fault; true when the statement is whole.
bool fromWords(Run& r);

}  // namespace zem
