// The head-head machine's start state and its own SET and MODE words, the
// B preference that LIMITS leaves, and the words only this machine knows.

#include <string_view>

#include "core/kernel/msg.h"
#include "core/kernel/stmt.h"
#include "core/motion/movewords.h"
#include "machines/headhead/headhead.h"
#include "machines/headhead/state.h"

namespace zem::headhead {

namespace {

// The LINTOL tolerance at start: the single-precision 0.001.
constexpr double kLintol = static_cast<double>(0.001f);

// A LIMITS statement whose B travel stays above this prefers plus B.
constexpr double kPlusBLimit = -6.0;

// A word's keyword test on the keyword's own length, for a word the
// statement has.
bool is(const Run& r, int k, std::string_view key) { return k <= r.st.NPARAM && word(r, k).starts(key); }

// ---------------------------------------------------------------- SET keywords

// HOLD,BAXIS | HOLD,OFF: the B hold switch (held, no effect).
void setHold(Run& r) {
  if (is(r, 3, "BAXIS")) {
    head(r).bHold = true;
  } else if (is(r, 3, "OFF")) {
    head(r).bHold = false;
  } else {
    error(r, Msg::InvalidParameter, r.st.ISN, r.st.NPARAM >= 3 ? word(r, 3).sv() : std::string_view());
  }
}

// STROKE,ZAXIS,v | STROKE,WAXIS,v; another axis word is ignored. The
// lengths of the SET words are in the statement's units (the part
// program's, or the configuration's).
void setStroke(Run& r) {
  HeadState& h = head(r);
  double* stroke = is(r, 3, "ZAXIS") ? &h.zStroke : is(r, 3, "WAXIS") ? &h.wStroke : nullptr;
  double v = 0;
  if (stroke != nullptr && numWord(r, 4, v)) *stroke = v * heldFactor(r, Held::Strokes);
}

// WZHOME,v: the W home position (held, no effect).
void setWzhome(Run& r) {
  double v = 0;
  if (numWord(r, 3, v)) head(r).wHome = v * heldFactor(r, Held::WHome);
}

// PIVOTZ,p[,ON|OFF]: the pivot length in the statement's units (the part
// program's, or the configuration's), compensation on unless OFF follows.
// Without a number nothing changes, and the user is told: SET/PIVOTZ,OFF
// leaves the pivot added.
void setPivotz(Run& r) {
  const Params& st = r.st;
  if (st.NPARAM < 3 || !st.LNUM[3]) {
    report(r, Msg::PivotLengthUnchanged);
    return;
  }
  HeadState& h = head(r);
  r.geo.PIVLEN = st.PARAM[3] * heldFactor(r, Held::Pivot);
  h.pivotComp = true;
  if (st.NPARAM != 4) return;
  if (is(r, 4, "ON")) {
    h.pivotComp = true;
  } else if (is(r, 4, "OFF")) {
    h.pivotComp = false;
  } else {
    error(r, Msg::InvalidSyntax, st.ISN);
  }
}

// ZSHIFT,z,GAGEZ,ON|OFF: the Z shift, then the GAGEZ switch. A shift
// without its switch words stays in force and is reported.
void setZshift(Run& r) {
  HeadState& h = head(r);
  double z = 0;
  if (!numWord(r, 3, z)) return;
  h.zShift = z * heldFactor(r, Held::ZShift);
  if (is(r, 4, "GAGEZ") && is(r, 5, "ON")) {
    h.gagez = true;
  } else if (is(r, 4, "GAGEZ") && is(r, 5, "OFF")) {
    h.gagez = false;
  } else {
    error(r, Msg::WrongParameterCount, r.st.ISN);
  }
}

struct SetKey {
  std::string_view word;  // compared on its own length
  void (*act)(Run&);
};
constexpr SetKey kSetKeys[] = {
    {"HOLD", setHold}, {"STROKE", setStroke}, {"WZHOME", setWzhome}, {"PIVOTZ", setPivotz}, {"ZSHIFT", setZshift},
};

// ---------------------------------------------------------------- MODE words

// BAXIS,PLUS | BAXIS,MINUS | BAXIS,other: the B sign preference.
void modeBaxis(Run& r) {
  int& b = head(r).BMODE;
  b = is(r, 3, "PLUS") ? 1 : is(r, 3, "MINUS") ? -1 : 0;
}

}  // namespace

void PPINITX(Run& r) {
  HeadState& h = head(r);
  h = HeadState{};

  r.ch.MACTYP.set("MILL");
  r.rs.CUTDP = 0.0;
  r.rs.RAPRAT = 100.0;
  r.rs.LINTOL = kLintol;
  r.fl.LLINT = false;

  // The heads: B tilts -110 to 110, C turns -300 to 300 before it unwinds.
  // Inverse time keeps the heads within 360 degrees a minute until
  // FEDRAT/MAXDPM says otherwise. The heads have no clamps.
  RotSta& t = r.rot;
  t = RotSta{};
  t.BMIN = -110;
  t.BMAX = 110;
  t.CMIN = -300;
  t.CMAX = 300;
  t.MAXDPM = 360;
  t.MAXIT = 9999;

  r.geo.PIVLEN = 0.0;
  r.geo.ADRVEC = {};
  r.tl.SETOOL[0] = r.tl.SETOOL[1] = r.tl.SETOOL[2] = 0.0;
  // Until a motion statement gives a tool axis, the spindle's own.
  r.geo.TLAXIS = {0.0, 0.0, 1.0};

  Flags& f = r.fl;
  f.LHOME = true;
  f.LPARTN = f.LFROM = f.LEND = f.LCUTTR = false;
  f.LMIXED = true;
  f.LSEQNO = true;
  f.LINCR = false;
  f.LFDOUT = false;
  f.LOPSKP = false;
  rapidDropped(r);
  f.LMOVAR = false;
  f.LCLRP = false;
  // The part does not turn: nothing is taken into a table frame.
  f.LROTCW = false;
}

void PPSETX(Run& r) {
  if (r.fl.LHELP || !hasWord(r, 2)) return;
  const std::string_view w = word(r, 2).trim();
  for (const SetKey& k : kSetKeys) {
    if (keyMatches(k.word, static_cast<int>(k.word.size()), w)) {
      k.act(r);
      return;
    }
  }
  error(r, Msg::InvalidParameter, r.st.ISN, w);
}

void PPMODEX(Run& r) {
  if (r.fl.LHELP || !hasWord(r, 2)) return;
  if (is(r, 2, "BAXIS")) {
    modeBaxis(r);
  } else if (is(r, 2, "CAXIS") && is(r, 3, "UNWIND") && (is(r, 4, "ON") || is(r, 4, "OFF"))) {
    head(r).CUNWND = is(r, 4, "ON");
  } else {
    error(r, Msg::UnrecognizedMinorWord, r.st.ISN, word(r, 2).sv());
  }
}

void scaleLengths(Run& r, double k, HeldSet groups) {
  HeadState& h = head(r);
  const HeldLength lengths[] = {{Held::ZShift, &h.zShift}, {Held::Strokes, &h.zStroke}, {Held::Strokes, &h.wStroke},
                                {Held::WHome, &h.wHome}};
  scaleGroups(lengths, k, groups);
  // The W axis's position.
  if (groups & heldBit(Held::Part)) h.W = static_cast<float>(static_cast<double>(h.W) * k);
}

void afterLIMITS(Run& r) {
  // Only a statement that leaves the check on (LIMITS/OFF does not).
  if (r.fl.LLIMIT && r.rot.BMIN > kPlusBLimit) head(r).BMODE = 1;
}

void PPWORD(Run& r, int& result) {
  if (word(r, 1).starts("MOVE")) {
    PPMOVE(r);
    result = 0;
  } else {
    result = 1;
  }
}

}  // namespace zem::headhead
