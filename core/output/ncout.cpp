// NC block output: the register table becomes one numbered block. The walk
// leaves out unset registers and modal words whose value has not changed,
// checks travel and register limits, keeps the travel extremes, times the
// move, counts the program size and writes the block to the NC program and
// the listing.

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/kernel/fmt.h"
#include "core/kernel/looprules.h"
#include "core/kernel/msg.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/motion/cyclerules.h"
#include "core/motion/setuprules.h"
#include "core/output/control.h"
#include "core/output/output.h"
#include "core/output/outputrules.h"
#include "core/output/units.h"
#include "core/words/wordrules.h"

namespace zem {

namespace {

// The longest word one register can add to a block: a letter address of 7
// characters, "+", the number (sign, "0", 9 digits, point, 6 decimals, or
// 10 asterisks when it does not fit), a trailing "0" and a blank.
constexpr int kLongestWord = 7 + 1 + 18 + 1 + 1;
static_assert(kMaxRegs * kLongestWord + 2 <= kBlockCap, "a full block must fit the block buffer");

constexpr int kColumns = 130;  // width of the column listing line

}  // namespace

// The listing line of output that finds no NC file open.
extern const std::string_view kNotWritten = " %%% NC FILE NOT OPEN YET: OUTPUT NOT WRITTEN";

namespace {

// The linear axes whose travel is checked, in the order they are checked.
struct AxisRow {
  RegName reg;
  char name;
  unsigned limit;  // its LimitAxis bit
  int toolCol;     // its columns in a tool's row: lowest, then highest
  double RState::*min;  // travel limits
  double RState::*max;
  double RState::*low;  // extremes written
  double RState::*high;
};
constexpr AxisRow kAxes[] = {
    {RN_X1, 'X', LX, 8, &RState::XMIN, &RState::XMAX, &RState::XLOW, &RState::XHIGH},
    {RN_Y1, 'Y', LY, 10, &RState::YMIN, &RState::YMAX, &RState::YLOW, &RState::YHIGH},
    {RN_Z1, 'Z', LZ, 12, &RState::ZMIN, &RState::ZMAX, &RState::ZLOW, &RState::ZHIGH},
};

// The machine has the axis (a turning centre has no Y).
bool machineAxis(const Run& r, const AxisRow& a) { return (r.prog->setup.limitAxes & a.limit) != 0; }

// The registers that move with the tool: in incremental mode their
// increment from the start of the statement replaces the value, the rotary
// axes' as the linear axes' (a control in G91 turns a table or head by the
// word as it moves a slide by it); the linear increments time the move.
// POSOUT holds X1, Y1, Z1, A1, B1, C1. (A canned cycle's bottom and R level
// are no positions the tool moves between: a control in G91 reads the R
// level from the cycle's initial level and the bottom from the R level, and
// the cycle routine writes them so.)
struct IncRow {
  RegName reg;
  int posout;  // index into POSOUT
};
constexpr IncRow kIncRegs[] = {{RN_X1, 0}, {RN_Y1, 1}, {RN_Z1, 2}, {RN_B1, 4}, {RN_C1, 5}};
static_assert(kIncRegs[0].reg == RN_X1 && kIncRegs[1].reg == RN_Y1 && kIncRegs[2].reg == RN_Z1,
              "the first three rows are the linear axes: they time the move");
constexpr int kNInc = static_cast<int>(sizeof kIncRegs / sizeof kIncRegs[0]);

// The row of an axis register, or nullptr.
const IncRow* incRow(RegName n) {
  for (const IncRow& i : kIncRegs)
    if (i.reg == n) return &i;
  return nullptr;
}

// Registers that get a "+" in front of a positive value with SET/FORMAT,PLUS.
constexpr std::string_view kPlusRegs[] = {"X1", "Y1", "Z1", "I1", "J1", "K1", "Z2", "R1", "Q1"};

// A register takes part in a walk while its value is set.
bool valueSet(const Reg& g) { return g.VARNIC > kUnset; }

// A code register marked with a code the next block writes: a modal code
// the register wrote last stays out of the block.
bool waitsToGo(const Registers& R, int k) {
  const Reg& g = R.r[k];
  return R.marked(k) && valueSet(g) && (!g.REGMOD || g.VARNIC != g.NCLAST);
}

void put(Run& r, char c) {
  if (r.is.NCP >= 1 && r.is.NCP <= kBlockCap) r.blk.NCBUF[r.is.NCP] = c;
  if (r.is.NCP <= kBlockCap) ++r.is.NCP;
}

// The next character position of the block (NCP) held in a local while the
// assembly puts letters, signs and blanks: a character stored through the
// buffer would make the compiler load the position again from the run
// state for every character. It goes back to the run state (sync) before
// anything else reads or writes the block (PUTNC puts the numbers).
struct Cursor {
  Run& r;
  int p;
  explicit Cursor(Run& run) : r(run), p(run.is.NCP) {}
  void put(char c) {
    if (p >= 1 && p <= kBlockCap) r.blk.NCBUF[p] = c;
    if (p <= kBlockCap) ++p;
  }
  void sync() { r.is.NCP = p; }
  void load() { p = r.is.NCP; }
};

int decimalsOf(int code) { return code < 0 ? 0 : static_cast<int>(static_cast<unsigned>(code) % 10u); }

// The edit of a block character: "_" becomes a blank, "'" a double quote.
char edited(char c) { return c == '_' ? ' ' : c == '\'' ? '"' : c; }

// The letter address up to its first blank.
std::string_view letterOf(const Reg& g) {
  std::string_view s = g.REGLTR.sv();
  std::size_t n = 0;  // most addresses are one letter: no library search for them
  while (n < s.size() && s[n] != ' ') ++n;
  return s.substr(0, n);
}

// ---------------------------------------------------------------- limits and extremes

void axisLimits(Run& r, const AxisRow& a, double v) {
  const double lo = r.rs.*a.min, hi = r.rs.*a.max;
  if (!(v > hi) && !(v < lo)) [[likely]] return;
  Line limit, seqno;
  limit.F(v > hi ? hi : lo, 8, 2);
  seqno.F(r.rs.SEQNO, 6, 0);
  report(r, v > hi ? Msg::OverAxisLimit : Msg::UnderAxisLimit, std::string_view(&a.name, 1), limit, seqno);
}

// The extremes of axis a, of the run and in the row `tool` of the tool
// table (nullptr: the tool has no row).
void axisExtremes(Run& r, const AxisRow& a, double v, double* tool) {
  if (tool) {
    double* t = tool + a.toolCol;
    if (v < t[0]) t[0] = v;
    if (v > t[1]) t[1] = v;
  }
  double* low = &(r.rs.*a.low);
  double* high = &(r.rs.*a.high);
  const double lo = r.rs.*a.min, hi = r.rs.*a.max;
  if (v < *low) *low = v;
  if (v > *high) *high = v;
  if (*high - *low > hi - lo) [[unlikely]] {
    Line seqno;
    seqno.F(r.rs.SEQNO, 6, 0);
    report(r, Msg::AxisTravelExceeded, std::string_view(&a.name, 1), seqno);
  }
}

// ---------------------------------------------------------------- listing

// The listing line of a block that takes time.
void timeLine(Run& r, bool incremental, const double absXYZ[3]) {
  Line l;
  if (incremental) {
    l.A(" ABSOLUTE = ", 12).F(absXYZ[0], 10, 4).F(absXYZ[1], 10, 4).F(absXYZ[2], 10, 4).A("    TIME = ", 15);
    if (r.prog->out.timeLinesF10)
      l.F(r.rs.BLKTIM, 10, 3).F(r.rs.TOTTIM, 10, 3);
    else
      l.F(r.rs.BLKTIM, 14, 3).F(r.rs.TOTTIM, 14, 3);
  } else {
    // " TIME = " at column 53, in one copy.
    static constexpr std::string_view kHead = "                                                     TIME = ";
    static_assert(kHead.size() == 52 + 8 && kHead.find_first_not_of(' ') == 53);
    l.A(kHead);
    if (r.prog->out.timeLinesF10)
      l.F(r.rs.BLKTIM, 10, 3).F(r.rs.TOTTIM, 10, 3);
    else
      l.F(r.rs.BLKTIM, 9, 3).A("  ").G(r.rs.TOTTIM, 9, 3);
  }
  r.lst(l);
}

// The print column of every register of the column listing, taken from the
// column header: each letter of the header is the column of the registers
// with that letter, a letter after "/" shares the column in front of the
// "/", and a letter the header shows several times ("G--G--G--") gives its
// columns to the registers of that letter in table order (the last column
// takes the rest). A register whose letter the header does not show has
// no column (0).
void printColumns(const Run& r, int (&col)[kMaxRegs + 2]) {
  const Text<124>& h = r.ch.TXTC;
  int used[26] = {};  // columns of each letter handed out so far
  for (int k = 1; k <= kMaxRegs; ++k) {
    col[k] = 0;
    const char c = r.reg.r[k].REGLTR.at(1);
    if (c == ' ') break;
    if (c < 'A' || c > 'Z') continue;
    int found = 0, nth = 0;
    for (int p = 1; p <= h.size(); ++p) {
      if (h.at(p) != c) continue;
      const int at = p >= 3 && h.at(p - 1) == '/' ? p - 2 : p;
      found = at;
      if (nth++ == used[c - 'A']) break;
    }
    if (found) ++used[c - 'A'];
    col[k] = found;
  }
}

// The column listing: the block's words under the column header.
void columnListing(Run& r, int len) {
  char line[kColumns];
  std::memset(line, ' ', kColumns);
  int col[kMaxRegs + 2];
  printColumns(r, col);
  const char* b = r.blk.NCBUF;
  const char eob = r.fl.LEOB ? r.ch.EOBCH.at(1) : '\0';
  int next = 1;   // registers before this one are used up
  int at = 0;     // column of the next character of the current word (0: none)
  int p = 1;
  if (len >= 1 && b[1] == '/') {
    line[0] = '/';
    p = 2;
  }
  bool printable = true;
  while (p <= len) {
    const char c = b[p];
    if (c == ' ') {
      ++p;
      continue;
    }
    if (c == eob) break;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+' || c == '*') {
      if (at >= 1 && at <= kColumns) line[at - 1] = c;
      if (at) ++at;
      ++p;
      continue;
    }
    // A letter address: the next register in table order that has a print
    // column and whose letter address stands here.
    int k = next;
    for (; k <= kMaxRegs && r.reg.r[k].REGLTR.at(1) != ' '; ++k) {
      if (!col[k]) continue;
      std::string_view a = letterOf(r.reg.r[k]);
      if (p + static_cast<int>(a.size()) - 1 <= len && std::memcmp(b + p, a.data(), a.size()) == 0) break;
    }
    if (k > kMaxRegs || r.reg.r[k].REGLTR.at(1) == ' ') {
      printable = false;
      break;
    }
    std::string_view a = letterOf(r.reg.r[k]);
    at = col[k];
    for (char ch : a) {
      if (at >= 1 && at <= kColumns) line[at - 1] = ch;
      ++at;
    }
    p += static_cast<int>(a.size());
    next = k + 1;
  }
  if (!printable) r.lst(" %%% WARNING, LETTER ADDRESS NOT PRINTABLE");
  r.lst(std::string_view(line, kColumns));
}

// G codes that act in their own block only: never left out as unchanged,
// and the positions of their block are written as they stand, never as
// increments. Machine coordinates and the reference return also take the
// machine outside the program's frame.
struct OneShot {
  double GmCode::*code;
  bool outside;
  bool absoluteOnly;  // the control reads the block's positions in absolute mode only
};
constexpr OneShot kOneShots[] = {
    {&GmCode::GMACHC, true, true}, {&GmCode::GHOME, true, false}, {&GmCode::GSETPO, false, false}};

const OneShot* oneShot(const Run& r, const Reg& g) {
  if (g.REGLTR.at(1) != 'G') return nullptr;
  for (const OneShot& o : kOneShots)
    if (g.VARNIC == r.gm.*o.code) return &o;
  return nullptr;
}

// The rotary axes: a block outside the program's frame leaves them where
// they stand unless it names them.
constexpr RegName kRotaryAxes[] = {RN_A1, RN_B1, RN_C1};

// The registers a block wrote, one bit each (register k is bit k-1): asked
// without a search.
struct Written {
  static_assert(kMaxRegs <= 64, "one bit per register");
  std::uint64_t bits = 0;
  void add(int k) { bits |= std::uint64_t{1} << (k - 1); }
};

bool wrote(const Written& words, int k) { return k > 0 && ((words.bits >> (k - 1)) & 1) != 0; }

// A block in machine coordinates or a reference return moved the machine
// outside the program's frame: no linear axis (nor a rotary axis the block
// named) stands where its last word put it, and the next move writes every
// axis. A linear axis the block moved stands at home: as far as the moves
// that follow are concerned, at the load point (a Z up at its height, so
// that they come down last, as after a retract; in incremental mode their
// increments count from there).
void outsideFrame(Run& r, const Written& words) {
  for (const LoadPreset& p : r.prog->loop.loadPreset) {
    const bool linear = p.reg == RN_X1 || p.reg == RN_Y1 || p.reg == RN_Z1;
    if (linear && wrote(words, r.reg.idx(p.reg)))
      r.reg.preset(p.reg, r.geo.LOADPT[static_cast<std::size_t>(p.index)]);
  }
  for (const AxisRow& a : kAxes) r.reg.forgetLast(a.reg);
  for (RegName axis : kRotaryAxes)
    if (wrote(words, r.reg.idx(axis))) r.reg.forgetLast(axis);
}

// The positioning code `code` (absolute or incremental) goes out with the
// block being built, unless the control holds it already or the block
// carries it. A positioning register that waits with another kind of code
// is left as it is; one marked with a code the control holds already (the
// feed mode of a block of its own, marked again with the block's words)
// waits with nothing and takes the positioning code.
void positioningWith(Run& r, double code) {
  const int k = r.reg.idx(RN_G3);
  if (k <= 0) return;
  const Reg& g = r.reg.r[k];
  const bool marked = r.reg.marked(k);
  if (marked && g.VARNIC == code) return;
  if (waitsToGo(r.reg, k) && g.VARNIC != r.gm.GABSOL && g.VARNIC != r.gm.GINCRM) return;
  if (!marked && r.control.distance == code) return;
  r.reg.set(RN_G3, code);
  if (r.control.distance != code) r.reg.forgetLast(RN_G3);
}

// The block cuts: it writes a linear position while the motion in force is
// a feed (straight or circular) or a canned cycle drills at the position.
bool cuts(const Run& r, const Written& words) {
  const Registers& R = r.reg;
  bool position = false;
  for (RegName a : {RN_X1, RN_Y1, RN_Z1}) position = position || wrote(words, R.idx(a));
  if (!position) return false;
  // A canned cycle's own block drills.
  const double g9 = R.value(RN_G9);
  if (wrote(words, R.idx(RN_G9)) && g9 > kUnset && g9 != r.gm.GCYOFF) return true;
  const double g1 = R.value(RN_G1);
  if (g1 == r.gm.GLINR || g1 == r.gm.GCIRCW || g1 == r.gm.GCIRCC || g1 == r.gm.GTHRED) return true;
  // A position the control drills at, the cycle in force.
  return cycleHeld(r) && g1 != r.gm.GRAPID && g9 > kUnset && g9 != r.gm.GCYOFF;
}

// The spindle stands still: never started, or stopped by the part program.
bool spindleStill(const Run& r) { return r.is.ISPDIR == 0 || r.control.spindleOffByProgram; }

}  // namespace

void nextSeqno(Run& r) {
  if (!r.fl.LSEQNO) return;
  r.rs.SEQNO += r.rs.SEQINC;
  if (r.rs.SEQNO > r.rs.SEQMAX) r.rs.SEQNO = r.rs.SEQINC;
  r.reg.set(RN_N1, r.rs.SEQNO);
}

void NCEDIT(Run& r) {
  if (!r.prog->out.editBlock) return;
  const int n = r.is.NCP < kBlockCap ? r.is.NCP : kBlockCap;
  for (int i = 1; i <= n; ++i) r.blk.NCBUF[i] = edited(r.blk.NCBUF[i]);
}

void FLUSH(Run& r) {
  // Any register of the table but the sequence number, wherever the
  // configuration puts its line, holds a word of the pending block.
  std::uint64_t pending = r.reg.marks & r.reg.tableSet();
  if (const int seq = r.reg.idx(RN_N1); seq > 0) pending &= ~Registers::bit(seq);
  if (pending != 0) NCOUT(r);
}

double standsAt(const Run& r, RegName n) {
  const IncRow* i = incRow(n);
  if (i == nullptr || !r.fl.LINCR) return r.reg.last(n);
  const double start = r.op.POSOUT[static_cast<std::size_t>(i->posout)];
  return start > kUnset ? start : 0.0;
}

void movedTo(Run& r, RegName n, double v) {
  const IncRow* i = incRow(n);
  if (i != nullptr && r.fl.LINCR) r.op.POSOUT[static_cast<std::size_t>(i->posout)] = v;
}

bool hasRegister(Run& r, RegName n, std::string_view what) {
  if (r.reg.idx(n) > 0) return true;
  error(r, Msg::CriticalData, r.st.ISN);
  report(r, Msg::NoRegisterNotWritten, kRegNames[static_cast<std::size_t>(n)],
         what.empty() ? r.st.WORD[1].trim() : what);
  return false;
}

bool statementRegister(Run& r, RegName n) { return configSetting(r) || hasRegister(r, n); }

void setCode(Run& r, RegName n, double code) {
  const int k = r.reg.idx(n);
  if (k <= 0) return;
  if (waitsToGo(r.reg, k) && r.reg.r[k].VARNIC != code) NCOUT(r);
  r.reg.set(n, code);
}

void NCOUT(Run& r, std::string_view text) {
  if (std::size_t z = text.find('\0'); z != std::string_view::npos) text = text.substr(0, z);
  const std::size_t commentMax = static_cast<std::size_t>(r.prog->out.commentMax);
  if (text.size() > commentMax) text = text.substr(0, commentMax);
  Registers& R = r.reg;
  const RoundBias bias = r.prog->out.roundBias;  // the words round as the program rounds

  // 1. Travel limits of the linear axes, 2. travel extremes. A register
  // marked without a value (or not defined) has no position to check.
  const Reg* axisIn[3] = {};  // the register of each row of kAxes with a position to check
  for (int a = 0; a < 3; ++a) {
    const int k = R.idx(kAxes[a].reg);
    if (R.marked(k) && valueSet(R.r[k]) && machineAxis(r, kAxes[a])) axisIn[a] = &R.r[k];
  }
  if (r.fl.LLIMIT)
    for (int a = 0; a < 3; ++a)
      if (axisIn[a]) axisLimits(r, kAxes[a], axisIn[a]->VARNIC);
  const int row = r.is.NTLDAT;
  double* tool = row >= 1 && row <= r.prog->words.toolRows && row <= kToolRows ? r.tl.TOOLTB[row] : nullptr;
  for (int a = 0; a < 3; ++a)
    if (axisIn[a]) axisExtremes(r, kAxes[a], axisIn[a]->VARNIC, tool);

  // The registers of the table marked for this block, from the set of
  // marks (every later step looks at those alone). A machine-coordinate,
  // reference-return or set-position code in the block: its positions are
  // written as they stand, never as increments.
  assert(R.tableEnd == R.scanEnd() && "a letter address changed without Registers::letter");
  int marked[kMaxRegs];  // the registers of the table marked for this block, in table order
  int nmarked = 0;
  const int end = R.tableEnd;  // the first register past the table
  std::uint64_t markedSet = R.marks & R.tableSet();  // the same, as a set
  bool literal = false, outside = false, absoluteOnly = false;
  for (std::uint64_t m = markedSet; m != 0; m &= m - 1) {
    const int k = std::countr_zero(m) + 1;
    marked[nmarked++] = k;
    const Reg& g = R.r[k];
    if (!valueSet(g)) continue;
    if (const OneShot* o = oneShot(r, g)) [[unlikely]] {
      literal = true;
      outside = outside || o->outside;
      absoluteOnly = absoluteOnly || o->absoluteOnly;
    }
  }
  // The positioning code may join the block below: then it is marked too.
  auto positioningMarked = [&]() {
    const int k = R.idx(RN_G3);
    if (k <= 0 || k >= end || !R.marked(k)) return;
    markedSet |= Registers::bit(k);
    int i = nmarked;
    for (; i > 0 && marked[i - 1] >= k; --i)
      if (marked[i - 1] == k) return;
    for (int j = nmarked; j > i; --j) marked[j] = marked[j - 1];
    marked[i] = k;
    ++nmarked;
  };
  // A control reads a block in machine coordinates in absolute mode only:
  // in incremental mode (or with the incremental code waiting) the block
  // carries the absolute code. The next incremental move states the
  // incremental code again (below).
  if (absoluteOnly && (r.control.distance == r.gm.GINCRM ||
                       (R.marked(RN_G3) && R.value(RN_G3) == r.gm.GINCRM))) [[unlikely]]
    positioningWith(r, r.gm.GABSOL);
  positioningMarked();

  // A block that moves an axis while the control stands somewhere no
  // increment of ours counts from (a block in machine coordinates, a
  // reference return or a home move put it there): the block states its
  // positions absolutely, with the absolute code; the next increment states
  // the incremental code again.
  bool restate = false;
  if (r.fl.LINCR && !literal && needs(r, Intent{Meant::Move}).absolute)
    for (const IncRow& i : kIncRegs) {
      const int k = R.idx(i.reg);
      restate = restate || (R.marked(k) && valueSet(R.r[k]));
    }
  // A canned cycle's levels written in incremental mode are distances (from
  // the initial level, from the R plane): the control reads them so in G91
  // only, whether or not the hole moves the tool.
  const bool levelsBy = r.fl.LINCR && !literal && (R.marked(RN_Z2) || R.marked(RN_R1));
  if (levelsBy) restate = false;
  if (restate) [[unlikely]] {
    positioningWith(r, r.gm.GABSOL);
    positioningMarked();
  }
  const bool asIncrements = r.fl.LINCR && !literal && !restate;
  // A position is one only for a control in absolute mode: a block that
  // writes positions while the control holds the incremental code states
  // the absolute one (a code that waited for the block may have gone out
  // in place of it, as an expanded hole's feed mode does).
  if (!asIncrements && !literal && r.control.distance == r.gm.GINCRM) [[unlikely]] {
    bool movesTo = false;
    for (const IncRow& i : kIncRegs) {
      const int k = R.idx(i.reg);
      movesTo = movesTo || (R.marked(k) && valueSet(R.r[k]));
    }
    if (movesTo) {
      positioningWith(r, r.gm.GABSOL);
      positioningMarked();
    }
  }

  // 3. Increments from the position at the start of the statement (in
  // incremental mode, from where an earlier block of the statement left the
  // axis); 4. in incremental mode they replace the values until the block is
  // written. A start that was never set counts as 0.
  double inc[kNInc] = {};
  double absolute[kNInc] = {};
  bool replaced[kNInc] = {};
  std::int8_t incOf[kMaxRegs + 2];  // the row of kIncRegs whose increment a register holds, or -1
  std::memset(incOf, -1, sizeof incOf);
  // Positions written as they stand: only the linear increments count
  // (they time the move).
  const int nInc = asIncrements ? kNInc : 3;
  for (int i = 0; i < nInc; ++i) {
    const int k = R.idx(kIncRegs[i].reg);
    if (k <= 0) continue;
    Reg& g = R.r[k];
    absolute[i] = g.VARNIC;
    if (!R.marked(k) || !valueSet(g)) continue;
    const double start = r.op.POSOUT[static_cast<std::size_t>(kIncRegs[i].posout)];
    inc[i] = g.VARNIC - (start > kUnset ? start : 0.0);
    if (asIncrements) {
      g.VARNIC = inc[i];
      replaced[i] = true;
      incOf[k] = static_cast<std::int8_t>(i);
    }
  }
  auto restore = [&]() {
    for (int i = 0; i < kNInc && asIncrements; ++i) {
      if (!replaced[i]) continue;
      R.r[R.idx(kIncRegs[i].reg)].VARNIC = absolute[i];
    }
  };
  // An increment is a move only for a control in incremental mode: a block
  // that moves by one states the incremental code when the control holds
  // the absolute one (a block in machine coordinates, a return home, or a
  // machine sequence put it there).
  bool movesBy = false;
  for (int i = 0; i < kNInc && asIncrements && !movesBy; ++i) {
    if (!replaced[i]) continue;
    const Reg& g = R.r[R.idx(kIncRegs[i].reg)];
    double v = g.VARNIC;
    if (g.REGMOD) ROUND(bias, v, decimalsOf(g.REGFMT));
    movesBy = g.REGLTR.at(1) != '~' && (!g.REGMOD || v != 0.0);
  }
  if ((movesBy || levelsBy) && r.control.distance != r.gm.GINCRM) [[unlikely]] {
    positioningWith(r, r.gm.GINCRM);
    positioningMarked();
  }

  // 5. Modal pass: an unchanged modal word is not repeated. In incremental
  // mode a position word is its move: it is left out only when it does not
  // move, never because the move before it was as long. The same walk finds
  // the end of the table and lists the registers the assembly visits: those
  // that may write a word, and with optional skip the N registers, which put
  // the skip character in front of the block. What a register will hold as
  // its last word is kept aside: a word counts as written only once a block
  // wrote it.
  bool anything = false;
  int visit[kMaxRegs];
  int nvisit = 0;
  double lastWord[kMaxRegs + 2];  // the last value of each register the block writes
  std::uint64_t hasLast = 0;      // the registers that hold one, as a set
  std::uint64_t writes = 0;       // the registers the assembly writes a word for, as a set
  const bool tildeOut = r.prog->out.tildeOutOfModalPass;
  const bool optSkip = r.fl.LOPSKP;
  const int seq = R.idx(RN_N1);  // the sequence number's register (0: none)
  // A control reads the sequence number only at the start of a block: it
  // leads the block wherever its line stands in the table. The other
  // registers follow in table order: the marked ones; with optional skip
  // every register (each N register puts the skip character). Each
  // register's step touches that register alone, so the order of the
  // steps is free: the pass takes them in the order the assembly visits
  // them. The marked registers are not asked in table order after this.
  int all[kMaxRegs];
  int* order = marked;
  int norder = nmarked;
  if (optSkip) [[unlikely]] {
    order = all;
    norder = 0;
    for (int k = 1; k < end; ++k) all[norder++] = k;
  }
  if (seq > 0 && seq < end) {
    int at = 0;  // where the sequence number stands in the order, or should
    while (at < norder && order[at] < seq) ++at;
    if (at == norder || order[at] != seq) at = norder++;  // not marked: it goes in front of them all
    for (; at > 0; --at) order[at] = order[at - 1];
    order[0] = seq;
  }
  for (int step = 0; step < norder; ++step) {
    const int k = order[step];
    Reg& g = R.r[k];
    const char c0 = g.REGLTR.at(1);
    bool take = false;  // the register may write a word
    if (R.marked(k) && !(tildeOut && c0 == '~') && valueSet(g)) {
      take = true;
      const int i = incOf[k];
      if (g.REGMOD) {
        ROUND(bias, g.VARNIC, decimalsOf(g.REGFMT));
        const bool unchanged = i >= 0 ? g.VARNIC == 0.0 : g.VARNIC == g.NCLAST && !oneShot(r, g);
        if (unchanged) {
          R.unmark(k);
          take = false;
        }
      }
      if (take) {
        // An increment leaves the axis at its absolute position: that is
        // what the next absolute word is compared with.
        lastWord[k] = g.VARNIC;
        hasLast |= Registers::bit(k);
        if (i >= 0) {
          lastWord[k] = absolute[i];
          if (g.REGMOD) ROUND(bias, lastWord[k], decimalsOf(g.REGFMT));
        }
        // A silent register ("~") is never written: it alone makes no block.
        if (k != seq && c0 != '~') anything = true;
      }
    }
    // The sequence number is marked by the sequence switch alone; a "~"
    // register never writes a word.
    if (k == seq) take = r.fl.LSEQNO;
    if ((take && c0 != '~') || (c0 == 'N' && optSkip)) visit[nvisit++] = k;
    if (take && c0 != '~' && (k != seq || valueSet(g))) writes |= Registers::bit(k);
  }
  // 6. Nothing but the sequence number: no block.
  if (!anything) [[unlikely]] {
    restore();
    return;
  }

  // 7. Assembly. Afterwards no register of the table is marked.
  const bool edit = r.prog->out.editBlock;
  if (r.fl.LSEQNO)
    R.mark(seq);
  else
    R.unmark(seq);
  r.is.NCP = 1;
  int words[kMaxRegs];  // the registers that write a word
  Written written;      // the same, as a set
  int nwords = 0;
  const bool skipChar = r.fl.LOPSKP, plusSign = r.fl.LPLUS, pointZero = r.fl.LZEROS, blanks = r.fl.LBLANK;
  Cursor cur(r);
  for (int i = 0; i < nvisit; ++i) {
    const int k = visit[i];
    Reg& g = R.r[k];
    const char c0 = g.REGLTR.at(1);
    if (c0 == 'N' && skipChar) cur.put('/');
    if ((writes & Registers::bit(k)) == 0) continue;
    words[nwords++] = k;
    written.add(k);
    r.blk.wordReported = false;
    if (c0 != 'G' && c0 != 'M' && c0 != 'E') {
      const bool low = g.VARNIC < g.REGMIN, high = g.VARNIC > g.REGMAX;
      r.blk.wordReported = low || high;
      if (low || high) [[unlikely]] {
        cur.sync();
        error(r, low ? Msg::RegisterLow : Msg::RegisterHigh, r.st.ISN, " ");
        Line l;
        l.A(" ADDRESS ").A(g.REGLTR.sv()).A("   PROGRAMMED = ").F(g.VARNIC, 12, 4);
        l.A(low ? "    MINIMUM = " : "    MAXIMUM = ").F(low ? g.REGMIN : g.REGMAX, 12, 4);
        r.lst(l);
        cur.load();
      }
    }
    if (g.REGLTR.at(2) == ' ')  // most addresses are one letter
      cur.put(edit ? edited(c0) : c0);
    else
      for (char c : letterOf(g)) cur.put(edit ? edited(c) : c);
    if (plusSign && g.VARNIC >= 0) {
      for (std::string_view n : kPlusRegs) {
        if (g.REGNAM == n) {
          cur.put('+');
          break;
        }
      }
    }
    if (g.REGFMT != 0) {
      cur.sync();
      PUTNC(r, k);
      cur.load();
      r.blk.wordReported = false;
      if (pointZero && cur.p > 1 && r.blk.NCBUF[cur.p - 1] == '.') cur.put('0');
    }
    if (blanks) cur.put(' ');
  }
  cur.sync();
  R.unmark(seq);
  R.marks &= ~markedSet;

  // 8. End of block.
  if (r.fl.LEOB) put(r, edit ? edited(r.ch.EOBCH.at(1)) : r.ch.EOBCH.at(1));
  int len = r.is.NCP - 1;
  if (len > kBlockCap) len = kBlockCap;
  r.is.NCP = len;
  char* b = r.blk.NCBUF;
  auto blank = [&]() { std::memset(b + 1, ' ', static_cast<std::size_t>(len)); };
  if (len == 0 || (r.fl.LEOB && len == 1)) [[unlikely]] {
    // Nothing but the end of the block: dropped; its time stays for the next.
    blank();
    restore();
    return;
  }

  // 9. The edit of the block's characters was made as they were put (only
  // letter addresses and the end-of-block character can hold them). 10.
  // Suspended output. Before the NC file is open (a setting line of the
  // configuration) a block only sets state.
  if (!r.f.nc.isOpen()) [[unlikely]] r.lst(kNotWritten);
  if (r.fl.LPCOFF || !r.f.nc.isOpen()) [[unlikely]] {
    restore();
    r.rs.BLKTIM = 0;
    blank();
    return;
  }

  // A cut while the spindle stands still where a machine sequence stopped
  // it: an error, reported at the first such cut. A cut with the spindle
  // stopped or never started: a warning (unless SET/NOSPIN,WARNG,OFF), at
  // the first cut of the stretch. A spindle word that starts it (this
  // block's too) ends either.
  if (const int m3 = R.idx(RN_M3); wrote(written, m3)) {
    const double code = R.r[m3].VARNIC;
    if (code != r.gm.MSPOFF) r.control.spindleStopped = false;
    if (code == r.gm.MSPCW || code == r.gm.MSPCCW) r.op.spindleOffWarned = r.control.spindleOffByProgram = false;
  }
  if (!literal && cuts(r, written)) {
    if (r.control.spindleStopped && r.is.ISPDIR != 0) [[unlikely]] {
      r.control.spindleStopped = false;
      r.op.spindleOffWarned = true;
      error(r, Msg::SpindleOff, r.st.ISN);
    } else if (!r.op.spindleOffWarned && r.fl.LNOSPW && spindleStill(r)) [[unlikely]] {
      r.op.spindleOffWarned = true;
      warn(r, Msg::SpindleOff, r.st.ISN);
    }
  }

  // 11. Program size and time. The move is measured from the position at
  // the start of the statement; a rapid move runs at the rapid rate the
  // time is counted with.
  r.ctl.NBYTES += len;
  if (r.prog->routines.moveTime) {
    r.rs.BLKTIM += r.prog->routines.moveTime(r, inc[0], inc[1], inc[2]);
  } else {
    const double length = std::sqrt(inc[0] * inc[0] + inc[1] * inc[1] + inc[2] * inc[2]);
    const double rate = R.value(RN_G1) == 0.0 ? rapidTimeRate(r) : static_cast<double>(static_cast<float>(r.rs.FEED));
    if (length <= 100000.0 && rate > 0) r.rs.BLKTIM += length / rate;
  }
  r.rs.TOTTIM += r.rs.BLKTIM;

  // 12. Listing.
  if (r.is.LSTMOD == 2) {
    r.lst(std::string_view(b + 1, static_cast<std::size_t>(len)));
    if (r.rs.BLKTIM > 0) {
      double xyz[3];
      for (int i = 0; i < 3; ++i) {
        const int k = R.idx(kIncRegs[i].reg);
        xyz[i] = replaced[i] ? absolute[i] : k > 0 ? R.r[k].VARNIC : kUnset;
        if (!machineAxis(r, kAxes[i])) xyz[i] = 0.0;  // an axis the machine lacks stands at 0
      }
      timeLine(r, asIncrements, xyz);
    }
  } else if (r.is.LSTMOD == 1) {
    columnListing(r, len);
  }

  // 13. NC file: the trailing blank goes; with a text, an end-of-block
  // character that now ends the line goes too and the text follows.
  int n = len;
  const bool hasText = !text.empty();
  if (hasText || !r.prog->out.keepTrailingBlank) {
    if (n > 0 && b[n] == ' ') --n;
    if (hasText && r.fl.LEOB && n > 0 && b[n] == r.ch.EOBCH.at(1)) --n;
  }
  r.f.nc.write(std::string_view(b + 1, static_cast<std::size_t>(n)));
  if (hasText) r.f.nc.write(text);  // an empty text would take the writer's slow way to nothing
  r.f.nc.write("\n");
  nextSeqno(r);

  // The words are written: they are the control's last words now. In
  // incremental mode the next block of the statement moves on from where
  // the increment as written (PUTNC left it in the register) took the
  // axis: the next increment makes up what this one's rounding left, so
  // the roundings of a run of increments never add up.
  for (std::uint64_t m = written.bits & hasLast; m != 0; m &= m - 1) {
    const int k = std::countr_zero(m) + 1;
    R.r[k].NCLAST = lastWord[k];
  }
  for (int i = 0; i < kNInc && (asIncrements || restate); ++i) {
    const int k = R.idx(kIncRegs[i].reg);
    if (!wrote(written, k)) continue;
    double& at = r.op.POSOUT[static_cast<std::size_t>(kIncRegs[i].posout)];
    if (replaced[i])
      at = (at > kUnset ? at : 0.0) + R.r[k].VARNIC;
    else if (restate)
      // A position stated absolutely in incremental mode: the next
      // increment counts from it.
      at = R.r[k].VARNIC;
  }
  // An axis written as a place after a change of units: the control stands
  // on the numbers of the new units (the first such block states every
  // axis; an increment moves it by them, from where it stood).
  for (int i = 0; i < 3 && r.op.placeConverted; ++i)
    if (!replaced[i] && wrote(written, R.idx(kIncRegs[i].reg))) r.op.placeConverted = false;
  const bool cycleBefore = cycleHeld(r);
  controlWrote(r, words, nwords);
  // A block that ended the canned cycle the control held leaves the tool at
  // the cycle's return level, unless it wrote a Z: the next Z goes out
  // whatever it is, and in incremental mode it is the move from there.
  if (cycleBefore && !cycleHeld(r) && r.prog->cycle.pointState && !wrote(written, R.idx(RN_Z1)) &&
      heldAt(r, RN_Z1) > kUnset) [[unlikely]] {
    R.forgetLast(RN_Z1);
    movedTo(r, RN_Z1, heldAt(r, RN_Z1));
  }

  // 14. Absolute values back, the block buffer clear for the next block.
  restore();
  r.rs.BLKTIM = 0;
  blank();
  if (outside) [[unlikely]] outsideFrame(r, written);
}

}  // namespace zem
