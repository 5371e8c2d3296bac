// Helpers for comparing what a run wrote line by line: a text in its fixed
// field, lists of lines joined and searched, and the statement echo of the
// listing.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace zem::test {

// The text cut or padded with blanks to n characters.
inline std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// `text` with its first `from` replaced by `to` (unchanged when it holds no
// `from`: the caller checks with has() or the result).
inline std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// `a` followed by `b`.
inline std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// True when `line` is one of `lines`.
inline bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// True when `want` appears in `have` in this order (other lines between).
inline bool inOrder(const std::vector<std::string>& have, const std::vector<std::string>& want) {
  auto at = have.begin();
  for (const std::string& w : want) {
    at = std::find(at, have.end(), w);
    if (at == have.end()) return false;
    ++at;
  }
  return true;
}

// The listing's echo of statement `isn`: 67 dashes, then the number right
// aligned in `width` columns (9 for the 5-axis reader, 6 for the small
// machines' reader).
inline std::string echo(int isn, std::size_t width = 9) {
  std::string n = std::to_string(isn);
  return std::string(67, '-') + " ISN = " + std::string(width - n.size(), ' ') + n;
}

}  // namespace zem::test
