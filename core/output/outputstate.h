// What the block output keeps for the run and the columns of the program
// table its routines read: the block being built, the configured macros and
// user syntax, and the rules of the block writer, the configuration reader,
// the macros, SET, MODE and the restart block. The routines are declared in
// output.h, config.h, set.h, mode.h and restar.h; the register table, which
// handlers use directly, is regs.h.
#pragma once

#include <span>

#include "core/kernel/text.h"
#include "core/output/regs.h"

namespace zem {

// ---------------------------------------------------------------- run state

inline constexpr int kMacroLines = 31;  // lines of one macro body (largest program)
inline constexpr int kMaxSyntax = 20;   // user-syntax entries
inline constexpr int kBlockLen = 80;    // characters of one NC line as the layouts show it
// Characters the block buffer holds: every register of a full table with its
// longest word (letter, sign, number, trailing zero and blank) fits, so a
// block is never cut.
inline constexpr int kBlockCap = 2048;

// One block-sequence macro: up to 31 lines of 80 characters, ended by the
// first line whose columns 1-3 are "END". A macro the configuration does not
// define has no "END" line.
struct MacroBody {
  Text<80> line[kMacroLines + 1];  // 1-based
};

// The configured macros, in the order a MACRO/ statement's name is tested.
// ORDER: kMacroNames (core/output).
enum MacroId : int {
  MAC_START, MAC_RETRCT, MAC_TLCHG1, MAC_GOHOME, MAC_RESTAR4, MAC_RESTAR,
  MAC_PRGEND4, MAC_PRGEND, MAC_CYCLE, MAC_TLCHG, MAC_FROM4, MAC_FROM,
  MAC_MOVEW, MAC_GOHOMX, MAC_GOHOMZ,
  MAC_COUNT
};

struct Macros {
  MacroBody body[MAC_COUNT];
  // User syntax: pattern and the output line it stands for (1-based, NSYN in use).
  Text<80> SYNFRM[kMaxSyntax + 1];
  Text<80> SYNTO[kMaxSyntax + 1];
};

// The NC block being assembled.
struct Block {
  char NCBUF[kBlockCap + 1] = {};  // 1-based characters of the block
  // The word being written has had its register-limit error: a value that
  // does not fit its format either is the same fault, reported once.
  bool wordReported = false;
};

// What the control holds after the blocks written so far: the modal state
// an ISO control keeps from block to block. Only the block writer changes
// it, from the words of each block as they went out (macro lines and
// sequences included); a block that was not written changes nothing. Every
// writer of a block reads it (control.h) to know what its block must state
// so that the control reads it as meant. kUnset: no block has said.
struct ControlHeld {
  double distance = kUnset;  // positioning: absolute or incremental code
  // Where each axis stands in the program's frame (X, Y, Z, A, B, C):
  // kUnset where no block put it (the control's start), kStale where a
  // block in machine coordinates, a reference return or a home move took it
  // out of the program's frame.
  double at[6] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
  double motion = kUnset;     // modal motion code: rapid, linear, arc, a canned cycle, the cancel
  // The canned cycle in force: the control drills at every position it is
  // sent to until a motion code or the cancel ends it.
  bool cycle = false;
  double cycleCode = kUnset;
  double initialZ = kUnset;   // Z the tool stood at when the control took the cycle's first block
  double rPlane = kUnset;     // the R plane of its last block, in the program's frame
  double returnMode = kUnset; // return to the initial level or to the R plane
  double plane = kUnset;      // XY, ZX or YZ
  double feedMode = kUnset;   // inverse time, per minute or per revolution
  double feed = kUnset;       // the last F word
  double radiusComp = kUnset; // cutter radius compensation: off, left, right
  double lengthComp = kUnset; // tool length compensation: plus, minus, off
  double units = kUnset;      // inch or metric code
  // The spindle stands still although the program has it turning: a
  // machine sequence (a retract, a return home) stopped it, and no spindle
  // word has started it again.
  bool spindleStopped = false;
  // A spindle statement stopped the spindle (the turning centre's, which
  // keeps the direction for SPINDL/ON), and no block has started it since.
  bool spindleOffByProgram = false;
};

// ---------------------------------------------------------------- program-table columns
// Each program's values: the side-by-side table of the program-table test.

// What ROUND adds to a value before it rounds it to n decimals.
enum class RoundBias {
  None,         // nothing
  Fixed,        // 1.0E-5 (the single-precision constant)
  NextDecimal,  // 10 to the power -(n+1)
};

// Block output (NCOUT, PUTNC, ROUND, NCEDIT).
struct OutputRules {
  RoundBias roundBias = RoundBias::None;  // ROUND's nudge
  int putncDecimals = 6;                  // most decimals PUTNC writes
  bool keepTrailingBlank = false;         // the NC line keeps the block's trailing blank when no text follows
  bool tildeOutOfModalPass = false;       // "~" registers take no part in NCOUT's modal pass
  bool timeLinesF10 = false;              // listing time lines with both times F10.3
  bool editBlock = true;                  // NCEDIT turns "_" into blanks and "'" into double quotes
  bool keepZero = false;                  // PUTNC keeps the zero before the point of a value below 1 in every style
  int commentMax = 72;                    // characters of a comment behind a block
};

// When the configuration reader writes a section-one line to the listing
// before its handler takes it.
enum class CfgEcho {
  Always,  // every handled line
  Never,   // none
  Debug,   // only at a debug level above 1
};

// Machine configuration reader.
struct ConfigRules {
  CfgEcho echo = CfgEcho::Always;  // section-one lines in the listing
  bool regM0Codes = true;   // M0 is the clamp code group, otherwise a value register
  bool unitsAngtol = true;  // MACHIN/ units set ANGTOL and list the three rounding decimals
  int fileField = 16;       // width of the file-name field of the reader's messages
  // The F1 and F2 lines' lowest and highest values are also the feed limits
  // per minute and per revolution of FEDRAT.
  bool regFeedLimits = false;
  // After the MACHIN units the linear rounding follows the decimals of X1's
  // active format, whatever the units did.
  bool mchtolFromActive = false;
};

// What a TRACUT macro line is.
enum class TracutLines {
  RotaryAngles,  // a transformation; CURBA and CURCA read the rotary angles
  ZeroAngles,    // a transformation; the machine has no rotary angles, they read 0
  None,          // no TRACUT line: a line of register items like any other
};

// Block-sequence macros.
struct MacroRules {
  int lines = 31;  // lines of one macro body
  TracutLines tracutLines = TracutLines::RotaryAngles;  // what a TRACUT macro line is
  // A double-quoted text line ends at its first closing quote (without one
  // the run stops), not its last.
  bool dquoteFirst = false;
};

// The format codes MODE/INCHES and MODE/MM give a register.
struct ModeFormat {
  RegName reg;
  int inch, metric;
};
// The registers of the mills: the linear axes and words 214 / 313, the feed
// 312 / 510.
extern const ModeFormat kModeFormats[10];
// The turning centre: no Y, and the feed per revolution 116 / 114.
extern const ModeFormat kModeFormatsLathe[10];

// What SET/ORIGIN,n adds to a work-offset number of 50 or below.
enum class OriginBase {
  Const53,  // 53: 1 gives G54
  Gmachc,   // the machine-coordinate code of the G and M code table
};

// SET columns of the program table.
struct SetRules {
  // SET/CUTCOM checks its words: OFFSET needs a number, REGSTR must be
  // followed by ZERO and ON or OFF.
  bool cutcomChecked = false;
  // Largest SET/TOOL,MAX value, beyond which it is cut (0: none).
  double toolMaxCap = 500.0;
  OriginBase originBase = OriginBase::Const53;  // SET/ORIGIN,n
  bool pprintKey = true;   // SET/PPRINT,TXTKEY sets the PPRINT key
  bool cutcomZero = false; // SET/CUTCOM,ZERO (D0 with the cancel) in place of REGSTR
  // CLIPZ, CAT2PT and CYCLE,MODAL set the values the three-axis GOTO reads
  // (elsewhere they are accepted without effect).
  bool gotoSwitches = false;
  // SET/TOOL,n sets the tool that CUTTER loads without a tool change
  // (else it is accepted without effect).
  bool toolNumber = true;
  // SET/LOADPT takes a fourth (rotary) value.
  bool loadptFourth = true;
  // Options the machine holds besides the keywords themselves: CYCLE,MODAL
  // and CUTCOM,REGSTR.
  bool cycleModal = true;
  bool cutcomRegstr = true;
  // The registers MODE/INCHES and MODE/MM give formats.
  std::span<const ModeFormat> modeFormats = kModeFormats;
};

// Restart columns of the program table.
struct RestartRules {
  // The restart writes the rotary axes: B1 and C1 take the point's angles
  // and are written even when unchanged (their modal switches off for the
  // macro).
  bool rotary = true;
  RegName nextTool = RN_T2;   // register that takes the next tool
  bool wZero = false;         // the W axis (quill) goes back to 0: W1 := 0
};

}  // namespace zem
