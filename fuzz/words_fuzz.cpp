// Feeds arbitrary bytes as a part program to the word handlers (texts,
// compensation, clamps, stops, codes, retract, Z home, probing), dispatched
// the way the main loop dispatches them; while the probe is on, every
// statement is also taken as a probed point. A statement may be refused or
// may end the run; none may read past a statement, a text or a table, nor
// put a value that is no number into a register.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/fuzz_run.h"
#include "core/words/words.h"
#include "tests/support/registers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = zem::fuzz::inputFile("words_fuzz", data, size, 1);

  static zem::ScriptConsole con;
  auto run = zem::fuzz::quietRun(con);
  zem::Run& r = *run;
  using zem::test::defineRegister;
  defineRegister(r, {zem::RN_N1, "N", 410, false, 0, 9999});
  defineRegister(r, {zem::RN_G1, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_G2, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_G3, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_G7, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_G8, "G", 220, true, 0, 99});
  defineRegister(r, {zem::RN_X1, "X", 434, true, -9999, 9999});
  defineRegister(r, {zem::RN_Y1, "Y", 434, true, -9999, 9999});
  defineRegister(r, {zem::RN_Z1, "Z", 434, true, -9999, 9999});
  defineRegister(r, {zem::RN_B1, "B", 333, true, -360, 360});
  defineRegister(r, {zem::RN_C1, "C", 333, true, -9999, 9999});
  defineRegister(r, {zem::RN_P2, "P", 410, true, 0, 9999});
  defineRegister(r, {zem::RN_D2, "D", 434, true, -99999, 99999});
  defineRegister(r, {zem::RN_H2, "H", 414, true, -99999, 99999});
  defineRegister(r, {zem::RN_W1, "W", 210, true, 0, 9});
  defineRegister(r, {zem::RN_F1, "F", 411, true, 0, 9999});
  defineRegister(r, {zem::RN_T1, "T", 210, false, 0, 99});
  defineRegister(r, {zem::RN_H1, "H", 210, false, 0, 99});
  defineRegister(r, {zem::RN_D1, "D", 210, false, 0, 99});
  defineRegister(r, {zem::RN_L1, "L", 210, false, 0, 99});
  defineRegister(r, {zem::RN_M3, "M", 210, false, 0, 99});
  defineRegister(r, {zem::RN_M1, "M", 210, false, 0, 99});
  defineRegister(r, {zem::RN_M2, "M", 210, false, 0, 99});
  defineRegister(r, {zem::RN_M0, "M", 414, false, -99999, 99999});
  defineRegister(r, {zem::RN_M5, "M", 210, false, 0, 99});
  r.reg.set(zem::RN_N1, r.rs.SEQNO);
  zem::MacroBody& ret = r.mac.body[zem::MAC_RETRCT];
  ret.line[1].set("M3(5) M2(9)");
  ret.line[2].set("G1(0) Z1(HOMEZ)");
  ret.line[3].set("END");

  // The first byte chooses the switches.
  const std::uint8_t sw = size > 0 ? data[0] : 0;
  r.fl.LSQCOM = sw & 1;
  r.fl.LDISP = sw & 2;
  r.fl.LHOME = sw & 4;
  r.fl.LINCR = sw & 8;
  r.fl.LSEQNO = sw & 16;
  r.ch.PPRKEY.set((sw & 32) ? "NOTE" : "");
  r.ch.COMOPN.set((sw & 64) ? "(* X" : "(");
  r.rs.RAPRAT = 200;
  r.ch.MACDIR.set("/nonexistent-zemlot-macros");

  zem::fuzz::postAll(r, path, [](zem::Run& r) {
    if (r.wd.probe.LPROBE) zem::PPPROB(r, 2);
  });
  con.out.clear();
  return 0;
}
