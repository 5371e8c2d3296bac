// Small helpers the word handlers share: reading the statement record without
// taking anything an earlier statement left in it, the register a statement
// needs, comment delimiters, and help screens.
#pragma once

#include <span>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/run.h"
#include "core/output/output.h"

namespace zem::words {

// Word k of the current statement; a blank word past the word count, so a
// handler never sees a word of an earlier statement.
inline const Text<16>& word(const Run& r, int k) {
  static const Text<16> kNone;
  return k >= 1 && k <= r.st.NPARAM && k <= kMaxWords ? r.st.WORD[k] : kNone;
}
// Word k is present and a number.
inline bool isNum(const Run& r, int k) { return k >= 1 && k <= r.st.NPARAM && k <= kMaxWords && r.st.LNUM[k]; }
// The value of word k; 0 when it is absent or no number.
inline double param(const Run& r, int k) { return isNum(r, k) ? r.st.PARAM[k] : 0.0; }
// Word k begins with the keyword (compared on the keyword's own length);
// never true for a number.
inline bool isKey(const Run& r, int k, std::string_view key) { return !isNum(r, k) && word(r, k).starts(key); }

// The register a statement needs (core/output/output.h).
using zem::hasRegister;
using zem::statementRegister;

// The opening comment delimiter as it is written: its characters up to the
// first blank (at most six).
inline std::string_view commentOpen(const Run& r) {
  std::string_view s = r.ch.COMOPN.sv();
  std::size_t b = s.find(' ');
  return b == std::string_view::npos ? s : s.substr(0, b);
}

// The line of a help screen that holds a form-feed character.
inline constexpr std::string_view kFormFeed = "\f";

}  // namespace zem::words
