// SET columns of the program table, read by SET, MODE and the routines that
// follow what a SET keyword switched.
#pragma once

#include <span>

#include "core/output/regs.h"

namespace zem {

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

}  // namespace zem
