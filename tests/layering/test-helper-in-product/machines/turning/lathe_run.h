// A test fixture kept among the module's sources: the layering test must fail on it.
#include <gtest/gtest.h>

#include "machines/turning/state.h"
