// The frame of the following points: ROTATE/ROTABL, TLAXIS, PIVOTZ, TRANS,
// ORIGIN and TRACUT.

#include "core/motion/xform.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/looprules.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/kernel/stmt.h"
#include "core/motion/movewords.h"
#include "core/motion/setuprules.h"
#include "core/motion/vecmat.h"
#include "core/output/output.h"

namespace zem {

namespace {

// ---------------------------------------------------------------- help screens

// One screen for every machine that takes the word; its examples are those
// of a table on the A axis.
constexpr std::string_view kRotateHelp[] = {
    "ROTATE A-axis.",
    "==============",
    "",
    "Syntax:",
    "--------",
    "ROTATE / BAXIS, ATANGL, a (,CLW )",
    "                INCR        CCLW",
    " where:  a      = angle of rotation",
    "         ATANGL = Absolute angle",
    "         INCR   = Incremental angle",
    "",
    "Example:                             Varnic",
    "-----------                          -----------",
    "RAPID",
    "ROTATE / AAXIS, ATANGL, 30     ===>  N12 G00 B30.",
    "ROTATE / AAXIS, INCR, -45, 10  ===>  N12 G01 B-15 F10.",
    "",
};
static_assert(std::size(kRotateHelp) == 17);

constexpr std::string_view kPivotzHelp[] = {
    "PIVOTZ length definition.",
    "=========================",
    "",
    "Syntax:",
    "--------",
    "PIVOTZ/ x, y, z",
    "",
    "   x, y, z   distance along X, Y and Z from the centre of rotation",
    "             of the tables to machine zero",
    "",
    "The statement writes no output.",
    "",
    "Example:",
    "PIVOTZ / 0.0,  6.0,  4.0          ===>  No output",
    "",
};
static_assert(std::size(kPivotzHelp) == 15);

constexpr std::string_view kPivotzAHelp[] = {
    "PIVOTZ length definition.",
    "===============================",
    "",
    "Syntax:",
    "--------",
    "PIVOTZ/  n",
    "",
    " where:  n = machine zero to ctr-line a-axis",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "PIVOTZ / 6.75          ===>     None",
    "",
};
static_assert(std::size(kPivotzAHelp) == 13);

constexpr std::string_view kTransHelp[] = {
    "Varnic translation function.",
    "============================",
    "",
    "Syntax:",
    "--------",
    "TRANS / x, y, z",
    "",
    "The values x, y and z are added to all following points.",
    "",
    "Example:",
    "TRANS / .5, .5, 0                 ===>  No output",
    "GOTO / 1, 2, 3                    ===>  N12 G00 X1.5 Y2.5 Z3.",
    "",
    "",
};
static_assert(std::size(kTransHelp) == 14);

constexpr std::string_view kOriginHelp[] = {
    "ORIGIN coordinate system select or reset",
    "========================================",
    "",
    "Syntax:",
    "--------",
    "ORIGIN / x, y (, z)",
    "ORIGIN / DATUM, x, y, z",
    "ORIGIN / FIXTUR, m (, ADJUST, dx, dy, dz)",
    "ORIGIN / GROUP, 1, FIXTUR, m (, ADJUST, dx, dy, dz)     Standard",
    "ORIGIN / GROUP, 2, FIXTUR, p (, ADJUST, dx, dy, dz)     Extended",
    "",
    "   m = 0   G53          m = 4   G57",
    "   m = 1   G54          m = 5   G58",
    "   m = 2   G55          m = 6   G59",
    "   m = 3   G56          p = 1 to 48   G54.1 P1 to G54.1 P48",
    "",
    "   x, y, z      offset subtracted from all following points",
    "   DATUM        set-position block at x, y, z",
    "   ADJUST       shift of the linear travel limits",
    "",
    "Example:",
    "ORIGIN / FIXTUR, 2                ===>  N12 G55",
    "ORIGIN / GROUP, 2, FIXTUR, 5      ===>  N13 G54.1 P5",
    "ORIGIN / DATUM, 1, 2, 3           ===>  N14 G92 X1. Y2. Z3.",
    "ORIGIN / 1, 1, 0                  ===>  No output",
    "GOTO / 2, 3, 4                    ===>  N15 G00 X1. Y2. Z4.",
    "",
    "",
};
static_assert(std::size(kOriginHelp) == 28);

// Without the work-offset groups.
constexpr std::string_view kOriginThreeAxisHelp[] = {
    "ORIGIN coordinate system select or reset",
    "========================================",
    "",
    "Syntax:",
    "--------",
    "ORIGIN / FIXTUR, m",
    "ORIGIN / DATUM, x, y, z",
    "ORIGIN / x, y, z",
    "",
    "",
    " where:  m = work coordinate system select",
    "         0 = G53",
    "         1 = G54",
    "         2 = G55",
    "         3 = G56",
    "         4 = G57",
    "         5 = G58",
    "         6 = G59",
    "",
    "Example:",
    "-----------                     -----------",
    "ORIGIN / FIXTUR, 2      ===>    N1234 G55",
    "ORIGIN / DATUM, 1, 2, 3 ===>    N1234 G92 X1, Y2. Z3.",
    "ORIGIN / 10, 5, 2       ===>    No output",
    "GOTO/ 1, 2, 3           ===>    N1234 G00 X-9. Y-3. Z1.",
    "",
};
static_assert(std::size(kOriginThreeAxisHelp) == 26);

constexpr std::string_view kTracutHelp[] = {
    "TRACUT function.",
    "================",
    "",
    "Syntax:",
    "--------",
    "TRACUT / matrix",
    "TRACUT / XYROT, a   (YZROT, ZXROT)   TRACUT / TRANSL, x, y, z",
    "TRACUT / NOMORE",
    "",
    "Example:",
    "TRACUT/ XYROT 90                  ===>  No output",
    "",
};
static_assert(std::size(kTracutHelp) == 12);

// ---------------------------------------------------------------- ROTATE

// One table axis: its register and where its angle is kept.
struct TableAxis {
  std::string_view word;  // second word of the statement
  RegName reg;            // register of the axis
  bool isC;               // the C table: its angle is also kept in radians
};
constexpr TableAxis kTableAxes[] = {{"BAXIS", RN_B1, false}, {"CAXIS", RN_C1, true}};

// Where the statement's angle comes from (the third word).
enum class AngleForm : unsigned char { Absolute, Increment };
struct AngleWord {
  std::string_view word;
  AngleForm form;
};
constexpr AngleWord kAngleWords[] = {{"ATANGL", AngleForm::Absolute}, {"INCR", AngleForm::Increment}};

// ---------------------------------------------------------------- ORIGIN

// Work offset of the standard group: a code above 50 is the G code itself,
// a smaller one counts from the machine-coordinate code (0 is G53, 1 G54).
// The block goes out at once, unless the restart block after a tool change
// will write it; the 5-axis machines also wait for the first tool. The
// three-axis machine takes 50 itself as a code, and m as written.
void standardOffset(Run& r, double m) {
  const OriginForm form = r.prog->setup.origin;
  const bool three = form != OriginForm::Groups;  // the small machines write it whenever no restart waits
  if (form == OriginForm::ThreeAxis) {
    r.rs.FIXCOD = m >= 50.0 ? m : m + r.gm.GMACHC;
  } else if (form == OriginForm::Lathe) {
    // Every m counts from the machine-coordinate code: 0 is G53, 1 G54.
    r.rs.FIXCOD = static_cast<float>(m) + r.gm.GMACHC;
  } else {
    const double mf = static_cast<float>(m);
    r.rs.FIXCOD = mf > 50.0 ? mf : mf + r.gm.GMACHC;
  }
  if ((three || r.is.ITLSEQ > 0) && !r.fl.LRESTR) {
    r.reg.set(RN_G10, r.rs.FIXCOD);
    NCOUT(r);
  }
}

// Extended group: G54.1 with the offset number in P; at most 48 offsets.
void extendedOffset(Run& r, double p) {
  double pf = static_cast<float>(p);
  if (pf > 48.0) {
    error(r, Msg::InvalidValue, r.st.ISN);
    pf = 48.0;
  }
  r.rs.FIXCOD = pf;
  if (r.is.ITLSEQ > 0 && !r.fl.LRESTR) {
    r.reg.set(RN_G10, static_cast<double>(54.1f));
    r.reg.set(RN_P2, pf);
    NCOUT(r);
  }
}

// ADJUST,dx,dy,dz at word k: the linear travel ranges move by minus the
// values, one for each linear axis the machine has (the lathe: dx for X,
// the next for Z), and the new ranges are listed.
void adjustLimits(Run& r, int k) {
  RState& s = r.rs;
  struct Range {
    std::string_view label;
    double* lo;
    double* hi;
    unsigned axis;
  };
  const Range all[] = {{"<<<< X-AXIS LIMITS = ", &s.XMIN, &s.XMAX, LX},
                       {"<<<< Y-AXIS LIMITS = ", &s.YMIN, &s.YMAX, LY},
                       {"<<<< Z-AXIS LIMITS = ", &s.ZMIN, &s.ZMAX, LZ}};
  const Range* ranges[3];
  int n = 0;
  for (const Range& g : all)
    if (r.prog->setup.limitAxes & g.axis) ranges[n++] = &g;
  double d[3];
  for (int i = 0; i < n; ++i)
    if (!numWord(r, k + 1 + i, d[i])) return;
  // Shifts of the part program's units.
  for (int i = 0; i < n; ++i) {
    *ranges[i]->lo -= d[i] * r.rs.UNITFC;
    *ranges[i]->hi -= d[i] * r.rs.UNITFC;
  }
  for (int i = 0; i < n; ++i) {
    Line l;
    l.A(ranges[i]->label).F(*ranges[i]->lo, 12, 4).F(*ranges[i]->hi, 12, 4);
    r.lst(l);
  }
}

// The word ADJUST after FIXTUR,m (word 4) or after GROUP,n,FIXTUR,m (word 6);
// the three-axis machine takes it only as word 4 of a seven-word statement.
// The statement shifts the travel limits (ADJUST as word 4 or 6).
bool adjusts(const Run& r) {
  for (int k : {4, 6})
    if (k <= r.st.NPARAM && !r.st.LNUM[k] && word(r, k).starts("ADJUST")) return true;
  return false;
}

void adjustWord(Run& r) {
  const bool three = r.prog->setup.origin != OriginForm::Groups;
  for (int k : {4, 6}) {
    if (three && (k != 4 || r.st.NPARAM != 7)) continue;
    if (k <= r.st.NPARAM && !r.st.LNUM[k] && word(r, k).starts("ADJUST")) {
      adjustLimits(r, k);
      return;
    }
  }
}

// A set-position block: the code (every time, whatever the last block
// carried) with the positions it declares, each written even when it equals
// the last word of its axis. The control stands there in its new frame
// afterwards, so the next move writes every axis.
void presetBlock(Run& r, std::span<const RegName> axes, const double* v) {
  setCode(r, RN_G3, r.gm.GSETPO);
  std::size_t i = 0;
  for (RegName n : axes) {
    r.reg.set(n, v[i++]);
    r.reg.forgetLast(n);
  }
  NCOUT(r);
  for (RegName n : {RN_X1, RN_Y1, RN_Z1}) r.reg.forgetLast(n);
}

// ORIGIN/DATUM of the three-axis machine: x, y, z, or x, y, or z alone, each
// times the unit factor, in a set-position block; with more values the block
// holds the set-position code alone.
void datumThreeAxis(Run& r) {
  constexpr RegName kXyz[] = {RN_X1, RN_Y1, RN_Z1};
  const int n = r.st.NPARAM;
  int first = 0, count = 0;  // the axes given: kXyz[first .. first + count - 1]
  if (n == 5) {
    count = 3;
  } else if (n == 4) {
    count = 2;
  } else if (n == 3) {
    first = 2;
    count = 1;
  }
  double p[3] = {};
  for (int i = 0; i < count; ++i) {
    if (!numWord(r, 3 + i, p[i])) return;
    p[i] *= r.rs.UNITFC;
  }
  presetBlock(r, std::span<const RegName>(kXyz + first, static_cast<std::size_t>(count)), p);
}

// ORIGIN/DATUM,x,y,z of the turning centre: a set-position block of X and
// Z, the point mapped as the machine maps its points (X a diameter in
// diameter mode). The block writes both words, and afterwards the control
// stands there. Another word count is error 5.
void datumLathe(Run& r) {
  if (r.st.NPARAM != 5) {
    error(r, Msg::WrongParameterCount, r.st.ISN);
    return;
  }
  Vec3 p;
  for (int i = 0; i < 3; ++i) {
    if (!numWord(r, 3 + i, p[static_cast<std::size_t>(i)])) return;
    p[static_cast<std::size_t>(i)] *= r.rs.UNITFC;
  }
  const Vec3 m = mapPoint(r, PointUse::Main, p);
  const double x = r.fl.LDIAM ? 2.0 * m[1] : m[1];
  constexpr RegName kXz[] = {RN_X1, RN_Z1};
  const double xz[2] = {x, m[0]};
  presetBlock(r, kXz, xz);
}

// ---------------------------------------------------------------- TRACUT

void listMatrix(Run& r, const Mat34& m) {
  for (int row = 0; row < 3; ++row) {
    Line l;
    for (int c = 0; c < 4; ++c) l.F(m[static_cast<std::size_t>(row + 3 * c)], 10, 4);
    r.lst(l);
  }
}

struct RotWord {
  std::string_view word;  // compared on five characters
  Mat34 (*rot)(double);
};
constexpr RotWord kRotWords[] = {{"XYROT", XYROT}, {"YZROT", YZROT}, {"ZXROT", ZXROT}};

}  // namespace

// ---------------------------------------------------------------- handlers

void PPROTA(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kRotateHelp}});
    return;
  }
  const Params& st = r.st;
  if (r.prog->setup.rotate == RotateForm::Reject) {
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  const TableAxis* ax = nullptr;
  if (st.NPARAM >= 2 && !st.LNUM[2]) {
    for (const TableAxis& a : kTableAxes)
      if (word(r, 2).starts(a.word)) ax = &a;
  }
  if (!ax) {
    error(r, Msg::InvalidSyntax, st.ISN);
    return;
  }
  if (!hasWord(r, 3)) return;
  // The register's present angle; a table that has not moved yet stands at 0.
  double current = r.reg.value(ax->reg);
  if (current <= kUnset) current = 0.0;

  double angle = 0.0;
  if (st.LNUM[3]) {
    if (st.NPARAM != 3) {
      error(r, Msg::InvalidSyntax, st.ISN);
      return;
    }
    angle = st.PARAM[3];
  } else {
    const AngleWord* f = nullptr;
    for (const AngleWord& a : kAngleWords)
      if (!f && word(r, 3).starts(a.word)) f = &a;
    // A third word that names no angle form carries no angle: the statement
    // is refused rather than repeating an earlier angle.
    if (!f) {
      error(r, Msg::InvalidSyntax, st.ISN);
      return;
    }
    double a = 0;
    if (!numWord(r, 4, a)) return;
    angle = f->form == AngleForm::Absolute ? a : current + a;
    if (st.NPARAM == 5 && word(r, 5).starts("CCLW")) angle = 0.0 - angle;
  }

  if (angle == r.reg.value(ax->reg)) return;
  rapidUnlessPlain(r);
  r.reg.set(ax->reg, angle);
  NCOUT(r);
  if (ax->isC) {
    r.rot.ROTB = angle;
    r.rot.ROTCL = angle;
    r.rot.ROTC = angle / kDegPerRadOfPiSingle;
  } else {
    r.rot.ROTA = angle;
    r.rot.ROTBL = angle;
  }
}

void PPTLAX(Run& r) {
  Params& st = r.st;
  if (st.NPARAM >= 4 && st.LNUM[2] && st.LNUM[3] && st.LNUM[4]) {
    r.geo.TLAXIS = {st.PARAM[2], st.PARAM[3], st.PARAM[4]};
  } else {
    error(r, Msg::NumberExpected, st.ISN);
  }
  if (!r.fl.LTAMCL) return;

  const Vec3& t = r.geo.TLAXIS;
  // An axis whose k lies outside -1..1 has no tilt angle.
  if (!(t[2] >= -1.0 && t[2] <= 1.0)) {
    error(r, Msg::InvalidValue, st.ISN);
    return;
  }
  const double u = r.fl.LSWPXY ? t[1] : t[0];
  const double v = r.fl.LSWPXY ? t[0] : t[1];
  const double b = std::acos(t[2]) * kDegPerRadOfPiSingle;
  double c = 0.0;
  if (t[0] != 0.0 || t[1] != 0.0) {
    c = std::atan2(v, u) * kDegPerRadOfPiSingle;
    if (c < 0.0) c += 360.0;
  }

  st.NPARAM = 6;
  st.WORD[1].set("CALL");
  st.WORD[2].set("CYC800");
  st.WORD[3].set("CX");
  st.WORD[5].set("BX");
  for (int k : {1, 2, 3, 5}) st.LNUM[k] = false;
  st.PARAM[4] = c;
  st.PARAM[6] = b;
  st.LNUM[4] = st.LNUM[6] = true;
  CVR2C(c, st.WORD[4]);
  CVR2C(b, st.WORD[6]);
  r.fl.LMCALL = true;
}

void PPPIVZ(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{FIVE_AXIS, kPivotzHelp}, {THREE_AXIS, kPivotzAHelp}});
    return;
  }
  if (r.prog->setup.pivotz == PivotzForm::OneScaled) {
    // Read only by the macro lines (the variable PIVOTZ).
    if (r.st.NPARAM == 2 && r.st.LNUM[2])
      r.geo.PIVOTA = r.st.PARAM[2] * heldFactor(r, Held::Pivot);
    else
      error(r, Msg::InvalidSyntax, r.st.ISN);
    return;
  }
  if (r.st.NPARAM != 4) {
    error(r, Msg::InvalidSyntax, r.st.ISN);
    return;
  }
  Vec3 p{};
  for (int i = 0; i < 3; ++i)
    if (!numWord(r, 2 + i, p[static_cast<std::size_t>(i)])) return;
  const double u = heldFactor(r, Held::Pivot);
  for (double& x : p) x *= u;
  r.geo.PIVOTZ = p;
}

void PPTRAN(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kTransHelp}});
    return;
  }
  if (r.st.NPARAM < 4) {
    warn(r, Msg::WrongParameterCount, r.st.ISN);
    return;
  }
  Vec3 t{};
  for (int i = 0; i < 3; ++i)
    if (!numWord(r, 2 + i, t[static_cast<std::size_t>(i)])) return;
  for (double& x : t) x *= r.rs.UNITFC;
  r.geo.TRANS = t;
}

void PPORIG(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kOriginHelp}, {T | S, kOriginThreeAxisHelp}});
    return;
  }
  const bool three = r.prog->setup.origin == OriginForm::ThreeAxis;
  const bool lathe = r.prog->setup.origin == OriginForm::Lathe;
  const Params& st = r.st;
  if (st.NPARAM < 3) {
    if (three)
      error(r, Msg::WrongParameterCount, st.ISN);
    else
      warn(r, Msg::WrongParameterCount, st.ISN);
    return;
  }
  const double f = r.rs.UNITFC;

  if (st.LNUM[2]) {  // ORIGIN/x,y[,z]
    double y = 0, z = 0;
    if (!numWord(r, 3, y)) return;
    const bool hasZ = st.NPARAM >= 4;
    if (hasZ && !numWord(r, 4, z)) return;
    r.geo.ORIGIN[0] = st.PARAM[2] * f;
    r.geo.ORIGIN[1] = y * f;
    if (hasZ) r.geo.ORIGIN[2] = z * f;
    return;
  }

  const Text<16>& w = word(r, 2);
  if (three && w.starts("DATUM")) {
    datumThreeAxis(r);
  } else if (lathe && w.starts("DATUM")) {
    datumLathe(r);
  } else if (w.starts("DATUM")) {
    if (st.NPARAM == 5) {
      double p[3];
      for (int i = 0; i < 3; ++i) {
        if (!numWord(r, 3 + i, p[i])) return;
        p[i] *= f;
      }
      constexpr RegName kXyz[] = {RN_X1, RN_Y1, RN_Z1};
      presetBlock(r, kXyz, p);
    }
  } else if (w.starts("FIXTUR")) {
    r.fl.LORGRP = true;
    r.fl.LORFIX = false;
    double m = 0;
    if (!numWord(r, 3, m)) return;
    standardOffset(r, m);
  } else if (w.starts("GROUP") && !three && !lathe) {
    double g = 0;
    if (!numWord(r, 3, g)) return;
    if (g == 1.0 || g == 2.0) {
      const bool ext = g == 2.0;
      r.fl.LORGRP = !ext;
      r.fl.LORFIX = ext;
      if (st.NPARAM < 4 || st.LNUM[4] || !word(r, 4).starts("FIXTUR")) {
        error(r, Msg::InvalidSyntax, st.ISN);
        return;
      }
      double m = 0;
      if (!numWord(r, 5, m)) return;
      if (ext)
        extendedOffset(r, m);
      else
        standardOffset(r, m);
    }
  } else if (!adjusts(r)) {
    // No form of the statement begins with this word: an origin read as
    // nothing would leave the part where it was.
    error(r, Msg::InvalidParameter, st.ISN, w.sv());
    return;
  }
  if ((!three && !lathe) || w.starts("FIXTUR")) adjustWord(r);
}

void PPTRAC(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{FIVE_AXIS, kTracutHelp}});
    return;
  }
  const Params& st = r.st;
  const Mat34 old = r.tl.TRMAT;
  const int n = st.NPARAM;

  if (n == 2 && !st.LNUM[2] && word(r, 2).starts("NOMORE")) {
    r.tl.TRMAT = kIdentity34;
  } else {
    Mat34 m = kIdentity34;
    if (n == 13) {
      for (int k = 2; k <= 13; ++k)
        if (!st.LNUM[k]) {
          error(r, Msg::NumberExpected, st.ISN);
          return;
        }
      // Row by row: row x is elements 0, 3, 6, 9. The translation (the
      // fourth of each row) is a length of the part program's units.
      for (int i = 0; i < 12; ++i)
        m[static_cast<std::size_t>((i / 4) + 3 * (i % 4))] = st.PARAM[2 + i] * (i % 4 == 3 ? r.rs.UNITFC : 1.0);
    } else if (n == 3) {
      const RotWord* rw = nullptr;
      for (const RotWord& e : kRotWords)
        if (!rw && word(r, 2).is(e.word, 5)) rw = &e;
      if (!rw || st.LNUM[2]) {
        error(r, Msg::InvalidParameter, st.ISN, word(r, 2).sv());
        return;
      }
      double a = 0;
      if (!numWord(r, 3, a)) return;
      m = rw->rot(a / kDegPerRadSingle);
    } else if (n == 5 && !st.LNUM[2] && word(r, 2).starts("TRANSL")) {
      Vec3 t{};
      for (int i = 0; i < 3; ++i)
        if (!numWord(r, 3 + i, t[static_cast<std::size_t>(i)])) return;
      for (double& x : t) x *= r.rs.UNITFC;
      m = TRANSL(t);
    } else {
      error(r, Msg::ParameterWordExpected, st.ISN);
      return;
    }
    if (r.is.DBGLVL > 1) {
      r.lst(freeForm(" ========= PROGRAMMED TRACUT MATRIX =========="));
      Line l;
      l.A(word(r, 2).sv()).A("=");
      if (n == 3)
        l.F(st.PARAM[3], 9, 3);
      else
        l.F(st.PARAM[3], 9, 3).F(st.PARAM[4], 9, 3).F(st.PARAM[5], 9, 3);
      r.lst(l);
      listMatrix(r, m);
    }
    r.tl.TRMAT = MMATRX(m, old);
  }
  r.lst(freeForm(" =========== COMBINED TRACUT MATRIX ==========="));
  listMatrix(r, r.tl.TRMAT);
}

namespace {

// A point through the TRACUT matrix, about the ORIGIN point.
Vec3 tracutPoint(const Run& r, const Vec3& p) {
  return VADD3(TRANSF(VSUB3(p, r.geo.ORIGIN), r.tl.TRMAT), r.geo.ORIGIN);
}

// A direction through a matrix's rotation alone.
Vec3 rotated(Mat34 m, const Vec3& v) {
  m[9] = m[10] = m[11] = 0.0;
  return TRANSF(v, m);
}

bool tracutInForce(const Run& r) { return r.tl.TRMAT != kIdentity34; }

}  // namespace

void cutterPath(const Run& r, Vec3& p, Vec3& a) {
  if (!tracutInForce(r)) return;
  p = tracutPoint(r, p);
  a = rotated(r.tl.TRMAT, a);
}

Vec3 turnPoint(const Run& r, const Vec3& p) {
  switch (r.prog->loop.vectorFrame) {
    case VectorFrame::TableRotation: {
      // The cutter path first, as the GOTOs take it, then the tables, which
      // turn the point less ORIGIN (the blocks take ORIGIN off afterwards).
      const Vec3 q = tracutInForce(r) ? tracutPoint(r, p) : p;
      return r.fl.LROTCW ? VADD3(TRANSF(VSUB3(q, r.geo.ORIGIN), r.tl.CMPMAT), r.geo.ORIGIN) : q;
    }
    case VectorFrame::Tracut:
      return tracutPoint(r, p);
  }
  return p;
}

Vec3 turnVector(const Run& r, const Vec3& v) {
  switch (r.prog->loop.vectorFrame) {
    case VectorFrame::TableRotation: {
      const Vec3 w = tracutInForce(r) ? rotated(r.tl.TRMAT, v) : v;
      return r.fl.LROTCW ? rotated(r.tl.CMPMAT, w) : w;
    }
    case VectorFrame::Tracut:
      return rotated(r.tl.TRMAT, v);
  }
  return v;
}

}  // namespace zem
