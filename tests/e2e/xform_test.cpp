// Table positioning, the frame words and the cutter-path matrix through the
// real program, with the machine configuration tests/e2e/fixtures/XFORM.CFG.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/install.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

std::string fixture(const std::string& name) {
  return readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/" + name);
}

TEST(Xform, TablesOffsetsAndMatrix) {
  Install in;
  writeFile(in.cfg("XFORM.CFG"), fixture("XFORM.CFG"));
  in.put("part.apt",
         "PARTNO/XFORM TEST\n"               // 1
         "MACHIN/XFORM\n"                    // 2
         "FROM/0,0,10\n"                     // 3
         "ROTATE/BAXIS,30\n"                 // 4
         "ROTATE/BAXIS,ATANGL,30\n"          // 5: already there
         "ROTABL/CAXIS,ATANGL,90,CCLW\n"     // 6
         "ORIGIN/DATUM,1,2,3\n"              // 7
         "ORIGIN/FIXTUR,2\n"                 // 8: no tool yet
         "PIVOTZ/0,6,4\n"                    // 9
         "TRACUT/TRANSL,1,2,3\n"             // 10
         "TRACUT/NOMORE\n"                   // 11
         "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_LINES(lines(in.get("part.VRX")), (std::vector<std::string>{
                                           "N1 X0. Y0. Z10.",
                                           "N2 G0 B30.",
                                           "N3 C-90.",
                                           "N4 G92 X1. Y2. Z3.",
                                       }));
  std::vector<std::string> lst = lines(in.get("part.NCList"));
  auto it = std::find(lst.begin(), lst.end(), echo(10));
  ASSERT_GE(lst.end() - it, 10);
  EXPECT_EQ(std::vector<std::string>(it + 2, it + 10), (std::vector<std::string>{
                                                           "  =========== COMBINED TRACUT MATRIX ===========",
                                                           "    1.0000    0.0000    0.0000    1.0000",
                                                           "    0.0000    1.0000    0.0000    2.0000",
                                                           "    0.0000    0.0000    1.0000    3.0000",
                                                           echo(11),
                                                           std::string("TRACUT/NOMORE") + std::string(107, ' '),  // the echo: 120 characters
                                                           "  =========== COMBINED TRACUT MATRIX ===========",
                                                           "    1.0000    0.0000    0.0000    0.0000",
                                                       }));
}

// The tables positioned at 0, the tool axis that a GOTO without a vector
// takes, the origin subtracted from the point and the translation added.
TEST(Xform, OriginAndTranslationMoveThePoints) {
  Install in;
  writeFile(in.cfg("XFORM.CFG"), fixture("XFORM.CFG"));
  in.put("part.apt",
         "PARTNO/XFORM TEST\n"
         "MACHIN/XFORM\n"
         "FROM/0,0,10\n"
         "ROTATE/BAXIS,0\n"
         "ROTATE/CAXIS,0\n"
         "TLAXIS/0,0,1\n"
         "TRANS/.5,.5,0\n"
         "RAPID\n"
         "GOTO/1,2,3\n"
         "ORIGIN/1,1\n"
         "RAPID\n"
         "GOTO/2,3,4\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_LINES(lines(in.get("part.VRX")), (std::vector<std::string>{
                                           "N1 X0. Y0. Z10.",
                                           "N2 G0 B0.",
                                           "N3 C0.",
                                           "N4 X1.5 Y2.5",  // a rapid going down: across first
                                           "N5 Z3.",
                                           "N6 Z4.",
                                       }));
}

// TRACUT on the 5-axis machines moves the cutter path before the machine
// solves for it, arcs and their INDIRV included: a program under a turn of
// 90 degrees about Z and a shift of 10 in X writes the NC program of the
// same program whose points, centres and directions were moved by hand.
TEST(Xform, TracutMovesGotosAndArcsAlike) {
  const std::string head = "FROM/0,0,10\nLOADTL/1\nSPINDL/RPM,1000\nFEDRAT/10\n";
  const std::string moved =  // (x, y, z) -> (10 - y, x, z)
      "RAPID\nGOTO/10,1,0,0,0,1\nCIRCLE/10,0,0,0,0,1\nGOTO/9,0,0\nGOTO/8,0,0\nCIRCLE/8,0,1,0,-1,0\n"
      "GOTO/8,0,2\nINDIRV/0,-1,0\nGOFWD/(CIRCLE/9,0,2,1),ON,(LINE/9,0,2,9,1,2)\nFINI\n";
  const std::string programmed =
      "TRACUT/XYROT,90\nTRACUT/TRANSL,10,0,0\nRAPID\nGOTO/1,0,0,0,0,1\nCIRCLE/0,0,0,0,0,1\nGOTO/0,1,0\n"
      "GOTO/0,2,0\nCIRCLE/0,2,1,-1,0,0\nGOTO/0,2,2\nINDIRV/-1,0,0\nGOFWD/(CIRCLE/0,1,2,1),ON,(LINE/0,1,2,1,1,2)\n"
      "FINI\n";
  const struct {
    std::string program, cfg;
  } machines[] = {{"Halvetor", "CYC1.CFG"}, {"Drunmere", "head/HH5.CFG"}};
  for (const auto& m : machines) {
    SCOPED_TRACE(m.program);
    const std::string name = m.cfg.substr(m.cfg.find('/') + 1);
    const std::string machin = "MACHIN/" + name.substr(0, name.find('.')) + "\n";
    // The arc in ZX needs the plane's register, which the head-head
    // fixture leaves out.
    std::string cfg = fixture(m.cfg);
    if (cfg.find("REGDEF/G2,") == std::string::npos) {
      const std::string g1 = "REGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n";
      ASSERT_NE(cfg.find(g1), std::string::npos);
      cfg.insert(cfg.find(g1) + g1.size(), "REGDEF/G2,G,220,220,T,17,18,19\n");
    }
    Install by;
    writeFile(by.cfg(name), cfg);
    by.put("part.apt", machin + head + programmed);
    Result res = by.post(m.program, {"part.apt"});
    ASSERT_EQ(res.exitCode, 0) << res.console;
    Install hand;
    writeFile(hand.cfg(name), cfg);
    hand.put("part.apt", machin + head + moved);
    res = hand.post(m.program, {"part.apt"});
    ASSERT_EQ(res.exitCode, 0) << res.console;
    const std::vector<std::string> nc = lines(by.get("part.VRX"));
    EXPECT_LINES(nc, lines(hand.get("part.VRX")));
    EXPECT_GE(std::count_if(nc.begin(), nc.end(), [](const std::string& l) { return l.find(" I") != std::string::npos; }), 3);
  }
}

}  // namespace
}  // namespace zem::test
