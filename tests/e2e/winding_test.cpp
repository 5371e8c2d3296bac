// A simultaneous 5-axis cut whose tool axis turns the C table through four
// full turns, posted with the shipped configuration: C has no end stops, so
// it is wound on continuously and no block turns it by half a turn or more.
// With C limits of plus and minus 360 the table has to be turned back in the
// middle of the cut: that is a travel error and the run fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/install.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

// A chamfer round a boss of radius 10, four turns down a helix: the tool
// tip steps by 30 degrees round the boss and 0.1 down, the tool axis leans
// out by 45 degrees, so the table stands at B 45 and C turns with the tip:
// 48 feed moves, C from 0 to 1440.
std::string program(const std::string& limits) {
  std::string p = "PARTNO/C WINDS FOUR TURNS\nMACHIN/Halvetor,UNITS,MM,OUT,MM\n" + limits +
                  "LOADTL/1\nSPINDL/RPM,1000\nFEDRAT/500\nRAPID\nGOTO/10,0,0,0.7071068,0,0.7071068\n";
  const double deg = std::acos(-1.0) / 180.0;
  for (int k = 1; k <= 48; ++k) {
    char buf[160];
    const double c = 30.0 * k * deg;
    std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.1f,%.7f,%.7f,0.7071068\n", 10 * std::cos(c), 10 * std::sin(c),
                  -0.1 * k, 0.7071068 * std::cos(c), 0.7071068 * std::sin(c));
    p += buf;
  }
  return p + "FINI\n";
}

// The C word of every NC block that has one, up to the last feed block (the
// end of the cut: the program end sends the tables home at rapid, the tool
// retracted).
std::vector<double> cWords(const std::string& nc) {
  std::vector<double> out;
  std::size_t cut = 0;
  for (const std::string& line : lines(nc)) {
    if (line.empty() || line[0] != 'N') continue;
    std::istringstream words(line);
    std::string w;
    bool c = false, feed = false;
    while (words >> w) {
      if (w.size() > 1 && w[0] == 'C') {
        out.push_back(std::atof(w.c_str() + 1));
        c = true;
      }
      feed = feed || w[0] == 'F';
    }
    if (c && feed) cut = out.size();
  }
  out.resize(cut);
  return out;
}

TEST(Winding, ShippedConfigurationWindsCOnThroughFourTurns) {
  Install in;
  in.put("part.apt", program(""));
  const Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  const std::vector<double> c = cWords(in.get("part.VRX"));
  ASSERT_FALSE(c.empty());
  // The restart block brings C to 0; then 30, 60, ... 1440 in the cut, no
  // block turning it by half a turn or more.
  ASSERT_EQ(c.size(), 49u);
  for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], 30.0 * static_cast<double>(i));
  for (std::size_t i = 1; i < c.size(); ++i) EXPECT_LT(std::fabs(c[i] - c[i - 1]), 180.0) << i;
  const std::string status = in.get("part.NCStat");
  EXPECT_EQ(status.find("UNWINDING"), std::string::npos);
  EXPECT_EQ(status.find("ERROR"), std::string::npos);
}

TEST(Winding, UnwindInAFeedMoveFailsTheRun) {
  Install in;
  in.put("part.apt", program("LIMITS/CAXIS,-360,360\n"));
  const Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 1) << res.console;
  // 360 is reached; 390 lies past the limit: turned back to 30 in the cut,
  // and so on every time the limit is reached again.
  const std::vector<double> c = cWords(in.get("part.VRX"));
  ASSERT_GE(c.size(), 14u);
  EXPECT_EQ(c[12], 360.0);
  EXPECT_EQ(c[13], 30.0);
  // Statement 21 is the GOTO of C 390: PARTNO, MACHIN, LIMITS, LOADTL,
  // SPINDL, FEDRAT, RAPID, the first GOTO, then twelve more.
  const std::string error = "!!! ERROR!  - C-AXIS OVER TRAVEL LIMIT --------  ISN =        21";
  const Lines st = lines(in.get("part.NCStat"));
  const Lines unwind = {"%%% WARNING: EXCEEDED C-AXIS LIMITS", "%%% UNWINDING C-AXIS", error};
  auto at = std::search(st.begin(), st.end(), unwind.begin(), unwind.end());
  EXPECT_NE(at, st.end());
  EXPECT_NE(res.console.find(error), std::string::npos);
  EXPECT_NE(res.console.find("UNSUCCESSFUL TERMINATION"), std::string::npos);
}

}  // namespace
}  // namespace zem::test
