// Test fixture of the word handlers: a run with a small ISO register table,
// configured macros, an NC file, and a statement record filled as the reader
// fills it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem::test {

// N1 first, X, Y, Z on consecutive lines, as a configuration lays them out.
inline const std::vector<RegDef> kIsoRegs = {
    {RN_N1, "N", 410, false, 0, 9999},  {RN_G1, "G", 210, true, 0, 99},     {RN_G3, "G", 210, true, 0, 99},
    {RN_G10, "G", 210, true, 0, 99},    {RN_G8, "G", 210, true, 0, 99},     {RN_X1, "X", 414, true, -9999, 9999},
    {RN_Y1, "Y", 414, true, -9999, 9999}, {RN_Z1, "Z", 414, true, -9999, 9999}, {RN_B1, "B", 313, true, -360, 360},
    {RN_C1, "C", 313, true, -9999, 9999}, {RN_H1, "H", 210, true, 0, 99},   {RN_F1, "F", 412, true, 0, 99999},
    {RN_S1, "S", 510, true, 0, 99999},  {RN_T1, "T", 210, false, 0, 999},  {RN_T2, "T", 210, false, 0, 999},
    {RN_P1, "P", 413, false, 0, 999},   {RN_M3, "M", 210, false, 0, 99},    {RN_M2, "M", 210, false, 0, 99},
    {RN_M1, "M", 210, false, 0, 99},    {RN_M5, "M", 210, false, 0, 99},
};

struct WordRun : TestRun {
  explicit WordRun(const std::vector<RegDef>& regs = kIsoRegs, ProgId id = ProgId::Halvetor) : TestRun(id) {
    // The register reset of the main loop: nothing set, the sequence word
    // marked for the next block.
    r.reg.reset();
    for (const RegDef& d : regs) defineRegister(r, d);
    r.reg.preset(RN_N1, 1);
    r.f.nc.open(dir / "t.VRX");
    r.fl.LMIXED = false;
  }

  // A configured block-sequence macro, ended by its "END" line.
  void macro(MacroId id, std::initializer_list<std::string_view> body) {
    int n = 0;
    for (std::string_view l : body) r.mac.body[id].line[++n].set(l);
    r.mac.body[id].line[++n].set("END");
  }

  // Fills the statement record as the reader does: the words between "/"
  // and ",", numbers with their values. The record keeps what an earlier
  // statement left past the word count, as the reader's does.
  void statement(std::string_view text) {
    Params& st = r.st;
    int nw = 0;
    std::string w;
    auto end = [&]() {
      ++nw;
      bool num = !w.empty() && w.find_first_not_of("0123456789-.") == std::string::npos;
      if (num && w.find('.') == std::string::npos) w += '.';
      st.WORD[nw].set(w);
      st.LNUM[nw] = num;
      if (num) st.PARAM[nw] = std::stod(w);
      w.clear();
    };
    for (char c : text) {
      if (c == '/' || c == ',') {
        end();
      } else if (c != ' ') {
        w += c;
      }
    }
    end();
    st.NPARAM = nw;
    ++st.ISN;
  }
  // A text statement (PARTNO, TPRINT): the word, and the line shifted left
  // by its six characters.
  void textStatement(std::string_view line) {
    r.st.NPARAM = 2;
    r.st.WORD[1].set(line.substr(0, 6));
    r.st.CARD.set(line.size() > 6 ? line.substr(6) : std::string_view{});
    ++r.st.ISN;
  }

  // Runs a statement through a handler.
  void run(Handler h, std::string_view text) {
    statement(text);
    h(r);
  }

  std::vector<std::string> nc() {
    r.f.nc.close();
    return lines(readFile(dir / "t.VRX"));
  }
  std::vector<std::string> console() { return lines(con.out); }

  double value(RegName n) const { return r.reg.value(n); }
  bool marked(RegName n) const { return r.reg.marked(n); }
};

// The line of a numbered message, as the listing shows it.
inline std::string msgLine(bool warning, std::string_view text, int isn) {
  std::string n = std::to_string(isn);
  return std::string(warning ? "%%% WARNING " : "!!! ERROR!  ") + std::string(text) + " ISN = " +
         std::string(9 - n.size(), ' ') + n;
}

}  // namespace zem::test
