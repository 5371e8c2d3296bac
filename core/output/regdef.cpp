// Section two of the machine configuration: one REGDEF line per output
// register, in the order the words stand in a block. A value register takes
// its allowed range; a code group register takes the G or M code numbers
// that the handlers put into it.

#include <array>
#include <cmath>
#include <string>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/output/config.h"
#include "core/output/configrules.h"

namespace zem {

namespace {

using Code = double GmCode::*;

// A code group: the exact word count of its REGDEF line and the code table
// entries that words 7, 8, ... go into. G1's words 12 and 13 must be there
// and are not used.
struct Group {
  RegName name;
  int words;
  int ncodes;
  std::array<Code, 14> codes;
};

// clang-format off
constexpr Group kGroups[] = {
  {RN_G0,  8,  2, {&GmCode::GRTINI, &GmCode::GRTRPL}},
  {RN_G1,  13, 5, {&GmCode::GRAPID, &GmCode::GLINR, &GmCode::GCIRCW, &GmCode::GCIRCC, &GmCode::GDWELL}},
  {RN_G2,  9,  3, {&GmCode::GPLNXY, &GmCode::GPLNZX, &GmCode::GPLNYZ}},
  {RN_G3,  8,  2, {&GmCode::GABSOL, &GmCode::GINCRM}},
  {RN_G4,  8,  2, {&GmCode::GCSS, &GmCode::GRPM}},
  {RN_G5,  9,  3, {&GmCode::GINVTM, &GmCode::GFPMIN, &GmCode::GFPREV}},
  {RN_G6,  8,  2, {&GmCode::GINCH, &GmCode::GMETRC}},
  {RN_G7,  9,  3, {&GmCode::GCCOFF, &GmCode::GCCLFT, &GmCode::GCCRGT}},
  {RN_G8,  9,  3, {&GmCode::GTLCP, &GmCode::GTLCM, &GmCode::GTLCOF}},
  {RN_G9,  20, 14, {&GmCode::GCYOFF, &GmCode::GCYC73, &GmCode::GCYC74, &GmCode::GCYC75, &GmCode::GCYC76,
                    &GmCode::GCYC81, &GmCode::GCYC82, &GmCode::GCYC83, &GmCode::GCYC84, &GmCode::GCYC85,
                    &GmCode::GCYC86, &GmCode::GCYC87, &GmCode::GCYC88, &GmCode::GCYC89}},
  {RN_G10, 15, 9, {&GmCode::GLOCAL, &GmCode::GMACHC, &GmCode::GWORK1, &GmCode::GWORK2, &GmCode::GWORK3,
                   &GmCode::GWORK4, &GmCode::GWORK5, &GmCode::GWORK6, &GmCode::GSETPO}},
  {RN_M0,  10, 4, {&GmCode::MBCLMP, &GmCode::MBUNCL, &GmCode::MCCLMP, &GmCode::MCUNCL}},
  {RN_M1,  7,  1, {&GmCode::MTLCHG}},
  {RN_M2,  13, 7, {&GmCode::MCLOFF, &GmCode::MCLFLD, &GmCode::MCLMST, &GmCode::MCOOL4, &GmCode::MCOOL5,
                   &GmCode::MCOOL6, &GmCode::MCOOL7}},
  {RN_M3,  14, 8, {&GmCode::MSPOFF, &GmCode::MSPCW, &GmCode::MSPCCW, &GmCode::MSPORI, &GmCode::MSP21,
                   &GmCode::MSP22, &GmCode::MGEAR1, &GmCode::MGEAR2}},
  {RN_M4,  9,  3, {&GmCode::MSUBEN, &GmCode::MSUBCL, &GmCode::MSUBRT}},
  {RN_M5,  10, 4, {&GmCode::MSTOP, &GmCode::MOPSTP, &GmCode::MPGEND, &GmCode::MREWND}},
};
// clang-format on

constexpr bool groupsConsistent() {
  for (const Group& g : kGroups) {
    if (g.ncodes > static_cast<int>(g.codes.size()) || 6 + g.ncodes > g.words) return false;
    for (int i = 0; i < g.ncodes; ++i)
      if (g.codes[static_cast<std::size_t>(i)] == nullptr) return false;
    // Every group but G1 stores one code per word after the sixth.
    if (g.name != RN_G1 && 6 + g.ncodes != g.words) return false;
  }
  return true;
}
static_assert(groupsConsistent());

const Group* groupOf(const Run& r, RegName n) {
  if (n == RN_M0 && !r.prog->cfg.regM0Codes) return nullptr;
  for (const Group& g : kGroups)
    if (g.name == n) return &g;
  return nullptr;
}

// Word k holds a number (and the statement has that word).
bool number(const Run& r, int k) { return k <= r.st.NPARAM && r.st.LNUM[k]; }


// One REGDEF line: the next register of the table.
void defineRegister(Run& r) {
  Params& st = r.st;
  const int n = r.reg.nregs + 1;
  if (n > kMaxRegs) {
    configError(r, Msg::TooManyRegisters, st.WORD[2].sv());
  }
  r.reg.nregs = n;

  int found = -1;
  const std::string_view w = st.WORD[2].trim();
  for (int i = 0; i < RN_COUNT; ++i) {
    const KeyRow& k = kRegKeys.k[i];
    if (r.prog->holds(k.progs) && keyMatches(k.word, k.n, w)) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    configError(r, Msg::InvalidRegister, st.WORD[2].sv());
  }
  const RegName name = static_cast<RegName>(found);
  Reg& g = r.reg.r[n];
  g.REGNAM.set(kRegNames[static_cast<std::size_t>(found)]);
  r.reg.defLine[n] = r.f.cfg.lineNo();
  // A name given twice leaves the macros and the core each a register of
  // their own: which word a block carries would be anyone's guess.
  if (const int first = r.reg.REGIDX[found]; first > 0) {
    const std::string a = std::to_string(r.reg.defLine[first]), b = std::to_string(r.reg.defLine[n]);
    report(r, Msg::RegisterDefinedTwice, g.REGNAM.trim(), a, b);
    configStop(r);
  }
  r.reg.REGIDX[found] = n;

  // Every number the line holds must be one: a word such as 1-2 that reads
  // as no number, or a missing word, would leave a value of an earlier line.
  const Msg params = Msg::InvalidRegisterParameters;
  if (st.badNumber || st.NPARAM < 6 || !number(r, 4) || !number(r, 5)) configError(r, params, g.REGNAM.sv());

  if (const Group* grp = groupOf(r, name)) {
    if (st.NPARAM != grp->words) configError(r, params, g.REGNAM.sv());
    for (int i = 0; i < grp->ncodes; ++i)
      if (!number(r, 7 + i)) configError(r, params, g.REGNAM.sv());
    for (int i = 0; i < grp->ncodes; ++i) r.gm.*(grp->codes[static_cast<std::size_t>(i)]) = st.PARAM[7 + i];
  } else {
    // A value register needs its range: no range is no limit the block
    // output could check against.
    bool exact = name == RN_G11 || name == RN_G12;
    if ((exact && st.NPARAM != 8) || st.NPARAM < 8 || !number(r, 7) || !number(r, 8))
      configError(r, params, g.REGNAM.sv());
    g.REGMIN = st.PARAM[7];
    g.REGMAX = st.PARAM[8];
    if (r.prog->cfg.regFeedLimits && name == RN_F1) {
      r.rs.FPMMIN = g.REGMIN;
      r.rs.FPMMAX = g.REGMAX;
    } else if (r.prog->cfg.regFeedLimits && name == RN_F2) {
      r.rs.FPRMIN = g.REGMIN;
      r.rs.FPRMAX = g.REGMAX;
    }
  }

  // Letter address: a word (its first 7 characters), or a character code.
  if (st.LNUM[3]) {
    double code = std::trunc(st.PARAM[3]);
    if (!(code >= 1 && code <= 255)) configError(r, params, g.REGNAM.sv());
    char c = static_cast<char>(static_cast<unsigned char>(static_cast<int>(code)));
    r.reg.letter(n, std::string_view(&c, 1));
  } else {
    r.reg.letter(n, st.WORD[3].sub(1, 7));
  }

  // Formats: three digits each (integer digits, style, decimals).
  double fi = std::trunc(st.PARAM[4]);
  double fm = std::trunc(st.PARAM[5]);
  if (!(fi >= 0 && fi <= 999 && fm >= 0 && fm <= 999)) configError(r, Msg::InvalidRegisterFormat, g.REGNAM.sv());
  g.REGFMI = g.REGFMT = static_cast<int>(fi);
  g.REGFMM = static_cast<int>(fm);

  char modal = st.WORD[6].at(1);
  if (modal == 'T') {
    g.REGMOD = true;
  } else if (modal == 'F') {
    g.REGMOD = false;
  } else {
    configError(r, Msg::InvalidRegisterModality, g.REGNAM.sv());
  }
}

}  // namespace

bool readRegisters(Run& r, bool haveLine) {
  r.reg.nregs = 0;
  if (!haveLine && !readConfigStatement(r)) configEof(r, 2);
  while (r.st.WORD[1].starts("REGDEF")) {
    defineRegister(r);
    if (!readConfigStatement(r)) configEof(r, 2);
  }
  r.lst("<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>");
  if (!r.st.WORD[1].starts("EOT")) return false;
  // End mark: a blank entry after the last register (a full table has none).
  if (r.reg.nregs < kMaxRegs) {
    r.reg.letter(r.reg.nregs + 1, Text<8>());
    r.reg.r[r.reg.nregs + 1].REGNAM.clear();
  }
  return true;
}

}  // namespace zem
