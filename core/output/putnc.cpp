// Numbers into NC words: the register value in its format, the rounding
// the control sees, and the short text of a number for statements the
// program builds itself.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/output/output.h"
#include "core/output/outputrules.h"

namespace zem {

namespace {

constexpr int kField = 10;               // the work field: F10.d
// Styles that write a point, that write every decimal, that put a 0 in
// front of a fraction, that end a whole number with ".0".
constexpr bool kPoint[10] = {false, true, false, true, false, true, false, true, true, true};
constexpr bool kAllDecimals[10] = {false, false, false, false, true, false, true, false, false, true};
constexpr bool kZeroBeforeFraction[10] = {false, false, false, true, false, false, false, true, false, true};
constexpr bool kDotZero[10] = {false, false, false, false, false, true, false, true, false, false};
constexpr bool kLeadingZeros[10] = {false, false, true, false, false, false, true, false, false, false};

// The digits of a format code: integer digits, style, decimals; and what
// the style does (the tables above, for its T).
struct Format {
  int D = 0, T = 0, d = 0;
  bool point = false, allDecimals = false, zeroBeforeFraction = false, dotZero = false, leadingZeros = false;
};

constexpr Format formatOf(int code) {
  Format f;
  f.D = code / 100;
  f.T = (code - f.D * 100) / 10;
  f.d = code - f.D * 100 - f.T * 10;
  if (f.D > 9) f.D = 9;
  const auto t = static_cast<std::size_t>(f.T);
  f.point = kPoint[t];
  f.allDecimals = kAllDecimals[t];
  f.zeroBeforeFraction = kZeroBeforeFraction[t];
  f.dotZero = kDotZero[t];
  f.leadingZeros = kLeadingZeros[t];
  return f;
}

// Every three-digit code, split once: every word written splits its
// register's code.
constexpr int kCodes = 1000;
constexpr auto kFormats = [] {
  std::array<Format, kCodes> t{};
  for (int c = 0; c < kCodes; ++c) t[static_cast<std::size_t>(c)] = formatOf(c);
  return t;
}();

Format splitFormat(int code, int maxDecimals) {
  if (code < 0) code = 0;
  Format f = code < kCodes ? kFormats[static_cast<std::size_t>(code)] : formatOf(code);
  if (f.d > maxDecimals) f.d = maxDecimals;
  return f;
}

void put(Run& r, char c) {
  if (r.is.NCP >= 1 && r.is.NCP <= kBlockCap) r.blk.NCBUF[r.is.NCP] = c;
  if (r.is.NCP <= kBlockCap) ++r.is.NCP;
}

// The characters of s one after the other, as put writes them.
void putText(Run& r, std::string_view s) {
  int ncp = r.is.NCP;
  char* const b = r.blk.NCBUF;
  if (ncp >= 1 && s.size() <= static_cast<std::size_t>(kBlockCap + 1 - ncp)) {  // all of it fits
    std::memcpy(b + ncp, s.data(), s.size());
    r.is.NCP = ncp + static_cast<int>(s.size());
    return;
  }
  for (char c : s) {
    if (ncp >= 1 && ncp <= kBlockCap) b[ncp] = c;
    if (ncp <= kBlockCap) ++ncp;
  }
  r.is.NCP = ncp;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of the work field in front of its point at p, the lone zero of
// a value below 1 not counted.
int integerDigits(const char* fld, int p) {
  int i = p - 1;
  while (i >= 0 && isDigit(fld[i])) --i;
  const int n = p - 1 - i;
  return n == 1 && fld[p - 1] == '0' ? 0 : n;
}

// The text of zero in each style (styles 0 and 6 have none: they go the
// general way). Style 1 and 9 are built from the switches and decimals.
constexpr std::string_view kZeroForm[10] = {"", "0", "0", "0.", "0", ".0", "", "0.0", "0", "0."};

// A value that does not fit its word: the error, a detail line naming the
// word, and asterisks in place of digits so that no control reads a number.
void overflow(Run& r, int ip, double v) {
  const Reg& g = r.reg.r[ip];
  if (!r.blk.wordReported) error(r, std::signbit(v) ? Msg::RegisterLow : Msg::RegisterHigh, r.st.ISN);
  Line l;
  l.A(" ADDRESS ").A(g.REGLTR.sv()).A("   PROGRAMMED = ").F(v, 12, 4).A(" DOES NOT FIT FORMAT ").I(g.REGFMT, 3);
  r.lst(l);
  putText(r, "**********");
}

// Zero in a style that has a text of its own for it.
void putZero(Run& r, const Format& fm) {
  if (fm.T == 1) {
    putText(r, r.fl.LDECPT ? "0." : "0");
  } else if (fm.T == 9) {
    putText(r, "0.");
    for (int i = 0; i < fm.d; ++i) put(r, '0');
  } else {
    putText(r, kZeroForm[fm.T]);
  }
}

// The eight decimal digits of n (below 10^8), leading zeros included, one
// digit value (0 to 9) a byte, the first digit in the lowest byte. The
// halves, quarters and digits are split in the lanes of one word at once,
// each division by a power of ten a multiply and a shift that is exact in
// its lane's range. std::countr_zero of it / 8 is the count of leading
// zero digits, std::countl_zero / 8 that of trailing ones (8 each for 0).
std::uint64_t eightDigits(std::uint32_t n) {
  std::uint64_t x = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
  const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Full;
  x = hundreds | ((x - hundreds * 100) << 16);
  const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
  return tens | ((x - tens * 10) << 8);
}

// The text of eightDigits' digits at out[0..8).
void eightText(char* out, std::uint64_t digits) {
  std::uint64_t x = digits | 0x3030303030303030ull;
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);  // the first digit lowest
  std::memcpy(out, &x, 8);
}

// n characters (at most 32) from s to o: a word is a few characters, and a
// few moves of a fixed size are quicker than a call.
void copyShort(char* o, const char* s, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(o + i, s + i, 8);
    std::memcpy(o + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(o, s, 4);
    std::memcpy(o + n - 4, s + n - 4, 4);
  } else if (n > 0) {  // 1 to 3: the first, middle and last
    o[0] = s[0];
    o[n / 2] = s[n / 2];
    o[n - 1] = s[n - 1];
  }
}

// The word of a register straight from the digits of its rounded value,
// for the values nearly every word holds: a finite number that the integer
// rounding settles, with at most 7 decimals, whose text fits the work field
// with its first column free (blank or the sign) and whose integer digits
// fit a style with leading zeros. Writes what putncPlain writes for it (the
// same digits, the same value back into the register). False, with nothing
// written or changed, for any other value: putncPlain takes it, and reports
// what does not fit.
bool putncDigits(Run& r, Reg& g, const Format& fm) {
  const double v = g.VARNIC;
  const int d = fm.d;
  if (d > 7) return false;
  // |v| at d decimals, ties away from zero, as roundedDigits rounds it; the
  // work field holds at most 8 digits with its point and a free first
  // column, so a larger product (and no number) goes the general way.
  const double scaled = std::fabs(v) * rounding::kPowersOfTen[d];
  if (!(scaled < 1e8)) return false;
  const auto whole = static_cast<std::uint32_t>(scaled);  // truncation: not negative
  const double frac = scaled - static_cast<double>(whole);  // exact
  if (frac == 0.5) return false;  // a tie the product does not settle
  const std::uint32_t n = whole + (frac > 0.5 ? 1u : 0u);
  if (n >= 100000000u) return false;
  // The digits: at least one in front of the point, then d decimals, at the
  // end of the eight.
  const std::uint64_t digits = eightDigits(n);
  char eight[16];
  eightText(eight, digits);
  std::memset(eight + 8, '0', 8);
  const int leading = std::countr_zero(digits) / 8;  // zero digits in front of n's (8 for 0)
  const int len = 8 - leading > d + 1 ? 8 - leading : d + 1;
  const int wholeLen = len - d;
  const bool wholeZero = n < static_cast<std::uint32_t>(rounding::kPowersOfTen[d]);
  if (fm.leadingZeros && d > 0 && !wholeZero && wholeLen > fm.D) return false;

  // The value as written is the register's value from now on; a value that
  // rounds to zero is zero, without its sign.
  const bool neg = std::signbit(v) && n != 0;
  const double x = static_cast<double>(n) / rounding::kPowersOfTen[d];
  g.VARNIC = neg ? -x : x;
  if (n == 0 && fm.T != 0 && fm.T != 6) {
    putZero(r, fm);
    return true;
  }
  const bool keepZero = r.prog->out.keepZero;
  const bool dropZero = wholeZero && !keepZero && !(fm.T == 1 && r.fl.LLZERO);
  const int nInt = dropZero ? 0 : wholeLen;
  // The decimals up to the last significant one: the zero digits at the
  // end of the eight are the high zero bytes.
  const int trailing = std::countl_zero(digits) / 8;
  const int shown = d - (trailing < d ? trailing : d);
  const bool bare = shown == 0 && (fm.T == 8 || (fm.T == 1 && !r.fl.LDECPT));
  // Sign, the zero in front of a fraction, leading zeros, integer digits,
  // point and decimals, gathered and written at once (the buffers have
  // room behind each piece for a copy of a fixed size).
  char word[64];
  char* o = word;
  *o = '-';
  o += neg;
  *o = '0';
  o += fm.zeroBeforeFraction && !keepZero && wholeZero;
  if (fm.leadingZeros && nInt < fm.D) {
    std::memset(o, '0', 16);
    o += fm.D - nInt;
  }
  std::memcpy(o, eight + 8 - d - nInt, 8);  // nInt <= 8 of them kept
  o += nInt;
  if (!bare) {
    *o = '.';
    o += fm.point;
    std::memcpy(o, eight + 8 - d, 8);  // d <= 7 of them kept
    o += fm.allDecimals ? d : shown;
  }
  const auto size = static_cast<std::size_t>(o - word);
  const int ncp = r.is.NCP;
  if (ncp >= 1 && size <= static_cast<std::size_t>(kBlockCap + 1 - ncp)) {  // all of it fits
    copyShort(r.blk.NCBUF + ncp, word, size);
    r.is.NCP = ncp + static_cast<int>(size);
  } else {
    putText(r, std::string_view(word, size));
  }
  if (bare) return true;
  if (fm.dotZero && r.is.NCP > 1 && r.blk.NCBUF[r.is.NCP - 1] == '.') put(r, '0');
  return true;
}

}  // namespace

// For negative n the reciprocal of 10 to the power -n.
double rounding::tenTo(int n) {
  const int m = n < 0 ? -n : n;
  if (m <= 22) return n < 0 ? kTenthPowers[static_cast<std::size_t>(m)] : kPowersOfTen[m];
  double f = 1.0;
  for (int i = 0; i < m; ++i) f *= 10.0;
  return n < 0 ? 1.0 / f : f;
}

void rounding::roundFar(double& v, int n, double nudge) {
  if (n > 22) n = 22;  // past the digits a double holds, rounding changes nothing
  if (n < -22) n = -22;
  scaled(v, tenTo(n), nudge);
}

void ROUND(const Run& r, double& v, int n) { ROUND(r.prog->out.roundBias, v, n); }

void feedRounding(Run& r) {
  if (const int k = r.reg.idx(RN_F1); k > 0) r.is.FEDTOL = splitFormat(r.reg.r[k].REGFMT, r.prog->out.putncDecimals).d;
}

void putncPlain(Run& r, int ip) {
  if (ip < 1 || ip > kMaxRegs) return;
  Reg& g = r.reg.r[ip];
  const Format fm = splitFormat(g.REGFMT, r.prog->out.putncDecimals);
  const double v = g.VARNIC;

  // Fixed point with d decimals, right-justified in ten characters. A
  // positive value must leave the first character blank, a negative one
  // starts with its sign: otherwise the value is outside the field.
  // The value as written is the register's value from now on.
  char fld[2 * kField];  // the work field, and room behind it for whole copies
  double back = v;
  fixedField(fld, v, kField, fm.d, back);
  std::memset(fld + kField, ' ', kField);
  if (!std::isfinite(v) || !(fld[0] == ' ' || fld[0] == '-')) {
    overflow(r, ip, v);
    return;
  }
  const int p = kField - 1 - fm.d;  // index of the point
  // A word with decimals and no point, written from the left with D integer
  // digits, is read by the control with its point after the D-th digit: a
  // number with more integer digits would be read as another number.
  if (fm.leadingZeros && fm.d > 0 && integerDigits(fld, p) > fm.D) {
    overflow(r, ip, v);
    return;
  }
  // A value that rounds to zero is zero: no style writes its sign.
  if (back == 0) {
    back = 0.0;
    for (int i = 0; i < kField; ++i)
      if (fld[i] == '-') fld[i] = ' ';
  }
  g.VARNIC = back;

  // Drop the lone zero in front of the point of a value below 1 (a machine
  // that keeps it writes it in every style, once).
  const bool keepZero = r.prog->out.keepZero;
  if (!keepZero && !(fm.T == 1 && r.fl.LLZERO)) {
    if (fld[p - 2] == '-' && fld[p - 1] == '0') {
      fld[p - 2] = ' ';
      fld[p - 1] = '-';
    } else if (fld[p - 2] == ' ' && fld[p - 1] == '0') {
      fld[p - 1] = ' ';
    }
  }

  if (back == 0 && fm.T != 0 && fm.T != 6) {
    putZero(r, fm);
    return;
  }

  // Sign and integer digits, then the decimals up to the last significant
  // one (or all of them), gathered and written at once. The digits are
  // copied a whole field at a time (the buffers have room behind them) and
  // only as many kept as there are.
  char word[4 * kField];
  char* o = word;
  int i = p - 1;
  while (i >= 0 && isDigit(fld[i])) --i;
  if (i >= 0 && fld[i] == '-') *o++ = '-';
  const int intStart = i + 1;
  const int nInt = p - intStart;
  if (fm.zeroBeforeFraction && !keepZero && std::fabs(back) < 1.0) *o++ = '0';
  if (fm.leadingZeros && nInt < fm.D) {
    std::memset(o, '0', kField);
    o += fm.D - nInt;
  }
  std::memcpy(o, fld + intStart, kField);
  o += nInt;
  int last = p;
  for (int k = kField - 1; k > p; --k) {
    if (fld[k] != '0') {
      last = k;
      break;
    }
  }
  if (!(last == p && (fm.T == 8 || (fm.T == 1 && !r.fl.LDECPT)))) {
    if (fm.point) *o++ = '.';
    const int end = fm.allDecimals ? kField - 1 : last;
    std::memcpy(o, fld + p + 1, kField);
    o += end - p;
  }
  putText(r, std::string_view(word, static_cast<std::size_t>(o - word)));
  if (last == p && (fm.T == 8 || (fm.T == 1 && !r.fl.LDECPT))) return;
  if (fm.dotZero && r.is.NCP > 1 && r.blk.NCBUF[r.is.NCP - 1] == '.') put(r, '0');
}

void PUTNC(Run& r, int ip) {
  if (ip < 1 || ip > kMaxRegs) return;
  Reg& g = r.reg.r[ip];
  if (!putncDigits(r, g, splitFormat(g.REGFMT, r.prog->out.putncDecimals))) putncPlain(r, ip);
}

bool CVR2C(double a, Text<16>& b) {
  Line work;
  work.Fit(a, kCvr2cField, 4);
  Text<16> t(work.str());
  std::string_view s = t.sv();
  std::size_t from = 0;
  while (from < s.size() && s[from] == ' ') ++from;
  b.set(s.substr(from));
  // Zeros after the point go; a whole number that gave up its point to fit
  // keeps every digit.
  if (b.sv().find('.') != std::string_view::npos) {
    for (int k = 16; k >= 1; --k) {
      char& c = b.at(k);
      if (c != '0' && c != ' ') break;
      c = ' ';
    }
  }
  return fitsField(a, kCvr2cField);
}

bool CVR2C(Run& r, double a, Text<16>& b) {
  const bool fits = CVR2C(a, b);
  Line work;
  work.Fit(a, kCvr2cField, 4);
  Text<16> t(work.str());
  Line l;
  l.A(" A = ").F(a, 10, 5);
  r.lst(l);
  l.clear();
  l.A(" C = ").A(t.sv());
  r.lst(l);
  l.clear();
  l.A(" B = ").A(b.sv());
  r.lst(l);
  return fits;
}

}  // namespace zem
