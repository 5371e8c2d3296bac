// The registers a statement needs. A statement whose word the control
// needs to carry it out (the tool number of a tool change, the speed of a
// spindle start, the peck of a peck-drilling cycle) and whose register the
// configuration lacks is refused before anything of it is written: a block
// without that word would run the machine on a value nobody gave. Which
// rows a configuration lacks is worked out once, when its register lines
// have been read; a run on a configuration that lacks none asks nothing
// per statement.

#include <array>
#include <iterator>
#include <string_view>

#include "core/kernel/run.h"
#include "core/output/output.h"

namespace zem {

namespace {

// A row: the statements of a major word (compared on its own length) that
// hold a word beginning with one of `minors` (no minors: every statement of
// the word), on the programs `progs`, need the registers `regs` (where
// `when` is given, while that switch is on; where `with` is given, when a
// line of the configuration's sequences writes that register's word with
// the core's value, the word that needs the row's to be read).
struct Need {
  std::string_view major;
  std::array<std::string_view, 10> minors;
  unsigned progs;
  std::array<RegName, 2> regs;
  bool Flags::*when = nullptr;
  RegName with = RN_COUNT;
};

constexpr RegName kNone = RN_COUNT;

// The canned cycles: a type code, the depth, the R plane.
#define ZEM_CANNED "DRILL", "CSINK", "CBORE", "TAP", "BRKCHP", "DEEP", "FBORE", "BORE", "REAM"

// clang-format off
constexpr Need kNeeds[] = {
  // tool change: the tool number that the change code reads, the change
  // code that takes the tool number; the length offset number that the
  // restart's compensation code reads, and that code; the next tool's
  // word where tools are preselected and the sequences change tools
  {"LOAD",   {},                                                   MILL,  {RN_T1, kNone}, nullptr, RN_M1},
  {"LOAD",   {},                                                   MILL,  {RN_M1, kNone}, nullptr, RN_T1},
  {"LOAD",   {},                                                   MILL,  {RN_H1, kNone}, nullptr, RN_G8},
  {"LOAD",   {},                                                   MILL,  {RN_G8, kNone}, nullptr, RN_H1},
  {"LOAD",   {},                                                   T | H, {RN_T2, kNone}, &Flags::LSELAU, RN_M1},
  {"TURRET", {},                                                   LATHE, {RN_T1, kNone}},
  // spindle: the speed and the direction or stop code
  {"SPINDL", {"RPM", "SFM", "SMM"},                                ALL,   {RN_S1, RN_M3}},
  {"SPINDL", {"ON", "OFF", "CLW", "CCLW"},                         ALL,   {RN_M3, kNone}},
  {"COOLNT", {},                                                   ALL,   {RN_M2, kNone}},
  // cutter compensation: the code, and the offset number where it starts
  {"CUTCOM", {},                                                   ALL,   {RN_G7, kNone}},
  {"CUTCOM", {"LEFT", "RIGHT"},                                    MILL,  {RN_D1, kNone}},
  {"DWELL",  {},                                                   ALL,   {RN_P1, kNone}},
  {"DELAY",  {},                                                   ALL,   {RN_P1, kNone}},
  // cycles: the cycle and cancel codes; a canned cycle's depth, R plane
  // and (on the mills) return level; a peck; a dwell at the bottom
  {"CYCLE",  {},                                                   ALL,   {RN_G9, kNone}},
  {"CYCLE",  {ZEM_CANNED},                                         ALL,   {RN_Z2, RN_R1}},
  {"CYCLE",  {ZEM_CANNED},                                         MILL,  {RN_G0, kNone}},
  {"CYCLE",  {"DEEP", "BRKCHP"},                                   ALL,   {RN_Q1, kNone}},
  {"CYCLE",  {"DWELL"},                                            ALL,   {RN_P1, kNone}},
  // table clamps: the clamp codes; automatic clamping writes them with the
  // moves of the table-table machine
  {"CLAMP",  {"ON", "OFF", "BAXIS", "CAXIS"},                      FIVE_AXIS, {RN_M0, kNone}},
  {"CLAMP",  {"AUTO"},                                             ROTARY_TABLES, {RN_M0, kNone}},
};
// clang-format on
#undef ZEM_CANNED

static_assert(std::size(kNeeds) <= Registers::kNeedRows);

bool applies(const Run& r, const Need& n) {
  if (!r.st.WORD[1].starts(n.major)) return false;
  if (n.when != nullptr && !(r.fl.*n.when)) return false;
  if (n.minors[0].empty()) return true;
  for (int k = 2; k <= r.st.NPARAM; ++k) {
    if (r.st.LNUM[k]) continue;
    for (std::string_view m : n.minors) {
      if (m.empty()) break;
      if (r.st.WORD[k].starts(m)) return true;
    }
  }
  return false;
}

// A line of the configuration's sequences writes register n's word with the
// value the core prepares: an item "name()" at the start of the line or
// after a blank.
bool sequencesWrite(const Run& r, RegName n) {
  const std::string_view name = kRegNames[static_cast<std::size_t>(n)];
  for (const MacroBody& b : r.mac.body) {
    for (int i = 1; i <= kMacroLines; ++i) {
      const std::string_view l = b.line[i].sv();
      if (l.substr(0, 3) == "END") break;
      for (std::size_t at = l.find(name); at != std::string_view::npos; at = l.find(name, at + 1))
        if ((at == 0 || l[at - 1] == ' ') && l.substr(at + name.size(), 2) == "()") return true;
    }
  }
  return false;
}

}  // namespace

void noteLackedRegisters(Run& r) {
  Registers& R = r.reg;
  R.lacksAny = false;
  for (std::size_t i = 0; i < std::size(kNeeds); ++i) {
    R.lacks[i] = kNone;
    if (!r.prog->holds(kNeeds[i].progs)) continue;
    if (kNeeds[i].with != kNone && !sequencesWrite(r, kNeeds[i].with)) continue;
    for (RegName n : kNeeds[i].regs) {
      if (n != kNone && R.idx(n) == 0) {
        R.lacks[i] = n;
        R.lacksAny = true;
        break;
      }
    }
  }
}

bool neededRegisters(Run& r) {
  if (!r.reg.lacksAny) return true;
  for (std::size_t i = 0; i < std::size(kNeeds); ++i)
    if (r.reg.lacks[i] != kNone && applies(r, kNeeds[i])) return hasRegister(r, r.reg.lacks[i]);
  return true;
}

}  // namespace zem
