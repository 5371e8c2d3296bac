// The register table: the model of one NC block. Each register is one word
// of the block (letter address, format, modal behaviour, range); the
// configuration defines them in block order. Handlers address a register by
// name through REGIDX and never know its letter or format.
#pragma once

#include <array>
#include <string_view>

#include "core/kernel/progs.h"
#include "core/kernel/state.h"
#include "core/kernel/text.h"

namespace zem {

inline constexpr int kMaxRegs = 64;

// Accepted register names, in the order a REGDEF line's name is tested
// (G10-G12 before G1 and M10-M22 before M1, M2, so the short names do not
// catch the long ones). ORDER: kRegNames.
enum RegName : int {
  RN_N1, RN_O1, RN_G0, RN_G2, RN_G3, RN_G4, RN_G5, RN_G6, RN_G7, RN_G8, RN_G9,
  RN_G10, RN_G11, RN_G12, RN_G1,
  RN_A1, RN_B1, RN_C1, RN_A3, RN_B3, RN_C3,
  RN_H1, RN_H2, RN_D1, RN_D2,
  RN_X1, RN_Y1, RN_Z1, RN_Z2, RN_I1, RN_J1, RN_K1, RN_R1, RN_Q1, RN_E1,
  RN_F1, RN_F2, RN_S1, RN_T1, RN_T2, RN_P1, RN_P2, RN_L1, RN_U1, RN_V1, RN_W1,
  RN_M0, RN_M3, RN_M4, RN_M5,
  RN_M10, RN_M11, RN_M12, RN_M13, RN_M14, RN_M15, RN_M16, RN_M17, RN_M18, RN_M19,
  RN_M20, RN_M21, RN_M22,
  RN_M1, RN_M2,
  RN_COUNT
};

// ORDER: RegName.
inline constexpr std::array<std::string_view, RN_COUNT> kRegNames = {
  "N1", "O1", "G0", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9",
  "G10", "G11", "G12", "G1",
  "A1", "B1", "C1", "A3", "B3", "C3",
  "H1", "H2", "D1", "D2",
  "X1", "Y1", "Z1", "Z2", "I1", "J1", "K1", "R1", "Q1", "E1",
  "F1", "F2", "S1", "T1", "T2", "P1", "P2", "L1", "U1", "V1", "W1",
  "M0", "M3", "M4", "M5",
  "M10", "M11", "M12", "M13", "M14", "M15", "M16", "M17", "M18", "M19",
  "M20", "M21", "M22",
  "M1", "M2",
};
static_assert(kRegNames.size() == RN_COUNT);

// The programs whose REGDEF lines accept each name. A program without the
// long names M10-M22 takes them as M1 and M2 by their first two characters.
// ORDER: RegName.
inline constexpr std::array<unsigned, RN_COUNT> kRegProgs = [] {
  std::array<unsigned, RN_COUNT> a{};
  for (unsigned& m : a) m = ALL;
  a[RN_A3] = a[RN_B3] = a[RN_C3] = H | D;
  for (int n = RN_M10; n <= RN_M22; ++n) a[static_cast<std::size_t>(n)] = H | D | T;
  return a;
}();

// The names as keyword rows, each compared on its own length, in the order
// a REGDEF line's name is tested.
inline constexpr auto kRegKeys = [] {
  struct Keys {
    KeyRow k[RN_COUNT];
  } out{};
  for (std::size_t i = 0; i < RN_COUNT; ++i)
    out.k[i] = {kRegNames[i], static_cast<int>(kRegNames[i].size()), kRegProgs[i]};
  return out;
}();
static_assert(noShadowedKeys(kRegKeys.k), "G10-G12 before G1, M10-M22 before M1 and M2");

// The last value of a register whose word went stale: the control no
// longer stands where that word put it (a retract, a reference return or a
// block in machine coordinates moved it), so the next block writes the word
// whatever its value. Like "never written" (kUnset), no value equals it.
inline constexpr double kStale = kUnset - 1.0;

// One output register.
struct Reg {
  Text<3> REGNAM;     // accepted name ("X1", "G10")
  Text<8> REGLTR;     // letter address; position 8 always blank; blank ends the table
  int REGFMI = 0;     // inch format code
  int REGFMM = 0;     // metric format code
  int REGFMT = 0;     // active format code
  bool REGMOD = false; // modal: written only when the value changed
  double REGMIN = 0, REGMAX = 0;  // allowed range (value registers)
  double VARNIC = 0;  // value of the block being built
  double NCLAST = 0;  // value last written
  bool NCFLAG = false; // marked for the block being built
};

struct Registers {
  Reg r[kMaxRegs + 2];         // 1-based; r[0] is the sink of undefined names
  int REGIDX[RN_COUNT] = {};   // register number of each name, 0 = not defined
  int nregs = 0;               // REGDEF lines read

  // Register number of a name (0 when the configuration did not define it).
  int idx(RegName n) const { return REGIDX[n]; }
  // Sets a register for the next block. An undefined name changes nothing.
  void set(RegName n, double v) {
    int k = REGIDX[n];
    if (k <= 0) return;
    r[k].VARNIC = v;
    r[k].NCFLAG = true;
  }
  // The value in the block being built; unset for an undefined name.
  double value(RegName n) const {
    int k = REGIDX[n];
    return k > 0 ? r[k].VARNIC : kUnset;
  }
  // The value last written; unset for an undefined name.
  double last(RegName n) const {
    int k = REGIDX[n];
    return k > 0 ? r[k].NCLAST : kUnset;
  }
  // Marks a register for the next block with the value it holds.
  void mark(RegName n) {
    int k = REGIDX[n];
    if (k > 0) r[k].NCFLAG = true;
  }
  // A value without the mark: it goes out only when something else writes it.
  void store(RegName n, double v) {
    int k = REGIDX[n];
    if (k > 0) r[k].VARNIC = v;
  }
  // Takes a register out of the block being built.
  void unmark(RegName n) {
    int k = REGIDX[n];
    if (k > 0) r[k].NCFLAG = false;
  }
};

}  // namespace zem
