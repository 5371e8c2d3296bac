// Feeds arbitrary bytes to the statement reader as a part program and reads
// it to the end: no statement may read or write past a field.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/kernel/kernel.h"
#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = zem::fuzz::inputFile("aptrx_fuzz", data, size);
  static zem::ScriptConsole con;
  auto run = std::make_unique<zem::Run>();
  zem::Run& r = *run;
  r.prog = &zem::kPrograms[0];
  r.con = &con;
  r.f.lst.open("/dev/null");
  zem::PPINIT(r);
  r.f.apt.open(path);
  for (int guard = 0; guard < 100000; ++guard) {
    int nw = 0, nlines = 0;
    zem::APTRX(r, r.f.apt, nw, nlines);
    if (nlines < 0) break;
    if (nw < 0 || nw > zem::kMaxWords) __builtin_trap();
    // A number is finite and below 1E9 in magnitude, however long its word.
    for (int k = 1; k <= nw; ++k)
      if (r.st.LNUM[k] && !(std::fabs(r.st.PARAM[k]) < 1.0E9)) __builtin_trap();
    // Stepping back over the statement and reading it again gives the same words.
    if (nlines > 0 && nlines <= zem::TextIn::kBackLines) {
      int nw2 = 0, nlines2 = 0;
      if (!r.f.apt.backspace(nlines)) __builtin_trap();
      zem::APTRX(r, r.f.apt, nw2, nlines2);
      if (nw2 != nw || nlines2 != nlines) __builtin_trap();
    }
  }
  con.out.clear();
  return 0;
}
