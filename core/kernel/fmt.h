// Fixed-width line layouts. Every listing, status, console and summary line
// of the family is built here, field by field, the way a FORTRAN format
// statement lays it out:
//
//   A      text at its own length
//   Aw     text in w columns: a shorter text right-aligned, a longer one cut
//          to its first w characters
//   Iw     integer right-aligned in w columns
//   Fw.d   fixed point, d decimals, right-aligned in w columns
//   Ew.d   exponent form 0.ddddE+xx in w columns
//   Gw.d   d significant digits: fixed point followed by 4 blanks when the
//          value fits, exponent form otherwise
//   nX     n blanks
//   Tc     continue at column c (1 is the first column)
//
// A number that does not fit its field is written as w asterisks. A group
// "n(...)" is the caller's loop; the "$" prompt form is a line written
// without its line end (Console::write). A free-form line is one blank
// followed by the text.
//
// A Line never allocates: it is a fixed buffer that silently stops at its
// capacity.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zem {

class Line {
 public:
  static constexpr int kCap = 1024;
  Line() = default;

  Line& A(std::string_view s);
  Line& A(std::string_view s, int w);
  Line& I(long long v, int w);
  Line& F(double v, int w, int d);
  Line& E(double v, int w, int d);
  Line& G(double v, int w, int d);
  Line& X(int n);
  Line& T(int c);

  std::string_view str() const { return std::string_view(buf_, static_cast<std::size_t>(len_)); }
  operator std::string_view() const { return str(); }
  int size() const { return len_; }
  void clear() { len_ = 0; }

 private:
  void put(const char* s, int n);
  void stars(int w);
  char buf_[kCap];
  int len_ = 0;
};

// A free-form line: one blank followed by the text.
inline Line freeForm(std::string_view text) {
  Line l;
  l.A(" ").A(text);
  return l;
}

// Reads a numeric word the way the statement reader does: its first ten
// characters as an F10.5 field (a point in the field is taken as written;
// without one, the last five digits read are decimals). Returns false when
// the characters are no number (for example "1-2." or "..").
bool readF105(std::string_view word, double& value);

}  // namespace zem
