// The macro interpreter: the block-sequence macros of the configuration
// (retract, home, restart, program end, FROM, tool change, cycles, header)
// are lines of a small language run here, line by line. A line sets
// registers from numbers or machine-state variables, writes a text line, or
// applies a TRACUT transformation; control lines switch sequence numbers and
// optional skip, change a letter address or reset the rotary axes.

#include <cstring>
#include <span>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/motion/movewords.h"
#include "core/motion/xform.h"
#include "core/output/config.h"
#include "core/output/macrorules.h"
#include "core/output/output.h"

namespace zem {

namespace {

constexpr int kLine = 80;      // columns of a macro line
constexpr int kRcsvCols = 72;  // columns RCSV reads
constexpr int kValueText = 12; // characters kept of an item's value

// Forced output: a last value no real value equals (99999.9 as the
// single-precision constant).
constexpr double kForced = static_cast<double>(99999.9f);

// ---------------------------------------------------------------- macro variables

// Values a register item may name instead of a number, in the order they
// are tested: a value text is the variable whose name it begins with, so
// "&10" comes before "&1" and "FEEDS" reads FEED.
struct MacroVar {
  std::string_view word;
  double (*value)(const Run&);  // nullptr: a value the machine module keeps, not part of this build
  unsigned progs;               // programs whose macros know the variable
  int n = static_cast<int>(word.size());  // compared on the name's own length
};

constexpr unsigned HS = H | S;
constexpr unsigned TS = T | S;

// In the order a value text is tested; the first match wins, so "FEEDS"
// reads FEED, and the parameters &10-&12 come before &1, which would catch
// them. One order serves the four programs (the effective-table tests
// compare each program's variables with its machine's table).
// clang-format off
constexpr MacroVar kMacroVars[] = {
  {"SEQN",   [](const Run& r) { return r.rs.SEQNO; },  ALL},
  {"CURTL",  [](const Run& r) { return r.rs.TOOLNO; }, ALL},
  {"NEXTL",  [](const Run& r) { return r.rs.TOOLNX; }, ALL},
  {"GAGEZ",  [](const Run& r) { return r.rs.TLLEN; },  ALL},
  {"PIVOTZ", [](const Run&) { return 0.0; },           HS},   // no pivot length on these machines
  {"PIVOTZ", [](const Run& r) { return r.geo.PIVLEN; }, HEAD_HEAD},  // the head's pivot length
  {"PIVOTZ", [](const Run& r) { return r.geo.PIVOTA; }, THREE_AXIS},  // the PIVOTZ/ distance
  {"CLEARZ", [](const Run&) { return 0.0; },           WHOLE_CORE},   // no machine state behind it
  {"CLEARW", [](const Run&) { return 0.0; },           WHOLE_CORE},   // no machine state behind it
  {"CLEARP", [](const Run& r) { return r.rs.CLRPLN; }, ALL},
  {"CURX",   [](const Run& r) { return r.geo.FROMPT[0]; }, ALL},
  {"CURY",   [](const Run& r) { return r.geo.FROMPT[1]; }, ALL},
  {"CURZ",   [](const Run& r) { return r.geo.FROMPT[2]; }, ALL},
  {"HOMEX",  [](const Run& r) { return r.fl.LDIAM ? 2.0 * r.geo.LOADPT[0] : r.geo.LOADPT[0]; }, ALL},  // as an X word
  {"HOMEY",  [](const Run& r) { return r.geo.LOADPT[1]; }, ALL},
  {"HOMEZ",  [](const Run& r) { return r.geo.LOADPT[2]; }, ALL},
  {"FEED",   [](const Run& r) { return r.rs.FEED; },   ALL},
  {"SPINDL", [](const Run& r) { return r.fl.LCSS ? r.rs.SPDSMM : r.rs.SPDRPM; },  LATHE},  // speed or surface speed
  {"SMODE",  [](const Run& r) { return r.fl.LCSS ? r.gm.GCSS : r.gm.GRPM; },       LATHE},  // and its speed code
  {"SRNG",   [](const Run& r) { return r.is.SPDRNG == 2 ? r.gm.MGEAR2 : r.gm.MGEAR1; }, LATHE},  // the range code
  {"SDIR",   [](const Run& r) { return r.is.ISPDIR < 0 ? r.gm.MSPCCW : r.is.ISPDIR == 0 ? r.gm.MSPOFF : r.gm.MSPCW; }, LATHE},
  {"RPM",    [](const Run& r) { return r.rs.SPDRPM; }, ALL},
  {"SFM",    [](const Run& r) { return r.rs.SPDSMM; }, LATHE},    // the surface speed
  {"FIXT",   [](const Run& r) { return r.rs.FIXCOD; }, WHOLE_CORE},
  {"FIXTUR", [](const Run& r) { return r.rs.FIXCOD; }, TS},
  {"ZDPTH",  [](const Run& r) { return r.cyc.ZDPTH; },  THREE_AXIS},   // the cycle's depth
  {"ZCLR",   [](const Run& r) { return r.cyc.ZCLR; },   THREE_AXIS},   // its clearance
  {"ZDLTA",  [](const Run& r) { return r.cyc.CYSTEP; }, THREE_AXIS},   // its peck step
  {"CDWL",   [](const Run& r) { return r.cyc.CYDWEL; }, THREE_AXIS},   // its dwell
  {"CFEED",  [](const Run& r) { return r.cyc.CYFEED; }, THREE_AXIS},   // its feed
  {"COOLNT", [](const Run& r) { return r.rs.COOLST; }, ALL},
  {"MAXRPM", [](const Run& r) { return r.rs.SPDMAX; }, LATHE},    // the highest spindle speed
  {"CDC",    [](const Run& r) { return r.rs.CUTRAD; }, ALL},
  {"TLC",    [](const Run& r) { return r.rs.TLOFNO; }, ALL},
  {"&10",    [](const Run& r) { return r.geo.MACVAL[10]; }, ALL},
  {"&11",    [](const Run& r) { return r.geo.MACVAL[11]; }, ALL},
  {"&12",    [](const Run& r) { return r.geo.MACVAL[12]; }, ALL},
  {"&1",     [](const Run& r) { return r.geo.MACVAL[1]; },  ALL},
  {"&2",     [](const Run& r) { return r.geo.MACVAL[2]; },  ALL},
  {"&3",     [](const Run& r) { return r.geo.MACVAL[3]; },  ALL},
  {"&4",     [](const Run& r) { return r.geo.MACVAL[4]; },  ALL},
  {"&5",     [](const Run& r) { return r.geo.MACVAL[5]; },  ALL},
  {"&6",     [](const Run& r) { return r.geo.MACVAL[6]; },  ALL},
  {"&7",     [](const Run& r) { return r.geo.MACVAL[7]; },  ALL},
  {"&8",     [](const Run& r) { return r.geo.MACVAL[8]; },  ALL},
  {"&9",     [](const Run& r) { return r.geo.MACVAL[9]; },  ALL},
};
// clang-format on
constexpr auto kMacroVarKeys = keysOf(kMacroVars);
static_assert(noShadowedKeys(kMacroVarKeys.k), "&10-&12 before &1");

// Values a TRACUT line may name: the current rotary angles and position, or
// their negation.
struct TracutVar {
  std::string_view name;
  double (*value)(const Run&);
};
// clang-format off
constexpr TracutVar kTracutAngles[] = {
  {"CURAA",  [](const Run&) { return 0.0; }},
  {"-CURAA", [](const Run&) { return 0.0; }},
  {"CURBA",  [](const Run& r) { return r.rot.ROTA; }},
  {"-CURBA", [](const Run& r) { return -r.rot.ROTA; }},
  {"CURCA",  [](const Run& r) { return r.rot.ROTB; }},
  {"-CURCA", [](const Run& r) { return -r.rot.ROTB; }},
};
// clang-format on

// The words of a TRACUT/TRANSL line that may name the current position: word
// 3, 4 and 5 against X, Y and Z.
struct TracutPos {
  std::string_view name, negated;
  int axis;  // index into FROMPT
};
constexpr TracutPos kTracutPos[] = {{"CURX", "-CURX", 0}, {"CURY", "-CURY", 1}, {"CURZ", "-CURZ", 2}};

// ---------------------------------------------------------------- failures


// ---------------------------------------------------------------- the three kinds of line

// A TRACUT line: the line becomes the statement record, the current values
// are put in, and the transformation is applied. A machine without rotary
// axes reads its angles as 0.
void tracutLine(Run& r, const Text<80>& line) {
  Params& st = r.st;
  RCSV(line.sv(), st.NPARAM, st.LNUM, st.WORD, st.PARAM, kMaxWords);
  if (st.NPARAM == 3) {
    for (const TracutVar& v : kTracutAngles) {
      if (st.WORD[3].starts(v.name)) {
        st.PARAM[3] = r.prog->mac.tracutLines == TracutLines::RotaryAngles ? v.value(r) : 0.0;
        st.LNUM[3] = true;  // the transformation reads it as a number
        break;
      }
    }
  } else if (st.NPARAM == 5) {
    for (int i = 0; i < 3; ++i) {
      const TracutPos& p = kTracutPos[i];
      const Text<16>& w = st.WORD[3 + i];
      const double cur = r.geo.FROMPT[static_cast<std::size_t>(p.axis)];
      if (w.starts(p.name)) {
        st.PARAM[3 + i] = cur;
        st.LNUM[3 + i] = true;
      } else if (w.starts(p.negated)) {
        st.PARAM[3 + i] = -cur;
        st.LNUM[3 + i] = true;
      }
    }
  }
  PPTRAC(r);
}

// Register items: NAME(value) separated by one character, up to "$" or
// column 80.
void registerItems(Run& r, const Text<80>& line, int j) {
  int c = j - 1;
  for (;;) {
    ++c;
    if (c > kLine || line.at(c) == '$') return;
    if (line.at(c) != '(') continue;

    Text<3> name(line.sub(j, c - j));
    const int open = c;
    int close = open + 1;
    while (close <= kLine && line.at(close) != ')') ++close;
    // The value text between the parentheses, as stored: 12 characters.
    const std::string_view whole = line.sub(open + 1, close - open - 1);
    const std::string_view v = whole.substr(0, kValueText);
    const Text<kValueText> value(v);
    // A value whose ")" never comes has no end.
    if (close > kLine) configError(r, Msg::InvalidMacroParameter, value.sv());

    int k = 0;
    for (int i = 1; i <= kMaxRegs; ++i) {
      const Text<3>& n = r.reg.r[i].REGNAM;
      if (n.blank()) break;
      if (n.sv() == name.sv()) {
        k = i;
        break;
      }
    }
    if (k == 0) configError(r, Msg::InvalidMacroRegister, name.sv());
    Reg& g = r.reg.r[k];

    if (!v.empty()) {
      bool numeric = true, point = false;
      for (char ch : v) {
        if (ch == '.') point = true;
        else if (!(ch >= '0' && ch <= '9') && ch != '-') numeric = false;
      }
      if (numeric) {
        // Read as the statement reader reads a number, a point appended
        // when the text has none; a number longer than the value text kept
        // would be another number.
        char t[kValueText + 1];
        std::memcpy(t, v.data(), v.size());
        std::size_t n = v.size();
        if (!point) t[n++] = '.';
        double x = 0;
        if (whole.size() > v.size() || readNumber(std::string_view(t, n), x) != NumberRead::kNumber)
          configError(r, Msg::InvalidMacroParameter, value.sv());
        g.VARNIC = x;
      } else {
        const MacroVar* hit = nullptr;
        const std::string_view text = value.trim();
        for (const MacroVar& mv : kMacroVars) {
          if (r.prog->holds(mv.progs) && keyMatches(mv.word, mv.n, text)) {
            hit = &mv;
            break;
          }
        }
        if (!hit || !hit->value) configError(r, Msg::InvalidMacroParameter, value.sv());
        g.VARNIC = hit->value(r);
      }
    }
    if (name == "N1") r.fl.LSEQNO = true;
    g.NCLAST = kForced;
    r.reg.mark(k);

    // One separator character; the next name starts after it.
    c = close + 1;
    if (c > kLine || line.at(c) == '$') return;
    j = close + 2;
  }
}

// ---------------------------------------------------------------- control lines of MACALL

enum class Next { Stop, Done, Run };

Next ltradr(Run& r, const Text<80>& line) {
  macroLtradr(r, line);
  return Next::Done;
}

Next resetRotary(Run& r, const Text<80>&) {
  macroReset(r);
  return Next::Done;
}

// The programs whose macros know the work-offset group conditions.
constexpr unsigned kOrigLines = WHOLE_CORE;

struct Control {
  std::string_view key;  // leading columns of the line
  unsigned progs;        // programs whose macros know the line; in the others it is a line like any other
  Next (*act)(Run&, const Text<80>&);
};
// In the order they are tested; the first match decides.
// clang-format off
constexpr Control kControls[] = {
  {"END",        ALL,       [](Run&, const Text<80>&) { return Next::Stop; }},
  {"LTRADR",     ALL,       ltradr},
  {"RESET",      ROTARY_TABLES, resetRotary},
  {"SEQNO/ON",   ALL,       [](Run& r, const Text<80>&) { r.fl.LSEQNO = true;  return Next::Done; }},
  {"SEQNO/OFF",  ALL,       [](Run& r, const Text<80>&) { r.fl.LSEQNO = false; return Next::Done; }},
  {"OPSKIP/ON",  MILL,      [](Run& r, const Text<80>&) { r.fl.LOPSKP = true;  return Next::Done; }},
  {"OPSKIP/OFF", MILL,      [](Run& r, const Text<80>&) { r.fl.LOPSKP = false; return Next::Done; }},
  {"IF[ORIG1]",  kOrigLines, [](Run& r, const Text<80>&) { return r.fl.LORGRP ? Next::Run : Next::Done; }},
  {"IF[ORIG2]",  kOrigLines, [](Run& r, const Text<80>&) { return r.fl.LORFIX ? Next::Run : Next::Done; }},
};
// clang-format on

}  // namespace

void macroLtradr(Run& r, const Text<80>& line) {
  // Register number in columns 8-9, read as an integer; blanks are ignored.
  const std::string_view num = line.sub(8, 2);
  int k = 0, digits = 0;
  bool bad = false, neg = false;
  for (char c : num) {
    if (c == ' ') continue;
    if (c == '-' && digits == 0 && !neg) neg = true;
    else if (c >= '0' && c <= '9') k = k * 10 + (c - '0'), ++digits;
    else bad = true;
  }
  if (neg) k = -k;
  if (bad || digits == 0 || k < 1 || k > kMaxRegs || r.reg.r[k].REGNAM.blank())
    configError(r, Msg::InvalidMacroRegister, line.sub(8, 3));
  const std::string_view letter = line.sub(11, 6);
  // A blank letter would end the register table at this register.
  if (letter == "      ") configError(r, Msg::InvalidMacroLetter, line.sub(8, 3));
  r.reg.letter(k, letter);
}

void macroReset(Run& r) {
  for (RegName n : {RN_B1, RN_C1}) r.reg.asWritten(n, 0.0);
  r.rot.ROTA = r.rot.ROTB = r.rot.ROTC = 0.0;
  r.rot.ROTBL = r.rot.ROTCL = 0.0;
  r.lst("<<<<< RESET ROTARY AXIS >>>>>");
}

void RCSV(std::string_view line, int& nw, bool* lnum, Text<16>* word, double* param, int cap) {
  nw = 0;
  char w[kRcsvCols + 1];
  int wlen = 0;
  bool numeric = true, point = false;
  const int cols = static_cast<int>(line.size() < static_cast<std::size_t>(kRcsvCols) ? line.size() : kRcsvCols);
  auto endWord = [&]() {
    if (nw < cap) {
      ++nw;
      if (numeric && !point) w[wlen++] = '.';
      const std::string_view whole(w, static_cast<std::size_t>(wlen));
      word[nw].set(whole);
      // The value of the whole word, as the statement reader takes it; a
      // word of number characters that is no number is kept as a word.
      double v = 0;
      lnum[nw] = numeric && readNumber(whole, v) == NumberRead::kNumber;
      if (lnum[nw]) param[nw] = v;
    }
    wlen = 0;
    numeric = true;
    point = false;
  };
  for (int c = 1;; ++c) {
    if (c > cols) {
      endWord();
      break;
    }
    const char ch = line[static_cast<std::size_t>(c - 1)];
    if (ch == '/' || ch == ',') {
      endWord();
      if (nw >= cap) break;
      continue;
    }
    if (ch == '$' && c < cols && line[static_cast<std::size_t>(c)] == '$') {
      endWord();
      break;
    }
    if (ch == ' ' || ch == '(' || ch == ')') continue;
    if (wlen < kRcsvCols) w[wlen++] = ch;
    if (ch == '.')
      point = true;
    else if (!(ch >= '0' && ch <= '9') && ch != '-')
      numeric = false;
  }
}

void PAROUT(Run& r, const Text<80>& line) {
  if (line.starts("TRACUT") && r.prog->mac.tracutLines != TracutLines::None) {
    tracutLine(r, line);
    return;
  }
  if (line.at(1) == '\'') {
    int close = 2;
    while (close <= kLine && line.at(close) != '\'') ++close;
    if (close > kLine) configError(r, Msg::NoClosingQuotes);
    TXTOUT(r, 1, line.sub(2, close - 2));
    return;
  }
  // A conditional line of the work-offset groups gives its register items
  // after the condition, in the programs that know the condition.
  const bool conditional = (line.starts("IF[ORIG1]") || line.starts("IF[ORIG2]")) && r.prog->holds(kOrigLines);
  const int j = conditional ? 10 : 1;
  if (line.at(j) == '"') {
    int close = kLine;
    if (r.prog->mac.dquoteFirst) {
      close = j + 1;
      while (close <= kLine && line.at(close) != '"') ++close;
      if (close > kLine) configError(r, Msg::NoClosingQuotes);
    }
    while (close > j && line.at(close) != '"') --close;
    const std::string_view text = close > j ? line.sub(j + 1, close - j - 1) : std::string_view{};
    if (!r.f.nc.isOpen()) {
      r.lst(kNotWritten);
      return;
    }
    r.f.nc.line(text);
    r.lst(text);
    return;
  }
  registerItems(r, line, j);
}

std::span<const KeyRow> macroVarKeys() { return kMacroVarKeys.k; }

void MACALL(Run& r, const MacroBody& m) {
  const int lines = r.prog->mac.lines < kMacroLines ? r.prog->mac.lines : kMacroLines;
  for (int n = 1; n <= lines; ++n) {
    const Text<80>& line = m.line[n];
    Next next = Next::Run;
    for (const Control& c : kControls) {
      if (r.prog->holds(c.progs) && line.starts(c.key)) {
        next = c.act(r, line);
        break;
      }
    }
    if (next == Next::Stop) return;
    if (next == Next::Done) continue;
    PAROUT(r, line);
    if (line.at(1) == '"' || line.at(1) == '\'') continue;
    // A block that moves an axis without a motion code of its own: after an
    // arc or a cycle's cancel the control would read its axis words as part
    // of that, or refuse them.
    if (movesWithoutCode(r)) motionCode(r, Motion::Straight);
    NCOUT(r);
  }
}

}  // namespace zem
