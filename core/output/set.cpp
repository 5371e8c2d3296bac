// SET: the option statement. Each keyword sets one or a few switches or
// values of the run state that other routines read; SET itself writes
// nothing to the NC program. A SET in the configuration's first section
// gives the run its starting value, a SET in the part program changes it
// from there on.

#include "core/output/set.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/kernel/stmt.h"
#include "core/output/config.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/output/setrules.h"
#include "core/output/units.h"
#include "core/words/words.h"

namespace zem {

namespace {

constexpr std::string_view kHelp[] = {
    "SET specification.",
    "==================",
    "",
    "Syntax:",
    "--------",
    "SET / TOOL, n                     tool loaded for CUTTER without LOADTL",
    "      TOOL, MAX, n                highest tool number LOADTL accepts",
    "      TOOL, LIST, ON | OFF        tool list at the head of the program",
    "SET / FORMAT, BLANKS | PLUS | ZEROS | LZERO | DECPNT | CIRXYM, ON | OFF",
    "      FORMAT, EOB, c              character code c ends every block",
    "SET / ORIGIN, n                   work offset: 1 gives G54, 54 gives G54",
    "SET / CLIPZ, z",
    "SET / LOADPT, x, y, z [,b]        tool load (home) point",
    "SET / UNITS, INCHES | MM, OUT, INCHES | MM | factor",
    "",
    "Example:",
    "-----------",
    "SET / FORMAT, EOB, 59             ===>  N10 G01 X1.5 Y2.;",
    "SET / UNITS, INCHES, OUT, MM      ===>  inch input, metric output",
};

// The turning centre's screen.
constexpr std::string_view kHelpLathe[] = {
    "SET specification.",
    "===================",
    "",
    "Syntax: ",
    "--------",
    "SET/  TOOL, MAX, n",
    "      FORMAT, BLANKS, ON",
    "      ORIGIN, n",
    "      CLIPZ, n",
    "      LOADPT, x, y, z",
    "      UNITS, INCHES, OUT, INCHES",
    "             MM           MM",
    "",
};
static_assert(std::size(kHelpLathe) == 13);

// ---------------------------------------------------------------- helpers

bool isOn(const Text<16>& w) { return w.starts("ON"); }
bool isOff(const Text<16>& w) { return w.starts("OFF"); }

// Error 3 with the offending word appended.
void badWord(Run& r, const Text<16>& w) { error(r, Msg::InvalidParameter, r.st.ISN, w.sv()); }

// Word k switches a flag: ON sets it, OFF clears it, any other word is
// error 3 with word `errWord`.
void onOff(Run& r, int k, bool& flag, int errWord) {
  if (!hasWord(r, k)) return;
  const Text<16>& w = word(r, k);
  if (isOn(w)) {
    flag = true;
  } else if (isOff(w)) {
    flag = false;
  } else {
    badWord(r, word(r, errWord));
  }
}

// Active format of every register from the inch or the metric column.
void useFormats(Run& r, bool metric) {
  r.is.MCHTOL = metric ? 3 : 4;
  for (int i = 1; i <= kMaxRegs; ++i) r.reg.r[i].REGFMT = metric ? r.reg.r[i].REGFMM : r.reg.r[i].REGFMI;
  feedRounding(r);
  controlFormats(r);
}

// ---------------------------------------------------------------- PPSET keywords

// UNITS,u,OUT,v: input units u, output units or factor v. A faulty word
// ends the statement there, reported when `report` is on.
void takeUnits(Run& r, bool report) {
  auto present = [&](int k) {
    if (k <= r.st.NPARAM) return true;
    if (report) error(r, Msg::WrongParameterCount, r.st.ISN);
    return false;
  };
  auto bad = [&](const Text<16>& w) {
    if (report) badWord(r, w);
  };
  if (!present(3)) return;
  const Text<16>& u = word(r, 3);
  if (u.starts("INCHES")) {
    r.ch.UNITIN.set("IN");
  } else if (u.starts("MM")) {
    r.ch.UNITIN.set("MM");
  } else {
    bad(u);
    return;
  }
  if (!present(4)) return;
  if (!word(r, 4).starts("OUT")) {
    bad(word(r, 4));
    return;
  }
  if (!present(5)) return;
  const Text<16>& v = word(r, 5);
  if (r.st.LNUM[5]) {
    // A factor of zero or below would put every position on zero or mirror it.
    if (!(r.st.PARAM[5] > 0.0)) {
      if (report) error(r, Msg::InvalidValue, r.st.ISN);
      return;
    }
    r.ch.UNITOT.set("NA");
    r.rs.UNITFC = r.st.PARAM[5];
  } else {
    if (v.starts("INCHES")) {
      r.ch.UNITOT.set("IN");
    } else if (v.starts("MM")) {
      r.ch.UNITOT.set("MM");
    } else {
      bad(v);
      return;
    }
    r.rs.UNITFC = unitFactor(r);
  }
  useFormats(r, r.ch.UNITOT == "MM");
}

void setUnits(Run& r) {
  const bool wasMetric = metricOutput(r);
  takeUnits(r, true);
  outputUnitsChanged(r, wasMetric);
}

// TOOLPT,x,y,z: accepted, no effect.
void setToolpt(Run& r) {
  if (r.st.NPARAM != 5) error(r, Msg::WrongParameterCount, r.st.ISN);
}

// TOOL,n / TOOL,MAX,n / TOOL,LIST,ON|OFF.
void setTool(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& w = word(r, 3);
  if (r.st.LNUM[3]) {
    if (!r.prog->set.toolNumber) return;
    // The tool a CUTTER loads: tool 2.5 is in no pocket.
    if (!wholeToolNumber(r.st.PARAM[3])) {
      error(r, Msg::InvalidValue, r.st.ISN);
      return;
    }
    r.rs.TLSET = r.st.PARAM[3];
  } else if (w.starts("MAX")) {
    double n = 0;
    if (!numWord(r, 4, n)) return;
    const double cap = r.prog->set.toolMaxCap;
    if (cap > 0.0 && n > cap) {
      n = cap;
      error(r, Msg::RegisterHigh, r.st.ISN);
    }
    r.rs.TLMAX = n;
  } else if (w.starts("LIST")) {
    if (!hasWord(r, 4)) return;
    r.fl.LTLLST = isOn(word(r, 4));
  } else {
    error(r, Msg::WrongParameterCount, r.st.ISN);
  }
}

// FORMAT switches, in the order the third word is tested. A switch a
// program does not hold falls through to the error of an unknown switch.
struct FormatSwitch {
  std::string_view word;
  bool Flags::*flag;
  unsigned progs;  // programs that hold the switch
};
// clang-format off
constexpr FormatSwitch kFormatSwitches[] = {
  {"BLANKS", &Flags::LBLANK, ALL},
  {"PLUS",   &Flags::LPLUS,  ALL},
  {"ZEROS",  &Flags::LZEROS, H | D | S},
  {"LZERO",  &Flags::LLZERO, H | D | T},
  {"TZERO",  &Flags::LZEROS, T},          // the trailing-zero switch under another name
  {"DECPNT", &Flags::LDECPT, ALL},
  {"CIRXYM", &Flags::LCXYM,  H},
};
// clang-format on

// FORMAT,s,ON|other / FORMAT,EOB,c.
void setFormat(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& w = word(r, 3);
  for (const FormatSwitch& s : kFormatSwitches) {
    if (!r.prog->holds(s.progs) || !w.starts(s.word)) continue;
    if (!hasWord(r, 4)) return;
    r.fl.*s.flag = isOn(word(r, 4));
    return;
  }
  if (w.starts("EOB")) {
    double c = 0;
    if (!numWord(r, 4, c)) return;
    // The character ends the block text; a code that is no character (or the
    // text end mark 0) cannot.
    const double code = std::round(c);
    if (!(code >= 1.0 && code <= 255.0)) {
      error(r, Msg::InvalidValue, r.st.ISN);
      return;
    }
    const char ch = static_cast<char>(static_cast<unsigned char>(code));
    r.ch.EOBCH.set(std::string_view(&ch, 1));
    r.fl.LEOB = true;
    return;
  }
  error(r, Msg::WrongParameterCount, r.st.ISN);
}

// ORIGIN,n: work offset; a number up to 50 counts from the machine
// coordinates, a larger one is the code itself.
void setOrigin(Run& r) {
  double n = 0;
  if (!numWord(r, 3, n)) return;
  const double base = r.prog->set.originBase == OriginBase::Gmachc ? r.gm.GMACHC : 53.0;
  r.rs.FIXCOD = n > 50.0 ? n : n + base;
}

// CLIPZ,z: the height above which a rapid to X0 Y0 is taken for the CAM
// system's tool-change point (the three-axis GOTO reads it).
void setClipz(Run& r) {
  double z = 0;
  if (numWord(r, 3, z) && r.prog->set.gotoSwitches) r.rs.CLIPZ = z * heldFactor(r, Held::ClipZ);
}

// MAXDPM,n: accepted; the three-axis machine has no rotary feed to limit.
void setMaxdpm(Run& r) { hasWord(r, 3); }

// AAXIS,PLUS,CLW|CCLW / AAXIS,TYPE,1|2: the A axis's sense and type,
// checked and kept nowhere (no routine of the three-axis machine turns A).
void setAaxis(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& w = word(r, 3);
  bool good = false;
  if (w.starts("PLUS")) {
    good = r.st.NPARAM >= 4 && (word(r, 4).starts("CLW") || word(r, 4).starts("CCLW"));
  } else if (w.starts("TYPE")) {
    const char c = r.st.NPARAM >= 4 ? word(r, 4).at(1) : ' ';
    good = c == '1' || c == '2';
  }
  if (!good) error(r, Msg::WrongParameterCount, r.st.ISN);
}

// NOSPIN,WARNG,ON|OFF: warning 35 for moves cut with the spindle off.
void setNospin(Run& r) {
  if (!hasWord(r, 3)) return;
  if (!word(r, 3).starts("WARNG") || r.st.NPARAM < 4) {
    badWord(r, word(r, 3));
    return;
  }
  if (isOn(word(r, 4))) {
    r.fl.LNOSPW = true;
  } else if (isOff(word(r, 4))) {
    r.fl.LNOSPW = false;
  } else {
    badWord(r, word(r, 3));
  }
}

// CAT2PT,ON|other: the CAM system's jump point before a cycle is dropped
// (the three-axis GOTO reads the switch).
void setCat2pt(Run& r) {
  if (!hasWord(r, 3)) return;
  if (r.prog->set.gotoSwitches) r.fl.LCAT2P = isOn(word(r, 3));
}

// Keywords accepted without effect.
void setAccept(Run&) {}

// LOADPT,x,y,z[,b]: tool load point; the last cutter location starts there.
void setLoadpt(Run& r) {
  if (r.st.NPARAM < 5) {
    error(r, Msg::WrongParameterCount, r.st.ISN);
    return;
  }
  const int last = r.st.NPARAM == 6 && r.prog->set.loadptFourth ? 6 : 5;
  double v[4] = {};
  for (int k = 3; k <= last; ++k)
    if (!numWord(r, k, v[k - 3])) return;
  // x, y and z are lengths; the fourth value is an angle.
  for (int i = 0; i < 3; ++i) {
    const double at = v[i] * heldFactor(r, Held::LoadPoint);
    r.geo.LOADPT[static_cast<std::size_t>(i)] = at;
    r.geo.CLAST[static_cast<std::size_t>(i)] = at;
  }
  if (last == 6) r.geo.LOADPT[3] = v[3];
}

// CIRCLE,FULL|QUADRT,OFFSET[,ABS|INCR] / CIRCLE,FULL|QUADRT,RADIUS.
void setCircle(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& q = word(r, 3);
  if (q.starts("FULL")) {
    r.fl.LCQUAD = false;
  } else if (q.starts("QUADRT")) {
    r.fl.LCQUAD = true;
  } else {
    badWord(r, q);
    return;
  }
  if (!hasWord(r, 4)) return;
  const Text<16>& m = word(r, 4);
  if (m.starts("OFFSET")) {
    r.fl.LCRAD = false;
    if (r.st.NPARAM >= 5) {
      if (word(r, 5).starts("ABS")) {
        r.fl.LCINCR = false;
      } else if (word(r, 5).starts("INCR")) {
        r.fl.LCINCR = true;
      }
    }
  } else if (m.starts("RADIUS")) {
    r.fl.LCRAD = true;
  } else {
    badWord(r, m);
  }
}

// CYCLE,DEPTH,ABS|INCR / CYCLE,EXPAND,ON|OFF / CYCLE,MODAL,ON|OFF.
void setCycle(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& w = word(r, 3);
  if (w.starts("DEPTH")) {
    if (!hasWord(r, 4)) return;
    if (word(r, 4).starts("ABS")) {
      r.fl.LCYDIN = false;
    } else if (word(r, 4).starts("INCR")) {
      r.fl.LCYDIN = true;
    } else {
      badWord(r, word(r, 4));
    }
  } else if (w.starts("EXPAND")) {
    onOff(r, 4, r.fl.LCYEXP, 3);
  } else if (w.starts("MODAL") && r.prog->set.cycleModal) {
    bool modal = r.fl.LCYMOD;
    onOff(r, 4, modal, 3);
    if (r.prog->set.gotoSwitches) r.fl.LCYMOD = modal;
  } else {
    badWord(r, w);
  }
}

// PPRINT,LIST,ON|OFF / PPRINT,TXTKEY,text.
void setPprint(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& w = word(r, 3);
  if (w.starts("LIST")) {
    onOff(r, 4, r.fl.LPPLST, 4);
  } else if (w.starts("TXTKEY") && r.prog->set.pprintKey) {
    if (!hasWord(r, 4)) return;
    r.ch.PPRKEY = word(r, 4);
  } else {
    badWord(r, w);
  }
}

void setDatime(Run& r) { onOff(r, 3, r.fl.LDATIM, 3); }
void setFooter(Run& r) { onOff(r, 3, r.fl.LFOOTR, 3); }
void setTlcomp(Run& r) { onOff(r, 3, r.fl.LTLCMP, 3); }
// FNAME,ON|OFF: the signature comment at the head of the NC program.
void setFname(Run& r) { onOff(r, 3, r.fl.LFNAME, 3); }
void setCycmac(Run& r) { onOff(r, 3, r.fl.LCYMAC, 3); }

// VRXEXT,ext: extension of the NC file (effective in the configuration,
// which is read before the NC file is opened). An extension that would lead
// the file into another folder is refused.
void setVrxext(Run& r) {
  if (!hasWord(r, 3)) return;
  std::string_view ext = word(r, 3).sub(1, 3);
  if (ext.find_first_of("/\\:.") != std::string_view::npos) {
    badWord(r, word(r, 3));
    return;
  }
  r.ch.VRXEXT.set(ext);
}

void setCutdp(Run& r) {
  double d = 0;
  if (numWord(r, 3, d)) r.rs.CUTDP = d * heldFactor(r, Held::CutDepth);
}

// SEQNO,COMMSG,ON|OFF: sequence numbers on comment lines.
void setSeqno(Run& r) {
  if (!hasWord(r, 3)) return;
  if (!word(r, 3).starts("COMMSG")) {
    badWord(r, word(r, 3));
    return;
  }
  onOff(r, 4, r.fl.LSQCOM, 4);
}

// COMMSG,open,close: the comment delimiters, taken from the raw line so that
// characters the statement reader treats as separators can be delimiters:
// the opening text lies between the first and the second comma, the closing
// text runs from the second comma to the next blank.
void setCommsg(Run& r) {
  const Text<240>& card = r.st.CARD;
  constexpr int kLast = 80;
  int c1 = 0, c2 = 0;
  for (int p = 1; p <= kLast; ++p) {
    if (card.at(p) != ',') continue;
    if (c1 == 0) {
      c1 = p;
    } else {
      c2 = p;
      break;
    }
  }
  if (c2 == 0) {
    error(r, Msg::WrongParameterCount, r.st.ISN);
    return;
  }
  int end = c2 + 1;
  while (end <= kLast && card.at(end) != ' ') ++end;
  r.ch.COMOPN.set(card.sub(c1 + 1, c2 - c1 - 1));
  r.ch.COMCLS.set(card.sub(c2 + 1, end - c2 - 1));
}

// ZANAL,ON|OFF; any other word leaves the switch.
void setZanal(Run& r) {
  if (!hasWord(r, 3)) return;
  if (isOn(word(r, 3))) {
    r.fl.LZANAL = true;
  } else if (isOff(word(r, 3))) {
    r.fl.LZANAL = false;
  }
}

// CUTCOM,REGSTR,ZERO,... / CUTCOM,OFFSET,n.
void setCutcom(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& w = word(r, 3);
  if (w.starts("ZERO") && r.prog->set.cutcomZero) {
    r.fl.LDZERO = true;
  } else if (w.starts("REGSTR") && !r.prog->set.cutcomZero && r.prog->set.cutcomRegstr) {
    if (!r.prog->set.cutcomChecked) return;
    if (r.st.NPARAM < 4 || !word(r, 4).starts("ZERO")) {
      badWord(r, w);
      return;
    }
    if (!hasWord(r, 5)) return;
    if (!isOn(word(r, 5)) && !isOff(word(r, 5))) badWord(r, word(r, 5));
  } else if (w.starts("OFFSET")) {
    double n = 0;
    if (numWord(r, 4, n)) r.rs.CCOFST = n;
  } else {
    badWord(r, w);
  }
}

// FEDRAT,MODE,...: accepted, no effect.
void setFedrat(Run& r) {
  if (!hasWord(r, 3)) return;
  if (!word(r, 3).starts("MODE")) error(r, Msg::WrongParameterCount, r.st.ISN);
}

// TLAXIS,MCALL,ON|OFF[,SWAPXY,ON|OFF]: TLAXIS rewritten as a cycle call.
void setTlaxis(Run& r) {
  if (!hasWord(r, 3)) return;
  if (!word(r, 3).starts("MCALL")) {
    error(r, Msg::WrongParameterCount, r.st.ISN);
    return;
  }
  if (!hasWord(r, 4)) return;
  r.fl.LTAMCL = !isOff(word(r, 4));
  if (r.st.NPARAM >= 5 && word(r, 5) == "SWAPXY") {
    if (!hasWord(r, 6)) return;
    r.fl.LSWPXY = !isOff(word(r, 6));
  }
}

void setRapid(Run& r) {
  double v = 0;
  if (numWord(r, 3, v)) r.rs.RAPRAT = v * heldFactor(r, Held::Rapid);
}

// ---------------------------------------------------------------- PPSETX keywords

// ROTARY,SIGN,ON|OFF / ROTARY,TYPE,d / ROTARY,SINGLE.
void setRotary(Run& r) {
  if (!hasWord(r, 3)) return;
  const Text<16>& w = word(r, 3);
  if (w.starts("SIGN")) {
    if (!hasWord(r, 4)) return;
    if (!isOn(word(r, 4)) && !isOff(word(r, 4))) badWord(r, word(r, 4));
  } else if (w.starts("TYPE")) {
    if (!hasWord(r, 4)) return;
    const char d = word(r, 4).at(1);
    if (d >= '1' && d <= '3') {
      r.rot.ROTTYP = d - '0';
    } else {
      error(r, Msg::WrongParameterCount, r.st.ISN);
    }
  } else if (!w.starts("SINGLE")) {
    error(r, Msg::WrongParameterCount, r.st.ISN);
  }
}

// Sign from an optional fourth word: -1 for CCLW, else +1.
double plusSign(const Run& r) { return r.st.NPARAM >= 4 && word(r, 4).starts("CCLW") ? -1.0 : 1.0; }

// XYROT and ZXROT: the sign of the table rotation of part coordinates about
// Z (by the C angle) or about Y (by the B angle); OFF stops both rotations.
void tableRotation(Run& r, double& sign) {
  if (!hasWord(r, 3)) return;
  if (word(r, 3).starts("PLUS")) {
    sign = plusSign(r);
    r.fl.LROTCW = true;
  } else if (word(r, 3).starts("OFF")) {
    r.fl.LROTCW = false;
  } else {
    error(r, Msg::WrongParameterCount, r.st.ISN);
  }
}
void setXyrot(Run& r) { tableRotation(r, r.rot.BDIRS); }
void setZxrot(Run& r) { tableRotation(r, r.rot.CDIRS); }

// BAXIS and CAXIS,PLUS[,CCLW]: the sign of the rotary solution; another
// third word leaves it.
void solutionSign(Run& r, double& sign) {
  if (!hasWord(r, 3)) return;
  if (word(r, 3).starts("PLUS")) sign = plusSign(r);
}
void setBaxis(Run& r) { solutionSign(r, r.rot.ROTPR2); }
void setCaxis(Run& r) { solutionSign(r, r.rot.ROTPR1); }

// PIVOTB and PIVOTC,x,y,z: accepted, no effect.
void setPivot(Run& r) {
  if (r.st.NPARAM != 5) error(r, Msg::InvalidSyntax, r.st.ISN);
}

// ---------------------------------------------------------------- the keyword table

enum class Owner : unsigned char { Set, SetX };

struct SetKey {
  std::string_view word;  // keyword
  int n;                  // leading characters of the second word compared
  Owner owner;            // PPSET or the table-table PPSETX
  void (*act)(Run&);      // nullptr: the keyword's action is not part of this build
  unsigned progs;         // programs that hold the keyword
};

// In test order; the first match wins, so a keyword that begins another
// (TOOL, TOOLPT) comes after it. PPSET's rows serve every program, each
// holding its own; the rows of PPSETX are the table-table machine's
// (another machine's PPSETX keeps its keywords in its module).
// clang-format off
constexpr SetKey kSetKeys[] = {
  // word      n  owner        action       programs
  {"UNITS",    5, Owner::Set,  setUnits,    ALL},
  {"TOOLPT",   6, Owner::Set,  setToolpt,   WHOLE_CORE},
  {"TOOL",     4, Owner::Set,  setTool,     ALL},
  {"FORMAT",   6, Owner::Set,  setFormat,   ALL},
  {"ORIGIN",   6, Owner::Set,  setOrigin,   ALL},
  {"CLIPZ",    5, Owner::Set,  setClipz,    ALL},
  {"LOADPT",   6, Owner::Set,  setLoadpt,   ALL},
  {"CIRCLE",   6, Owner::Set,  setCircle,   ALL},
  {"CYCLE",    5, Owner::Set,  setCycle,    ALL},
  {"PPRINT",   6, Owner::Set,  setPprint,   ALL},
  {"DATIME",   6, Owner::Set,  setDatime,   ALL},
  {"FOOTER",   6, Owner::Set,  setFooter,   ALL},
  {"VRXEXT",   6, Owner::Set,  setVrxext,   ALL},
  {"CUTDP",    5, Owner::Set,  setCutdp,    WHOLE_CORE},
  {"SEQNO",    5, Owner::Set,  setSeqno,    ALL},
  {"TLCOMP",   6, Owner::Set,  setTlcomp,   ALL},
  {"MAXDPM",   6, Owner::Set,  setMaxdpm,   THREE_AXIS},
  {"MAXIT",    5, Owner::Set,  setAccept,   MILL},
  {"COMMSG",   6, Owner::Set,  setCommsg,   ALL},
  {"ZANAL",    5, Owner::Set,  setZanal,    WHOLE_CORE},
  {"AAXIS",    0, Owner::Set,  setAaxis,    THREE_AXIS},  // the whole word
  {"XYCOMP",   6, Owner::Set,  setAccept,   WHOLE_CORE},
  {"CUTCOM",   6, Owner::Set,  setCutcom,   ALL},
  {"NOSPIN",   6, Owner::Set,  setNospin,   THREE_AXIS},
  {"CAT2PT",   6, Owner::Set,  setCat2pt,   MILL},
  {"FNAME",    5, Owner::Set,  setFname,    ALL},
  {"CYCMAC",   6, Owner::Set,  setCycmac,   MILL},
  {"FEDRAT",   6, Owner::Set,  setFedrat,   WHOLE_CORE},
  {"TLAXIS",   6, Owner::Set,  setTlaxis,   WHOLE_CORE},
  {"VTOLER",   6, Owner::Set,  setAccept,   WHOLE_CORE},
  {"RAPID",    5, Owner::Set,  setRapid,    WHOLE_CORE},
  // the table-table machine (PPSETX)
  {"MAXDPM",   6, Owner::SetX, setAccept,   ROTARY_TABLES},
  {"ROTARY",   6, Owner::SetX, setRotary,   ROTARY_TABLES},
  {"XYROT",    5, Owner::SetX, setXyrot,    ROTARY_TABLES},
  {"ZXROT",    5, Owner::SetX, setZxrot,    ROTARY_TABLES},
  {"BAXIS",    5, Owner::SetX, setBaxis,    ROTARY_TABLES},
  {"CAXIS",    5, Owner::SetX, setCaxis,    ROTARY_TABLES},
  {"PIVOTB",   6, Owner::SetX, setPivot,    ROTARY_TABLES},
  {"PIVOTC",   6, Owner::SetX, setPivot,    ROTARY_TABLES},
};
// clang-format on

constexpr bool keysWellFormed() {
  for (const SetKey& k : kSetKeys)
    if (k.n != static_cast<int>(k.word.size()) && k.n != 0) return false;
  return true;
}
static_assert(keysWellFormed(), "each keyword is compared over its own length, or as the whole word");

constexpr auto kSetKeyRows = keysOf(kSetKeys);
static_assert(noShadowedKeys(kSetKeyRows.k), "a keyword that begins a longer one must follow it");

const SetKey* findKey(const Run& r, Owner owner) {
  const std::string_view w = r.st.WORD[2].trim();
  for (const SetKey& k : kSetKeys)
    if (k.owner == owner && r.prog->holds(k.progs) && keyMatches(k.word, k.n, w)) return &k;
  return nullptr;
}

// ---------------------------------------------------------------- settings read before the main pass

// The settings the run reads before the main pass only: the NC file is named
// and opened right after the configuration, and its signature written then;
// the program header with its date stamp, the set-up sheet and the tool list
// are written by pre-passes. A SET of one of them in the part program comes
// too late to change the NC program: the setting stays as it is, and a
// statement that asks for another is reported.
struct AheadSetting {
  void (*act)(Run&);        // the keyword's action
  std::string_view option;  // the word after the keyword that names the setting ("": the keyword alone)
  bool Flags::*flag;        // the switch it sets, or
  Text<3> Chars::*text;     // the text it sets
};
// clang-format off
constexpr AheadSetting kAheadSettings[] = {
  // action     option  switch          text
  {setTool,     "LIST", &Flags::LTLLST, nullptr},
  {setPprint,   "LIST", &Flags::LPPLST, nullptr},
  {setDatime,   "",     &Flags::LDATIM, nullptr},
  {setVrxext,   "",     nullptr,        &Chars::VRXEXT},
  {setFname,    "",     &Flags::LFNAME, nullptr},
};
// clang-format on

const AheadSetting* aheadSetting(const Run& r, const SetKey& k) {
  for (const AheadSetting& a : kAheadSettings) {
    if (a.act != k.act) continue;
    if (a.option.empty() || (r.st.NPARAM >= 3 && !r.st.LNUM[3] && r.st.WORD[3].starts(a.option))) return &a;
  }
  return nullptr;
}

// The keyword's action; a setting the run has read already is put back as
// it was, and the statement reported when it asked for another.
void act(Run& r, const SetKey& k) {
  const AheadSetting* a = configSetting(r) ? nullptr : aheadSetting(r, k);
  if (!a) {
    k.act(r);
    return;
  }
  const bool on = a->flag && r.fl.*a->flag;
  const Text<3> text = a->text ? r.ch.*a->text : Text<3>{};
  k.act(r);
  bool asked = false;
  if (a->flag && r.fl.*a->flag != on) {
    r.fl.*a->flag = on;
    asked = true;
  }
  if (a->text && !(r.ch.*a->text == text.sv())) {
    r.ch.*a->text = text;
    asked = true;
  }
  if (!asked) return;
  Line name;
  name.A(k.word);
  if (!a->option.empty()) name.A(",").A(a->option);
  report(r, Msg::SettingFromConfigOnly, name);
}

// A keyword whose action this build does not hold yet.
void notBuiltKey(Run& r) {
  Line l;
  l.A("SET/").A(word(r, 2).trim());
  notBuilt(r, l);
}

}  // namespace

void setUnitsAhead(Run& r) {
  if (r.st.NPARAM < 2 || r.st.LNUM[2] || !r.st.WORD[2].starts("UNITS")) return;
  const bool wasMetric = metricOutput(r);
  takeUnits(r, false);
  outputUnitsChanged(r, wasMetric);
}

void PPSET(Run& r, int& result) {
  result = 1;
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kHelp}, {LATHE, kHelpLathe}});
    return;
  }
  if (!hasWord(r, 2)) return;
  const SetKey* k = findKey(r, Owner::Set);
  if (!k) {
    result = 0;
    return;
  }
  if (k->act)
    act(r, *k);
  else
    notBuiltKey(r);
}

void PPSETX(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kHelp}});
    return;
  }
  if (!hasWord(r, 2)) return;
  const SetKey* k = findKey(r, Owner::SetX);
  if (!k) {
    badWord(r, word(r, 2));
    return;
  }
  k->act(r);
}

void doSet(Run& r) {
  int result = 1;
  PPSET(r, result);
  if (result != 0) return;
  if (r.prog->routines.PPSETX) {
    r.prog->routines.PPSETX(r);
  } else {
    // A program without machine keywords: the keyword is unknown.
    badWord(r, word(r, 2));
  }
}

std::span<const KeyRow> setKeys() { return kSetKeyRows.k; }

bool setKeyIsMachines(std::size_t i) { return kSetKeys[i].owner == Owner::SetX; }

}  // namespace zem
