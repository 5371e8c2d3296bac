// The part-count loop lines, written by hand from the control's loop
// syntax: the counter reset, the count and jump back with the number of
// parts, a count too wide for its three characters, and the forms that
// write nothing.
#include <gtest/gtest.h>

#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using Lines = std::vector<std::string>;
using test::WordRun;

struct Case {
  const char* statement;
  Lines nc;
  int errors;
};

TEST(Loop, Lines) {
  const std::string error4 = test::msgLine(false, "- UNRECOGNIZED COMMAND MINOR WORD - ", 1);
  const Case cases[] = {
      {"LOOP/START", {"G10=[T2]V0", "Q1"}, 0},
      {"LOOP/STARTS", {"G10=[T2]V0", "Q1"}, 0},  // compared on five characters
      {"LOOP/END,5", {"G10=[T2]V[T2]+1", "G11E[T2]<5L-1"}, 0},
      {"LOOP/END,12", {"G10=[T2]V[T2]+1", "G11E[T2]<12L-1"}, 0},
      {"LOOP/END,99", {"G10=[T2]V[T2]+1", "G11E[T2]<99L-1"}, 0},
      // Rounded to a whole number in three characters: 99.6 is 100 and no
      // longer fits. The control gets asterisks, never a cut number, and the
      // run counts the error.
      {"LOOP/END,99.6", {"G10=[T2]V[T2]+1", "G11E[T2]<***L-1"}, 1},
      {"LOOP/END,100", {"G10=[T2]V[T2]+1", "G11E[T2]<***L-1"}, 1},
      {"LOOP/END,2500", {"G10=[T2]V[T2]+1", "G11E[T2]<***L-1"}, 1},
      // Another word count, or no number: nothing written, nothing reported.
      {"LOOP/END", {}, 0},
      {"LOOP/END,5,6", {}, 0},
      {"LOOP/END,PARTS", {}, 0},
      // Any other second word: error 4.
      {"LOOP/AGAIN", {}, 1},
      {"LOOP/5", {}, 1},
      {"LOOP", {}, 1},
  };
  for (const Case& c : cases) {
    WordRun t;
    t.run(PPLOOP, c.statement);
    EXPECT_EQ(t.nc(), c.nc) << c.statement;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.statement;
    EXPECT_EQ(t.r.ctl.NBYTES, 0) << c.statement;
    const Lines lst = t.listing();
    if (c.errors == 1 && c.nc.empty()) EXPECT_EQ(lst, Lines{error4}) << c.statement;
    if (c.errors == 0) EXPECT_EQ(lst, Lines{}) << c.statement;
  }
}

}  // namespace
}  // namespace zem
