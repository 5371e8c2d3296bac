// A unit test beside its code may use the test helpers and the framework.
#include <gtest/gtest.h>

#include "core/words/words.h"
#include "tests/support/word_run.h"
