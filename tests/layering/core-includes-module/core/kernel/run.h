// A core header that reaches into a machine module: the layering test must fail on it.
#include "core/kernel/state.h"
#include "machines/headhead/state.h"
