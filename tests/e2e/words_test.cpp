// The tool words through the real program: tool changes with their retract
// and the restart block of the move after them, and the documentation
// screens of the words.
#include <gtest/gtest.h>

#include "tests/support/install.h"

namespace zem::test {
namespace {

std::string pad(const std::string& s, std::size_t n) {
  std::string out = s;
  out.resize(n, ' ');
  return out;
}

// An inch machine with a tool changer: retract to the home Z, the tool
// change (the second one with the tool text on a line of its own), and the
// restart of the first move after a change.
const std::string kConfig =
    "SEQNO/1\n"
    "EOT\n"
    "REGDEF/N1,N,410,410,F,1,9999\n"
    "REGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n"
    "REGDEF/G8,G,220,220,T,43,44,49\n"
    "REGDEF/G10,G,220,220,T,52,53,54,55,56,57,58,59,92\n"
    "REGDEF/G3,G,220,220,T,90,91\n"
    "REGDEF/X1,X,434,433,T,-99,99\n"
    "REGDEF/Y1,Y,434,433,T,-99,99\n"
    "REGDEF/Z1,Z,434,433,T,-99,99\n"
    "REGDEF/B1,B,333,333,T,-360,360\n"
    "REGDEF/C1,C,333,333,T,-360,360\n"
    "REGDEF/F1,F,414,413,T,0,99999\n"
    "REGDEF/S1,S,510,510,T,0,99999\n"
    "REGDEF/T1,T,210,210,F,0,99\n"
    "REGDEF/T2,T,210,210,F,0,99\n"
    "REGDEF/H1,H,210,210,F,0,99\n"
    "REGDEF/M3,M,210,210,F,5,3,4,19,21,22,41,42\n"
    "REGDEF/M1,M,210,210,F,6\n"
    "REGDEF/M2,M,210,210,F,9,8,7,8,8,8,8\n"
    "EOT\n"
    "MACRO/RETRCT\n"
    "M3(5) M2(9)\n"
    "G1(0) Z1(HOMEZ)\n"
    "END\n"
    "MACRO/TLCHG1\n"
    "T1() M1()\n"
    "END\n"
    "MACRO/TLCHG\n"
    "TPRINT\n"
    "T1() M1()\n"
    "END\n"
    "MACRO/RESTAR4\n"
    "G10() T2()\n"
    "S1() M3()\n"
    "G1(0) X1() Y1() B1() C1()\n"
    "G8() H1() Z1() M2()\n"
    "END\n"
    "EOT\n"
    "EOF\n";

TEST(ToolWords, ChangesRetractAndRestart) {
  Install in;
  writeFile(in.cfg("W5.CFG"), kConfig);
  in.put("part.apt",
         "MACHIN/W5,UNITS,INCHES,OUT,INCHES\n"
         "CUTTER/0.5,0,0,0,0,0,2\n"
         "LOADTL/1,LENGTH,4\n"
         "GOTO/1,2,3,0,0,1\n"
         "CUTTER/0.25,0,0,0,59,0,1\n"
         "LOADTL/2\n"
         "SPINDL/RPM,1200,CCLW\n"
         "COOLNT/MIST\n"
         "GOTO/1,2,3\n"
         "FEDRAT/10\n"
         "GOTO/1,2,2\n"
         "FINI\n");
  Result res = in.post("Halvetor", {"part.apt"});
  EXPECT_EQ(res.exitCode, 0) << res.console;
  EXPECT_EQ(lines(in.get("part.VRX")),
            (std::vector<std::string>{
                // The first change: TLCHG1, no retract.
                "N1 T1 M6",
                // Its restart: the next tool and the work offset; no spindle
                // and no coolant were chosen since the change, so their words
                // are left out of the second line, which keeps only its number.
                "N2 G54 T2",
                "N3",
                "N4 G0 X1. Y2. B0. C0.",
                "N5 G43 Z3. H1",
                // The second change: retract to the home Z, the tool text
                // line, the change block; the last change names the first
                // tool as the next one.
                "N6 M5 M9",
                "N7 G0 Z10.",
                pad("( TOOL= 2 DIA= 0.2500 LENGTH= 0.0000    )     ", 64),
                "N8 T2 M6",
                // Its restart carries the speed, direction and coolant given
                // after the change.
                "N9 G54 T1",
                "N10 S1200 M4",
                "N11 G0 X1. Y2. B0. C0.",
                "N12 G43 Z3. H2 M7",
                // The first feed move: feed mode, linear code, the feed.
                "N13 G94",
                "N14 G01 Z2. F10",
            }));
}

TEST(ToolWords, DocumentationScreens) {
  struct Case {
    std::string topic;
    std::size_t lines;
    std::string title, underline;
  };
  for (const Case& c : {Case{"COOLNT", 28, "COOLNT syntax.", "=============="},
                        Case{"CUTTER", 29, "CUTTER syntax", "============="},
                        Case{"DWELL", 14, "Machining DWELL definition.", "==========================="},
                        Case{"END", 14, "END of program.", "==============="},
                        Case{"FEDRAT", 19, "Machining Feedrate definition.", "=============================="},
                        Case{"FINI", 11, "End postprocessing.", "==================="},
                        Case{"LOAD", 19, "LOADTL definition.", "=================="},
                        Case{"PARTNO", 11, "PARTNO definition.", "=================="},
                        Case{"SPINDL", 18, "SPINDLE control definition.", "==========================="}}) {
    Install in;
    Result res = in.post("Halvetor", {"?" + c.topic});
    EXPECT_EQ(res.exitCode, 0) << c.topic;
    std::vector<std::string> con = lines(res.console);
    // The screen, five empty lines, the end line, the closing line, the pause.
    ASSERT_EQ(con.size(), c.lines + 9) << c.topic;
    EXPECT_EQ(con[0], std::string(12, ' ') + pad(c.title, 80)) << c.topic;
    EXPECT_EQ(con[1], std::string(12, ' ') + pad(c.underline, 80)) << c.topic;
    EXPECT_EQ(con[c.lines + 5], "  ------ END OF DOCUMENTATION ----") << c.topic;
    EXPECT_TRUE(std::filesystem::is_empty(in.work())) << c.topic;
  }
}

}  // namespace
}  // namespace zem::test
