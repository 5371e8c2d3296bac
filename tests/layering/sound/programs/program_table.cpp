// The program table names the module's routines.
#include "machines/headhead/headhead.h"
const Routines r = {.GTMILL = headhead::GTMILL};
