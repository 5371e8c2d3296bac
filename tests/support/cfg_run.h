// A unit-test run with an install folder of its own: <tmp>/Zemlot/cfg/ holds
// the configurations a test writes, and the part program's MACHIN statement
// is read the way the first pre-pass reads it.
#pragma once

#include <filesystem>
#include <string>

#include "core/kernel/kernel.h"
#include "core/kernel/run.h"
#include "core/output/config.h"
#include "tests/support/test_run.h"

namespace zem::test {

struct CfgRun : TestRun {
  explicit CfgRun(std::vector<std::string> answers = {}, ProgId id = ProgId::Halvetor) : TestRun(id) {
    con = ScriptConsole(std::move(answers));
    std::filesystem::create_directories(dir / "Zemlot/cfg");
    r.ch.INSDIR.set(dir.path() + "/");
    r.ch.EXENAM.set("Halvetor");
    r.ch.FSTEM.set(dir / "in");
    r.f.aptName = dir / "in.apt";
    r.fl.LMIXED = false;  // the pre-passes never echo
  }
  void cfg(const std::string& name, const std::string& text) { writeFile(dir / ("Zemlot/cfg/" + name), text); }
  // Opens the part program and reads its first statement (the MACHIN line).
  void machin(const std::string& program) {
    input(program);
    int nw = 0, nlines = 0;
    APTRX(r, r.f.apt, nw, nlines);
    r.st.NPARAM = nw;
    r.loop.machinLines = nlines;
  }
  // Runs `fn`; the exit code of the stop it ends with, or -1 when it returns.
  template <class F>
  int stops(F fn) {
    try {
      fn();
    } catch (const RunStop& s) {
      return s.code;
    }
    return -1;
  }
  int read() {
    return stops([&] { PPMACH(r); });
  }
  std::vector<std::string> console() const { return lines(con.out); }
};

// A configuration of the given sections: section one, the REGDEF lines, the
// macro section and the user syntax, each closed as the format wants.
inline std::string config(const std::string& one, const std::string& regs, const std::string& macros = "",
                          const std::string& syntax = "") {
  return one + "EOT\n" + regs + "EOT\n" + macros + "EOT\n" + syntax + "EOF\n";
}

inline const std::string kRegs =
    "REGDEF/N1,N,410,410,F,1,9999\n"
    "REGDEF/G1,G,211,211,T,0,1,2,3,4,0,0\n"
    "REGDEF/X1,X,434,533,T,-99,99\n"
    "REGDEF/Y1,Y,434,533,T,-99,99\n"
    "REGDEF/Z1,Z,434,533,T,-99,99\n"
    "REGDEF/B1,B,432,431,T,-360,360\n"
    "REGDEF/F1,F,532,511,T,0,9999\n";

}  // namespace zem::test
