// Restart columns of the program table, read by the restart block (RESTAR).
#pragma once

#include "core/output/regs.h"

namespace zem {

struct RestartRules {
  // The restart writes the rotary axes: B1 and C1 take the point's angles
  // and are written even when unchanged (their modal switches off for the
  // macro).
  bool rotary = true;
  RegName nextTool = RN_T2;   // register that takes the next tool
  bool wZero = false;         // the W axis (quill) goes back to 0: W1 := 0
};

}  // namespace zem
