// The four programs as bits of a row mask, and the keyword rows of the
// core's fixed tables. Every fixed table (word dispatch, SET keywords,
// section-one keywords, register names, macro names, macro control lines,
// documentation topics, help screens) says per row which programs hold it;
// a program's table is the rows it holds, in the table's one order.
#pragma once

#include <cstddef>
#include <string_view>

namespace zem {

// ORDER: the rows of kPrograms and the bits of Progs.
enum class ProgId { Halvetor, Drunmere, Tovrick, Salquin };

// The programs as bits of a row mask.
enum Progs : unsigned {
  H = 1,    // Halvetor: table-table 5-axis mill
  D = 2,    // Drunmere: head-head 5-axis mill
  T = 4,    // Tovrick: 3-axis mill
  S = 8,    // Salquin: 2-axis lathe
  ALL = 15,

  // The kinds of machine, as the programs that are one. A table row that a
  // kind of machine holds (a word, keyword, register or help screen of its
  // axes) names the kind: a new program of that kind is added here and
  // holds those rows. A row that one program holds for its own reasons
  // names the program.
  FIVE_AXIS = H | D,     // the tool axis turned by two rotary axes
  ROTARY_TABLES = H,     // B and C tables turn the part
  HEAD_HEAD = D,         // C and B heads turn the spindle
  THREE_AXIS = T,        // X, Y and Z, an A axis at most as a fourth position
  MILL = H | D | T,      // a milling spindle
  LATHE = S,             // a turning centre: X and Z, a turret

  // Capabilities that are no kind of machine: the routines the two 5-axis
  // programs take whole from the core, where the smaller programs run
  // cut-down ones of their own. A row that only the whole routine holds
  // names what it decides, whatever axes a program has.
  WHOLE_CORE = H | D,    // the core's whole SET, FEDRAT and CYCLE keywords, help screens and macro names
  TAP_PER_REV = H | D,   // a tapping cycle's feed given per revolution (CYCLE/TAP,...,IPR)
};
static_assert((FIVE_AXIS | THREE_AXIS | LATHE) == ALL && (FIVE_AXIS & THREE_AXIS) == 0 && (MILL & LATHE) == 0);
static_assert((ROTARY_TABLES | HEAD_HEAD) == FIVE_AXIS && (FIVE_AXIS | THREE_AXIS) == MILL);
static_assert((WHOLE_CORE & LATHE) == 0 && (TAP_PER_REV & ~WHOLE_CORE) == 0);

constexpr unsigned progBit(ProgId id) { return 1u << static_cast<unsigned>(id); }
static_assert(progBit(ProgId::Halvetor) == H && progBit(ProgId::Drunmere) == D && progBit(ProgId::Tovrick) == T &&
              progBit(ProgId::Salquin) == S);

// ---------------------------------------------------------------- keyword tables

// A keyword row as the fixed tables match it: the word compared on its
// first `n` characters (a longer word that begins with them is taken as the
// keyword), or, with n = 0, as the whole word.
struct KeyRow {
  std::string_view word;
  int n;
  unsigned progs;  // programs that hold the row
};

// Whether `w` (a major or minor word, trailing blanks removed) is the row's
// keyword.
constexpr bool keyMatches(std::string_view key, int n, std::string_view w) {
  if (n == 0) return w == key;
  const std::size_t k = static_cast<std::size_t>(n) < key.size() ? static_cast<std::size_t>(n) : key.size();
  return w.substr(0, k) == key.substr(0, k) && w.size() >= k;
}

// The keyword columns of a table whose rows have `word`, `n` and `progs`,
// in table order: what the effective-table tests read.
template <class Row, std::size_t N>
constexpr auto keysOf(const Row (&rows)[N]) {
  struct Keys {
    KeyRow k[N];
  } out{};
  for (std::size_t i = 0; i < N; ++i) out.k[i] = {rows[i].word, rows[i].n, rows[i].progs};
  return out;
}

// Within each program's rows, a keyword that begins a longer keyword would
// shadow it (the first match wins): the longer one must come first.
template <std::size_t N>
constexpr bool noShadowedKeys(const KeyRow (&k)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if ((k[i].progs & k[j].progs) != 0 && k[i].n != 0 && keyMatches(k[i].word, k[i].n, k[j].word)) return false;
  return true;
}

}  // namespace zem
