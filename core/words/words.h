// Postprocessor words: the handlers of the APT statements that set up,
// annotate and finish a machining program rather than move the tool. Each
// handler reads the statement record, sets registers and state, and writes
// its blocks through NCOUT, TXTOUT and MACALL. In help mode (LHELP) a handler
// with a help screen shows it on the console and does nothing else.
#pragma once

#include "core/kernel/run.h"

namespace zem {

// ---------------------------------------------------------------- tools

// LOAD and LOADTL: retract, take the new tool, walk TLCHG1 (first change) or
// TLCHG, and arm the restart block and a rapid for the next move.
void PPLOAD(Run& r);
// CUTTER: a new tool-table row with the cutter geometry. The main loop has
// set CUTDIA and the machining type before.
void PPCUTT(Run& r);
// TLDATA/MILL,dia,radius,height,ta,sa: the same geometry in another order.
void PPTLDA(Run& r);
// TPRINT: the text that the next automatic tool change writes as its comment.
void PPTPRI(Run& r);
// SELECT/TOOL,t|NEXT|AUTO: preselect a tool in the changer (register T2).
void PPSELE(Run& r);
// RELOAD/TOOL: a tool-change block for the tool already in the spindle.
void PPRELO(Run& r);
// MCHTOL/AAXIS|BAXIS|CAXIS,n: decimals of the rotary angles.
void PPMCHT(Run& r);

// ---------------------------------------------------------------- spindle, coolant, feed

// SPINDL: direction, speed (direct or from a surface speed), limits.
void PPSPIN(Run& r);
// COOLNT: the coolant code of the minor word.
void PPCOOL(Run& r);
// FEDRAT: feed per minute or per revolution, limits, inverse-time switches.
void PPFEDR(Run& r);
// DWELL and DELAY: one dwell block, its time charged to the machining time.
void PPDWEL(Run& r);

// ---------------------------------------------------------------- program head and end

// PARTNO (called once by the pre-pass): program number and title, the START
// sequence, the date and time stamp.
void PPPART(Run& r);
// The clock for the PARTNO stamp: year (two digits), month, day; hour,
// minute, second.
void RDDATE(int& year, int& month, int& day);
void RDTIME(int& hour, int& minute, int& second);
// END and REWIND: the program end sequence, once per run.
void PPEND(Run& r);
void PPREWI(Run& r);
// FINI: the program end unless done, the footer, the travel and cutting tool
// summaries in the status file.
void PPFINI(Run& r);

}  // namespace zem
