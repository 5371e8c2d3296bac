// The head-head milling move on a hand-built register table: the bounds of
// the LINTOL steps, a step that rounds to no move, a move that has no time,
// the right-angle head's first move after a tool change.
#include <gtest/gtest.h>

#include <cmath>

#include "machines/headhead/headhead.h"
#include "tests/support/registers.h"
#include "tests/support/run_fixture.h"
#include "tests/support/test_run.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

class HeadMove : public RunFixture<ProgId::Drunmere> {
 protected:
  void SetUp() override {
    gotoRegisters(r);
    r.fl.LBLANK = true;
    r.is.MCHTOL = 4;
    r.is.ANGTOL = 3;
    r.is.ITLSEQ = 1;
    r.rs.FEED = 20;
    r.fl.LFEDON = false;
    r.reg.asWritten(RN_G3, 94);  // per minute
    // The machine stands upright at the origin.
    at({0, 0, 0}, {0, 0, 1}, 0, 0);
  }
  // The last move written: registers, last location (no compensation is
  // switched on).
  void at(const Vec3& p, const Vec3& a, double b, double c) {
    r.geo.CLAST = {p[0], p[1], p[2], a[0], a[1], a[2]};
    const Vec3& m = p;
    for (auto [n, v] : {std::pair{RN_X1, m[0]}, {RN_Y1, m[1]}, {RN_Z1, m[2]}, {RN_B1, b}, {RN_C1, c}})
      r.reg.asWritten(n, v);
    r.reg.asWritten(RN_G1, 1);
    r.reg.asWritten(RN_F1, 20);
  }
  void move(const Vec3& p, const Vec3& a) {
    r.geo.CUTPT = p;
    r.geo.TLVEC = a;
    r.st.NPARAM = 7;
    headhead::GTMILL(r);
  }
};

const Vec3 kTilt3{0.0523360, 0, 0.9986295};  // 3 degrees about Y

TEST_F(HeadMove, NoStepsWhenThePivotIsWithinHalfTheTolerance) {
  r.fl.LLINT = true;
  r.rs.LINTOL = 0.001;
  r.geo.PIVLEN = 0.0004;  // tool and pivot within 0.0005 of the tip
  at({0, 0, 0}, {0, 0, 1}, 0, 0);
  move({0, 0, 0}, kTilt3);
  EXPECT_EQ(nc(), (Lines{"N1 B3. "}));  // one block: not cut into steps
}

TEST_F(HeadMove, StepsAreBoundedAndTheBoundIsTold) {
  r.fl.LLINT = true;
  r.rs.LINTOL = 0.0001;
  r.geo.PIVLEN = 1.0e6;  // a chord of 14 against a pivot that travels 2000000
  r.is.MCHTOL = 0;
  r.is.ANGTOL = 0;
  at({0, 0, 0}, {0, 0, 1}, 0, 0);
  move({0, 0, 0}, {0, 1, 0});
  EXPECT_EQ(r.ctl.NWARN, 1);
  EXPECT_EQ(t.status(), (Lines{"%%% WARNING: TOOL AXIS CHANGE CUT INTO 10000 STEPS, WIDER THAN LINTOL"}));
  EXPECT_LE(nc().size(), 10000u);
  // The last step is the point itself: B 90 about C 90.
  EXPECT_EQ(r.reg.value(RN_B1), 90.0);
  EXPECT_EQ(r.reg.value(RN_C1), 90.0);
}

TEST_F(HeadMove, AStepThatRoundsToNoMoveIsPassedOverNotTheRest) {
  // Angles to whole degrees: 3 degrees in 4 steps of 0.75 (the pivot 10 up
  // the tool, not added to the axes) are B 1, 2, 2 and 3: the third step is
  // passed over, and the move still ends on the point.
  r.fl.LLINT = true;
  r.rs.LINTOL = 0.001;
  r.geo.PIVLEN = 10;
  r.is.ANGTOL = 0;
  at({0, 0, 0}, {0, 0, 1}, 0, 0);
  move({0, 0, 0}, kTilt3);
  EXPECT_EQ(nc(), (Lines{"N1 B1. ", "N2 B2. ", "N3 B3. "}));
  EXPECT_NEAR(r.geo.CLAST[3], kTilt3[0], 1e-6);  // the machine stands at the point
}

TEST_F(HeadMove, AnInverseTimeMoveWithoutAFeedIsNotWritten) {
  r.fl.LFEDON = true;
  r.rs.FEED = 0;
  move({1, 0, 0}, kTilt3);
  EXPECT_EQ(nc(), Lines{});
  EXPECT_EQ(r.ctl.NERR, 1);
  EXPECT_NE(t.con.out.find("!!! ERROR!  - MACHINE UNABLE TO FEED ROTARY AXIS"), std::string::npos);
  EXPECT_EQ(r.geo.CLAST[0], 0.0);  // the machine did not go there
}

TEST_F(HeadMove, RightAngleHeadTakesTheRestartAngleFromAnUnwrittenRegister) {
  // The first move after a tool change: B has never been written. The Y
  // head keeps B where it stands, which is its restart angle, 0.
  for (RegName n : {RN_B1, RN_C1}) r.reg.asWritten(n, kUnset);
  r.tl.SETOOL[2] = -25;
  r.fl.LRESTR = true;
  r.fl.LRAPID = true;
  move({0, 0, 0}, {1, 0, 0});
  const Lines blocks = nc();
  ASSERT_FALSE(blocks.empty());
  // "No value" is no angle: never written as one (digits or, too wide, asterisks).
  for (const std::string& b : blocks) {
    EXPECT_EQ(b.find("-100000"), std::string::npos) << b;
    EXPECT_EQ(b.find('*'), std::string::npos) << b;
  }
  EXPECT_EQ(r.reg.value(RN_B1), 0.0);
  EXPECT_EQ(r.reg.value(RN_C1), 90.0);
  EXPECT_EQ(r.reg.value(RN_X1), 25.0);
}

}  // namespace
}  // namespace zem::test
