// A word handler that borrows a test fixture: the layering test must fail on it.
#include "core/words/words.h"
#include "tests/support/word_run.h"
