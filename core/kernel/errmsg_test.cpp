#include <gtest/gtest.h>

#include "core/kernel/errmsg.h"
#include "core/kernel/run.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

struct MsgCase {
  int code;
  int isn;
  std::string word;
  std::string line;
};

TEST(Errmsg, WritesOneLineToListingStatusAndConsole) {
  const MsgCase cases[] = {
      {3, 7, "ZAXISX", "%%% WARNING - INVALID COMMAND PARAMETER ====>   ZAXISX ISN =         7"},
      {3, 7, "ZAXISXYZ", "%%% WARNING - INVALID COMMAND PARAMETER ====>   ZAXISX ISN =         7"},
      {-3, 8, "ON", "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   ON     ISN =         8"},
      {14, 120, "FINI", "%%% WARNING - END OF FILE BEFORE FINI SYNTAX --  ISN =       120"},
      {-15, 2, "SPLINE", "!!! ERROR!  - UNRECOGNIZED MAJOR WORD ========> SPLINE ISN =         2"},
      {0, 1, "", "!!! ERROR!  - MESSAGE 0      HAS NO TEXT ------  ISN =         1"},
      {-39, 0, "", "!!! ERROR!  - MACHINE UNABLE TO FEED ROTARY AXIS ISN =         0"},
      {99, 5, "", "%%% WARNING - MESSAGE 99     HAS NO TEXT ------  ISN =         5"},
  };
  for (const MsgCase& c : cases) {
    TestRun t;
    ERRMSG(t.r, c.code, c.isn, c.word);
    EXPECT_EQ(t.listing(), std::vector<std::string>{c.line}) << c.code;
    EXPECT_EQ(t.status(), std::vector<std::string>{c.line}) << c.code;
    EXPECT_EQ(t.con.out, c.line + "\n") << c.code;
    EXPECT_EQ(t.r.ctl.NWARN, c.code > 0 ? 1 : 0) << c.code;
    EXPECT_EQ(t.r.ctl.NERR, c.code > 0 ? 0 : 1) << c.code;
  }
}

TEST(Errmsg, EveryReportCounts) {
  TestRun t;
  ERRMSG(t.r, -7, 1);
  ERRMSG(t.r, -7, 1);
  ERRMSG(t.r, 20, 1);
  EXPECT_EQ(t.r.ctl.NERR, 2);
  EXPECT_EQ(t.r.ctl.NWARN, 1);
}

TEST(Errmsg, ClosedListingStillCountsAndReports) {
  TestRun t;
  t.r.f.lst.close();
  ERRMSG(t.r, -2, 4);
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.status().size(), 1u);
}

// A counted error of its own text goes where it is sent, in the order
// listing, status file, console, and counts one error and no warning.
TEST(ErrorLine, GoesWhereItIsSentAndCountsOnce) {
  const std::string text = "%%% ERROR INVALID PARAMETER ===> XAXIS";
  const std::vector<std::string> one{text}, none{};
  struct Case {
    unsigned to;
    bool listing, status;
    std::string console;
  };
  const Case cases[] = {
      {kErrEverywhere, true, true, text + "\n"},
      {kErrListing | kErrStatus, true, true, ""},
      {kErrListing, true, false, ""},
      {kErrListing | kErrConsoleFree, true, false, " " + text + "\n"},
  };
  for (const Case& c : cases) {
    TestRun t;
    errorLine(t.r, text, c.to);
    EXPECT_EQ(t.listing(), c.listing ? one : none) << c.to;
    EXPECT_EQ(t.status(), c.status ? one : none) << c.to;
    EXPECT_EQ(t.con.out, c.console) << c.to;
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.to;
    EXPECT_EQ(t.r.ctl.NWARN, 0) << c.to;
  }
}

TEST(Errmsg, TextsAreThirtySixCharacters) {
  for (int n = 1; n <= kMessageTextsCount; ++n) EXPECT_EQ(kMessageTexts[n].size(), 36u) << n;
  for (const MessageOverride& m : kMessagesThreeAxis) EXPECT_EQ(m.text.size(), 36u) << m.n;
  for (const MessageOverride& m : kMessagesTurning) EXPECT_EQ(m.text.size(), 36u) << m.n;
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

TEST(Errmsg, ProgramTextsReplaceTheSharedOnes) {
  test::TestRun t;
  Program three = *t.r.prog;
  three.msg.count = 37;
  three.msg.overrides = kMessagesThreeAxis;
  three.msg.nOverrides = 4;
  t.r.prog = &three;
  char scratch[64];
  EXPECT_EQ(messageText(t.r, 31, scratch), "- UNITS NOT SAME AS MACHIN UNITS -- ");
  EXPECT_EQ(messageText(t.r, 35, scratch), "- MACHINING WITH SPINDLE OFF ------ ");
  // Past the program's table, the reports of the shared routines keep their
  // shared text; a number with no text anywhere names itself.
  EXPECT_EQ(messageText(t.r, 38, scratch), "- CRITICAL DATA INVALID ----------- ");
  EXPECT_EQ(messageText(t.r, 99, scratch), "- MESSAGE 99     HAS NO TEXT ------ ");
}

}  // namespace
}  // namespace zem
