// The effective tables of the four programs: for each program (by its bit,
// whether or not its row is built yet), the rows of each fixed table that it
// holds, in the order they are matched, against the tables of its machine
// written out here by hand; and the prefix cases where the first match
// decides (LOAD catches LOADTL, M1 catches M10 where M10 is no name of its
// own, &10 is not &1, a program without RESTAR4 stores it as RESTAR).
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/kernel/kernel.h"
#include "core/kernel/program.h"
#include "core/kernel/routines.h"
#include "core/motion/motion.h"
#include "core/output/config.h"
#include "core/output/regs.h"
#include "core/output/set.h"

namespace zem {
namespace {

// A keyword as the tables list it: the word and the characters compared
// ("/0": the whole word).
std::string key(std::string_view word, int n) { return std::string(word) + "/" + std::to_string(n); }

// The rows a program holds, in table order.
std::vector<std::string> effective(std::span<const KeyRow> rows, unsigned prog) {
  std::vector<std::string> out;
  for (const KeyRow& k : rows)
    if (k.progs & prog) out.push_back(key(k.word, k.n));
  return out;
}

// The keyword a word is taken as in a program ("" when none).
std::string match(std::span<const KeyRow> rows, unsigned prog, std::string_view w) {
  for (const KeyRow& k : rows)
    if ((k.progs & prog) && keyMatches(k.word, k.n, w)) return std::string(k.word);
  return "";
}

// Every keyword compared on its own length.
std::vector<std::string> ownLength(std::initializer_list<std::string_view> words) {
  std::vector<std::string> out;
  for (std::string_view w : words) out.push_back(key(w, static_cast<int>(w.size())));
  return out;
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Prefix {
  std::string_view word;
  std::string_view h, d, t, s;  // the keyword it is taken as in H, D, T, S
};

void checkPrefixes(std::span<const KeyRow> rows, std::initializer_list<Prefix> cases) {
  for (const Prefix& c : cases) {
    EXPECT_EQ(match(rows, H, c.word), c.h) << "Halvetor " << c.word;
    EXPECT_EQ(match(rows, D, c.word), c.d) << "Drunmere " << c.word;
    EXPECT_EQ(match(rows, T, c.word), c.t) << "Tovrick " << c.word;
    EXPECT_EQ(match(rows, S, c.word), c.s) << "Salquin " << c.word;
  }
}

// ---------------------------------------------------------------- word dispatch

// The words the loop ignores or handles itself, then the chain of the
// postprocessor words, as each machine's main loop tests them.
const std::vector<std::string> kIgnoredCore = {key("COPY", 4),   key("INDEX", 5),  key("SYNCTR", 6), key("END-OF", 6),
                                               key("TOOLPA", 6), key("MSYS", 0),   key("PAINT", 5)};
const std::vector<std::string> kIgnoredSmall = {key("COPY", 4),   key("INDEX", 5), key("END-OF", 6),
                                                key("TOOLPA", 6), key("MSYS", 0),  key("PAINT", 5)};
const std::vector<std::string> kLoopWords = {
    key("CUTTER", 6), key("FROM", 4),   key("INTOL", 5),  key("OUTTOL", 6), key("INDIRV", 6), key("AUTOPS", 6),
    key("MOVARC", 6), key("MULTAX", 6), key("GODLTA", 6), key("GOTO", 4),   key("CIRCLE", 6), key("TLON", 4),
    key("GOFWD", 5),  key("PPLIST", 6), key("DEBUG", 5),  key("PSIS", 0),   key("PCUT", 4),   key("FINI", 4)};

const std::vector<std::string> kChainH = {
    key("AUXFUN", 6), key("CLAMP", 5),  key("CLEARP", 6), key("COOLNT", 6), key("CUTCOM", 6), key("CYCLE", 5),
    key("DISPLY", 6), key("DWELL", 5),  key("DELAY", 5),  key("END", 3),    key("FEDRAT", 6), key("GOHOME", 6),
    key("INSERT", 6), key("LIMITS", 6), key("LINTOL", 6), key("LOAD", 4),   key("LOADTL", 6), key("MACHIN", 6),
    key("MCHTOL", 6), key("ORIGIN", 6), key("OPSTOP", 6), key("OPSKIP", 6), key("PARTNO", 6), key("PIVOTZ", 6),
    key("PLABEL", 6), key("PPRINT", 6), key("PREFUN", 6), key("PITCH", 0),  key("PROBE", 5),  key("DPRINT", 6),
    key("RAPID", 5),  key("RELOAD", 6), key("RESTAR", 6), key("REWIND", 6), key("ROTATE", 6), key("ROTABL", 6),
    key("MODE", 4),   key("NOCYCL", 6), key("RETRCT", 6), key("RESET", 5),  key("SELECT", 6), key("SEQNO", 5),
    key("SET", 3),    key("SPINDL", 6), key("STOP", 4),   key("TRANS", 5),  key("TRACUT", 6), key("TLAXIS", 6),
    key("TLDATA", 6), key("TOOLNO", 6), key("TPRINT", 6), key("IPRINT", 6), key("UNITS", 5),  key("ZHOME", 5)};

std::vector<std::string> without(std::vector<std::string> v, std::initializer_list<std::string> gone) {
  for (const std::string& g : gone) std::erase(v, g);
  return v;
}

TEST(EffectiveTables, DispatchChainOfEachProgram) {
  const auto rows = dispatchKeys();
  EXPECT_EQ(effective(rows, H), plus(plus(kIgnoredCore, kLoopWords), kChainH));
  // The head-head machine's loop has no PITCH and RESET tests.
  EXPECT_EQ(effective(rows, D), plus(plus(kIgnoredCore, kLoopWords), without(kChainH, {key("PITCH", 0), key("RESET", 5)})));
  // The three-axis loop: no SYNCTR, CLAMP, LINTOL, PITCH or RESET.
  EXPECT_EQ(effective(rows, T), plus(plus(kIgnoredSmall, kLoopWords),
                                     without(kChainH, {key("CLAMP", 5), key("LINTOL", 6), key("PITCH", 0),
                                                       key("RESET", 5)})));
  // The turning loop's own table.
  const std::vector<std::string> chainS = {
      key("AUXFUN", 6), key("CLEARP", 6), key("COOLNT", 6), key("CUTCOM", 6), key("TAPER", 5),  key("CYCLE", 5),
      key("DISPLY", 6), key("DWELL", 5),  key("DELAY", 5),  key("END", 3),    key("FEDRAT", 6), key("GOHOME", 6),
      key("INSERT", 6), key("LIMITS", 6), key("LOAD", 4),   key("LOADTL", 6), key("MACHIN", 6), key("ORIGIN", 6),
      key("OPSTOP", 6), key("OPSKIP", 6), key("PARTNO", 6), key("PLABEL", 6), key("PPRINT", 6), key("PREFUN", 6),
      key("PROBE", 5),  key("PITCH", 5),  key("THREAD", 6), key("TURRET", 6), key("RAPID", 5),  key("RESTAR", 6),
      key("REWIND", 6), key("MODE", 4),   key("RETRCT", 6), key("SELECT", 6), key("SEQNO", 5),  key("SET", 3),
      key("SPINDL", 6), key("STOP", 4),   key("TRANS", 5),  key("TLSTCK", 6), key("TLDATA", 6), key("TOOLNO", 6),
      key("TPRINT", 6), key("IPRINT", 6), key("UNITS", 5),  key("ZHOME", 5)};
  EXPECT_EQ(effective(rows, S), plus(plus(kIgnoredSmall, kLoopWords), chainS));
}

TEST(EffectiveTables, DispatchPrefixCases) {
  // word        Halvetor  Drunmere  Tovrick   Salquin
  checkPrefixes(dispatchKeys(), {
      {"LOADTL",    "LOAD",   "LOAD",   "LOAD",   "LOAD"},
      {"LOADXYZ",   "LOAD",   "LOAD",   "LOAD",   "LOAD"},
      {"ENDX",      "END",    "END",    "END",    "END"},
      {"END-OF-PATH", "END-OF", "END-OF", "END-OF", "END-OF"},
      {"SETUP",     "SET",    "SET",    "SET",    "SET"},
      {"FINISH",    "FINI",   "FINI",   "FINI",   "FINI"},
      {"RESTAR4",   "RESTAR", "RESTAR", "RESTAR", "RESTAR"},
      {"PITCH",     "PITCH",  "",       "",       "PITCH"},
      {"PITCHX",    "",       "",       "",       "PITCH"},
      {"RESET",     "RESET",  "",       "",       ""},
      {"RESETX",    "RESET",  "",       "",       ""},
      {"SYNCTR",    "SYNCTR", "SYNCTR", "",       ""},
      {"MSYS",      "MSYS",   "MSYS",   "MSYS",   "MSYS"},
      {"MSYSX",     "",       "",       "",       ""},
      {"CLAMP",     "CLAMP",  "CLAMP",  "",       ""},
      {"LINTOL",    "LINTOL", "LINTOL", "",       ""},
      {"MCHTOL",    "MCHTOL", "MCHTOL", "MCHTOL", ""},
      {"TLAXIS",    "TLAXIS", "TLAXIS", "TLAXIS", ""},
      {"TAPER",     "",       "",       "",       "TAPER"},
      {"TURRET",    "",       "",       "",       "TURRET"},
      {"TLSTCK",    "",       "",       "",       "TLSTCK"},
      {"MOVE",      "",       "",       "",       ""},
      {"LOOP",      "",       "",       "",       ""},
  });
}

// ---------------------------------------------------------------- SET keywords

// PPSET's rows a program holds; for the table-table machine, whose PPSETX
// is the core's, its rows after them. The other machines' PPSETX keywords
// belong to their modules.
std::vector<std::string> setOrder(unsigned prog, bool withMachine) {
  std::vector<std::string> out, machine;
  const auto rows = setKeys();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!(rows[i].progs & prog)) continue;
    (setKeyIsMachines(i) ? machine : out).push_back(key(rows[i].word, rows[i].n));
  }
  if (withMachine) out.insert(out.end(), machine.begin(), machine.end());
  return out;
}

std::string setMatch(unsigned prog, bool withMachine, std::string_view w) {
  const auto rows = setKeys();
  for (bool second : {false, true}) {
    if (second && !withMachine) break;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (setKeyIsMachines(i) == second && (rows[i].progs & prog) && keyMatches(rows[i].word, rows[i].n, w))
        return std::string(rows[i].word);
  }
  return "";
}

TEST(EffectiveTables, SetKeywordsOfEachProgram) {
  const std::vector<std::string> core = ownLength({"UNITS",  "TOOLPT", "TOOL",   "FORMAT", "ORIGIN", "CLIPZ",  "LOADPT",
                                                   "CIRCLE", "CYCLE",  "PPRINT", "DATIME", "FOOTER", "VRXEXT", "CUTDP",
                                                   "SEQNO",  "TLCOMP", "MAXIT",  "COMMSG", "ZANAL",  "XYCOMP", "CUTCOM",
                                                   "CAT2PT", "FNAME",  "CYCMAC", "FEDRAT", "TLAXIS", "VTOLER", "RAPID"});
  const std::vector<std::string> tableTable =
      ownLength({"MAXDPM", "ROTARY", "XYROT", "ZXROT", "BAXIS", "CAXIS", "PIVOTB", "PIVOTC"});
  EXPECT_EQ(setOrder(H, true), plus(core, tableTable));
  EXPECT_EQ(setOrder(D, false), core);
  // The three-axis machine: AAXIS is compared as the whole word.
  std::vector<std::string> three = ownLength({"UNITS", "TOOL", "FORMAT", "ORIGIN", "CLIPZ", "LOADPT", "CIRCLE", "CYCLE",
                                              "PPRINT", "DATIME", "FOOTER", "VRXEXT", "SEQNO", "TLCOMP", "MAXDPM",
                                              "MAXIT", "COMMSG"});
  three.push_back(key("AAXIS", 0));
  three = plus(three, ownLength({"CUTCOM", "NOSPIN", "CAT2PT", "FNAME", "CYCMAC"}));
  EXPECT_EQ(setOrder(T, false), three);
  EXPECT_EQ(setOrder(S, false), ownLength({"UNITS", "TOOL", "FORMAT", "ORIGIN", "CLIPZ", "LOADPT", "CIRCLE", "CYCLE",
                                            "PPRINT", "DATIME", "FOOTER", "VRXEXT", "SEQNO", "TLCOMP", "COMMSG",
                                            "CUTCOM", "FNAME"}));
  // Only the table-table machine's row names the core's PPSETX.
  EXPECT_EQ(kPrograms[0].routines.PPSETX, &PPSETX);
}

TEST(EffectiveTables, SetPrefixCases) {
  struct C {
    std::string_view word, h, d, t, s;
  } cases[] = {
      // word      Halvetor   Drunmere  Tovrick   Salquin
      {"TOOLPT",   "TOOLPT",  "TOOLPT", "TOOL",   "TOOL"},
      {"TOOLX",    "TOOL",    "TOOL",   "TOOL",   "TOOL"},
      {"MAXDPM",   "MAXDPM",  "",       "MAXDPM", ""},
      {"MAXIT",    "MAXIT",   "MAXIT",  "MAXIT",  ""},
      {"AAXIS",    "",        "",       "AAXIS",  ""},
      {"AAXISX",   "",        "",       "",       ""},
      {"ZANAL",    "ZANAL",   "ZANAL",  "",       ""},
      {"NOSPIN",   "",        "",       "NOSPIN", ""},
      {"XYROT",    "XYROT",   "",       "",       ""},
      {"PIVOTCX",  "PIVOTC",  "",       "",       ""},
  };
  for (const C& c : cases) {
    EXPECT_EQ(setMatch(H, true, c.word), c.h) << "Halvetor " << c.word;
    EXPECT_EQ(setMatch(D, false, c.word), c.d) << "Drunmere " << c.word;
    EXPECT_EQ(setMatch(T, false, c.word), c.t) << "Tovrick " << c.word;
    EXPECT_EQ(setMatch(S, false, c.word), c.s) << "Salquin " << c.word;
  }
}

// ---------------------------------------------------------------- configuration reader

TEST(EffectiveTables, SectionOneOfEachProgram) {
  const auto rows = sectionOneKeys();
  const std::vector<std::string> tail = ownLength({"EOT", "REGDEF"});
  EXPECT_EQ(effective(rows, H), plus(ownLength({"UPDATE", "INCLUD", "LIMITS", "PIVOTZ", "FEDRAT", "DISPLY", "SPINDL",
                                                "CLEARP", "SEQNO", "MCHTOL", "SELECT", "SET"}),
                                     tail));
  // MODE after SET in the head-head machine only.
  EXPECT_EQ(effective(rows, D), plus(ownLength({"UPDATE", "INCLUD", "LIMITS", "PIVOTZ", "FEDRAT", "DISPLY", "SPINDL",
                                                "CLEARP", "SEQNO", "MCHTOL", "SELECT", "SET", "MODE"}),
                                     tail));
  EXPECT_EQ(effective(rows, T), plus(ownLength({"UPDATE", "INCLUD", "LIMITS", "FEDRAT", "DISPLY", "SPINDL", "CLEARP",
                                                "SEQNO", "MCHTOL", "SELECT", "SET"}),
                                     tail));
  EXPECT_EQ(effective(rows, S), plus(ownLength({"UPDATE", "INCLUD", "LIMITS", "FEDRAT", "DISPLY", "SPINDL", "CLEARP",
                                                "SEQNO", "SELECT", "SET"}),
                                     tail));
}

// The names the REGDEF lines accept, in the order the core tests them.
const std::vector<std::string> kRegsCore = ownLength(
    {"N1", "O1", "G0",  "G2",  "G3",  "G4",  "G5",  "G6",  "G7",  "G8",  "G9",  "G10", "G11", "G12", "G1", "A1", "B1",
     "C1", "A3", "B3",  "C3",  "H1",  "H2",  "D1",  "D2",  "X1",  "Y1",  "Z1",  "Z2",  "I1",  "J1",  "K1", "R1", "Q1",
     "E1", "F1", "F2",  "S1",  "T1",  "T2",  "P1",  "P2",  "L1",  "U1",  "V1",  "W1",  "M0",  "M3",  "M4", "M5", "M10",
     "M11", "M12", "M13", "M14", "M15", "M16", "M17", "M18", "M19", "M20", "M21", "M22", "M1",  "M2"});

std::span<const KeyRow> regRows() { return kRegKeys.k; }

TEST(EffectiveTables, RegisterNamesOfEachProgram) {
  EXPECT_EQ(effective(regRows(), H), kRegsCore);
  EXPECT_EQ(effective(regRows(), D), kRegsCore);
  EXPECT_EQ(effective(regRows(), T), without(kRegsCore, {key("A3", 2), key("B3", 2), key("C3", 2)}));
  // The lathe tests 49 names, M1 and M2 right after M0. Between names that
  // share no prefix the order cannot show, so the one table keeps M1 and M2
  // at its end: the same names, and every name taken as the lathe takes it.
  const std::vector<std::string> lathe = ownLength(
      {"N1", "O1", "G0", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9", "G10", "G11", "G12", "G1", "A1", "B1",
       "C1", "H1", "H2", "D1", "D2", "X1", "Y1", "Z1", "Z2", "I1", "J1", "K1", "R1", "Q1", "E1", "F1", "F2",
       "S1", "T1", "T2", "P1", "P2", "L1", "U1", "V1", "W1", "M0", "M1", "M2", "M3", "M4", "M5"});
  std::vector<std::string> have = effective(regRows(), S), want = lathe;
  std::sort(have.begin(), have.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(have, want);
  for (const std::string& k : lathe) {
    const std::string name = k.substr(0, k.find('/'));
    for (const std::string& w : {name, name + "0", name + "9", name + "X"}) {
      std::string first;
      for (const std::string& l : lathe) {
        const std::string n = l.substr(0, l.find('/'));
        if (w.rfind(n, 0) == 0) {
          first = n;
          break;
        }
      }
      EXPECT_EQ(match(regRows(), S, w), first) << w;
    }
  }
}

TEST(EffectiveTables, RegisterPrefixCases) {
  checkPrefixes(regRows(), {
      // word  Halvetor Drunmere Tovrick  Salquin
      {"M10",  "M10",   "M10",   "M10",   "M1"},
      {"M19",  "M19",   "M19",   "M19",   "M1"},
      {"M20",  "M20",   "M20",   "M20",   "M2"},
      {"M22",  "M22",   "M22",   "M22",   "M2"},
      {"M23",  "M2",    "M2",    "M2",    "M2"},
      {"M1",   "M1",    "M1",    "M1",    "M1"},
      {"A3",   "A3",    "A3",    "",      ""},
      {"G10",  "G10",   "G10",   "G10",   "G10"},
      {"G13",  "G1",    "G1",    "G1",    "G1"},
  });
}

std::span<const KeyRow> macroNameRows() { return kMacroNameKeys.k; }

TEST(EffectiveTables, MacroNamesOfEachProgram) {
  const std::vector<std::string> core = ownLength(
      {"START", "RETRCT", "TLCHG1", "GOHOME", "RESTAR4", "RESTAR", "PRGEND4", "PRGEND", "CYCLE", "TLCHG", "FROM4", "FROM"});
  EXPECT_EQ(effective(macroNameRows(), H), core);
  EXPECT_EQ(effective(macroNameRows(), D), plus(core, ownLength({"MOVEW"})));
  EXPECT_EQ(effective(macroNameRows(), T), core);
  EXPECT_EQ(effective(macroNameRows(), S), ownLength({"START", "RETRCT", "TLCHG1", "GOHOME", "RESTAR", "PRGEND",
                                                      "CYCLE", "TLCHG", "FROM", "GOHOMX", "GOHOMZ"}));
}

TEST(EffectiveTables, MacroNamePrefixCases) {
  checkPrefixes(macroNameRows(), {
      // word      Halvetor   Drunmere   Tovrick    Salquin
      {"RESTAR4",  "RESTAR4", "RESTAR4", "RESTAR4", "RESTAR"},
      {"PRGEND4",  "PRGEND4", "PRGEND4", "PRGEND4", "PRGEND"},
      {"FROM4",    "FROM4",   "FROM4",   "FROM4",   "FROM"},
      {"TLCHG1",   "TLCHG1",  "TLCHG1",  "TLCHG1",  "TLCHG1"},
      {"TLCHG2",   "TLCHG",   "TLCHG",   "TLCHG",   "TLCHG"},
      {"MOVEW",    "",        "MOVEW",   "",        ""},
      {"GOHOMX",   "",        "",        "",        "GOHOMX"},
      {"GOHOMEX",  "GOHOME",  "GOHOME",  "GOHOME",  "GOHOME"},
  });
}

// ---------------------------------------------------------------- macro variables and topics

TEST(EffectiveTables, MacroVariablesOfEachProgram) {
  const auto rows = macroVarKeys();
  const std::vector<std::string> params =
      ownLength({"&10", "&11", "&12", "&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9"});
  const std::vector<std::string> core =
      plus(ownLength({"SEQN", "CURTL", "NEXTL", "GAGEZ", "PIVOTZ", "CLEARZ", "CLEARW", "CLEARP", "CURX", "CURY", "CURZ",
                      "HOMEX", "HOMEY", "HOMEZ", "FEED", "RPM", "FIXT", "COOLNT", "CDC", "TLC"}),
           params);
  EXPECT_EQ(effective(rows, H), core);
  EXPECT_EQ(effective(rows, D), core);
  // The three-axis table lists &1-&9 before &10-&12 and has &10-&12 select
  // their own parameters: that is the order here. The lathe's "&1 to &12"
  // is taken the same way in every program.
  EXPECT_EQ(effective(rows, T),
            plus(ownLength({"SEQN", "CURTL", "NEXTL", "GAGEZ", "PIVOTZ", "CLEARP", "CURX", "CURY", "CURZ", "HOMEX",
                            "HOMEY", "HOMEZ", "FEED", "RPM", "FIXTUR", "ZDPTH", "ZCLR", "ZDLTA", "CDWL", "CFEED",
                            "COOLNT", "CDC", "TLC"}),
                 params));
  EXPECT_EQ(effective(rows, S),
            plus(ownLength({"SEQN", "CURTL", "NEXTL", "GAGEZ", "PIVOTZ", "CLEARP", "CURX", "CURY", "CURZ", "HOMEX",
                            "HOMEY", "HOMEZ", "FEED", "SPINDL", "SMODE", "SRNG", "SDIR", "RPM", "SFM", "FIXTUR",
                            "COOLNT", "MAXRPM", "CDC", "TLC"}),
                 params));
  checkPrefixes(rows, {
      // word     Halvetor Drunmere Tovrick   Salquin
      {"&1",      "&1",    "&1",    "&1",     "&1"},
      {"&10",     "&10",   "&10",   "&10",    "&10"},
      {"&12",     "&12",   "&12",   "&12",    "&12"},
      {"&13",     "&1",    "&1",    "&1",     "&1"},
      {"FIXT",    "FIXT",  "FIXT",  "",       ""},
      {"FIXTUR",  "FIXT",  "FIXT",  "FIXTUR", "FIXTUR"},
      {"FEEDS",   "FEED",  "FEED",  "FEED",   "FEED"},
      {"CLEARZ",  "CLEARZ", "CLEARZ", "",     ""},
  });
}

TEST(EffectiveTables, DocumentationTopicsOfEachProgram) {
  const auto rows = topicKeys();
  std::vector<std::string> core;
  for (std::string_view w : {"LEVEL",  "LTRADR", "AUXFUN", "CIRCLE", "CLEARP", "COOLNT", "CUTTER", "CYCLE",
                             "CUTCOM", "DWELL",  "END",    "FEDRAT", "FINI",   "FROM",   "GOHOME", "GOTO",
                             "INSERT", "LOAD",   "MACHIN", "MODE",   "NOCYCL", "OPSKIP", "OPSTOP", "ORIGIN",
                             "PARTNO", "PIVOTZ", "PPRINT", "PPLIST", "PREFUN", "RAPID",  "RETRCT", "ROTATE",
                             "SELECT", "SPINDL", "STOP",   "TRANS",  "UNITS",  "ZHOME"})
    core.push_back(key(w, 0));
  ASSERT_EQ(core.size(), 38u);
  EXPECT_EQ(effective(rows, H), core);
  EXPECT_EQ(effective(rows, D), core);
  EXPECT_EQ(effective(rows, T), core);
  // The lathe: TAPER after CUTCOM; no NOCYCL, PIVOTZ or ROTATE.
  std::vector<std::string> lathe = without(core, {key("NOCYCL", 0), key("PIVOTZ", 0), key("ROTATE", 0)});
  lathe.insert(std::find(lathe.begin(), lathe.end(), key("CYCLE", 0)), key("TAPER", 0));
  EXPECT_EQ(effective(rows, S), lathe);
  // Topics are whole words: LOADTL is none.
  for (unsigned p : {H, D, T, S}) EXPECT_EQ(match(rows, p, "LOADTL"), "");
}

// ---------------------------------------------------------------- the rows

TEST(ProgramTable, RowsStandInProgramOrderAndNameTheirMachine) {
  for (int i = 1; i < kProgramRows; ++i) EXPECT_LT(static_cast<int>(kPrograms[i - 1].id), static_cast<int>(kPrograms[i].id));
  // The table-table machine's start state, SET keywords and milling move
  // are core routines that only Halvetor's row names.
  const Routines& h = programOf(ProgId::Halvetor).routines;
  EXPECT_EQ(h.PPINITX, &PPINITX);
  EXPECT_EQ(h.PPSETX, &PPSETX);
  EXPECT_EQ(h.GTMILL, &GTMILL);
  // An empty row names nothing: no table-table routine by default.
  const Routines none{};
  EXPECT_EQ(none.PPINITX, nullptr);
  EXPECT_EQ(none.PPSETX, nullptr);
  EXPECT_EQ(none.GTMILL, nullptr);
}

}  // namespace
}  // namespace zem
