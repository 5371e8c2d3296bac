// The rotary tables' small words: CLAMP clamps and unclamps the B and C
// tables or leaves it to the moves (automatic clamping), RESET declares the
// tables' present positions to be zero.

#include <array>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/output/output.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

using words::isKey;

// Which tables a CLAMP statement names, and whether it clamps them. Each
// clamp or unclamp code goes out in a block of its own (register M0), B
// before C.
enum Axes : unsigned { kB = 1u << 0, kC = 1u << 1 };

struct ClampRow {
  std::string_view axis;  // word 2 that names one table ("" for both)
  std::string_view state; // the word that clamps (ON) or unclamps (OFF)
  unsigned axes;
  bool clamp;
};
// In the order they are tested; words are compared on their own length.
constexpr std::array<ClampRow, 6> kClamps = {{
    {"", "ON", kB | kC, true},
    {"", "OFF", kB | kC, false},
    {"BAXIS", "ON", kB, true},
    {"BAXIS", "OFF", kB, false},
    {"CAXIS", "ON", kC, true},
    {"CAXIS", "OFF", kC, false},
}};

void clampBlock(Run& r, double code) {
  r.reg.set(RN_M0, code);
  NCOUT(r);
}

}  // namespace

void PPCLAM(Run& r) {
  const ClampRow* hit = nullptr;
  for (const ClampRow& c : kClamps) {
    const bool match = c.axis.empty() ? isKey(r, 2, c.state) : isKey(r, 2, c.axis) && isKey(r, 3, c.state);
    if (match) {
      hit = &c;
      break;
    }
  }
  if (!hit) {
    if (isKey(r, 2, "AUTO")) {
      r.rot.LCLAUT = true;  // the moves clamp and unclamp; the clamp state stays
    } else if (!isKey(r, 2, "BAXIS") && !isKey(r, 2, "CAXIS")) {
      // A table named with any other state word changes nothing, silently.
      error(r, Msg::UnrecognizedMinorWord, r.st.ISN);
    }
    return;
  }
  // An explicit clamp or unclamp holds until the next CLAMP/AUTO.
  r.rot.LCLAUT = false;
  if (hit->axes & kB) {
    r.rot.LBCLMP = hit->clamp;
    clampBlock(r, hit->clamp ? r.gm.MBCLMP : r.gm.MBUNCL);
  }
  if (hit->axes & kC) {
    r.rot.LCCLMP = hit->clamp;
    clampBlock(r, hit->clamp ? r.gm.MCCLMP : r.gm.MCUNCL);
  }
}

void PPRESE(Run& r) {
  r.lst(freeForm(" RESETTING ROTARY AXES TO ZERO"));
  for (RegName n : {RN_B1, RN_C1}) r.reg.asWritten(n, 0.0);
  r.rot.ROTA = r.rot.ROTB = r.rot.ROTC = 0.0;
  r.rot.ROTBL = r.rot.ROTCL = 0.0;
}

}  // namespace zem
