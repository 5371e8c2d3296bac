// End-to-end: the real program, copied into a temporary install folder,
// converts a hand-made NCI file; the APT source, the status file and the
// console must be exactly the texts worked out by hand from the record
// rules, in configuration mode and in prompt mode.
#include "converter/tests/testutil.h"

namespace zem::cnv::test {
namespace {

const fs::path kGolden = PELVATO_GOLDEN;
const fs::path kExample = PELVATO_EXAMPLE;

TEST(Golden, ConfigurationMode) {
  Install in(readFile(kGolden / "Pelvato.CFG"), true);
  fs::copy_file(kGolden / "bracket.nci", in.job() / "part.nci");
  std::string console;
  EXPECT_EQ(in.run("part.nci", "", console), 0);
  expectSameFile(kGolden / "bracket_cfg.apt", in.job() / "part.apt");
  expectSameFile(kGolden / "bracket_cfg.ncs", in.job() / "part.ncs");
  expectSameText(readFile(kGolden / "bracket_cfg.console"), console, "console");
}

TEST(Golden, PromptMode) {
  Install in;
  fs::copy_file(kGolden / "bracket.nci", in.job() / "part.nci");
  std::string console;
  EXPECT_EQ(in.run("part.nci", readFile(kGolden / "bracket_prompt.answers"), console), 0);
  expectSameFile(kGolden / "bracket_prompt.apt", in.job() / "part.apt");
  expectSameFile(kGolden / "bracket_prompt.ncs", in.job() / "part.ncs");
  expectSameText(readFile(kGolden / "bracket_prompt.console"), console, "console");
}

// The example that ships with the program converts without an error with
// the configuration that ships beside it.
TEST(Golden, ShippedExample) {
  Install in(readFile(kExample / "Pelvato.CFG"), true);
  fs::copy_file(kExample / "example.nci", in.job() / "example.nci");
  std::string console;
  EXPECT_EQ(in.run("example.nci", "", console), 0) << console;
  const std::vector<std::string> apt = lines(readFile(in.job() / "example.apt"));
  ASSERT_GE(apt.size(), 2u);
  EXPECT_EQ(apt[apt.size() - 2], "END");
  EXPECT_EQ(apt.back(), "FINI");
  const std::vector<std::string> ncs = lines(readFile(in.job() / "example.ncs"));
  ASSERT_FALSE(ncs.empty());
  EXPECT_EQ(ncs.back(), "**** END PROCESSING NCI FILE ****");
  EXPECT_EQ(readFile(in.job() / "example.ncs").find("ERROR"), std::string::npos);
}

}  // namespace
}  // namespace zem::cnv::test
