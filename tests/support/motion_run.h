// A unit-test run for the circle and cycle routines: a small inch milling
// configuration read by the real configuration reader (registers in block
// order and a CYCLE macro), the NC file open, and a part program whose
// statements are read and dispatched the way the main loop does it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel/kernel.h"
#include "core/motion/cycle.h"
#include "core/output/output.h"
#include "tests/support/cfg_run.h"

namespace zem::test {

// Registers of the test machine, in block order: G words with two digits,
// coordinates with a point, the R plane and radius without a leading zero,
// the feed without a point when it is whole.
inline const std::string kMotionRegs =
    "REGDEF/N1,N,410,410,F,1,9999\n"
    "REGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n"
    "REGDEF/G2,G,220,220,T,17,18,19\n"
    "REGDEF/G9,G,220,220,T,80,73,74,75,76,81,82,83,84,85,86,87,88,89\n"
    "REGDEF/G0,G,220,220,T,98,99\n"
    "REGDEF/X1,X,434,433,T,-9999,9999\n"
    "REGDEF/Y1,Y,434,433,T,-9999,9999\n"
    "REGDEF/Z1,Z,434,433,T,-9999,9999\n"
    "REGDEF/Z2,Z,434,433,F,-9999,9999\n"
    "REGDEF/I1,I,434,433,F,-9999,9999\n"
    "REGDEF/J1,J,434,433,F,-9999,9999\n"
    "REGDEF/K1,K,434,433,F,-9999,9999\n"
    "REGDEF/R1,R,484,483,F,-9999,9999\n"
    "REGDEF/Q1,Q,434,433,F,-9999,9999\n"
    "REGDEF/P1,P,414,413,F,0,999\n"
    "REGDEF/L1,L,434,433,F,-9999,9999\n"
    "REGDEF/F1,F,411,411,T,0,9999\n";

// The CYCLE macro: line 1 the cycle block, line 2 the peck cycles, line 3
// tapping, line 4 the cancel block.
inline const std::string kCycleMacro =
    "MACRO/CYCLE\n"
    "G9() X1() Y1() Z2() R1() F1()\n"
    "G9() G0() X1() Y1() Z2() R1() Q1() F1()\n"
    "G9() X1() Y1() Z2() R1() L1() F1()\n"
    "G9()\n"
    "END\n";

struct MotionRun : CfgRun {
  // `program`: the statements after MACHIN; `one`: section one of the
  // configuration (sequence numbers off, so blocks start with their first
  // word).
  explicit MotionRun(const std::string& program, const std::string& macros = kCycleMacro,
                     const std::string& one = "SEQNO/OFF\n", const std::string& regs = kMotionRegs) {
    // The register values as the main routine starts them: nothing set.
    for (int k = 2; k <= kMaxRegs; ++k) {
      r.reg.r[k].VARNIC = kUnset;
      r.reg.r[k].NCLAST = kUnset;
    }
    cfg("MOTION.CFG", config(one, regs, macros));
    machin("MACHIN/MOTION\n" + program);
    EXPECT_EQ(read(), -1);
    r.f.nc.open(dir / "t.VRX");
    r.f.src = &r.f.apt;
    r.fl.LMIXED = false;
    // Travel limits far away from every test move; the spindle turns.
    r.rs.XMIN = r.rs.YMIN = r.rs.ZMIN = -9000;
    r.rs.XMAX = r.rs.YMAX = r.rs.ZMAX = 9000;
    r.is.ISPDIR = 1;
    r.geo.TLAXIS = {0, 0, 1};
  }

  // The tool at (x, y, z): the last cutter location and the axis registers
  // as the milling GOTO leaves them.
  void at(double x, double y, double z) {
    r.geo.CLAST = {x, y, z, 0, 0, 1};
    const double v[3] = {x, y, z};
    const RegName n[3] = {RN_X1, RN_Y1, RN_Z1};
    for (int i = 0; i < 3; ++i) {
      Reg& g = r.reg.r[r.reg.idx(n[i])];
      g.VARNIC = v[i];
      g.NCLAST = v[i];
    }
  }

  // The control cuts at the programmed feed already: a feed move brought the
  // tool where it stands, and its F word is the last one written.
  void feeding() { r.reg.asWritten(RN_F1, r.rs.FEED); }

  // Reads the next statement and dispatches it, as the main loop does.
  // False at the end of the program.
  bool next() {
    ++r.st.ISN;
    int nw = 0, nlines = 0;
    APTRX(r, *r.f.src, nw, nlines);
    r.st.NAPTW = nlines;
    if (nlines < 0) return false;
    r.st.NPARAM = nw;
    if (nw == 1 && r.st.WORD[1].at(1) == '.') return true;
    DISPAT(r);
    return true;
  }
  // Dispatches every statement to the end of the program.
  void all() {
    while (next()) {
    }
  }

  // The milling GOTO's first point of an armed cycle: the point into the
  // axis registers (marked when changed), the cycle point, the block.
  void cyclePoint(double x, double y, double z) {
    const double v[3] = {x, y, z};
    const RegName n[3] = {RN_X1, RN_Y1, RN_Z1};
    for (int i = 0; i < 3; ++i)
      if (r.reg.value(n[i]) != v[i]) r.reg.set(n[i], v[i]);
    PPCYCL(r, 2);
    r.cyc.LCYCMV = false;
    NCOUT(r);
  }

  std::vector<std::string> nc() {
    r.f.nc.close();
    return lines(readFile(dir / "t.VRX"));
  }
};

// Message line of the 5-axis programs: prefix, text, the word for codes 3
// and 15, " ISN = " and the number in nine columns.
inline std::string message(int code, const std::string& text, int isn, const std::string& word = "") {
  std::string s = code > 0 ? "%%% WARNING " : "!!! ERROR!  ";
  s += text;
  if (code == 3 || code == -3 || code == 15 || code == -15) {
    std::string w = word.substr(0, 6);
    w.resize(6, ' ');
    s += w;
  }
  std::string n = std::to_string(isn);
  return s + " ISN = " + std::string(9 - n.size(), ' ') + n;
}

}  // namespace zem::test
