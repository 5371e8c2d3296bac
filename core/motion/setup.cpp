// Reference positions and travel limits: CLEARP, FROM, GOHOME, LIMITS and
// LINTOL. Lengths are in the units of the statement: a part program's
// follow its units (the unit factor), a configuration's are converted with
// its units (its travel limits once those are known); FROM's point comes
// scaled from its caller.

#include "core/motion/setup.h"

#include <array>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/kernel/stmt.h"
#include "core/motion/setuprules.h"
#include "core/output/output.h"
#include "core/output/restar.h"
#include "core/output/units.h"

namespace zem {

namespace {

// ---------------------------------------------------------------- help screens

constexpr std::string_view kClearpHelp[] = {
    "CLEARP syntax",
    "=============",
    "",
    "The clearance plane is a plane parallel to the XY plane of the part",
    "origin. RETRCT, LOADTL and CYCLE bring the tool up to it before they",
    "move across the part. CLEARP sets the macro variable CLEARP.",
    "",
    "Effect of configuration file on CLEARP output:",
    "   None",
    "",
    "CLEARP effect on configuration file:",
    "   Sets value of CLEARP variable for use in Macro section",
    "",
    "Syntax:",
    "--------",
    "CLEARP / d",
    "         ON",
    "         OFF",
    "CLEARP / ZAXIS, low, high [, XAXIS, low, high] [, YAXIS, low, high]",
    "",
    "   d          height of the clearance plane along Z, as written",
    "   ON, OFF    clearance plane active or not",
    "   ZAXIS ...  clearance box (XYPLAN, YZPLAN, ZXPLAN name the same ranges);",
    "              the high Z value becomes the clearance plane",
    "",
    "APT Example                           Example machine code",
    "-----------                           --------------------",
    "CLEARP / 5.5                     ===> No output",
    "CYCLE/ DRILL,DEPTH,1.5,CLEAR,.06 ===> No output",
    "GOTO/ 4.0, 6.0, 3.0              ===>  G00 X4. Y6. Z5.5",
    "                                 ===>  G81 X4. Y6. Z.5 R3.06",
    "",
    "",
    "",
    "\f",
};
static_assert(std::size(kClearpHelp) == 35);

// The clearance plane of the small machines: one plane, no box.
constexpr std::string_view kClearpPlaneHelp[] = {
    "CLEARP syntax",
    "=============",
    "",
    "The clearance plane is a plane parallel to the XY plane of the part",
    "origin. CLEARP sets the macro variable CLEARP; RETRCT alone moves the",
    "tool up to it.",
    "",
    "Effect of configuration file on CLEARP output:",
    "   None",
    "",
    "CLEARP effect on configuration file:",
    "   Sets value of CLEARP variable for use in Macro section",
    "",
    "Syntax:",
    "--------",
    "CLEARP / d",
    "         ON",
    "         OFF",
    "",
    "   d          height of the clearance plane along Z (in the units of the",
    "              part program)",
    "   ON, OFF    clearance plane active or not",
    "",
    "APT Example                           Example machine code",
    "-----------                           --------------------",
    "CLEARP / 5.5                     ===> No output",
    "CYCLE/ DRILL,DEPTH,1.5,CLEAR,.06 ===> No output",
    "GOTO/ 4.0, 6.0, 3.0              ===>  G00 X4. Y6. Z5.5",
    "                               ===>  G81 X4. Y6. Z.5 R3.06",
    "",
    "",
    "",
    "",
    "",
    "\f",
};
static_assert(std::size(kClearpPlaneHelp) == 35);

constexpr std::string_view kFromHelp[] = {
    "FROM initial position definition.",
    "=================================",
    "",
    "Syntax:",
    "---------",
    "FROM / x, y, z [,i ,j ,k] ",
    "",
    "Example:                       Varnic",
    "-----------                    -----------",
    "FROM / 0, 0, 0            ===> N1 G90 G20 G80 G40",
    "",
    "FROM / 0, 0, 24, 0, 0, 1  ===> N1 G90 G20 G80 G40 A0.",
    "",
};
static_assert(std::size(kFromHelp) == 13);

constexpr std::string_view kGohomeHelp[] = {
    "GOHOME position function.",
    "=========================",
    "",
    "Syntax:",
    "--------",
    "GOHOME [/ XAXIS ][, YAXIS ][,ZAXIS ]",
    "",
    "GOHOME alone writes the GOHOME macro of the configuration; with axes",
    "it returns those axes to the machine reference position.",
    "",
    "Example:",
    "GOHOME/ ZAXIS          ===>     G91 G28 Z0.",
};
static_assert(std::size(kGohomeHelp) == 12);

constexpr std::string_view kLimitsHelp[] = {
    "LIMITS statement.",
    "=================",
    "",
    "Syntax:",
    "--------",
    "LIMITS / XAXIS, min, max [, YAXIS, min, max] [, ZAXIS, min, max]",
    "         BAXIS, min, max [, CAXIS, min, max]",
    "LIMITS / OFF",
    "LIMITS / ON",
    "LIMITS/ ADJUST, x-axis, y-axis, z-axis",
    "",
    "A block beyond a linear limit is written and reported as a warning.",
    "",
    "Example:",
    "-----------",
    "LIMITS / XAXIS,0,40, YAXIS,0,20, ZAXIS,0,30",
};
static_assert(std::size(kLimitsHelp) == 16);

// ---------------------------------------------------------------- CLEARP

struct ClearAxis {
  std::string_view word;  // matched on its own length
  double RState::*low;
  double RState::*high;
  bool plane;             // the high value is also the clearance plane
};

constexpr ClearAxis kClearAxes[] = {
    {"ZAXIS", &RState::CLRXY1, &RState::CLRXY2, true},   {"XYPLAN", &RState::CLRXY1, &RState::CLRXY2, true},
    {"XAXIS", &RState::CLRYZ1, &RState::CLRYZ2, false},  {"YZPLAN", &RState::CLRYZ1, &RState::CLRYZ2, false},
    {"YAXIS", &RState::CLRZX1, &RState::CLRZX2, false},  {"ZXPLAN", &RState::CLRZX1, &RState::CLRZX2, false},
};

// ---------------------------------------------------------------- LIMITS

struct Range {
  double* lo;
  double* hi;
};

struct LimitRow {
  std::string_view word;   // matched on its own length
  std::string_view label;  // listing label, 21 characters
  bool linear;             // ADJUST shifts it
  unsigned axis;           // its bit of the program's limit axes
  Held held;               // the held group of its range
  Range (*range)(Run&);
};

// clang-format off
constexpr LimitRow kLimitAxes[] = {
  {"XAXIS", "<<<< X-AXIS LIMITS = ", true,  LX, Held::XLimits, [](Run& r) { return Range{&r.rs.XMIN, &r.rs.XMAX}; }},
  {"YAXIS", "<<<< Y-AXIS LIMITS = ", true,  LY, Held::YLimits, [](Run& r) { return Range{&r.rs.YMIN, &r.rs.YMAX}; }},
  {"ZAXIS", "<<<< Z-AXIS LIMITS = ", true,  LZ, Held::ZLimits, [](Run& r) { return Range{&r.rs.ZMIN, &r.rs.ZMAX}; }},
  {"AAXIS", "<<<< A-AXIS LIMITS = ", false, LA, Held::Part, [](Run& r) { return Range{&r.rot.AMIN, &r.rot.AMAX}; }},
  {"BAXIS", "<<<< B-AXIS LIMITS = ", false, LB, Held::Part, [](Run& r) { return Range{&r.rot.BMIN, &r.rot.BMAX}; }},
  {"CAXIS", "<<<< C-AXIS LIMITS = ", false, LC, Held::Part, [](Run& r) { return Range{&r.rot.CMIN, &r.rot.CMAX}; }},
};
// clang-format on

constexpr bool labelsWide() {
  for (const LimitRow& a : kLimitAxes)
    if (a.label.size() != 21) return false;
  return true;
}
static_assert(labelsWide());

// The factor of a linear travel limit or shift: the part program's unit
// factor; a configuration's limits are converted with the configuration's
// units once those are known (config.cpp).
double travelFactor(const Run& r) { return configSetting(r) ? 1.0 : r.rs.UNITFC; }

const LimitRow* limitAxis(const Run& r, const Text<16>& w, bool linearOnly) {
  for (const LimitRow& a : kLimitAxes)
    if ((r.prog->setup.limitAxes & a.axis) && (a.linear || !linearOnly) && w.starts(a.word)) return &a;
  return nullptr;
}

// The listing line of an axis as it is set (the 5-axis machines).
void listRange(Run& r, const LimitRow& a) {
  if (r.prog->setup.limitListing != LimitListing::PerAxis) return;
  Range g = a.range(r);
  Line l;
  l.A(a.label).F(*g.lo, 12, 4).F(*g.hi, 12, 4);
  r.lst(l);
}

// The linear ranges after a statement that set them without error: X, Y
// and Z behind "<<< ", or the lathe's X and Z behind "<<<< ".
void listLinear(Run& r) {
  const LimitListing how = r.prog->setup.limitListing;
  if (how != LimitListing::ThreeAfter && how != LimitListing::TwoAfter) return;
  for (int i = 0; i < 3; ++i) {
    if (how == LimitListing::TwoAfter && !(r.prog->setup.limitAxes & kLimitAxes[i].axis)) continue;
    Range g = kLimitAxes[i].range(r);
    Line l;
    l.A(how == LimitListing::ThreeAfter ? kLimitAxes[i].label.substr(1) : kLimitAxes[i].label);
    l.F(*g.lo, 12, 4).F(*g.hi, 12, 4);
    r.lst(l);
  }
}

// LIMITS/ADJUST: shifts the linear ranges by an offset.
void adjust(Run& r) {
  const int n = r.st.NPARAM;
  if (n == 5 && r.st.LNUM[3]) {
    // The offsets of the linear axes the machine has, in the order X, Y, Z
    // (the lathe: X from word 3, Z from word 4).
    const LimitRow* axes[3];
    int na = 0;
    for (int i = 0; i < 3; ++i)
      if (r.prog->setup.limitAxes & kLimitAxes[i].axis) axes[na++] = &kLimitAxes[i];
    double d[3];
    for (int i = 0; i < na; ++i)
      if (!numWord(r, 3 + i, d[i])) return;
    for (int i = 0; i < na; ++i) {
      partSets(r, axes[i]->held);
      Range g = axes[i]->range(r);
      *g.lo -= d[i] * travelFactor(r);
      *g.hi -= d[i] * travelFactor(r);
    }
    for (int i = 0; i < na; ++i) listRange(r, *axes[i]);
    listLinear(r);
    r.fl.LLIMIT = true;
    return;
  }
  // Pairs of an axis word and its offset; an axis it does not know is passed
  // over with its value.
  for (int k = 3; k <= n; k += 2) {
    if (r.st.LNUM[k]) {
      error(r, Msg::ParameterWordExpected, r.st.ISN);
      return;
    }
    const LimitRow* a = limitAxis(r, word(r, k), true);
    if (!a) {
      if (!hasWord(r, k + 1)) return;
      continue;
    }
    double d = 0;
    if (!numWord(r, k + 1, d)) return;
    partSets(r, a->held);
    Range g = a->range(r);
    *g.lo -= d * travelFactor(r);
    *g.hi -= d * travelFactor(r);
    listRange(r, *a);
  }
  listLinear(r);
  r.fl.LLIMIT = true;
}

// Smallest chord tolerance of circle linearisation.
constexpr double kMinLintol = 1.0e-4;

// CLEARP/d, CLEARP/ON, CLEARP/OFF of the small machines.
void clearPlane(Run& r) {
  if (r.st.NPARAM != 2) {
    error(r, Msg::WrongParameterCount, r.st.ISN);
    return;
  }
  if (r.st.LNUM[2]) {
    r.rs.CLRPLN = r.st.PARAM[2] * heldFactor(r, Held::Clearance);
    r.fl.LCLRP = true;
  } else if (word(r, 2).starts("ON")) {
    r.fl.LCLRP = true;
  } else if (word(r, 2).starts("OFF")) {
    r.fl.LCLRP = false;
  } else {
    // A plane height, ON or OFF: any other word stands where the height does.
    r.st.wordForNumber = true;
    error(r, Msg::InvalidParameter, r.st.ISN, word(r, 2).sv());
  }
}

}  // namespace

void PPCLEA(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kClearpHelp}, {T | S, kClearpPlaneHelp}});
    return;
  }
  if (r.prog->setup.clearp == ClearpForm::Plane) {
    clearPlane(r);
    return;
  }
  if (!hasWord(r, 2)) return;
  // Heights in the units of the statement: the part program's, or the
  // configuration's (converted with its travel limits).
  const double u = lengthFactor(r, r.rs.UNITFC);
  if (r.st.LNUM[2]) {
    partSets(r, Held::Clearance);
    r.rs.CLRPLN = r.st.PARAM[2] * u;
    r.fl.LCLRP = true;
    return;
  }
  if (word(r, 2).starts("ON")) {
    r.fl.LCLRP = true;
    return;
  }
  if (word(r, 2).starts("OFF")) {
    r.fl.LCLRP = false;
    return;
  }
  // Triples of an axis (or plane) word and a low and a high value; triples
  // taken before a faulty word keep their effect.
  for (int k = 2; k <= r.st.NPARAM; k += 3) {
    if (r.st.LNUM[k]) {
      error(r, Msg::ParameterWordExpected, r.st.ISN);
      return;
    }
    const ClearAxis* a = nullptr;
    for (const ClearAxis& c : kClearAxes)
      if (word(r, k).starts(c.word)) {
        a = &c;
        break;
      }
    if (!a) {
      // The first word is a height, ON, OFF or an axis word: any other
      // stands where the height does.
      r.st.wordForNumber = k == 2;
      error(r, Msg::InvalidParameter, r.st.ISN, word(r, k).sv());
      return;
    }
    double low = 0, high = 0;
    if (!numWord(r, k + 1, low) || !numWord(r, k + 2, high)) return;
    partSets(r, Held::Clearance);
    r.rs.*a->low = low * u;
    r.rs.*a->high = high * u;
    if (a->plane) r.rs.CLRPLN = high * u;
    r.fl.LCLRP = true;
  }
}

std::optional<Msg> fromFault(const Run& r) {
  const int last = r.st.NPARAM > 4 ? 7 : 4;
  for (int k = 2; k <= last; ++k) {
    if (k > r.st.NPARAM) return Msg::WrongParameterCount;
    if (!r.st.LNUM[k]) return Msg::NumberExpected;
  }
  return std::nullopt;
}

bool fromWords(Run& r) {
  const std::optional<Msg> fault = fromFault(r);
  if (fault) error(r, *fault, r.st.ISN);
  return !fault;
}

void PPFROM(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kFromHelp}});
    return;
  }
  if (r.fl.LFROM) return;  // the start position is taken once per run
  if (r.is.LSTMOD == 1) r.lst(r.ch.TXTC.sv());

  // The FROM macro's items decide what is written; an item with an empty
  // value writes what is preset here.
  const Vec3& p = r.geo.CUTPT;
  const SetupRules& rules = r.prog->setup;
  const bool withAxis =
      rules.from4 != From4::Never && (r.st.NPARAM > 4 || (rules.from4 == From4::NparamOrMultax && r.fl.LMOVAR));
  r.reg.preset(RN_N1, r.rs.SEQNO);
  r.reg.preset(RN_G6, unitsCode(r));
  r.reg.preset(RN_G3, r.fl.LINCR ? r.gm.GINCRM : r.gm.GABSOL);
  if (withAxis && rules.fromPresetA1) r.reg.preset(RN_A1, 0.0);
  r.reg.preset(RN_X1, p[0]);
  r.reg.preset(RN_Y1, p[1]);
  r.reg.preset(RN_Z1, p[2]);

  // The moves of the FROM macro start at the point: no length, no time, and
  // incremental words from there.
  r.op.POSOUT = {p[0], p[1], p[2], 0.0, r.reg.value(RN_B1), r.reg.value(RN_C1)};

  for (std::size_t i = 0; i < 3; ++i) {
    r.geo.LOADPT[i] = p[i];
    r.geo.FROMPT[i] = p[i];
  }
  // The machine's own presets go in before the macro that writes them.
  if (r.prog->routines.afterFROM) r.prog->routines.afterFROM(r);
  MACALL(r, r.mac.body[withAxis ? MAC_FROM4 : MAC_FROM]);
  r.fl.LFROM = true;
}

void PPGOHO(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kGohomeHelp}});
    return;
  }
  if (r.st.NPARAM <= 1) {
    retractMacro(r, r.mac.body[MAC_GOHOME]);
    r.fl.LHOME = true;
    return;
  }
  // Every word is checked before any register is set: a faulty statement
  // moves nothing and leaves nothing behind for the next block.
  constexpr struct {
    std::string_view word;
    RegName reg;
  } kHomeAxes[] = {{"XAXIS", RN_X1}, {"YAXIS", RN_Y1}, {"ZAXIS", RN_Z1}};
  RegName axes[kMaxWords + 1];
  int na = 0;
  for (int k = 2; k <= r.st.NPARAM; ++k) {
    if (r.st.LNUM[k]) {
      error(r, Msg::ParameterWordExpected, r.st.ISN);
      return;
    }
    bool found = false;
    for (const auto& h : kHomeAxes)
      if (word(r, k).starts(h.word)) {
        axes[na++] = h.reg;
        found = true;
        break;
      }
    if (!found) {
      error(r, Msg::InvalidParameter, r.st.ISN, word(r, k).sv());
      return;
    }
  }
  // Each axis word goes out even when the last one written was 0: the axis
  // words are the intermediate point of the reference return, relative to
  // where the tool stands, zero also in incremental mode. The block writes
  // its code every time, and after the return the next move writes every
  // axis (NCOUT).
  for (int i = 0; i < na; ++i) {
    r.reg.set(axes[i], 0.0);
    r.reg.forgetLast(axes[i]);
  }
  setCode(r, RN_G3, r.gm.GINCRM);
  r.reg.set(RN_G8, r.gm.GHOME);
  NCOUT(r);
  // The next block brings the control back to the positioning mode in force.
  r.reg.set(RN_G3, r.fl.LINCR ? r.gm.GINCRM : r.gm.GABSOL);
  r.fl.LHOME = true;
}

namespace {

void limits(Run& r) {
  if (r.st.NPARAM >= 2 && word(r, 2).starts("ADJUST")) {
    adjust(r);
    return;
  }
  for (int k = 2; k <= r.st.NPARAM;) {
    const Text<16>& w = word(r, k);
    if (r.st.LNUM[k]) {
      error(r, Msg::ParameterWordExpected, r.st.ISN);
      return;
    }
    if (const LimitRow* a = limitAxis(r, w, false)) {
      double lo = 0, hi = 0;
      if (!numWord(r, k + 1, lo) || !numWord(r, k + 2, hi)) return;
      // A linear axis's range in the statement's units; a rotary one in
      // degrees.
      const double u = a->linear ? travelFactor(r) : 1.0;
      partSets(r, a->held);
      Range g = a->range(r);
      *g.lo = lo * u;
      *g.hi = hi * u;
      listRange(r, *a);
      k += 3;
    } else if (w.starts("ON")) {
      r.fl.LLIMIT = true;
      ++k;
    } else if (w.starts("OFF")) {
      r.fl.LLIMIT = false;
      if (r.prog->setup.limitListing == LimitListing::PerAxis) r.lst("<<<< LIMITS TURNED OFF >>>>");
      return;
    } else {
      error(r, Msg::InvalidParameter, r.st.ISN, w.sv());
      return;
    }
  }
  listLinear(r);
  r.fl.LLIMIT = true;
}

}  // namespace

void PPLIMI(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{WHOLE_CORE, kLimitsHelp}});
    return;
  }
  const int errors = r.ctl.NERR;
  limits(r);
  if (r.ctl.NERR == errors && r.prog->routines.afterLIMITS) r.prog->routines.afterLIMITS(r);
}

void PPLINT(Run& r) {
  if (!hasWord(r, 2)) return;
  const Text<16>& w = word(r, 2);
  if (r.st.LNUM[2]) {
    const double t = r.st.PARAM[2] * lengthFactor(r, r.rs.UNITFC);
    if (t >= kMinLintol) {
      r.rs.LINTOL = t;
      r.fl.LLINT = true;
    } else {
      r.fl.LLINT = false;
    }
  } else if (w == "OFF") {
    r.fl.LLINT = false;
  } else if (w == "ON") {
    // Linearising without a chord tolerance would never end a circle.
    if (r.rs.LINTOL >= kMinLintol) {
      r.fl.LLINT = true;
    } else {
      error(r, Msg::InvalidValue, r.st.ISN);
    }
  } else {
    warn(r, Msg::InvalidSyntax, r.st.ISN);
  }
}

}  // namespace zem
