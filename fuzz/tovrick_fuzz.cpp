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

namespace {

// The install of the scratch folder: Zemlot/cfg/Tovrick.CFG, and the one
// statement that reads it.
std::string install() {
  static const std::string dir = [] {
    std::string d = zem::fuzz::scratchPath("tovrick_fuzz", "");
    std::filesystem::create_directories(d + "/Zemlot/cfg");
    std::error_code ec;
    std::filesystem::copy_file(ZEM_SOURCE_DIR "/examples/tovrick/Tovrick.CFG", d + "/Zemlot/cfg/Tovrick.CFG",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) __builtin_trap();  // no machine to drive
    if (std::FILE* fp = std::fopen((d + "/machin.apt").c_str(), "wb")) {
      std::fputs("MACHIN/Tovrick\n", fp);
      std::fclose(fp);
    }
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zem;
  const std::string dir = install();
  static ScriptConsole con;
  auto run = fuzz::quietRun(con, ProgId::Tovrick);
  Run& r = *run;
  r.reg.reset();
  r.fl.LMIXED = false;
  r.ch.INSDIR.set(dir + "/");
  r.ch.EXENAM.set("Tovrick");
  r.f.apt.open(dir + "/machin.apt");
  int nw = 0, nlines = 0;
  APTRX(r, r.f.apt, nw, nlines);
  r.st.NPARAM = nw;
  r.loop.machinLines = nlines;
  try {
    PPMACH(r);
  } catch (const RunStop&) {
    __builtin_trap();  // the shipped configuration is read without a stop
  }
  r.f.apt.close();
  r.ch.MACDIR.set(dir + "/no-macros");  // CALL/ finds no macro file
  r.fl.LFROM = true;

  const std::string path = fuzz::inputFile("tovrick_fuzz", data, size);
  fuzz::postAll(r, path, [](Run& run) { fuzz::trapUnlessReal(run, {run.rs.FEED, run.rs.BLKTIM, run.rs.TOTTIM, run.rs.CLRPLN}); });
  con.out.clear();
  return 0;
}
