// NC block output: number formatting, register blocks, text lines, sequence
// numbers, the block-sequence macros and the user syntax. The configuration
// reader fills the macros and the user syntax; the routines here write them.
#pragma once

#include <string_view>

#include "core/kernel/text.h"

namespace zem {

struct Run;

inline constexpr int kMacroLines = 31;  // lines of one macro body (largest program)
inline constexpr int kMaxSyntax = 20;   // user-syntax entries
inline constexpr int kBlockLen = 80;    // characters of one NC block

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
  char NCBUF[kBlockLen + 1] = {};  // 1-based characters of the block
};

// ---------------------------------------------------------------- numbers

// Appends the value of register ip in its active format at NCBUF(NCP) and
// stores the written value back into the register.
void PUTNC(Run& r, int ip);
// Rounds v in place to n decimals (negative n: tens, hundreds ...).
void ROUND(double& v, int n);
// A number as a 16-character text.
void CVR2C(double a, Text<16>& b);

// ---------------------------------------------------------------- blocks

// Writes the block of the marked registers. `text` (at most 72 characters)
// is appended to the block's line; empty: the block alone.
void NCOUT(Run& r, std::string_view text = {});
// Writes the pending block, if any register of it is marked.
void FLUSH(Run& r);
// "_" in the assembled block becomes a blank, "'" a double quote.
void NCEDIT(Run& r);

// ---------------------------------------------------------------- text lines

// Writes one text line with the block prefix (optional skip, sequence
// number). level 1: NC file; 2: and listing; 3: and status file.
void TXTOUT(Run& r, int level, std::string_view text);
// Handler of SEQNO.
void PPSEQN(Run& r);

// ---------------------------------------------------------------- macros

// Runs a block-sequence macro line by line.
void MACALL(Run& r, const MacroBody& m);
// Interprets one macro line: sets registers, writes text lines, or applies
// TRACUT; writes no register block.
void PAROUT(Run& r, const Text<80>& line);

}  // namespace zem
