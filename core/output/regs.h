// The register table: the model of one NC block. Each register is one word
// of the block (letter address, format, modal behaviour, range); the
// configuration defines them in block order. Handlers address a register by
// name through REGIDX and never know its letter or format.
//
// The register rules. A register holds three things for the block writer
// (NCOUT):
//   - its value for the block being built; kUnset is no value, and a
//     register without a value writes no word;
//   - its mark: the register takes part in the next block;
//   - its last word: the value the last block that wrote the word left on
//     the control; kUnset when no block has written it.
// NCOUT writes every marked register that has a value, in table order,
// each under its format, and takes every mark off. A modal register whose
// value (rounded as its format writes it) equals its last word is left out:
// the control holds that word already. In incremental mode a position word
// is its move, left out only when it does not move. G53, G28 and G92 act in
// their own block and go out every time. A word counts as written only when
// a block wrote it: a block that is not written (nothing but its sequence
// number, output suspended, no NC file yet) changes no last word.
// After a block in machine coordinates or a reference return, the linear
// axes (and a rotary axis the block named) are stale: the control no longer
// stands where their last words put it, so the next block that marks them
// writes them whatever their values. Handlers make a word stale the same
// way where the machine moved without a word of ours (a retract, a tool
// change, a cancelled cycle) or where the control needs the word again (the
// start of cutter compensation, a feed after a change of feed mode, the
// code of every dwell block).
// The register named N1 is the sequence number, wherever the configuration
// puts its line: the sequence switch alone takes it into a block, and the
// block writer moves it on after each line. A configuration without it
// writes no sequence numbers.
//
// The operations, by name (a name the configuration does not define changes
// nothing and reads kUnset):
//   set         value and mark: the next block writes the word (unless it is
//               modal and unchanged);
//   preset      value without the mark: it goes out only when a macro item
//               or a later mark takes it into a block;
//   mark        the mark, with the value the register holds;
//   unmark      out of the block being built, its value kept;
//   withdraw    out of the block being built, its value back to its last
//               word (a move that is not made);
//   forgetLast  the last word is stale;
//   asWritten   the control holds v already without a block of ours (after
//               a cycle's cancel, RESET, a lathe feed word that the other F
//               register wrote): value and last word v, no mark;
//   value, last, marked, stale   what the register holds.
// A code register that carries codes of several kinds is set through
// setCode (core/output/output.h), which writes a code still waiting first.
#pragma once

#include <array>
#include <cstdint>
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
  a[RN_A3] = a[RN_B3] = a[RN_C3] = FIVE_AXIS;
  for (int n = RN_M10; n <= RN_M22; ++n) a[static_cast<std::size_t>(n)] = MILL;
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
// whatever its value. Like "never written" (kUnset), no value equals it; it
// lies below kUnset, so whatever asks "has the register a last word" hears
// no.
inline constexpr double kStale = 2.0 * kUnset;
static_assert(kStale < kUnset);

// One output register. Only the block output (core/output) reads and writes
// the value and last word directly; everyone else goes through the
// operations of Registers. The marks and the letter addresses change only
// through Registers (the marks are a set of the table, and the table's end
// follows its letters).
struct Reg {
  Text<3> REGNAM;     // accepted name ("X1", "G10")
  Text<8> REGLTR;     // letter address; position 8 always blank; blank ends the table (set through Registers::letter)
  int REGFMI = 0;     // inch format code
  int REGFMM = 0;     // metric format code
  int REGFMT = 0;     // active format code
  bool REGMOD = false; // modal: written only when the value changed
  double REGMIN = 0, REGMAX = 0;  // allowed range (value registers)
  double VARNIC = 0;  // value of the block being built
  double NCLAST = 0;  // value last written
};

struct Registers {
  Reg r[kMaxRegs + 2];         // 1-based; r[0] is the sink of undefined names
  int REGIDX[RN_COUNT] = {};   // register number of each name, 0 = not defined
  int nregs = 0;               // REGDEF lines read
  // The registers marked for the block being built, one bit each (register
  // k is bit k-1): the block writer reads them without a walk of the table.
  static_assert(kMaxRegs <= 64, "one bit per register");
  std::uint64_t marks = 0;
  // The first register past the table: the first whose letter address is
  // blank. Kept by letter(), the one way a letter address changes.
  int tableEnd = 1;
  std::int64_t defLine[kMaxRegs + 2] = {};  // the configuration line of each register's REGDEF
  // The registers the statements need that the configuration lacks: per
  // row of the core's table of needs (core/output/needs.cpp), the first it
  // lacks (RN_COUNT: none), worked out once the register lines are read.
  static constexpr int kNeedRows = 24;
  RegName lacks[kNeedRows] = {};
  bool lacksAny = false;

  // Register number of a name (0 when the configuration did not define it).
  int idx(RegName n) const { return REGIDX[n]; }
  // The register of a name, for what the configuration defines in it
  // (letter address, format, modal switch) that a routine changes for a
  // while; nullptr for an undefined name.
  Reg* slot(RegName n) { return idx(n) > 0 ? &r[idx(n)] : nullptr; }
  const Reg* slot(RegName n) const { return idx(n) > 0 ? &r[idx(n)] : nullptr; }

  // ---------------------------------------------------------------- the block being built

  // Value and mark: the next block writes the word.
  void set(RegName n, double v) { set(idx(n), v); }
  // Value without the mark.
  void preset(RegName n, double v) { preset(idx(n), v); }
  // The mark, with the value the register holds.
  void mark(RegName n) { mark(idx(n)); }
  // Out of the block being built; the value stays.
  void unmark(RegName n) { unmark(idx(n)); }
  // Out of the block being built, the value back to the last word: the
  // move the register was set for is not made.
  void withdraw(RegName n) {
    if (int k = idx(n); k > 0) {
      unmark(k);
      r[k].VARNIC = r[k].NCLAST;
    }
  }

  // ---------------------------------------------------------------- what the control holds

  // The last word is stale: the control no longer stands where it put it (a
  // retract or a reference return moved it), or the word must be repeated:
  // the next block that marks the register writes it, whatever its value.
  void forgetLast(RegName n) {
    if (int k = idx(n); k > 0) r[k].NCLAST = kStale;
  }
  // The control holds v already, without a block of ours: value and last
  // word v, no mark.
  void asWritten(RegName n, double v) {
    if (int k = idx(n); k > 0) r[k].VARNIC = r[k].NCLAST = v;
  }

  // ---------------------------------------------------------------- reading

  // The value in the block being built; unset for an undefined name.
  double value(RegName n) const { return value(idx(n)); }
  // The value last written; unset for an undefined name.
  double last(RegName n) const {
    int k = idx(n);
    return k > 0 ? r[k].NCLAST : kUnset;
  }
  // Marked for the next block.
  bool marked(RegName n) const { return marked(idx(n)); }
  // The last word is stale (forgetLast).
  bool stale(RegName n) const {
    int k = idx(n);
    return k > 0 && r[k].NCLAST == kStale;
  }

  // ---------------------------------------------------------------- by register number

  // The same by the register's number in the table, for a caller that holds
  // a number; 0 changes nothing and reads kUnset.
  void set(int k, double v) {
    if (k <= 0) return;
    r[k].VARNIC = v;
    mark(k);
  }
  void preset(int k, double v) {
    if (k > 0) r[k].VARNIC = v;
  }
  double value(int k) const { return k > 0 ? r[k].VARNIC : kUnset; }
  void mark(int k) {
    if (k > 0) marks |= bit(k);
  }
  void unmark(int k) {
    if (k > 0) marks &= ~bit(k);
  }
  bool marked(int k) const { return k > 0 && (marks & bit(k)) != 0; }

  // The bit of register k (1 to kMaxRegs) in a set of registers.
  static std::uint64_t bit(int k) { return std::uint64_t{1} << (k - 1); }
  // The registers of the table (those before tableEnd), as a set.
  std::uint64_t tableSet() const { return tableEnd > 64 ? ~std::uint64_t{0} : bit(tableEnd) - 1; }

  // ---------------------------------------------------------------- letter addresses

  // The letter address of register k; a letter that becomes blank or stops
  // being blank moves the end of the table.
  void letter(int k, const Text<8>& l) {
    if (k <= 0) return;
    const bool wasBlank = r[k].REGLTR.at(1) == ' ';
    r[k].REGLTR = l;
    if (wasBlank != (l.at(1) == ' ')) findEnd();
  }
  void letter(int k, std::string_view l) { letter(k, Text<8>(l)); }
  // The end of the table, from the letters.
  int scanEnd() const {
    int e = 1;
    while (e <= kMaxRegs && r[e].REGLTR.at(1) != ' ') ++e;
    return e;
  }
  void findEnd() { tableEnd = scanEnd(); }

  // ---------------------------------------------------------------- the whole table

  // The start of the run: no register has a value or has been written (the
  // sequence number takes its first number once the configuration has
  // named its register).
  void reset() {
    marks = 0;
    for (int k = 1; k <= kMaxRegs; ++k) {
      r[k].VARNIC = kUnset;
      r[k].NCLAST = kUnset;
    }
  }
  // The marks of the table, held aside while another block goes out alone.
  struct Marks {
    std::uint64_t m = 0;
  };
  // Takes every mark off (of the registers the configuration defined) and
  // gives back what was marked.
  Marks takeMarks() {
    const std::uint64_t defined = nregs >= 64 ? ~std::uint64_t{0} : bit(nregs + 1) - 1;
    Marks held{marks & defined};
    marks &= ~defined;
    return held;
  }
  // Marks again what was held; marks made since stay.
  void addMarks(const Marks& held) { marks |= held.m; }
};

}  // namespace zem
