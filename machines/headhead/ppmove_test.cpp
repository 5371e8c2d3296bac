// MOVE/WAXIS: the direct forms' block, the macro forms' W values and the
// MOVEW sequence, the stroke.
#include <gtest/gtest.h>

#include "core/output/output.h"
#include "machines/headhead/headhead.h"
#include "machines/headhead/state.h"
#include "tests/support/registers.h"
#include "tests/support/run_fixture.h"
#include "tests/support/statement.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;
const std::string kTxt38 = "- CRITICAL DATA INVALID ----------- ";

class Wmove : public RunFixture<ProgId::Drunmere> {
 protected:
  void SetUp() override {
    registerTable(r, {
                         {RN_N1, "N", 410, false, -99999, 99999},
                         {RN_G3, "G", 220, true, -99999, 99999},
                         {RN_G10, "G", 220, true, -99999, 99999},
                         {RN_Z1, "Z", 434, true, -99999, 99999},
                         {RN_W1, "W", 434, true, -99999, 99999},
                     });
    r.fl.LBLANK = false;
    const char* body[] = {"G10(53) W1()", "Z1(CURZ)", "END"};
    int n = 0;
    for (const char* l : body) r.mac.body[MAC_MOVEW].line[++n].set(l);
  }
  void move(const std::string& s) {
    statement(t, s);
    int result = 1;
    headhead::PPWORD(r, result);
    EXPECT_EQ(result, 0);
  }
  double w() { return static_cast<double>(headhead::head(r).W); }
  double w1() { return r.reg.value(RN_W1); }
};

TEST_F(Wmove, DirectFormsWriteOneBlock) {
  move("MOVE/WAXIS,-20.0");
  move("MOVE/WAXIS,20.0");  // W is negative downwards: the same position
  move("MOVE/WAXIS,MCHSYS,5");
  // Each block carries the one-character comment "_", which the machine
  // turns into a blank as every "_" of its blocks: the blocks end as any
  // other (this test machine writes no blanks).
  EXPECT_EQ(nc(), (Lines{"N1G90W-20.", "N2G53W-5."}));
  EXPECT_EQ(w(), -5.0);
  EXPECT_EQ(t.con.out, "");
}

TEST_F(Wmove, MacroFormsSetWAndRunMovew) {
  r.geo.ORIGIN = {0, 0, 1};
  r.geo.TRANS = {0, 0, 0.5};
  r.geo.PIVLEN = 4;
  r.rs.TLLEN = 2;
  r.geo.CUTPT = {0, 0, 10};
  struct C {
    const char* stmt;
    double w, w1;
  } cases[] = {
      {"MOVE/WAXIS,ABSOL,20", -20, -20},
      {"MOVE/WAXIS,INCR,5", -15, 5},  // from -20
      {"MOVE/WAXIS,PIVOTZ,-3", -3.5, -3.5},
      {"MOVE/WAXIS,FACE,-10", -6.5, -6.5},
      {"MOVE/WAXIS,TOOL,-10", -4.5, -4.5},
  };
  for (const C& c : cases) {
    move(c.stmt);
    EXPECT_EQ(w(), c.w) << c.stmt;
    EXPECT_EQ(w1(), c.w1) << c.stmt;
    EXPECT_EQ(r.geo.FROMPT[2], 10.0 - c.w) << c.stmt;  // CURZ: the point's z from the quill
  }
  const Lines nc = this->nc();
  ASSERT_EQ(nc.size(), 10u);
  EXPECT_EQ(nc[0], "N1G53W-20.");
  EXPECT_EQ(nc[1], "N2Z30.");
  EXPECT_EQ(nc[2], "N3G53W5.");
  EXPECT_EQ(t.con.out, "");
}

// A sequence that writes the positioning code the statement gives (G3()):
// an increment goes out under G91, a position under G90, and after an
// increment the next block states G90 again. (A sequence's words are
// written every time; a direct block's W is written where it moves.)
TEST_F(Wmove, IncrementIsWrittenAsAnIncrement) {
  MacroBody& m = r.mac.body[MAC_MOVEW];
  m = MacroBody{};
  m.line[1].set("G3() W1()");
  m.line[2].set("END");
  r.reg.set(RN_G3, r.gm.GABSOL);
  NCOUT(r);  // the control in absolute mode
  move("MOVE/WAXIS,ABSOL,10");
  move("MOVE/WAXIS,INCR,-5");
  move("MOVE/WAXIS,INCR,-5");
  move("MOVE/WAXIS,ABSOL,5");
  move("MOVE/WAXIS,INCR,-5");
  // A direct position as long as the increment before it: the quill is not
  // at -5, the word goes out.
  move("MOVE/WAXIS,5");
  EXPECT_EQ(nc(), (Lines{"N1G90", "N2G90W-10.", "N3G91W-5.", "N4G91W-5.", "N5G90W-5.", "N6G91W-5.", "N7G90W-5."}));
  EXPECT_EQ(w(), -5.0);
  EXPECT_EQ(t.con.out, "");
}

TEST_F(Wmove, BeyondTheStrokeIsAnErrorAndTheStrokeIsKept) {
  move("MOVE/WAXIS,40");
  EXPECT_EQ(nc(), (Lines{"N1G90W-40."}));
  EXPECT_EQ(w(), static_cast<double>(static_cast<float>(-33.662f)));
  EXPECT_EQ(t.con.out, msgLine(-38, kTxt38, 1) + "\n");
  EXPECT_EQ(r.ctl.NERR, 1);
  const Lines l = t.listing();
  ASSERT_EQ(l.size(), 4u);  // the block, then the check
  EXPECT_EQ(l[1], " PROGRAMMED ABSOLUTE W-AXIS =  -40.0000");
  EXPECT_EQ(l[2], msgLine(-38, kTxt38, 1));
  EXPECT_EQ(l[3], " USED MAXIMUM ABSOLUTE W-AXIS VALUE.");
}

TEST_F(Wmove, OnlyTheWAxisAndItsModes) {
  for (const char* s : {"MOVE/XAXIS,1", "MOVE/WAXIS,DOWN,5", "MOVE"}) {
    statement(t, s);
    int result = 1;
    headhead::PPWORD(r, result);
    EXPECT_EQ(result, 0) << s;
  }
  const std::string e1 = "- SYNTAX, PARAMETER WORD EXPECTED - ";
  EXPECT_EQ(lines(t.con.out), (Lines{msgLine(-1, e1, 1), msgLine(-1, e1, 2), msgLine(-1, e1, 3)}));
  EXPECT_EQ(nc(), Lines{});
  // Other words are not the machine's.
  statement(t, "MOVIT/1");
  int result = 0;
  headhead::PPWORD(r, result);
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace zem::test
