// A register table for unit tests, laid out the way REGDEF lines of a
// configuration build it, and the start-up state of the registers (nothing
// set, the sequence number marked).
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/kernel/run.h"

namespace zem::test {

struct RegLine {
  RegName name;
  std::string_view letter;
  int format;  // format code, inch and metric alike
  bool modal;
};

inline void defineRegisters(Run& r, std::initializer_list<RegLine> lines) {
  for (int k = 1; k <= kMaxRegs + 1; ++k) r.reg.r[k] = Reg{};
  for (int k = 2; k <= kMaxRegs; ++k) {
    r.reg.r[k].VARNIC = kUnset;
    r.reg.r[k].NCLAST = kUnset;
  }
  for (int& i : r.reg.REGIDX) i = 0;
  int n = 0;
  for (const RegLine& l : lines) {
    ++n;
    Reg& g = r.reg.r[n];
    g.REGNAM.set(kRegNames[static_cast<std::size_t>(l.name)]);
    g.REGLTR.set(l.letter);
    g.REGFMI = g.REGFMM = g.REGFMT = l.format;
    g.REGMOD = l.modal;
    g.REGMIN = -99999.0;
    g.REGMAX = 99999.0;
    r.reg.REGIDX[l.name] = n;
  }
  r.reg.nregs = n;
  r.reg.r[1].VARNIC = r.rs.SEQNO;
  r.reg.r[1].NCFLAG = true;
}

// Reads the register of a name.
inline const Reg& reg(const Run& r, RegName n) { return r.reg.r[r.reg.REGIDX[n]]; }

}  // namespace zem::test
