// Program end and run summaries.
//
// END and REWIND write the program-end sequence (PRGEND, or PRGEND4 once the
// program has moved in several axes), once per run. FINI writes it when
// neither did, appends machining time and program size as comments when
// SET/FOOTER is on, and writes the axis travel summary and the cutting tool
// summary to the status file.

#include <array>
#include <initializer_list>

#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/stages.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {


constexpr std::array<std::string_view, 14> kEndHelp = {
    "END of program.",
    "===============",
    "",
    "Syntax:",
    "-----------",
    "END",
    "",
    "",
    "Example:                        Varnic:",
    "-----------                     -----------",
    "END                ===>         N11 M09",
    "                                N12 G0 G53 H0 ZO.",
    "                                N13 X0. Y0. ",
    "                                N14 M2 ",
};

constexpr std::array<std::string_view, 11> kFiniHelp = {
    "End postprocessing.",
    "===================",
    "",
    "Syntax:",
    "--------",
    "FINI",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "FINI               ===>         %",
    "",
};

// The program end with the given end code (program end or end and rewind).
// The registers are preset, not marked: a macro line that names them with
// empty parentheses writes them, and T2 and M1 stay out of the block when no
// next tool is known.
void programEnd(Run& r, double endCode) {
  if (r.fl.LEND) return;
  if (r.rs.TOOLNX > 0.0) {
    r.reg.preset(RN_T2, r.rs.TOOLNX);
    r.reg.preset(RN_M1, r.gm.MTLCHG);
  } else {
    r.reg.preset(RN_T2, kUnset);
    r.reg.preset(RN_M1, kUnset);
  }
  r.reg.preset(RN_M5, endCode);
  const bool fourAxis = r.fl.LMOVAR && r.prog->words.prgend4;
  MACALL(r, r.mac.body[fourAxis ? MAC_PRGEND4 : MAC_PRGEND]);
  r.fl.LEND = true;
}

// The two footer comments of SET/FOOTER,ON, written as they stand. A time
// too wide for its fixed field gives up decimals; a number whose whole
// part does not fit leaves its comment out, reported.
void footer(Run& r) {
  constexpr std::string_view kRefused = "ITS FOOTER COMMENT: THE COMMENT IS NOT WRITTEN";
  Line l;
  l.A(words::commentOpen(r)).A("TOTAL MACHINING TIME = ");
  bool fits = true;
  if (r.prog->words.timeFixed)
    fits = fitField(r, l, r.rs.TOTTIM, 10, 2, "TOTAL MACHINING TIME", kRefused);
  else
    l.G(r.rs.TOTTIM, 9, 3);  // exponent form where fixed point does not fit
  if (fits) r.f.nc.line(l.A(r.ch.COMCLS.sv()));
  if (!fieldFits(r, r.ctl.NBYTES, 8, "PROGRAM SIZE IN BYTES", kRefused)) return;
  l.clear();
  l.A(words::commentOpen(r)).A("PROGRAM SIZE IN BYTES = ").I(r.ctl.NBYTES, 8).A(r.ch.COMCLS.sv());
  r.f.nc.line(l);
}

constexpr std::string_view kEquals =
    "================================================================================";
constexpr std::string_view kDashes =
    "--------------------------------------------------------------------------------";
static_assert(kEquals.size() == 80 && kDashes.size() == 80);

void blankLines(Run& r, int n) {
  for (int i = 0; i < n; ++i) r.sta(" ");
}

// One row of a summary: a blank, then the columns in F11.4.
void columns(Run& r, const double* row, std::initializer_list<int> cols) {
  Line l;
  l.A(" ");
  for (int c : cols) l.F(row[c], 11, 4);
  r.sta(l);
}

void travelSummary(Run& r, int rows) {
  r.sta(kEquals);
  r.sta("                      A X I S     T R A V E L    S U M M A R Y");
  r.sta(kEquals);
  r.sta("        TOOL       X - A X I S           Y - A X I S           Z - A X I S    ");
  r.sta("      NUMBER    MINIMUM    MAXIMUM    MINIMUM    MAXIMUM    MINIMUM    MAXIMUM");
  r.sta(kDashes);
  if (rows == 0) r.sta("");
  for (int i = 1; i <= rows; ++i) columns(r, r.tl.TOOLTB[i], {1, 8, 9, 10, 11, 12, 13});
  r.sta(kDashes);
  const RState& s = r.rs;
  Line l;
  l.A(" ").A("      TOTAL");
  for (double v : {s.XLOW, s.XHIGH, s.YLOW, s.YHIGH, s.ZLOW, s.ZHIGH}) l.F(v, 11, 4);
  r.sta(l);
  r.sta(kEquals);
}

void toolSummary(Run& r, int rows) {
  r.sta(kEquals);
  r.sta("                   C U T T I N G    T O O L    S U M M A R Y");
  r.sta(kEquals);
  r.sta("        TOOL     CUTTER     CORNER        TIP     CUTTER       GAGE     OFFSET");
  r.sta("      NUMBER   DIAMETER     RADIUS      ANGLE     HEIGHT     LENGTH   REGISTER");
  r.sta(kDashes);
  if (rows == 0) r.sta("");
  for (int i = 1; i <= rows; ++i) columns(r, r.tl.TOOLTB[i], {1, 2, 3, 4, 5, 6, 7});
  r.sta(kEquals);
}

}  // namespace

void PPEND(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kEndHelp}});
    return;
  }
  programEnd(r, r.gm.MPGEND);
}

void PPREWI(Run& r) { programEnd(r, r.gm.MREWND); }

void PPFINI(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kFiniHelp}});
    return;
  }
  if (!r.fl.LEND) PPEND(r);
  if (r.fl.LFOOTR) footer(r);

  int rows = r.is.NTLDAT;
  if (rows > r.prog->words.toolRows) rows = r.prog->words.toolRows;
  if (rows > kToolRows) rows = kToolRows;
  blankLines(r, 4);
  travelSummary(r, rows);
  blankLines(r, 4);
  toolSummary(r, rows);
  blankLines(r, 4);
}

void finishProgram(Run& r) { PPFINI(r); }

}  // namespace zem
