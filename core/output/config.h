// The machine configuration file: finding it, its four sections (settings,
// register definitions, block-sequence macros, user syntax) and the units
// that the MACHIN/ statement asks for.
#pragma once

#include <array>
#include <string_view>

#include "core/output/output.h"

namespace zem {

struct Run;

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
// `message` to the listing, the status file and the console, then the stop.
[[noreturn]] void configError(Run& r, std::string_view message);

// End of the configuration file while a statement of section 1, 2 or 3 is
// read: warning 36, the section line, the files closed, the pause, the end.
[[noreturn]] void configEof(Run& r, int section);

// A statement whose handler is not part of this build: one line to the
// listing, the status file and the console, not counted.
void notBuilt(Run& r, std::string_view what);

// Names of the block-sequence macros, in the order a MACRO/ statement's
// second word is tested; each is compared on its own length, so the longer
// names come before the names they begin with. ORDER: MacroId.
struct MacroName {
  std::string_view word;
  MacroId id;
};
inline constexpr std::array<MacroName, MAC_COUNT> kMacroNames = {{
    {"START", MAC_START},
    {"RETRCT", MAC_RETRCT},
    {"TLCHG1", MAC_TLCHG1},
    {"GOHOME", MAC_GOHOME},
    {"RESTAR4", MAC_RESTAR4},
    {"RESTAR", MAC_RESTAR},
    {"PRGEND4", MAC_PRGEND4},
    {"PRGEND", MAC_PRGEND},
    {"CYCLE", MAC_CYCLE},
    {"TLCHG", MAC_TLCHG},
    {"FROM4", MAC_FROM4},
    {"FROM", MAC_FROM},
}};
constexpr bool macroNamesInOrder() {
  for (int i = 0; i < MAC_COUNT; ++i)
    if (kMacroNames[static_cast<std::size_t>(i)].id != i) return false;
  return true;
}
static_assert(macroNamesInOrder());

}  // namespace zem
