// What FINI writes to the status file after the run: four blank lines
// before, between and after the travel and cutting tool summaries. A run
// that made no tool-table row has one empty line in place of the rows of
// each, and the run-wide travel, which starts at 0.
#pragma once

#include <string>
#include <vector>

namespace zem::test {

// The two summaries with their rows: `travel` the rows of the travel
// summary (tool number, then the lowest and highest X, Y and Z), `total` its
// TOTAL row, `tools` the rows of the cutting tool summary.
inline std::vector<std::string> summaries(const std::vector<std::string>& travel, const std::string& total,
                                          const std::vector<std::string>& tools) {
  const std::string eq(80, '='), dash(80, '-');
  std::vector<std::string> out = {
      " ", " ", " ", " ",
      eq,
      "                      A X I S     T R A V E L    S U M M A R Y",
      eq,
      "        TOOL       X - A X I S           Y - A X I S           Z - A X I S    ",
      "      NUMBER    MINIMUM    MAXIMUM    MINIMUM    MAXIMUM    MINIMUM    MAXIMUM",
      dash,
  };
  out.insert(out.end(), travel.begin(), travel.end());
  out.insert(out.end(), {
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
                        });
  out.insert(out.end(), tools.begin(), tools.end());
  out.insert(out.end(), {eq, " ", " ", " ", " "});
  return out;
}

// `total`: the TOTAL row of the travel summary, the run-wide lowest and
// highest X, Y and Z written.
inline std::vector<std::string> emptySummaries(
    const std::string& total = "       TOTAL     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000") {
  return summaries({""}, total, {""});
}

}  // namespace zem::test
