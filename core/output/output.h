// NC block output: number formatting, register blocks, text lines, sequence
// numbers, the block-sequence macros and the user syntax. The configuration
// reader fills the macros and the user syntax; the routines here write them.
#pragma once

#include <span>
#include <string_view>

#include "core/kernel/progs.h"
#include "core/kernel/text.h"
#include "core/output/regs.h"

namespace zem {

struct Run;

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

// ---------------------------------------------------------------- program-table columns
// Values H / D / T / S in each comment.

// What ROUND adds to a value before it rounds it to n decimals.
enum class RoundBias {
  None,         // nothing
  Fixed,        // 1.0E-5 (the single-precision constant)
  NextDecimal,  // 10 to the power -(n+1)
};

// Block output (NCOUT, PUTNC, ROUND, NCEDIT).
struct OutputRules {
  RoundBias roundBias = RoundBias::None;  // ROUND's nudge: None / Fixed / Fixed / NextDecimal
  int putncDecimals = 6;                  // most decimals PUTNC writes: 6 / 6 / 4 / 6
  bool keepTrailingBlank = false;         // the NC line keeps the block's trailing blank when no text follows: no / yes / yes / yes
  bool tildeOutOfModalPass = false;       // "~" registers take no part in NCOUT's modal pass: no / no / yes / no
  bool timeLinesF10 = false;              // listing time lines with both times F10.3: no / no / yes / yes
  bool editBlock = true;                  // NCEDIT turns "_" into blanks and "'" into double quotes: yes / yes / no / no
  bool keepZero = false;                  // PUTNC keeps the zero before the point of a value below 1 in every style: no / no / no / yes
  int commentMax = 72;                    // characters of a comment behind a block: 72 / 72 / 72 / 120
};

// When the configuration reader writes a section-one line to the listing
// before its handler takes it.
enum class CfgEcho {
  Always,  // every handled line
  Never,   // none
  Debug,   // only at a debug level above 1
};

// Machine configuration reader.
struct ConfigRules {
  CfgEcho echo = CfgEcho::Always;  // section-one lines in the listing: Always / Always / Never / Debug
  bool regM0Codes = true;   // M0 is the clamp code group, otherwise a value register: yes / yes / no / no
  bool unitsAngtol = true;  // MACHIN/ units set ANGTOL and list the three rounding decimals: yes / yes / no / no
  int fileField = 16;       // width of the file-name field of the reader's messages: 16 / 16 / 12 / 12
  // The F1 and F2 lines' lowest and highest values are also the feed limits
  // per minute and per revolution of FEDRAT: no / no / no / yes.
  bool regFeedLimits = false;
  // After the MACHIN units the linear rounding follows the decimals of X1's
  // active format, whatever the units did: no / no / no / yes.
  bool mchtolFromActive = false;
};

// What a TRACUT macro line is.
enum class TracutLines {
  RotaryAngles,  // a transformation; CURBA and CURCA read the rotary angles
  ZeroAngles,    // a transformation; the machine has no rotary angles, they read 0
  None,          // no TRACUT line: a line of register items like any other
};

// Block-sequence macros.
struct MacroRules {
  int lines = 31;  // lines of one macro body: 31 / 31 / 13 / 13
  TracutLines tracutLines = TracutLines::RotaryAngles;  // RotaryAngles / RotaryAngles / ZeroAngles / None
  // A double-quoted text line ends at its first closing quote (without one
  // the run stops), not its last: no / no / no / yes.
  bool dquoteFirst = false;
};

// The NC block being assembled.
struct Block {
  char NCBUF[kBlockCap + 1] = {};  // 1-based characters of the block
};

// ---------------------------------------------------------------- numbers

// Appends the value of register ip in its active format at NCBUF(NCP) and
// stores the written value back into the register. A value that does not
// fit the format's field is an error: the word gets asterisks, never a cut
// number.
void PUTNC(Run& r, int ip);
// Rounds v in place to n decimals (negative n: tens, hundreds ...), halves
// away from zero, with the program's nudge (the form every routine of a run
// uses).
void ROUND(const Run& r, double& v, int n);
// The same rounding without any nudge.
void ROUND(double& v, int n);
// Feeds round to the decimals of the F word's active format (FEDTOL), as
// the word writes them; unchanged without an F register.
void feedRounding(Run& r);
// A number as a 16-character text: four decimals, trailing zeros dropped,
// the point kept ("12.5", "10.", "-0.25").
void CVR2C(double a, Text<16>& b);
// The same, listing A, the work text and B.
void CVR2C(Run& r, double a, Text<16>& b);

// ---------------------------------------------------------------- blocks

// Writes the block of the marked registers. `text` (at most 72 characters)
// is appended to the block's line; empty: the block alone.
void NCOUT(Run& r, std::string_view text = {});
// Writes the pending block, if any register of it is marked.
void FLUSH(Run& r);
// Puts a G or M code into a code register for the next block. One register
// may carry codes of several kinds (positioning, feed mode, dwell, length
// offset): when it already waits with another code that has not been
// written, that block is written first, so neither code is lost.
void setCode(Run& r, RegName n, double code);
// "_" in the assembled block becomes a blank, "'" a double quote.
void NCEDIT(Run& r);
// The listing line of a block or text line written before the NC file is
// open: it only sets state.
extern const std::string_view kNotWritten;
// Advances the sequence number after a block or text line (while sequence
// numbers are on): the next number goes into the N1 register, marked.
void nextSeqno(Run& r);

// ---------------------------------------------------------------- text lines

// Writes one text line with the block prefix (optional skip, sequence
// number). level 1: NC file; 2: and listing; 3: and status file.
void TXTOUT(Run& r, int level, std::string_view text);
// Handler of SEQNO.
void PPSEQN(Run& r);

// ---------------------------------------------------------------- macros

// Runs a block-sequence macro line by line.
void MACALL(Run& r, const MacroBody& m);
// The LTRADR control line: columns 11-16 become the letter address of the
// register numbered in columns 8-9 (a faulty number or an empty address is a
// configuration stop). Also read by the tool change's own walk.
void macroLtradr(Run& r, const Text<80>& line);
// The RESET control line: B and C values and last values, and the rotary
// angles, become 0; the listing says so.
void macroReset(Run& r);
// The macro variables in the order a value text is tested, with the
// programs that know each (the effective-table tests read them).
std::span<const KeyRow> macroVarKeys();
// Interprets one macro line: sets registers, writes text lines, or applies
// TRACUT; writes no register block.
void PAROUT(Run& r, const Text<80>& line);
// Splits a line (columns 1-72) into words at "/" and ",", up to "$$": nw
// words, at most `cap`, into word[1..], lnum[1..] and param[1..].
void RCSV(std::string_view line, int& nw, bool* lnum, Text<16>* word, double* param, int cap);

}  // namespace zem
