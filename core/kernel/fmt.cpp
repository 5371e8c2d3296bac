#include "core/kernel/fmt.h"
// (being written)
