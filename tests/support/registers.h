// A register table built by hand for unit tests of block output: what the
// configuration's register definitions would leave.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "core/kernel/run.h"

namespace zem::test {

struct RegDef {
  RegName name;
  std::string_view letter;
  int format;
  bool modal;
  double min, max;
};

// Appends one register after the last one defined; returns its number.
inline int defineRegister(Run& r, const RegDef& d) {
  const int k = ++r.reg.nregs;
  Reg& g = r.reg.r[k];
  g.REGNAM.set(kRegNames[d.name]);
  r.reg.letter(k, d.letter);
  g.REGFMI = g.REGFMM = g.REGFMT = d.format;
  g.REGMOD = d.modal;
  g.REGMIN = d.min;
  g.REGMAX = d.max;
  if (k >= 2) {
    g.VARNIC = kUnset;
    g.NCLAST = kUnset;
    r.reg.unmark(k);
  }
  r.reg.REGIDX[d.name] = k;
  return k;
}

// A milling control: N, G (interpolation), X, Y, Z, F, S, M.
inline void millRegisters(Run& r) {
  defineRegister(r, {RN_N1, "N", 410, false, 0, 9999});
  defineRegister(r, {RN_G1, "G", 260, true, 0, 99});
  defineRegister(r, {RN_X1, "X", 434, true, -9999, 9999});
  defineRegister(r, {RN_Y1, "Y", 434, true, -9999, 9999});
  defineRegister(r, {RN_Z1, "Z", 434, true, -9999, 9999});
  defineRegister(r, {RN_F1, "F", 434, true, 0, 500});
  defineRegister(r, {RN_S1, "S", 510, false, 0, 20000});
  defineRegister(r, {RN_M3, "M", 220, false, 0, 99});
  r.reg.r[1].VARNIC = r.rs.SEQNO;
  r.reg.mark(1);
}

// A whole table from its definitions, in block order, replacing what was
// there: nothing set, the sequence number marked.
inline void registerTable(Run& r, std::span<const RegDef> defs) {
  r.reg = Registers{};
  for (const RegDef& d : defs) defineRegister(r, d);
  r.reg.r[1].VARNIC = r.rs.SEQNO;
  r.reg.mark(1);
}
inline void registerTable(Run& r, std::initializer_list<RegDef> defs) {
  registerTable(r, std::span<const RegDef>(defs.begin(), defs.size()));
}

// An ISO lathe control: the registers of the turning centre's blocks in the
// order the shipped turning configuration lays them out.
inline const std::vector<RegDef> kLatheRegs = {
    {RN_N1, "N", 120, false, 0, 9999},  {RN_G1, "G", 220, true, 0, 99},    {RN_G8, "G", 220, false, 0, 99},
    {RN_G9, "G", 220, false, 0, 99},    {RN_G10, "G", 220, true, 0, 99},   {RN_G3, "G", 220, true, 0, 99},
    {RN_G5, "G", 220, true, 0, 99},     {RN_G4, "G", 220, true, 0, 99},    {RN_X1, "X", 414, true, -99, 99},
    {RN_Z1, "Z", 414, true, -99, 99},   {RN_U1, "U", 414, false, -99, 99}, {RN_W1, "W", 414, false, -99, 99},
    {RN_Z2, "Z", 414, false, -99, 99},  {RN_R1, "R", 414, false, -99, 99}, {RN_I1, "I", 414, false, -99, 99},
    {RN_K1, "K", 414, false, -99, 99},  {RN_Q1, "Q", 414, false, 0, 99},   {RN_P1, "P", 313, false, 0, 999},
    {RN_F1, "F", 412, true, 0, 9999},   {RN_F2, "F", 216, true, 0, 99},    {RN_S1, "S", 120, true, 0, 99999},
    {RN_T1, "T", 420, false, 0, 9999},  {RN_M3, "M", 220, false, 0, 99},   {RN_M1, "M", 220, false, 0, 99},
    {RN_M2, "M", 220, false, 0, 99},    {RN_M0, "M", 220, false, 0, 999},
};

// The table-table machine of the GOTO tests: motion, compensation and
// cycle words, the B and C tables and the clamp codes.
inline void gotoRegisters(Run& r) {
  registerTable(r, {
                       {RN_N1, "N", 410, false, -99999, 99999},
                       {RN_G3, "G", 220, true, -99999, 99999},
                       {RN_G7, "G", 220, true, -99999, 99999},
                       {RN_G1, "G", 220, true, -99999, 99999},
                       {RN_X1, "X", 434, true, -99999, 99999},
                       {RN_Y1, "Y", 434, true, -99999, 99999},
                       {RN_Z1, "Z", 434, true, -99999, 99999},
                       {RN_Z2, "Z", 434, false, -99999, 99999},
                       {RN_R1, "R", 434, false, -99999, 99999},
                       {RN_B1, "B", 333, true, -99999, 99999},
                       {RN_C1, "C", 333, true, -99999, 99999},
                       {RN_D1, "D", 220, false, -99999, 99999},
                       {RN_F1, "F", 414, true, -99999, 99999},
                       {RN_M0, "M", 220, false, -99999, 99999},
                   });
}

// The restart machine: the restart macro's words (next tool, work offset,
// extended offset, positions, feed, spindle, coolant).
inline void restartRegisters(Run& r) {
  registerTable(r, {
                       {RN_N1, "N", 410, false, -99999, 99999},
                       {RN_T2, "T", 220, false, -99999, 99999},
                       {RN_G10, "G", 220, true, -99999, 99999},
                       {RN_P2, "P", 210, false, -99999, 99999},
                       {RN_G8, "G", 220, true, -99999, 99999},
                       {RN_G1, "G", 220, true, -99999, 99999},
                       {RN_X1, "X", 434, true, -99999, 99999},
                       {RN_Y1, "Y", 434, true, -99999, 99999},
                       {RN_Z1, "Z", 434, true, -99999, 99999},
                       {RN_B1, "B", 333, true, -99999, 99999},
                       {RN_C1, "C", 333, true, -99999, 99999},
                       {RN_F1, "F", 414, true, -99999, 99999},
                       {RN_S1, "S", 410, true, -99999, 99999},
                       {RN_M3, "M", 220, true, -99999, 99999},
                       {RN_M2, "M", 220, true, -99999, 99999},
                   });
}

}  // namespace zem::test
