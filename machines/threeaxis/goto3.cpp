// The GOTO of the three-axis vertical machining centre. No rotary solution:
// the tool axis must stand along Z, and the point goes through ORIGIN, the
// TRACUT matrix and TRANS (plus the tool length under SET/TLCOMP) to the
// X, Y and Z of the blocks. What the machine writes at a point, in order of
// precedence: the restart sequence after a tool change (the move then does
// what the sequence left to do), an expanded hole, a cycle point (canned
// block, per-point macro call, probe), the modal repeat of an active cycle,
// a rapid (Z first when it rises, last when it falls) or a feed move.
//
// Two CAM-system conventions are taken out of the path: with SET/CAT2PT,ON
// the rapid jump point in front of a cycle that retracts by itself
// (RTRCTO), found by reading the next statement and stepping back; and the
// rapid to X0 Y0 at a height near CLIPZ that stands for a tool change (above
// CLIPZ dropped, just below it a retract through the RETRCT sequence).

#include <cmath>
#include <string_view>

#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/motion/cycle.h"
#include "core/motion/motion.h"
#include "core/motion/moveout.h"
#include "core/motion/movewords.h"
#include "core/motion/vecmat.h"
#include "core/output/output.h"
#include "core/output/restar.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "machines/threeaxis/state.h"
#include "machines/threeaxis/threeaxis.h"

namespace zem::threeaxis {

namespace {

// Single-precision constants, as doubles.
constexpr double kReturnMin = 9.999999747378752E-5;  // an RTRCTO value from here on retracts by itself (0.0001)
constexpr double kRestartFeed = 999999.8125;          // F1 after the restart (999999.8)
constexpr double kRestartLast = 999999.875;           // its last output value (999999.9)
constexpr double kVertical = 0.999999;                // k of a tool axis along Z

// clang-format off
constexpr std::string_view kHelp[] = {
  "GOTO motion definition.",
  "-----------------------",
  "",
  "Syntax:",
  "--------",
  "GOTO / x, y, z [,i ,j ,k]",
  "",
  "where:  x, y, z  =  coordinate position",
  "        i, j, k  =  tool axis vector components",
  "",
  "if RAPID and",
  "  x = 0 and y = 0 and z = 99 then motion is ignored",
  "                  and z = 98 then retract to CLEARP",
  "",
  "Example:                       Varnic",
  "-----------                    -----------",
  "GOTO / 1, 2, 3        ===>     N1234 G01 X1. Y2. Z3.",
  "GOTO / 1, 2, 3, .707,.0,.707   N1234 G01 X1. Y2. Z3. A45.",
  "",
};
// clang-format on
static_assert(std::size(kHelp) == 19);

// ---------------------------------------------------------------- the CAM system's jump point

// With SET/CAT2PT,ON, a rapid point followed by a CYCLE statement whose
// RTRCTO asks for the return to the initial level is the CAM system's jump
// between holes: the cycle goes there by itself. The next statement is read
// from the part program, also while a macro file runs (a macro that
// positions the tool for the part program's next cycle), and given back.
// True: the point is dropped.
bool jumpPoint(Run& r) {
  TextIn& in = r.f.apt;
  const std::int64_t at = in.lineNo();
  const Params kept = r.st;
  const bool echo = r.fl.LMIXED;
  r.fl.LMIXED = false;
  int nw = 0, nlines = 0;
  APTRX(r, in, nw, nlines, "CYCLE");  // only a cycle is looked into
  r.fl.LMIXED = echo;
  bool jump = false;
  if (nlines < 0) {
    // Nothing follows: no cycle either. The point is cut; the end of the
    // input is the main loop's to report.
    warn(r, Msg::ReadPastEnd, kept.ISN);
    r.lst("*** WHILE LOOKING FOR CATIA CYCLE");
  } else if (r.st.WORD[1].starts("CYCLE")) {
    for (int k = 2; k < nw && k < kMaxWords; ++k) {
      if (!r.st.WORD[k].starts("RTRCTO")) continue;
      jump = r.st.LNUM[k + 1] && r.st.PARAM[k + 1] >= kReturnMin;
      break;
    }
  }
  const int back = static_cast<int>(in.lineNo() - at);
  r.st = kept;
  // The reader keeps far more lines than any statement has.
  if (back > 0 && !in.backspace(back)) error(r, Msg::InvalidSyntax, r.st.ISN);
  if (jump) r.lst("--- REMOVED CATIA MFG_JUMP_DIST GOTO");
  return jump;
}

// ---------------------------------------------------------------- the point

// The point in machine coordinates: ORIGIN off, the TRACUT matrix, TRANS
// on, the tool length on Z under SET/TLCOMP; rounded as the blocks write it.
void position(Run& r, MoveOut& m) {
  const Geom& g = r.geo;
  Vec3 p = TRANSF(VSUB3(g.CUTPT, g.ORIGIN), r.tl.TRMAT);
  p = VADD3(p, g.TRANS);
  if (r.fl.LTLCMP) p[2] += r.rs.TLLEN;
  if (r.is.DBGLVL > 1) {
    constexpr std::string_view kLabels[3] = {" X-AXIS LINEAR TRANSF = ", " Y-AXIS LINEAR TRANSF = ",
                                             " Z-AXIS LINEAR TRANSF = "};
    for (int i = 0; i < 3; ++i) {
      Line l;
      l.A(kLabels[i]).F(p[static_cast<std::size_t>(i)], 8, 4);
      r.sta(l);
    }
  }
  for (double& v : p) ROUND(r, v, r.is.MCHTOL);
  m.axes = kAxesXYZ;
  m.X = p[0];
  m.Y = p[1];
  m.Z = p[2];
  m.chgX = axisMoves(r, RN_X1, m.X);
  m.chgY = axisMoves(r, RN_Y1, m.Y);
  m.chgZ = axisMoves(r, RN_Z1, m.Z);
  m.zUp = m.chgZ && m.Z > r.reg.value(RN_Z1);
  m.moves = m.chgX || m.chgY || m.chgZ;
}

// The tool's travel extremes start at the first point of the run, not at 0.
void firstPoint(Run& r, const MoveOut& m) {
  ThreeState& s = r.machine<ThreeState>();
  if (s.firstPoint) return;
  RState& t = r.rs;
  t.XLOW = t.XHIGH = m.X;
  t.YLOW = t.YHIGH = m.Y;
  t.ZLOW = t.ZHIGH = m.Z;
  s.firstPoint = true;
}

// The restart sequence after a tool change (or RESTAR), at the point; what
// it did not bring the machine to moves with the block that follows. The
// feed goes out with the next feed move whatever it is.
void restart(Run& r, MoveOut& m) {
  const int row = r.is.NTLDAT;
  if (row >= 1 && row <= r.prog->words.toolRows && row <= kToolRows) {
    double* t = r.tl.TOOLTB[row];
    t[8] = t[9] = m.X;
    t[10] = t[11] = m.Y;
    t[12] = t[13] = m.Z;
  }
  const bool cuts = !r.fl.LRAPID && !r.cyc.LCYCMV && !r.cyc.LCYCON && !r.wd.probe.LPROBE;
  RESTAR(r, m.X, m.Y, restartHeight(r, m, cuts), 0.0, 0.0);
  restartRecheck(r, m);
  // The next feed move sets its feed and writes it: F1 holds a number no
  // feed is given as, and its last word counts as another one.
  feedHeldAs(r, kRestartLast);
  feedPreset(r, kRestartFeed);
}

// ---------------------------------------------------------------- cycle points

// One value of the per-point call: its name word and the number after it.
struct CallValue {
  std::string_view name;
  double v;
};

// With SET/CYCMAC,ON a drilling point becomes CALL/type,RTP,...,UPM,f (and
// UPR or DCR), which the main loop runs as a macro-file call at once. The
// hole's X and Y stay marked for the blocks of the macro file. Each value
// goes into the call as a word's text, which a PLABEL of the macro file
// writes as it stands: a value whose whole part no word holds refuses the
// hole (false), before anything of it is set.
bool macroCall(Run& r, const MoveOut& m) {
  Cycle& c = r.cyc;
  CallValue values[8] = {{"RTP", c.RETRAC}, {"RFP", m.Z},         {"CLR", c.ZCLR},   {"DPH", c.ZDPTH},
                         {"DWL", c.CYDWEL}, {"RPM", r.rs.SPDRPM}, {"UPM", c.CYFEED}, {}};
  int n = 7;
  if (c.CYCTYP == "TAP") {
    // The tap's feed per revolution: its lead (the cycle feed at this speed).
    values[n++] = {"UPR", r.rs.SPDRPM > 0.0 ? c.CYFEED / r.rs.SPDRPM : 0.0};
  } else if (c.CYCTYP == "DEEP") {
    values[n++] = {"DCR", c.CYSTEP};
  }
  for (int i = 0; i < n; ++i) {
    Line what;
    what.A("CYCLE CALL VALUE ").A(values[i].name);
    if (!fieldFits(r, values[i].v, kCvr2cField, what, "ITS WORD: THE HOLE IS NOT DRILLED")) return false;
  }

  feedPreset(r, c.CYFEED);
  r.reg.unmark(RN_Z1);
  Params& st = r.st;
  st.WORD[1].set("CALL");
  st.LNUM[1] = false;
  st.WORD[2].set(c.CYCTYP.sv().substr(0, 3) == "OFF" ? std::string_view("NOMORE") : c.CYCTYP.sv());
  st.LNUM[2] = false;
  for (int i = 0; i < n; ++i) {
    const int k = 3 + 2 * i;
    st.WORD[k].set(values[i].name);
    st.LNUM[k] = false;
    st.PARAM[k + 1] = values[i].v;
    st.LNUM[k + 1] = true;
    CVR2C(values[i].v, st.WORD[k + 1]);
  }
  st.NPARAM = 2 + 2 * n;
  r.fl.LMCALL = true;
  c.LCYCMV = !r.fl.LCYMOD;
  c.LCYCON = true;
  return true;
}

// A point while a cycle block is due or probing is on. False when the point
// is refused (a value of its call or of its probe comment that no field
// holds): nothing of it goes out.
bool cyclePoint(Run& r, const MoveOut& m) {
  Cycle& c = r.cyc;
  xyPlane(r);
  setMoving(r, m, kAxesXYZ);
  bool refused = false;
  if (c.CYCCOD < kHelicalCycle && r.fl.LCYMAC) {
    refused = !macroCall(r, m);
  } else if (r.wd.probe.LPROBE) {
    PPPROB(r, 2);
    refused = r.wd.probe.refused;
  } else {
    PPCYCL(r, 2);
    // A milling cycle stays due: every point is milled.
    if (c.CYCCOD < kHelicalCycle) c.LCYCMV = false;
    NCOUT(r);
  }
  if (refused)
    for (RegName n : {RN_X1, RN_Y1, RN_Z1}) r.reg.withdraw(n);
  return !refused;
}

// ---------------------------------------------------------------- plain moves

// How the machine starts cutter compensation, and its rapids.
RapidRules rapidRules(const Run& r) {
  RapidRules rules;
  rules.firstCodeAgainstZero = false;
  rules.bothXY = true;
  rules.compensation.warnWithoutXY = true;
  rules.compensation.zeroOffsetOnCancel = r.fl.LDZERO;
  return rules;
}

// False when the move is refused: its feed would be written as F0 (a
// largest feed of nothing or next to nothing holds every feed there).
bool feedMove(Run& r, MoveOut& m, double feed) {
  const double scale = r.rs.FEDSCL;
  if (zeroFeedRefused(r, feed * scale, kPerMinute)) return false;
  if (scale != 1.0) {
    // A plunge along Z alone first gets its scaled feed in a block of its own.
    if (m.chgZ && !m.zUp && !m.chgX && !m.chgY && scale * feed != r.reg.value(RN_F1)) {
      feedStated(r, scale * feed);
      NCOUT(r, "_");
    }
    m.chgX = m.chgY = m.chgZ = true;
  }
  if (!m.moves && scale == 1.0) return true;
  // Feed per minute (the feed-mode word goes out when its last word was
  // another; the test reads the positioning register, as the machine's
  // documentation has it).
  bool modeWritten = false;
  if (r.reg.value(RN_G3) != kPerMinute) {
    modeWritten = r.reg.idx(RN_G5) > 0 && r.reg.last(RN_G5) != kPerMinute;
    feedModeCode(r, kPerMinute);
    NCOUT(r);
  }
  motionCode(r, Motion::Feed);
  r.reg.set(RN_X1, m.X);
  r.reg.set(RN_Y1, m.Y);
  r.reg.set(RN_Z1, m.Z);
  // A control takes no feed over a change of feed mode: the first move
  // after it carries its F word.
  if (modeWritten) feedRepeated(r);
  feedWord(r, feed * scale);
  startCompensation(r, m.chgX || m.chgY, rapidRules(r).compensation);
  NCOUT(r);
  return true;
}

// The move of a point that writes no cycle block; false when it is refused.
bool plainMove(Run& r, MoveOut& m) {
  if (r.cyc.LCYCON) {
    cycleRepeat(r, m);
    return true;
  }
  double feed = cuttingFeed(r);
  if (r.gm.GRAPID == r.gm.GLINR && r.fl.LRAPID) {
    // A control without a rapid code: the rapid is a linear move at one
    // sixtieth of the largest feed.
    feed = r.rs.FEDMAX * (1.0 / 60.0) / r.rs.FEDSCL;
    rapidDropped(r);
  }
  if (!r.fl.LRAPID) return feedMove(r, m, feed);
  rapidBlocks(r, m, rapidRules(r));
  return true;
}

// The end of every call: the tool has left home, the restart and the rapid
// are consumed.
void leave(Run& r) {
  if (r.is.DBGLVL > 1) r.lst("  EXIT PPGOTO");
  r.fl.LHOME = false;
  moveMade(r);
}

}  // namespace

void PPGOTO(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{T, kHelp}});
    return;
  }
  millAxes(r);
  if (r.is.DBGLVL > 1) r.lst("  ENTER PPGOTO");
  const Vec3& cl = r.geo.CUTPT;

  // The CAM system's jump point: nothing changes, the next point is a rapid
  // again and looks ahead again.
  if (r.fl.LCAT2P && r.fl.LRAPID && jumpPoint(r)) {
    if (r.is.DBGLVL > 1) r.lst("  EXIT PPGOTO");
    return;
  }
  // Its tool-change point, a rapid to X0 Y0 at CLIPZ or above: dropped, or
  // just below CLIPZ the tool retracts through the RETRCT sequence. A
  // restart still due stays for the point that follows, which brings the
  // new tool in.
  if (r.fl.LRAPID && cl[0] == 0.0 && cl[1] == 0.0 && cl[2] > r.rs.CLIPZ - 2.0) {
    if (cl[2] > r.rs.CLIPZ) {
      warn(r, Msg::RemovedToolChangePoint, r.st.ISN);
      if (r.is.DBGLVL > 1) r.lst("  EXIT PPGOTO");
      return;
    }
    retractMacro(r, r.mac.body[MAC_RETRCT]);
    r.reg.preset(RN_Z1, r.geo.LOADPT[2]);
    // The restart still due stays for the point that follows.
    if (r.is.DBGLVL > 1) r.lst("  EXIT PPGOTO");
    r.fl.LHOME = true;
    rapidDropped(r);
    return;
  }
  // A CUTTER after the last tool change: reported once.
  if (r.fl.LCUTTR) {
    warn(r, Msg::MissingLoadTool, r.st.ISN);
    r.fl.LCUTTR = false;
  }
  if (r.st.NPARAM > 4 && r.geo.TLVEC[2] < kVertical) {
    error(r, Msg::AxisNotNormalToXY, r.st.ISN);
    Line l;
    l.A(" TOOL VECTOR K-COMP = ").F(r.geo.TLVEC[2], 8, 4);
    r.lst(l);
  }

  MoveOut m;
  position(r, m);
  firstPoint(r, m);
  Cycle& c = r.cyc;
  if (c.LCYCON && !r.fl.LCYMOD) c.LCYCMV = true;
  // After a tool change an expanded cycle's hole is due as at its first
  // point: the restart brings the new tool to its R level.
  if (c.LCYCON && r.fl.LRESTR && r.fl.LCYEXP && c.CYCCOD < kHelicalCycle) c.LCYCMV = true;

  bool reached = true;
  if (r.fl.LRESTR) {
    restart(r, m);
    if (c.LCYCMV || m.moves) reached = false;  // the move below ends the point
  } else if (!c.LCYCMV && !m.moves) {
    // Nothing moves and no cycle is due: the point is not reached again.
    leave(r);
    return;
  } else {
    reached = false;
  }

  if (!reached) {
    if (r.fl.LCYEXP && (c.LCYCON || c.LCYCMV) && c.CYCCOD < kHelicalCycle) {
      xyPlane(r);
      CYCLXP(r, {m.X, m.Y, m.Z}, {0.0, 0.0, 1.0}, nullptr);
      c.LCYCON = true;
      c.LCYCMV = false;
    } else if (c.LCYCMV || r.wd.probe.LPROBE) {
      if (!cyclePoint(r, m)) {
        leave(r);
        return;
      }
    } else if (!plainMove(r, m)) {
      // The move is not made: the tool stays where it was.
      leave(r);
      return;
    }
  }

  // The point is reached.
  pointReached(r, r.geo.CUTPT, r.geo.TLVEC);
  leave(r);
}

}  // namespace zem::threeaxis
