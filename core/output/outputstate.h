// What the block output keeps for the run: the block being built, the
// configured macros and user syntax, and what the control holds. The
// routines are declared in output.h, config.h, set.h, mode.h and restar.h;
// the register table, which handlers use directly, is regs.h; the
// program-table columns they read, in outputrules.h, configrules.h,
// macrorules.h, setrules.h and restartrules.h.
#pragma once

#include "core/kernel/text.h"
#include "core/output/regs.h"

namespace zem {

// ---------------------------------------------------------------- run state

inline constexpr int kMacroLines = 31;  // lines of one macro body (largest program)
inline constexpr int kMaxSyntax = 20;   // user-syntax entries
inline constexpr int kBlockLen = 80;    // characters of one NC line as the layouts show it
// Characters the block buffer holds: every register of a full table with its
// longest word (letter, sign, number, trailing zero and blank) fits, so a
// block is never cut.
inline constexpr int kBlockCap = 2048;

// One block-sequence macro: up to 31 lines of 80 characters, ended by the
// first line whose columns 1-3 are "END". A macro the configuration does not
// define has no "END" line.
struct MacroBody {
  Text<80> line[kMacroLines + 1];  // 1-based
};

// The configured macros, in the order a MACRO/ statement's name is tested.
// ORDER: kMacroNames (core/output).
enum MacroId : int {
  MAC_START, MAC_RETRCT, MAC_TLCHG1, MAC_GOHOME, MAC_RESTAR4, MAC_RESTAR,
  MAC_PRGEND4, MAC_PRGEND, MAC_CYCLE, MAC_TLCHG, MAC_FROM4, MAC_FROM,
  MAC_MOVEW, MAC_GOHOMX, MAC_GOHOMZ,
  MAC_COUNT
};

struct Macros {
  MacroBody body[MAC_COUNT];
  // User syntax: pattern and the output line it stands for (1-based, NSYN in use).
  Text<80> SYNFRM[kMaxSyntax + 1];
  Text<80> SYNTO[kMaxSyntax + 1];
};

// The NC block being assembled.
struct Block {
  char NCBUF[kBlockCap + 1] = {};  // 1-based characters of the block
  // The word being written has had its register-limit error: a value that
  // does not fit its format either is the same fault, reported once.
  bool wordReported = false;
};

// What the control holds after the blocks written so far: the modal state
// an ISO control keeps from block to block. Only the block writer changes
// it, from the words of each block as they went out (macro lines and
// sequences included); a block that was not written changes nothing. Every
// writer of a block reads it (control.h) to know what its block must state
// so that the control reads it as meant. kUnset: no block has said.
struct ControlHeld {
  double distance = kUnset;  // positioning: absolute or incremental code
  // Where each axis stands in the program's frame (X, Y, Z, A, B, C):
  // kUnset where no block put it (the control's start), kStale where a
  // block in machine coordinates, a reference return or a home move took it
  // out of the program's frame.
  double at[6] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
  // How far the program's place of a linear axis (X, Y, Z) and the place
  // the control was told may lie apart and still be one place: a few units
  // of the last decimal the axis's word writes, in the output units. Taken
  // from the registers' active formats whenever they change; a hundredth
  // until the configuration has given them.
  double agrees[3] = {0.01, 0.01, 0.01};
  double motion = kUnset;     // modal motion code: rapid, linear, arc, a canned cycle, the cancel
  // The canned cycle in force: the control drills at every position it is
  // sent to until a motion code or the cancel ends it.
  bool cycle = false;
  double cycleCode = kUnset;
  double initialZ = kUnset;   // Z the tool stood at when the control took the cycle's first block
  double rPlane = kUnset;     // the R plane of its last block, in the program's frame
  double returnMode = kUnset; // return to the initial level or to the R plane
  double plane = kUnset;      // XY, ZX or YZ
  double feedMode = kUnset;   // inverse time, per minute or per revolution
  double feed = kUnset;       // the last F word
  double radiusComp = kUnset; // cutter radius compensation: off, left, right
  double lengthComp = kUnset; // tool length compensation: plus, minus, off
  double units = kUnset;      // inch or metric code
  // The spindle stands still although the program has it turning: a
  // machine sequence (a retract, a return home) stopped it, and no spindle
  // word has started it again.
  bool spindleStopped = false;
  // A spindle statement stopped the spindle (the turning centre's, which
  // keeps the direction for SPINDL/ON), and no block has started it since.
  bool spindleOffByProgram = false;
};

}  // namespace zem
