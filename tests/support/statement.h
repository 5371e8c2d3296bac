// Unit-test helpers for word handlers: one statement into the record as the
// main loop reads it, and the message lines a handler should report.
#pragma once

#include <string>

#include "core/kernel/kernel.h"
#include "core/kernel/run.h"
#include "tests/support/test_run.h"

namespace zem::test {

// Reads `line` into the statement record with the statement reader, as the
// main loop does (word count in NPARAM, the next statement number). Words
// of an earlier, longer statement stay in the record past the new last
// word, as they do in a run.
inline void statement(TestRun& t, const std::string& line) {
  t.r.fl.LMIXED = false;
  t.input(line + "\n");
  int nw = 0, nlines = 0;
  APTRX(t.r, t.r.f.apt, nw, nlines);
  t.r.st.NPARAM = nw;
  ++t.r.st.ISN;
}

// A message line of the 5-axis programs as the reporter writes it: the
// prefix, the 36-character text, the word (error 3 only), " ISN = " and the
// statement number in nine columns.
inline std::string msgLine(int code, const std::string& text, int isn, const std::string& word = "", int width = 9) {
  std::string s = code > 0 ? "%%% WARNING " : "!!! ERROR!  ";
  s += text;
  if (code == 3 || code == -3) {
    std::string w = word.substr(0, 6);
    w.resize(6, ' ');
    s += w;
  }
  std::string n = std::to_string(isn);
  return s + " ISN = " + std::string(static_cast<std::size_t>(width) - n.size(), ' ') + n;
}
// The same line of the three-axis and turning programs: the statement
// number in five columns.
inline std::string msgLine5(int code, const std::string& text, int isn, const std::string& word = "") {
  return msgLine(code, text, isn, word, 5);
}

// Texts of the messages the option and set-up statements report.
inline const std::string kTxt1 = "- SYNTAX, PARAMETER WORD EXPECTED - ";
inline const std::string kTxt2 = "- INVALID SYNTAX, NUMBER EXPECTED - ";
inline const std::string kTxt3 = "- INVALID COMMAND PARAMETER ====>   ";
inline const std::string kTxt4 = "- UNRECOGNIZED COMMAND MINOR WORD - ";
inline const std::string kTxt5 = "- INCORRECT NUMBER OF PARAMETERS -- ";
inline const std::string kTxt7 = "- INVALID COMMAND SYNTAX ---------- ";
inline const std::string kTxt41 = "- PARAMETER VALUE INVALID---------- ";
inline const std::string kTxt45 = "- UNITS NOT SAME AS MACHIN UNITS -- ";
inline const std::string kTxt47 = "- DATA GREATER THAN REGISTER LIMIT- ";

}  // namespace zem::test
