// The program table: one row per postprocessor. Everything in which the four
// programs differ is a column of this row (banner, field widths, table
// sizes, defaults, message texts, and the routines a machine module
// replaces); the core reads the row and never asks which program it is.
#pragma once

#include <string_view>

namespace zem {

struct Run;

enum class ProgId { Halvetor, Drunmere, Tovrick, Salquin };

// What ROUND adds to a value before it rounds it to n decimals.
enum class RoundBias {
  None,         // nothing
  Fixed,        // 1.0E-5 (the single-precision constant)
  NextDecimal,  // 10 to the power -(n+1)
};

using Handler = void (*)(Run&);
using HandlerR = void (*)(Run&, int& result);

struct Program {
  ProgId id;
  std::string_view name;        // the program's name (the executable's default name)
  // Banner: the first line is the base name in a field of `nameWidth`
  // followed by `title`; programs without `title` show only the preparation
  // line.
  std::string_view title;
  std::string_view prepLine;
  int nameWidth;                // characters of the base name field EXENAM
  bool nameInBanner;            // the entry puts the base name into the banner's name field
  int echoIsnWidth;             // ISN field of the listing echo line
  int msgIsnWidth;              // ISN field of warning and error lines
  int nMessages;                // message numbers with a text (1..nMessages)
  const struct MessageOverride* msgOverrides;  // texts in place of the shared table's
  int nMsgOverrides;
  // Message numbers of the units and register-limit reports.
  int msgUnits, msgRegLow, msgRegHigh;
  int macroLines;               // lines of one block-sequence macro
  // Machine configuration reader.
  bool cfgListLines;            // section-one setting lines are copied to the listing before their handler
  bool cfgPivotz;               // section one accepts PIVOTZ
  bool cfgMode;                 // section one accepts MODE (PPMODE, then the program's PPMODEX)
  bool regRotary3;              // REGDEF accepts the registers A3, B3 and C3
  bool regM0Codes;              // M0 is the clamp code group (otherwise a value register)
  bool unitsAngtol;             // MACHIN/ units set ANGTOL and list the three rounding decimals
  int toolRows;                 // rows of the tool table
  double fedmin;                // default smallest feed per minute
  // Postprocessor words. Values of the four programs, in the order
  // Halvetor / Drunmere / Tovrick / Salquin, where a program has no row yet.
  int tprintLen;                // characters of the stored TPRINT text: 120 / 120 / 72 / 120
  bool spindleLock;             // SPINDL/LOCK orients the spindle: no / no / yes / no
  bool prgend4;                 // END after motion ends through PRGEND4: yes / yes / yes / no
  bool footerFixed;             // machining-time footer in F10.2 instead of G9.3: no / no / yes / yes
  bool fiveAxis;                // rotary state and PPINITX
  // Block output.
  RoundBias roundBias;          // ROUND's nudge before rounding
  int putncDecimals;            // most decimals PUTNC writes (larger format digits write this many)
  bool keepTrailingBlank;       // the NC line keeps the block's trailing blank when no text follows
  bool tildeOutOfModalPass;     // "~" registers take no part in NCOUT's modal pass
  bool timeLinesF10;            // listing time lines with both times F10.3 instead of F9.3/G9.3
  bool editBlock;               // NCEDIT turns "_" into blanks and "'" into double quotes
  bool macroReset;              // the RESET macro line zeroes the rotary axes
  // Dispatch chain entries that this program leaves out (bit mask of
  // DispatchMask values).
  unsigned chainOmit;
  // Routines the machine module supplies (nullptr: the core's own).
  HandlerR PPWORD;              // major words no chain entry matched
  // SET: the keywords the rotary machine holds, asked when PPSET does not
  // hold the keyword.
  Handler PPSETX;
  // MODE: the machine's own MODE words. With a module routine, PPMODE passes
  // a word it does not hold on to it without an error; without one, the
  // core's PPMODE reports it.
  Handler PPMODEX;
  bool setCirxym;               // SET/FORMAT,CIRXYM is a keyword (otherwise error 5)
  // SET/CUTCOM checks its words: OFFSET needs a number, REGSTR must be
  // followed by ZERO and ON or OFF.
  bool setCutcomChecked;
};

// One row per program, indexed by ProgId (rows are added as machine
// modules arrive).
extern const Program kPrograms[];

}  // namespace zem
