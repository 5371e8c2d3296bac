// Feeds arbitrary bytes to the configuration reader as a machine
// configuration file: every section, the raw macro and user-syntax lines and
// the units of MACHIN/. A configuration stop is an orderly end (RunStop);
// nothing may read or write past a table.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/kernel/kernel.h"
#include "core/output/config.h"
#include "fuzz/fuzz_run.h"

namespace {

std::string folder() {
  static const std::string dir = [] {
    std::string d = zem::fuzz::scratchPath("config_fuzz", "");
    std::filesystem::create_directories(d + "/Zemlot/cfg");
    if (std::FILE* fp = std::fopen((d + "/part.apt").c_str(), "wb")) {
      std::fputs("MACHIN/FUZZ,UNITS,INCHES,OUT,MM\nFINI\n", fp);
      std::fclose(fp);
    }
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = folder();
  if (std::FILE* fp = std::fopen((dir + "/Zemlot/cfg/FUZZ.CFG").c_str(), "wb")) {
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);
  }
  static zem::ScriptConsole con;
  auto run = std::make_unique<zem::Run>();
  zem::Run& r = *run;
  r.prog = &zem::kPrograms[0];
  r.con = &con;
  r.f.lst.open("/dev/null");
  r.f.sta.open("/dev/null");
  zem::PPINIT(r);
  zem::PPINITX(r);
  r.fl.LMIXED = false;
  r.ch.INSDIR.set(dir + "/");
  r.ch.EXENAM.set("FUZZ");
  r.f.apt.open(dir + "/part.apt");
  int nw = 0, nlines = 0;
  zem::APTRX(r, r.f.apt, nw, nlines);
  r.st.NPARAM = nw;
  r.loop.machinLines = nlines;
  try {
    zem::PPMACH(r);
  } catch (const zem::RunStop&) {
  }
  if (r.reg.nregs < 0 || r.reg.nregs > zem::kMaxRegs + 1) __builtin_trap();
  if (r.is.NSYN < 0 || r.is.NSYN > zem::kMaxSyntax) __builtin_trap();
  con.out.clear();
  return 0;
}
