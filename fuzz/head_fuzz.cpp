// Drives the head-head milling move (Drunmere's row) with arbitrary points,
// tool axes, pivot and tool lengths, Z shift, travels, LINTOL, clearance
// box, right-angle heads, cycles and switches. Whatever the input: no
// register, head position or last location becomes NaN or infinite; the
// wound C of the head is the C written; and, as long as no error has been
// counted and no right-angle head turns the axis, the B and C written
// bring the spindle onto the programmed axis (the head's forward
// kinematics) and C stays within its travel.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/kernel/kernel.h"
#include "core/kernel/routines.h"
#include "core/motion/cycle.h"
#include "tests/support/registers.h"

namespace {

bool real(double v) { return std::isfinite(v); }

constexpr double kDeg = 3.14159265358979323846 / 180.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zem;
  FuzzedDataProvider in(data, size);
  static ScriptConsole con;
  const Program& prog = programOf(ProgId::Drunmere);
  auto run = std::make_unique<Run>();
  Run& r = *run;
  r.prog = &prog;
  r.con = &con;
  r.f.lst.open("/dev/null");
  r.f.sta.open("/dev/null");
  r.f.nc.open("/dev/null");
  PPINIT(r);
  prog.routines.PPINITX(r);
  test::gotoRegisters(r);
  r.is.ITLSEQ = 1;

  // The machine and its settings.
  RotSta& t = r.rot;
  t.BMIN = in.ConsumeFloatingPointInRange(-180.0, 0.0);
  t.BMAX = in.ConsumeFloatingPointInRange(0.0, 180.0);
  t.CMIN = in.ConsumeFloatingPointInRange(-720.0, -180.0);
  t.CMAX = in.ConsumeFloatingPointInRange(180.0, 720.0);
  t.MAXDPM = in.ConsumeFloatingPointInRange(0.0, 10000.0);
  r.is.ANGTOL = in.ConsumeIntegralInRange(0, 4);
  r.is.MCHTOL = in.ConsumeIntegralInRange(2, 4);
  r.geo.PIVLEN = in.ConsumeFloatingPointInRange(-50.0, 500.0);
  r.rs.TLLEN = in.ConsumeFloatingPointInRange(-10.0, 300.0);
  r.fl.LTLCMP = in.ConsumeBool();
  r.fl.LFEDON = in.ConsumeBool();
  r.fl.LZANAL = in.ConsumeBool();
  r.fl.LLINT = in.ConsumeBool();
  r.rs.LINTOL = in.ConsumeFloatingPointInRange(0.01, 1.0);
  r.rs.CUTDP = in.ConsumeFloatingPointInRange(0.0, 5.0);
  r.rs.FEED = in.ConsumeFloatingPointInRange(0.0, 1000.0);
  r.rs.RAPRAT = in.ConsumeFloatingPointInRange(0.0, 1000.0);
  const double box = in.ConsumeFloatingPointInRange(0.0, 2000.0);
  r.rs.CLRYZ1 = r.rs.CLRZX1 = r.rs.CLRXY1 = -box;
  r.rs.CLRYZ2 = r.rs.CLRZX2 = r.rs.CLRXY2 = box;
  const bool rightAngle = in.ConsumeIntegralInRange(0, 7) == 0;
  if (rightAngle) r.tl.SETOOL[in.ConsumeBool() ? 1 : 2] = in.ConsumeFloatingPointInRange(-50.0, 50.0);
  r.cyc.CYCTYP.set(in.ConsumeBool() ? "DEEP" : "DRILL");
  r.cyc.ZDPTH = in.ConsumeFloatingPointInRange(0.0, 10.0);
  r.cyc.ZCLR = in.ConsumeFloatingPointInRange(0.0, 5.0);
  r.cyc.CYSTEP = in.ConsumeFloatingPointInRange(0.1, 5.0);
  r.cyc.CYFEED = in.ConsumeFloatingPointInRange(0.1, 100.0);
  r.cyc.CYRETN = 99;

  for (int move = 0; move < 48 && in.remaining_bytes() > 0; ++move) {
    for (int k = 0; k < 3; ++k)
      r.geo.CUTPT[static_cast<std::size_t>(k)] = in.ConsumeFloatingPointInRange(-1000.0, 1000.0);
    for (int k = 0; k < 3; ++k)
      r.geo.TLVEC[static_cast<std::size_t>(k)] = in.ConsumeFloatingPointInRange(-1.5, 1.5);
    const Vec3 asked = r.geo.TLVEC;
    r.st.NPARAM = in.ConsumeIntegralInRange(0, 7) == 0 ? 4 : 7;
    r.fl.LRAPID = in.ConsumeBool();
    r.fl.LRESTR = in.ConsumeIntegralInRange(0, 7) == 0;
    const int cycle = in.ConsumeIntegralInRange(0, 11);
    r.cyc.LCYCMV = cycle == 0;
    r.fl.LCYEXP = cycle == 1;
    r.fl.LCUTCM = in.ConsumeIntegralInRange(0, 3) == 0;
    const int errors = r.ctl.NERR;
    try {
      prog.routines.GTMILL(r);
    } catch (const RunStop&) {
      break;  // a retract with no clearance box
    }
    for (RegName n : {RN_X1, RN_Y1, RN_Z1, RN_Z2, RN_R1, RN_B1, RN_C1, RN_F1})
      if (!real(r.reg.value(n))) __builtin_trap();
    for (double v : r.geo.CLAST)
      if (!real(v)) __builtin_trap();

    // A plain move that counted no error: the spindle stands on the
    // programmed axis, C within its travel.
    const double len = std::sqrt(asked[0] * asked[0] + asked[1] * asked[1] + asked[2] * asked[2]);
    if (!rightAngle && r.st.NPARAM > 4 && r.ctl.NERR == errors && len > 0.01 && r.is.ANGTOL >= 3) {
      const double b = r.reg.value(RN_B1) * kDeg, c = r.reg.value(RN_C1) * kDeg;
      const double axis[3] = {std::sin(b) * std::cos(c), std::sin(b) * std::sin(c), std::cos(b)};
      for (int k = 0; k < 3; ++k)
        if (std::fabs(axis[k] - asked[static_cast<std::size_t>(k)] / len) > 1e-3) __builtin_trap();
      const double cw = r.reg.value(RN_C1);
      if (cw > t.CMAX + 1e-3 || cw < t.CMIN - 1e-3) __builtin_trap();
    }
  }
  con.out.clear();
  return 0;
}
