// Configuration-reader columns of the program table, read by the reader of
// the machine configuration and its section handlers.
#pragma once

namespace zem {

// When the configuration reader writes a section-one line to the listing
// before its handler takes it.
enum class CfgEcho {
  Always,  // every handled line
  Never,   // none
  Debug,   // only at a debug level above 1
};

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

}  // namespace zem
