// Drives Salquin's statement loop with arbitrary part programs: the lathe's
// points and GOTO, turret changes, spindle and feed, threading, tapers, the
// tail stock, circles, drilling cycles and their expansion, SET keywords,
// each as the main loop dispatches it, on a lathe register table and
// configured block sequences. Whatever the input: no register, last point
// or position of the macros becomes NaN or infinite, the block stays in its
// buffer, and no loop runs away (a statement that would peck or thread for
// ever is refused).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_run.h"
#include "tests/support/registers.h"

namespace {

using namespace zem;

void lathe(Run& r) {
  test::registerTable(r, test::kLatheRegs);
  auto macro = [&](MacroId id, std::initializer_list<std::string_view> body) {
    int n = 0;
    for (std::string_view l : body) r.mac.body[id].line[++n].set(l);
    r.mac.body[id].line[++n].set("END");
  };
  macro(MAC_RETRCT, {"M2(9)", "G1(0) X1(HOMEX) Z1(HOMEZ)"});
  macro(MAC_TLCHG1, {"TPRINT>", "T1()"});
  macro(MAC_TLCHG, {"TPRINT", "T1()"});
  macro(MAC_RESTAR, {"G10() G4() S1() M3()", "G1() X1() Z1() M2()"});
  macro(MAC_CYCLE, {"G9() X1() Z2() R1() F1()", "G9() X1() Z2() R1() Q1() F1()", "G9() X1() Z2() R1() F1()", "G9()"});
  macro(MAC_GOHOME, {"G8(28) U1() W1()"});
  macro(MAC_GOHOMX, {"G8(28) U1()"});
  macro(MAC_GOHOMZ, {"G8(28) W1()"});
  macro(MAC_PRGEND, {"M2(9)", "M3(5)"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScriptConsole con;
  auto run = fuzz::quietRun(con, ProgId::Salquin);
  Run& r = *run;
  lathe(r);
  r.fl.LFROM = true;
  const std::string path = fuzz::inputFile("lathe_fuzz", data, size);
  fuzz::postAll(r, path, [](Run& run) {
    fuzz::trapUnlessReal(run, {run.rs.FEED, run.rs.FEEDPR, run.rs.SPDRPM, run.rs.BLKTIM, run.rs.TOTTIM});
  });
  con.out.clear();
  return 0;
}
