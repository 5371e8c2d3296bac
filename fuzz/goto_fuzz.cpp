// Drives the milling GOTO with arbitrary points, tool axes, table travels,
// signs and switches. Whatever the input: no register, table position or
// last location becomes NaN or infinite, and with the two-solution method B
// and C stay within their travels as long as no error has been counted.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/kernel/kernel.h"
#include "core/motion/motion.h"
#include "tests/support/registers.h"

namespace {

bool real(double v) { return std::isfinite(v); }

bool within(double v, double lo, double hi, bool offSides) {
  if (offSides) return !((v < lo && lo > -9999.0) || (v > hi && hi < 9999.0));
  return v >= lo && v <= hi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zem;
  FuzzedDataProvider in(data, size);
  static ScriptConsole con;
  auto run = std::make_unique<Run>();
  Run& r = *run;
  r.prog = &kPrograms[0];
  r.con = &con;
  r.f.lst.open("/dev/null");
  r.f.sta.open("/dev/null");
  r.f.nc.open("/dev/null");
  PPINIT(r);
  PPINITX(r);
  test::gotoRegisters(r);

  // The machine: travels that hold the home position 0, signs, decimals.
  RotSta& t = r.rot;
  t.ROTTYP = in.ConsumeIntegralInRange(0, 3);
  t.BMIN = in.ConsumeFloatingPointInRange(-400.0, 0.0);
  t.BMAX = in.ConsumeFloatingPointInRange(0.0, 400.0);
  t.CMIN = in.ConsumeBool() ? -9999.0 : in.ConsumeFloatingPointInRange(-400.0, 0.0);
  t.CMAX = in.ConsumeBool() ? 9999.0 : in.ConsumeFloatingPointInRange(0.0, 400.0);
  t.ROTPR1 = in.ConsumeBool() ? 1.0 : -1.0;
  t.ROTPR2 = in.ConsumeBool() ? 1.0 : -1.0;
  t.BDIRS = in.ConsumeBool() ? 1.0 : -1.0;
  t.CDIRS = in.ConsumeBool() ? 1.0 : -1.0;
  t.LCLAUT = in.ConsumeBool();
  r.is.ANGTOL = in.ConsumeIntegralInRange(0, 4);
  r.is.MCHTOL = in.ConsumeIntegralInRange(2, 4);
  r.fl.LROTCW = in.ConsumeBool();
  r.fl.LFEDON = in.ConsumeBool();
  r.fl.LFLOCK = in.ConsumeBool();
  r.fl.LRETRC = in.ConsumeBool();
  r.fl.LTLCMP = in.ConsumeBool();
  r.rs.TLLEN = in.ConsumeFloatingPointInRange(-10.0, 10.0);
  r.rs.CLRPLN = in.ConsumeFloatingPointInRange(-100.0, 100.0);
  r.rs.FEED = in.ConsumeFloatingPointInRange(0.0, 1000.0);
  const bool twoSolution = t.ROTTYP % 2 == 0;

  for (int move = 0; move < 64 && in.remaining_bytes() > 0; ++move) {
    for (int k = 0; k < 3; ++k) r.geo.CUTPT[static_cast<std::size_t>(k)] = in.ConsumeFloatingPointInRange(-1000.0, 1000.0);
    for (int k = 0; k < 3; ++k) r.geo.TLVEC[static_cast<std::size_t>(k)] = in.ConsumeFloatingPointInRange(-1.5, 1.5);
    r.st.NPARAM = in.ConsumeBool() ? 4 : 7;
    r.fl.LRAPID = in.ConsumeBool();
    r.fl.LRESTR = in.ConsumeIntegralInRange(0, 7) == 0;
    r.cyc.LCYCON = in.ConsumeIntegralInRange(0, 7) == 0;
    r.fl.LCUTCM = in.ConsumeIntegralInRange(0, 3) == 0;
    try {
      GTMILL(r);
    } catch (const RunStop&) {
      break;  // B beyond its travel in both solutions
    }
    for (RegName n : {RN_X1, RN_Y1, RN_Z1, RN_Z2, RN_R1, RN_B1, RN_C1, RN_F1})
      if (!real(r.reg.value(n))) __builtin_trap();
    if (!real(t.ROTB) || !real(t.ROTC) || !real(r.gt.BOUT) || !real(r.gt.COUT)) __builtin_trap();
    for (double v : r.geo.CLAST)
      if (!real(v)) __builtin_trap();
    if (twoSolution && r.ctl.NERR == 0 && r.st.NPARAM > 4) {
      if (!within(r.gt.BOUT, t.BMIN, t.BMAX, false)) __builtin_trap();
      if (!within(r.gt.COUT, t.CMIN, t.CMAX, true)) __builtin_trap();
    }
  }
  con.out.clear();
  return 0;
}
