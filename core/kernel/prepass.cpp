// The pre-passes: statements that take effect before anything else of the
// part program, wherever they stand in it. Each pass reads the part program
// from the start and leaves it rewound: the machine configuration and the NC
// file, the tool changes, the part number, the start position, and the
// optional set-up sheet and tool list at the head of the NC program.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/looprules.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/kernel/stages.h"
#include "core/motion/setup.h"
#include "core/output/config.h"
#include "core/output/mode.h"
#include "core/output/set.h"
#include "core/output/units.h"
#include "core/words/words.h"

namespace zem {

namespace {

// Word handlers the passes hand a statement to. nullptr: the handler is not
// part of this build; the pass then reports the statement it found.
struct PassHandler {
  std::string_view word;  // the statement's word, for the report
  Handler fn;
};
constexpr PassHandler kPart = {"PARTNO", PPPART};   // program header
constexpr PassHandler kFrom = {"FROM", PPFROM};     // PPFROM: start position
constexpr PassHandler kDisp = {"DISPLY", PPDISP};   // set-up sheet texts

void hand(Run& r, const PassHandler& h) {
  if (h.fn)
    h.fn(r);
  else
    notBuilt(r, h.word);
}

// Reads the next statement of the part program (NPARAM set). False at the
// end of the file. A pass looks for a few kinds of statement: only those
// whose major word begins with one of `wanted` are taken apart whole, the
// others come with their major word alone (texts always come whole).
bool next(Run& r, const MajorWords& wanted, int* lines = nullptr) {
  checkRun(r);
  int nw = 0, nlines = 0;
  APTRX(r, r.f.apt, nw, nlines, wanted);
  if (nlines < 0) return false;
  r.st.NPARAM = nw;
  if (lines) *lines = nlines;
  return true;
}

bool major(const Run& r, std::string_view w) { return r.st.WORD[1].starts(w); }

// Value of word k when it is a number the statement holds, else 0: a missing
// word must not bring in a value of an earlier statement.
double value(const Run& r, int k) { return k <= r.st.NPARAM && r.st.LNUM[k] ? r.st.PARAM[k] : 0.0; }

// ---------------------------------------------------------------- pass 1

[[noreturn]] void ncStop(Run& r, Msg why, std::string_view name) {
  report(r, why, name);
  PAWS(r);
  throw RunStop{kExitFatal};
}

void machinePass(Run& r) {
  r.loop.machinLines = 0;
  for (;;) {
    int lines = 0;
    if (!next(r, "MACHIN", &lines) || major(r, "FINI")) break;
    if (major(r, "MACHIN")) {
      r.loop.machinLines = lines;
      break;
    }
  }
  if (r.loop.machinLines == 0) {
    warn(r, Msg::NoMachin, r.st.ISN);
    r.st.WORD[1].set("MACHIN");
    r.st.WORD[2].set("DUMMY");
    r.st.LNUM[2] = false;
    r.st.NPARAM = 2;
  }
  PPMACH(r);

  // The load point is where the first block starts from; nothing is marked.
  for (const LoadPreset& p : r.prog->loop.loadPreset)
    r.reg.preset(p.reg, r.geo.LOADPT[static_cast<std::size_t>(p.index)]);

  std::string_view ext = r.ch.VRXEXT.trim();
  std::string name = std::string(r.ch.FSTEM.trim()) + "." + std::string(ext);
  r.con_("");
  Line l;
  l.A("DATA FILE   = ").A(Text<256>(name).sv());
  r.con_(l);
  // The extension comes from the configuration: it may not lead elsewhere,
  // and the NC program may not take the part program's place.
  bool safe = !ext.empty() && ext.find_first_of("/\\:") == std::string_view::npos && ext.find("..") == std::string_view::npos;
  if (!safe) ncStop(r, Msg::BadNcExtension, ext);
  if (name == r.f.aptName || sameFile(name, r.f.aptName))
    ncStop(r, Msg::NcReplacesInput, name);
  if (!r.f.nc.openHeld(name)) ncStop(r, Msg::CannotWriteNc, name);
  r.f.nc.plainText(true);
  r.f.apt.rewind();
  PPHEDR(r);
  r.loop.noToolLoad = true;
}

// ---------------------------------------------------------------- pass 2

// The tool a statement changes to, when it is a tool change the pre-pass
// counts (the tool in `tool`).
bool toolChange(const Run& r, double& tool) {
  const Params& st = r.st;
  // A statement of its major word alone changes no tool (most of those the
  // pass reads come so).
  if (st.NPARAM < 2) return false;
  if (r.prog->loop.toolChangeWord == ToolChangeWord::Turret) {
    // TURRET/QUADRT,q only sets the tool nose; the station is word 3.
    if (!major(r, "TURRET")) return false;
    if (st.NPARAM == 3 && st.WORD[2].starts("QUADRT")) return false;
    tool = value(r, 3);
    return true;
  }
  // LOADTL/n,m is no tool change.
  if (major(r, "LOADTL") && st.NPARAM == 3 && st.LNUM[2] && st.LNUM[3]) return false;
  if (!major(r, "LOAD")) return false;
  if (!(major(r, "LOADTL") || st.WORD[2].starts("TOOL") || st.WORD[2].starts("MILL") || st.WORD[2].starts("DRILL")))
    return false;
  // LOADTL/n names the tool in word 2, LOAD/TOOL,n (MILL, DRILL) in word 3.
  // A tool number that is no whole number names no tool: the change is
  // refused.
  tool = st.LNUM[2] ? value(r, 2) : value(r, 3);
  return wholeToolNumber(tool);
}

// The word of the tool changes: LOAD (four characters) or TURRET.
std::string_view toolKey(const Run& r) {
  return r.prog->loop.toolChangeWord == ToolChangeWord::Turret ? "TURRET" : "LOAD";
}

// The first statement of the tools, where the start position and the
// set-up sheet end.
bool toolWord(const Run& r) { return major(r, toolKey(r)); }

// The tool changes, and the macro files that CALL/ statements name (files
// the run will read).
void toolPass(Run& r) {
  int count = 0;
  const MajorWords wanted = {toolKey(r), "CALL"};
  while (next(r, wanted) && !major(r, "FINI")) {
    if (major(r, "CALL")) {
      std::string macro;
      if (macroFile(r, macro) && std::find(r.f.reads.begin(), r.f.reads.end(), macro) == r.f.reads.end())
        r.f.reads.push_back(macro);
    }
    double tool = 0;
    if (!toolChange(r, tool)) continue;
    if (++count > kMaxToolChanges) {
      Line n;
      n.I(count, 4);
      report(r, Msg::TooManyToolChanges, n);
      report(r, Msg::AbnormallyTerminated);
      throw RunStop{kExitFatal};
    }
    r.tl.TLSEQ[count] = tool;
    r.loop.noToolLoad = false;
  }
  r.is.NTLSEQ = count;
  r.loop.toolChanges = count;
  r.f.apt.rewind();
}

// ---------------------------------------------------------------- pass 3

void partPass(Run& r) {
  bool found = false;
  while (next(r, "PARTNO") && !major(r, "FINI")) {
    if (major(r, "PARTNO")) {
      found = true;
      break;
    }
  }
  if (found) {
    hand(r, kPart);
  } else {
    warn(r, Msg::MissingPartno, r.st.ISN);
    std::string_view text = "0001 NO PARTNO DEFINED DEFAULT PART ID ";
    for (int p = 1; p <= 120; ++p)
      r.st.CARD.at(p) = p <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(p - 1)] : ' ';
    hand(r, kPart);
    r.fl.LPARTN = true;
  }
  r.f.apt.rewind();
}

// ---------------------------------------------------------------- pass 4

// Statements ahead of the FROM that set the units its point and the codes
// of its sequence are in, with what the pass takes of them (their units,
// nothing reported: the main pass takes each whole, in its place). The
// main loop compares SET on three characters and MODE on four.
struct UnitsAhead {
  std::string_view word;
  Handler take;
};
constexpr UnitsAhead kUnitsAhead[] = {
    {"SET", setUnitsAhead},
    {"MODE", modeUnitsAhead},
};
// The statements the pass takes apart whole: the FROM and those above.
constexpr MajorWords kFromPassWords = {"FROM", "SET", "MODE"};
static_assert([] {
  for (const UnitsAhead& u : kUnitsAhead)
    if (!kFromPassWords.whole(u.word)) return false;
  return true;
}());

void fromPass(Run& r) {
  bool found = false;
  // The FROM stands in the units the statements ahead of it set: its point
  // is scaled and written, and its sequence codes the units, as the main
  // pass would there. The units stay (with the lengths the run holds, which
  // follow them): the main pass meets those statements again in their
  // places and finds the units they set already in force.
  // A statement ahead of the FROM can also set the frame of the machine's
  // points (the lathe's spindle axis): the machine reads such statements.
  const Handler ahead = r.prog->routines.aheadOfFROM;
  // The units at the start: the main pass takes the statements ahead of the
  // FROM in the units in force at their places.
  const double startFactor = r.rs.UNITFC;
  const bool startMetric = metricOutput(r);
  // Statements after FINI are not part of the program.
  while (next(r, kFromPassWords) && !major(r, "FINI") && !toolWord(r)) {
    if (major(r, "FROM")) {
      // A FROM without a whole point is no start position: the run starts
      // at the load point, and the main pass reports the statement.
      found = !fromFault(r);
      break;
    }
    for (const UnitsAhead& u : kUnitsAhead)
      if (major(r, u.word)) u.take(r);
    if (ahead) ahead(r);
  }
  r.loop.ahead.active = startFactor != r.rs.UNITFC || startMetric != metricOutput(r);
  r.loop.ahead.factor = startFactor;
  r.loop.ahead.metric = startMetric;
  Params& st = r.st;
  const std::array<double, 4>& load = r.geo.LOADPT;
  if (found) {
    const double u = r.rs.UNITFC;
    r.geo.CUTPT = mapPoint(r, PointUse::FromPass, {value(r, 2) * u, value(r, 3) * u, value(r, 4) * u});
    // A machine whose FROM and GOTO leave the CL tool vector alone without
    // an axis takes the start's vector only from a multi-axis program.
    if (r.prog->loop.motionAxis == MotionAxis::ResetToZ && st.NPARAM == 7 && r.fl.LMOVAR)
      for (int i = 0; i < 3; ++i) r.geo.TLVEC[static_cast<std::size_t>(i)] = value(r, i + 5);
    hand(r, kFrom);
  } else {
    warn(r, Msg::MissingFrom, st.ISN);
    Line l;
    l.A(" HOME / ").F(load[0], 12, 4).F(load[1], 12, 4).F(load[2], 12, 4);
    r.lst(l);
    // A FROM at the load point, tool axis along Z.
    const double v[8] = {0, 0, load[0], load[1], load[2], 0, 0, 1};
    st.NPARAM = 7;
    st.WORD[1].set("FROM");
    for (int k = 2; k <= 7; ++k) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.4f", v[k]);
      st.WORD[k].set(buf);
      st.LNUM[k] = true;
      st.PARAM[k] = v[k];
    }
    for (std::size_t i = 0; i < 3; ++i) r.geo.CUTPT[i] = load[i];
    r.geo.TLVEC = {0, 0, 1};
    hand(r, kFrom);
    r.fl.LFROM = true;
  }
  r.f.apt.rewind();
}

// ---------------------------------------------------------------- pass 5

void setupSheetPass(Run& r) {
  while (next(r, "PPRINT") && !major(r, "FINI") && !toolWord(r) && !major(r, "CUTTER")) {
    if (!major(r, "PPRINT")) continue;
    r.st.WORD[1].set("DISPLY");
    hand(r, kDisp);
  }
  r.f.apt.rewind();
}

// ---------------------------------------------------------------- pass 6

// Characters of COMOPN before its first blank.
int openLength(const Run& r) {
  int n = 0;
  while (n < 6 && r.ch.COMOPN.at(n + 1) != ' ') ++n;
  return n;
}

// One tool list comment to the NC file: the opening characters, the text,
// the closing field.
void comment(Run& r, int open, std::string_view text) {
  Line l;
  l.A(r.ch.COMOPN.sub(1, open)).A(text).A(r.ch.COMCLS.sv());
  r.f.nc.line(l);
}

// The statement up to its last non-blank character within `cols` columns,
// parentheses turned into blanks (each reported in the listing). Returns the
// length kept.
int cleanText(Run& r, int cols) {
  int last = 0;
  for (int p = 1; p <= cols; ++p)
    if (r.st.CARD.at(p) != ' ') last = p;
  for (int p = 1; p <= last; ++p) {
    char& c = r.st.CARD.at(p);
    if (c == '(' || c == ')') {
      c = ' ';
      r.lst(freeForm("%%% WARNING: ILLEGAL CHARACTER IN COMMENT"));
    }
  }
  return last;
}

void toolListPass(Run& r) {
  const int open = openLength(r);
  Chars& ch = r.ch;
  Text<240>& card = r.st.CARD;
  while (next(r, "TPRINT") && !major(r, "FINI")) {
    if (major(r, "TPRINT")) {
      r.fl.LTPRNT = true;
      std::string_view key = card.sub(2, 3);
      for (int i = 0; i < ch.NTLTXT; ++i) {
        if (ch.TLTEXT[i].sub(1, 3) == key) {
          comment(r, open, std::string(key) + " -RECALL");
          r.fl.LTPRNT = false;
          break;
        }
      }
      int last = cleanText(r, r.prog->loop.toolListScanned);
      std::string_view text = last >= 2 ? card.sub(2, last - 1) : std::string_view();
      const std::size_t kept = static_cast<std::size_t>(r.prog->loop.toolListKept);
      if (text.size() > kept) text = text.substr(0, kept);
      // The list holds the first texts; a tool past them is listed as new.
      if (ch.NTLTXT < kToolTexts) ch.TLTEXT[ch.NTLTXT++].set(text);
      if (r.fl.LTPRNT) comment(r, open, std::string(text) + " ");
    } else if (major(r, "IPRINT")) {
      bool on = card.sub(2, 2) == "ON";
      if (r.fl.LTPRNT && !on) {
        int last = cleanText(r, 80);
        if (last >= 2) {
          for (int p = 2; p <= last; ++p)
            if (card.at(p) == '_') card.at(p) = ' ';
          comment(r, open, card.sub(2, last - 1));
        }
      } else if (on && !r.fl.LTPRNT) {
        r.fl.LTPRNT = true;
      }
    }
  }
  r.f.apt.rewind();
}

// SET/UNITS: a statement that sets the units the pass takes ahead.
bool unitsStatement(const Run& r) {
  return major(r, "SET") && r.st.NPARAM >= 2 && !r.st.LNUM[2] && r.st.WORD[2].starts("UNITS");
}

}  // namespace

double placeFactor(Run& r) {
  auto& a = r.loop.ahead;
  if (!a.active) return 0;
  // The FROM (or, without one, the first tool) ends the statements ahead.
  if (major(r, "FROM") || major(r, "FINI") || toolWord(r)) {
    a.active = false;
    return 0;
  }
  if (unitsStatement(r)) return 0;
  // The lengths the run holds were converted by each change of the output
  // units after this place.
  const bool metric = metricOutput(r);
  const double held = a.metric == metric ? 1.0 : (metric ? kMmPerInch : kInchPerMm);
  return a.factor * held;
}

void placeTaken(Run& r) {
  auto& a = r.loop.ahead;
  if (!a.active || !unitsStatement(r)) return;
  a.factor = r.rs.UNITFC;
  a.metric = metricOutput(r);
}

void PREPAS(Run& r) {
  r.f.apt.rewind();
  machinePass(r);
  toolPass(r);
  // Every file the run reads is known now: no output may be one of them.
  if (!startOutputs(r)) throw RunStop{kExitStartup};
  partPass(r);
  fromPass(r);
  if (r.fl.LPPLST) setupSheetPass(r);
  if (r.fl.LTLLST) toolListPass(r);
  // The pre-passes read the operation names of the whole program: the main
  // pass starts before the first of them.
  r.st.OPNAME.clear();
}

}  // namespace zem
