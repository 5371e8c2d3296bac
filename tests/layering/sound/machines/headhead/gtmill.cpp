// A module that includes the core and its own files.
#include "core/kernel/run.h"
#include "machines/headhead/state.h"
