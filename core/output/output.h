// NC block output: number formatting, register blocks, text lines, sequence
// numbers, the block-sequence macros and the user syntax. The configuration
// reader fills the macros and the user syntax; the routines here write them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/kernel/progs.h"
#include "core/kernel/text.h"
#include "core/output/outputstate.h"
#include "core/output/regs.h"

namespace zem {

struct Run;

// ---------------------------------------------------------------- numbers

// Appends the value of register ip in its active format at NCBUF(NCP) and
// stores the written value back into the register. A value that does not
// fit the format's field is an error: the word gets asterisks, never a cut
// number.
void PUTNC(Run& r, int ip);
// The same the general way, digit field by digit field, for every value
// (PUTNC takes it for what its short way leaves).
void putncPlain(Run& r, int ip);
// Rounds v in place to n decimals (negative n: tens, hundreds ...), halves
// away from zero, with the program's nudge (the form every routine of a run
// uses).
void ROUND(const Run& r, double& v, int n);
// The same rounding without any nudge.
inline void ROUND(double& v, int n);
// The same with the nudge of a program row's choice, for a caller that
// rounds many values of one run: core/output/outputrules.h.
// Feeds round to the decimals of the F word's active format (FEDTOL), as
// the word writes them; unchanged without an F register.
void feedRounding(Run& r);
// A number as a 16-character text: four decimals, trailing zeros dropped,
// the point kept ("12.5", "10.", "-0.25"); in ten characters, with fewer
// decimals where four do not fit ("123456.7"). False, and the text ten
// asterisks, when not even its whole part fits (kCvr2cField).
bool CVR2C(double a, Text<16>& b);
// The same, listing A, the work text and B.
bool CVR2C(Run& r, double a, Text<16>& b);
inline constexpr int kCvr2cField = 10;

// ---------------------------------------------------------------- registers

// True when the configuration defines register n. Otherwise the statement
// has no word to put its value in: reported (the error of data the
// configuration cannot take, and a line naming the register and what is
// not written: `what`, or the statement's major word), and the caller
// writes nothing.
bool hasRegister(Run& r, RegName n, std::string_view what = {});
// The same for a statement that may also stand among the configuration's
// settings, which are read before its registers: there it is taken (the
// configuration's registers are checked once they are read).
bool statementRegister(Run& r, RegName n);
// The registers the statements need (a tool change its tool number, a
// spindle start its speed, a peck-drilling cycle its peck ...): which of
// them the configuration lacks, worked out once its register lines are
// read; then, for the statement in the record, true when it may be carried
// out, otherwise reported as hasRegister reports (the first register it
// lacks) and the caller writes nothing.
void noteLackedRegisters(Run& r);
bool neededRegisters(Run& r);

// ---------------------------------------------------------------- blocks

// Writes the block of the marked registers. `text` (at most 72 characters)
// is appended to the block's line; empty: the block alone.
void NCOUT(Run& r, std::string_view text = {});
// Writes the pending block, if any register of it is marked.
void FLUSH(Run& r);
// Where the control stands on the axis of register n (X1, Y1 or Z1) as the
// block writer counts it: in incremental mode the position the axis's next
// word is a move from (0 before any); else the axis's last word (kUnset
// when none was written, kStale when the control no longer stands there).
double standsAt(const Run& r, RegName n);
// The control stands at v on the axis of register n (X1, Y1 or Z1) without
// a block of ours having said so (a canned cycle's return): in incremental
// mode the axis's next word is its move from v.
void movedTo(Run& r, RegName n, double v);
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

// ---------------------------------------------------------------- rounding, inline

// ROUND runs on every coordinate of every move: the usual decimal counts
// (0 to 22) are rounded in line, the others by roundFar.
namespace rounding {

// 10 to the power n, 0 <= n <= 22 (exact: every product of tens is, up to
// there), and their reciprocals, each the one division a scale down makes.
inline constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr auto kTenthPowers = [] {
  std::array<double, 23> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = 1.0 / kPowersOfTen[i];
  return t;
}();

// std::round (halves away from zero, the sign of a zero kept) without the
// library call, for |x| below 2^52: there the truncation to an integer and
// the fraction left are exact.
inline double halfAwayBelow52(double x) {
  const double t = static_cast<double>(static_cast<std::int64_t>(x));
  const double f = x - t;
  // One up, one down or none, by the fraction, without a branch: the
  // digits of the values decide it, and no branch predictor can.
  const int step = static_cast<int>(f >= 0.5) - static_cast<int>(f <= -0.5);
  return std::copysign(t + static_cast<double>(step), x);
}

// (v + nudge) scaled by f, rounded half away from zero, scaled back. From
// 2^52 on every double is a whole number, which the rounding leaves as it
// is; a value that would scale to no number (NaN, infinity) stays as it
// is. One test of the size finds both.
inline void scaled(double& v, double f, double nudge) {
  const double s = (v + nudge) * f;
  if (std::fabs(s) < 0x1p52) [[likely]] {
    v = halfAwayBelow52(s) / f;
    return;
  }
  if (std::isfinite(s)) v = s / f;
}

// The same for a decimal count below 0 or above 22 (core/output/putnc.cpp).
void roundFar(double& v, int n, double nudge);

// 10 to the power n, for any n (core/output/putnc.cpp).
double tenTo(int n);

// v to n decimals with the nudge.
inline void by(double& v, int n, double nudge) {
  if (static_cast<unsigned>(n) <= 22u)
    scaled(v, kPowersOfTen[n], nudge);
  else
    roundFar(v, n, nudge);
}

}  // namespace rounding

inline void ROUND(double& v, int n) { rounding::by(v, n, 0.0); }

}  // namespace zem
