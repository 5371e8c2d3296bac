// Stages whose routines are not part of this build yet: each does nothing,
// so the run goes on as a run without them.
#include "core/kernel/stages.h"

namespace zem {}  // namespace zem
