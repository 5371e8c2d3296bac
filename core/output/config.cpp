// The machine configuration reader: finds the ".CFG" file that the MACHIN/
// statement names (or the program's own, or one the operator types), reads
// its settings, registers, block-sequence macros and user syntax, and then
// applies the units that MACHIN/ asks for.

#include "core/kernel/bannertexts.h"
#include "core/kernel/help.h"
#include "core/kernel/routines.h"
#include "core/output/config.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/kernel/constants.h"
#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/motion/setup.h"
#include "core/motion/xform.h"
#include "core/output/configrules.h"
#include "core/output/macrorules.h"
#include "core/output/mode.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/output/set.h"
#include "core/output/units.h"
#include "core/words/words.h"

namespace zem {

namespace {

// A configuration line that goes on past the columns read: what stands
// there would be lost without a word.
[[noreturn]] void longLine(Run& r, int cols, std::string_view line) {
  Line n;
  n.I(cols, 3);
  configError(r, Msg::ConfigLineTooLong, n, Text<40>(line.substr(0, 40)).trim());
}

// Casings of the install folder word, in the order start-up looks for them.
constexpr std::string_view kFolderWords[] = {"Zemlot", "ZemLot", "zemlot", "ZEMLOT"};

constexpr std::string_view kDash64 = "----------------------------------------------------------------";
static_assert(kDash64.size() == 64);


// ---------------------------------------------------------------- section one

enum class S1 : unsigned char {
  Note,    // UPDATE: the note goes to the listing and the console
  Call,    // a setting statement for its word handler
  Eot,     // end of section one; section two starts at the next statement
  Regdef,  // end of section one; this line is the first register
};

struct S1Row {
  std::string_view word;  // keyword, compared on its own length
  int n;                  // characters compared (the keyword's length)
  S1 act;
  Handler fn;             // the core's handler; nullptr: not part of this build
  Slot slot;              // the machine's routine in place of fn, when the program's row has one
  unsigned progs;         // programs whose section one holds the keyword
};

// Setting statements of section one, in the order they are tested; the
// first match wins. SET takes PPSET(result) and, when the result is 0, the
// machine's PPSETX; MODE takes PPMODE(result) and then the machine's
// PPMODEX: their rows get a small wrapper that does that.
// clang-format off
constexpr S1Row kSectionOne[] = {
  // word      n  act         handler   slot                programs
  {"UPDATE",   6, S1::Note,   nullptr,  nullptr,            ALL},
  {"INCLUD",   6, S1::Call,   PPINCL,   nullptr,            ALL},        // PPINCL: folder of the macro files
  {"LIMITS",   6, S1::Call,   PPLIMI,   nullptr,            ALL},        // PPLIMI: travel limits
  {"PIVOTZ",   6, S1::Call,   PPPIVZ,   nullptr,            FIVE_AXIS},  // PPPIVZ: pivot distances
  {"FEDRAT",   6, S1::Call,   PPFEDR,   &Routines::PPFEDR,  ALL},        // feed limits and settings
  {"DISPLY",   6, S1::Call,   PPDISP,   nullptr,            ALL},        // PPDISP: comments, the PPRINT comment switch
  {"SPINDL",   6, S1::Call,   PPSPIN,   &Routines::PPSPIN,  ALL},        // spindle settings
  {"CLEARP",   6, S1::Call,   PPCLEA,   nullptr,            ALL},        // PPCLEA: clearance planes
  {"SEQNO",    5, S1::Call,   PPSEQN,   nullptr,            ALL},        // PPSEQN: sequence numbering
  {"MCHTOL",   6, S1::Call,   PPMCHT,   nullptr,            MILL},       // PPMCHT: angular rounding
  {"SELECT",   6, S1::Call,   PPSELE,   nullptr,            ALL},        // PPSELE: tool selection mode
  {"SET",      3, S1::Call,   doSet,    nullptr,            ALL},        // PPSET, then PPSETX
  {"MODE",     4, S1::Call,   doMode,   nullptr,            HEAD_HEAD},  // PPMODE, then PPMODEX
  {"EOT",      3, S1::Eot,    nullptr,  nullptr,            ALL},
  {"REGDEF",   6, S1::Regdef, nullptr,  nullptr,            ALL},
};
// clang-format on

constexpr bool sectionOneWellFormed() {
  for (const S1Row& row : kSectionOne)
    if (row.n != static_cast<int>(row.word.size())) return false;
  return true;
}
static_assert(sectionOneWellFormed(), "each keyword is compared over its own length");

constexpr auto kSectionOneKeys = keysOf(kSectionOne);
static_assert(noShadowedKeys(kSectionOneKeys.k));

}  // namespace

std::span<const KeyRow> sectionOneKeys() { return kSectionOneKeys.k; }

namespace {

// Whether a handled section-one line goes to the listing first.
bool echoLine(const Run& r) {
  switch (r.prog->cfg.echo) {
    case CfgEcho::Always: return true;
    case CfgEcho::Never: return false;
    case CfgEcho::Debug: return r.is.DBGLVL > 1;
  }
  return true;
}

// Section one: setting statements up to "EOT" or the first REGDEF line.
// Returns true when a REGDEF line ended it (that line is in the record).
bool readSettings(Run& r) {
  for (;;) {
    if (!readConfigStatement(r)) configEof(r, 1);
    const std::string_view w = r.st.WORD[1].trim();
    const S1Row* hit = nullptr;
    for (const S1Row& row : kSectionOne) {
      if (r.prog->holds(row.progs) && keyMatches(row.word, row.n, w)) {
        hit = &row;
        break;
      }
    }
    Line l;
    if (!hit) {
      // Skipped, not counted: the run goes on without the line.
      l.A(" %%% INVALID SYNTAX - ").A(r.st.CARD.sub(1, 40));
      r.all3(l);
      continue;
    }
    switch (hit->act) {
      case S1::Note:
        l.A(r.st.CARD.sub(8, 73));
        r.lst(l);
        r.con_(l);
        break;
      case S1::Call:
        if (echoLine(r)) r.lst(r.st.CARD.sub(1, 120));
        // A setting whose number cannot be read would be set to another.
        if (r.st.badNumber) {
          configError(r, Msg::ConfigBadNumber, Text<40>(r.st.CARD.sub(1, 40)).trim());
        }
        if (const Handler fn = rowHandler(*r.prog, hit->fn, hit->slot)) {
          const std::int32_t errors = r.ctl.NERR;
          fn(r);
          // A word where the setting takes a number would leave the
          // setting at what it was: the machine would run on a value
          // nobody gave.
          const Msg e = r.ctl.lastError;
          if (r.ctl.NERR > errors && (e == Msg::NumberExpected || r.st.wordForNumber))
            configError(r, Msg::ConfigBadNumber, Text<40>(r.st.CARD.sub(1, 40)).trim());
        } else {
          Text<40> what(r.st.CARD.sub(1, 40));
          notBuilt(r, what.trim());
        }
        break;
      case S1::Eot:
      case S1::Regdef:
        r.lst("<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>");
        return hit->act == S1::Regdef;
    }
  }
}

// ---------------------------------------------------------------- sections three and four

// Reads one raw line of the configuration into CARD (blank-padded). False at
// the end of the file.
bool readRawCard(Run& r) {
  char* c = r.st.CARD.c;
  int n = r.f.cfg.readLine(c, 120);
  if (n < 0) {
    checkRun(r);  // a read that failed or was stopped is no end of the file
    return false;
  }
  for (int i = n; i < Text<240>::size(); ++i) c[i] = ' ';
  if (r.f.cfg.lastLineCut() && r.st.CARD.sub(1, 120).find("$$") == std::string_view::npos) longLine(r, 120, r.st.CARD.sub(1, 40));
  return true;
}

// One macro body: raw lines up to its "END" line. A body needs its "END"
// within the program's macro length; anything else is a configuration
// error, so no body runs on into the next section unseen.
void readBody(Run& r, MacroBody& body) {
  Text<16> name = r.st.WORD[2];
  int lines = r.prog->mac.lines;
  if (lines > kMacroLines) lines = kMacroLines;
  char buf[80];
  for (int i = 1; i <= lines; ++i) {
    int n = r.f.cfg.readLine(buf, 80);
    if (n < 0) checkRun(r);  // a read that failed or was stopped is no end of the file
    if (n < 0) {
      configError(r, Msg::EndInSequenceMacro, name.sv());
    }
    body.line[i].set(std::string_view(buf, static_cast<std::size_t>(n)));
    if (r.f.cfg.lastLineCut()) longLine(r, 80, std::string_view(buf, static_cast<std::size_t>(n)));
    if (body.line[i].starts("END")) return;
  }
  configError(r, Msg::NoEndLine, std::to_string(lines), name.sv());
}

// Section three: MACRO/ statements with their bodies. `eot`: section two
// ended on "EOT", so the first statement is still to be read.
void readMacros(Run& r, bool eot) {
  if (eot && !readConfigStatement(r)) configEof(r, 3);
  while (r.st.WORD[1].starts("MACRO")) {
    const MacroName* hit = nullptr;
    const std::string_view w = r.st.WORD[2].trim();
    for (const MacroName& m : kMacroNames) {
      if (r.prog->holds(m.progs) && keyMatches(m.word, m.n, w)) {
        hit = &m;
        break;
      }
    }
    if (!hit) {
      configError(r, Msg::UnknownSequenceMacro, r.st.WORD[2].sv());
    }
    readBody(r, r.mac.body[hit->id]);
    if (!readConfigStatement(r)) configEof(r, 3);
  }
}

// Position of the first "$" of CARD's first 120 columns, or of its last
// non-blank character (0 for a blank line).
int syntaxEnd(const Text<240>& card) {
  int last = 0;
  for (int p = 1; p <= 120; ++p) {
    char c = card.at(p);
    if (c == '$') return p;
    if (c != ' ') last = p;
  }
  return last;
}

[[noreturn]] void endInSectionFour(Run& r) {
  configError(r, Msg::EndInSectionFour);
}

// Section four: SYNDEF pairs up to the "EOF" line.
void readSyntax(Run& r) {
  if (r.st.WORD[1].starts("EOT")) {
    r.lst("<<<<< BEGIN SECTION FOUR PROCESSING >>>>>");
    if (!readRawCard(r)) endInSectionFour(r);
  } else {
    // The statement that ended section three is the first line here.
    r.lst("<<<<<< BEGIN SECTION FOUR PROCESSING >>>>>");
  }
  for (;;) {
    const Text<240>& card = r.st.CARD;
    if (card.sub(1, 6) == "SYNDEF") {
      if (++r.is.NSYN > kMaxSyntax) {
        r.is.NSYN = kMaxSyntax;
        configError(r, Msg::TooManySyndefs);
      }
      int n = r.is.NSYN;
      // Pattern: column 8 (after "SYNDEF/") to one past the line's end, so a
      // closing "$$" stays with it.
      int c = syntaxEnd(card);
      r.mac.SYNFRM[n].set(card.sub(8, c + 1 - 7));
      if (!readRawCard(r)) endInSectionFour(r);
      c = syntaxEnd(card);
      r.mac.SYNTO[n].set(card.sub(1, c + 1));
    } else if (card.sub(1, 3) == "EOF") {
      r.lst("**** FOUND END OF CONFIGURATION FILE ****");
      r.lst(kDash64);
      return;
    } else {
      configError(r, Msg::InvalidConfigParameter, card.sub(1, 16));
    }
    if (!readRawCard(r)) endInSectionFour(r);
  }
}

// ---------------------------------------------------------------- the sequence number's register

// Sequence numbers go into the register N1, wherever its line stands; the
// first block carries the number section one left. A configuration without
// it writes none: its sequence switch must be off at the end of section
// one, and no sequence macro may switch it on.
void sequenceRegister(Run& r) {
  if (r.reg.idx(RN_N1) > 0) {
    r.reg.preset(RN_N1, r.rs.SEQNO);
    return;
  }
  if (r.fl.LSEQNO) configError(r, Msg::SeqnoWithoutN1);
  for (const MacroBody& m : r.mac.body) {
    for (int i = 1; i <= kMacroLines && !m.line[i].starts("END"); ++i)
      if (m.line[i].starts("SEQNO/ON")) configError(r, Msg::SeqnoOnInMacro);
  }
}

// ---------------------------------------------------------------- units of MACHIN/

// Word k of the statement; blank past its last word, so no word of an
// earlier statement is taken for this one.
Text<16> word(const Run& r, int k) { return k <= r.st.NPARAM ? r.st.WORD[k] : Text<16>(); }

// Decimals digit of a register's inch or metric format code; `keep` when
// the configuration did not define the register.
int decimals(const Run& r, RegName n, bool metric, int keep) {
  int k = r.reg.idx(n);
  if (k <= 0) return keep;
  int code = metric ? r.reg.r[k].REGFMM : r.reg.r[k].REGFMI;
  return code % 10;
}

// The units words of a MACHIN/ statement in the statement record, read as
// far as they are right: the errors they call for, in order, and the units
// they give.
struct MachinUnits {
  enum Unit { None, Inches, Mm, Factor };
  struct Fault {
    Msg msg;
    Text<16> word;  // the word the message names
  };
  Fault faults[2]{};
  int nfaults = 0;
  Unit in = None, out = None;
  double factor = 0;  // the factor OUT gives
};

MachinUnits machinUnits(const Run& r) {
  MachinUnits u;
  auto fault = [&u](Msg m, const Text<16>& w) { u.faults[u.nfaults++] = {m, w}; };
  if (r.st.NPARAM <= 2) return u;
  int w = 3;
  if (!word(r, w).is("UNITS", 6)) {
    fault(Msg::UnrecognizedMinorWord, {});
    if (!word(r, w + 1).is("UNITS", 6)) return u;
    ++w;
  }
  const Text<16> in = word(r, w + 1);
  if (in.starts("INCHES")) {
    u.in = MachinUnits::Inches;
  } else if (in.starts("MM")) {
    u.in = MachinUnits::Mm;
  } else {
    fault(Msg::UnrecognizedMinorWord, {});
    return u;
  }
  if (!word(r, w + 2).starts("OUT")) {
    fault(Msg::InvalidParameter, word(r, w + 2));
    return u;
  }
  const Text<16> out = word(r, w + 3);
  if (w + 3 <= r.st.NPARAM && r.st.LNUM[w + 3]) {
    u.out = MachinUnits::Factor;
    u.factor = r.st.PARAM[w + 3];
  } else if (out.starts("INCHES")) {
    u.out = MachinUnits::Inches;
  } else if (out.starts("MM")) {
    u.out = MachinUnits::Mm;
  } else {
    fault(Msg::InvalidParameter, out);
  }
  return u;
}

// The factor of the configuration's lengths and feeds, which it gives in
// inches as its travel limits: 25.4 into metric output, 1 otherwise (a plain
// factor leaves them as they stand, as it leaves the limits).
double configUnits(const Run& r) { return machinUnits(r).out == MachinUnits::Mm ? kMmPerInch : 1.0; }

void applyUnits(Run& r) {
  // The MACHIN/ statement is read again, all of its lines. The reader steps
  // back any number of lines; should the file fail it, the units would be
  // lost, and that is said.
  if (r.loop.machinLines <= 0) return;
  if (!r.f.apt.backspace(r.loop.machinLines)) {
    error(r, Msg::ReadPastEnd, r.st.ISN);
    report(r, Msg::MachinNotReread);
    return;
  }
  int nw = 0, nlines = 0;
  APTRX(r, r.f.apt, nw, nlines);
  if (nlines < 0) return;
  r.st.NPARAM = nw;

  const MachinUnits u = machinUnits(r);
  for (int i = 0; i < u.nfaults; ++i) {
    const MachinUnits::Fault& f = u.faults[i];
    error(r, f.msg, r.st.ISN, f.word.sv());
  }
  if (u.in != MachinUnits::None) r.ch.UNITIN.set(u.in == MachinUnits::Mm ? "MM" : "IN");
  if (u.out == MachinUnits::None) return;
  if (u.out == MachinUnits::Factor) {
    // A plain factor: formats and rounding stay as they are.
    r.rs.UNITFC = u.factor;
    r.ch.UNITOT.set("NA");
    return;
  }
  r.ch.UNITOT.set(u.out == MachinUnits::Mm ? "MM" : "IN");
  bool inMm = r.ch.UNITIN == "MM";
  bool outMm = r.ch.UNITOT == "MM";
  r.rs.UNITFC = inMm == outMm ? 1.0 : (outMm ? kMmPerInch : kInchPerMm);

  IState& s = r.is;
  s.MCHTOL = decimals(r, RN_X1, outMm, s.MCHTOL);
  if (r.prog->cfg.unitsAngtol) s.ANGTOL = decimals(r, RN_B1, outMm, s.ANGTOL);
  s.FEDTOL = decimals(r, RN_F1, outMm, s.FEDTOL);
  if (!outMm && r.prog->cfg.unitsAngtol) {
    Line l;
    r.lst(l.A(" MCHTOL = ").I(s.MCHTOL, 2));
    l.clear();
    r.lst(l.A(" ANGTOL = ").I(s.ANGTOL, 2));
    l.clear();
    r.lst(l.A(" FEDTOL = ").I(s.FEDTOL, 2));
  }
  for (int k = 1; k <= kMaxRegs; ++k) r.reg.r[k].REGFMT = outMm ? r.reg.r[k].REGFMM : r.reg.r[k].REGFMI;

  if (outMm) {
    RState& t = r.rs;
    r.lst("****** SETTING LIMITS METRIC ******");
    for (double* v : {&t.XMIN, &t.XMAX, &t.YMIN, &t.YMAX, &t.ZMIN, &t.ZMAX, &t.FEDMAX}) *v *= kMmPerInchSingle;
    Line l;
    r.lst(l.A(" XAXIS  ").F(t.XMIN, 9, 3).F(t.XMAX, 9, 3));
    l.clear();
    r.lst(l.A(" YAXIS  ").F(t.YMIN, 9, 3).F(t.YMAX, 9, 3));
    l.clear();
    r.lst(l.A(" ZAXIS  ").F(t.ZMIN, 9, 3).F(t.ZMAX, 9, 3));
    l.clear();
    r.lst(l.A(" MAXUPM ").F(t.FEDMAX, 9, 3));
  }
}

// ---------------------------------------------------------------- finding the file

// A configuration name that would reach outside the cfg folder is no name.
bool safeName(std::string_view name) {
  return name.find_first_of("/\\:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// The cfg folder: the install root followed by the install folder word as
// the file system has it.
std::string cfgFolder(const Run& r) {
  std::string_view ins = r.ch.INSDIR.trim();
  std::size_t sep = ins.find_last_of("/\\");
  std::string root(sep == std::string_view::npos ? std::string_view() : ins.substr(0, sep + 1));
  for (std::string_view w : kFolderWords) {
    std::string dir = root + std::string(w) + "/cfg";
    if (dirExists(dir)) return dir + "/";
  }
  return root + "Zemlot/cfg/";
}

// The file name field of the messages: name + ".CFG", blank-padded.
std::string fileField(const Run& r, std::string_view name) {
  std::string f = std::string(name) + ".CFG";
  f.resize(static_cast<std::size_t>(r.prog->cfg.fileField), ' ');
  return f;
}

bool lookFor(const std::string& folder, std::string_view name, std::string& path) {
  path = folder + std::string(name) + ".CFG";
  return safeName(name) && fileExists(path);
}

// The first `w` characters of a text, without trailing blanks.
std::string_view head(std::string_view s, int w) {
  s = s.substr(0, static_cast<std::size_t>(w));
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Finds the configuration file and opens it: the MACHIN/ name, then the
// program's own name, then the operator's answers.
void openConfig(Run& r) {
  // A name is taken as the program holds it: up to the 12 characters of its
  // field, or cut to a narrower field where the program holds it there (the
  // turning centre reads LATHE1.CFG for MACHIN/LATHE123). A program that
  // shows the name in a narrower field without holding it there looks for
  // the name whole (Tovrick for Tovrick.CFG).
  const int width = r.prog->texts.nameWidth;
  const int taken = r.prog->texts.nameHeld();
  std::string folder = cfgFolder(r);
  std::string name(r.st.NPARAM >= 2 ? head(r.st.WORD[2].sv(), taken) : std::string_view());
  // A number carries the point the reader appends: MACHIN/5100 is 5100.CFG.
  if (!name.empty() && name.back() == '.') name.pop_back();
  r.ch.CFGNAM.set(name);

  std::string path;
  if (!lookFor(folder, name, path)) {
    const std::string notFound = "** MACHIN/" + name + " CONFIGURATION NOT FOUND!";
    r.con_(notFound);
    name = std::string(r.ch.EXENAM.trim());
    std::string shown = name;
    if (shown.size() < static_cast<std::size_t>(width)) shown.resize(static_cast<std::size_t>(width), ' ');
    const std::string looking = "** LOOKING FOR " + shown + ".CFG AS DEFAULT";
    r.con_(looking);
    r.ch.CFGNAM = r.ch.EXENAM;
    if (lookFor(folder, name, path)) {
      // The NC program is written for another machine than the part program
      // names: whoever reads the listing or the status file learns it too,
      // and the run counts it. (Without MACHIN/ warning 37 said so already.)
      if (r.loop.machinLines > 0) {
        r.lstSta(notFound);
        r.lstSta(looking);
        ++r.ctl.NWARN;
      }
    } else {
      r.con_("** DEFAULT CONFIGURATION FILE " + fileField(r, name) + " NOT FOUND!");
      for (;;) {
        r.con->write("** Enter machine configuration file name: ");
        std::string answer;
        bool got = r.con->readLine(answer);
        if (!got || (!answer.empty() && answer[0] == 'q')) {
          // Quit: a closed input can answer nothing else.
          r.f.apt.close();
          r.f.lst.close();
          r.f.sta.close();
          r.con_("*** TERMINATING POSTPROCESSING ***");
          throw RunStop{kExitFatal};
        }
        r.ch.CFGNAM.set(std::string_view(answer).substr(0, std::min(answer.size(), static_cast<std::size_t>(taken))));
        name = std::string(head(answer, taken));
        if (lookFor(folder, name, path)) break;
        r.con_("** Try again, or quit ...");
      }
    }
  }

  std::string field = fileField(r, name);
  r.f.reads.push_back(path);
  if (!r.f.cfg.open(path)) configError(r, Msg::CannotReadConfig, field);
  r.fl.LMIXED = false;
  r.lstSta("*** OPENED AND READING CONFIGURATION FILE: " + field);
  r.con_(" ** OPENED AND READING CONFIGURATION FILE: " + field);
  r.lst("<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>");
}

// Help screen of MACHIN: 15 lines.
constexpr std::string_view kHelp[] = {
    "MACHIN statement.",
    "-----------------",
    "",
    "MACHIN/name [,UNITS,INCHES|MM ,OUT,INCHES|MM|factor] [,limits] [,ON|OFF]",
    "   name    machine configuration file name.CFG in the install's cfg folder;",
    "           without such a file the program's own name.CFG is read, and",
    "           without that the name is asked for",
    "   UNITS   units of the part program: INCHES or MM",
    "   OUT     units of the NC program: INCHES, MM, or a scale factor",
    "   limits, ON|OFF  axis limit words are accepted and not read",
    "",
    "Example:",
    "-----------",
    "MACHIN / Merrowin, UNITS,INCHES, OUT,INCHES, OFF",
    "",
};
static_assert(std::size(kHelp) == 15);

// The turning centre's screen.
constexpr std::string_view kHelpLathe[] = {
    "MACHIN statement.",
    "=================",
    "",
    "Syntax:",
    "---------",
    "MACHIN/ Salquin [,UNITS,INCHES,OUT,MM]",
    "                        MM         INCHES",
    "                 ,ON",
    "                 ,OFF",
    "",
    "Example:",
    "----------",
    "MACHIN / Salquin, UNITS,INCHES, OUT,INCHES, OFF",
    "",
};
static_assert(std::size(kHelpLathe) == 14);

void help(Run& r) { writeHelp(r, {{MILL, kHelp}, {LATHE, kHelpLathe}}); }

}  // namespace

// ---------------------------------------------------------------- shared with section two

bool readConfigStatement(Run& r) {
  int nw = 0, nlines = 0;
  APTRX(r, r.f.cfg, nw, nlines);
  if (nlines < 0) return false;
  if (r.st.cutLine || r.st.cutText) longLine(r, 120, r.st.CARD.sub(1, 40));
  r.st.NPARAM = nw;
  return true;
}

void notBuilt(Run& r, std::string_view what) {
  report(r, Msg::NotBuilt, what);
}

[[noreturn]] void configStop(Run& r) {
  report(r, Msg::ConfigTerminated);
  PAWS(r);
  throw RunStop{kExitFatal};
}

[[noreturn]] void configError(Run& r, Msg m, std::string_view a, std::string_view b) {
  assert(messageRow(m).kind == MsgKind::Stop);
  report(r, m, a, b);
  configStop(r);
}

[[noreturn]] void configEof(Run& r, int section) {
  warn(r, Msg::ReadPastEnd, r.st.ISN);
  // The second section's line goes to the status file, the others' to the listing.
  Line n;
  n.I(section, 1);
  report(r, section == 2 ? Msg::EndInConfigSectionTwo : Msg::EndInConfigSection, n);
  // The configuration stop, as for any other fault of the file.
  constexpr std::string_view kSection[] = {"ONE", "TWO", "THREE"};
  report(r, Msg::EndInSectionNoEot, kSection[section >= 1 && section <= 3 ? section - 1 : 0]);
  configStop(r);
}

// ---------------------------------------------------------------- PPMACH

void PPMACH(Run& r) {
  if (r.fl.LHELP) {
    help(r);
    return;
  }
  // The MACHIN/ statement in hand says the output units, which the lengths
  // of the settings are converted into as they are read.
  const double lengths = configUnits(r);
  // The machine's own load point, where the settings state none, is one of
  // its lengths in their unit (as its own travel is): in the output units
  // the MACHIN/ statement names, as a SET/LOADPT line would be.
  for (std::size_t i = 0; i < 3; ++i) r.geo.LOADPT[i] *= lengths;
  openConfig(r);
  r.loop.cfgUnits = lengths;
  bool regdef = readSettings(r);
  r.loop.cfgUnits = 0;
  bool eot = readRegisters(r, regdef);
  readMacros(r, eot);
  noteLackedRegisters(r);
  sequenceRegister(r);
  readSyntax(r);
  r.f.cfg.close();
  // The feed limits of the register lines are the configuration's feeds.
  scaleFeedRegisters(r, lengths);
  // Feeds are rounded as the F word writes them, whether or not MACHIN/
  // names the units (which then choose the format again).
  feedRounding(r);
  applyUnits(r);
  // The tolerance of the control's axis places, from the formats the units chose.
  controlFormats(r);
  if (r.prog->cfg.mchtolFromActive) {
    if (const int k = r.reg.idx(RN_X1); k > 0) r.is.MCHTOL = r.reg.r[k].REGFMT % 10;
  }
  // The settings' lengths are in the units the MACHIN/ statement named; a
  // MODE line of the first section that named the others brings them there.
  r.loop.heldMetric = lengths == kMmPerInch;
  heldUnitsFollow(r);
}

}  // namespace zem
