// MODE, UNITS, PITCH and INCLUD statements, and the PPLIST help screen.
#pragma once

namespace zem {

struct Run;

// MODE: working plane (written at once), absolute or incremental output,
// inch or metric output formats. Reports a word it does not hold.
void PPMODE(Run& r);
// The same words; result 1 when the word was one of them, 0 (no error) for
// any other word, which the machine's own MODE routine then takes.
void PPMODE(Run& r, int& result);
// The machine's second stage of MODE. The rotary-table machine has no MODE
// words of its own: it only shows the MODE help screen.
void PPMODEX(Run& r);
// A MODE statement as the main loop takes it: PPMODE, which reports a word
// it does not hold; or, when the program's row names a machine MODE routine,
// PPMODE(result) and that routine for the words PPMODE does not hold.
void doMode(Run& r);

// The output units of a MODE statement (INCHES or MM) that stands ahead of
// the FROM, for the start position's pass; nothing else of the statement,
// and nothing reported (the main pass takes the whole statement).
void modeUnitsAhead(Run& r);

// UNITS: checks the stated units against the input units of the run.
void PPUNIT(Run& r);
// PITCH: the pitch of helical circular interpolation.
void PPPITC(Run& r);
// INCLUD (configuration): the folder of the CALL/ macro files.
void PPINCL(Run& r);
// The help screen of PPLIST (the statement itself is the main loop's).
void PPPPLI(Run& r);

}  // namespace zem
