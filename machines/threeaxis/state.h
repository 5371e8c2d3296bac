// What Tovrick's GOTO keeps from one point to the next; everything else of
// the three-axis machine lives in the core's records.
#pragma once

#include "core/kernel/run.h"

namespace zem::threeaxis {

struct ThreeState : MachineRecord {
  bool firstPoint = false;  // a point of the run was processed: the travel extremes are under way
};

}  // namespace zem::threeaxis
