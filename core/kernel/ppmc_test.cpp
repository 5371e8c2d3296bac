#include <gtest/gtest.h>

#include "core/kernel/kernel.h"
#include "core/kernel/run.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

// Reads one statement and dispatches it as the main loop does.
void post(test::TestRun& t, const std::string& stmt) {
  TextIn& in = t.input(stmt + "\n");
  int nw = 0, nlines = 0;
  APTRX(t.r, in, nw, nlines);
  t.r.st.NPARAM = nw;
  t.r.st.ISN = 1;
  DISPAT(t.r);
}

TEST(MainLoop, IndirvTurnsWithTheTablesButDoesNotMove) {
  test::TestRun t;
  t.r.fl.LROTCW = true;
  // A quarter turn about Z with a translation: the direction turns, the
  // translation does not apply to a direction.
  t.r.tl.CMPMAT = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
  post(t, "INDIRV/1,0,0");
  EXPECT_DOUBLE_EQ(t.r.geo.CIRVT[0], 0.0);
  EXPECT_DOUBLE_EQ(t.r.geo.CIRVT[1], 1.0);
  EXPECT_DOUBLE_EQ(t.r.geo.CIRVT[2], 0.0);

  t.r.fl.LROTCW = false;
  post(t, "INDIRV/0,0.6,0.8");
  EXPECT_DOUBLE_EQ(t.r.geo.CIRVT[1], 0.6);
  EXPECT_DOUBLE_EQ(t.r.geo.CIRVT[2], 0.8);
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

TEST(MainLoop, StatementsShortOfTheirValueChangeNothing) {
  struct Case {
    std::string stmt;
    std::string message;
  };
  const Case cases[] = {
      {"INTOL", "!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =         1"},
      {"OUTTOL/FINE", "!!! ERROR!  - INVALID SYNTAX, NUMBER EXPECTED -  ISN =         1"},
      {"INDIRV/1,0", "!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =         1"},
  };
  for (const Case& c : cases) {
    test::TestRun t;
    // An earlier, longer statement leaves its words in the record.
    post(t, "SPLINE/9,9,9,9");
    t.r.ctl.NERR = 0;
    t.listing();
    t.r.f.lst.open(t.dir / "t2.NCList");
    double intol = t.r.rs.INTOL, outtol = t.r.rs.OUTTOL;
    Vec3 cirvt = t.r.geo.CIRVT;
    post(t, c.stmt);
    EXPECT_EQ(t.r.rs.INTOL, intol) << c.stmt;
    EXPECT_EQ(t.r.rs.OUTTOL, outtol) << c.stmt;
    EXPECT_EQ(t.r.geo.CIRVT, cirvt) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
    t.r.f.lst.close();
    std::vector<std::string> lst = test::lines(test::readFile(t.dir / "t2.NCList"));
    EXPECT_EQ(lst.back(), c.message) << c.stmt;
  }
}

TEST(MainLoop, ToleranceScaledByTheUnitFactor) {
  test::TestRun t;
  t.r.rs.UNITFC = 25.4;
  post(t, "INTOL/0.001");
  post(t, "OUTTOL/0.002");
  EXPECT_DOUBLE_EQ(t.r.rs.INTOL, 0.001 * 25.4);
  EXPECT_DOUBLE_EQ(t.r.rs.OUTTOL, 0.002 * 25.4);
}

}  // namespace
}  // namespace zem
