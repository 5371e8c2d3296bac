// The part-count loop lines, written by hand from the control's loop
// syntax: the counter reset, the count and jump back with the number of
// parts, a count of three digits that gives up its point, a count too wide
// for its three characters, and the forms that write nothing.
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
      // Rounded to a whole number in three characters: 99.6 is 100, which
      // fits there without its point.
      {"LOOP/END,99.6", {"G10=[T2]V[T2]+1", "G11E[T2]<100L-1"}, 0},
      {"LOOP/END,100", {"G10=[T2]V[T2]+1", "G11E[T2]<100L-1"}, 0},
      {"LOOP/END,999", {"G10=[T2]V[T2]+1", "G11E[T2]<999L-1"}, 0},
      {"LOOP/END,-99", {"G10=[T2]V[T2]+1", "G11E[T2]<-99L-1"}, 0},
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
    if (c.errors == 1 && c.nc.empty()) {
      EXPECT_EQ(lst, Lines{error4}) << c.statement;
    }
    if (c.errors == 0) {
      EXPECT_EQ(lst, Lines{}) << c.statement;
    }
  }
}

// A count of four characters or more has no three-character field: the
// loop is refused with error 41 and a line that names the count, and
// nothing of it is written (never a cut count, never asterisks).
TEST(Loop, ACountNoFieldHoldsIsRefused) {
  struct Refused {
    const char* statement;
    const char* line;
  };
  const Refused cases[] = {
      {"LOOP/END,999.5", " ### PART COUNT         999.5000 DOES NOT FIT THE LOOP LINE: THE LOOP IS NOT WRITTEN"},
      {"LOOP/END,2500", " ### PART COUNT        2500.0000 DOES NOT FIT THE LOOP LINE: THE LOOP IS NOT WRITTEN"},
      {"LOOP/END,-99.6", " ### PART COUNT         -99.6000 DOES NOT FIT THE LOOP LINE: THE LOOP IS NOT WRITTEN"},
  };
  for (const Refused& c : cases) {
    WordRun t;
    t.run(PPLOOP, c.statement);
    EXPECT_EQ(t.nc(), Lines{}) << c.statement;
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.statement;
    EXPECT_EQ(t.listing(), (Lines{test::msgLine(false, "- PARAMETER VALUE INVALID---------- ", 1), c.line}))
        << c.statement;
  }
}

}  // namespace
}  // namespace zem
