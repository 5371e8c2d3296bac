/*
 * Runs SELECT, RELOAD and MCHTOL statements through their handlers and checks the NC blocks, the
 * flag or decimals they set, and the error count. A rejected statement must raise the count and
 * leave the rest as it was.
 */
#include <gtest/gtest.h>

#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem {
namespace {

using test::WordRun;

TEST(Select, PreselectsATool) {
  struct Case {
    std::string stmt;
    std::vector<std::string> nc;  // the NC program
    bool autoSel;                 // automatic preselection switched on
    int errors;
  };
  const Case cases[] = {
      {"SELECT/TOOL,5", {"N1 T5"}, false, 0},
      {"SELECT/POCKET,5", {"N1 T5"}, false, 0},  // the second word is not examined
      {"SELECT/TOOL,NEXT", {"N1 T7"}, false, 0},
      {"SELECT/TOOL,AUTO", {}, true, 0},
      {"SELECT/TOOL", {}, false, 1},
      {"SELECT/TOOL,5,6", {}, false, 1},
      {"SELECT/TOOL,LAST", {}, false, 1},
      {"SELECT/TOOL,2.5", {}, false, 1},  // no tool of the changer: error 41
  };
  for (const Case& c : cases) {
    WordRun t;
    // Differs from the 5 in the statements, so T7 can come only from NEXT.
    t.r.rs.TOOLNX = 7;
    t.run(PPSELE, c.stmt);
    EXPECT_EQ(t.nc(), c.nc) << c.stmt;
    EXPECT_EQ(t.r.fl.LSELAU, c.autoSel) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
  }
}

TEST(Reload, WritesAToolChangeForTheToolInTheSpindle) {
  WordRun t;
  t.r.rs.TOOLNO = 4;
  t.run(PPRELO, "RELOAD/TOOL");
  // One word short: an error and no block, so the single block below is the first statement's.
  t.run(PPRELO, "RELOAD");
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 T4 M6"});
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(Mchtol, SetsTheAngleDecimals) {
  struct Case {
    std::string stmt;
    int angtol;
    int errors;
  };
  const Case cases[] = {
      {"MCHTOL/BAXIS,3.9", 3, 0}, {"MCHTOL/AAXIS,2", 2, 0},  {"MCHTOL/CAXIS,.010", 0, 0},
      {"MCHTOL/B,3", 1, 1},       {"MCHTOL/BAXIS", 1, 1},    {"MCHTOL/BAXIS,FINE", 1, 1},
      {"MCHTOL/BAXISX,3", 1, 1},
  };
  for (const Case& c : cases) {
    WordRun t;
    // No accepted case ends at 1, so a 1 afterwards means the value was not touched. Accepted
    // values are cut, not rounded: 3.9 gives 3.
    t.r.is.ANGTOL = 1;
    t.run(PPMCHT, c.stmt);
    EXPECT_EQ(t.r.is.ANGTOL, c.angtol) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.stmt;
  }
}

}  // namespace
}  // namespace zem
