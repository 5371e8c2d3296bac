// The milling GOTO through the real program.
#include <gtest/gtest.h>

#include "tests/support/install.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

std::string help(const std::string& s) { return std::string(12, ' ') + s + std::string(80 - s.size(), ' '); }

TEST(Motion, GotoDocumentationShowsTheMillingGoto) {
  Install in;
  Result res = in.post("Halvetor", {"?GOTO"});
  EXPECT_EQ(res.exitCode, 0);
  const Lines con = lines(res.console);
  ASSERT_EQ(con.size(), 19u + 5u + 4u);
  EXPECT_EQ(con[0], help("GOTO motion definition."));
  EXPECT_EQ(con[1], help("======================="));
  EXPECT_EQ(con[5], help("GOTO / x, y, z [,i ,j ,k]"));
  for (int k = 0; k < 19; ++k) EXPECT_EQ(con[static_cast<std::size_t>(k)].size(), 92u) << k;
  EXPECT_EQ(Lines(con.begin() + 19, con.end()),
            (Lines{"", "", "", "", "", "  ------ END OF DOCUMENTATION ----", " Enter to close window.", "",
                   " ENTER ANY CHARACTER TO CLOSE WINDOW"}));
  EXPECT_TRUE(std::filesystem::is_empty(in.work()));
}

}  // namespace
}  // namespace zem::test
