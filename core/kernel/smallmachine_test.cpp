// The columns in which the small machines' loop and reader differ from the
// 5-axis programs', run on Tovrick's row beside Halvetor's: the text
// statement on one line, no operation name, the tool axis of FROM, PPRINT
// through DISPLY, INDIRV turned by the TRACUT matrix.
#include <gtest/gtest.h>

#include "core/kernel/errmsg.h"
#include "core/kernel/kernel.h"
#include "core/kernel/run.h"
#include "core/motion/vecmat.h"
#include "tests/support/statement.h"

namespace zem {
namespace {

using test::TestRun;

// Reads the next statement of the part program as the main loop does.
int read(TestRun& t) {
  int nw = 0, nl = 0;
  APTRX(t.r, t.r.f.apt, nw, nl);
  t.r.st.NPARAM = nw;
  return nl;
}

TEST(SmallMachine, TextStatementStandsOnOneLine) {
  // A "$" in column 72 of a text statement: the 5-axis reader takes in
  // the next line and lists the joined text again; the three-axis reader
  // keeps the line as it is, and the next line is a statement of its own.
  const std::string first = test::pad("PPRINT A LONG TEXT", 71) + "$";
  for (ProgId id : {ProgId::Halvetor, ProgId::Tovrick}) {
    TestRun t(id);
    t.r.fl.LMIXED = true;
    t.r.st.ISN = 1;
    t.input(first + "\nGOTO/1,2,3\n");
    EXPECT_EQ(read(t), id == ProgId::Tovrick ? 1 : 2);
    EXPECT_EQ(t.r.st.WORD[1].trim(), "PPRINT");
    if (id == ProgId::Tovrick) {
      EXPECT_EQ(t.r.st.CARD.at(66), '$');
      ASSERT_EQ(read(t), 1);
      EXPECT_EQ(t.r.st.WORD[1].trim(), "GOTO");
      EXPECT_EQ(t.listing(), (std::vector<std::string>{std::string(67, '-') + " ISN =      1", test::pad(first, 120),
                                                       std::string(67, '-') + " ISN =      1",
                                                       test::pad("GOTO/1,2,3", 120)}));
    } else {
      EXPECT_EQ(t.r.st.CARD.sub(66, 6), "GOTO/1");
      EXPECT_EQ(t.listing().size(), 3u);  // echo, card, the joined text again
    }
  }
}

TEST(SmallMachine, NoOperationName) {
  for (ProgId id : {ProgId::Halvetor, ProgId::Tovrick}) {
    TestRun t(id);
    t.input("$$ OPERATION NAME : ROUGH POCKET\nFINI\n");
    read(t);
    EXPECT_EQ(t.r.st.OPNAME.trim(), id == ProgId::Tovrick ? "" : " ROUGH POCKET");
  }
}

TEST(SmallMachine, FromWithoutAxisPointsTheStoredAxisAlongZ) {
  // The start position was taken by the pre-pass: the main pass's FROM
  // only moves the CL point and the stored axis.
  TestRun t(ProgId::Tovrick);
  t.r.fl.LFROM = true;
  t.r.geo.TLVEC = {0, 1, 0};
  t.r.geo.TLAXIS = {1, 0, 0};
  test::statement(t, "FROM/1,2,3");
  DISPAT(t.r);
  EXPECT_EQ(t.r.geo.CUTPT, (Vec3{1, 2, 3}));
  EXPECT_EQ(t.r.geo.TLAXIS, (Vec3{0, 0, 1}));
  EXPECT_EQ(t.r.geo.TLVEC, (Vec3{0, 1, 0}));  // kept
  EXPECT_EQ(t.r.st.NPARAM, 4);
  EXPECT_FALSE(t.r.fl.LMOVAR);  // only MULTAX sets it
  test::statement(t, "FROM/1,2,3,0,1,0");
  DISPAT(t.r);
  EXPECT_EQ(t.r.geo.TLAXIS, (Vec3{0, 1, 0}));
  EXPECT_EQ(t.r.geo.TLVEC, (Vec3{0, 1, 0}));
  EXPECT_FALSE(t.r.fl.LMOVAR);
}

TEST(SmallMachine, StoredAxisStartsAlongZ) {
  for (ProgId id : {ProgId::Halvetor, ProgId::Tovrick}) {
    TestRun t(id);
    EXPECT_EQ(t.r.geo.TLAXIS, (Vec3{0, 0, 1}));
  }
}

TEST(SmallMachine, PprintGoesToDisplyWhileItIsOn) {
  TestRun t(ProgId::Tovrick);
  t.openNc();
  t.r.fl.LSQCOM = false;
  test::statement(t, "PPRINT TOOL CHECK");
  DISPAT(t.r);  // the PPRINT handler: listing and console only
  t.r.fl.LDISP = true;
  test::statement(t, "PPRINT TOOL CHECK");
  DISPAT(t.r);  // now a DISPLY comment
  EXPECT_EQ(t.nc(), (std::vector<std::string>{test::pad("( TOOL CHECK)", 80)}));
}

TEST(SmallMachine, IndirvTurnsWithTheTracutMatrixWithoutItsShift) {
  TestRun t(ProgId::Tovrick);
  t.r.tl.TRMAT = MMATRX(TRANSL({10, 20, 30}), XYROT(3.14159265358979323846 / 2));
  test::statement(t, "INDIRV/1,0,0");
  DISPAT(t.r);
  EXPECT_NEAR(t.r.geo.CIRVT[0], 0.0, 1e-12);
  EXPECT_NEAR(t.r.geo.CIRVT[1], 1.0, 1e-12);
  EXPECT_NEAR(t.r.geo.CIRVT[2], 0.0, 1e-12);
}

TEST(SmallMachine, MessagesBeyondTheTableKeepTheirSharedText) {
  TestRun t(ProgId::Tovrick);
  error(t.r, Msg::InvalidValue, 7);
  error(t.r, Msg::RegisterHigh, 7);
  EXPECT_EQ(test::lines(t.con.out),
            (std::vector<std::string>{test::msgLine5(-41, test::kTxt41, 7),
                                      test::msgLine5(-33, "- DATA GREATER THAN REGISTER LIMIT- ", 7)}));
}

}  // namespace
}  // namespace zem
