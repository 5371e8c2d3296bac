// MODE, UNITS, PITCH and INCLUD: the working plane, absolute or incremental
// output, inch or metric output formats, the units check, the helix pitch and
// the macro folder.

#include "core/output/mode.h"

#include <string>
#include <string_view>

#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/kernel/stmt.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/output/setrules.h"
#include "core/output/units.h"

namespace zem {

// Axes and words with 2 digits and 4 decimals in inches, 3 and 3 in
// millimetres; the feed per minute with 3 and 2, or 5 and none; the feed per
// revolution with 1 and 6, or 1 and 4.
const ModeFormat kModeFormats[10] = {
    {RN_X1, 214, 313}, {RN_Y1, 214, 313}, {RN_Z1, 214, 313}, {RN_Z2, 214, 313}, {RN_I1, 214, 313},
    {RN_J1, 214, 313}, {RN_K1, 214, 313}, {RN_R1, 214, 313}, {RN_Q1, 214, 313}, {RN_F1, 312, 510},
};
const ModeFormat kModeFormatsLathe[10] = {
    {RN_X1, 214, 313}, {RN_Z1, 214, 313}, {RN_Z2, 214, 313}, {RN_I1, 214, 313}, {RN_J1, 214, 313},
    {RN_K1, 214, 313}, {RN_R1, 214, 313}, {RN_Q1, 214, 313}, {RN_F1, 312, 510}, {RN_F2, 116, 114},
};

namespace {

constexpr std::string_view kModeHelp[] = {
    "MODE specification.",
    "===================",
    "",
    "Syntax:",
    "--------",
    "MODE/  INCHES        inch output formats",
    "       MM            metric output formats",
    "       XYPLAN        XY working plane, written at once",
    "       YZPLAN        YZ working plane, written at once",
    "       ZXPLAN        ZX working plane, written at once",
    "       ABSOL         absolute output",
    "       INCR          incremental output",
    "",
    "Example:",
    "MODE / INCH     ===>            N11 G20",
    "MODE / MM       ===>            N12 G21",
};
static_assert(std::size(kModeHelp) == 16);

constexpr std::string_view kUnitsHelp[] = {
    "MODE specification.",
    "===================",
    "",
    "Syntax:",
    "--------",
    "UNITS/  INCHES",
    "        MM",
    "",
    "The units must be the input units of MACHIN/ or SET/UNITS.",
    "",
    "Example:",
    "UNITS / INCH",
};
static_assert(std::size(kUnitsHelp) == 12);

constexpr std::string_view kPitchHelp[] = {
    "MODE specification.",
    "===================",
    "",
    "Syntax:",
    "--------",
    "PITCH/  p",
    "",
    "p is the lead of one turn of a helical circle.",
    "",
    "Example:",
    "-----------",
    "PITCH / .0625",
};

constexpr std::string_view kInclHelp[] = {
    "INCLUD APTsource macro folder",
    "=============================",
    "",
    "Syntax:",
    "--------",
    "INCLUD/folder_path",
    "",
    "Configuration file, section one, starting in column 1: CALL/ reads its",
    "macro files (name.MAC) from this folder.",
    "",
    "Example:",
    "-----------",
    "INCLUD/C:\\APT\\MACRO",
};

constexpr std::string_view kPplistHelp[] = {
    "PPLIST - Control listing ",
    "========================",
    "",
    "Syntax:",
    "--------",
    "PPLIST/ OFF          turn off the listing",
    "        MIXED        APT and NC data mixed in the listing",
    "        FORMAT       classic column listing",
};

void setFormat(Run& r, RegName n, int code) {
  const int k = r.reg.idx(n);
  if (k > 0) r.reg.r[k].REGFMT = code;
}

// MODE/INCHES and MODE/MM say in which units the part program's numbers
// are to be written: the formats and the output units' name change, the
// unit factor stays, and no block goes out. The part program's numbers are
// not converted, so the control keeps the units code it was given (a
// program in millimetres without SET/UNITS states MODE/MM ahead of its
// FROM, whose sequence then codes millimetres). The machine's lengths and
// feeds the configuration gave in inches follow the output units.
void outputUnits(Run& r, bool metric) {
  // Once the tool has moved, the control runs in the units it was told:
  // only SET/UNITS changes them (with the units code and every number).
  if (r.loop.moved && metric != metricOutput(r)) {
    error(r, Msg::UnitsMismatch, r.st.ISN);
    return;
  }
  r.ch.UNITOT.set(metric ? "MM" : "IN");
  r.is.MCHTOL = metric ? 3 : 4;
  for (const ModeFormat& f : r.prog->set.modeFormats) setFormat(r, f.reg, metric ? f.metric : f.inch);
  feedRounding(r);
  controlFormats(r);
  heldUnitsFollow(r);
}

// The plane code goes out in a block of its own at once.
void plane(Run& r, double code) {
  r.reg.set(RN_G2, code);
  NCOUT(r);
}

void modeXy(Run& r) { plane(r, r.gm.GPLNXY); }
void modeZx(Run& r) { plane(r, r.gm.GPLNZX); }
void modeYz(Run& r) { plane(r, r.gm.GPLNYZ); }
// Absolute or incremental output. The positioning code goes out with the
// next block, so the control reads the words the way they are written.
void positioning(Run& r, bool incr) {
  r.fl.LINCR = incr;
  setCode(r, RN_G3, incr ? r.gm.GINCRM : r.gm.GABSOL);
}
void modeAbsol(Run& r) { positioning(r, false); }
void modeIncr(Run& r) { positioning(r, true); }
void modeInches(Run& r) { outputUnits(r, false); }
void modeMm(Run& r) { outputUnits(r, true); }

struct ModeWord {
  std::string_view word;  // compared over its own length
  void (*act)(Run&);
  RegName needs;          // the register its code goes out in; RN_COUNT: none
  bool units;             // sets the output units: taken ahead of the FROM too
};

// In test order; the first match wins. INCHES is compared in full: IN and
// INCH are no MODE words. Absolute positions are the control's own at its
// start, and a configuration without G3 stays in them: incremental
// positions without G3 would be read as absolute ones. (An arc checks the
// register of its own plane.)
// clang-format off
constexpr ModeWord kModeWords[] = {
    // word     action      needs     units
    {"XYPLAN", modeXy,     RN_COUNT, false},
    {"ZXPLAN", modeZx,     RN_COUNT, false},
    {"YZPLAN", modeYz,     RN_COUNT, false},
    {"ABSOL",  modeAbsol,  RN_COUNT, false},
    {"INCR",   modeIncr,   RN_G3,    false},
    {"INCHES", modeInches, RN_COUNT, true},
    {"MM",     modeMm,     RN_COUNT, true},
};
// clang-format on

// The row of the MODE word, or nullptr.
const ModeWord* modeRow(const Run& r) {
  for (const ModeWord& m : kModeWords)
    if (r.st.WORD[2].starts(m.word)) return &m;
  return nullptr;
}

// Takes the MODE word; false when it is none of this table. A word whose
// code the configuration has no register for is reported and not taken.
bool modeWord(Run& r) {
  const ModeWord* m = modeRow(r);
  if (m && (m->needs == RN_COUNT || statementRegister(r, m->needs))) m->act(r);
  return m != nullptr;
}

}  // namespace

void modeUnitsAhead(Run& r) {
  if (r.st.NPARAM < 2) return;
  if (const ModeWord* m = modeRow(r); m && m->units) m->act(r);
}

void PPMODE(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kModeHelp}});
    return;
  }
  if (!hasWord(r, 2)) return;
  if (!modeWord(r)) error(r, Msg::UnrecognizedMinorWord, r.st.ISN, word(r, 2).sv());
}

void PPMODE(Run& r, int& result) {
  result = 0;
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kModeHelp}});
    return;
  }
  result = 1;
  if (!hasWord(r, 2)) return;
  if (!modeWord(r)) result = 0;
}

void PPMODEX(Run& r) {
  if (r.fl.LHELP) writeHelp(r, {{H, kModeHelp}});
}

void doMode(Run& r) {
  if (r.prog->routines.PPMODEX) {
    int result = 1;
    PPMODE(r, result);
    if (result == 0) r.prog->routines.PPMODEX(r);
    return;
  }
  PPMODE(r);
}

void PPUNIT(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kUnitsHelp}});
    return;
  }
  if (!hasWord(r, 2)) return;
  if (word(r, 2).sub(1, 2) != r.ch.UNITIN.sv()) error(r, Msg::UnitsMismatch, r.st.ISN);
}

void PPPITC(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kPitchHelp}});
    return;
  }
  // The depth per turn of a helix, a length of the part program: in the
  // output units like the points the helix runs through.
  double p = 0;
  if (numWord(r, 2, p)) r.rs.PITCH = p * lengthFactor(r, r.rs.UNITFC);
}

void PPINCL(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kInclHelp}});
    return;
  }
  // The folder is the raw line from the column after "INCLUD/" to the first
  // blank, so it may hold characters the statement reader would split on.
  constexpr int kFirst = 8, kLast = 80;
  int end = kFirst;
  while (end <= kLast && r.st.CARD.at(end) != ' ') ++end;
  r.ch.MACDIR.set(r.st.CARD.sub(kFirst, end - kFirst));

  // A folder that is not there is told at once, not at the first CALL/.
  const std::string dir = r.ch.MACDIR.str();
  if (dir.empty() || !dirExists(dir)) {
    report(r, Msg::MacroFolderNotFound, dir);
  }
}

void PPPPLI(Run& r) {
  if (r.fl.LHELP) writeHelp(r, {{ALL, kPplistHelp}});
}

}  // namespace zem
