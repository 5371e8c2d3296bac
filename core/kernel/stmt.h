// Reading the words of the current statement. Entries of the statement
// record past its last word still hold what an earlier, longer statement
// left there, and the value of a word that is not a number is whatever an
// earlier statement put in its place; a handler therefore asks for a word
// or a number through these, which report a statement that stops short or
// gives a word where a number belongs.
#pragma once

#include "core/kernel/msg.h"
#include "core/kernel/run.h"

namespace zem {

// True when the statement has word k. Otherwise reports error 5 (incorrect
// number of parameters): the statement ends before a word its form needs.
inline bool hasWord(Run& r, int k) {
  if (k <= r.st.NPARAM) return true;
  error(r, Msg::WrongParameterCount, r.st.ISN);
  return false;
}

// The value of word k when the statement has it and it is a number.
// Otherwise reports error 5 (missing) or error 2 (number expected).
inline bool numWord(Run& r, int k, double& v) {
  if (!hasWord(r, k)) return false;
  if (!r.st.LNUM[k]) {
    error(r, Msg::NumberExpected, r.st.ISN);
    return false;
  }
  v = r.st.PARAM[k];
  return true;
}

// Word k of the statement (only for k up to NPARAM).
inline const Text<16>& word(const Run& r, int k) { return r.st.WORD[k]; }

}  // namespace zem
