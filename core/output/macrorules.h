// Block-sequence macro columns of the program table, read where the macros
// are read from the configuration and walked.
#pragma once

namespace zem {

// What a TRACUT macro line is.
enum class TracutLines {
  RotaryAngles,  // a transformation; CURBA and CURCA read the rotary angles
  ZeroAngles,    // a transformation; the machine has no rotary angles, they read 0
  None,          // no TRACUT line: a line of register items like any other
};

struct MacroRules {
  int lines = 31;  // lines of one macro body
  TracutLines tracutLines = TracutLines::RotaryAngles;  // what a TRACUT macro line is
  // A double-quoted text line ends at its first closing quote (without one
  // the run stops), not its last.
  bool dquoteFirst = false;
};

}  // namespace zem
