// The program table: one row per postprocessor. Everything in which the four
// programs differ is a column of this row (banner, field widths, table
// sizes, defaults, message texts, and the routines a machine module
// replaces); the core reads the row and never asks which program it is.
//
// The columns come in small groups, one per subsystem that reads them, each
// declared in that subsystem's header; the rows are written with designated
// initialisers in programs/program_table.cpp, so a column a row leaves out
// takes the group's default (the core's value). The fixed tables of the core
// (word dispatch, SET keywords, section-one keywords, register names, macro
// names, macro control lines, documentation topics, help screens) carry a
// program mask per row instead: the programs that hold the row.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/kernel/errmsg.h"
#include "core/kernel/progs.h"
#include "core/output/output.h"
#include "core/output/set.h"
#include "core/words/wordstate.h"

namespace zem {

struct Run;

using Handler = void (*)(Run&);
using HandlerR = void (*)(Run&, int& result);

// ---------------------------------------------------------------- kernel columns

// Banner and name fields (start-up, configuration reader).
struct BannerTexts {
  // The first banner line is the base name in a field of `nameWidth`
  // followed by `title`; programs without `title` show only `prepLine`.
  std::string_view title;
  std::string_view prepLine;
  int nameWidth = 12;         // characters of the base name field EXENAM: 12 / 12 / 6 / 6
  bool nameInBanner = false;  // the entry puts the base name into the banner's name field
};

// Statement reader.
struct ReaderRules {
  int echoIsnWidth = 9;  // ISN field of the listing echo line: 9 / 9 / 6 / 6
};

// Start values of the shared records that differ between programs (PPINIT).
struct DefaultValues {
  double fedmin = 1.0;  // smallest feed per minute: 1.0 / 0.1 / 1.0 / 1.0
};

// ---------------------------------------------------------------- routine slots

// Routines a machine module supplies. What an empty slot means is part of
// each slot: the core's own routine, or nothing. No empty slot stands for
// the table-table machine: Halvetor's row names its table-table routines.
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
  Handler afterCUTTER = nullptr;  // after the CUTTER record (PPCUTT), before the implicit tool load
  // Helical cycle points (codes of 900 and above) of the core's PPCYCL.
  // Empty: the core's MILL and THREAD points.
  Handler HELIX = nullptr;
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
};

// A routine slot named in a table row.
using Slot = Handler Routines::*;

// ---------------------------------------------------------------- the row

struct Program {
  ProgId id;
  std::string_view name;  // the program's name (the executable's default name)
  BannerTexts texts;
  ReaderRules reader;
  MessageRules msg;
  ConfigRules cfg;
  MacroRules mac;
  OutputRules out;
  SetRules set;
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

// One row per program that is built, indexed by ProgId (rows are added as
// machine modules arrive).
extern const Program kPrograms[];
extern const int kProgramRows;

}  // namespace zem
