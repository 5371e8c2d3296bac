// Drives Tovrick's statement loop with arbitrary part programs on the
// machine of the shipped Tovrick.CFG (read once per input through MACHIN, as
// a run reads it): tool changes and the restart, feeds, speeds, rapids and
// moves through the three-axis GOTO, circles in every plane and helices,
// canned cycles with their expansion, circular and thread milling, retracts
// and the clearance plane, ORIGIN/FIXTUR, TRANS and TRACUT, SET options,
// each as the main loop dispatches it. Whatever the input: no register,
// last point or time becomes NaN or infinite, the block stays in its
// buffer, and no loop runs away (a zero pitch, step or peck is refused).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/kernel/kernel.h"
#include "core/output/config.h"
#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zem;
  static ScriptConsole con;
  auto run = fuzz::tovrickRun("tovrick_fuzz", con, ZEM_SOURCE_DIR);
  Run& r = *run;

  const std::string path = fuzz::inputFile("tovrick_fuzz", data, size);
  fuzz::postAll(r, path, [](Run& run) { fuzz::trapUnlessReal(run, {run.rs.FEED, run.rs.BLKTIM, run.rs.TOTTIM, run.rs.CLRPLN}); });
  con.out.clear();
  return 0;
}
