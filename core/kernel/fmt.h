// Fixed-width line layouts. Every listing, status, console and summary line
// of the family is built here, field by field, the way a FORTRAN format
// statement lays it out:
//
//   A      text at its own length
//   Aw     text in w columns: a shorter text right-aligned, a longer one cut
//          to its first w characters
//   Iw     integer right-aligned in w columns
//   Fw.d   fixed point, d decimals, right-aligned in w columns
//   Ew.d   exponent form 0.ddddE+xx in w columns; an exponent of three
//          digits is written 0.dddd+xxx
//   Gw.d   d significant digits: fixed point followed by 4 blanks when the
//          value fits, exponent form otherwise
//   nX     n blanks
//   Tc     continue at column c (1 is the first column)
//
// Tc and nX move the write position. Forward past the end of the line they
// fill with blanks; after a backward Tc the following fields overwrite what
// is there, nX steps over it without blanking it, and the line keeps its
// length where nothing was overwritten.
//
// Numbers are rounded from the exact binary value of the double; a value
// exactly halfway between two outputs is rounded away from zero (0.125 in
// F5.2 is " 0.13"). A negative value keeps its sign even when it rounds to
// zero ("-0.0000"). The "0" before the point of a value below 1 is written
// when there is room and dropped when that alone makes the number fit
// (".5000" in F5.4). A number that still does not fit its field is written
// as w asterisks. NaN and infinities are written as "NaN", "Inf" or
// "Infinity", right-aligned. A width of 0 or less writes nothing; E and G
// with fewer than one significant digit write asterisks.
//
// A group "n(...)" is the caller's loop; the "$" prompt form is a line
// written without its line end (Console::write). A free-form line is one
// blank followed by the text.
//
// A Line never allocates: it is a fixed buffer that silently stops at its
// capacity.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zem {

class Line {
 public:
  static constexpr int kCap = 1024;
  Line() = default;

  Line& A(std::string_view s) {
    // A text that fits the rest of the line (the most of them) in one copy.
    if (s.size() - 1 < static_cast<std::size_t>(kCap - pos_)) {
      std::memcpy(buf_ + pos_, s.data(), s.size());
      pos_ += static_cast<int>(s.size());
      if (pos_ > len_) len_ = pos_;
      return *this;
    }
    return cutA(s);
  }
  Line& A(std::string_view s, int w);
  Line& I(long long v, int w);
  Line& F(double v, int w, int d);
  // The same; `value` gets the value the field's text stands for (v rounded
  // at d decimals, a zero as +0), or v itself when the field holds no number.
  Line& F(double v, int w, int d, double& value);
  // Fw.d for a field that a control, an operator or the next program reads:
  // a number too wide for its d decimals gives up decimals, the last first,
  // and its point last of all, until it fits (1200 in F8.4 is "1200.000",
  // 1234567 in F7.4 is "1234567"); only a number whose whole part does not
  // fit is w asterisks. fitsField tells which it is. A negative number that
  // shows as zero is a zero, written without its sign (-0.00001 in F7.4 is
  // " 0.0000").
  Line& Fit(double v, int w, int d);
  Line& E(double v, int w, int d);
  Line& G(double v, int w, int d);
  Line& X(int n);
  Line& T(int c);

  std::string_view str() const { return std::string_view(buf_, static_cast<std::size_t>(len_)); }
  operator std::string_view() const { return str(); }
  int size() const { return len_; }
  void clear() { len_ = 0; pos_ = 0; }

 private:
  Line& cutA(std::string_view s);  // A of an empty text or one the line cuts
  void put(const char* s, int n);
  void fill(char c, int n);
  void stars(int w);
  void rightAlign(const char* t, int n, int w);
  void moveTo(int p);
  char buf_[kCap];
  int len_ = 0;  // characters on the line
  int pos_ = 0;  // where the next field is written (0-based); below len_ after a backward T
};

// A free-form line: one blank followed by the text.
inline Line freeForm(std::string_view text) {
  Line l;
  l.A(" ").A(text);
  return l;
}

// True when Line::Fit writes v in w columns as a number: its whole part
// fits (v is a finite number).
bool fitsField(double v, int w);

// Reads a numeric word the way the statement reader does: its first ten
// characters as an F10.5 field (a point in the field is taken as written;
// without one, the last five digits read are decimals). Blanks in the field
// are ignored. "." and "-." (an empty numeric word) read as 0; a zero is
// always +0. Returns false, leaving value unchanged, when the characters are
// no number (for example "1-2.", "..", "-" or an empty field).
bool readF105(std::string_view word, double& value);

// What a numeric word of a statement holds.
enum class NumberRead {
  kNumber,    // a number, in value
  kNoNumber,  // characters that make no number ("1-2.", "..")
  kTooLarge,  // a number of 1E9 or more in magnitude
};

// The value of a numeric word as the statement readers take it (with the
// point they append to a whole number). A word of at most ten characters
// is read as ever, by readF105. A longer word is read whole, never cut at
// its tenth character: its value is the correctly rounded double of all its
// digits. Ten characters hold nothing of 1E9 or more ("999999999." is the
// largest), so a longer word that is that large is refused (kTooLarge)
// rather than handed on as a value no statement could give before. value is
// left unchanged unless kNumber is returned.
NumberRead readNumber(std::string_view word, double& value);

// Fw.d of v into exactly w characters at out (1 <= w <= 64), as Line::F
// writes them; `value` gets the value the field's text stands for (v
// rounded at d decimals, a zero as +0), or v itself when the field holds no
// number.
void fixedField(char* out, double v, int w, int d, double& value);

// a (finite, not negative) times 10^d (0 <= d <= 22) rounded to the nearest
// integer, ties away from zero, into n, when the floating-point product
// settles it: then n's digits are the ones fixedField writes for a with d
// decimals, and n / 10^d (one division) the value of its field. False for
// the few values it does not settle (exact ties, products past 52 bits):
// fixedField takes the exact way for those.
bool roundedDigits(double a, int d, std::uint64_t& n);

// The two-digit texts 00 to 99, for writing digits two at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

}  // namespace zem
