// Canned cycles. PPCYCL takes the CYCLE statement (type, depth, clearance,
// step, feed, dwell, pitch, return level) and arms the cycle; at the first
// point the milling GOTO calls it again (case 2) to fill the cycle
// registers and interpret the CYCLE macro line of the type, or to machine a
// helical MILL or THREAD hole with explicit moves (the points: cyclept.cpp).
// CYCLE/OFF writes the cancel block through line 4 of the macro.

#include "core/motion/cycle.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/kernel/constants.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/motion/cyclepart.h"
#include "core/motion/cyclerules.h"
#include "core/motion/motion.h"
#include "core/motion/movewords.h"
#include "core/output/control.h"
#include "core/output/output.h"

namespace zem {

// The armed and active switches exist once, here: the GOTO and the CYCLE
// statement must see the same two switches.
template <class T>
constexpr bool kHasCycleSwitch = requires(T t) { t.LCYCMV; } || requires(T t) { t.LCYCON; };
static_assert(!kHasCycleSwitch<Flags>, "the cycle switches live in Cycle (r.cyc)");

namespace {

// Single-precision constants, as doubles.
constexpr double kReturnMin = 9.999999747378752E-5;    // RTRCTO value above it: initial level (0.0001)
constexpr double kHelicalStep = 0.10000000149011612;   // radial step of MILL unless STEP gives one (0.1)

// ---------------------------------------------------------------- help

// The milling machines' screen: its syntax lines name words the handler
// refuses (OFFSET, NODRAG, DRAG, MANOP, PULBOR, and DWELL on some boring
// cycles); the screen stands as the machines' documentation has it.
constexpr std::string_view kCycleHelp[] = {
    "CYCLE syntax",
    "============",
    "This statement specifies the cycle type to be output to the machine code",
    "file, with the parameters of the cycle.",
    "",
    "Effect of configuration file on CYCLE output:",
    "",
    "   Word address and format of G9,Z2,R1 & Q1 register.",
    "   Values for CYCLE type set with G9 register",
    "",
    "CYCLE effect on configuration file: ",
    "",
    "   None",
    "",
    "Syntax: ",
    "------------ ",
    "",
    "CYCLE/ ON                           - Turns last cycle",
    "       OFF                          - Turns cycle mode",
    "",
    "CYCLE/ DRILL, CLEAR, c, DEPTH, d, UPM, f",
    "              RAPTO               UPR",
    "",
    "CYCLE/ CSINK, CLEAR, c, DIAMTR, d UPM, f [,TLANGL,a]",
    "              RAPTO               UPR",
    "",
    "CYCLE/ TAP, CLEAR, c, DEPTH, d, LEAD, f",
    "            RAPTO               TPI",
    "",
    "CYCLE/ CBORE, CLEAR, c, DEPTH, d, UPM, f [,DWELL,p]",
    "              RAPTO               UPR      REV, p",
    "",
    "CYCLE/ DEEP, STEP, q, CLEAR, c, DEPTH, d, UPM, f",
    "             DECR     RAPTO               UPR",
    "",
    "CYCLE/ BRKCHP, STEP, q, CLEAR, c, DEPTH, d, UPM, f",
    "               DECR     RAPTO               UPR",
    "",
    "CYCLE/ FBORE, CLEAR, c, DEPTH, d, UPM, f , OFFSET,q",
    "              RAPTO               UPR      NODRAG",
    "",
    "CYCLE/ BORE, CLEAR, c, DEPTH, d, UPM, f [,DWELL,p]",
    "       REAM  RAPTO               UPR      REV, p",
    "",
    "CYCLE/ BORE6, CLEAR, c, DEPTH, d, UPM, f , DRAG",
    "       BORE   RAPTO               UPR",
    "",
    "CYCLE/ BORE7,  CLEAR, c, DEPTH, d, OFFSET,q, UPM,f, MANOP",
    "       PULBOR  RAPTO               NODRAG     UPR",
    "",
    "CYCLE/ BORE8, CLEAR, c, DEPTH, d, UPM, f ,DWELL,p , MANOP",
    "       BORE   RAPTO               UPR     REV",
    "",
    "CYCLE/ BORE9, CLEAR, c, DEPTH, d, UPM, f ,DWELL,p",
    "       BORE   RAPTO               UPR     REV",
    "",
    "CYCLE/ MILL, DIAMTR, c, DEPTH, d, PITCH, k, UPM, f, $",
    "                                            UPR",
    "       CLEAR, c, [NPASS, n, STEP, s]",
    "",
    "CYCLE/ THREAD, DIAMTR, c, DEPTH, d, PITCH, k, UPM, f",
    "                                              UPR",
    "",
    " where:  c = clearance distance from the part surface (MILL, THREAD:",
    "             the diameter of the hole or of the thread)",
    "         d = depth distance from the part surface",
    "         f = feed rate in IPM, IPR, MMPM or MMPR; for TAP the thread",
    "             lead (LEAD) or the threads per inch (TPI)",
    "         p = dwell at the bottom of the hole in seconds or revolutions",
    "         q = peck step of DEEP or BRKCHP",
    "         k = pitch of the helical milling cycle",
    "         s = radial depth of each pass; n = number of radial passes",
    "",
    "The tapping or counter-tapping cycle is chosen by the programmed",
    "spindle direction: G84 for clockwise (SPINDL/CLW), G74 for",
    "counter-clockwise (SPINDL/CCLW).",
    "",
    "RTRCTO can be added to every cycle type to get G98 (return to the",
    "initial level) in place of G99 (return to the R level).",
    "",
    "APT example:                          Example machine code",
    "-----------                           --------------------",
    "CYCLE / DRILL, DEPTH, 1.0, CLEAR,.06, IPM, 10,",
    "",
    "GOTO / 5.0, 7.5, 0.0       ==>  G81 X5. Y7.5 Z-1. R.06 F10",
    "\f",
};
static_assert(std::size(kCycleHelp) == 86);

// The turning centre's screen: its drilling cycles on the centre line.
constexpr std::string_view kCycleHelpLathe[] = {
    "CYCLE syntax",
    "============",
    "APT syntax used to specify for output the desired CYCLE",
    "type to the machine code file.",
    "",
    "Effect of configuration file on CYCLE output:",
    "",
    "   Word address and format of G9,Z2,R1 & Q1 register.",
    "   Values for CYCLE type set with G9 register",
    "",
    "CYCLE effect on configuration file: ",
    "",
    "   None",
    "",
    "Syntax: ",
    "------------ ",
    "",
    "CYCLE/ ON                           - Turns last cycle",
    "       OFF                          - Turns cycle mode",
    "",
    "CYCLE/ DRILL, CLEAR, c, DEPTH, d, UPM, f",
    "              RAPTO               UPR ",
    "",
    "CYCLE/ CSINK, CLEAR, c, DIAMTR, d UPM, f [,TLANGL,a]",
    "              RAPTO               UPR ",
    "",
    "CYCLE/ TAP, CLEAR, c, DEPTH, d, LEAD, f",
    "            RAPTO               TPI ",
    "",
    "CYCLE/ CBORE, CLEAR, c, DEPTH, d, UPM, f [,DWELL,p] ",
    "              RAPTO               UPR      REV, p ",
    "",
    "CYCLE/ DEEP, STEP, q, CLEAR, c, DEPTH, d, UPM, f ",
    "             DECR     RAPTO               UPR ",
    "",
    "CYCLE/ BRKCHP, STEP, q, CLEAR, c, DEPTH, d, UPM, f ",
    "               DECR     RAPTO               UPR ",
    "",
    "CYCLE/ BORE, CLEAR, c, DEPTH, d, UPM, f ",
    "             RAPTO               UPR ",
    "",
    "  where:  c = Clearance from part surface",
    "          d = Depth from part surface ",
    "          f = Feed rate in either IPM,IPR,MMPM,MMPR",
    "              (thread LEAD or Threads Per Inch for TAP)",
    "          p = Dwell at bottom of operation in either ",
    "              seconds or REVolutions  ",
    "          q = Delta step depth for DEEP or BRKCHP drill",
    "",
    "   Note:  TAP or Counter TAP cycle is selected based on",
    "          programmed spindle direction G84 for (CLW) or",
    "          G74 for (CCLW)",
    "",
    "APT example:                          Example machine code",
    "-----------                           --------------------",
    "CYCLE / DRILL, DEPTH, 1.0, CLEAR,.06, IPM, 10, ",
    "",
    "GOTO / 5.0, 7.5, 0.0       ==>  G81 X5. Y7.5 Z-1. R.06 F10",
    "\f",
};
static_assert(std::size(kCycleHelpLathe) == 59);

// ---------------------------------------------------------------- macro lines

// A comment line where the cycle block should be: the run cannot go on.
[[noreturn]] void commentInMacro(Run& r) {
  report(r, Msg::CommentInCycleMacro);
  PAWS(r);
  throw RunStop{kExitFatal};
}

// ---------------------------------------------------------------- cycle types

enum Type : unsigned {
  T_DRILL, T_CSINK, T_CBORE, T_TAP, T_BRKCHP, T_DEEP, T_FBORE, T_BORE6, T_BORE7, T_BORE8, T_BORE9,
  T_BORE, T_REAM, T_MILL, T_THREAD, T_COUNT
};
constexpr unsigned bit(Type t) { return 1u << t; }
constexpr unsigned kAllTypes = (1u << T_COUNT) - 1;
constexpr unsigned kHelicalTypes = bit(T_MILL) | bit(T_THREAD);
constexpr unsigned kCanned = kAllTypes & ~kHelicalTypes;

// Type words after CYCLE/, in the order they are tested, each compared on
// its own length (so BORE6 to BORE9 come before BORE). `repeat`: the type
// word may stand twice (CYCLE/DRILL,DEEP,DEEP,...), the scan then starts
// after the second.
struct TypeRow {
  std::string_view word;
  Type type;
  double GmCode::*code;  // nullptr: the helical codes 999 and 998 (BORE: the program's own)
  bool repeat;
  unsigned progs;        // programs that know the type
};
// The turning centre drills on its centre line only: the other types are
// the mills'.
// clang-format off
constexpr TypeRow kTypes[] = {
  {"DRILL",  T_DRILL,  &GmCode::GCYC81, false, ALL},
  {"CSINK",  T_CSINK,  &GmCode::GCYC82, true,  ALL},
  {"CBORE",  T_CBORE,  &GmCode::GCYC82, false, ALL},
  {"TAP",    T_TAP,    nullptr,         false, ALL},
  {"BRKCHP", T_BRKCHP, &GmCode::GCYC73, true,  ALL},
  {"DEEP",   T_DEEP,   &GmCode::GCYC83, true,  ALL},
  {"FBORE",  T_FBORE,  &GmCode::GCYC76, false, MILL},
  {"BORE6",  T_BORE6,  &GmCode::GCYC86, false, MILL},
  {"BORE7",  T_BORE7,  &GmCode::GCYC87, false, MILL},
  {"BORE8",  T_BORE8,  &GmCode::GCYC88, false, MILL},
  {"BORE9",  T_BORE9,  &GmCode::GCYC89, false, MILL},
  {"BORE",   T_BORE,   nullptr,         false, ALL},
  {"REAM",   T_REAM,   &GmCode::GCYC85, false, MILL},
  {"MILL",   T_MILL,   nullptr,         false, MILL},
  {"THREAD", T_THREAD, nullptr,         false, MILL},
};
// clang-format on

// What a modifier keyword does with its value v (u the unit factor, r the
// spindle speed).
enum class Eff {
  Clear,     // ZCLR = v u
  Depth,     // ZDPTH = v u
  FeedMin,   // CYFEED = v u
  FeedRev,   // CYFEED = v u r
  Return,    // CYRETN: a number (initial level above 0.0001), AUTO or MANUAL
  Dwell,     // CYDWEL = v seconds, or REV, n revolutions
  CskDia,    // CSKDIA = v u
  TlAngl,    // CSKANG = v in radians
  Step,      // CYSTEP = v u
  TapPitch,  // CYPTCH = v
  Tpi,       // CYFEED = 1 / v inches times r, in the output units
  Lead,      // CYFEED = v u r
  TapRev,    // CYPTCH = v, CYFEED = v u r
  Diam,      // CYDIAM = v u
  HelPitch,  // CYHPIT = v u
  Npass,     // CYNPAS = v
  HelStep,   // HELSTP = v u
};

// Modifier keywords, compared on their own length (the core's STEP of MILL
// on five characters with its blank, so STEPS is not taken), first match for
// the type wins. The three-axis machine's THREAD also takes the clearance,
// passes and step of MILL, its TAP takes a feed per revolution as a feed
// only, and it has no CSKDIA.
struct Key {
  std::string_view word;
  Eff eff;
  unsigned types;
  unsigned progs;  // programs that know the keyword
};
// clang-format off
constexpr Key kKeys[] = {
  {"CLEAR",  Eff::Clear,    kCanned | bit(T_MILL),                                   ALL},
  {"CLEAR",  Eff::Clear,    bit(T_THREAD),                                           THREE_AXIS},
  {"RAPTO",  Eff::Clear,    kCanned,                                                 ALL},
  {"RAPTO",  Eff::Clear,    bit(T_THREAD),                                           THREE_AXIS},
  {"DEPTH",  Eff::Depth,    kAllTypes,                                               ALL},
  {"FEDTO",  Eff::Depth,    kAllTypes,                                               ALL},
  {"UPM",    Eff::FeedMin,  kAllTypes,                                               ALL},
  {"IPM",    Eff::FeedMin,  kAllTypes,                                               ALL},
  {"MMPM",   Eff::FeedMin,  kAllTypes,                                               ALL},
  {"UPR",    Eff::TapRev,   bit(T_TAP),                                              TAP_PER_REV},
  {"IPR",    Eff::TapRev,   bit(T_TAP),                                              TAP_PER_REV},
  {"MMPR",   Eff::TapRev,   bit(T_TAP),                                              TAP_PER_REV},
  {"UPR",    Eff::FeedRev,  kAllTypes,                                               ALL},
  {"IPR",    Eff::FeedRev,  kAllTypes,                                               ALL},
  {"MMPR",   Eff::FeedRev,  kAllTypes,                                               ALL},
  {"RTRCTO", Eff::Return,   kCanned,                                                 MILL},
  {"RETURN", Eff::Return,   kCanned,                                                 MILL},
  {"DWELL",  Eff::Dwell,    bit(T_DRILL) | bit(T_CSINK) | bit(T_CBORE) | bit(T_BORE9), ALL},
  {"DIAMTR", Eff::CskDia,   bit(T_CSINK),                                            ALL},
  {"CSKDIA", Eff::CskDia,   bit(T_CSINK),                                            WHOLE_CORE},
  {"TLANGL", Eff::TlAngl,   bit(T_CSINK),                                            ALL},
  {"STEP",   Eff::Step,     bit(T_BRKCHP) | bit(T_DEEP),                             ALL},
  {"DECR",   Eff::Step,     bit(T_BRKCHP) | bit(T_DEEP),                             ALL},
  {"PITCH",  Eff::TapPitch, bit(T_TAP),                                              ALL},
  {"TPI",    Eff::Tpi,      bit(T_TAP),                                              ALL},
  {"LEAD",   Eff::Lead,     bit(T_TAP),                                              ALL},
  {"DIAMTR", Eff::Diam,     kHelicalTypes,                                           MILL},
  {"PITCH",  Eff::HelPitch, kHelicalTypes,                                           MILL},
  {"NPASS",  Eff::Npass,    bit(T_MILL),                                             MILL},
  {"NPASS",  Eff::Npass,    bit(T_THREAD),                                           THREE_AXIS},
  {"STEP ",  Eff::HelStep,  bit(T_MILL),                                             WHOLE_CORE},
  {"STEP",   Eff::HelStep,  kHelicalTypes,                                           THREE_AXIS},
};
// clang-format on

const Key* findKey(const Run& r, const Text<16>& w, Type t) {
  for (const Key& k : kKeys)
    if ((k.types & bit(t)) != 0 && r.prog->holds(k.progs) && w.starts(k.word)) return &k;
  return nullptr;
}

// ---------------------------------------------------------------- the statement

// The number after the keyword at word k. A keyword at the end of the
// statement, or followed by a word, has no value: error 2.
bool numberAfter(Run& r, int k, double& v) {
  if (k + 1 > r.st.NPARAM || !r.st.LNUM[k + 1]) {
    error(r, Msg::NumberExpected, r.st.ISN);
    return false;
  }
  v = r.st.PARAM[k + 1];
  return true;
}

// A cycle feed given per revolution (or by a thread's lead), `perRev` in
// the output units: the feed at the speed `rpm`, and the feed per
// revolution kept for the next speed.
void perRevolution(Cycle& c, double perRev, double rpm) {
  c.CYFPR = perRev;
  c.CYFEED = perRev * rpm;
}

// One modifier at word k; k moves past the words it takes. False: the
// statement ends with the error reported.
bool modifier(Run& r, const Key& key, int& k) {
  Cycle& c = r.cyc;
  const double u = r.rs.UNITFC;
  const double rpm = r.rs.SPDRPM;
  const Params& st = r.st;
  double v = 0;

  if (key.eff == Eff::Return) {
    // A number, or AUTO or MANUAL.
    if (k + 1 > st.NPARAM) {
      error(r, Msg::NumberExpected, st.ISN);
      return false;
    }
    const Text<16>& w = st.WORD[k + 1];
    const bool words = r.prog->cycle.returnWords;
    if (st.LNUM[k + 1])
      c.CYRETN = st.PARAM[k + 1] > kReturnMin ? r.gm.GRTINI : r.gm.GRTRPL;
    else if (words && w.starts("AUTO"))
      c.CYRETN = r.gm.GRTINI;
    else if (words && w.starts("MANUAL"))
      c.CYRETN = r.gm.GRTRPL;
    else {
      error(r, Msg::NumberExpected, st.ISN);
      return false;
    }
    ++k;
    return true;
  }
  if (key.eff == Eff::Dwell) {
    if (k + 1 <= st.NPARAM && !st.LNUM[k + 1] && st.WORD[k + 1].starts("REV")) {
      // Revolutions at the spindle speed.
      ++k;
      if (!numberAfter(r, k, v)) return false;
      if (!(rpm > 0.0)) {
        error(r, Msg::InvalidValue, st.ISN);
        return false;
      }
      v *= 60.0 / rpm;
    } else if (!numberAfter(r, k, v)) {
      return false;
    }
    // A negative dwell is no time a control can wait at the bottom.
    if (v < 0.0) {
      error(r, Msg::InvalidValue, st.ISN);
      return false;
    }
    c.CYDWEL = v;
    ++k;
    return true;
  }

  if (!numberAfter(r, k, v)) return false;
  ++k;
  switch (key.eff) {
    case Eff::Clear: c.ZCLR = v * u; break;
    case Eff::Depth: c.ZDPTH = r.prog->cycle.depthUnsigned ? std::fabs(v * u) : v * u; break;
    case Eff::FeedMin:
      c.CYFEED = v * u;
      c.CYFPR = 0.0;
      break;
    case Eff::FeedRev: perRevolution(c, v * u, rpm); break;
    case Eff::CskDia: c.CSKDIA = v * u; break;
    case Eff::TlAngl: c.CSKANG = v / kDegPerRadSingle; break;
    case Eff::Step: c.CYSTEP = v * u; break;
    case Eff::TapPitch: c.CYPTCH = v; break;
    case Eff::Tpi: {
      if (v == 0.0) {
        error(r, Msg::InvalidValue, st.ISN);
        return false;
      }
      // The lead is 1/v of an inch: in the part program's units, then in
      // the output units, as every other tapping feed.
      const double inch = r.ch.UNITIN == "MM" ? kMmPerInch : 1.0;
      perRevolution(c, 1.0 / v * inch * u, rpm);
      break;
    }
    case Eff::Lead: perRevolution(c, v * u, rpm); break;
    case Eff::TapRev:
      c.CYPTCH = v;
      perRevolution(c, c.CYPTCH * u, rpm);
      break;
    case Eff::Diam: c.CYDIAM = v * u; break;
    case Eff::HelPitch: c.CYHPIT = v * u; break;
    case Eff::Npass: c.CYNPAS = v; break;
    case Eff::HelStep: c.HELSTP = v * u; break;
    case Eff::Return:
    case Eff::Dwell: break;
  }
  return true;
}

// Values a cycle needs before it can be armed: a peck step to peck with, a
// pitch and a radial step to mill with, at least one thread turn (on the
// three-axis machine a whole number of pitches, none allowed).
bool cycleValues(Run& r, Type t) {
  const Cycle& c = r.cyc;
  bool ok = true;
  // A peck the control would read as Q0 never pecks.
  if (t == T_DEEP || t == T_BRKCHP) ok = c.CYSTEP > 0.0 && !showsZero(r, RN_Q1, c.CYSTEP);
  if (t == T_MILL) ok = c.CYHPIT > 0.0 && c.HELSTP > 0.0 && c.CYNPAS >= 1.0;
  double turns = 0.0;
  if (t == T_THREAD) ok = c.CYHPIT > 0.0 && threadFits(r, turns);
  if (!ok) error(r, Msg::InvalidValue, r.st.ISN);
  return ok;
}

// A cycle feed the control can run: above zero, and not zero in the format
// of F. Otherwise `err` is reported and the cycle is not armed.
bool feedWritable(Run& r, double f, Msg err) {
  if (f > 0.0 && !feedShowsZero(r, f)) return true;
  error(r, err, r.st.ISN);
  Line n;
  n.F(f, 12, 6);
  report(r, f > 0.0 ? Msg::CycleFeedZero : Msg::CycleFeedNotPositive, n);
  return false;
}

// The cycle feed held within the machine's feed limits, where the machine
// holds it there.
void feedWithinLimits(Run& r) {
  Cycle& c = r.cyc;
  if (!r.prog->cycle.armFeedLimits) return;
  if (c.CYFEED > r.rs.FEDMAX) {
    warn(r, Msg::FeedAboveMaximum, r.st.ISN);
    c.CYFEED = r.rs.FEDMAX;
  } else if (c.CYFEED < r.rs.FEDMIN) {
    warn(r, Msg::FeedBelowMinimum, r.st.ISN);
    c.CYFEED = r.rs.FEDMIN;
  }
}

// End of a statement that armed a cycle: countersink depth, the values the
// cycle needs, the feed limits, a feed the control can run.
void arm(Run& r, Type t, bool typed) {
  Cycle& c = r.cyc;
  if (typed && t == T_CSINK && c.ZDPTH <= 0.0) {
    if (c.CSKDIA == 0.0) {
      error(r, Msg::NoCsinkDepth, r.st.ISN);
      return;
    }
    if (c.CSKANG == 0.0) {
      c.ZDPTH = c.CSKDIA * 0.5;
    } else {
      const double t2 = std::tan(c.CSKANG * 0.5);
      if (!(t2 > 0.0)) {
        error(r, Msg::InvalidValue, r.st.ISN);
        return;
      }
      c.ZDPTH = (c.CSKDIA * 0.5) / t2;
    }
  }
  // A tap's feed is its lead at the spindle speed: without a lead it cannot
  // tap (raising the feed to a limit would cut another thread).
  if (typed && t == T_TAP && !feedWritable(r, c.CYFEED, Msg::InvalidValue)) return;
  if (typed && !cycleValues(r, t)) return;
  feedWithinLimits(r);
  if (!feedWritable(r, c.CYFEED, Msg::FeedBelowMinimum)) return;
  c.LCYCMV = true;
  if (typed) c.valid = true;
}

// CYCLE/ON (and the turning centre's CYCLE/EXPAND): the last cycle armed
// again with the values it had, returning to the R plane as after every
// statement. Only a cycle whose statement was taken whole: the values a
// refused statement left would drill a hole nobody programmed.
void rearm(Run& r, bool quiet) {
  Cycle& c = r.cyc;
  if (!c.valid) {
    if (quiet) return;
    error(r, Msg::InvalidValue, r.st.ISN);
    report(r, Msg::NoCycleToTurnOn);
    return;
  }
  c.CYRETN = r.gm.GRTRPL;
  arm(r, T_DRILL, false);
}

// A cancel leaves the control without a motion mode: the next move must
// state its own, so the motion register counts as last written with the
// cancel code.
void noMotionMode(Run& r) { motionHeldAs(r, r.gm.GCYOFF); }

// CYCLE/OFF: the cycle ends; the cancel block unless the cycle was helical
// or expanded, or the NOMORE macro file when cycles go through macros.
void cancel(Run& r) {
  Cycle& c = r.cyc;
  c.LCYCON = false;
  c.LCYCMV = false;
  c.leftAtZ = kUnset;
  // A canned cycle the control still holds is cancelled whatever came since.
  const bool canned = cycleHeld(r);
  if (!canned && (c.CYCCOD > kHelicalCycle || (r.fl.LCYEXP && !r.prog->cycle.cancelExpanded))) return;
  if (r.fl.LCYMAC) {
    // The macro file NOMORE writes the cancel.
    Params& st = r.st;
    st.NPARAM = 2;
    st.WORD[1].set("CALL");
    st.WORD[2].set("NOMORE");
    st.LNUM[1] = false;
    st.LNUM[2] = false;
    r.fl.LMCALL = true;
    noMotionMode(r);
  } else {
    cancelBlock(r);
  }
  // The control left the tool at the return level of the last hole, which
  // the cycle blocks stated: the next move starts there. Where the blocks
  // leave the return level to the control, or a macro file drilled the
  // holes, the level is not known here: the next move states its Z.
  // (Expanded holes wrote their own Z: it stands.)
  // A cycle the control no longer holds (an arc, a retract or a tool change
  // ended it) left the tool where those moves took it: it stands.
  if (canned && r.prog->cycle.pointState) {
    r.reg.asWritten(RN_Z1, c.returnZ);
  } else if (canned || (r.fl.LCYMAC && !r.fl.LCYEXP)) {
    r.reg.asWritten(RN_Z1, r.reg.value(RN_Z2));
    r.reg.forgetLast(RN_Z1);
  }
}

void statement(Run& r) {
  Params& st = r.st;
  Cycle& c = r.cyc;
  if (st.NPARAM < 2) {
    error(r, Msg::WrongParameterCount, st.ISN);
    return;
  }
  c.RETRAC = r.geo.FROMPT[2];

  for (;;) {
    const Text<16>& w = st.WORD[2];
    if (w.starts("EXPAND")) {
      if (r.prog->cycle.expandArms) {
        // Expansion on only with ON; the last cycle, if there is one, is
        // armed for the next point.
        r.fl.LCYEXP = st.NPARAM >= 3 && st.WORD[3].starts("ON");
        rearm(r, true);
      } else {
        r.fl.LCYEXP = !(st.NPARAM >= 3 && st.WORD[3].starts("OFF"));
      }
      return;
    }
    if (w.starts("OFF")) {
      cancel(r);
      return;
    }
    if (w.starts("ON")) {
      rearm(r, false);
      return;
    }
    const TypeRow* row = nullptr;
    for (const TypeRow& t : kTypes)
      if (r.prog->holds(t.progs) && w.starts(t.word)) {
        row = &t;
        break;
      }
    if (row == nullptr) {
      error(r, Msg::InvalidParameter, st.ISN, w.sv());
      return;
    }
    // A cycle feeds into its holes with the F word, and a milling or thread
    // milling cycle cuts its arcs about centres in I and J: without them
    // the cycle is reported, not written without its feed or centres.
    const Type t = row->type;
    if (!hasRegister(r, RN_F1)) return;
    if ((bit(t) & kHelicalTypes) != 0 && !(hasRegister(r, RN_I1) && hasRegister(r, RN_J1))) return;

    int scanFrom = 2;  // the scan starts after this word
    if (t == T_TAP && r.is.ISPDIR == 0) {
      error(r, Msg::SpindleOffForTapping, st.ISN);
      return;
    }
    // The type word names the cycle from here on (ON, OFF, EXPAND, a word
    // that names none and a refused tap leave the last cycle as it was:
    // re-armed, it carries every word of its type), with the return to the
    // R plane unless the statement asks for another. Until the statement is
    // taken whole the cycle is no cycle to re-arm.
    c.valid = false;
    c.CYCTYP.set(w.sub(1, 6));
    c.CYRETN = r.gm.GRTRPL;
    c.CYFEED = r.rs.FEED;
    c.CYFPR = 0.0;
    c.CYDWEL = 0.0;
    if (t == T_TAP) {
      c.CYCCOD = r.is.ISPDIR >= 1 ? r.gm.GCYC84 : r.gm.GCYC74;
    } else if (row->code != nullptr) {
      c.CYCCOD = r.gm.*(row->code);
    } else if (t == T_BORE) {
      c.CYCCOD = r.gm.*(r.prog->cycle.boreCode);
    } else {
      c.CYCCOD = t == T_MILL ? kMillCode : kThreadCode;
    }

    if (t == T_DRILL && st.NPARAM >= 3) {
      // DRILL,DEEP / DRILL,BRKCHP / DRILL,CSINK are those cycles.
      const Text<16>& w3 = st.WORD[3];
      if (w3.starts("DEEP") || w3.starts("BRKCHP") || w3.starts("CSINK")) {
        const std::string_view sub = w3.starts("DEEP") ? "DEEP" : w3.starts("BRKCHP") ? "BRKCHP" : "CSINK";
        c.CYCTYP.set(sub);
        st.WORD[2].set(sub);
        continue;
      }
      // Short forms CYCLE/DRILL,d,c and CYCLE/DRILL,d,c,f,w.
      const double u = r.rs.UNITFC;
      if (st.NPARAM == 4 && st.LNUM[3] && st.LNUM[4]) {
        c.ZDPTH = st.PARAM[3] * u;
        c.ZCLR = st.PARAM[4] * u;
        c.CYFEED = r.rs.FEED;
        c.valid = c.LCYCMV = feedWritable(r, c.CYFEED, Msg::FeedBelowMinimum);
        return;
      }
      if (st.NPARAM == 6 && st.LNUM[3] && st.LNUM[4] && st.LNUM[5]) {
        c.ZDPTH = st.PARAM[3] * u;
        c.ZCLR = st.PARAM[4] * u;
        c.CYFEED = st.PARAM[5] * u;
        c.CYFPR = 0.0;
        c.valid = c.LCYCMV = feedWritable(r, c.CYFEED, Msg::FeedBelowMinimum);
        return;
      }
    }
    if (t == T_CSINK) {
      c.CSKANG = 0.0;
      c.CSKDIA = 0.0;
      c.ZDPTH = 0.0;
    }
    if (row->repeat && st.NPARAM >= 3 && st.WORD[3].starts(row->word)) scanFrom = 3;
    if (t == T_MILL || t == T_THREAD) {
      c.CYNPAS = 1.0;
      c.HELSTP = kHelicalStep;
      c.CYZTOP = r.reg.value(RN_Z1);
      if (st.NPARAM >= 3 && st.LNUM[3]) {
        c.CYHDIR = st.PARAM[3];
        scanFrom = 3;
      }
    }

    // The modifiers.
    const bool helical = (bit(t) & kHelicalTypes) != 0;
    for (int k = scanFrom + 1; k <= st.NPARAM; ++k) {
      if (st.LNUM[k]) {
        error(r, helical ? Msg::NumberExpected : Msg::ParameterWordExpected, st.ISN);
        return;
      }
      const Key* key = findKey(r, st.WORD[k], t);
      if (key == nullptr) {
        error(r, Msg::InvalidParameter, st.ISN, st.WORD[k].sv());
        return;
      }
      if (!modifier(r, *key, k)) return;
    }
    arm(r, t, true);
    return;
  }
}

}  // namespace

// Interprets line n of the CYCLE macro: it marks the registers it names.
void macroLine(Run& r, int n) {
  const Text<80>& line = r.mac.body[MAC_CYCLE].line[n];
  if (line.starts("$$") && r.prog->cycle.macroCommentStop) commentInMacro(r);
  PAROUT(r, line);
}

// Turns of a THREAD hole, full circles one pitch apart, into `n`: from the
// first level down to the bottom, at least one; or, on a machine that
// counts the whole pitches of the depth, none allowed, for every radial
// pass. False when they do not fit in a hole's blocks.
bool threadFits(const Run& r, double& n) {
  const Cycle& c = r.cyc;
  if (r.prog->cycle.threadTurnsWhole) {
    n = std::trunc(c.ZDPTH / c.CYHPIT);
    return n >= 0.0 && (n + 5.0) * std::fmax(c.CYNPAS, 1.0) <= kMaxHelixBlocks;
  }
  n = std::trunc(c.ZDPTH / c.CYHPIT) - 1.0;
  return n >= 1.0 && n + 4.0 <= kMaxHelixBlocks;
}

// The cancel block through line 4 of the CYCLE macro.
void cancelBlock(Run& r) {
  r.reg.preset(RN_G9, r.gm.GCYOFF);
  macroLine(r, 4);
  NCOUT(r);
  noMotionMode(r);
}

void cycleFollowsSpeed(Run& r) {
  Cycle& c = r.cyc;
  if (!(c.CYFPR > 0.0) || !(r.rs.SPDRPM > 0.0)) return;
  const double before = c.CYFEED;
  c.CYFEED = c.CYFPR * r.rs.SPDRPM;
  feedWithinLimits(r);
  if (c.CYFEED == before) return;
  // The control drills the next hole of the cycle it holds at the feed it
  // read last: the cycle goes out whole again with the new feed.
  if (c.LCYCON && c.CYCCOD < kHelicalCycle) c.LCYCMV = true;
}

void PPCYCL(Run& r, int icase) {
  const CycleRules& rules = r.prog->cycle;
  const bool trace = rules.traceLines && (!rules.traceAtOddDebug || r.is.DBGLVL % 2 != 0);
  if (r.fl.LHELP) {
    writeHelp(r, {{H | D | T, kCycleHelp}, {S, kCycleHelpLathe}});
    if (trace) r.lst("  EXIT PPCYCL");
    return;
  }
  if (trace) {
    r.lst("  ENTER PPCYCL");
    if (rules.traceAtOddDebug) {
      Line l;
      l.A("  ICASE = ").I(icase, 4);
      r.lst(l);
    }
  }
  if (icase == 2)
    cycleFirstPoint(r);
  else
    statement(r);
  if (trace) r.lst("  EXIT PPCYCL");
}

}  // namespace zem
