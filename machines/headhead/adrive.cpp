// The right-angle head: a head in the spindle whose cutter turns about an
// axis at right angles to the spindle, its tip offset from the spindle axis
// along the cutter axis. The part program gives the cutter's own axis; the
// machine needs the spindle's. An X head (first SETOOL value) lets the
// cutter tilt in the vertical plane that holds it: the spindle axis is at
// right angles to the cutter in that plane, pointing up, and the head
// solution is told which of its two candidates keeps the cutter on the
// programmed side. A Y head (second value) keeps the cutter horizontal: C
// follows the cutter and B stays where it stands. Either way the point the
// machine drives is the cutter tip moved back along the cutter axis by the
// head's offset; the last such shift also moves the centres of circles.

#include <cmath>

#include "core/kernel/constants.h"
#include "core/kernel/msg.h"
#include "machines/headhead/headhead.h"
#include "machines/headhead/state.h"

namespace zem::headhead {

namespace {

// The spindle axis of head angles B and C (radians).
Vec3 spindle(double b, double c) { return {std::sin(b) * std::cos(c), std::sin(b) * std::sin(c), std::cos(b)}; }

// The tip moved back along the cutter axis to the point the machine drives.
void shift(Run& r, Vec3& p, const Vec3& a, double offset) {
  const double s = std::fabs(offset);
  r.geo.ADRVEC = {s * a[0], s * a[1], s * a[2]};
  for (std::size_t k = 0; k < 3; ++k) p[k] += r.geo.ADRVEC[k];
}

// Half a turn (radians): -pi from 0 and above, +pi below.
double halfTurn(double c) { return c >= 0.0 ? c - kPiSingle : c + kPiSingle; }

}  // namespace

int ADRIVE(Run& r, Vec3& p, Vec3& a) {
  HeadState& h = head(r);
  const double sx = r.tl.SETOOL[1];
  const double sy = r.tl.SETOOL[2];
  const double I = a[0], J = a[1], K = a[2];

  if (sy != 0.0) {
    // Y head: the cutter must lie horizontal.
    if (K != 0.0) {
      error(r, Msg::ToolAxisInvalid, r.st.ISN);
      r.all3("!!!ERROR: UNATTAINABLE TOOL AXIS");
      return -1;
    }
    shift(r, p, a, sy);
    double c = -std::atan2(I, J);
    if (sy < 0.0) c = halfTurn(c);
    // The direct angle: the head's C winds on to it from where it stands.
    h.HEADC = c * kDegPerRadOfPiSingle;
    h.HEADB = standing(r, RN_B1) / kDegPerRadOfPiSingle;
    if (!r.fl.LRESTR) warn(r, Msg::BUndefinable, r.st.ISN);
    a = spindle(h.HEADB, h.HEADC / kDegPerRadOfPiSingle);
    return 0;
  }

  if (I == 0.0 && J == 0.0) {
    // X head with the cutter vertical: the spindle lies horizontal, B at a
    // quarter turn to the side that holds the cutter, C where it stands.
    h.HEADB = (K > 0.0) == (sx > 0.0) ? -kPiSingle / 2.0 : kPiSingle / 2.0;
    h.HEADC = standing(r, RN_C1);
    if (!r.fl.LRESTR) warn(r, Msg::CUndefinable, r.st.ISN);
    shift(r, p, a, sx);
    a = spindle(h.HEADB, h.HEADC / kDegPerRadOfPiSingle);
    return 0;
  }

  // X head: the spindle at right angles to the cutter in its vertical
  // plane, pointing up.
  h.CURCA = std::atan2(J, I);
  const double t = std::sqrt(I * I + J * J);
  // (+ 0.0: a component of no length is +0, not -0.)
  const Vec3 v{-K * I / t + 0.0, -K * J / t + 0.0, t};
  shift(r, p, a, sx);
  a = v;
  if (t == 1.0) {
    // The cutter horizontal, the spindle vertical: C points the cutter.
    if (sx < 0.0) h.CURCA = halfTurn(h.CURCA);
    if (h.CURCA < 0.0) h.CURCA += kTwoPiSingle;
    return 1;
  }
  if (sx > 0.0) return K > 0.0 ? 2 : 1;
  return K > 0.0 ? 1 : 2;
}

}  // namespace zem::headhead
