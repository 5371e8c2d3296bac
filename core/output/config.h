// The machine configuration file: finding it, its four sections (settings,
// register definitions, block-sequence macros, user syntax) and the units
// that the MACHIN/ statement asks for.
#pragma once

#include <array>
#include <iterator>
#include <span>
#include <string_view>

#include "core/kernel/program.h"
#include "core/output/output.h"

namespace zem {

struct Run;
enum class Msg : unsigned char;  // core/kernel/msg.h

// Handler of MACHIN: finds and reads the machine configuration named by the
// statement record's MACHIN/ statement, then applies its units. In help
// mode it shows its screen instead.
void PPMACH(Run& r);

// Reads the next statement of the configuration file into the statement
// record (NPARAM set). False at the end of the file.
bool readConfigStatement(Run& r);

// Section two: the register definitions. `haveLine`: the record already
// holds its first REGDEF line; otherwise it starts with the next statement.
// Leaves the statement that ends the section in the record and returns true
// when that statement was "EOT".
bool readRegisters(Run& r, bool haveLine);

// The configuration stop: the termination line on the console, the pause,
// the end of the run (exit status 2). The caller has written its message.
[[noreturn]] void configStop(Run& r);
// The line of the configuration fault m (a Stop row of the message table,
// with its pieces) to the listing, the status file and the console, then
// the stop.
[[noreturn]] void configError(Run& r, Msg m, std::string_view a = {}, std::string_view b = {});

// End of the configuration file while a statement of section 1, 2 or 3 is
// read: warning 36, the section line, then the configuration stop.
[[noreturn]] void configEof(Run& r, int section);

// A statement whose handler is not part of this build: one line to the
// listing, the status file and the console, not counted.
void notBuilt(Run& r, std::string_view what);

// Names of the block-sequence macros, in the order a MACRO/ statement's
// second word is tested; each is compared on its own length, so the longer
// names come before the names they begin with (a program without RESTAR4
// stores MACRO/RESTAR4 as RESTAR). ORDER: MacroId.
struct MacroName {
  std::string_view word;
  MacroId id;
  unsigned progs;  // programs whose configurations hold the macro
  int n = static_cast<int>(word.size());
};
// clang-format off
inline constexpr MacroName kMacroNames[] = {
  {"START",   MAC_START,   ALL},
  {"RETRCT",  MAC_RETRCT,  ALL},
  {"TLCHG1",  MAC_TLCHG1,  ALL},
  {"GOHOME",  MAC_GOHOME,  ALL},
  {"RESTAR4", MAC_RESTAR4, MILL},
  {"RESTAR",  MAC_RESTAR,  ALL},
  {"PRGEND4", MAC_PRGEND4, MILL},
  {"PRGEND",  MAC_PRGEND,  ALL},
  {"CYCLE",   MAC_CYCLE,   ALL},
  {"TLCHG",   MAC_TLCHG,   ALL},
  {"FROM4",   MAC_FROM4,   MILL},
  {"FROM",    MAC_FROM,    ALL},
  {"MOVEW",   MAC_MOVEW,   HEAD_HEAD},  // the W-axis move of the head-head machine
  {"GOHOMX",  MAC_GOHOMX,  LATHE},      // the lathe's return home in X
  {"GOHOMZ",  MAC_GOHOMZ,  LATHE},      // and in Z
};
// clang-format on
static_assert(std::size(kMacroNames) == MAC_COUNT);
constexpr bool macroNamesInOrder() {
  for (int i = 0; i < MAC_COUNT; ++i)
    if (kMacroNames[static_cast<std::size_t>(i)].id != i) return false;
  return true;
}
static_assert(macroNamesInOrder());
inline constexpr auto kMacroNameKeys = keysOf(kMacroNames);
static_assert(noShadowedKeys(kMacroNameKeys.k));

// The section-one keywords in the order they are tested, with the programs
// that hold each (the effective-table tests read them).
std::span<const KeyRow> sectionOneKeys();

}  // namespace zem
