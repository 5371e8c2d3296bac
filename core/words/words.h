// Postprocessor words: the handlers of the APT statements that set up,
// annotate and finish a machining program rather than move the tool. Each
// handler reads the statement record, sets registers and state, and writes
// its blocks through NCOUT, TXTOUT and MACALL. In help mode (LHELP) a handler
// with a help screen shows it on the console and does nothing else.
#pragma once

#include <array>
#include <string_view>

namespace zem {

struct Run;

namespace words {
// The screens of SPINDL and FEDRAT, shown also by the handlers a machine
// module puts in their place.
extern const std::array<std::string_view, 18> kSpindleHelp;
extern const std::array<std::string_view, 19> kFeedHelp;
}  // namespace words

// ---------------------------------------------------------------- tools

// LOAD and LOADTL: retract, take the new tool, walk TLCHG1 (first change) or
// TLCHG, and arm the restart block and a rapid for the next move.
void PPLOAD(Run& r);
// A tool number names a tool of the changer only when it is a whole number
// (tool 2.5 is in no pocket, and its T word would call another tool): the
// tool change refuses any other, and the tool-order pre-pass does not count
// the statement.
bool wholeToolNumber(double t);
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
// The feed per minute of the feed per revolution in force at the spindle
// speed, in output units (per revolution times the unit factor times the
// speed), held within the feed limits like any feed (warnings 19 and 20);
// it goes out with the next cutting move. FEDRAT's per-revolution forms and
// every speed change under them set the feed here.
void perRevolutionFeed(Run& r);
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

// ---------------------------------------------------------------- compensation and rotary tables

// CUTCOM/RIGHT|LEFT|OFF[,n]: the compensation code and offset number for
// the next move.
void PPCUTC(Run& r);
// CLAMP/ON|OFF|AUTO, CLAMP/BAXIS|CAXIS,ON|OFF: clamp codes of the tables, or
// clamping left to the moves.
void PPCLAM(Run& r);
// RESET: the tables' present positions become zero.
void PPRESE(Run& r);

// ---------------------------------------------------------------- retract

// RETRCT, RETRCT/z, RETRCT/AUTO|TLLEN,ON|OFF.
void PPRETR(Run& r);
// ZHOME: Z home incrementally, spindle and coolant off, modal codes back.
void PPZHOM(Run& r);

// ---------------------------------------------------------------- single codes

// STOP and OPSTOP: the program stop and optional stop codes (STOP writes any
// pending block first).
void PPSTOP(Run& r);
void PPOPST(Run& r);
// AUXFUN/n and PREFUN/g: an M code (register M0), a G code (register G1).
void PPAUXF(Run& r);
void PPPREF(Run& r);
// NOCYCL: the next block carries L0 (no cycle at that point).
void PPNOCY(Run& r);
// OPSKIP/ON|OFF: block delete in front of every block.
void PPOPSK(Run& r);
// RAPID: the next move at rapid. RESTAR: the next move through the restart
// block.
void PPRAPI(Run& r);
void PPREST(Run& r);
// Major words no handler takes: result 1, not handled (the main loop
// reports the word).
void PPWORD(Run& r, int& result);

// ---------------------------------------------------------------- part-count loop

// LOOP/START and LOOP/END,n: the control's part counter and the jump back
// while fewer than n parts are done. No statement of the programs reaches
// it: LOOP is no major word of theirs.
void PPLOOP(Run& r);

// ---------------------------------------------------------------- texts

// DISPLY: a comment, or ON/OFF for the comments of PPRINT.
void PPDISP(Run& r);
// PPRINT: an operator message, as a comment where it is wanted.
void PPPPRI(Run& r);
// DPRINT: the control's print-to-screen command.
void PPDPRI(Run& r);
// INSERT: a line of machine code as written; INSERT/ numbers it.
void PPINSE(Run& r);
// PLABEL: one block given as a macro line.
void PPPLAB(Run& r);

// ---------------------------------------------------------------- probing

// PROBE: case 1 the statement (mode, measuring type and parameters, probe
// on and off code); case 2 the measuring sequence at the current point
// (X1, Y1, Z1 values and the tool vector TLVEC).
void PPPROB(Run& r, int icase);
// After a change between inch and metric output: the measuring parameters
// that are lengths or feeds, times k.
void probeUnits(Run& r, double k);

}  // namespace zem
