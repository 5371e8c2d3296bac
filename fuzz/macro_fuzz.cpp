// Feeds arbitrary bytes to the macro interpreter and the user syntax: the
// lines become user-syntax pairs, a block-sequence macro and a part program
// read through the macro stage. A faulty line may stop the run, but no line
// may read or write past a field, and every block stays within its buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/kernel/kernel.h"
#include "core/kernel/stages.h"
#include "core/output/output.h"
#include "fuzz/fuzz_run.h"
#include "tests/support/registers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = zem::fuzz::inputFile("macro_fuzz", data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  lines.push_back(cur);

  static zem::ScriptConsole con;
  auto run = std::make_unique<zem::Run>();
  zem::Run& r = *run;
  r.prog = &zem::kPrograms[0];
  r.con = &con;
  r.f.lst.open("/dev/null");
  r.f.nc.open("/dev/null");
  zem::PPINIT(r);
  zem::PPINITX(r);
  zem::LAYOUT(r);
  zem::test::millRegisters(r);
  zem::test::defineRegister(r, {zem::RN_B1, "B", 434, true, -360, 360});
  zem::test::defineRegister(r, {zem::RN_O1, "~", 410, true, 0, 9999});
  const std::uint8_t sw = size > 0 ? data[0] : 0;
  r.is.LSTMOD = sw % 3;
  r.fl.LEOB = sw & 4;
  r.ch.EOBCH.set(";");
  r.fl.LINCR = sw & 8;
  r.fl.LOPSKP = sw & 16;
  r.fl.LPLUS = sw & 32;
  r.fl.LZEROS = sw & 64;
  r.fl.LLIMIT = sw & 128;
  r.ch.MACDIR.set("/nonexistent-zemlot-macros");

  for (std::size_t i = 0; i + 1 < lines.size() && r.is.NSYN < zem::kMaxSyntax; i += 2) {
    ++r.is.NSYN;
    r.mac.SYNFRM[r.is.NSYN].set(lines[i]);
    r.mac.SYNTO[r.is.NSYN].set(lines[i + 1]);
  }

  zem::MacroBody body;
  for (std::size_t i = 0; i < lines.size() && i < zem::kMacroLines; ++i) body.line[i + 1].set(lines[i]);
  try {
    zem::MACALL(r, body);
  } catch (const zem::RunStop&) {
  }

  r.f.apt.open(path);
  r.f.src = &r.f.apt;
  try {
    for (int guard = 0; guard < 10000; ++guard) {
      int nw = 0, nlines = 0;
      zem::APTRX(r, *r.f.src, nw, nlines);
      if (nlines < 0) break;
      r.st.NPARAM = nw;
      zem::macroStage(r);
      if (r.is.NCP < 0 || r.is.NCP > zem::kBlockCap) __builtin_trap();
    }
  } catch (const zem::RunStop&) {
  }
  con.out.clear();
  return 0;
}
