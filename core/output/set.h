// The option statement SET, from the part program or from the first section
// of the machine configuration.
#pragma once

#include <cstddef>
#include <span>

#include "core/output/mode.h"

namespace zem {

struct KeyRow;

struct Run;

// What SET/ORIGIN,n adds to a work-offset number of 50 or below.
enum class OriginBase {
  Const53,  // 53: 1 gives G54
  Gmachc,   // the machine-coordinate code of the G and M code table
};

// SET columns of the program table (values H / D / T / S).
struct SetRules {
  // SET/CUTCOM checks its words: OFFSET needs a number, REGSTR must be
  // followed by ZERO and ON or OFF: no / yes / - / -.
  bool cutcomChecked = false;
  // Largest SET/TOOL,MAX value, beyond which it is cut (0: none): 500 / 500 / 0 / 0.
  double toolMaxCap = 500.0;
  OriginBase originBase = OriginBase::Const53;  // SET/ORIGIN,n: Const53 / Const53 / Gmachc / Const53
  bool pprintKey = true;   // SET/PPRINT,TXTKEY sets the PPRINT key: yes / yes / no / no
  bool cutcomZero = false; // SET/CUTCOM,ZERO (D0 with the cancel) in place of REGSTR: no / no / yes / no
  // CLIPZ, CAT2PT and CYCLE,MODAL set the values the three-axis GOTO reads
  // (elsewhere they are accepted without effect): no / no / yes / no.
  bool gotoSwitches = false;
  // SET/TOOL,n sets the tool that CUTTER loads without a tool change:
  // yes / yes / yes / no (accepted without effect).
  bool toolNumber = true;
  // SET/LOADPT takes a fourth (rotary) value: yes / yes / yes / no.
  bool loadptFourth = true;
  // Options the machine holds besides the keywords themselves: CYCLE,MODAL
  // and CUTCOM,REGSTR: yes / yes / yes / no.
  bool cycleModal = true;
  bool cutcomRegstr = true;
  // The registers MODE/INCHES and MODE/MM give formats: kModeFormats /
  // kModeFormats / kModeFormats / kModeFormatsLathe.
  std::span<const ModeFormat> modeFormats = kModeFormats;
};

// The keywords every 5-axis program holds. result: 1 when the keyword is one
// of them (also after an error in the rest of the statement), 0 when it is
// not.
void PPSET(Run& r, int& result);
// The keywords of the table-table machine (Halvetor's PPSETX slot); asked
// only when PPSET does not hold the keyword, and reports a keyword it does
// not hold either.
void PPSETX(Run& r);
// A SET statement as the main loop and the configuration reader take it:
// PPSET, then the machine's PPSETX when PPSET does not hold the keyword; a
// program whose row names no PPSETX reports the keyword (error 3).
void doSet(Run& r);

// The SET keywords in the order they are tested, with the programs that
// hold each; setKeyIsMachines(i): row i belongs to the table-table PPSETX,
// asked after PPSET's rows (the effective-table tests read them).
std::span<const KeyRow> setKeys();
bool setKeyIsMachines(std::size_t i);

}  // namespace zem
