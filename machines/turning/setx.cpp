// The turning centre's start state and its own SET keywords: the X word as
// a diameter or a radius, the spindle axis of the part program, the gear
// range of the next tool change, the tail-stock stroke.

#include "core/kernel/msg.h"
#include "core/kernel/stmt.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

void PPINITX(Run& r) {
  lathe(r) = LatheState{};
  r.is.SPDRNG = 1;
  r.fl.LCSS = false;
  r.fl.LDIAM = true;
  // The lathe's plane is that of the first two coordinates of its records;
  // its normal stands where a mill has its tool axis.
  r.geo.TLAXIS = {0.0, 0.0, 1.0};
  r.geo.LOADPT = {0.0, 0.0, 0.0, 0.0};
  // No table turns the part: circle points and directions stay as mapped.
  r.fl.LROTCW = false;
}

void scaleLengths(Run& r, double k, HeldSet groups) {
  LatheState& lt = lathe(r);
  // The nose offsets and the thread lead are the part program's; the tail
  // stock's stroke the configuration's unless the part program set it.
  const HeldLength lengths[] = {{Held::Part, &lt.NOSEX}, {Held::Part, &lt.NOSEZ}, {Held::Part, &lt.TLEAD},
                                {Held::Strokes, &lt.tailStroke}};
  scaleGroups(lengths, k, groups);
}

void PPSETX(Run& r) {
  if (r.fl.LHELP) return;
  const Params& st = r.st;
  LatheState& lt = lathe(r);
  const Text<16>& w = st.WORD[2];
  if (w.starts("XCOORD")) {
    if (!hasWord(r, 3)) return;
    const bool radius = st.WORD[3].starts("RADIUS");
    r.fl.LDIAM = !radius;
    if (!radius && !st.WORD[3].starts("DIAMTR")) error(r, Msg::WrongParameterCount, st.ISN);
  } else if (w.starts("SPINDL")) {
    if (!hasWord(r, 3)) return;
    if (!st.WORD[3].starts("AXIS")) {
      error(r, Msg::WrongParameterCount, st.ISN);
      return;
    }
    if (!hasWord(r, 4)) return;
    lt.SPAXIS = st.WORD[4].at(1);
  } else if (w.starts("RANGE")) {
    if (!hasWord(r, 3)) return;
    const Text<16>& v = st.WORD[3];
    if (v.starts("HIGH")) {
      lt.RNGREQ = 2;
      r.is.SPDRNG = 2;
    } else if (v.starts("LOW")) {
      lt.RNGREQ = 1;
      r.is.SPDRNG = 1;
    } else if (v.starts("SAME")) {
      lt.RNGREQ = 0;
      r.is.SPDRNG = 1;
    } else {
      error(r, Msg::WrongParameterCount, st.ISN);
    }
  } else if (w.starts("TLSTCK")) {
    if (!hasWord(r, 3)) return;
    if (!st.WORD[3].starts("STROKE")) {
      error(r, Msg::WrongParameterCount, st.ISN);
      return;
    }
    // The stroke comes off the length of TLSTCK/IN.
    double v = 0;
    if (numWord(r, 4, v)) lt.tailStroke = v * heldFactor(r, Held::Strokes);
  } else {
    error(r, Msg::InvalidParameter, st.ISN, w.sv());
  }
}

void aheadOfFROM(Run& r) {
  // SET/SPINDL,AXIS,a ahead of the FROM: the start position is a point of
  // that spindle axis, as the GOTOs after it are. (The main pass takes the
  // statement, and reports what is wrong with it, when it comes to it.)
  const Params& st = r.st;
  if (st.WORD[1].starts("SET") && st.NPARAM >= 4 && st.WORD[2].starts("SPINDL") && st.WORD[3].starts("AXIS"))
    lathe(r).fromAxis = st.WORD[4].at(1);
}

}  // namespace zem::turning
