// The program table: one row per postprocessor. Everything in which the four
// programs differ is a column of this row (banner, field widths, table
// sizes, defaults, message texts, and the routines a machine module
// replaces); the core reads the row and never asks which program it is.
//
// The columns come in small groups, one per subsystem that reads them, each
// in a header of its own beside its readers (core/kernel/bannertexts.h,
// core/motion/cyclerules.h, core/words/wordrules.h, core/kernel/routines.h
// ...). The row holds each group by reference, so this header, which every
// file includes through core/kernel/run.h, only names them: a file includes
// the header of each group it reads, and a column added to a group rebuilds
// that group's readers and the program table, not every file. A column's
// default is the table-table mill's value. The rows, in
// programs/program_table.cpp, each start from the base row of their kind of
// machine (the table-table mill, the three-axis mill, the lathe) and change
// what differs; the program-table test prints every column side by side.
//
// The fixed tables of the core (word dispatch, SET keywords, section-one
// keywords, register names, macro names, macro control lines, documentation
// topics, help screens) carry a program mask per row instead: the programs
// that hold the row, or the kind of machine that holds it (core/kernel/progs.h).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "core/kernel/progs.h"
#include "core/motion/vecmat.h"

namespace zem {

struct Run;

using Handler = void (*)(Run&);
using HandlerR = void (*)(Run&, int& result);

// ---------------------------------------------------------------- column groups

struct BannerTexts;    // core/kernel/bannertexts.h: banner, name fields, run header
struct ReaderRules;    // core/kernel/readerrules.h: statement reader
struct LoopRules;      // core/kernel/looprules.h: main loop, pre-passes, macro-file calls
struct MessageRules;   // core/kernel/messagerules.h: warning and error lines
struct ConfigRules;    // core/output/configrules.h: machine configuration reader
struct MacroRules;     // core/output/macrorules.h: block-sequence macros
struct OutputRules;    // core/output/outputrules.h: block output
struct SetRules;       // core/output/setrules.h: SET and MODE
struct SetupRules;     // core/motion/setuprules.h: reference positions
struct CircleRules;    // core/motion/circlerules.h: circles
struct CycleRules;     // core/motion/cyclerules.h: cycles
struct RestartRules;   // core/output/restartrules.h: the restart block
struct WordRules;      // core/words/wordrules.h: word handlers
struct DefaultValues;  // core/kernel/defaultvalues.h: start values of the shared records
struct Routines;       // core/kernel/routines.h: the routines a machine module supplies

// ---------------------------------------------------------------- routine arguments

// What a statement's point is used for, when the machine maps it onto its
// own coordinates (MAPPT).
enum class PointUse {
  FromPass,   // the FROM pre-pass: the point PPFROM takes (scaled)
  Main,       // FROM, GOTO and GODLTA of the main pass: the current point CUTPT (scaled)
  Direction,  // INDIRV and the axis of a circle record: a direction (not scaled)
  Circle,     // centre and end point of a circle record (scaled)
};
// A point or direction x, y, z of a statement, as the machine's records hold it.
using PointMap = Vec3 (*)(const Run&, PointUse, const Vec3&);

// The groups of lengths and feeds a run holds in the output units. The
// configuration gives the machine's (its travel, feeds, heights, load
// point, pivot, strokes), in inches as its travel limits; the part program
// may state each again in its own units. `Part` stands for the part
// program's own lengths and the positions.
enum class Held : unsigned {
  Part, XLimits, YLimits, ZLimits, MaxFeed, MinFeed, Rapid, Clearance, ClipZ,
  LoadPoint, Pivot, CutDepth, Strokes, WHome, ZShift,
  FeedRegisters,  // the feed limits of the F1 and F2 register lines, where the machine holds feeds to them
};
using HeldSet = unsigned;
constexpr HeldSet heldBit(Held g) { return 1u << static_cast<unsigned>(g); }
// Every group: what a change of the part program's units converts.
constexpr HeldSet kAllHeld = ~0u;

// A length or feed a machine holds, with its group.
struct HeldLength {
  Held group;
  double* v;
};
// Each of `lengths` whose group is among `groups`, times k.
inline void scaleGroups(std::span<const HeldLength> lengths, double k, HeldSet groups) {
  for (const HeldLength& l : lengths)
    if (groups & heldBit(l.group)) *l.v *= k;
}

// ---------------------------------------------------------------- the row

// A program's row: its id and name, and its groups of columns.
struct Program {
  ProgId id;
  std::string_view name;  // the program's name (the executable's default name)
  const BannerTexts& texts;
  const ReaderRules& reader;
  const LoopRules& loop;
  const MessageRules& msg;
  const ConfigRules& cfg;
  const MacroRules& mac;
  const OutputRules& out;
  const SetRules& set;
  const SetupRules& setup;
  const CircleRules& circle;
  const CycleRules& cycle;
  const RestartRules& restart;
  const WordRules& words;
  const DefaultValues& defaults;
  const Routines& routines;

  unsigned bit() const { return progBit(id); }
  bool holds(unsigned progs) const { return (progs & bit()) != 0; }
};

// One row per program that is built, in ProgId order (rows are added as
// machine modules arrive, so a program's row is found by its id).
extern const Program kPrograms[];
extern const int kProgramRows;

// The row of a program that is built.
const Program& programOf(ProgId id);

}  // namespace zem
