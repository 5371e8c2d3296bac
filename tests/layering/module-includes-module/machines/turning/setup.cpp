// The lathe module borrowing from the three-axis module: the layering test must fail on it.
#include "core/kernel/run.h"
#include "machines/threeaxis/threeaxis.h"
