// Cycle routines that are not part of this build yet. The milling GOTO calls
// the cycle point only while a CYCLE statement has armed a cycle, which
// nothing in this build does.
#include "core/motion/motion.h"

namespace zem {

void PPCYCL(Run&, int) {}

}  // namespace zem
