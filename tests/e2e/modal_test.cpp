// Codes that share one register and words whose last value no longer tells
// where the machine stands: nothing a control needs may be dropped by the
// modal rule.
#include <gtest/gtest.h>

#include "tests/support/install.h"

namespace zem::test {
namespace {

// The NC blocks without their sequence numbers, from the first motion on.
std::vector<std::string> blocks(const std::string& nc) {
  std::vector<std::string> out;
  for (const std::string& l : lines(nc)) {
    if (l.empty() || (l[0] != 'N' && l[0] != '/')) continue;
    std::string block = l.substr(l.find(' ') + 1);
    if (l[0] == '/') block.insert(0, 1, '/');
    out.push_back(block);
  }
  return out;
}

TEST(Modal, ReturnsRetractsAndSharedCodesKeepEveryWord) {
  Install in;
  in.put("p.apt",
         "PARTNO/T\n"
         "MACHIN/Halvetor,UNITS,MM,OUT,MM\n"
         "FROM/0,0,100\n"
         "CUTTER/10,0\n"
         "LOADTL/1\n"
         "SPINDL/RPM,1000,CLW\n"
         "FEDRAT/500\n"
         "GOTO/0,0,0\n"
         "RETRCT\n"
         "GOTO/0,0,0\n"     // Z0 again after the retract: the control stands at home
         "GOTO/10,0,0\n"
         "GOHOME/XAXIS\n"
         "GOTO/10,0,0\n"    // X10 again after the reference return
         "GOHOME/XAXIS\n"   // a second return writes its G28 again
         "DWELL/2\n"
         "GOTO/20,0,0\n"    // after the dwell: the feed mode and the feed
         "OPSKIP/ON\n"
         "GOTO/30,0,0\n"
         "OPSKIP/OFF\n"
         "GOTO/40,0,0\n"    // the length offset comes back before the feed mode
         "FINI\n");
  Result res = in.post("Halvetor", {"p.apt"});
  ASSERT_EQ(res.exitCode, 0) << res.console;
  std::vector<std::string> b = blocks(in.get("p.VRX"));
  auto at = std::find(b.begin(), b.end(), "G0 G49 G53 Z0.");
  ASSERT_NE(at, b.end());
  std::vector<std::string> tail(at, b.end());
  const std::vector<std::string> want = {
      "G0 G49 G53 Z0.",          // the retract
      "G94",
      "G1 Z0. F500.",            // Z written although its last word was 0
      "X10.",
      "G28 G91 X0.",
      "G90",                     // back to absolute before anything else
      "G94",
      "X10. F500.",              // X written although its last word was 10
      "G28 G91 X0.",             // the second return with its code
      "G90",
      "G4 P2.",
      "G94",
      "X20. F500.",              // the feed follows the change of feed mode
      "/X30.",
      "G43 H1",                  // the length offset is not overwritten by G94
      "G94",
      "X40. F500.",
  };
  ASSERT_GE(tail.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + static_cast<long>(want.size())), want);
}

}  // namespace
}  // namespace zem::test
