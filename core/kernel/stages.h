// Stages of a run that the main routine calls and other parts of the core
// carry out.
#pragma once

#include <string>

namespace zem {

struct Run;

// The pre-passes over the part program before the main pass: machine
// configuration and NC file, tool changes, part number, start position,
// set-up sheet, tool list. Leaves the input rewound.
void PREPAS(Run& r);
// The main pass ahead of the FROM, where units statements there changed
// the units: the factor that takes the lengths of the statement in hand,
// stated in the units in force at its place, into the units the run holds
// (0: the unit factor in force). placeTaken() follows the statement.
double placeFactor(Run& r);
void placeTaken(Run& r);

// Macro-file calls, macro default lines, parameter substitution and user
// syntax, tried first for every statement. True when the statement has been
// handled.
bool macroStage(Run& r);
// The macro file the CALL/ statement in the statement record names, in
// `path`; false when the name can name no file (none, one that reaches
// outside the macro folder, a path longer than its field).
bool macroFile(Run& r, std::string& path);

// The end of the read source in the main pass: true when it was a macro
// file whose call has ended (the loop reads on from the part program).
bool endOfSource(Run& r);

// The program end and the run summaries at FINI.
void finishProgram(Run& r);

}  // namespace zem
