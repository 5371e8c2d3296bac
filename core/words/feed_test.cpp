// Feed rate and dwell: per-minute and per-revolution feeds, limits, unit
// handling, the inverse-time switches, and the dwell block with its time.
#include "core/kernel/help.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem::test {
namespace {

const std::string kW19 = msgLine(true, "- FEDRAT REQUESTED EXCEEDS MAXIMUM- ", 1);
const std::string kW20 = msgLine(true, "- FEDRAT REQUESTED BELOW MINIMUM -- ", 1);

TEST(Feed, Statements) {
  struct Case {
    std::string stmt;
    double feed;      // FEED afterwards (5 at start)
    int mode;         // IFMODE afterwards (0 at start)
    bool out;         // LFDOUT set
    std::vector<std::string> lst;
  };
  const std::vector<Case> cases = {
      {"FEDRAT/10", 10, 1, true, {}},
      {"FEDRAT/5", 5, 1, false, {}},  // the feed it already has: nothing to write, the mode per minute
      {"FEDRAT/8,IPM", 8, 1, true, {}},
      {"FEDRAT/IPM,8", 8, 1, true, {}},
      {"FEDRAT/MMPM,250", 250, 1, true, {}},
      {"FEDRAT/IPM,5.004", 5, 1, false, {}},  // rounded to 2 decimals: the feed it has
      {"FEDRAT/IPM,10.004", 10, 1, true, {}},
      {"FEDRAT/2000", 1000, 1, true, {kW19}},
      {"FEDRAT/1000", 1000, 1, true, {}},
      {"FEDRAT/0.5", 1, 1, true, {kW20}},
      {"FEDRAT/1", 1, 1, true, {}},
      {"FEDRAT/0.01,IPR", 10, -1, true, {}},  // spindle 1000
      // 0.005 x 1000 is the feed it has: nothing to write, but the feed is
      // per revolution from now on (a speed change sets it again).
      {"FEDRAT/IPR,0.005", 5, -1, false, {}},
      {"FEDRAT/MAXIPM,300", 5, 0, false, {}},
      {"FEDRAT/MINIPM,2", 5, 0, false, {}},
      {"FEDRAT/MAXIVT,50", 5, 0, false, {}},
      {"FEDRAT/INVERS,LOCK", 5, 0, false, {}},
  };
  for (const Case& c : cases) {
    WordRun t;
    t.r.is.FEDTOL = 2;
    t.r.fl.LRAPID = true;
    t.run(PPFEDR, c.stmt);
    EXPECT_DOUBLE_EQ(t.r.rs.FEED, c.feed) << c.stmt;
    EXPECT_EQ(t.r.is.IFMODE, c.mode) << c.stmt;
    EXPECT_EQ(t.r.fl.LFDOUT, c.out) << c.stmt;
    EXPECT_FALSE(t.r.fl.LRAPID) << c.stmt;  // every FEDRAT cancels a pending RAPID
    EXPECT_EQ(t.listing(), c.lst) << c.stmt;
    EXPECT_TRUE(t.nc().empty()) << c.stmt;  // the feed goes out with the next move
  }
}

TEST(Feed, SecondEqualFeedChangesNothing) {
  WordRun t;
  t.run(PPFEDR, "FEDRAT/10");
  t.r.fl.LFDOUT = false;  // written by a move
  t.run(PPFEDR, "FEDRAT/10");
  EXPECT_FALSE(t.r.fl.LFDOUT);
}

// A feed per minute equal to the feed a feed per revolution gives at the
// spindle speed ends the per-revolution mode all the same: a later speed
// leaves the feed as it is, in either form of the statement and in either
// unit system.
TEST(Feed, PerMinuteEqualToThePerRevolutionFeed) {
  for (const char* stmt : {"FEDRAT/10", "FEDRAT/IPM,10", "FEDRAT/254,MMPM"}) {
    WordRun t;
    t.r.is.FEDTOL = 2;
    t.r.rs.SPDRPM = 1000;
    const bool metric = std::string(stmt).find("MMPM") != std::string::npos;
    if (metric) t.r.rs.UNITFC = 1 / 25.4;
    t.run(PPFEDR, metric ? "FEDRAT/IPR,0.254" : "FEDRAT/IPR,0.01");
    ASSERT_DOUBLE_EQ(t.r.rs.FEED, 10) << stmt;
    ASSERT_EQ(t.r.is.IFMODE, -1) << stmt;
    t.r.fl.LFDOUT = false;  // written by a move
    t.run(PPFEDR, stmt);
    EXPECT_EQ(t.r.is.IFMODE, 1) << stmt;
    EXPECT_FALSE(t.r.fl.LFDOUT) << stmt;  // the control has that feed
    t.run(PPSPIN, "SPINDL/RPM,2000");
    EXPECT_DOUBLE_EQ(t.r.rs.FEED, 10) << stmt;
  }
}

TEST(Feed, LimitsAndRapidRate) {
  WordRun t;
  t.run(PPFEDR, "FEDRAT/500");
  t.run(PPFEDR, "FEDRAT/MAXIPM,300");
  EXPECT_EQ(t.r.rs.FEDMAX, 300);
  EXPECT_EQ(t.r.rs.RAPRAT, 300);
  EXPECT_EQ(t.r.rs.FEED, 500);  // left alone until the next feed
  t.run(PPFEDR, "FEDRAT/MINIPM,20");
  t.run(PPFEDR, "FEDRAT/10");
  EXPECT_EQ(t.r.rs.FEED, 20);
  EXPECT_EQ(t.r.ctl.NWARN, 1);
}

TEST(Feed, UnitsAndScale) {
  WordRun t;
  t.r.rs.UNITFC = 25.4;
  t.run(PPFEDR, "FEDRAT/10");
  EXPECT_DOUBLE_EQ(t.r.rs.FEED, 254);
  // Another scale leaves the value unconverted and is not applied itself.
  t.run(PPFEDR, "FEDRAT/SCALE,2");
  t.run(PPFEDR, "FEDRAT/12");
  EXPECT_EQ(t.r.rs.FEED, 12);
  // Per revolution: the spindle speed times the feed, converted.
  t.r.rs.SPDRPM = 1000;
  t.run(PPFEDR, "FEDRAT/0.01,IPR");
  EXPECT_DOUBLE_EQ(t.r.rs.FEED, 254);
}

TEST(Feed, InverseTimeSwitches) {
  WordRun t;
  t.run(PPFEDR, "FEDRAT/INVERS,OFF");
  EXPECT_FALSE(t.r.fl.LFEDON);
  t.run(PPFEDR, "FEDRAT/INVERS,ON");
  EXPECT_TRUE(t.r.fl.LFEDON);
  t.run(PPFEDR, "FEDRAT/INVERS,LOCK");
  EXPECT_TRUE(t.r.fl.LFLOCK);
  t.run(PPFEDR, "FEDRAT/INVERS,UNLOCK");
  EXPECT_FALSE(t.r.fl.LFLOCK);
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

TEST(Feed, Errors) {
  struct Case {
    std::string stmt;
    std::string msg;
  };
  for (const Case& c : {Case{"FEDRAT/INVERS,FAST", "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   FAST   ISN =         1"},
                        Case{"FEDRAT/FAST,10", "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   FAST   ISN =         1"},
                        Case{"FEDRAT/IPM", msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 1)},
                        Case{"FEDRAT/IPM,FAST", msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 1)},
                        Case{"FEDRAT/MAXIPM,HIGH", msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 1)}}) {
    WordRun t;
    t.run(PPFEDR, c.stmt);
    EXPECT_EQ(t.listing(), std::vector<std::string>{c.msg}) << c.stmt;
    EXPECT_EQ(t.r.rs.FEED, 5) << c.stmt;
    EXPECT_EQ(t.r.rs.FEDMAX, 1000) << c.stmt;
    EXPECT_FALSE(t.r.fl.LFDOUT) << c.stmt;
  }
  // After an unknown word the current feed is still held within its limits.
  WordRun t;
  t.r.rs.FEED = 1500;
  t.run(PPFEDR, "FEDRAT/FAST,10");
  EXPECT_EQ(t.r.rs.FEED, 1000);
  EXPECT_EQ(t.r.ctl.NWARN, 1);
}

TEST(Feed, HelpScreen) {
  WordRun t;
  t.r.fl.LHELP = true;
  t.run(PPFEDR, "FEDRAT/10");
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 19u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("Machining Feedrate definition.", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + pad("==============================", 80));
  EXPECT_EQ(t.r.rs.FEED, 5);
}

// ---------------------------------------------------------------- dwell

TEST(Dwell, BlockAndTime) {
  struct Case {
    std::string stmt;
    std::string block;
    double minutes;
  };
  for (const Case& c : {Case{"DWELL/2", "N1 G4 P2", 2.0 / 60.0}, Case{"DELAY/1.5", "N1 G4 P1.5", 1.5 / 60.0},
                        Case{"DWELL/REV,5", "N1 G4 P0.5", 0.5 / 60.0}}) {  // 5 revolutions at 600
    WordRun t;
    t.r.rs.SPDRPM = 600;
    t.run(PPDWEL, c.stmt);
    EXPECT_EQ(t.nc(), std::vector<std::string>{c.block}) << c.stmt;
    EXPECT_DOUBLE_EQ(t.r.rs.TOTTIM, c.minutes) << c.stmt;  // charged to the machining time
    EXPECT_EQ(t.r.rs.BLKTIM, 0) << c.stmt;
  }
}

TEST(Dwell, EveryDwellCarriesItsCode) {
  // The dwell register is modal here: the second dwell still writes G4.
  WordRun t;
  t.run(PPDWEL, "DWELL/2");
  t.run(PPDWEL, "DWELL/3");
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 G4 P2", "N2 G4 P3"}));
  EXPECT_DOUBLE_EQ(t.r.rs.TOTTIM, 5.0 / 60.0);
}

TEST(Dwell, Errors) {
  for (std::string stmt : {"DWELL/2,SEC", "DWELL/SEC", "DWELL", "DWELL/REV", "DWELL/REV,5,6", "DWELL/-1"}) {
    WordRun t;
    t.run(PPDWEL, stmt);
    EXPECT_TRUE(t.nc().empty()) << stmt;
    EXPECT_EQ(t.listing(), std::vector<std::string>{msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1)})
        << stmt;
    EXPECT_EQ(t.r.rs.TOTTIM, 0) << stmt;
  }
  // No spindle speed to count revolutions by: no division by zero reaches
  // the block.
  WordRun t;
  t.r.rs.SPDRPM = 0;
  t.run(PPDWEL, "DWELL/REV,5");
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(Dwell, HelpScreen) {
  WordRun t;
  t.r.fl.LHELP = true;
  t.run(PPDWEL, "DWELL/2");
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 14u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("Machining DWELL definition.", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + pad("===========================", 80));
  EXPECT_TRUE(t.nc().empty());
}

}  // namespace
}  // namespace zem::test
