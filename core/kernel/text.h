// Fixed-length, blank-padded character fields. The run state keeps its texts
// the way the machine configuration and the listings see them: a word is 16
// characters, a macro line 80, a statement 240; comparing "the first six
// characters" of a word is comparing a prefix of the padded field.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace zem {

template <int N>
struct Text {
  static_assert(N > 0);
  char c[N];

  Text() { std::memset(c, ' ', N); }
  Text(std::string_view s) { set(s); }  // NOLINT: implicit from a literal is the point

  static constexpr int size() { return N; }

  // Assigns a text: cut to N characters or padded with blanks.
  void set(std::string_view s) {
    std::size_t n = std::min<std::size_t>(s.size(), N);
    if (n > 0) std::memcpy(c, s.data(), n);  // an empty view may have no data at all
    std::memset(c + n, ' ', N - n);
  }
  void clear() { std::memset(c, ' ', N); }

  // The whole padded field.
  std::string_view sv() const { return std::string_view(c, N); }
  // The field without its trailing blanks.
  std::string_view trim() const {
    int n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return std::string_view(c, static_cast<std::size_t>(n));
  }
  std::string str() const { return std::string(trim()); }
  bool blank() const { return trim().empty(); }

  // Characters from position `from` (1-based) for `len` characters, as a view
  // (cut at the end of the field).
  std::string_view sub(int from, int len) const {
    if (from < 1) from = 1;
    if (from > N) return {};
    int n = std::min(len, N - from + 1);
    return std::string_view(c + from - 1, static_cast<std::size_t>(std::max(n, 0)));
  }

  // True when the field's first k.size() characters equal k. A word such as
  // "LOADTL" matches the keyword "LOAD".
  bool starts(std::string_view k) const {
    return k.size() <= static_cast<std::size_t>(N) && std::memcmp(c, k.data(), k.size()) == 0;
  }
  // True when the first n characters of the field equal the first n
  // characters of k padded with blanks (the "compare n characters" rule).
  bool is(std::string_view k, int n) const {
    n = std::min(n, N);
    for (int i = 0; i < n; ++i) {
      char want = i < static_cast<int>(k.size()) ? k[static_cast<std::size_t>(i)] : ' ';
      if (c[i] != want) return false;
    }
    return true;
  }
  // True when the whole field equals k padded with blanks.
  bool operator==(std::string_view k) const { return is(k, N) && k.size() <= static_cast<std::size_t>(N); }

  // 1-based character access, as the field positions are counted.
  char& at(int pos) { return c[pos - 1]; }
  char at(int pos) const { return c[pos - 1]; }
};

}  // namespace zem
