// The state of one postprocessor run: every shared record, the open files,
// the console and the program's row. Every routine takes the run explicitly;
// nothing of a run lives in file-level statics, so many runs can share one
// test process.
//
// This header holds the records, not the routines: it includes the headers
// of what the run keeps (core/kernel/state.h, core/output/regs.h and
// outputstate.h, core/motion/motionstate.h, core/words/wordstate.h) and
// the program table's row, none of which declares a routine or a column. A
// file includes the header of each routine it calls (output.h for NCOUT,
// cycle.h for PPCYCL, msg.h for the messages ...) and of each group of
// program-table columns it reads (cyclerules.h for the cycle's, routines.h
// for the routine slots ...), so a change to a routine's declaration or to
// a group of columns rebuilds its callers or readers only.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/kernel/platform.h"
#include "core/kernel/program.h"
#include "core/kernel/state.h"
#include "core/kernel/text.h"
#include "core/motion/motionstate.h"
#include "core/motion/vecmat.h"
#include "core/output/outputstate.h"
#include "core/output/regs.h"
#include "core/words/wordstate.h"

namespace zem {

// Exit status of the process.
enum ExitCode : int {
  kExitOk = 0,        // success banner
  kExitErrors = 1,    // errors counted
  kExitFatal = 2,     // fatal or configuration stop
  kExitStartup = 3,   // no install folder, input file missing
};

// Thrown to end the run where the machine would have stopped the process.
// The entry catches it, flushes and closes every open file, and exits with
// the code.
struct RunStop {
  int code;
};

// One parameter of a running macro-file call: a name of the CALL/ or of a
// default line with its value.
struct MacroParam {
  Text<6> name;          // parameter name, first six characters of its word
  Text<16> text;         // the value as a word
  double value = 0;      // the value when it is a number
  bool numeric = false;  // the value is a number
};

inline constexpr int kMacroParams = 16;  // parameters of one macro-file call

// A CALL/ in progress: the macro file is the read source until its TERMAC.
struct MacroCall {
  bool active = false;         // a macro file is being read
  std::int32_t savedIsn = 0;   // statement number of the CALL/
  int NMP = 0;                 // parameters in use
  MacroParam p[kMacroParams + 1];  // 1-based
};

// State the main loop keeps for the whole main pass.
struct LoopState {
  int toolChanges = 0;   // tool changes counted by the pre-pass
  bool noToolLoad = false;  // the part program holds no tool load
  bool echoOff = false;     // second argument "off": no statement echo in the main pass
  int machinLines = 0;      // physical lines of the MACHIN statement the first pre-pass found (0: none)
  MacroCall mcall;          // the macro-file call in progress
  // While the configuration's first section is read: the factor that takes
  // its lengths and feeds (inches, as its travel limits) into the output
  // units. 0 otherwise: the statement is the part program's.
  double cfgUnits = 0;
  // The held groups the part program has stated itself (reset by PPINIT).
  HeldSet partHeld = 0;
  // The configuration's held lengths and feeds are millimetres.
  bool heldMetric = false;
  // A motion statement has been taken: the control moves in the units it
  // was told (reset by PPINIT).
  bool moved = false;
  // A statement (of the configuration or the part program) gave the
  // smallest feed. The machine's own start value is a feed in the output
  // units, whichever they are: it follows no change of units.
  bool minFeedGiven = false;
  // The main pass ahead of the FROM, where statements there changed the
  // units (the FROM pre-pass left the last of them in force): the unit
  // factor and the output units in force at the statement's own place.
  struct {
    bool active = false;
    double factor = 1;
    bool metric = false;
  } ahead;
};

// The record of the program's machine module: what its own routines keep
// (head angles and C winding, the three-axis first-point switch, the lathe's
// diameter and nose switches). A module derives its record from this one and
// reaches it through Run::machine<Record>(); the core never reads it, and
// the module's PPINITX resets it at the start of every run.
struct MachineRecord {
  virtual ~MachineRecord() = default;
};

struct Run {
  const Program* prog = nullptr;
  Console* con = nullptr;
  Files f;
  Params st;
  RunCtl ctl;
  IState is;
  RState rs;
  Geom geo;
  OutPos op;
  ControlHeld control;  // what the control holds (core/output/control.h)
  RotSta rot;
  Flags fl;
  Chars ch;
  GmCode gm{};
  Tools tl;
  Cycle cyc;
  Registers reg;
  Block blk;
  Macros mac;
  GotoState gt;
  WordState wd;
  LoopState loop;

  // The machine module's record, made on first use. One program has one
  // module, so one record type per run.
  template <class Record>
  Record& machine() {
    static_assert(std::is_base_of_v<MachineRecord, Record>);
    static constexpr char tag = 0;
    if (!mach_) {
      mach_ = std::make_unique<Record>();
      machTag_ = &tag;
    }
    assert(machTag_ == &tag && "one machine record per run");
    return static_cast<Record&>(*mach_);
  }
  template <class Record>
  const Record& machine() const {
    return const_cast<Run*>(this)->machine<Record>();
  }

  // Output helpers: one line to the listing, the status file, the console.
  void lst(std::string_view s) { f.lst.line(s); }
  void sta(std::string_view s) { f.sta.line(s); }
  void con_(std::string_view s) { con->line(s); }
  void lstSta(std::string_view s) {
    lst(s);
    sta(s);
  }
  void all3(std::string_view s) {
    lst(s);
    sta(s);
    con_(s);
  }

 private:
  std::unique_ptr<MachineRecord> mach_;
  const void* machTag_ = nullptr;
};

// The statement in hand is a setting line of the configuration's first
// section (not a statement of the part program).
inline bool configSetting(const Run& r) { return r.loop.cfgUnits > 0.0; }

// The factor that takes a length or feed of the statement in hand into the
// output units: the configuration's own on its setting lines, `partFactor`
// for a statement of the part program (UNITFC for one that follows the
// part program's units).
inline double lengthFactor(const Run& r, double partFactor) {
  return configSetting(r) ? r.loop.cfgUnits : partFactor;
}

// A statement of the part program states the held group `g` again: from
// then on it is the part program's. (Not on the configuration's lines.)
inline void partSets(Run& r, Held g) {
  if (!configSetting(r)) r.loop.partHeld |= heldBit(g);
}

// The factor of a length or feed of the held group `g` the statement in
// hand sets: lengthFactor with the part program's unit factor, and the
// group is marked as the part program's where the statement is one of it.
inline double heldFactor(Run& r, Held g) {
  partSets(r, g);
  return lengthFactor(r, r.rs.UNITFC);
}

}  // namespace zem
