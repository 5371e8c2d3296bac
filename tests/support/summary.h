// What FINI writes to the status file of a run that made no tool-table row:
// four blank lines before, between and after the travel and cutting tool
// summaries, each summary with one empty line in place of its rows, and the
// run-wide travel, which starts at 0.
#pragma once

#include <string>
#include <vector>

namespace zem::test {

// `total`: the TOTAL row of the travel summary, the run-wide lowest and
// highest X, Y and Z written.
inline std::vector<std::string> emptySummaries(
    const std::string& total = "       TOTAL     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000") {
  const std::string eq(80, '='), dash(80, '-');
  return {
      " ", " ", " ", " ",
      eq,
      "                      A X I S     T R A V E L    S U M M A R Y",
      eq,
      "        TOOL       X - A X I S           Y - A X I S           Z - A X I S    ",
      "      NUMBER    MINIMUM    MAXIMUM    MINIMUM    MAXIMUM    MINIMUM    MAXIMUM",
      dash,
      "",
      dash,
      total,
      eq,
      " ", " ", " ", " ",
      eq,
      "                   C U T T I N G    T O O L    S U M M A R Y",
      eq,
      "        TOOL     CUTTER     CORNER        TIP     CUTTER       GAGE     OFFSET",
      "      NUMBER   DIAMETER     RADIUS      ANGLE     HEIGHT     LENGTH   REGISTER",
      dash,
      "",
      eq,
      " ", " ", " ", " ",
  };
}

}  // namespace zem::test
