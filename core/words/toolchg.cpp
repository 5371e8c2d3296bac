// Tool change: LOAD and LOADTL.
//
// A tool change resets what belonged to the old tool (spindle, coolant, tool
// length), retracts through the RETRCT sequence unless the tool is already
// home, takes the new tool and its options from the statement, walks the
// configured tool-change sequence (TLCHG1 the first time, TLCHG after) line
// by line, and arms the restart block and a rapid, so that the first move
// after the change brings the new tool in with spindle, coolant, work offset
// and length compensation.

#include <array>
#include <cmath>
#include <cstring>

#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/looprules.h"
#include "core/motion/cycle.h"
#include "core/motion/movewords.h"
#include "core/output/control.h"
#include "core/output/macrorules.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isKey;
using words::isNum;
using words::param;
using words::word;

// One tenth of a minute charged to the first block the sequence writes.
constexpr double kToolChangeTime = static_cast<double>(0.1f);
constexpr double kRestartRpm = 9000.0;

constexpr int kTextField = 64;  // the tool-text comment of the sequence

// The small machines' screen: no SETOOL.
constexpr std::array<std::string_view, 16> kSmallHelp = {
    "LOADTL definition.",
    "==================",
    "Syntax:",
    "---------",
    "LOAD/ type, t [, LENGTH, z][, ADJUST, h][, MANUAL ]",
    "LOADTL/",
    "",
    " where:  type = tool type (MILL or DRILL)",
    "         t    = tool number",
    "         z    = set length of tool",
    "         h    = length compensation register",
    "",
    "Example:",
    "-----------                     -----------",
    "LOAD/ DRILL, 1        ===>      N10 T01 M06",
    "",
};

constexpr std::array<std::string_view, 19> kHelp = {
    "LOADTL definition.",
    "==================",
    "Syntax:",
    "---------",
    "LOAD/type,t[,LENGTH,z][,ADJUST,h][,MANUAL][SETOOL,x,y,Z]",
    "LOADTL/",
    "",
    " where:  type = tool type (MILL or DRILL)",
    "         t    = tool number",
    "         z    = set length of tool",
    "         h    = length compensation register",
    "         x    = tool offset length parallel to the X-axis",
    "         y    = tool offset length parallel to the Y-axis",
    "         z    = tool offset length parallel to the Z-axis",
    "",
    "Example:",
    "-----------                     -----------",
    "LOAD/ DRILL, 1        ===>      N10 T01 M06",
    "",
};

// Keywords of the statement, each compared on its own length.
enum class Key { Tool, Length, Offset, Manual, Setool };
struct KeyRow {
  std::string_view word;
  Key key;
};
constexpr std::array<KeyRow, 8> kKeys = {{
    {"MILL", Key::Tool},
    {"DRIL", Key::Tool},
    {"TOOL", Key::Tool},
    {"LENGTH", Key::Length},
    {"ADJUST", Key::Offset},
    {"OSETNO", Key::Offset},
    {"MANUAL", Key::Manual},
    {"SETOOL", Key::Setool},
}};

// The current tool-table row, the one made by the latest CUTTER or TLDATA;
// nullptr before the first of them (a tool change makes no row).
double* currentRow(Run& r) {
  int n = r.is.NTLDAT;
  return n >= 1 && n <= r.prog->words.toolRows ? r.tl.TOOLTB[n] : nullptr;
}

void setColumn(Run& r, int col, double v) {
  if (double* row = currentRow(r)) row[col] = v;
}

// A number of a tool comment in its field: with as many of its decimals as
// fit. A number whose whole part does not fit is reported (error 41 and a
// listing line naming it): the comment would show no number, and the tool
// change that writes it is refused.
bool commentNumber(Run& r, Line& l, std::string_view what, double v, int w, int d) {
  return fitField(r, l, v, w, d, what, "THE TOOL COMMENT: THE TOOL CHANGE IS NOT CARRIED OUT");
}

// The tool number: a whole number with its decimal point in a 3-character
// field (" 5."), without the point when it has three digits.
bool toolNumber3(Run& r, Line& l) { return commentNumber(r, l, "TOOL NUMBER", r.rs.TOOLNO, 3, 0); }

// Work fields of one statement.
struct Load {
  bool manual = false;
  bool offsetGiven = false;  // ADJUST or OSETNO named the length offset
};

// The tool number of a tool keyword or of LOADTL: false (error 30 reported)
// when it is above the highest tool allowed.
bool takeTool(Run& r, Load& ld, double t) {
  r.rs.TOOLNO = t;
  if (t > r.rs.TLMAX) {
    error(r, Msg::ToolNumberTooLarge, r.st.ISN);
    return false;
  }
  setColumn(r, 1, t);
  // The length offset is the tool number unless ADJUST or OSETNO gives one,
  // in whichever order they come.
  if (!ld.offsetGiven) {
    r.rs.TLOFNO = t;
    r.reg.preset(RN_H1, t);
    setColumn(r, 7, t);
  }
  return true;
}

void takeSetool(Run& r, double x, double y) {
  // The offsets are lengths of the part program's units, added to points of
  // the output units; the first non-zero one is negated.
  double* s = r.tl.SETOOL;
  s[1] = x * r.rs.UNITFC;
  s[2] = y * r.rs.UNITFC;
  if (x != 0.0)
    s[1] = -s[1];
  else if (y != 0.0)
    s[2] = -s[2];
  if (x != 0.0 && y != 0.0) r.lst("%%% ERROR: ONE SETOOL X&Y VALUE MUST BE 0.0");
  if (x == 0.0 && y == 0.0) r.lst("%%% ERROR: BOTH SETOOL X&Y VALUES CAN NOT BE 0.0");
}

// The keyword of word k: its row, or nullptr for a word of no row (a
// machine without right-angle heads has no SETOOL).
const KeyRow* keyOf(const Run& r, int k) {
  for (const KeyRow& row : kKeys)
    if (word(r, k).starts(row.word)) return row.key == Key::Setool && !r.prog->words.tool.setool ? nullptr : &row;
  return nullptr;
}

// The tool numbers the statement names (LOADTL's, each tool keyword's) are
// whole numbers; otherwise the statement is refused (error 41) before
// anything of the change is done.
bool wholeToolNumbers(Run& r, bool loadtl) {
  for (int k = 2; k <= r.st.NPARAM; ++k) {
    if (!isNum(r, k)) continue;
    const KeyRow* key = k > 2 && !isNum(r, k - 1) ? keyOf(r, k - 1) : nullptr;
    const bool tool = k == 2 ? loadtl : key != nullptr && key->key == Key::Tool;
    if (tool && !wholeToolNumber(param(r, k))) {
      error(r, Msg::InvalidValue, r.st.ISN);
      return false;
    }
  }
  return true;
}

// The keywords from word k on. False when an error stopped the statement.
bool takeKeywords(Run& r, Load& ld, int k) {
  const int n = r.st.NPARAM;
  while (k <= n) {
    if (isNum(r, k)) {
      error(r, Msg::ParameterWordExpected, r.st.ISN);
      return false;
    }
    if (word(r, k).starts("MANUAL")) {
      ld.manual = true;
      ++k;
      continue;
    }
    if (!isNum(r, k + 1)) {
      error(r, Msg::NumberExpected, r.st.ISN);
      return false;
    }
    const KeyRow* hit = keyOf(r, k);
    if (!hit) {
      error(r, Msg::InvalidParameter, r.st.ISN, word(r, k).sv());
      return false;
    }
    double v = param(r, k + 1);
    switch (hit->key) {
      case Key::Tool:
        if (!takeTool(r, ld, v)) return false;
        k += 2;
        break;
      case Key::Length:
        r.rs.TLLEN = v * r.rs.UNITFC;
        setColumn(r, 6, r.rs.TLLEN);
        k += 2;
        break;
      case Key::Offset:
        ld.offsetGiven = true;
        r.rs.TLOFNO = v;
        r.reg.preset(RN_H1, v);
        setColumn(r, 7, v);
        k += 2;
        break;
      case Key::Setool:
        // SETOOL,x,y[,z]: z is accepted and not used.
        if (!isNum(r, k + 2)) {
          error(r, Msg::NumberExpected, r.st.ISN);
          return false;
        }
        takeSetool(r, v, param(r, k + 2));
        k += isNum(r, k + 3) ? 4 : 3;
        break;
      case Key::Manual:
        break;  // handled above
    }
  }
  return true;
}

// The next tool in the order of use; a tool used twice in a row is passed
// over. After the last change of the list, the first tool of the program.
void chooseNextTool(Run& r) {
  const int i = r.is.ITLSEQ;
  const int n = r.is.NTLSEQ < kToolRows ? r.is.NTLSEQ : kToolRows;
  const double* seq = r.tl.TLSEQ;
  if (i < n) {
    double next = seq[i + 1];
    if (next == r.rs.TOOLNO) next = i + 2 <= n ? seq[i + 2] : 0.0;
    r.rs.TOOLNX = next;
  } else {
    r.rs.TOOLNX = seq[1];
  }
  if (r.fl.LSELAU) r.reg.preset(RN_T2, r.rs.TOOLNX);
  r.reg.preset(RN_G10, r.rs.FIXCOD);
}

// The 64-character comment of the tool change: the stored TPRINT text when
// there is one, otherwise the tool, diameter and length in their template.
// False (reported) when a number does not fit its field of the template.
bool toolText(Run& r, Text<kTextField>& field) {
  field = Text<kTextField>();
  const Text<120>& tp = r.ch.TPRTXT;
  if (tp.sub(1, 4) != "    ") {
    // What lies between the first character and the last "_" marker,
    // within the stored text's length.
    std::string_view s = tp.sv().substr(0, static_cast<std::size_t>(r.prog->words.tprintLen));
    std::size_t mark = s.rfind('_');
    if (mark != std::string_view::npos && mark >= 1) field.set(s.substr(1, mark - 1));
    return true;
  }
  // The template with the tool number in columns 7-9 (its point blanked, so
  // the number stands right-aligned in columns 7-8), the diameter in 14-20
  // and the length in 29-35.
  Text<39> tmpl(" TOOL=   DIA=        LENGTH=       ");
  auto put = [&tmpl](int col, const Line& f) {
    std::memcpy(tmpl.c + col - 1, f.str().data(), static_cast<std::size_t>(f.size()));
  };
  Line f;
  if (!toolNumber3(r, f)) return false;
  put(7, f);
  if (tmpl.at(9) == '.') tmpl.at(9) = ' ';
  f.clear();
  if (!commentNumber(r, f, "CUTTER DIAMETER", r.rs.CUTDIA, 7, 4)) return false;
  put(14, f);
  f.clear();
  if (!commentNumber(r, f, "TOOL LENGTH", r.rs.TLLEN, 7, 4)) return false;
  put(29, f);
  if (r.prog->words.tool.textParens) {
    // The template in its own parentheses, whatever the comment delimiters.
    tmpl.at(1) = '(';
    tmpl.at(37) = ')';
    field.set(tmpl.sv());
    return true;
  }
  Line l;
  l.A(words::commentOpen(r)).A(tmpl.sv()).A(r.ch.COMCLS.sv());
  field.set(l.str());
  return true;
}

// The line that asks the operator to load the tool. False (reported) when
// the tool number does not fit its field.
bool manualText(Run& r, Text<kTextField>& field) {
  Line l;
  l.A("(MANUALLY LOAD TOOL ");
  if (!toolNumber3(r, l)) return false;
  l.A(")");
  field.set(l.str());
  return true;
}

// Control lines of the tool-change walk, by their leading columns, in the
// order they are tested; every other line is a line of registers.
enum class Walk { End, Text, Ltradr, Reset, SeqOn, SeqOff };
struct WalkRow {
  std::string_view key;
  Walk act;
  unsigned progs;  // programs whose tool-change macros know the line
};
constexpr std::array<WalkRow, 6> kWalk = {{
    {"END", Walk::End, ALL},
    {"TPRINT", Walk::Text, ALL},  // ">" in column 7: the comment of the next block
    {"LTRADR", Walk::Ltradr, ALL},
    {"RESET", Walk::Reset, ROTARY_TABLES},  // the table-table machine's rotary reset
    {"SEQNO/ON", Walk::SeqOn, ALL},
    {"SEQNO/OFF", Walk::SeqOff, ALL},
}};

// The walk of TLCHG1 or TLCHG: each line is a control line of the tool
// change or a line of registers that becomes one block.
void walkSequence(Run& r, const MacroBody& m, const Text<kTextField>& text) {
  const bool savedSeq = r.fl.LSEQNO;
  bool pending = false;
  for (int n = 1; n <= r.prog->mac.lines && n <= kMacroLines; ++n) {
    const Text<80>& line = m.line[n];
    const WalkRow* hit = nullptr;
    for (const WalkRow& w : kWalk)
      if (r.prog->holds(w.progs) && line.starts(w.key)) {
        hit = &w;
        break;
      }
    if (hit) {
      switch (hit->act) {
        case Walk::End:
          return;
        case Walk::Text:
          if (line.at(7) == '>')
            pending = true;
          else
            r.f.nc.line(text.sv());  // a line of its own, as it stands
          break;
        case Walk::Ltradr:
          macroLtradr(r, line);
          break;
        case Walk::Reset:
          macroReset(r);
          break;
        case Walk::SeqOn:
          r.fl.LSEQNO = true;
          break;
        case Walk::SeqOff:
          r.fl.LSEQNO = false;
          break;
      }
      continue;
    }
    PAROUT(r, line);
    if (pending) {
      Line c;
      if (r.fl.LBLANK) c.A(" ");
      c.A(text.sv());
      NCOUT(r, c.str());
    } else {
      NCOUT(r);
    }
    // A SEQNO/ON or SEQNO/OFF line governs only the next block; a pending
    // text goes with that block or not at all.
    r.fl.LSEQNO = savedSeq;
    pending = false;
  }
}

}  // namespace

bool wholeToolNumber(double t) { return t == std::trunc(t); }

void PPLOAD(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kHelp}, {T | S, kSmallHelp}});
    return;
  }
  const bool loadtl = r.st.WORD[1].starts("LOADTL");
  const ToolRules& rules = r.prog->words.tool;

  // LOADTL/t,n is no tool change (the tool-order pre-pass skips it too).
  if (loadtl && r.st.NPARAM == 3 && isNum(r, 2) && isNum(r, 3)) return;
  if (!wholeToolNumbers(r, loadtl)) return;

  if (isKey(r, 2, "TOOL") && isNum(r, 3) && param(r, 3) == r.rs.TOOLNO) {
    if (rules.refuseSame) error(r, Msg::ToolAlreadyInSpindle, r.st.ISN);
    else r.lst(" REQUESTED TOOL ALREADY IN SPINDLE = ");
    Line l;
    l.A(" CURRENT TOOL IN SPINDLE = ").F(r.rs.TOOLNO, 19, 0);
    r.lst(l);
    l.clear();
    l.A(" TOOL BEING REQUESTED    = ").F(param(r, 3), 19, 0);
    r.lst(l);
    if (rules.refuseSame) {
      // Refused: nothing else happens.
      r.fl.LCUTTR = false;
      return;
    }
  }
  // A CUTTER that comes now belongs to this tool.
  r.fl.LCUTTR = false;

  // What belonged to the old tool.
  Load ld;
  if (rules.presetSpindle) {
    feedPreset(r, r.rs.FEED);
    r.rs.SPDRPM = kRestartRpm;
    r.reg.preset(RN_S1, kRestartRpm);
    r.reg.preset(RN_M3, 3.0);
  }
  r.reg.preset(RN_H1, 0.0);
  r.rs.TLLEN = 0.0;
  r.tl.SETOOL[1] = r.tl.SETOOL[2] = 0.0;
  setColumn(r, 1, 0.0);
  setColumn(r, 6, 0.0);
  setColumn(r, 7, 0.0);

  // A canned cycle the control holds ends before the tool leaves: a block
  // of the sequences that moves an axis would drill a hole in its mode.
  cancelOnControl(r);
  // A control refuses a tool change under cutter radius compensation: a
  // block of its own cancels it first (a CUTCOM/OFF waits for the next
  // move to write it). A compensation the program still means starts again
  // with the next move.
  if (radiusCompHeld(r)) {
    r.reg.set(RN_G7, r.gm.GCCOFF);
    NCOUT(r);
    r.fl.LCUTCM = r.rs.CUTRAD != r.gm.GCCOFF;
  }
  // Retract, except before the first change and when the tool is home.
  if (r.is.ITLSEQ > 0 && !r.fl.LHOME) {
    const bool seq = r.fl.LSEQNO;
    MACALL(r, r.mac.body[MAC_RETRCT]);
    r.fl.LSEQNO = seq;
    r.fl.LHOME = true;
    r.reg.preset(RN_Z1, r.geo.LOADPT[2]);
    r.reg.forgetLast(RN_Z1);
  }

  r.is.ISPDIR = 0;
  r.rs.COOLST = 0.0;  // no coolant chosen since the change
  ++r.is.ITLSEQ;

  int first = 2;
  if (loadtl) {
    if (!isNum(r, 2)) {
      error(r, Msg::NumberExpected, r.st.ISN);
      return;
    }
    if (!takeTool(r, ld, param(r, 2))) return;
    first = 3;
  }
  if (!takeKeywords(r, ld, first)) return;
  // The comment the change writes; a number of it that does not fit its
  // field refuses the change before anything of the new tool is written.
  Text<kTextField> text;
  if (!(ld.manual ? manualText(r, text) : toolText(r, text))) return;

  chooseNextTool(r);

  if (!ld.manual) {
    r.reg.preset(RN_T1, r.rs.TOOLNO);
    r.reg.preset(RN_M1, r.gm.MTLCHG);
    r.rs.BLKTIM = kToolChangeTime;
    walkSequence(r, r.mac.body[r.is.ITLSEQ == 1 ? MAC_TLCHG1 : MAC_TLCHG], text);
    if (r.fl.LSELAU) r.reg.preset(RN_T2, r.rs.TOOLNX);
    r.ch.TPRTXT.clear();  // a TPRINT text serves one tool change
  } else {
    // The operator loads the tool; a stored TPRINT text waits for the next
    // automatic change.
    r.f.nc.line(text.trim());
  }

  toolChanged(r);
}

}  // namespace zem
