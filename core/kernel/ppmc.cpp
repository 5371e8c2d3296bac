// The main routine: opening steps, pre-passes, the main statement loop with
// its word dispatch, and the end of run.

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/looprules.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/kernel/stages.h"
#include "core/kernel/stmt.h"
#include "core/motion/circle.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/setup.h"
#include "core/motion/xform.h"
#include "core/output/mode.h"
#include "core/output/output.h"
#include "core/output/set.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"

namespace zem {

namespace {

// ---------------------------------------------------------------- words the loop handles itself

// The implicit tool change of a turret machine: TURRET/FACE,n, n the number
// of the change (the first CUTTER takes station 1, the next station 2, and
// so on). The tool order takes the station while it has room; past that the
// changes still happen, and the overflow is reported once.
void implicitTurret(Run& r) {
  Params& st = r.st;
  ++r.loop.toolChanges;
  const double station = r.loop.toolChanges;
  st.NPARAM = 3;
  st.WORD[1].set("TURRET");
  st.WORD[2].set("FACE");
  st.LNUM[1] = st.LNUM[2] = false;
  st.PARAM[3] = station;
  st.LNUM[3] = true;
  Line n;
  n.I(r.loop.toolChanges, 1).A(".");
  st.WORD[3].set(n.str());
  if (r.loop.toolChanges <= kMaxToolChanges) {
    r.is.NTLSEQ = r.loop.toolChanges;
    r.tl.TLSEQ[r.is.NTLSEQ] = station;
  } else if (r.loop.toolChanges == kMaxToolChanges + 1) {
    warn(r, Msg::ToolOrderFull, st.ISN);
  }
  if (r.prog->routines.PPTURR) r.prog->routines.PPTURR(r);
}

// CUTTER: the machining type, the cutter diameter and a tool-table row; in a
// part program without any tool load, each CUTTER also loads a tool
// (LOAD/TOOL,n with the SET/TOOL,n value).
void doCutter(Run& r) {
  Params& st = r.st;
  if (r.prog->loop.cutterSetsType) {
    r.ch.MCTYPL = r.ch.MCTYPE;
    r.ch.MCTYPE.set(st.NPARAM < 3 ? "TURN" : "MILL");
  }
  r.rs.CUTDIA = st.NPARAM >= 2 && st.LNUM[2] ? st.PARAM[2] * r.rs.UNITFC : 0.0;
  PPCUTT(r);
  if (!r.fl.LRESTR) r.fl.LCUTTR = true;
  ++r.ctl.NCUTR;
  if (r.prog->routines.afterCUTTER) r.prog->routines.afterCUTTER(r);
  if (!r.loop.noToolLoad) return;
  if (r.prog->loop.implicitLoad == ImplicitLoad::TurretFace) {
    implicitTurret(r);
    return;
  }

  st.NPARAM = 3;
  st.WORD[1].set("LOAD");
  st.WORD[2].set("TOOL");
  st.LNUM[1] = st.LNUM[2] = false;
  st.PARAM[3] = r.rs.TLSET;
  st.LNUM[3] = true;
  Line n;
  n.F(r.rs.TLSET, 16, 4);
  st.WORD[3].set(std::string_view(n).substr(std::string_view(n).find_first_not_of(' ') % 16));
  // The tool order grows with each implicit load as far as it has room; past
  // that the loads still happen, and the order keeps its last entries.
  ++r.loop.toolChanges;
  const int room = r.prog->words.toolRows < kToolRows ? r.prog->words.toolRows : kToolRows;
  if (r.loop.toolChanges <= room) {
    r.is.NTLSEQ = r.loop.toolChanges;
    r.tl.TLSEQ[r.is.NTLSEQ] = r.rs.TLSET;
  } else if (r.loop.toolChanges == room + 1) {
    warn(r, Msg::ToolOrderFull, st.ISN);
  }
  PPLOAD(r);
}

// Tolerances: a statement without its value changes nothing.
void doIntol(Run& r) {
  double v;
  if (numWord(r, 2, v)) r.rs.INTOL = v * lengthFactor(r, r.rs.UNITFC);
}
void doOuttol(Run& r) {
  double v;
  if (numWord(r, 2, v)) r.rs.OUTTOL = v * lengthFactor(r, r.rs.UNITFC);
}

// Direction at the start of the next circle (not scaled: a direction). It
// turns with the frame the machine's points are turned into: the tables'
// rotation while the part turns with them, or the TRACUT matrix. A
// direction only rotates, so the matrix's translation is left out.
void doIndirv(Run& r) {
  Vec3 v;
  for (int k = 0; k < 3; ++k)
    if (!numWord(r, k + 2, v[static_cast<std::size_t>(k)])) return;
  r.geo.CIRVT = turnVector(r, mapPoint(r, PointUse::Direction, v));
}
void doMultax(Run& r) { r.fl.LMOVAR = true; }

void motion(Run& r);

// An arc cuts from where the tool stands. After a tool change (RESTAR,
// OPSKIP/OFF) the tool waits at the change position, spindle stopped, for
// the restart of the next motion: an arc that comes first gets it at its
// start, as a GOTO of the last point (with the last tool axis) makes it.
void restartAtArcStart(Run& r) {
  if (!r.fl.LRESTR || r.fl.LHELP) return;
  // The motion routines see a GOTO of three words (no tool axis of its own);
  // the circle statement comes back for the circle stage.
  const Params circle = r.st;
  r.st.NPARAM = 4;
  r.st.WORD[1].set("GOTO");
  for (std::size_t k = 0; k < 3; ++k) {
    r.geo.CUTPT[k] = r.geo.CLAST[k];
    r.st.LNUM[k + 2] = true;
  }
  motion(r);
  r.st = circle;
}

// The circle stage. An arc is no point of a cycle: an armed or active
// cycle stands aside while it is cut.
void arcStage(Run& r) {
  const CycleAside aside = cycleAside(r);
  restartAtArcStart(r);
  circleStage(r);
  cycleBack(r, aside);
}

// CIRCLE, MOVARC, GOFWD: the circle stage.
void doCircle(Run& r) { arcStage(r); }

// TLON alone says nothing about a circle; with a drive statement after it,
// it is one.
void doTlon(Run& r) {
  if (r.st.NPARAM <= 1) return;
  arcStage(r);
}

void doCycle(Run& r) { PPCYCL(r, 1); }

// The tool axis of a FROM or GOTO (words 5-7, not scaled). Without one, the
// stored axis stands for it (the statement then counts as one of seven
// words), or the stored axis goes back to the spindle axis while the CL tool
// vector keeps the last one given.
void motionAxis(Run& r) {
  Geom& g = r.geo;
  if (r.prog->loop.motionAxis == MotionAxis::None) return;
  if (r.st.NPARAM >= 5) {
    for (std::size_t k = 0; k < 3; ++k) g.TLAXIS[k] = r.st.PARAM[k + 5];
    g.TLVEC = g.TLAXIS;
    return;
  }
  switch (r.prog->loop.motionAxis) {
    case MotionAxis::Stored:
      g.TLVEC = g.TLAXIS;
      r.st.NPARAM = 7;
      break;
    case MotionAxis::ResetToZ:
      g.TLAXIS = {0, 0, 1};
      break;
    case MotionAxis::None:
      break;
  }
}

// FROM in the main pass: the point (scaled) and the tool axis (not scaled;
// the stored one when none is given) become the current motion values. The
// start position itself was taken by the pre-pass, so PPFROM changes nothing
// more. A statement that does not give a whole point and axis is reported and
// changes nothing.
void doFrom(Run& r) {
  if (!fromWords(r)) return;
  const Params& st = r.st;
  const double u = r.rs.UNITFC;
  r.geo.CUTPT = mapPoint(r, PointUse::Main, {st.PARAM[2] * u, st.PARAM[3] * u, st.PARAM[4] * u});
  motionAxis(r);
  if (r.prog->loop.motionSetsMultax) r.fl.LMOVAR = true;
  PPFROM(r);
  if (r.prog->loop.fromSetsLast)
    for (std::size_t i = 0; i < 3; ++i) r.geo.CLAST[i] = r.geo.CUTPT[i];
}

void doPplist(Run& r) {
  if (r.st.NPARAM < 2) return;
  const Text<16>& w = r.st.WORD[2];
  if (w.starts("OFF")) {
    r.f.lst.close();  // the listing stays closed for the rest of the run
    r.is.LSTMOD = 0;
    r.fl.LMIXED = false;
  } else if (w.starts("FORMAT")) {
    r.is.LSTMOD = 1;
    r.fl.LMIXED = false;
  } else if (w.starts("MIXED")) {
    r.is.LSTMOD = 2;
    r.fl.LMIXED = true;
  }
}

void doDebug(Run& r) {
  if (r.st.NPARAM < 3 || !r.st.WORD[2].starts("SEC4")) return;
  if (r.st.WORD[3].starts("OFF")) {
    r.is.DBGLVL = 0;
  } else if (r.st.LNUM[3]) {
    r.is.DBGLVL = static_cast<int>(std::trunc(r.st.PARAM[3]));
  }
}

void doPcut(Run& r) { r.fl.LPCOFF = r.st.NPARAM >= 2 && r.st.WORD[2].starts("OFF"); }

void doFini(Run& r) { ENDRUN(r); }

// Words from..to of the statement are numbers.
bool numbers(const Params& st, int from, int to) {
  for (int k = from; k <= to; ++k)
    if (!st.LNUM[k]) return false;
  return true;
}

// A motion statement whose coordinates are missing or are no numbers would
// take values left over from an earlier statement: it is refused and makes
// no move. GOTO takes x, y, z and optionally i, j, k (a tool axis of one or
// two components is refused too); GODLTA takes dx, dy, dz.
bool motionWords(Run& r, bool withAxis) {
  const Params& st = r.st;
  const int n = st.NPARAM;
  if (n < 4 || (withAxis && (n == 5 || n == 6))) {
    error(r, Msg::WrongParameterCount, st.ISN);
    return false;
  }
  if (!numbers(st, 2, 4) || (withAxis && n >= 7 && !numbers(st, 5, 7))) {
    error(r, Msg::NumberExpected, st.ISN);
    return false;
  }
  return true;
}

// The motion statement goes to the machine's GOTO, or to the core's.
void motion(Run& r) {
  if (!r.fl.LHELP) r.loop.moved = true;
  cycleResume(r);
  rowHandler(*r.prog, PPGOTO, &Routines::PPGOTO)(r);
}

// Words 2-4 of the statement, scaled, in the machine's coordinates.
Vec3 statementPoint(const Run& r) {
  const double u = r.rs.UNITFC;
  return mapPoint(r, PointUse::Main, {r.st.PARAM[2] * u, r.st.PARAM[3] * u, r.st.PARAM[4] * u});
}

void doGodlta(Run& r) {
  if (!motionWords(r, false)) return;
  const Vec3 d = statementPoint(r);
  for (std::size_t k = 0; k < 3; ++k) r.geo.CUTPT[k] = d[k] + r.geo.CLAST[k];
  motion(r);
}

void doGoto(Run& r) {
  if (!motionWords(r, r.prog->loop.motionAxis != MotionAxis::None)) return;
  Geom& g = r.geo;
  g.CUTPT = statementPoint(r);
  const bool axisGiven = r.st.NPARAM >= 5;
  motionAxis(r);
  if (!axisGiven && r.prog->loop.motionAxis == MotionAxis::Stored) {
    Line l;
    l.A("<< TLAXIS = ").F(g.TLAXIS[0], 12, 6).F(g.TLAXIS[1], 12, 6).F(g.TLAXIS[2], 12, 6);
    r.lst(l);
  }
  if (r.prog->loop.motionSetsMultax) r.fl.LMOVAR = true;
  motion(r);
}

// PPRINT, or DISPLY while the DISPLY state sends operator messages there.
void doPprint(Run& r) {
  if (r.prog->loop.pprintToDisply && r.fl.LDISP && !r.fl.LHELP) {
    r.st.WORD[1].set("DISPLY");
    PPDISP(r);
    return;
  }
  PPPPRI(r);
}

// PROBE: the statement's case of the probing handler.
void doProbe(Run& r) { PPPROB(r, 1); }

// What the reader found wrong with the statement it read, reported. True
// when the statement must not be carried out.
bool readerFaults(Run& r) {
  const Params& st = r.st;
  if (st.cutLine) {
    // Whatever stood past column 120 is lost: a number cut there would be a
    // wrong position.
    error(r, Msg::InvalidSyntax, st.ISN);
    report(r, Msg::LineCutStatementDropped);
    return true;
  }
  if (st.cutText) {
    warn(r, Msg::InvalidSyntax, st.ISN);
    report(r, Msg::LineCutTextCut);
  }
  if (st.joinedStatement) {
    error(r, Msg::InvalidSyntax, st.ISN);
    report(r, Msg::JoinedStatementDropped);
  }
  if (st.badNumber) {
    // A coordinate that cannot be read must not become a wrong position.
    error(r, Msg::NumberExpected, st.ISN);
    if (st.hugeNumber) report(r, Msg::HugeNumber);
    return true;
  }
  if (st.tooManyWords) error(r, Msg::WrongParameterCount, st.ISN);
  return false;
}

// ---------------------------------------------------------------- the dispatch table

enum class Act : unsigned char {
  Ignore,  // nothing happens; next statement
  Loop,    // handled by the loop itself; next statement
  Motion,  // handled by the loop, then the re-dispatch test
  Call,    // a word handler, then the re-dispatch test
};

struct Entry {
  std::string_view word;  // keyword
  int n;                  // leading characters compared; 0: the whole word
  Act act;
  Handler fn;             // the core's handler; nullptr: none in this build
  Slot slot;              // the machine's routine in place of fn, when the program's row has one
  unsigned progs;         // programs whose chain holds the entry
};

// In the order the loop tests them; the first match wins, so a prefix entry
// (LOAD, END) catches every longer word that begins with it. The words a
// CAM system writes for its own use come first; then the words the loop
// handles itself; then the handlers of the postprocessor words. One order
// serves the four programs: each program's chain is its entries in this
// order (the effective-table tests compare them with the machines' tables).
// clang-format off
constexpr Entry kDispatch[] = {
  // word      n  act           handler   slot                  programs
  {"COPY",     4, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"INDEX",    5, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"SYNCTR",   6, Act::Ignore,  nullptr,  nullptr,              WHOLE_CORE},
  {"END-OF",   6, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"TOOLPA",   6, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"MSYS",     0, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"PAINT",    5, Act::Ignore,  nullptr,  nullptr,              ALL},
  // handled by the loop
  {"CUTTER",   6, Act::Loop,    doCutter, nullptr,              ALL},
  {"FROM",     4, Act::Loop,    doFrom,   nullptr,              ALL},
  {"INTOL",    5, Act::Loop,    doIntol,  nullptr,              ALL},
  {"OUTTOL",   6, Act::Loop,    doOuttol, nullptr,              ALL},
  {"INDIRV",   6, Act::Loop,    doIndirv, nullptr,              ALL},
  {"AUTOPS",   6, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"MOVARC",   6, Act::Loop,    doCircle, nullptr,              ALL},
  {"MULTAX",   6, Act::Loop,    doMultax, nullptr,              ALL},
  {"GODLTA",   6, Act::Motion,  doGodlta, nullptr,              ALL},
  {"GOTO",     4, Act::Motion,  doGoto,   nullptr,              ALL},
  {"CIRCLE",   6, Act::Loop,    doCircle, nullptr,              ALL},
  {"TLON",     4, Act::Loop,    doTlon,   nullptr,              ALL},
  {"GOFWD",    5, Act::Loop,    doCircle, nullptr,              ALL},
  {"PPLIST",   6, Act::Loop,    doPplist, nullptr,              ALL},
  {"DEBUG",    5, Act::Loop,    doDebug,  nullptr,              ALL},
  {"PSIS",     0, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"PCUT",     4, Act::Loop,    doPcut,   nullptr,              ALL},
  {"FINI",     4, Act::Loop,    doFini,   nullptr,              ALL},
  // postprocessor words
  {"AUXFUN",   6, Act::Call,    PPAUXF,   nullptr,              ALL},
  {"CLAMP",    5, Act::Call,    PPCLAM,   nullptr,              FIVE_AXIS},
  {"CLEARP",   6, Act::Call,    PPCLEA,   nullptr,              ALL},
  {"COOLNT",   6, Act::Call,    PPCOOL,   nullptr,              ALL},
  {"CUTCOM",   6, Act::Call,    PPCUTC,   nullptr,              ALL},
  {"TAPER",    5, Act::Call,    nullptr,  &Routines::PPTAPR,    LATHE},
  {"CYCLE",    5, Act::Call,    doCycle,  nullptr,              ALL},
  {"DISPLY",   6, Act::Call,    PPDISP,   nullptr,              ALL},
  {"DWELL",    5, Act::Call,    PPDWEL,   nullptr,              ALL},
  {"DELAY",    5, Act::Call,    PPDWEL,   nullptr,              ALL},
  {"END",      3, Act::Call,    PPEND,    nullptr,              ALL},
  {"FEDRAT",   6, Act::Call,    PPFEDR,   &Routines::PPFEDR,    ALL},
  {"GOHOME",   6, Act::Call,    PPGOHO,   &Routines::PPGOHO,    ALL},
  {"INSERT",   6, Act::Call,    PPINSE,   nullptr,              ALL},
  {"LIMITS",   6, Act::Call,    PPLIMI,   nullptr,              ALL},
  {"LINTOL",   6, Act::Call,    PPLINT,   nullptr,              FIVE_AXIS},
  {"LOAD",     4, Act::Call,    PPLOAD,   &Routines::PPLOAD,    ALL},
  {"LOADTL",   6, Act::Call,    PPLOAD,   &Routines::PPLOAD,    ALL},
  {"MACHIN",   6, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"MCHTOL",   6, Act::Call,    PPMCHT,   nullptr,              MILL},
  {"ORIGIN",   6, Act::Call,    PPORIG,   nullptr,              ALL},
  {"OPSTOP",   6, Act::Call,    PPOPST,   nullptr,              ALL},
  {"OPSKIP",   6, Act::Call,    PPOPSK,   nullptr,              ALL},
  {"PARTNO",   6, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"PIVOTZ",   6, Act::Call,    PPPIVZ,   nullptr,              MILL},
  {"PLABEL",   6, Act::Call,    PPPLAB,   nullptr,              ALL},
  {"PPRINT",   6, Act::Call,    doPprint, nullptr,              ALL},
  {"PREFUN",   6, Act::Call,    PPPREF,   nullptr,              ALL},
  {"PITCH",    0, Act::Call,    PPPITC,   &Routines::PPPITC,    H},
  {"PROBE",    5, Act::Call,    doProbe,  nullptr,              ALL},
  {"PITCH",    5, Act::Call,    PPPITC,   &Routines::PPPITC,    LATHE},
  {"THREAD",   6, Act::Call,    nullptr,  &Routines::PPTHRE,    LATHE},
  {"TURRET",   6, Act::Call,    nullptr,  &Routines::PPTURR,    LATHE},
  {"DPRINT",   6, Act::Call,    PPDPRI,   nullptr,              MILL},
  {"RAPID",    5, Act::Call,    PPRAPI,   nullptr,              ALL},
  {"RELOAD",   6, Act::Call,    PPRELO,   nullptr,              MILL},
  {"RESTAR",   6, Act::Call,    PPREST,   nullptr,              ALL},
  {"REWIND",   6, Act::Call,    PPREWI,   nullptr,              ALL},
  {"ROTATE",   6, Act::Call,    PPROTA,   nullptr,              MILL},
  {"ROTABL",   6, Act::Call,    PPROTA,   nullptr,              MILL},
  {"MODE",     4, Act::Call,    doMode,   nullptr,              ALL},
  {"NOCYCL",   6, Act::Call,    PPNOCY,   nullptr,              MILL},
  {"RETRCT",   6, Act::Call,    PPRETR,   nullptr,              ALL},
  {"RESET",    5, Act::Call,    PPRESE,   nullptr,              ROTARY_TABLES},
  {"SELECT",   6, Act::Call,    PPSELE,   nullptr,              ALL},
  {"SEQNO",    5, Act::Call,    PPSEQN,   nullptr,              ALL},
  {"SET",      3, Act::Call,    doSet,    nullptr,              ALL},
  {"SPINDL",   6, Act::Call,    PPSPIN,   &Routines::PPSPIN,    ALL},
  {"STOP",     4, Act::Call,    PPSTOP,   nullptr,              ALL},
  {"TRANS",    5, Act::Call,    PPTRAN,   nullptr,              ALL},
  {"TRACUT",   6, Act::Call,    PPTRAC,   nullptr,              MILL},
  {"TLAXIS",   6, Act::Call,    PPTLAX,   nullptr,              MILL},
  {"TLSTCK",   6, Act::Call,    nullptr,  &Routines::PPTLST,    LATHE},
  {"TLDATA",   6, Act::Call,    PPTLDA,   nullptr,              ALL},
  {"TOOLNO",   6, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"TPRINT",   6, Act::Call,    PPTPRI,   nullptr,              ALL},
  {"IPRINT",   6, Act::Ignore,  nullptr,  nullptr,              ALL},
  {"UNITS",    5, Act::Call,    PPUNIT,   nullptr,              ALL},
  {"ZHOME",    5, Act::Call,    PPZHOM,   nullptr,              ALL},
};
// clang-format on

constexpr auto kDispatchKeys = keysOf(kDispatch);

// The entries by the first character of their keyword, each list in table
// order. Every keyword is compared from its first character on, so a word
// can match only the entries of its own first character, and the first of
// those that matches is the first match of the whole table.
constexpr int kEntries = static_cast<int>(sizeof kDispatch / sizeof kDispatch[0]);
static_assert(kEntries < 256);
struct ByFirst {
  std::uint8_t from[257];      // the list of character c is at[from[c]] .. at[from[c + 1] - 1]
  std::uint8_t at[kEntries];  // entry numbers
};
constexpr ByFirst kByFirst = [] {
  ByFirst t{};
  int count[256] = {};
  for (const Entry& e : kDispatch) ++count[static_cast<unsigned char>(e.word[0])];
  for (int c = 0; c < 256; ++c) t.from[c + 1] = static_cast<std::uint8_t>(t.from[c] + count[c]);
  int next[256] = {};
  for (int i = 0; i < kEntries; ++i) {
    const unsigned char c = static_cast<unsigned char>(kDispatch[i].word[0]);
    t.at[t.from[c] + next[c]++] = static_cast<std::uint8_t>(i);
  }
  return t;
}();
static_assert(kDispatch[kByFirst.at[kByFirst.from[static_cast<unsigned char>('G')]]].word == "GODLTA");

// The part of the loop that reports a word without a handler.
void noHandler(Run& r) {
  int result = 1;
  (r.prog->routines.PPWORD ? r.prog->routines.PPWORD : PPWORD)(r, result);
  if (result != 0) error(r, Msg::UnrecognizedMajorWord, r.st.ISN, r.st.WORD[1].sv());
}

}  // namespace

std::span<const KeyRow> dispatchKeys() { return kDispatchKeys.k; }

void DISPAT(Run& r) {
  for (;;) {
    r.fl.LMCALL = false;
    const Text<16>& w = r.st.WORD[1];
    if (w.starts("CSYS")) return;
    if (macroStage(r)) {
      // User syntax may write a line for FINI; the run ends all the same
      // (and at the end of the file, where the loop reads FINI for ever).
      if (r.st.WORD[1].starts("FINI")) ENDRUN(r);
      return;
    }
    if (r.st.NPARAM == 1 && w == ".") return;

    const Entry* hit = nullptr;
    const std::string_view word = w.trim();
    if (!word.empty()) {
      const unsigned char c = static_cast<unsigned char>(word[0]);
      for (int j = kByFirst.from[c]; j < kByFirst.from[c + 1]; ++j) {
        const Entry& e = kDispatch[kByFirst.at[j]];
        if (r.prog->holds(e.progs) && keyMatches(e.word, e.n, word)) {
          hit = &e;
          break;
        }
      }
    }

    if (hit && hit->act == Act::Ignore) return;
    const Handler fn = hit ? rowHandler(*r.prog, hit->fn, hit->slot) : nullptr;
    if (fn) {
      // A statement whose register the configuration lacks writes nothing.
      if (hit->act == Act::Call && !r.fl.LHELP && !neededRegisters(r)) return;
      fn(r);
      if (hit->act == Act::Loop) return;
    } else {
      // No entry, or its handler is not part of this build.
      noHandler(r);
    }
    if (!r.fl.LMCALL) return;
  }
}

void PPMC(Run& r, int argc, char** argv) {
  r.fl.LHELP = false;
  LAYOUT(r);

  // No register is set.
  r.reg.reset();

  FILOPN(r, argc, argv);
  startState(r);
  r.f.src = &r.f.apt;
  r.fl.LMIXED = false;

  PREPAS(r);

  // Main pass.
  r.fl.LMIXED = !r.loop.echoOff;
  r.st.ISN = 0;
  r.f.src = &r.f.apt;
  for (;;) {
    checkRun(r);
    ++r.st.ISN;
    r.op.POSOUT[0] = r.reg.value(RN_X1);
    r.op.POSOUT[1] = r.reg.value(RN_Y1);
    r.op.POSOUT[2] = r.reg.value(RN_Z1);
    r.op.POSOUT[3] = r.reg.value(RN_A1);
    r.op.POSOUT[4] = r.reg.value(RN_B1);
    r.op.POSOUT[5] = r.reg.value(RN_C1);

    int nw = 0, nlines = 0;
    APTRX(r, *r.f.src, nw, nlines);
    r.st.NAPTW = nlines;
    if (nlines < 0) {
      if (r.st.endInStatement) {
        // The last statement was continued onto a line that never came: it
        // is lost, and that is an error, not the end of the program.
        error(r, Msg::ReadPastEnd, r.st.ISN);
        report(r, Msg::EndInContinuedStatement);
      }
      if (endOfSource(r)) continue;
      warn(r, Msg::EndBeforeFini, r.st.ISN);
      for (int k = 1; k < 36; ++k) r.st.WORD[k].set("FINI");
    }
    r.st.NPARAM = nw;
    if (nlines >= 0 && nw == 1 && r.st.WORD[1].at(1) == '.' && !r.st.cutLine) continue;
    if (nlines >= 0 && readerFaults(r)) continue;
    if (nlines < 0) r.st.NPARAM = 1;

    // A statement ahead of the FROM in the units in force at its place.
    const double factor = r.rs.UNITFC, place = placeFactor(r);
    if (place > 0) r.rs.UNITFC = place;
    DISPAT(r);
    if (place > 0) r.rs.UNITFC = factor;
    placeTaken(r);
  }
}

[[noreturn]] void ENDRUN(Run& r) {
  if (r.fl.LPCOFF) {
    Line l = freeForm(" %%% WARNING: END OF PROGRAM WITH PCUT/OFF");
    r.f.nc.line(l);
    r.lst(l);
    r.sta(l);
    r.con_(l);
  }
  finishProgram(r);
  // The NC program is whole on disk before the listing and the status file
  // say how the run ended: a failure of its last write stops the run in them.
  r.f.nc.close();
  checkRun(r);

  // The counts and the banner. The listing and status file get their lines
  // and every file is closed before the console shows how the run ended: a
  // banner never stands over a file that could not be written whole.
  std::vector<std::string> con;
  Line l;
  if (r.ctl.NWARN > 0) {
    con.emplace_back();
    r.lst("");
    l.clear();
    l.I(r.ctl.NWARN, 4).A(" WARNINGS FOUND DURING POSTPROCESSING");
    con.emplace_back(l.str());
    r.lstSta(l);
  }
  if (r.ctl.NERR == 0) {
    con.emplace_back();
    con.emplace_back(freeForm(" ************************************************").str());
    con.emplace_back(freeForm(" **  SUCCESSFUL TERMINATION OF POSTPROCESSING  **").str());
    con.emplace_back(freeForm(" ************************************************").str());
    con.emplace_back();
    r.lstSta("");
    l.clear();
    l.A(" TOTAL MACHINING TIME  = ", 25);
    if (r.prog->words.timeFixed)
      l.F(r.rs.TOTTIM, 10, 2);
    else
      l.G(r.rs.TOTTIM, 9, 3);
    con.emplace_back(l.str());
    r.lstSta(l);
    l.clear();
    l.A(" PROGRAM SIZE IN BYTES = ", 25).I(r.ctl.NBYTES, 8);
    con.emplace_back(l.str());
    r.lstSta(l);
  } else {
    l.clear();
    l.I(r.ctl.NERR, 4).A(" ERRORS FOUND DURING POSTPROCESSING");
    con.emplace_back(l.str());
    r.lstSta(l);
    con.emplace_back();
    for (std::string_view t : {" **************************************************",
                               " ** UNSUCCESSFUL TERMINATION OF POSTPROCESSING !! *",
                               " **************************************************", "",
                               " ---------------------------------------------",
                               " Edit .NCStat file for ERROR & TRAVEL Summary ",
                               " Edit .NCList file for details using Find !!! ",
                               " ---------------------------------------------"})
      con.emplace_back(t.empty() ? std::string() : freeForm(t).str());
  }
  if (!closeFiles(r)) {
    report(r, Msg::RunAborted);
    PAWS(r);
    throw RunStop{kExitFatal};
  }
  for (const std::string& c : con) r.con_(c);
  PAWS(r);
  throw RunStop{r.ctl.NERR == 0 ? kExitOk : kExitErrors};
}

}  // namespace zem
