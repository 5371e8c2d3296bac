// The program table: one row per postprocessor. Everything in which the four
// programs differ is a column of this row (banner, field widths, table
// sizes, defaults, message texts, and the routines a machine module
// replaces); the core reads the row and never asks which program it is.
//
// The columns come in small groups, one per subsystem that reads them: the
// kernel's here, each other subsystem's in the header of what it keeps for
// the run (core/motion/motionstate.h, core/output/outputstate.h,
// core/words/wordstate.h), which declares no routine, so that a change to a
// routine's declaration rebuilds only its callers. A column's default is
// the table-table mill's value. The rows, in programs/program_table.cpp,
// each start from the base row of their kind of machine (the table-table
// mill, the three-axis mill, the lathe) and change what differs; the
// program-table test prints every column side by side.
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
#include "core/motion/motionstate.h"
#include "core/motion/vecmat.h"
#include "core/output/outputstate.h"
#include "core/output/regs.h"
#include "core/words/wordstate.h"

namespace zem {

struct Run;

using Handler = void (*)(Run&);
using HandlerR = void (*)(Run&, int& result);

// ---------------------------------------------------------------- kernel columns

// Where the title line of the run header (PPHEDR) takes its name from.
enum class TitleSource {
  Banner,   // the first banner line as the entry built it
  CfgName,  // the machine configuration's name in a field of `nameWidth`, then `headerTitle`
  BaseName, // the program's base name in a field of `nameWidth`, then `headerTitle`
};

// Banner and name fields (start-up, configuration reader), and the run
// header's texts.
struct BannerTexts {
  // The first banner line is the base name in a field of `nameWidth`
  // followed by `title`; programs without `title` show only `prepLine`.
  std::string_view title;
  std::string_view prepLine;
  int nameWidth = 12;         // characters of the base name field EXENAM
  bool nameInBanner = false;  // the entry puts the base name into the banner's name field
  // The names are held in that field, a longer one cut: the base name, the
  // MACHIN/ name and a typed configuration name, and the configuration
  // files are looked for under the names so held (LATHE123 reads
  // LATHE1.CFG). Otherwise a name is held in 12.
  bool nameCut = false;
  int nameHeld() const { return nameCut ? nameWidth : 12; }
  // Run header: the title line's source and the text after the name.
  TitleSource headerSource = TitleSource::Banner;
  std::string_view headerTitle;
  // A notice line of the maker before the title line (empty: none).
  std::string_view headerNotice;
  // The 47 characters of the signature comment (SET/FNAME,ON) between the
  // comment delimiters (empty: the family's own).
  std::string_view signature;
};

// Statement reader.
struct ReaderRules {
  int echoIsnWidth = 9;     // ISN field of the listing echo line
  bool readOpname = true;   // a "$$ OPERATION NAME :" comment names the operation
  bool textJoin = true;     // a text statement with "$" in column 72 takes in the next line
};

// The tool axis a FROM or GOTO without i, j, k leaves behind.
enum class MotionAxis {
  Stored,    // the stored tool axis is the statement's (the listing shows it for a GOTO)
  ResetToZ,  // the stored axis becomes (0, 0, 1); the CL tool vector keeps its value
  None,      // the machine has no tool axis: words 5-7 are not read, the stored axis is left
};

// The statement that changes tools, as the pre-passes count and stop at it.
enum class ToolChangeWord {
  Load,    // LOAD/TOOL,n and LOADTL/n (four characters LOAD)
  Turret,  // TURRET with more than one word, not TURRET/QUADRT,q (six characters)
};

// The tool load a CUTTER statement makes in a part program without any
// counted tool change.
enum class ImplicitLoad {
  LoadTool,    // LOAD/TOOL,n with the SET/TOOL,n number
  TurretFace,  // TURRET/FACE,n, n the number of the change
};

// The frame a direction vector (INDIRV, a circle's axis) is turned into.
enum class VectorFrame {
  TableRotation,  // the turned tables' rotation, while the part turns with them
  Tracut,         // the TRACUT matrix, always
};

// A register the load point presets after the configuration is read.
struct LoadPreset {
  RegName reg;
  int index;  // element of LOADPT (0-based)
};
inline constexpr LoadPreset kLoadPresetXYZA[] = {{RN_X1, 0}, {RN_Y1, 1}, {RN_Z1, 2}, {RN_A1, 3}};
inline constexpr LoadPreset kLoadPresetXYZ[] = {{RN_X1, 0}, {RN_Y1, 1}, {RN_Z1, 2}};
// The turning centre's load point: radial first, axial third.
inline constexpr LoadPreset kLoadPresetXZ[] = {{RN_X1, 0}, {RN_Z1, 2}};

// Message columns of the program table. The number and text of each
// message per program are columns of the message table
// (core/kernel/errmsg.cpp).
struct MessageRules {
  int isnWidth = 9;  // ISN field of warning and error lines
  int count = 47;    // numbers of the program's own table (1..count)
};

// Main loop, pre-passes and macro-file calls.
struct LoopRules {
  bool pprintToDisply = false;   // PPRINT goes to DISPLY while the DISPLY state is on
  bool cutterSetsType = true;    // CUTTER sets the machining type MILL or TURN
  MotionAxis motionAxis = MotionAxis::Stored;  // FROM and GOTO without a tool axis
  bool motionSetsMultax = true;  // every FROM and GOTO sets the multi-axis flag
  VectorFrame vectorFrame = VectorFrame::TableRotation;  // INDIRV and circle axes
  std::span<const LoadPreset> loadPreset = kLoadPresetXYZA;  // registers the load point presets
  int toolListKept = 120;        // characters kept of a tool-list TPRINT text
  int toolListScanned = 120;     // columns in which a TPRINT text's end is looked for
  bool macroListParams = true;   // a CALL/ lists its parameters in the listing
  bool plabelQuoteFix = true;    // a substituted PLABEL text has its apostrophes made double quotes
  bool plabelTrace = false;      // the substitution into a PLABEL text is traced in the listing
  ToolChangeWord toolChangeWord = ToolChangeWord::Load;  // the statement that changes tools
  ImplicitLoad implicitLoad = ImplicitLoad::LoadTool;  // CUTTER's tool load
  // The main-pass FROM (which PPFROM ignores: the pre-pass took the start
  // position) makes its point the last point.
  bool fromSetsLast = false;
};

// Start values of the shared records that differ between programs (PPINIT).
struct DefaultValues {
  double fedmin = 1.0;          // smallest feed per minute
  double glocal = 52;           // local-coordinate code GLOCAL
  double gmachc = 53;           // machine-coordinate code GMACHC
  bool leadingZeros = true;     // LLZERO (PUTNC's leading and minus zeros)
  double nturns = 0;            // NTURNS at start
};

// ---------------------------------------------------------------- routine slots

// Routines a machine module supplies. What an empty slot means is part of
// each slot: the core's own routine, or nothing. No empty slot stands for
// the table-table machine: Halvetor's row names its table-table routines.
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

struct Routines {
  // Start state of the machine, after PPINIT. Empty: none (the shared
  // records keep PPINIT's defaults).
  Handler PPINITX = nullptr;
  // SET keywords of the machine, asked when PPSET does not hold the
  // keyword. Empty: none; the keyword is error 3.
  Handler PPSETX = nullptr;
  // MODE words of the machine, asked when PPMODE does not hold the word.
  // Empty: none; PPMODE reports the word.
  Handler PPMODEX = nullptr;
  // Major words that no row of the dispatch chain holds; result 0 when the
  // routine took the word. Empty: the core's PPWORD (result 1: error 15).
  HandlerR PPWORD = nullptr;
  // Motion statement (GOTO, GODLTA, and the GOTO help screen). Empty: the
  // core's PPGOTO, which goes on to GTMILL by the cutter's machining type.
  Handler PPGOTO = nullptr;
  // The milling move of the core's PPGOTO. Empty: none; a milling move is
  // reported as not made and counted as an error.
  Handler GTMILL = nullptr;
  // Hooks after a core handler. Empty: nothing.
  Handler afterLIMITS = nullptr;  // after a LIMITS statement that reported no error
  Handler afterFROM = nullptr;    // after PPFROM
  // Each statement the FROM pre-pass reads ahead of the FROM (SET and MODE
  // statements whole, the others by their major word alone): the machine
  // takes from it what sets the frame its points are mapped in, so that the
  // start position is mapped as the main pass maps the GOTOs after it.
  // Empty: nothing.
  Handler aheadOfFROM = nullptr;
  Handler afterCUTTER = nullptr;  // after the CUTTER record (PPCUTT), before the implicit tool load
  // Before PPCIRC writes a circle record: the machine's own shift of its
  // centre, start and end (a head that compensates along the tool axis) and
  // a feed mode the arc can be cut in. Empty: nothing.
  Handler beforeCIRC = nullptr;
  // Word handlers a machine replaces. Empty: the core's handler.
  Handler PPCIRC = nullptr;  // circle blocks (and the CIRCLE help screen)
  Handler PPSPIN = nullptr;  // SPINDL
  Handler PPFEDR = nullptr;  // FEDRAT
  Handler PPPITC = nullptr;  // PITCH
  Handler PPGOHO = nullptr;  // GOHOME
  Handler PPLOAD = nullptr;  // LOAD and LOADTL in the dispatch chain
  // Words only a machine has. Empty: the word is not in this program (its
  // dispatch row falls through to PPWORD).
  Handler PPTURR = nullptr;  // TURRET
  Handler PPTHRE = nullptr;  // THREAD
  Handler PPTAPR = nullptr;  // TAPER
  Handler PPTLST = nullptr;  // TLSTCK
  // The points and directions of the statements, in the machine's own
  // coordinates. Empty: x, y, z as written (scaled where the use says).
  PointMap MAPPT = nullptr;
  // The time of the block NCOUT writes, in minutes, from the differences of
  // its X, Y and Z words. Empty: the length of the move at the programmed
  // feed per minute (a rapid at 200 a minute).
  double (*moveTime)(const Run&, double dx, double dy, double dz) = nullptr;
  // The Z register value that puts the tool's tip at the height `z` of the
  // part (output units) over the point where the tool stands, as a move to
  // that height writes it: a retract height. Empty: z itself.
  double (*retractZ)(Run&, double z) = nullptr;
  // The feed words of a straight block at the feed that the machine's own
  // moves do not write (a retract to a height): the programmed feed again
  // where a block before it left another on the control (a thread's lead).
  // Empty: none; the block moves at the feed the control holds.
  Handler feedWords = nullptr;
  // The machine's own lengths of the held groups `groups` after a change
  // between inch and metric output, times `k` (core/output/units.h).
  // Empty: it holds none.
  void (*scaleLengths)(Run&, double k, HeldSet groups) = nullptr;
};

// A routine slot named in a table row.
using Slot = Handler Routines::*;

// ---------------------------------------------------------------- the row

struct Program {
  ProgId id;
  std::string_view name;  // the program's name (the executable's default name)
  BannerTexts texts;
  ReaderRules reader;
  LoopRules loop;
  MessageRules msg;
  ConfigRules cfg;
  MacroRules mac;
  OutputRules out;
  SetRules set;
  SetupRules setup;
  CircleRules circle;
  CycleRules cycle;
  RestartRules restart;
  WordRules words;
  DefaultValues defaults;
  Routines routines;

  unsigned bit() const { return progBit(id); }
  bool holds(unsigned progs) const { return (progs & bit()) != 0; }
};

// The handler of a table row: the routine in the row's slot when the
// program's row fills it, else the core's handler `fn` (nullptr: none).
inline Handler rowHandler(const Program& p, Handler fn, Slot slot) {
  if (slot != nullptr && p.routines.*slot != nullptr) return p.routines.*slot;
  return fn;
}

// One row per program that is built, in ProgId order (rows are added as
// machine modules arrive, so a program's row is found by its id).
extern const Program kPrograms[];
extern const int kProgramRows;

// The row of a program that is built.
const Program& programOf(ProgId id);

}  // namespace zem
