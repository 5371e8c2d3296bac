// Feeds arbitrary bytes as a part program to the circle and cycle
// statements, dispatched the way the main loop dispatches them, with the
// first point of every armed cycle machined as the milling GOTO would (or
// as explicit moves after CYCLE/EXPAND), and every circle record also cut
// into chords once LINTOL is given. A
// statement may be refused or may end the run; none may read past a
// statement or a table, divide by zero into a block, or loop without end.
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/motion/circle.h"
#include "core/motion/cycle.h"
#include "core/output/output.h"
#include "fuzz/fuzz_run.h"
#include "tests/support/registers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = zem::fuzz::inputFile("motion_fuzz", data, size, 1);

  static zem::ScriptConsole con;
  auto run = zem::fuzz::quietRun(con);
  zem::Run& r = *run;
  using zem::test::defineRegister;
  defineRegister(r, {zem::RN_N1, "N", 410, false, 0, 9999});
  defineRegister(r, {zem::RN_G1, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_G2, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_G9, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_G0, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_X1, "X", 434, true, -9999, 9999});
  defineRegister(r, {zem::RN_Y1, "Y", 434, true, -9999, 9999});
  defineRegister(r, {zem::RN_Z1, "Z", 434, true, -9999, 9999});
  defineRegister(r, {zem::RN_Z2, "Z", 434, false, -9999, 9999});
  defineRegister(r, {zem::RN_I1, "I", 434, false, -9999, 9999});
  defineRegister(r, {zem::RN_J1, "J", 434, false, -9999, 9999});
  defineRegister(r, {zem::RN_K1, "K", 434, false, -9999, 9999});
  defineRegister(r, {zem::RN_R1, "R", 434, false, -9999, 9999});
  defineRegister(r, {zem::RN_Q1, "Q", 434, false, -9999, 9999});
  defineRegister(r, {zem::RN_P1, "P", 414, false, 0, 999});
  defineRegister(r, {zem::RN_F1, "F", 411, true, 0, 9999});
  defineRegister(r, {zem::RN_B1, "B", 433, true, -360, 360});
  defineRegister(r, {zem::RN_C1, "C", 433, true, -9999, 9999});
  defineRegister(r, {zem::RN_M3, "M", 220, false, 0, 99});
  r.reg.set(zem::RN_N1, r.rs.SEQNO);
  zem::MacroBody& cyc = r.mac.body[zem::MAC_CYCLE];
  cyc.line[1].set("G9() X1() Y1() Z2() R1() F1()");
  cyc.line[2].set("G9() G0() X1() Y1() Z2() R1() Q1() F1()");
  cyc.line[3].set("G9() X1() Y1() Z2() R1() F1()");
  cyc.line[4].set("G9()");
  cyc.line[5].set("END");

  // The first byte chooses the output switches.
  const std::uint8_t sw = size > 0 ? data[0] : 0;
  r.fl.LCRAD = sw & 1;
  r.fl.LCQUAD = sw & 2;
  r.fl.LCINCR = sw & 4;
  r.fl.LCXYM = sw & 8;
  r.fl.LTLCMP = sw & 16;
  r.fl.LCYDIN = sw & 32;
  r.fl.LCYMAC = sw & 64;
  r.is.ISPDIR = (sw & 128) ? 1 : 0;
  r.rs.TLLEN = 2.5;
  r.rs.CUTDIA = 0.25;
  r.rs.RAPRAT = 200;
  r.geo.TLAXIS = {0, 0, 1};
  r.ch.MACDIR.set("/nonexistent-zemlot-macros");

  // The circle record last cut into chords.
  std::array<double, 9> cut{};
  bool anyCut = false;
  zem::fuzz::postAll(r, path, [&](zem::Run& r) {
    // With LINTOL given, every new circle record is also cut into chords.
    if (r.fl.LLINT) {
      const zem::Geom& g = r.geo;
      const std::array<double, 9> rec = {g.CSTPT[0],  g.CSTPT[1],  g.CSTPT[2], g.CIREND[0], g.CIREND[1],
                                         g.CIREND[2], g.CIRPT[0], g.CIRPT[1], g.CIRPT[2]};
      if (!anyCut || rec != cut) {
        anyCut = true;
        cut = rec;
        zem::PPLINC(r);
      }
    }
    if (!r.cyc.LCYCMV) return;
    if (r.fl.LCYEXP) {
      // CYCLE/EXPAND: the hole as explicit moves at the last location.
      zem::CycleRotary rot{r.geo.CLAST[3], r.geo.CLAST[4]};
      zem::CYCLXP(r, {r.geo.CLAST[0], r.geo.CLAST[1], r.geo.CLAST[2]}, {0, 0, 1}, &rot);
      r.cyc.LCYCMV = false;
      return;
    }
    // The first point of the cycle: the last location, as the milling GOTO
    // leaves it in the axis registers.
    r.reg.set(zem::RN_X1, r.geo.CLAST[0]);
    r.reg.set(zem::RN_Y1, r.geo.CLAST[1]);
    r.reg.set(zem::RN_Z1, r.geo.CLAST[2]);
    zem::PPCYCL(r, 2);
    r.cyc.LCYCMV = false;
    zem::NCOUT(r);
  });
  con.out.clear();
  return 0;
}
