// Block output: the cost of one formatted word (PUTNC) and of one motion
// block of a 5-axis move (NCOUT), with and without the listing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/kernel/kernel.h"
#include "core/output/output.h"
#include "tests/support/registers.h"

namespace {

// Members are built in the order declared, so run exists before r is bound to it. con is destroyed
// after run, which holds a pointer to it.
struct Bench {
  zem::ScriptConsole con;
  std::unique_ptr<zem::Run> run = std::make_unique<zem::Run>();
  zem::Run& r = *run;
  Bench() {
    r.prog = &zem::kPrograms[0];
    r.con = &con;
    zem::PPINIT(r);
    zem::PPINITX(r);
    zem::LAYOUT(r);
    zem::test::millRegisters(r);
    zem::test::defineRegister(r, {zem::RN_B1, "B", 434, true, -360, 360});
    zem::test::defineRegister(r, {zem::RN_C1, "C", 434, true, -9999, 9999});
    r.f.nc.open("/dev/null");
    r.f.lst.open("/dev/null");
    r.f.sta.open("/dev/null");
    r.rs.XMIN = r.rs.YMIN = r.rs.ZMIN = -1000;
    r.rs.XMAX = r.rs.YMAX = r.rs.ZMAX = 1000;
  }
};

void BM_PUTNC(benchmark::State& state) {
  Bench b;
  zem::Run& r = b.r;
  const int x = r.reg.idx(zem::RN_X1);
  r.reg.r[x].REGFMT = static_cast<int>(state.range(0));
  double v = -123.45678;
  for (auto _ : state) {
    r.reg.preset(x, v);
    // NCP goes back to 1 on each pass, so no pass depends on where the last one ended, while the
    // drifting v keeps the digits changing.
    r.is.NCP = 1;
    zem::PUTNC(r, x);
    benchmark::DoNotOptimize(r.blk.NCBUF[1]);
    v += 0.001;
  }
}
BENCHMARK(BM_PUTNC)->Arg(434)->Arg(464)->Arg(494);

void BM_NCOUT(benchmark::State& state) {
  Bench b;
  zem::Run& r = b.r;
  // Set after Bench has called PPINIT and PPINITX, so their setup cannot replace the mode being
  // measured.
  r.is.LSTMOD = static_cast<int>(state.range(0));
  r.rs.FEED = 100;
  double t = 0;
  for (auto _ : state) {
    r.reg.set(zem::RN_G1, 1);
    r.reg.set(zem::RN_X1, 100 * std::cos(t));
    r.reg.set(zem::RN_Y1, 100 * std::sin(t));
    r.reg.set(zem::RN_Z1, -t);
    r.reg.set(zem::RN_B1, 30 * std::sin(t));
    r.reg.set(zem::RN_C1, t * 57.29577951308232);
    r.reg.set(zem::RN_F1, 100);
    zem::NCOUT(r);
    t += 0.001;
    // At t = 100 the C value is about 5729.6 and Z is -100, inside the 9999 and 1000 limits set in
    // Bench; restarting keeps that true for any number of passes.
    if (t > 100) t = 0;
  }
  // One pass makes one NCOUT call, so passes over measured time is the block rate.
  state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NCOUT)->Arg(0)->Arg(2)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
