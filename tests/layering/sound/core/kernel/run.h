// A core header that includes only the core.
#include "core/kernel/state.h"
