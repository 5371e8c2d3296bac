// The motion code and the F word of a move: which code and which feed a
// block carries, from what the control holds.
#include "core/motion/movewords.h"

#include <gtest/gtest.h>

#include "core/kernel/program.h"
#include "tests/support/motion_run.h"

namespace zem {
namespace {

using test::MotionRun;

// The motion code a straight move asks for, against the mode the blocks
// work in (the register's value) and the one the control was last put in
// (its last word). kNone: the block states no code.
TEST(MoveWords, MotionCode) {
  constexpr double kNone = -1;
  struct Case {
    Motion m;
    double value, last;  // the motion register
    double want;
  };
  const Case cases[] = {
      {Motion::Feed, 1, 1, kNone},        // the control cuts straight already
      {Motion::Feed, 0, 0, 1},            // after a rapid
      {Motion::Feed, 1, 0, 1},            // a feed block that was not written left the rapid mode on the control
      {Motion::Feed, 81, 1, 1},           // a canned cycle's mode in the blocks
      {Motion::Rapid, 0, 0, kNone},
      {Motion::Rapid, 1, 1, 0},
      {Motion::Rapid, 0, 1, 0},
      {Motion::Straight, 1, 1, kNone},    // feed or rapid, as the control moves already
      {Motion::Straight, 0, 0, kNone},
      {Motion::Straight, 3, 3, 1},        // after an arc
      {Motion::Straight, 2, 2, 1},
      {Motion::Straight, 80, 80, 1},      // after a cycle's cancel
      {Motion::Straight, 54, 54, kNone},  // a work offset through the motion register: no mode of its own
      {Motion::Straight, kUnset, kUnset, kNone},  // the control's own start mode
  };
  for (const Case& c : cases) {
    MotionRun t("");
    t.r.reg.asWritten(RN_G1, c.last);
    t.r.reg.preset(RN_G1, c.value);
    motionCode(t.r, c.m);
    const bool marked = t.r.reg.marked(RN_G1);
    EXPECT_EQ(marked, c.want != kNone) << static_cast<int>(c.m) << " " << c.value << " " << c.last;
    if (marked) {
      EXPECT_EQ(t.r.reg.value(RN_G1), c.want) << static_cast<int>(c.m) << " " << c.value << " " << c.last;
    }
  }
}

// A block that moves an axis with no G word of its own asks for its motion
// code; one that names a code (a motion code, a plane, a cycle) does not.
TEST(MoveWords, MovesWithoutCode) {
  MotionRun t("");
  EXPECT_FALSE(movesWithoutCode(t.r));
  t.r.reg.set(RN_Z1, 2.0);
  EXPECT_TRUE(movesWithoutCode(t.r));
  t.r.reg.set(RN_G2, 17.0);
  EXPECT_FALSE(movesWithoutCode(t.r));
  t.r.reg.unmark(RN_G2);
  t.r.reg.set(RN_G1, 0.0);
  EXPECT_FALSE(movesWithoutCode(t.r));
  t.r.reg.unmark(RN_G1);
  t.r.reg.unmark(RN_Z1);
  t.r.reg.set(RN_F1, 10.0);  // no axis
  EXPECT_FALSE(movesWithoutCode(t.r));
}

// The F word of a cutting block: set where the control holds another feed
// (its last word), rounded once to the F word's decimals; a feed a
// statement made due goes out at the same number only on the machines that
// repeat it. The due feed is consumed either way.
TEST(MoveWords, FeedWord) {
  struct Case {
    ProgId prog;
    bool due;
    double last, feed;
    bool written;
    double word;
  };
  const Case cases[] = {
      {ProgId::Halvetor, false, 10, 10, false, 0},
      {ProgId::Halvetor, false, 16.4, 14.4, true, 14.4},    // a cycle's feed on the control
      {ProgId::Halvetor, false, kUnset, 5, true, 5},         // no F ever written
      {ProgId::Halvetor, false, 10, 10.04, false, 0},        // the same word
      {ProgId::Halvetor, false, 222.3, 222.249995, true, 222.2},  // rounded once, without a bias
      {ProgId::Halvetor, true, 10, 10, true, 10},            // due: repeated
      {ProgId::Tovrick, true, 10, 10, false, 0},             // due, not repeated on this machine
      {ProgId::Tovrick, true, 5, 10, true, 10},
  };
  for (const Case& c : cases) {
    MotionRun t("");
    t.r.prog = &programOf(c.prog);
    t.r.is.FEDTOL = 1;
    t.r.reg.asWritten(RN_F1, c.last);
    t.r.fl.LFDOUT = c.due;
    feedWord(t.r, c.feed);
    EXPECT_EQ(t.r.reg.marked(RN_F1), c.written) << c.last << " " << c.feed;
    if (c.written) {
      EXPECT_EQ(t.r.reg.value(RN_F1), c.word) << c.last << " " << c.feed;
    }
    EXPECT_FALSE(t.r.fl.LFDOUT);
  }
}

// An inverse-time number belongs to its block: written even at the number
// the control holds.
TEST(MoveWords, FeedNumber) {
  MotionRun t("");
  t.r.is.FEDTOL = 1;
  t.r.reg.asWritten(RN_F1, 12.5);
  t.r.fl.LFDOUT = true;
  feedNumber(t.r, 12.5);
  EXPECT_TRUE(t.r.reg.marked(RN_F1));
  EXPECT_TRUE(t.r.reg.stale(RN_F1));
  EXPECT_FALSE(t.r.fl.LFDOUT);
}

}  // namespace
}  // namespace zem
