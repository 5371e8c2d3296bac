// The milling GOTO: the cost of one simultaneous 5-axis move (rotary
// solution, point transformation, inverse-time feed and its blocks), with the
// two-solution and the single-solution types.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/kernel/kernel.h"
#include "core/motion/motion.h"
#include "tests/support/registers.h"

namespace {

// Everything before the loop is setup and stays out of the timing. The sines and cosines that
// build each position are inside it, so both types carry that same extra cost.
void BM_GTMILL(benchmark::State& state) {
  using namespace zem;
  ScriptConsole con;
  auto run = std::make_unique<Run>();
  Run& r = *run;
  r.prog = &kPrograms[0];
  r.con = &con;
  PPINIT(r);
  PPINITX(r);
  test::registerTable(r, {
                             {RN_N1, "N", 410, false, 0, 9999},
                             {RN_G3, "G", 220, true, 0, 99},
                             {RN_G1, "G", 220, true, 0, 99},
                             {RN_X1, "X", 434, true, -9999, 9999},
                             {RN_Y1, "Y", 434, true, -9999, 9999},
                             {RN_Z1, "Z", 434, true, -9999, 9999},
                             {RN_B1, "B", 333, true, -9999, 9999},
                             {RN_C1, "C", 333, true, -9999, 9999},
                             {RN_F1, "F", 414, true, 0, 99999},
                         });
  // With all three outputs sent to the null device, a long run can write its blocks without
  // filling a disk.
  r.f.nc.open("/dev/null");
  r.f.lst.open("/dev/null");
  r.f.sta.open("/dev/null");
  r.is.MCHTOL = 4;
  r.is.ANGTOL = 3;
  r.rot.ROTTYP = static_cast<int>(state.range(0));
  r.rot.CMIN = r.rot.BMIN = -9999;
  r.rot.CMAX = r.rot.BMAX = 9999;
  r.rs.XMIN = r.rs.YMIN = r.rs.ZMIN = -1000;
  r.rs.XMAX = r.rs.YMAX = r.rs.ZMAX = 1000;
  r.rs.FEED = 100;
  r.st.NPARAM = 7;
  long i = 0;
  for (auto _ : state) {
    const double a = static_cast<double>(i) * 0.002;
    // The tilt swings between 20 and 40 degrees, in radians. It never reaches zero, where c would
    // stop changing the vector.
    const double b = (30 + 10 * std::sin(static_cast<double>(i) * 0.0007)) * 0.017453292519943295;
    const double c = 1.2 * std::sin(static_cast<double>(i) * 0.0005);
    // The point circles at radius 4 while Z climbs from 1 to 2.9999, then drops back to 1 every
    // 20000 passes.
    r.geo.CUTPT = {4 * std::cos(a), 4 * std::sin(a), 1 + static_cast<double>(i % 20000) * 0.0001};
    // The squares add up to 1 for any b and c, so the vector needs no scaling; at i = 0 it is
    // (0.5, 0, 0.866).
    r.geo.TLVEC = {std::sin(b) * std::cos(c), std::sin(b) * std::sin(c), std::cos(b)};
    GTMILL(r);
    ++i;
  }
  benchmark::DoNotOptimize(r.geo.CLAST);
}
BENCHMARK(BM_GTMILL)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
