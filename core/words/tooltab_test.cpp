// Tool table entries: the rows CUTTER and TLDATA make, and the TPRINT text.
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem::test {
namespace {

TEST(ToolTable, CutterRows) {
  struct Case {
    std::string stmt;
    double dia, radius, tip, height;  // columns 2 to 5
  };
  // Words count from CUTTER itself as word 1, so the tip angle is word 6 and is stored doubled (59
  // gives 118), and the height is word 8. CUTTER/10,1,2,3 ends at word 5, so both columns stay 0
  // without an error.
  for (const Case& c : {Case{"CUTTER/.5", 0.5, 0, 0, 0}, Case{"CUTTER/.5,.0625", 0.5, 0.0625, 0, 0},
                        Case{"CUTTER/.5,.0625,.1875,.0625,.0,.0,5.0", 0.5, 0.0625, 0, 5},
                        Case{"CUTTER/10,0,5,0,59,0,40", 10, 0, 118, 40},
                        Case{"CUTTER/10,1,2,3", 10, 1, 0, 0}}) {
    WordRun t;
    t.r.rs.UNITFC = 25.4;  // the table keeps the values as written
    t.run(PPCUTT, c.stmt);
    ASSERT_EQ(t.r.is.NTLDAT, 1) << c.stmt;
    const double* row = t.r.tl.TOOLTB[1];
    EXPECT_EQ(row[2], c.dia) << c.stmt;
    EXPECT_EQ(row[3], c.radius) << c.stmt;
    EXPECT_EQ(row[4], c.tip) << c.stmt;
    EXPECT_EQ(row[5], c.height) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmt;
    EXPECT_TRUE(t.nc().empty()) << c.stmt;
  }
}

// The second statement is short on purpose: its row must start from zeros and not take over the
// height 30 of the row before.
TEST(ToolTable, RowsAreOnlyAdded) {
  WordRun t;
  t.run(PPCUTT, "CUTTER/6,0,0,0,0,0,30");
  t.run(PPCUTT, "CUTTER/10,1");
  EXPECT_EQ(t.r.is.NTLDAT, 2);
  EXPECT_EQ(t.r.tl.TOOLTB[1][2], 6);
  EXPECT_EQ(t.r.tl.TOOLTB[1][5], 30);
  EXPECT_EQ(t.r.tl.TOOLTB[2][2], 10);
  EXPECT_EQ(t.r.tl.TOOLTB[2][5], 0);
}

TEST(ToolTable, WordWhereANumberIsDue) {
  WordRun t;
  // The row is added before its values are read, so R1 costs one error and a zero radius while the
  // diameter 10 is kept.
  t.run(PPCUTT, "CUTTER/10,R1");
  EXPECT_EQ(t.r.is.NTLDAT, 1);
  EXPECT_EQ(t.r.tl.TOOLTB[1][2], 10);
  EXPECT_EQ(t.r.tl.TOOLTB[1][3], 0);
  EXPECT_EQ(t.listing(), std::vector<std::string>{msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 1)});
}

TEST(ToolTable, FullTableKeepsItsRows) {
  WordRun t;
  for (int i = 1; i <= 500; ++i) t.run(PPCUTT, "CUTTER/" + std::to_string(i) + ",0");
  EXPECT_EQ(t.r.ctl.NERR, 0);
  // The limit is tested before the row count moves, so row 500 stays the current one.
  t.run(PPCUTT, "CUTTER/999,0");
  EXPECT_EQ(t.r.is.NTLDAT, 500);
  EXPECT_EQ(t.r.tl.TOOLTB[500][2], 500);
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(ToolTable, Tldata) {
  WordRun t;
  // The type word shifts the diameter to word 3, and the height (word 5) comes before the angle
  // (word 6, doubled to 118). The last value, 10, is not stored.
  t.run(PPTLDA, "TLDATA/MILL,12,0.5,40,59,10");
  ASSERT_EQ(t.r.is.NTLDAT, 1);
  const double* row = t.r.tl.TOOLTB[1];
  EXPECT_EQ(row[2], 12);
  EXPECT_EQ(row[3], 0.5);
  EXPECT_EQ(row[4], 118);
  EXPECT_EQ(row[5], 40);
  // Another tool type is refused, nothing is recorded.
  t.run(PPTLDA, "TLDATA/DRILL,8,0,30,59,0");
  // The type is tested before a row is taken, so the count stays at 1.
  EXPECT_EQ(t.r.is.NTLDAT, 1);
  EXPECT_EQ(t.listing(), std::vector<std::string>{msgLine(false, "- INVALID TOOL TYPE --------------- ", 2)});
}

TEST(ToolTable, TprintText) {
  struct Case {
    std::string line;
    std::string stored;
  };
  // Only a slash directly after TPRINT is dropped; a blank there belongs to the text. Trailing
  // blanks are cut, and the five before the marker come from the closing delimiter's field.
  for (const Case& c : {Case{"TPRINT/ABC", " (ABC)     _"}, Case{"TPRINT ABC", " ( ABC)     _"},
                        Case{"TPRINT/T01 ENDMILL 10MM  ", " (T01 ENDMILL 10MM)     _"},
                        Case{"TPRINT/", " ()     _"}}) {
    WordRun t;
    t.textStatement(c.line);
    PPTPRI(t.r);
    EXPECT_EQ(t.r.ch.TPRTXT.trim(), c.stored) << c.line;
  }
  // Another delimiter pair; a later TPRINT replaces the earlier text.
  WordRun t;
  t.r.ch.COMOPN.set("[ ");
  t.r.ch.COMCLS.set("]");
  t.textStatement("TPRINT/FIRST");
  PPTPRI(t.r);
  t.textStatement("TPRINT/SECOND");
  PPTPRI(t.r);
  EXPECT_EQ(t.r.ch.TPRTXT.trim(), " [SECOND]     _");
  // A text that fills the line leaves no room for the marker.
  t.textStatement("TPRINT/" + std::string(113, 'X'));
  PPTPRI(t.r);
  // Blank, bracket, 113 characters, the six-character closing field and the marker make 122; the
  // cut at 120 drops the last blank and the marker.
  EXPECT_EQ(t.r.ch.TPRTXT.sv(), " [" + std::string(113, 'X') + "]    ");
}

TEST(ToolTable, CutterHelpScreen) {
  WordRun t;
  t.r.fl.LHELP = true;
  t.run(PPCUTT, "CUTTER/.5");
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 29u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("CUTTER syntax", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + pad("=============", 80));
  EXPECT_EQ(con[27], std::string(12, ' ') + pad("CUTTER/.5,.0625,.1875,.0625,.0,.0,5.0  ===> No output", 80));
  // Help returns before a row is taken.
  EXPECT_EQ(t.r.is.NTLDAT, 0);
}

}  // namespace
}  // namespace zem::test
